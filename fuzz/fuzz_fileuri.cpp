// File URIs and raw paths: any text either names a local file or is refused, a path read from a
// URI writes back to a URI naming the same path, and every raw path survives the round trip.

#include "FileUri.h"
#include "FuzzCheck.h"
#include "RawPath.h"

using Fuzz::check;
using Shell::FileUri;
using Shell::RawPath;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    // Text as a URI: a local absolute path without NUL bytes, or nothing.
    if (const std::optional<QByteArray> path = FileUri::toPath(input)) {
        check(path->startsWith('/'));
        check(!path->contains('\0'));
        const std::optional<QByteArray> again = FileUri::toPath(FileUri::fromPath(*path));
        check(again && *again == *path);
    }

    // Bytes as a path: every byte but NUL goes through a URI and back unchanged.
    if (!input.contains('\0')) {
        const QByteArray path = '/' + input;
        const QByteArray uri = FileUri::fromPath(path);
        for (const char c : uri)
            check(uchar(c) > 0x20 && uchar(c) < 0x7F);
        const std::optional<QByteArray> back = FileUri::toPath(uri);
        check(back && *back == path);
        const std::optional<QByteArray> decoded = FileUri::percentDecode(FileUri::percentEncode(input));
        check(decoded && *decoded == input);

        // The last component and the rest put together give the path again.
        QByteArray trimmed = path;
        while (trimmed.size() > 1 && trimmed.endsWith('/'))
            trimmed.chop(1);
        const QByteArray name = RawPath::fileName(path);
        const QByteArray directory = RawPath::directory(path);
        check(!name.contains('/') || trimmed == "/");
        // (Repeated slashes name the same folder but are not written back: compare without them.)
        if (trimmed != "/" && !trimmed.contains("//"))
            check(RawPath::join(directory, name) == trimmed);
    }
    return 0;
}
