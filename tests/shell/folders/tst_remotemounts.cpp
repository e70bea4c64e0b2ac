// A user-space (FUSE) file system that counts every request the kernel passes on to it, mounted
// inside the test's home: listing its parent, the computer and the item itself must send it none.
// Network and FUSE mounts may block for as long as their server likes, so the namespace never
// reads them unless the user goes into them.
#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include "ComputerFolder.h"
#include "FileSystemFolder.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "TempTree.h"

#include <QtTest>
#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace Shell;
using TestSupport::TempTree;

namespace {

std::atomic<int> requests { 0 };

void refuse(fuse_req_t request)
{
    ++requests;
    fuse_reply_err(request, EIO);
}

void onLookup(fuse_req_t request, fuse_ino_t, const char *)
{
    refuse(request);
}
void onGetattr(fuse_req_t request, fuse_ino_t, fuse_file_info *)
{
    refuse(request);
}
void onOpendir(fuse_req_t request, fuse_ino_t, fuse_file_info *)
{
    refuse(request);
}
void onReaddir(fuse_req_t request, fuse_ino_t, size_t, off_t, fuse_file_info *)
{
    refuse(request);
}
void onStatfs(fuse_req_t request, fuse_ino_t)
{
    refuse(request);
}
void onAccess(fuse_req_t request, fuse_ino_t, int)
{
    refuse(request);
}

// The counting file system, served from a thread of the test.
class CountingMount
{
public:
    bool mount(const QByteArray &mountPoint)
    {
        static char program[] = "tst_remotemounts";
        static char option[] = "-o";
        static char names[] = "fsname=ombrel-remote,subtype=ombreltest";
        char *argv[] = { program, option, names };
        fuse_args args = FUSE_ARGS_INIT(3, argv);
        fuse_lowlevel_ops ops {};
        ops.lookup = onLookup;
        ops.getattr = onGetattr;
        ops.opendir = onOpendir;
        ops.readdir = onReaddir;
        ops.statfs = onStatfs;
        ops.access = onAccess;
        m_session = fuse_session_new(&args, &ops, sizeof ops, nullptr);
        fuse_opt_free_args(&args); // the session keeps copies of what it needs
        if (!m_session)
            return false;
        if (fuse_session_mount(m_session, mountPoint.constData()) != 0) {
            fuse_session_destroy(m_session);
            m_session = nullptr;
            return false;
        }
        m_loop = std::thread([session = m_session] { fuse_session_loop(session); });
        return true;
    }
    ~CountingMount()
    {
        if (!m_session)
            return;
        fuse_session_exit(m_session);
        fuse_session_unmount(m_session);
        m_loop.join();
        fuse_session_destroy(m_session);
    }

private:
    fuse_session *m_session = nullptr;
    std::thread m_loop;
};

} // namespace

class TestRemoteMounts : public QObject
{
    Q_OBJECT

private:
    TempTree m_home { { "parent/", "parent/remote/", "parent/local/", "parent/local/sub/" } };
    CountingMount m_mount;
    bool m_mounted = false;

private slots:
    void initTestCase()
    {
        qputenv("HOME", m_home.path()); // mounts in the home folder are volumes a user sees
        m_mounted = m_mount.mount(m_home.path("parent/remote"));
        if (!m_mounted)
            QSKIP("cannot mount a FUSE file system here");
        QTest::qWait(100);
    }

    void init() { requests = 0; }

    void listingTheParentLeavesTheMountAlone()
    {
        FileSystemFolder parent({}, m_home.path("parent"));
        parent.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
        QCOMPARE(parent.count(), 2);
        for (qsizetype i = 0; i < parent.count(); ++i) {
            QVERIFY(parent.attributes(i).testFlag(ItemAttribute::Folder));
            QVERIFY(parent.hasSubfolders(i)); // the mount says yes without being read
            QVERIFY(!parent.icon(i).isNull());
            parent.displayName(i);
            parent.sortKey(i);
        }
        QCOMPARE(requests.load(), 0);

        // Going into it is the user's choice: then it is read (and here it refuses).
        std::unique_ptr<ShellFolder> remote = parent.bindToChild("remote");
        QCOMPARE(requests.load() > 0, true);
        QVERIFY(!remote);
    }

    void listingTheComputerLeavesTheMountAlone()
    {
        ComputerFolder computer(ItemIdList({ ItemElements::element(ItemElements::Computer) }));
        computer.enumerate(ObjectType::Folders | ObjectType::NonFolders);
        const QByteArray element = ItemElements::withPayload(ItemElements::VolumePrefix, m_home.path("parent/remote"));
        qsizetype volume = -1;
        for (qsizetype i = 0; i < computer.count(); ++i) {
            if (computer.childElement(i) == element)
                volume = i;
        }
        QVERIFY(volume >= 0);
        QCOMPARE(computer.displayName(volume), QStringLiteral("remote"));
        QVERIFY(computer.hasSubfolders(volume));
        QVERIFY(!computer.icon(volume).isNull());
        for (int column = 0; computer.columnDetails(column); ++column)
            computer.detailsOf(volume, column);
        QCOMPARE(computer.detailsOf(volume, ComputerFolder::TypeColumn), ComputerFolder::kindName(VolumeKind::Network));
        QCOMPARE(computer.detailsOf(volume, ComputerFolder::SizeColumn), QString());
        QVERIFY(computer.childInfo(element));
        QCOMPARE(computer.childPath(element), m_home.path("parent/remote"));
        QCOMPARE(requests.load(), 0);
    }
};

QTEST_MAIN(TestRemoteMounts)
#include "tst_remotemounts.moc"
