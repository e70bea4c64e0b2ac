#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace Shell {

/// Raw file paths to file URIs and back, exactly: every byte outside the unreserved set is
/// percent-encoded, so names that are not UTF-8 survive the trip.
class FileUri
{
public:
    /// "file://" followed by the percent-encoded absolute @p path.
    static QByteArray fromPath(const QByteArray &path);
    /// The path a local file URI names ("file:///p", "file://localhost/p", "file:/p"); nothing for
    /// other schemes and hosts, relative or malformed URIs, and encoded NUL bytes. A query or
    /// fragment is not part of the path and makes the URI refused.
    static std::optional<QByteArray> toPath(QByteArrayView uri);
    /// @p bytes with every byte but the unreserved ones and "/" written as %XX.
    static QByteArray percentEncode(QByteArrayView bytes);
    /// @p text with its %XX escapes decoded; nothing when an escape is malformed or gives a NUL.
    static std::optional<QByteArray> percentDecode(QByteArrayView text);
};

} // namespace Shell
