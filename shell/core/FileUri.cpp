/*
 * Converts raw path bytes to file URIs and back without losing a byte. fromPath puts the scheme in
 * front of percentEncode's output. toPath checks the scheme, an optional empty or "localhost"
 * host, the leading slash and forbidden characters, and only then hands the rest to percentDecode,
 * so a query or fragment is refused before any escape is decoded.
 */
#include "FileUri.h"

namespace Shell {

namespace {

bool isUnreserved(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray FileUri::fromPath(const QByteArray &path)
{
    return "file://" + percentEncode(path);
}

QByteArray FileUri::percentEncode(QByteArrayView bytes)
{
    // Indexed by one nibble of the byte, so 0x20 becomes "%20" and 0xD0 becomes "%D0".
    static const char hex[] = "0123456789ABCDEF";
    QByteArray uri;
    // Three output bytes per input byte is the longest case, so appending never reallocates.
    uri.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (isUnreserved(c) || c == '/') {
            uri.append(ch);
        } else {
            uri.append('%');
            uri.append(hex[c >> 4]);
            uri.append(hex[c & 0xF]);
        }
    }
    return uri;
}

std::optional<QByteArray> FileUri::toPath(QByteArrayView uri)
{
    constexpr QByteArrayView scheme("file:");
    // The scheme matches without regard to case, so "FILE:/a" is accepted.
    if (uri.size() < scheme.size() || QByteArrayView(uri.first(scheme.size())).compare(scheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QByteArrayView rest = uri.sliced(scheme.size());
    if (rest.startsWith("//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0)
            return std::nullopt;
        const QByteArrayView host = rest.first(slash);
        if (!host.isEmpty() && host.compare(QByteArrayView("localhost"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        rest = rest.sliced(slash);
    }
    if (!rest.startsWith('/'))
        return std::nullopt;

    // This check runs on the still-encoded text, so a bare '?' refuses the URI while "%3F" decodes
    // to a literal '?'.
    for (const char c : rest) {
        if (c == '?' || c == '#' || uchar(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    return percentDecode(rest);
}

std::optional<QByteArray> FileUri::percentDecode(QByteArrayView rest)
{
    QByteArray path;
    path.reserve(rest.size());
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char c = rest.at(i);
        if (c == '%') {
            // An escape needs two more bytes after the '%', so a trailing "%4" is refused.
            if (i + 2 >= rest.size())
                return std::nullopt;
            const int high = hexValue(rest.at(i + 1));
            const int low = hexValue(rest.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            // Both hex cases are read, so "%2f" and "%2F" both give '/'.
            const char decoded = char(high * 16 + low);
            if (decoded == '\0')
                return std::nullopt;
            path.append(decoded);
            i += 2;
        } else if (c == '\0') {
            return std::nullopt;
        } else {
            path.append(c);
        }
    }
    return path;
}

} // namespace Shell
