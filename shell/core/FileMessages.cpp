/*
 * Words every message about files in one place. A FileFailure's action selects a Wording. The
 * Wording holds the sentence for a failure as it happens, whether that sentence names the item by
 * file name or by path, and the line a report keeps once the user skipped it. The reason comes
 * from the errno through FileErrors, or from the failure's own text when the code is zero. The
 * remaining functions are fixed sentences for pasting, deleting, restoring, undo and opening.
 */
#include "FileMessages.h"

#include "FileErrors.h"
#include "GvfsAddress.h"
#include "RawPath.h"

namespace Shell {

namespace {

QString nameOf(const QByteArray &path)
{
    return FileErrors::displayName(RawPath::fileName(path));
}

QString pathOf(const QByteArray &path)
{
    // A remote folder of GVfs by the address the user knows, not by its path in the FUSE view.
    return Base::GvfsAddress::displayPath(path);
}

// How each failure is worded: %1 the item, %2 the reason.
struct Wording
{
    // The sentence shown when the failure happens; fill() puts the item in %1 and the reason in
    // %2.
    const char16_t *failed;
    bool byName; // the item by its file name in the failed sentence; by its path otherwise
    // When this is null, skipped() falls back to the failed sentence.
    const char16_t *skipped; // always by its path; null where nothing is skipped
};

Wording wordingOf(FileAction action)
{
    // Actions on entries inside a tree, and CreateFolderIn, name the item by its path; the other
    // actions name it by file name.
    switch (action) {
    case FileAction::Find:
        return { u"Не удалось найти «%1»: %2", true, u"«%1» пропущен: %2" };
    case FileAction::Read:
        return { u"Не удалось прочитать «%1»: %2", true, u"«%1» пропущен: %2" };
    case FileAction::ReadFolder:
        return { u"Не удалось прочитать папку «%1»: %2", false, u"Папка «%1» пропущена: %2" };
    case FileAction::Copy:
        return { u"Не удалось скопировать «%1»: %2", false, u"«%1» пропущен: %2" };
    case FileAction::CopyChanged:
        // This failed sentence has no %2, so fill() passes only the item. The skipped line still
        // gets the fixed reason from reason().
        return { u"«%1» изменился во время копирования", false, u"«%1» пропущен: %2" };
    case FileAction::Move:
        // Move and the create, rename and mode actions have no skipped line; skipped() gives their
        // failed sentence instead.
        return { u"Не удалось переместить «%1»: %2", true, nullptr };
    case FileAction::Trash:
        return { u"Не удалось переместить «%1» в корзину: %2", true, u"«%1» не перемещён в корзину: %2" };
    case FileAction::Remove:
        return { u"Не удалось удалить «%1»: %2", true, u"«%1» не удалён: %2" };
    case FileAction::ReadFolderToRemove:
        return { u"Не удалось прочитать папку «%1»: %2", false, u"Папка «%1» не удалена: %2" };
    case FileAction::RemoveEntry:
        return { u"Не удалось удалить «%1»: %2", false, u"«%1» не удалён: %2" };
    case FileAction::CreateFolderIn:
        return { u"Не удалось создать папку в «%1»: %2", false, nullptr };
    case FileAction::CreateFolder:
        return { u"Не удалось создать папку «%1»: %2", true, nullptr };
    case FileAction::RemoveFolder:
        return { u"Не удалось убрать папку «%1»: %2", true, nullptr };
    case FileAction::RenameBack:
        return { u"Не удалось вернуть имя «%1»: %2", true, nullptr };
    case FileAction::Rename:
        return { u"Не удалось переименовать «%1»: %2", true, nullptr };
    case FileAction::ChangeMode:
        return { u"Не удалось изменить права «%1»: %2", true, nullptr };
    }
    // Reached only with a value outside the enum, such as one cast from a number.
    return { u"%1: %2", false, nullptr };
}

QString fill(const char16_t *text, const QString &item, const QString &reason)
{
    const QString sentence = QString::fromUtf16(text);
    // Only sentences with a %2 get the reason. The two-argument arg replaces both markers in one
    // pass, so an item named "x%2" is not filled again with the reason.
    return sentence.contains(QLatin1String("%2")) ? sentence.arg(item, reason) : sentence.arg(item);
}

} // namespace

QString FileMessages::reason(const FileFailure &failure)
{
    // CopyChanged carries no errno, so its reason is fixed wording.
    if (failure.action == FileAction::CopyChanged)
        return QStringLiteral("изменился во время копирования");
    // With code 0 the failure's own text is used, and it may be empty.
    return failure.code ? FileErrors::describe(failure.code) : failure.reason;
}

QString FileMessages::failed(const FileFailure &failure)
{
    const Wording wording = wordingOf(failure.action);
    // An explicit name wins, as for a trashed item. Otherwise the wording picks the file name or
    // the path.
    const QString item = !failure.name.isEmpty() ? failure.name : wording.byName ? nameOf(failure.item) : pathOf(failure.item);
    return fill(wording.failed, item, reason(failure));
}

QString FileMessages::skipped(const FileFailure &failure)
{
    const Wording wording = wordingOf(failure.action);
    // Skipped lines always show the path, ignoring both byName and failure.name.
    return wording.skipped ? fill(wording.skipped, pathOf(failure.item), reason(failure)) : failed(failure);
}

QString FileMessages::noFreeName(const QByteArray &source)
{
    // Paste sentences name the source by its file name, as the item the user chose.
    return QStringLiteral("Не удалось вставить «%1»: нет свободного имени").arg(nameOf(source));
}

QString FileMessages::folderUnavailable(const QByteArray &folder)
{
    return QStringLiteral("Папка «%1» недоступна").arg(pathOf(folder));
}

QString FileMessages::intoItself(const QByteArray &source)
{
    return QStringLiteral("Нельзя вставить папку «%1» в неё саму или в её подпапку").arg(nameOf(source));
}

QString FileMessages::alreadyExists(const QByteArray &path)
{
    return QStringLiteral("«%1» уже существует").arg(pathOf(path));
}

QString FileMessages::targetFull(const QByteArray &folder, const QByteArray &entry)
{
    // The folder and the entry that did not fit are both named by path, and the sentence says the
    // paste was stopped.
    return QStringLiteral("Недостаточно места в папке «%1»: «%2» не поместился. Вставка прервана.").arg(pathOf(folder), pathOf(entry));
}

QString FileMessages::pasteFailed(const QByteArray &source)
{
    return QStringLiteral("Не удалось вставить «%1»").arg(nameOf(source));
}

QString FileMessages::changedAfterCopy(const QByteArray &path)
{
    return QStringLiteral("«%1» изменился после копирования и оставлен на месте").arg(pathOf(path));
}

QString FileMessages::copiedNotRemoved(const QByteArray &path, int code)
{
    // The copy stands; @p code describes why the source could not be removed.
    return QStringLiteral("«%1» скопирован, но не удалён из исходной папки: %2").arg(pathOf(path), FileErrors::describe(code));
}

QString FileMessages::changedDuringRemoval(const QByteArray &path)
{
    return QStringLiteral("«%1» изменился после начала удаления и оставлен на месте").arg(pathOf(path));
}

QString FileMessages::originUnknown(const QByteArray &name)
{
    // pathOf receives a bare name from the trash here, not a full path.
    return QStringLiteral("Не удалось восстановить «%1»: неизвестно, откуда он удалён").arg(pathOf(name));
}

QString FileMessages::originFolderUnavailable(const QByteArray &name, const QByteArray &folder)
{
    // The item and the folder it came from are both passed through pathOf.
    return QStringLiteral("Не удалось восстановить «%1»: папка «%2» недоступна").arg(pathOf(name), pathOf(folder));
}

QString FileMessages::restoreFailed(const QByteArray &name)
{
    return QStringLiteral("Не удалось восстановить «%1»").arg(pathOf(name));
}

QString FileMessages::undoGone(bool undo, const QByteArray &path)
{
    // @p undo picks the verb: "отменить" for undo, "повторить" for redo.
    return QStringLiteral("Нельзя %1: «%2» больше нет там, где он был, или на его месте уже другой объект.")
        .arg(undo ? QStringLiteral("отменить") : QStringLiteral("повторить"), pathOf(path));
}

QString FileMessages::undoNameTaken(bool undo, const QByteArray &path)
{
    // The same verb choice as undoGone; here the name at the old place is taken.
    return QStringLiteral("Нельзя %1: имя «%2» уже занято.")
        .arg(undo ? QStringLiteral("отменить") : QStringLiteral("повторить"), pathOf(path));
}

QString FileMessages::notInTrash(const QByteArray &path)
{
    return QStringLiteral("Нельзя восстановить «%1»: его больше нет в корзине.").arg(pathOf(path));
}

QString FileMessages::copyChangedSince(const QByteArray &path)
{
    return QStringLiteral("Нельзя отменить копирование: копия «%1» изменилась после него.").arg(pathOf(path));
}

QString FileMessages::openFailed(const QString &displayName)
{
    // The name arrives already as the view shows it, so no path conversion is done.
    return QStringLiteral("Не удалось открыть «%1»").arg(displayName);
}

} // namespace Shell
