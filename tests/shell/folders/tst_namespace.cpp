/*
 * Tests the shell namespace from the desktop root down, in a private home whose desktop directory
 * is set through xdg-user-dirs, and the mount table behind the computer folder's volumes.
 * initTestCase points HOME and XDG_CONFIG_HOME at temporary trees and writes user-dirs.dirs; the
 * later tests resolve root ids and names, bind folders from item id lists and check the order
 * ShellOrder gives their children. Mount classification, desktop helper filtering and mount lookup
 * are tested on hand-made entries, and MountTable is compared with Base::MountInfo on the live
 * kernel table. Two tests change HOME briefly and restore it before any check that could fail.
 */
#include "ComputerFolder.h"
#include "DesktopFolder.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "MountInfo.h"
#include "MountTable.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "ShellOrder.h"
#include "TempTree.h"

#include <QtTest>

using namespace Shell;
using TestSupport::TempTree;

namespace {

QByteArray tag(std::string_view t)
{
    return ItemElements::element(t);
}

// Names in the order ShellOrder gives, which may differ from the enumeration order.
QStringList orderedNames(const ShellFolder &folder)
{
    QStringList names;
    for (qsizetype i : ShellOrder::of(folder))
        names << folder.displayName(i);
    return names;
}

} // namespace

class TestNamespace : public QObject
{
    Q_OBJECT

private:
    // A home of our own, with a desktop directory configured through xdg-user-dirs, set before
    // anything reads the environment.
    TempTree m_home { { "Рабочий стол/", "Рабочий стол/Проекты/", "Рабочий стол/заметки.txt", "Рабочий стол/.скрытый", "sub/", "sub/inner/",
        "sub/file.txt" } };
    // Holds only user-dirs.dirs, which names the desktop directory inside m_home.
    TempTree m_config;

private slots:
    void initTestCase()
    {
        // Set before any namespace call, so every test sees this home and desktop.
        qputenv("HOME", m_home.path());
        qputenv("XDG_CONFIG_HOME", m_config.path());
        QFile dirs(m_config.qpath("user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // $HOME stays literal; the user-dirs.dirs format expects the reader to expand it.
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n");
        dirs.close();
        IconProvider::setUpTheme();
    }

    void rootNames_data()
    {
        QTest::addColumn<RootFolder>("root");
        QTest::addColumn<QString>("name");
        // rootName gives the enumerator's name as text.
        QTest::newRow("desktop") << RootFolder::Desktop << "rfDesktop";
        QTest::newRow("control panel") << RootFolder::ControlPanel << "rfControlPanel";
        QTest::newRow("fonts") << RootFolder::Fonts << "rfFonts";
        QTest::newRow("printers") << RootFolder::Printers << "rfPrinters";
        QTest::newRow("recent") << RootFolder::Recent << "rfRecent";
    }
    void rootNames()
    {
        QFETCH(RootFolder, root);
        QFETCH(QString, name);
        QCOMPARE(Namespace::rootName(root), name);
    }

    void desktopRoot()
    {
        // The desktop root is the empty id list.
        QVERIFY(Namespace::rootId(RootFolder::Desktop).isDesktop());
        // The empty id list describes the desktop itself, named after the configured desktop
        // directory.
        const std::optional<ItemInfo> info = Namespace::itemInfo({});
        QVERIFY(info);
        QCOMPARE(info->displayName, QStringLiteral("Рабочий стол"));
        QVERIFY(info->attributes.testFlag(ItemAttribute::Folder));
        QVERIFY(!info->icon.isNull());
        QCOMPARE(Namespace::fileSystemPath({}), m_home.path("Рабочий стол"));
    }

    void desktopListsItsFixedItemsFirst()
    {
        std::unique_ptr<ShellFolder> desktop = Namespace::bindToFolder({});
        QVERIFY(desktop);
        desktop->enumerate(ObjectType::Folders | ObjectType::NonFolders);
        // The four fixed items come first, then the desktop directory's contents; the hidden entry
        // is left out because Hidden was not requested.
        QCOMPARE(orderedNames(*desktop), (QStringList { "Компьютер", "Домашняя папка", "Сеть", "Корзина", "Проекты", "заметки.txt" }));
        QCOMPARE(desktop->childElement(0), tag(ItemElements::Computer));
        QCOMPARE(desktop->childElement(1), tag(ItemElements::Home));
        QCOMPARE(desktop->childElement(2), tag(ItemElements::Network));
        QCOMPARE(desktop->childElement(3), tag(ItemElements::Trash));
        // The fixed items also take the first four enumeration indexes, and each is a folder with
        // subfolders and an icon.
        for (qsizetype i = 0; i < 4; ++i) {
            QVERIFY(desktop->attributes(i).testFlag(ItemAttribute::Folder));
            QVERIFY(desktop->hasSubfolders(i));
            QVERIFY(!desktop->icon(i).isNull());
        }
        desktop->enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
        // 7 = the four fixed items + Проекты + заметки.txt + the hidden .скрытый.
        QCOMPARE(desktop->count(), 7);
        desktop->enumerate(ObjectType::NonFolders);
        // Asking only for non-folders drops the fixed items and the subfolder.
        QCOMPARE(orderedNames(*desktop), QStringList { "заметки.txt" });

        // Items of the desktop directory are addressed from the desktop.
        const ItemIdList projects({ QByteArray("Проекты") });
        // A plain name as the single element addresses an entry of the desktop directory.
        QCOMPARE(Namespace::itemInfo(projects)->displayName, QStringLiteral("Проекты"));
        QCOMPARE(Namespace::fileSystemPath(projects), m_home.path("Рабочий стол/Проекты"));
        std::unique_ptr<ShellFolder> bound = Namespace::bindToFolder(projects);
        QVERIFY(bound);
        QCOMPARE(bound->fileSystemPath(), m_home.path("Рабочий стол/Проекты"));
    }

    void desktopDirectoryThatIsTheHomeIsLeftOut()
    {
        // HOME is saved so it can be put back before anything is verified.
        const QByteArray home = qgetenv("HOME");
        // When the configured desktop directory is the home itself, desktopDirectory returns
        // nothing.
        qputenv("HOME", m_home.path("Рабочий стол"));
        const std::optional<QByteArray> directory = DesktopFolder::desktopDirectory();
        // Restored before the checks, so a failing check cannot leave HOME changed for later
        // tests.
        qputenv("HOME", home);
        QVERIFY(!directory);
        // With HOME restored the directory is found again, so desktopDirectory reads the
        // environment on each call.
        QVERIFY(DesktopFolder::desktopDirectory());
    }

    void walksFromTheDesktopThroughHome()
    {
        const ItemIdList home({ tag(ItemElements::Home) });
        QCOMPARE(Namespace::itemInfo(home)->displayName, QStringLiteral("Домашняя папка"));
        // The home element leads to HOME itself.
        QCOMPARE(Namespace::fileSystemPath(home), m_home.path());
        // Below home, child appends plain file names as elements.
        const ItemIdList inner = home.child("sub").child("inner");
        std::unique_ptr<ShellFolder> folder = Namespace::bindToFolder(inner);
        QVERIFY(folder);
        // Binding keeps the exact id it was given.
        QCOMPARE(folder->id(), inner);
        QCOMPARE(folder->fileSystemPath(), m_home.path("sub/inner"));
        QCOMPARE(Namespace::itemInfo(home.child("sub").child("file.txt"))->displayName, QStringLiteral("file.txt"));
        // A file can be described but not bound as a folder.
        QVERIFY(!Namespace::bindToFolder(home.child("sub").child("file.txt")));
        QVERIFY(!Namespace::bindToFolder(home.child("missing")));
        QVERIFY(!Namespace::itemInfo(home.child("missing")));
        // An unknown tagged element at the root binds to nothing.
        QVERIFY(!Namespace::bindToFolder(ItemIdList({ QByteArray("\0nothing", 8) })));

        // The home folder lists its files, not the recent documents it leads to.
        std::unique_ptr<ShellFolder> homeFolder = Namespace::bindToFolder(home);
        homeFolder->enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
        // Only the real entries are listed; the recent documents element is not among the
        // children.
        QCOMPARE(orderedNames(*homeFolder), (QStringList { "sub", "Рабочий стол" }));
        // Though not listed, the recent documents element still resolves under home.
        QCOMPARE(Namespace::itemInfo(home.child(tag(ItemElements::Recent)))->displayName, QStringLiteral("Недавние документы"));
    }

    void computerListsTheRootFirstAndControlPanelLast()
    {
        const ItemIdList computer({ tag(ItemElements::Computer) });
        std::unique_ptr<ShellFolder> folder = Namespace::bindToFolder(computer);
        QVERIFY(folder);
        folder->enumerate(ObjectType::Folders | ObjectType::NonFolders);
        // At least the root volume and the control panel.
        QCOMPARE(folder->count() >= 2, true);
        const std::vector<qsizetype> order = ShellOrder::of(*folder);
        // In ShellOrder the root volume comes first and the control panel last.
        QCOMPARE(folder->childElement(order.front()), ItemElements::withPayload(ItemElements::VolumePrefix, "/"));
        QCOMPARE(folder->displayName(order.front()), QStringLiteral("Файловая система"));
        QCOMPARE(folder->childElement(order.back()), tag(ItemElements::ControlPanel));
        QCOMPARE(folder->displayName(order.back()), QStringLiteral("Панель управления"));
        folder->enumerate(ObjectType::NonFolders);
        // The computer folder has no non-folder children.
        QCOMPARE(folder->count(), 0);

        // The root volume element followed by the plain name "tmp" reaches /tmp.
        const ItemIdList root = computer.child(ItemElements::withPayload(ItemElements::VolumePrefix, "/"));
        QCOMPARE(Namespace::fileSystemPath(root), QByteArray("/"));
        std::unique_ptr<ShellFolder> rootFolder = Namespace::bindToFolder(root.child("tmp"));
        QVERIFY(rootFolder);
        QCOMPARE(rootFolder->fileSystemPath(), QByteArray("/tmp"));
        // A volume element for a point that is not mounted cannot be bound.
        QVERIFY(!Namespace::bindToFolder(computer.child(ItemElements::withPayload(ItemElements::VolumePrefix, "/not/mounted"))));

        // Columns through the older interface.
        folder->enumerate(ObjectType::Folders);
        IShellDetails *details = folder->shellDetails();
        QVERIFY(details);
        QCOMPARE(details->columnDetails(0)->title, QStringLiteral("Имя"));
        QCOMPARE(details->detailsOf(order.front(), ComputerFolder::TypeColumn), QStringLiteral("Локальный диск"));
        QCOMPARE(details->detailsOf(order.front(), ComputerFolder::MountPointColumn), QStringLiteral("/"));
    }

    void volumeKinds_data()
    {
        QTest::addColumn<QByteArray>("fsType");
        QTest::addColumn<QByteArray>("mountPoint");
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<VolumeKind>("kind");
        QTest::addColumn<bool>("remote");
        // Kind depends on type, mount point and device, while remoteness depends on the type
        // alone.
        QTest::newRow("root") << QByteArray("ext4") << QByteArray("/") << QByteArray("/dev/sda1") << VolumeKind::Fixed << false;
        QTest::newRow("usb stick") << QByteArray("vfat") << QByteArray("/media/user/STICK") << QByteArray("/dev/sdb1")
                                   << VolumeKind::Removable << false;
        QTest::newRow("udisks") << QByteArray("exfat") << QByteArray("/run/media/user/CARD") << QByteArray("/dev/mmcblk0p1")
                                << VolumeKind::Removable << false;
        QTest::newRow("dvd") << QByteArray("iso9660") << QByteArray("/media/user/DVD") << QByteArray("/dev/sr0") << VolumeKind::Optical
                             << false;
        QTest::newRow("nfs") << QByteArray("nfs4") << QByteArray("/mnt/share") << QByteArray("server:/export") << VolumeKind::Network
                             << true;
        QTest::newRow("samba") << QByteArray("cifs") << QByteArray("/mnt/smb") << QByteArray("//server/share") << VolumeKind::Network
                               << true;
        QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << QByteArray("/home/user/remote") << QByteArray("user@host:")
                               << VolumeKind::Network << true;
        // fuseblk counts as a remote type, yet this mount is classified by its device and mount
        // point as removable.
        QTest::newRow("ntfs through fuse") << QByteArray("fuseblk") << QByteArray("/media/user/WIN") << QByteArray("/dev/sdc1")
                                           << VolumeKind::Removable << true;
        // tmpfs is a RAM volume even when mounted inside a home.
        QTest::newRow("ram") << QByteArray("tmpfs") << QByteArray("/home/user/ram") << QByteArray("tmpfs") << VolumeKind::Ram << false;
    }
    void volumeKinds()
    {
        QFETCH(QByteArray, fsType);
        QFETCH(QByteArray, mountPoint);
        QFETCH(QByteArray, device);
        QFETCH(VolumeKind, kind);
        QFETCH(bool, remote);
        QCOMPARE(MountTable::classify(fsType, mountPoint, device), kind);
        QCOMPARE(Base::MountInfo::isRemoteType(fsType), remote);
    }

    void desktopHelperMountsAreNoVolumes_data()
    {
        QTest::addColumn<QByteArray>("fsType");
        QTest::addColumn<QByteArray>("mountPoint");
        QTest::addColumn<bool>("helper");
        // The runtime directory, passed to isDesktopHelper as its third argument.
        const QByteArray runtime = "/home/user/.run";
        QTest::newRow("gvfs fuse") << QByteArray("fuse.gvfsd-fuse") << runtime + "/gvfs" << true;
        QTest::newRow("gvfs fuse elsewhere") << QByteArray("fuse.gvfsd-fuse") << QByteArray("/home/user/gvfs") << true;
        QTest::newRow("document portal") << QByteArray("fuse.portal") << runtime + "/doc" << true;
        // Any type counts when mounted under the runtime's gvfs folder.
        QTest::newRow("anything in the runtime's gvfs") << QByteArray("fuse") << runtime + "/gvfs/sftp" << true;
        QTest::newRow("sshfs in the home") << QByteArray("fuse.sshfs") << QByteArray("/home/user/remote") << false;
        QTest::newRow("usb stick") << QByteArray("vfat") << QByteArray("/media/user/STICK") << false;
        // A folder merely named gvfs outside the runtime directory is an ordinary mount.
        QTest::newRow("a folder named gvfs") << QByteArray("ext4") << QByteArray("/home/user/gvfs") << false;
    }
    void desktopHelperMountsAreNoVolumes()
    {
        QFETCH(QByteArray, fsType);
        QFETCH(QByteArray, mountPoint);
        QFETCH(bool, helper);
        QCOMPARE(MountTable::isDesktopHelper(fsType, mountPoint, "/home/user/.run"), helper);
    }

    void mountsArePickedByWholeComponents()
    {
        const auto mount = [](const char *point, const char *type) {
            MountEntry entry;
            entry.mountPoint = point;
            entry.fsType = type;
            return entry;
        };
        // Entries in mount order; /mnt/a appears twice, nfs then cifs.
        const MountTable table({ mount("/", "ext4"), mount("/mnt/a", "nfs"), mount("/mnt/a/b", "ext4"), mount("/mnt/a", "cifs") });
        // /mnt/ab is not under /mnt/a because whole path components are compared, so the root
        // mount is found.
        QCOMPARE(table.mountOf("/mnt/ab/x")->fsType, QByteArray("ext4"));
        QCOMPARE(table.mountOf("/mnt/a")->fsType, QByteArray("cifs")); // the later mount over the same point is the one seen
        QCOMPARE(table.mountOf("/mnt/a/file")->fsType, QByteArray("cifs"));
        // The deepest mount point containing the path wins.
        QCOMPARE(table.mountOf("/mnt/a/b/c")->mountPoint, QByteArray("/mnt/a/b"));
        QCOMPARE(table.mountOf("/")->mountPoint, QByteArray("/"));
        // mountAt matches only an exact mount point; /mnt itself is not one.
        QVERIFY(!table.mountAt("/mnt"));
        QCOMPARE(table.mountAt("/mnt/a")->fsType, QByteArray("cifs"));
    }

    void mountTableAgreesWithTheKernelsTable()
    {
        // One answer to "does this path lie on a network or FUSE mount?", whoever asks. Other
        // tests may mount meanwhile: compare tables read while nothing changed.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Sizes of the kernel table read before and after MountTable::read are compared; a
            // difference retries, up to five attempts.
            const QList<Base::Mount> mounts = Base::MountInfo::read();
            const MountTable table = MountTable::read();
            if (Base::MountInfo::read().size() != mounts.size())
                continue;
            QCOMPARE(table.entries().size(), mounts.size());
            for (const Base::Mount &mount : mounts) {
                // "/x" makes the lookup a path below each mount point, so the deepest match must
                // be that mount or one over it.
                const MountEntry *entry = table.mountOf(mount.mountPoint + "/x");
                QVERIFY(entry);
                // Both sides must agree whether the path lies on a remote mount.
                QCOMPARE(entry->remote, !Base::MountInfo::remoteMountOf(mounts, mount.mountPoint + "/x").isEmpty());
            }
            // The root mount must exist and be shown to the user.
            QVERIFY(table.mountAt("/") && table.mountAt("/")->userVisible);
            return;
        }
        QSKIP("the mount table kept changing");
    }

    void rootsThatCannotBeResolvedRaise()
    {
        // Without a home folder there is nothing to lead to the recent documents.
        const QByteArray home = qgetenv("HOME");
        // A home that does not exist, so the recent documents root cannot be resolved.
        qputenv("HOME", m_home.path("missing"));
        try {
            Namespace::rootId(RootFolder::Recent);
            // HOME is restored before QFAIL, which returns from the test at once.
            qputenv("HOME", home);
            QFAIL("no error raised");
        } catch (const ShellError &error) {
            qputenv("HOME", home);
            // The error names the root by the same text rootName gives.
            QCOMPARE(error.message(), QStringLiteral("Error setting path: \"rfRecent\""));
        }
    }
};

// QTEST_MAIN creates the application object and runs the slots in declaration order.
QTEST_MAIN(TestNamespace)
#include "tst_namespace.moc"
