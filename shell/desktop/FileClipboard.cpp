/*
 * Builds the clipboard data for a file copy or cut and reads it back. mimeData writes one list of
 * paths four ways: a uri-list, the GNOME block with its action word, the KDE cut marker, and plain
 * text under two text formats. contents tries the formats in a fixed order: the GNOME block, then
 * the uri-list with the KDE marker, then plain text that starts with the Nautilus header. The
 * first format that parses decides the result. uriLines and localPaths are the parsing steps these
 * readers share.
 */
#include "FileClipboard.h"

#include "FileUri.h"

#include <QMimeData>
#include <QString>

namespace Shell {

namespace {

const QString uriListFormat = QStringLiteral("text/uri-list");
const QString gnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kdeCutFormat = QStringLiteral("application/x-kde-cutselection");
const QString textFormat = QStringLiteral("text/plain");
const QString utf8TextFormat = QStringLiteral("text/plain;charset=utf-8");
// contents() takes plain text as file data only when its first line, trimmed, equals this header
// exactly.
constexpr QByteArrayView nautilusTextHeader("x-special/nautilus-clipboard");

} // namespace

QMimeData *FileClipboard::mimeData(const QList<QByteArray> &paths, bool cut)
{
    QByteArray uriList;
    QByteArray gnome(cut ? "cut" : "copy");
    QByteArray text;
    for (const QByteArray &path : paths) {
        const QByteArray uri = FileUri::fromPath(path);
        // Each uri-list line ends in CRLF, the last one too.
        uriList += uri + "\r\n";
        gnome += '\n' + uri;
        // Paths are joined by '\n' between them, with none after the last.
        if (!text.isEmpty())
            text += '\n';
        // Plain text is for pasting into editors; names that are not UTF-8 come out lossy there.
        text += QString::fromUtf8(path).toUtf8();
    }
    auto *data = new QMimeData;
    data->setData(uriListFormat, uriList);
    data->setData(gnomeFormat, gnome);
    // contents() reads only this marker's first byte: '1' means cut, anything else means copy.
    data->setData(kdeCutFormat, cut ? "1" : "0");
    data->setData(textFormat, text);
    data->setData(utf8TextFormat, text);
    return data;
}

namespace {

// The lines of @p block, each without its CR; empty lines and "#" comments of uri-lists dropped.
QList<QByteArrayView> uriLines(QByteArrayView block)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    // The test is <= so the text after the last newline is still visited. For "a\n", start reaches
    // 2, which equals the size, and the empty slice taken there is dropped.
    while (start <= block.size()) {
        qsizetype end = block.indexOf('\n', start);
        if (end < 0)
            end = block.size();
        QByteArrayView line = block.sliced(start, end - start);
        while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
            line = line.sliced(1);
        // "#" lines are uri-list comments.
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.append(line);
        start = end + 1;
    }
    return lines;
}

QList<QByteArray> localPaths(const QList<QByteArrayView> &uris)
{
    QList<QByteArray> paths;
    for (const QByteArrayView uri : uris) {
        // URIs that FileUri::toPath turns into no path are skipped, so the result may be shorter
        // than @p uris.
        if (std::optional<QByteArray> path = FileUri::toPath(uri))
            paths.append(std::move(*path));
    }
    return paths;
}

// "copy" or "cut" followed by URIs, one per line: the GNOME format, and Nautilus's plain-text form
// of it after a header line.
std::optional<FileClipboard::Contents> gnomeContents(QByteArrayView block)
{
    QList<QByteArrayView> lines = uriLines(block);
    if (lines.isEmpty())
        return std::nullopt;
    const QByteArrayView action = lines.takeFirst();
    // Any other first line rejects the whole block, and the caller goes on to the next format.
    if (action != QByteArrayView("copy") && action != QByteArrayView("cut"))
        return std::nullopt;
    FileClipboard::Contents contents;
    contents.cut = action == QByteArrayView("cut");
    // A valid action with no local URIs still counts: contents() returns it with empty paths and
    // does not fall back to the uri-list.
    contents.paths = localPaths(lines);
    return contents;
}

} // namespace

FileClipboard::Contents FileClipboard::contents(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(gnomeFormat)) {
        if (std::optional<Contents> contents = gnomeContents(data->data(gnomeFormat)))
            return *contents;
    }
    if (data->hasFormat(uriListFormat)) {
        Contents contents;
        contents.paths = localPaths(uriLines(data->data(uriListFormat)));
        const QByteArray kdeCut = data->data(kdeCutFormat);
        // A missing or empty marker means copy.
        contents.cut = !kdeCut.isEmpty() && kdeCut.at(0) == '1';
        return contents;
    }
    if (data->hasFormat(textFormat)) {
        const QByteArray text = data->data(textFormat);
        if (text.startsWith(nautilusTextHeader)) {
            const qsizetype newline = text.indexOf('\n');
            // newline > 0 rules out a text whose first line is empty. The exact comparison rejects
            // a longer first line that merely starts with the header.
            if (newline > 0 && QByteArrayView(text).first(newline).trimmed() == nautilusTextHeader) {
                if (std::optional<Contents> contents = gnomeContents(QByteArrayView(text).sliced(newline + 1)))
                    return *contents;
            }
        }
    }
    // Null data, or no format that parsed: no paths, not cut.
    return {};
}

} // namespace Shell
