// Renaming an item of the namespace: the file-system part of Namespace.
#include "Namespace.h"
#include "RawPath.h"
#include "SafeRename.h"
#include "ShellFolder.h"

#include <QFile>

namespace Shell {

namespace {

ShellError renameFailed(const QString &newName)
{
    // The message travels as a C string: a NUL typed into the name would cut it short.
    QString shown = newName;
    shown.replace(QChar(0), QChar::ReplacementCharacter);
    return ShellError(QStringLiteral("Rename to %1 failed").arg(shown));
}

} // namespace

ItemIdList Namespace::rename(const ItemIdList &id, const QString &newName)
{
    if (id.isDesktop())
        return id;
    const std::unique_ptr<ShellFolder> parent = bindToFolder(id.parent());
    if (!parent)
        throw renameFailed(newName);
    const std::optional<ItemInfo> info = parent->childInfo(id.last());
    if (!info)
        throw renameFailed(newName);
    // Items that cannot take a new name keep theirs, silently.
    if (!info->attributes.testFlag(ItemAttribute::CanRename))
        return id;
    const std::optional<QByteArray> path = parent->childPath(id.last());
    if (!path || !info->attributes.testFlag(ItemAttribute::FileSystem))
        return id;

    // Ending an edit without changing the text is no rename: a name that is not UTF-8 shows with
    // replacement characters, and encoding that text would give other bytes.
    if (newName == info->displayName)
        return id;
    const QByteArray newElement = QFile::encodeName(newName);
    if (!RawPath::isValidName(newElement) || newName.contains(QChar(0)))
        throw renameFailed(newName);
    const QByteArray oldElement = RawPath::fileName(*path);
    if (newElement == oldElement)
        return id;
    if (SafeRename::renameEntry(RawPath::directory(*path), oldElement, newElement) != 0)
        throw renameFailed(newName);
    return id.parent().child(newElement);
}

} // namespace Shell
