#pragma once

#include "ContextMenuModel.h"
#include "ItemIdList.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

class QDropEvent;
class QMimeData;
class QWidget;

namespace Views {

/// Dragging items out of the views and dropping files on them: the data a drag carries
/// (text/uri-list, so other applications take it too), where a drop may land, whether it copies or
/// moves, and the job that carries it out (the same as a paste: progress, never over an existing
/// item, recorded for undo).
class ItemDrops
{
public:
    /// The formats a drag of items carries.
    static QStringList dragFormats();
    /// The data for dragging the items @p ids (their files, each once); null when none of them is in
    /// the file system. The caller owns it.
    static QMimeData *dragData(const QList<Shell::ItemIdList> &ids);
    /// The local files a drop carries.
    static QList<QByteArray> droppedPaths(const QMimeData *data);
    /// The folder (raw path) a drop on @p id would put files in; nothing for an item that is not a
    /// folder of the file system (Control Panel, fonts, printers, recent documents refuse).
    static std::optional<QByteArray> dropFolder(const Shell::ItemIdList &id);

    /// What a drop of @p sources into @p folder would do.
    enum class Verdict { Copy, Move, Nothing, IntoItself };
    /// Within one file system a move, across file systems a copy; Ctrl forces a copy, Shift a
    /// move. Dropping items on their own folder does nothing; a folder into itself is refused.
    static Verdict judge(const QList<QByteArray> &sources, const QByteArray &folder, Qt::KeyboardModifiers modifiers);

    /// Judges @p event for a drop into @p folder and accepts or refuses it (the cursor shows which).
    static Verdict accept(QDropEvent *event, const std::optional<QByteArray> &folder);
    /// Carries out the drop @p event into @p folder; a folder dropped into itself is said why.
    static Shell::MenuOutcome drop(
        QDropEvent *event, const std::optional<QByteArray> &folder, const Shell::ItemIdList &folderId, QWidget *parent);
};

} // namespace Views
