// The clipboard formats other file managers write: text/uri-list with KDE's cut marker,
// x-special/gnome-copied-files and Nautilus's plain-text form. Whatever is on the clipboard, the
// files read from it are local absolute paths, and what we write reads back the same.

#include "FileClipboard.h"
#include "FuzzCheck.h"

#include <QMimeData>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

using Fuzz::check;
using Shell::FileClipboard;

namespace {

QByteArray bytes(FuzzedDataProvider &input, size_t maxLength)
{
    const std::string s = input.ConsumeRandomLengthString(maxLength);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    QMimeData mime;
    const int formats = input.ConsumeIntegral<uint8_t>();
    if (formats & 1)
        mime.setData(QStringLiteral("text/uri-list"), bytes(input, 4096));
    if (formats & 2)
        mime.setData(QStringLiteral("x-special/gnome-copied-files"), bytes(input, 4096));
    if (formats & 4)
        mime.setData(QStringLiteral("application/x-kde-cutselection"), bytes(input, 8));
    if (formats & 8)
        mime.setData(QStringLiteral("text/plain"), "x-special/nautilus-clipboard\n" + bytes(input, 4096));
    if (formats & 16)
        mime.setData(QStringLiteral("text/plain"), bytes(input, 4096));

    const FileClipboard::Contents contents = FileClipboard::contents(&mime);
    check(FileClipboard::hasFiles(&mime) == !contents.paths.isEmpty());
    for (const QByteArray &path : contents.paths) {
        check(path.startsWith('/'));
        check(!path.contains('\0'));
    }

    // What we put on the clipboard reads back exactly, in every format we write.
    const std::unique_ptr<QMimeData> ours(FileClipboard::mimeData(contents.paths, contents.cut));
    const FileClipboard::Contents back = FileClipboard::contents(ours.get());
    check(back.paths == contents.paths && (back.cut == contents.cut || contents.paths.isEmpty()));
    for (const QString &format : { QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files") }) {
        QMimeData single;
        single.setData(format, ours->data(format));
        if (format == QStringLiteral("text/uri-list"))
            single.setData(QStringLiteral("application/x-kde-cutselection"), ours->data(QStringLiteral("application/x-kde-cutselection")));
        const FileClipboard::Contents one = FileClipboard::contents(&single);
        check(one.paths == contents.paths && (one.cut == contents.cut || contents.paths.isEmpty()));
    }
    return 0;
}
