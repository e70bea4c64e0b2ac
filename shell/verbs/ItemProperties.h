#pragma once

#include "ContextMenuModel.h"
#include "FileFailure.h"
#include "ItemIdList.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

namespace Shell {

/// What a property sheet shows for one item: the general facts, the file facts when it lies in the
/// file system, and the rows of its kind (a font's family and style, a printer's state and queue,
/// an applet's comment and command, a trashed item's origin). Read once, when asked.
struct ItemProperties
{
    struct Row
    {
        QString label;
        QString value;
    };

    ItemKind kind = ItemKind::Other;
    QString name;
    QIcon icon;
    QString type;
    QString location;
    std::optional<QByteArray> path;

    bool isFolder = false;
    bool hasFileFacts = false; ///< lstat() of the path worked: the fields below are set
    bool onRemoteMount = false; ///< on a network or FUSE mount: read with a bound, a folder's contents not counted
    qint64 size = 0; ///< a file's own size (a folder's total comes from FolderSizeJob)
    QDateTime modified, accessed, changed, created; ///< created is invalid where the file system keeps none
    QString owner, group;
    unsigned mode = 0; ///< permission bits (07777)
    bool canChangeMode = false; ///< the user owns the file (or is root) and it is no symbolic link
    QString linkTarget; ///< for a symbolic link

    QString fontFamily, fontStyle; ///< for a font: what its sample is drawn in
    QList<Row> kindRows; ///< the rows of the item's kind, in order

    /// Reads the properties of item @p id; nothing when it cannot be reached.
    static std::optional<ItemProperties> of(const ItemIdList &id);
    /// Sets the permission bits of @p path; nothing, or why they could not be set.
    static std::optional<FileFailure> setMode(const QByteArray &path, unsigned mode);
    /// "rwxr-x---" for @p mode.
    static QString modeText(unsigned mode);
};

} // namespace Shell
