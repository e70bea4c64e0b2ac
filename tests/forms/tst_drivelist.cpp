/*
 * Checks Forms::DriveList against a fixed mount table in the kernel's mountinfo layout, with a
 * Probe that answers device questions from fixed tables. parse is expected to keep only volumes a
 * user would pick, classify and caption each one, and sort them by mount point. driveOf is
 * expected to choose the drive whose mount point is the longest whole-component prefix of a path,
 * and to return -1 for an empty list. errorTexts covers InOutError's mapping from errno to text,
 * and mountedNow reads the live mount table.
 */
#include "DriveList.h"
#include "InOutError.h"

#include <QtTest>
#include <cerrno>

using Forms::DriveList;
using Kind = DriveList::Kind;

// Registers Kind with the meta-type system so it can serve as a QTest data column and a QFETCH
// type.
Q_DECLARE_METATYPE(DriveList::Kind)

// The drive box's view of the mount table, on a fixture in the kernel's own format.
class tst_DriveList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void order();
    void driveOf_data();
    void driveOf();
    void errorTexts_data();
    void errorTexts();
    void mountedNow();
};

namespace {

// Each line holds mount id, parent id, device numbers, root, mount point, options, optional tags,
// "-", filesystem type, source and superblock options. /tmp and /mnt/gone are each mounted twice,
// and the last line fits no field layout and must be skipped.
const QByteArray mountInfo = R"(22 28 0:21 / /proc rw,relatime - proc proc rw
23 28 0:22 / /sys rw,relatime - sysfs sysfs rw
24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=12334164k
26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw
28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda1 rw
29 28 0:26 / /run rw,nosuid - tmpfs tmpfs rw
30 29 8:17 / /run/media/user/STICK rw shared:7 - vfat /dev/sdb1 rw
31 28 8:2 / /home rw shared:2 - ext4 /dev/sda2 rw
32 28 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro
33 28 0:40 / /mnt/NAS rw - nfs4 NAS.Example.ORG:/Export/Data rw
34 28 0:41 / /tmp rw - tmpfs tmpfs rw
35 28 0:42 / /mnt/my\040disk rw - ext4 /dev/sdc1 rw
36 28 0:43 / /snap/core/1 ro - squashfs /dev/loop3 ro
37 28 0:44 / /boot rw - ext4 /dev/sda1 rw
38 28 0:45 / /mnt/share rw - cifs //Server/Share rw
39 28 0:46 / /etc/hosts rw - ext4 /dev/vda1 rw
40 28 0:47 / /mnt/weird rw - fuse.gvfsd-fuse gvfsd-fuse rw
41 28 0:48 / /tmp rw - tmpfs tmpfs-over rw
42 28 0:49 / /mnt/usb rw - exfat /dev/sdd1 rw
43 28 0:50 / /media/odd rw - mysteryfs nothing rw
44 28 0:51 / /mnt/gone rw - ext4 /dev/sde1 rw
45 28 0:51 / /mnt/gone rw - proc proc rw
malformed line
)";

// The label callback records every device it is asked about, so parse can be shown never to read a
// removable medium; sdb1's label would also show up in a caption if it were read.
DriveList::Probe fixtureProbe(QByteArrayList *asked = nullptr)
{
    DriveList::Probe probe;
    // Only sdb1 and sdd1 count as removable, so STICK and /mnt/usb are Removable whatever their
    // filesystem.
    probe.isRemovable = [](const QByteArray &device) { return device == "/dev/sdb1" || device == "/dev/sdd1"; };
    probe.label = [asked](const QByteArray &device) -> QString {
        if (asked)
            asked->append(device);
        if (device == "/dev/vda1")
            return QStringLiteral("Root");
        if (device == "/dev/sr0")
            return QStringLiteral("ДИСК 1");
        if (device == "/dev/sdb1")
            return QStringLiteral("MUST-NOT-BE-READ");
        return {};
    };
    return probe;
}

} // namespace

void tst_DriveList::parse_data()
{
    QTest::addColumn<QByteArray>("mountPoint");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<DriveList::Kind>("kind");
    QTest::addColumn<QString>("caption");
    // Local volumes read "mount: [label]" with the label lower-cased, so a missing label still
    // gives "[]". Network volumes read "mount: source" lower-cased, and removable media show the
    // bare mount point.
    QTest::newRow("root, labelled") << QByteArray("/") << true << Kind::Fixed << "/: [root]";
    QTest::newRow("fixed, no label") << QByteArray("/home") << true << Kind::Fixed << "/home: []";
    QTest::newRow("removable, medium not read")
        << QByteArray("/run/media/user/STICK") << true << Kind::Removable << "/run/media/user/STICK";
    QTest::newRow("removable elsewhere") << QByteArray("/mnt/usb") << true << Kind::Removable << "/mnt/usb";
    QTest::newRow("optical, label lower case") << QByteArray("/mnt/cd") << true << Kind::Optical << "/mnt/cd: [диск 1]";
    QTest::newRow("network nfs, source lower case")
        << QByteArray("/mnt/NAS") << true << Kind::Network << "/mnt/NAS: nas.example.org:/export/data";
    QTest::newRow("network cifs") << QByteArray("/mnt/share") << true << Kind::Network << "/mnt/share: //server/share";
    // /tmp appears twice in the table, and the order test lists it only once.
    QTest::newRow("RAM, mounted over") << QByteArray("/tmp") << true << Kind::Ram << "/tmp: []";
    // "\040" in mountinfo is an octal escape for a space and must be decoded before matching.
    QTest::newRow("escaped space") << QByteArray("/mnt/my disk") << true << Kind::Fixed << "/mnt/my disk: []";
    QTest::newRow("proc") << QByteArray("/proc") << false << Kind::Fixed << "";
    QTest::newRow("tmpfs under /dev") << QByteArray("/dev/shm") << false << Kind::Fixed << "";
    QTest::newRow("tmpfs under /run") << QByteArray("/run") << false << Kind::Fixed << "";
    QTest::newRow("snap image") << QByteArray("/snap/core/1") << false << Kind::Fixed << "";
    QTest::newRow("boot") << QByteArray("/boot") << false << Kind::Fixed << "";
    QTest::newRow("bind-mounted file") << QByteArray("/etc/hosts") << false << Kind::Fixed << "";
    QTest::newRow("desktop fuse") << QByteArray("/mnt/weird") << false << Kind::Fixed << "";
    QTest::newRow("unknown kind") << QByteArray("/media/odd") << false << Kind::Fixed << "";
    // The later proc mount at /mnt/gone covers the ext4 volume below it, so the mount point is
    // dropped.
    QTest::newRow("covered by a system mount") << QByteArray("/mnt/gone") << false << Kind::Fixed << "";
}

void tst_DriveList::parse()
{
    QFETCH(QByteArray, mountPoint);
    QFETCH(bool, listed);
    QFETCH(DriveList::Kind, kind);
    QFETCH(QString, caption);

    QByteArrayList asked;
    const QList<DriveList::Drive> drives = DriveList::parse(mountInfo, fixtureProbe(&asked));
    // Checked on every row, because each row runs parse afresh with a new record of devices asked
    // about.
    QVERIFY2(!asked.contains("/dev/sdb1") && !asked.contains("/dev/sdd1"), "a removable medium was read");
    const auto found = std::find_if(drives.begin(), drives.end(), [&](const DriveList::Drive &d) { return d.mountPoint == mountPoint; });
    QCOMPARE(found != drives.end(), listed);
    if (!listed)
        return;
    QCOMPARE(found->kind, kind);
    QCOMPARE(found->caption(), caption);
}

void tst_DriveList::order()
{
    const QList<DriveList::Drive> drives = DriveList::parse(mountInfo, fixtureProbe());
    QByteArrayList mountPoints;
    for (const DriveList::Drive &drive : drives)
        mountPoints << drive.mountPoint;
    // Sorted bytewise: "/mnt/NAS" comes before "/mnt/cd" because upper-case letters sort first.
    const QByteArrayList expected { "/", "/home", "/mnt/NAS", "/mnt/cd", "/mnt/my disk", "/mnt/share", "/mnt/usb", "/run/media/user/STICK",
        "/tmp" };
    QCOMPARE(mountPoints, expected);
    // Empty input gives an empty list rather than an error.
    QVERIFY(DriveList::parse(QByteArray(), fixtureProbe()).isEmpty());
}

void tst_DriveList::driveOf_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("drive");
    QTest::newRow("root itself") << QByteArray("/") << QByteArray("/");
    QTest::newRow("under root") << QByteArray("/usr/share") << QByteArray("/");
    QTest::newRow("mount point") << QByteArray("/home") << QByteArray("/home");
    QTest::newRow("deep") << QByteArray("/home/user/docs") << QByteArray("/home");
    // "/homeless" starts with the text "/home" but not with that whole component, so it falls to
    // "/".
    QTest::newRow("same prefix, other folder") << QByteArray("/homeless") << QByteArray("/");
    QTest::newRow("with a space") << QByteArray("/mnt/my disk/a") << QByteArray("/mnt/my disk");
    // /proc is left out of the drives, so its paths belong to the root drive.
    QTest::newRow("hidden mount falls to its parent") << QByteArray("/proc/self") << QByteArray("/");
}

void tst_DriveList::driveOf()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, drive);
    const QList<DriveList::Drive> drives = DriveList::parse(mountInfo, fixtureProbe());
    const int index = DriveList::driveOf(drives, path);
    QVERIFY(index >= 0);
    QCOMPARE(drives.at(index).mountPoint, drive);
    QCOMPARE(DriveList::driveOf({}, path), -1);
}

void tst_DriveList::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EPERM") << EPERM << "File access denied";
    QTest::newRow("EMFILE") << EMFILE << "Too many open files";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
    QTest::newRow("EINVAL") << EINVAL << "Invalid filename";
    // Codes without a text of their own read "I/O error" followed by the number.
    QTest::newRow("EIO") << EIO << QStringLiteral("I/O error %1").arg(EIO);
    QTest::newRow("ENOTDIR") << ENOTDIR << QStringLiteral("I/O error %1").arg(ENOTDIR);
    QTest::newRow("ENOMEDIUM") << ENOMEDIUM << QStringLiteral("I/O error %1").arg(ENOMEDIUM);
}

void tst_DriveList::errorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(Forms::InOutError::textFor(error), text);
    // An InOutError built from a code carries the same text, as UTF-8, through what().
    const Forms::InOutError raised(error);
    QCOMPARE(raised.code(), error);
    QCOMPARE(QString::fromUtf8(raised.what()), text);
}

void tst_DriveList::mountedNow()
{
    // Whatever this machine mounts, the volume of the current directory is among the drives.
    const QList<DriveList::Drive> drives = DriveList::read();
    QVERIFY(!drives.isEmpty());
    QVERIFY(DriveList::driveOf(drives, QFile::encodeName(QDir::currentPath())) >= 0);
    for (const DriveList::Drive &drive : drives)
        QVERIFY2(!drive.mountPoint.startsWith("/proc") && !drive.mountPoint.startsWith("/sys"), drive.mountPoint.constData());
}

// Runs without a GUI application, since nothing here creates widgets.
QTEST_GUILESS_MAIN(tst_DriveList)
#include "tst_drivelist.moc"
