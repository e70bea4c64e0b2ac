/*
 * Lists a temporary tree that holds every kind of file-system entry, and checks what
 * FileSystemFolder reports for each one: attributes, names, ids, paths, icons and detail columns.
 * It also checks filtering by object type, natural Shell order, launchers named by their desktop
 * entry, and the per-entry memory cost. initTestCase builds the shared tree once, including a
 * fifo, a bound socket and, where privileges allow, a device node. cleanupTestCase closes the
 * socket. Tests that change permissions or delete entries build their own TempTree, so the shared
 * tree stays as it was built.
 */
#include "FileSystemFolder.h"
#include "IconProvider.h"
#include "ShellOrder.h"
#include "TempTree.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QtTest>
#include <cerrno>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Shell;
using TestSupport::TempTree;

namespace {

const QByteArray LongName = QByteArray(251, 'n') + ".txt"; // 255 bytes, the most a name may have

// Runs @p work with the rights of an ordinary user when the test runs as root, who may read anything.
template<typename Work> void asOrdinaryUser(Work work)
{
    // Only root's rights are lowered. An unprivileged run already lacks read access, so it runs
    // the work unchanged.
    const uid_t before = ::geteuid();
    if (before == 0) {
        const struct passwd *nobody = ::getpwnam("nobody");
        // The effective uid is switched rather than the real uid, so seteuid(0) can restore root
        // after the work.
        QVERIFY(nobody && ::seteuid(nobody->pw_uid) == 0);
    }
    work();
    if (before == 0)
        QVERIFY(::seteuid(0) == 0);
}

qsizetype indexOf(const FileSystemFolder &folder, const QByteArray &name)
{
    for (qsizetype i = 0; i < folder.count(); ++i) {
        if (folder.rawName(i) == name)
            return i;
    }
    return -1;
}

QByteArrayList namesOf(const FileSystemFolder &folder)
{
    QByteArrayList names;
    for (qsizetype i = 0; i < folder.count(); ++i)
        names << folder.rawName(i).toByteArray();
    // The result is sorted by bytes, so comparisons do not depend on the folder's own order;
    // ".hiddendir" comes before "dir" because '.' is below 'd'.
    std::sort(names.begin(), names.end());
    return names;
}

const ObjectTypes AllTypes = ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden;

} // namespace

class TestFileSystemFolder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempTree> m_tree;
    int m_socket = -1;

private slots:
    void initTestCase()
    {
        IconProvider::setUpTheme();
        // In this spec, "=" gives a file its content and "->" makes a symbolic link. loop1 and
        // loop2 point at each other, and broken points at a name that does not exist.
        m_tree = std::make_unique<TempTree>(QByteArrayList { "dir/", "dir/inner/", "flat/", "flat/a.txt", "file.txt=hello",
            "\xff\xfe bad.txt", "new\nline.txt", LongName, ".hidden", ".hiddendir/", "link-to-dir->dir", "link-to-file->file.txt",
            "broken->nowhere", "loop1->loop2", "loop2->loop1", "null->/dev/null", "Фото 10.jpg", "Фото 9.jpg" });
        QVERIFY(m_tree->isValid());
        QCOMPARE(::mkfifo(m_tree->path("fifo").constData(), 0644), 0);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = m_tree->path("socket");
        // The address is zero-filled, so requiring the path to be shorter than sun_path leaves at
        // least one NUL to end it.
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        // Binding creates the socket entry in the tree. The descriptor stays open until
        // cleanupTestCase.
        QCOMPARE(::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // A device node needs privileges; where it cannot be made, the link to /dev/null stands in.
        [[maybe_unused]] const int rc = ::mknod(m_tree->path("device").constData(), S_IFCHR | 0600, makedev(1, 3));
    }

    void cleanupTestCase() { ::close(m_socket); }

    void everyKindIsListedWithoutOpeningIt_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("folder") << QByteArray("dir") << true << false << false;
        QTest::newRow("file") << QByteArray("file.txt") << false << false << false;
        QTest::newRow("not utf-8") << QByteArray("\xff\xfe bad.txt") << false << false << false;
        QTest::newRow("newline") << QByteArray("new\nline.txt") << false << false << false;
        QTest::newRow("255 bytes") << LongName << false << false << false;
        QTest::newRow("hidden file") << QByteArray(".hidden") << false << false << true;
        QTest::newRow("hidden folder") << QByteArray(".hiddendir") << true << false << true;
        QTest::newRow("link to folder") << QByteArray("link-to-dir") << true << true << false;
        QTest::newRow("link to file") << QByteArray("link-to-file") << false << true << false;
        QTest::newRow("broken link") << QByteArray("broken") << false << true << false;
        QTest::newRow("looping link") << QByteArray("loop1") << false << true << false;
        QTest::newRow("link to a device") << QByteArray("null") << false << true << false;
        QTest::newRow("fifo") << QByteArray("fifo") << false << false << false;
        QTest::newRow("socket") << QByteArray("socket") << false << false << false;
        // The device row is added only when mknod succeeded in initTestCase.
        if (m_tree->exists("device"))
            QTest::newRow("device node") << QByteArray("device") << false << false << false;
    }
    void everyKindIsListedWithoutOpeningIt()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(bool, link);
        QFETCH(bool, hidden);
        FileSystemFolder listing(ItemIdList({ "tree" }), m_tree->path());
        listing.enumerate(AllTypes);
        const qsizetype i = indexOf(listing, name);
        QVERIFY(i >= 0);
        const ItemAttributes attributes = listing.attributes(i);
        // A link to a folder counts as a folder. A broken or looping link counts as a link that is
        // not a folder.
        QCOMPARE(attributes.testFlag(ItemAttribute::Folder), folder);
        QCOMPARE(attributes.testFlag(ItemAttribute::Link), link);
        QCOMPARE(attributes.testFlag(ItemAttribute::Hidden), hidden);
        // Every kind, including fifos, sockets and links, is marked FileSystem and CanRename.
        QVERIFY(attributes.testFlag(ItemAttribute::FileSystem));
        QVERIFY(attributes.testFlag(ItemAttribute::CanRename));
        // The display name is the raw bytes decoded as local file names, so bytes that are not
        // UTF-8 or a newline still produce a name.
        QCOMPARE(listing.displayName(i), QFile::decodeName(name));
        QCOMPARE(listing.childElement(i), name);
        QCOMPARE(listing.childId(i), ItemIdList({ "tree", name }));
        QVERIFY(!listing.icon(i).isNull());

        // The same item described on its own, outside the enumeration.
        const std::optional<ItemInfo> info = listing.childInfo(name);
        QVERIFY(info);
        QCOMPARE(info->displayName, listing.displayName(i));
        // childInfo describes the entry without an enumeration, and it must give the same name and
        // attributes.
        QCOMPARE(info->attributes, attributes);
        QCOMPARE(listing.childPath(name), m_tree->path(name));
    }

    void objectTypesFilter_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QByteArrayList>("expected");
        // link-to-dir is a folder by target, and .hiddendir is left out because Hidden is not
        // requested.
        QTest::newRow("folders") << int(ObjectType::Folders) << QByteArrayList { "dir", "flat", "link-to-dir" };
        QTest::newRow("folders and hidden") << int(ObjectType::Folders | ObjectType::Hidden)
                                            << QByteArrayList { ".hiddendir", "dir", "flat", "link-to-dir" };
        // Hidden only widens the Folders or NonFolders kinds; it selects nothing by itself.
        QTest::newRow("hidden alone lists nothing") << int(ObjectType::Hidden) << QByteArrayList {};
    }
    void objectTypesFilter()
    {
        QFETCH(int, types);
        QFETCH(QByteArrayList, expected);
        FileSystemFolder listing({}, m_tree->path());
        listing.enumerate(ObjectTypes(types));
        QCOMPARE(namesOf(listing), expected);
    }

    void nonFoldersLeaveFoldersOut()
    {
        FileSystemFolder listing({}, m_tree->path());
        listing.enumerate(ObjectType::NonFolders);
        const QByteArrayList names = namesOf(listing);
        QVERIFY(names.contains("file.txt"));
        // A broken link is a non-folder, so it is listed here.
        QVERIFY(names.contains("broken"));
        QVERIFY(!names.contains(".hidden"));
        QVERIFY(!names.contains("dir"));
        QVERIFY(!names.contains("link-to-dir"));
        listing.enumerate(ObjectType::NonFolders | ObjectType::Hidden);
        QVERIFY(namesOf(listing).contains(".hidden"));
    }

    void unreadableFolderIsEmpty()
    {
        TempTree tree({ "locked/", "locked/a", "locked/b/" });
        // This opens the parent to every user, so that under the lowered rights only locked's own
        // mode 0 prevents the listing.
        QCOMPARE(::chmod(tree.path().constData(), 0755), 0);
        QCOMPARE(::chmod(tree.path("locked").constData(), 0), 0);
        FileSystemFolder listing({}, tree.path("locked"));
        // An unreadable folder lists as empty rather than failing.
        asOrdinaryUser([&] { listing.enumerate(AllTypes); });
        QCOMPARE(listing.count(), 0);
        ::chmod(tree.path("locked").constData(), 0755);
        // After the mode is restored, the same object lists a and b again.
        listing.enumerate(AllTypes);
        QCOMPARE(listing.count(), 2);
    }

    void vanishedFolderIsEmpty()
    {
        TempTree tree({ "gone/", "gone/a" });
        FileSystemFolder root({}, tree.path());
        // The child is bound while the folder still exists, and the folder is then removed
        // underneath it.
        std::unique_ptr<ShellFolder> gone = root.bindToChild("gone");
        QVERIFY(gone);
        QCOMPARE(::unlink(tree.path("gone/a").constData()), 0);
        QCOMPARE(::rmdir(tree.path("gone").constData()), 0);
        // Enumerating a folder that no longer exists gives zero entries.
        gone->enumerate(AllTypes);
        QCOMPARE(gone->count(), 0);
        QVERIFY(!root.childInfo("gone"));
        QVERIFY(!root.bindToChild("gone"));
    }

    void elementsThatAreNoNamesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("parent") << QByteArray("..");
        QTest::newRow("self") << QByteArray(".");
        QTest::newRow("path") << QByteArray("dir/inner");
        // An element that starts with a NUL is not a file name (9 is the NUL plus "computer").
        QTest::newRow("virtual") << QByteArray("\0computer", 9);
        // An empty element is refused like the rest.
        QTest::newRow("empty") << QByteArray();
    }
    void elementsThatAreNoNamesAreRefused()
    {
        QFETCH(QByteArray, element);
        FileSystemFolder listing({}, m_tree->path());
        QVERIFY(!listing.bindToChild(element));
        QVERIFY(!listing.childInfo(element));
        QVERIFY(!listing.childPath(element));
        QVERIFY(!listing.openChild(element));
    }

    void bindsToFoldersAndLinksToFolders()
    {
        FileSystemFolder listing(ItemIdList({ "x" }), m_tree->path());
        std::unique_ptr<ShellFolder> dir = listing.bindToChild("link-to-dir");
        QVERIFY(dir);
        // The child's id extends the parent's id by the link's name, and its path keeps the link
        // rather than its target.
        QCOMPARE(dir->id(), ItemIdList({ "x", "link-to-dir" }));
        QCOMPARE(dir->fileSystemPath(), m_tree->path("link-to-dir"));
        dir->enumerate(AllTypes);
        // The target dir holds only inner, so the listing through the link has one entry.
        QCOMPARE(dir->count(), 1);
        QVERIFY(!listing.bindToChild("file.txt"));
        QVERIFY(!listing.bindToChild("broken"));
        QVERIFY(!listing.bindToChild("fifo"));
    }

    void hasSubfolders_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("with a folder") << QByteArray("dir") << true;
        QTest::newRow("files only") << QByteArray("flat") << false;
        QTest::newRow("link to a folder with a folder") << QByteArray("link-to-dir") << true;
        QTest::newRow("a file") << QByteArray("file.txt") << false;
    }
    void hasSubfolders()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, expected);
        FileSystemFolder listing({}, m_tree->path());
        listing.enumerate(AllTypes);
        QCOMPARE(listing.hasSubfolders(indexOf(listing, name)), expected);
    }

    void shellOrderPutsFoldersFirstInNaturalOrder()
    {
        TempTree tree({ "b/", "A/", "file10", "File9", "file1", "Фото 10", "фото 9", "ёлка", "ель", "жук" });
        FileSystemFolder listing({}, tree.path());
        listing.enumerate(AllTypes);
        QByteArrayList ordered;
        for (qsizetype i : ShellOrder::of(listing))
            ordered << listing.rawName(i).toByteArray();
        // Folders A and b come first, ignoring case. Numbers compare by value, so 1, 9, 10 in both
        // scripts. ель comes before ёлка, which comes before жук, so ё sorts after е but before ж.
        QCOMPARE(ordered, (QByteArrayList { "A", "b", "file1", "File9", "file10", "ель", "ёлка", "жук", "фото 9", "Фото 10" }));
    }

    void columnsOfTheNewerInterface()
    {
        FileSystemFolder listing({}, m_tree->path());
        // The folder implements the newer interface itself. The older details interface returns
        // null.
        QCOMPARE(listing.shellFolder2(), &listing);
        QVERIFY(!listing.shellDetails());
        const QStringList titles = { "Имя", "Размер", "Тип", "Изменён", "Права", "Владелец", "Группа", "Создан", "Открыт" };
        for (int column = 0; column < titles.size(); ++column) {
            const std::optional<ColumnInfo> info = listing.columnDetailsEx(column);
            QVERIFY(info);
            QCOMPARE(info->title, titles[column]);
            // Nine columns are expected: the first four (name, size, type, modified) are shown by
            // default, and the rest must be chosen.
            QCOMPARE(info->shownByDefault, column < 4);
            QVERIFY(info->widthChars > 0);
        }
        QCOMPARE(listing.columnDetailsEx(1)->alignment, int(AlignRight));
        // Index 9 is one past the last column, so it has no description.
        QVERIFY(!listing.columnDetailsEx(int(titles.size())));
    }

    void detailsAreReadWhenAsked()
    {
        TempTree tree({ "notes.txt", "folder/" });
        QFile file(tree.qpath("notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
        file.close();
        QCOMPARE(::chmod(tree.path("notes.txt").constData(), 0640), 0);
        FileSystemFolder listing({}, tree.path());
        listing.enumerate(AllTypes);
        const qsizetype notes = indexOf(listing, "notes.txt");
        const qsizetype folder = indexOf(listing, "folder");
        const QFileInfo info(tree.qpath("notes.txt"));
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::NameColumn), QStringLiteral("notes.txt"));
        // 3000 bytes divided by 1024 is about 2.93, shown as 2,9 with the decimal comma expected
        // here.
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::SizeColumn), QStringLiteral("2,9 КБ"));
        QCOMPARE(
            listing.detailsEx(notes, FileSystemFolder::TypeColumn), IconProvider::typeName(QMimeDatabase().mimeTypeForName("text/plain")));
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::ModifiedColumn), QLocale().toString(info.lastModified(), QLocale::ShortFormat));
        // Mode 0640 set above appears as rw for the owner, r for the group and nothing for others.
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::PermissionsColumn), QStringLiteral("-rw-r-----"));
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::OwnerColumn), info.owner());
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::GroupColumn), info.group());
        // A folder shows no size, and its permission string starts with 'd'.
        QCOMPARE(listing.detailsEx(folder, FileSystemFolder::SizeColumn), QString());
        QCOMPARE(listing.detailsEx(folder, FileSystemFolder::TypeColumn),
            IconProvider::typeName(QMimeDatabase().mimeTypeForName("inode/directory")));
        QVERIFY(listing.detailsEx(folder, FileSystemFolder::PermissionsColumn).startsWith(QLatin1Char('d')));
        // An unknown column gives an empty string.
        QCOMPARE(listing.detailsEx(notes, 42), QString());

        // A file that went away since the listing has no details, and says why.
        int error = 0;
        const std::optional<FileDetails> details = listing.fileDetails(notes, &error);
        QVERIFY(details);
        QCOMPARE(details->size, 3000);
        QCOMPARE(details->extension, QStringLiteral(".txt"));
        QCOMPARE(details->modified, info.lastModified());
        // The size field is -1 for a folder.
        QCOMPARE(listing.fileDetails(folder, &error)->size, -1);
        QCOMPARE(::unlink(tree.path("notes.txt").constData()), 0);
        // Details are read from the disk when asked. After the unlink, the same row gives an empty
        // owner, and fileDetails fails with ENOENT in error.
        QCOMPARE(listing.detailsEx(notes, FileSystemFolder::OwnerColumn), QString());
        QVERIFY(!listing.fileDetails(notes, &error));
        QCOMPARE(error, ENOENT);
    }

    void typeNamesAreRussian()
    {
        // The shared MIME database has no Russian description for every type.
        QCOMPARE(IconProvider::typeName(QMimeDatabase().mimeTypeForName("application/x-desktop")), QStringLiteral("Ярлык"));
        QCOMPARE(IconProvider::typeName(QMimeDatabase().mimeTypeForName("audio/x-mpegurl")), QStringLiteral("Список воспроизведения"));
        // A type without a Russian description and without a name of our own is named by its suffix.
        QCOMPARE(IconProvider::typeName(QMimeDatabase().mimeTypeForName("text/x-kotlin")), QStringLiteral("Файл KT"));
        QCOMPARE(IconProvider::typeName(QMimeDatabase().mimeTypeForName("application/octet-stream")).left(4), QStringLiteral("Файл"));
        // Only part of the word is checked, so either case of its first letter is accepted.
        QVERIFY(IconProvider::typeName(QMimeDatabase().mimeTypeForName("inode/directory")).contains(QStringLiteral("апка")));
    }

    void trustedLaunchersShowTheirNameAndIcon()
    {
        // An executable desktop entry is a launcher: its Russian name and its icon. Without the
        // mark it stays a document under its file name.
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Text Editor\nName[ru]=Текстовый редактор\nExec=true\n"
                                 "Icon=accessories-text-editor\n";
        TempTree tree({ "trusted.desktop=" + entry, "untrusted.desktop=" + entry, "broken.desktop=[Desktop Entry]\n" });
        // The executable bit is what makes the desktop entry a launcher. broken.desktop is
        // executable too, but it has no Name, so it keeps its file name.
        QCOMPARE(::chmod(tree.path("trusted.desktop").constData(), 0755), 0);
        QCOMPARE(::chmod(tree.path("broken.desktop").constData(), 0755), 0);
        FileSystemFolder listing({}, tree.path());
        listing.enumerate(AllTypes);
        const qsizetype trusted = indexOf(listing, "trusted.desktop");
        QCOMPARE(listing.displayName(trusted), QStringLiteral("Текстовый редактор"));
        QVERIFY(!listing.icon(trusted).isNull());
        // The launcher's icon comes from its Icon key and differs from the icon of the same
        // content shown as a plain document.
        QVERIFY(listing.icon(trusted).cacheKey() != listing.icon(indexOf(listing, "untrusted.desktop")).cacheKey());
        QCOMPARE(listing.displayName(indexOf(listing, "untrusted.desktop")), QStringLiteral("untrusted.desktop"));
        QCOMPARE(listing.displayName(indexOf(listing, "broken.desktop")), QStringLiteral("broken.desktop"));
    }

    void typesAndIconsComeFromTheName()
    {
        // Content that says PNG under a name that says text: the name wins, the content is never read.
        TempTree tree({ "picture.txt=\x89PNG\r\n\x1a\n", "archive.tar.gz", "Makefile", "noextension" });
        FileSystemFolder listing({}, tree.path());
        listing.enumerate(AllTypes);
        QCOMPARE(listing.detailsEx(indexOf(listing, "picture.txt"), FileSystemFolder::TypeColumn),
            IconProvider::typeName(QMimeDatabase().mimeTypeForName("text/plain")));
        QCOMPARE(listing.detailsEx(indexOf(listing, "archive.tar.gz"), FileSystemFolder::TypeColumn),
            IconProvider::typeName(QMimeDatabase().mimeTypeForName("application/x-compressed-tar")));
        QCOMPARE(IconProvider::mimeTypeForFileName("Makefile").name(), QStringLiteral("text/x-makefile"));
        // A name with no suffix and no known pattern falls back to the generic binary type.
        QCOMPARE(IconProvider::mimeTypeForFileName("noextension").name(), QStringLiteral("application/octet-stream"));
        // The theme is set up, so a text file gets the theme's icon, not the shipped fallback.
        QVERIFY(!QIcon::themeName().isEmpty());
        const QIcon text = listing.icon(indexOf(listing, "picture.txt"));
        QVERIFY(text.name() == QLatin1String("text-plain") || text.name() == QLatin1String("text-x-generic"));
        // Where the theme has no icon, the shipped one stands in.
        for (auto which :
            { IconProvider::Fallback::Folder, IconProvider::Fallback::File, IconProvider::Fallback::Computer, IconProvider::Fallback::Drive,
                IconProvider::Fallback::Printer, IconProvider::Fallback::Font, IconProvider::Fallback::Applet,
                IconProvider::Fallback::Trash, IconProvider::Fallback::Home, IconProvider::Fallback::Desktop })
            QVERIFY(!IconProvider::fallback(which).pixmap(32).isNull());
        const QIcon missing = IconProvider::themed(QStringLiteral("ombrel-no-such-icon"), IconProvider::Fallback::Drive);
        // The comparison is between the rendered images, because a theme lookup that fails must
        // produce exactly the shipped fallback for Drive.
        QCOMPARE(missing.pixmap(32).toImage(), IconProvider::fallback(IconProvider::Fallback::Drive).pixmap(32).toImage());
    }

    void storageStaysCompact()
    {
        TempTree tree;
        for (int i = 0; i < 2000; ++i)
            tree.add("document-" + QByteArray::number(i) + ".txt");
        FileSystemFolder listing({}, tree.path());
        listing.enumerate(AllTypes);
        QCOMPARE(listing.count(), 2000);
        // This checks an average of under 80 bytes per entry, which for 2000 entries means under
        // 160000 bytes in total. The message shows the actual average when the check fails.
        QVERIFY2(listing.storageBytes() / listing.count() < 80, QByteArray::number(listing.storageBytes() / listing.count()));
    }
};

QTEST_MAIN(TestFileSystemFolder)
#include "tst_filesystemfolder.moc"
