/*
 * Pins the Russian sentences that Shell::FileMessages builds. failed() gives the error text and
 * skipped() the report line, both from a FileFailure made of an action, an errno code, a raw byte
 * path and optional reason text and display name. reason() gives the cause alone, and a set of
 * fixed sentences take paths directly. failures() checks both sentences for every data row against
 * exact strings, so any wording change must be mirrored here.
 */
#include "FileMessages.h"

#include <QtTest>
#include <cerrno>

using Shell::FileAction;
using Shell::FileFailure;
using Shell::FileMessages;

// Registering FileFailure as a metatype lets it serve as a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Shell::FileFailure)

// The sentences are what the user reads in questions, the error box and a job's report: each is
// pinned here word for word, with the item by its name or by its path as it always was.
class tst_FileMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failures_data();
    void failures();
    void reasons();
    void fixedSentences();
};

void tst_FileMessages::failures_data()
{
    QTest::addColumn<FileFailure>("failure");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("skipped");
    // A UTF-8 Cyrillic path held as bytes checks that the item is decoded as UTF-8 and that its
    // last component can be cut out as the name.
    const QByteArray item = "/home/u/папка/отчёт.txt";
    // Every row shares the same item, so rows differ only in action, code and expected sentences.
    // Braces with three values leave the reason text and display name empty.
    const auto row = [&](const char *name, FileAction action, int code, const char *failed, const char *skipped) {
        QTest::newRow(name) << FileFailure { action, code, item } << QString::fromUtf8(failed) << QString::fromUtf8(skipped);
    };
    // Find, Read, Move and Remove name only the last component in failed(). Folder reads, Copy and
    // RemoveEntry show the full path there. skipped() shows the full path for every one of these
    // except Move.
    row("find", FileAction::Find, ENOENT, "Не удалось найти «отчёт.txt»: Нет такого файла или папки",
        "«/home/u/папка/отчёт.txt» пропущен: Нет такого файла или папки");
    row("read", FileAction::Read, EACCES, "Не удалось прочитать «отчёт.txt»: Отказано в доступе",
        "«/home/u/папка/отчёт.txt» пропущен: Отказано в доступе");
    row("read folder", FileAction::ReadFolder, EACCES, "Не удалось прочитать папку «/home/u/папка/отчёт.txt»: Отказано в доступе",
        "Папка «/home/u/папка/отчёт.txt» пропущена: Отказано в доступе");
    row("copy", FileAction::Copy, EIO, "Не удалось скопировать «/home/u/папка/отчёт.txt»: Ошибка ввода-вывода",
        "«/home/u/папка/отчёт.txt» пропущен: Ошибка ввода-вывода");
    // CopyChanged has code 0 and no reason text, so its cause is a fixed phrase, and failed()
    // drops the colon form.
    row("changed while copied", FileAction::CopyChanged, 0, "«/home/u/папка/отчёт.txt» изменился во время копирования",
        "«/home/u/папка/отчёт.txt» пропущен: изменился во время копирования");
    row("move", FileAction::Move, EACCES, "Не удалось переместить «отчёт.txt»: Отказано в доступе",
        "Не удалось переместить «отчёт.txt»: Отказано в доступе");
    row("remove", FileAction::Remove, EACCES, "Не удалось удалить «отчёт.txt»: Отказано в доступе",
        "«/home/u/папка/отчёт.txt» не удалён: Отказано в доступе");
    row("read folder to remove", FileAction::ReadFolderToRemove, EACCES,
        "Не удалось прочитать папку «/home/u/папка/отчёт.txt»: Отказано в доступе",
        "Папка «/home/u/папка/отчёт.txt» не удалена: Отказано в доступе");
    row("remove entry", FileAction::RemoveEntry, EBUSY, "Не удалось удалить «/home/u/папка/отчёт.txt»: Объект занят",
        "«/home/u/папка/отчёт.txt» не удалён: Объект занят");
    // From CreateFolderIn on, skipped() repeats failed() word for word, so these actions have no
    // separate report wording.
    row("new folder in", FileAction::CreateFolderIn, EROFS,
        "Не удалось создать папку в «/home/u/папка/отчёт.txt»: Файловая система доступна только для чтения",
        "Не удалось создать папку в «/home/u/папка/отчёт.txt»: Файловая система доступна только для чтения");
    row("make a folder again", FileAction::CreateFolder, EEXIST,
        "Не удалось создать папку «отчёт.txt»: Объект с таким именем уже существует",
        "Не удалось создать папку «отчёт.txt»: Объект с таким именем уже существует");
    row("remove a new folder", FileAction::RemoveFolder, EBUSY, "Не удалось убрать папку «отчёт.txt»: Объект занят",
        "Не удалось убрать папку «отчёт.txt»: Объект занят");
    row("rename back", FileAction::RenameBack, EXDEV, "Не удалось вернуть имя «отчёт.txt»: Разные файловые системы",
        "Не удалось вернуть имя «отчёт.txt»: Разные файловые системы");
    row("rename again", FileAction::Rename, EPERM, "Не удалось переименовать «отчёт.txt»: Операция не разрешена",
        "Не удалось переименовать «отчёт.txt»: Операция не разрешена");
    row("permissions", FileAction::ChangeMode, EPERM, "Не удалось изменить права «отчёт.txt»: Операция не разрешена",
        "Не удалось изменить права «отчёт.txt»: Операция не разрешена");

    // GIO gives words, not a number; a trashed item or a launcher goes by the name the user knows.
    QTest::newRow("trash, GIO's words")
        << FileFailure { FileAction::Trash, 0, item, QStringLiteral("Unable to find or create trash directory") }
        << QStringLiteral("Не удалось переместить «отчёт.txt» в корзину: Unable to find or create trash directory")
        << QStringLiteral("«/home/u/папка/отчёт.txt» не перемещён в корзину: Unable to find or create trash directory");
    // The fifth member, a display name, stands in place of the path's last component, so
    // /t/files/x.2 appears under that name. The empty fourth member leaves the errno wording as
    // the reason.
    QTest::newRow("permissions of a named item")
        << FileFailure { FileAction::ChangeMode, EPERM, "/t/files/x.2", {}, QStringLiteral("Текстовый редактор") }
        << QStringLiteral("Не удалось изменить права «Текстовый редактор»: Операция не разрешена")
        << QStringLiteral("Не удалось изменить права «Текстовый редактор»: Операция не разрешена");
    // An item named like a placeholder stays as it is.
    QTest::newRow("name with %2") << FileFailure { FileAction::Find, EACCES, "/a/%2 %1" }
                                  << QStringLiteral("Не удалось найти «%2 %1»: Отказано в доступе")
                                  << QStringLiteral("«/a/%2 %1» пропущен: Отказано в доступе");
}

void tst_FileMessages::failures()
{
    QFETCH(FileFailure, failure);
    QFETCH(QString, failed);
    QFETCH(QString, skipped);
    // One FileFailure feeds both the error box and the report, so each row checks both sentences.
    QCOMPARE(FileMessages::failed(failure), failed);
    QCOMPARE(FileMessages::skipped(failure), skipped);
}

void tst_FileMessages::reasons()
{
    // The cause comes from the errno wording for a nonzero code, or from the given text when the
    // code is 0, or from a fixed phrase for CopyChanged.
    QCOMPARE(FileMessages::reason({ FileAction::Copy, ENOSPC, "/a" }), QStringLiteral("Недостаточно места на диске"));
    QCOMPARE(FileMessages::reason({ FileAction::Trash, 0, "/a", QStringLiteral("no trash") }), QStringLiteral("no trash"));
    QCOMPARE(FileMessages::reason({ FileAction::CopyChanged, 0, "/a" }), QStringLiteral("изменился во время копирования"));
}

void tst_FileMessages::fixedSentences()
{
    // Fixed sentences take raw byte paths. Some quote only the last component, as file from
    // /a/b/file, and others the whole path.
    QCOMPARE(FileMessages::noFreeName("/a/b/file"), QStringLiteral("Не удалось вставить «file»: нет свободного имени"));
    QCOMPARE(FileMessages::folderUnavailable("/a/b"), QStringLiteral("Папка «/a/b» недоступна"));
    QCOMPARE(FileMessages::intoItself("/a/b"), QStringLiteral("Нельзя вставить папку «b» в неё саму или в её подпапку"));
    QCOMPARE(FileMessages::alreadyExists("/a/b"), QStringLiteral("«/a/b» уже существует"));
    // targetFull names the target folder and the source item in full, then says the paste was
    // stopped.
    QCOMPARE(
        FileMessages::targetFull("/t", "/s/f"), QStringLiteral("Недостаточно места в папке «/t»: «/s/f» не поместился. Вставка прервана."));
    QCOMPARE(FileMessages::pasteFailed("/a/b"), QStringLiteral("Не удалось вставить «b»"));
    QCOMPARE(FileMessages::changedAfterCopy("/a/b"), QStringLiteral("«/a/b» изменился после копирования и оставлен на месте"));
    // copiedNotRemoved takes an errno directly and puts its wording after the colon, as failed()
    // does.
    QCOMPARE(FileMessages::copiedNotRemoved("/a/b", EACCES),
        QStringLiteral("«/a/b» скопирован, но не удалён из исходной папки: Отказано в доступе"));
    QCOMPARE(FileMessages::changedDuringRemoval("/a/b"), QStringLiteral("«/a/b» изменился после начала удаления и оставлен на месте"));
    QCOMPARE(FileMessages::originUnknown("x.2"), QStringLiteral("Не удалось восстановить «x.2»: неизвестно, откуда он удалён"));
    QCOMPARE(FileMessages::originFolderUnavailable("x", "/gone"), QStringLiteral("Не удалось восстановить «x»: папка «/gone» недоступна"));
    QCOMPARE(FileMessages::restoreFailed("x"), QStringLiteral("Не удалось восстановить «x»"));
    // Here true gives the undo wording, and for undoNameTaken false gives the redo wording.
    QCOMPARE(FileMessages::undoGone(true, "/a/b"),
        QStringLiteral("Нельзя отменить: «/a/b» больше нет там, где он был, или на его месте уже другой объект."));
    QCOMPARE(FileMessages::undoNameTaken(false, "/a/b"), QStringLiteral("Нельзя повторить: имя «/a/b» уже занято."));
    QCOMPARE(FileMessages::notInTrash("/a/b"), QStringLiteral("Нельзя восстановить «/a/b»: его больше нет в корзине."));
    QCOMPARE(FileMessages::copyChangedSince("/a/b"), QStringLiteral("Нельзя отменить копирование: копия «/a/b» изменилась после него."));
    // openFailed takes a QString display name rather than a byte path and quotes it unchanged.
    QCOMPARE(FileMessages::openFailed(QStringLiteral("Документ")), QStringLiteral("Не удалось открыть «Документ»"));
}

QTEST_GUILESS_MAIN(tst_FileMessages)
#include "tst_filemessages.moc"
