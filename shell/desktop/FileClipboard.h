#pragma once

#include <QByteArray>
#include <QList>

class QMimeData;

namespace Shell {

/// Files on the clipboard: what a cut or copy put there, in the formats other file managers read
/// and write (text/uri-list, x-special/gnome-copied-files, the KDE cut marker). Pure functions.
class FileClipboard
{
public:
    struct Contents
    {
        QList<QByteArray> paths; ///< raw absolute paths, in clipboard order
        bool cut = false; ///< the files are to be moved, not copied
    };

    /// New clipboard data holding @p paths for a copy, or a move when @p cut; the caller owns it.
    static QMimeData *mimeData(const QList<QByteArray> &paths, bool cut);
    /// The local files @p data holds; URIs that name no local file are left out.
    static Contents contents(const QMimeData *data);
    /// Whether @p data holds at least one local file.
    static bool hasFiles(const QMimeData *data) { return !contents(data).paths.isEmpty(); }
};

} // namespace Shell
