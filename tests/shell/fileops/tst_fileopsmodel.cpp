// A seeded random run of copies, moves, trashing, restoring and deleting for good, across two file
// systems, with the user editing files (and swapping a folder for a link) between a job's steps.
// Against a model of what the user has: every content the user did not delete for good must still
// be somewhere, and a tree no job ever chose must stay exactly as it was.

#include "FileTestSupport.h"
#include "PasteJob.h"
#include "ScratchMount.h"
#include "TempTree.h"
#include "Trash.h"
#include "TrashItemJob.h"
#include "TrashJob.h"
#include "TreeRemoval.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileTestSupport;
using namespace Shell;
using TestSupport::TempTree;

namespace {

struct Node
{
    QByteArray path;
    bool isFolder = false;
};

// Every entry below @p root (not following links), the root excluded.
void walk(const QByteArray &root, QList<Node> *nodes)
{
    DIR *dir = ::opendir(root.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = root + '/' + name;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        nodes->append({ path, S_ISDIR(st.st_mode) });
        if (S_ISDIR(st.st_mode))
            walk(path, nodes);
    }
    ::closedir(dir);
}

QSet<QByteArray> contentsBelow(const QByteArray &root)
{
    QSet<QByteArray> contents;
    struct stat st;
    if (::lstat(root.constData(), &st) == 0 && S_ISREG(st.st_mode))
        contents.insert(readFile(root));
    QList<Node> nodes;
    walk(root, &nodes);
    for (const Node &node : std::as_const(nodes)) {
        if (!node.isFolder && ::lstat(node.path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            contents.insert(readFile(node.path));
    }
    return contents;
}

class Run
{
public:
    Run(quint32 seed, QList<QByteArray> roots, QByteArray outside)
        : m_random(seed)
        , m_roots(std::move(roots))
        , m_outside(std::move(outside))
    { }

    QRandomGenerator m_random;
    QList<QByteArray> m_roots;
    QByteArray m_outside;
    QSet<QByteArray> m_model; // what the user has
    int m_serial = 0;

    QByteArray fresh(const char *what)
    {
        return QByteArray(what) + '-' + QByteArray::number(++m_serial) + "-" + QByteArray::number(m_random.generate());
    }

    QList<Node> nodes()
    {
        QList<Node> all;
        for (const QByteArray &root : std::as_const(m_roots))
            walk(root, &all);
        return all;
    }
    QList<QByteArray> folders()
    {
        QList<QByteArray> list = m_roots;
        for (const Node &node : nodes()) {
            if (node.isFolder)
                list.append(node.path);
        }
        return list;
    }
    QList<QByteArray> files()
    {
        QList<QByteArray> list;
        struct stat st;
        for (const Node &node : nodes()) {
            if (!node.isFolder && ::lstat(node.path.constData(), &st) == 0 && S_ISREG(st.st_mode))
                list.append(node.path);
        }
        return list;
    }
    template<typename T> const T &pick(const QList<T> &list) { return list.at(qsizetype(m_random.bounded(quint32(list.size())))); }

    void create()
    {
        const QByteArray folder = pick(folders());
        if (m_random.bounded(4) == 0) {
            ::mkdir((folder + '/' + fresh("dir")).constData(), 0755);
            return;
        }
        const QByteArray content = fresh("content");
        if (writeFile(folder + '/' + fresh("file"), content, O_EXCL))
            m_model.insert(content);
    }

    // What the user does to one file while a job runs.
    void edit()
    {
        const QList<QByteArray> list = files();
        if (list.isEmpty())
            return;
        const QByteArray path = pick(list);
        const QByteArray before = readFile(path);
        // A tick of the kernel's coarse clock between the job's last look and the edit.
        // (no pause: see the note in tst_sourcesafety)
        bool ok = false;
        switch (m_random.bounded(4)) {
        case 0:
            ok = writeFile(path, "+" + fresh("more"), O_APPEND);
            break;
        case 1: {
            QByteArray same = before;
            for (char &c : same)
                c = c == 'x' ? 'y' : 'x';
            ok = writeFile(path, same, O_TRUNC);
            break;
        }
        case 2:
            ok = writeFile(path + ".new", fresh("saved"), O_TRUNC | O_EXCL) && ::rename((path + ".new").constData(), path.constData()) == 0;
            break;
        default:
            ok = ::truncate(path.constData(), before.size() / 2) == 0;
            break;
        }
        if (ok) {
            m_model.remove(before);
            m_model.insert(readFile(path));
        }
    }

    // Steps @p job a random few units, lets @p meddle act, then runs it out, skipping every problem.
    template<typename Meddle> void drive(FileJob &job, Meddle meddle)
    {
        job.setAsker([](const FileJob::Problem &) { return FileJob::Answer::Skip; });
        const int steps = int(m_random.bounded(12));
        for (int i = 0; i < steps && job.step(0); ++i) { }
        if (!job.isFinished())
            meddle();
        job.run();
    }

    void checkNothingLost(const QByteArray &after, const std::pair<QByteArrayList, QSet<QByteArray>> &outsideBefore)
    {
        QSet<QByteArray> present;
        for (const QByteArray &root : std::as_const(m_roots))
            present += contentsBelow(root);
        present += contentsBelow(Trash::filesPath());
        // A restore whose original folder is now a link to the untouched tree goes there, as the
        // path leads: that is no loss.
        const QSet<QByteArray> outside = contentsBelow(m_outside);
        present += outside;
        for (const QByteArray &content : std::as_const(m_model))
            QVERIFY2(present.contains(content),
                qPrintable(QStringLiteral("lost after %1: %2").arg(QString::fromUtf8(after), QString::fromUtf8(content))));
        // Nothing of the tree no job chose is ever deleted or changed.
        const QByteArrayList listing = treeListing(m_outside);
        for (const QByteArray &entry : outsideBefore.first)
            QVERIFY2(listing.contains(entry),
                qPrintable(QStringLiteral("outside lost %1 after %2").arg(QString::fromUtf8(entry), QString::fromUtf8(after))));
        QVERIFY2(
            outside.contains(outsideBefore.second), qPrintable(QStringLiteral("outside changed after %1").arg(QString::fromUtf8(after))));
    }
};

} // namespace

class tst_FileOpsModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The run trashes and empties the trash: never the trash of whoever runs it by hand.
        if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME") || !Trash::homeTrashPath().contains("/tests/env/"))
            QSKIP("needs the private XDG_DATA_HOME that ctest gives");
    }
    void cleanup() { TreeRemoval::removeNow(Trash::homeTrashPath()); }

    void randomRunLosesNothing_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 8; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomRunLosesNothing()
    {
        QFETCH(quint32, seed);
        TempTree disk({ "work/", "outside/", "outside/keep=never chosen", "outside/sub/", "outside/sub/deep=also never chosen" });
        ScratchMount other;
        QList<QByteArray> roots { disk.path("work") };
        if (other.isMounted())
            roots.append(other.path());
        Run run(seed, roots, disk.path("outside"));
        const std::pair<QByteArrayList, QSet<QByteArray>> outsideBefore { treeListing(run.m_outside), contentsBelow(run.m_outside) };
        for (int i = 0; i < 25; ++i)
            run.create();

        for (int round = 0; round < 60; ++round) {
            for (int i = 0; i < 2; ++i)
                run.create();
            const QList<Node> nodes = run.nodes();
            if (nodes.isEmpty())
                continue;
            const QByteArray item = run.pick(nodes).path;
            QByteArray what;
            switch (run.m_random.bounded(5)) {
            case 0:
            case 1: {
                const bool move = run.m_random.bounded(2) == 0;
                what = (move ? "move " : "copy ") + item;
                PasteJob job(move ? PasteJob::Mode::Move : PasteJob::Mode::Copy, { item }, run.pick(run.folders()));
                run.drive(job, [&] { run.edit(); });
                break;
            }
            case 2: {
                what = "trash " + item;
                TrashJob job({ item });
                run.drive(job, [] {});
                break;
            }
            case 3: {
                const QList<QByteArray> trashed = Trash::itemNames();
                if (trashed.isEmpty())
                    continue;
                what = "restore";
                const QByteArray name = run.pick(trashed);
                TrashItemJob job(TrashItemJob::Action::Restore, { name });
                run.drive(job, [&] { run.edit(); });
                break;
            }
            default: {
                // Deleting for good: what was chosen may go, except a folder the user swapped out
                // for a link to the tree no job chose.
                what = "delete " + item;
                QSet<QByteArray> chosen = contentsBelow(item);
                TreeRemoval job({ item });
                run.drive(job, [&] {
                    QList<QByteArray> inside;
                    for (const QByteArray &folder : run.folders()) {
                        if (folder.startsWith(item + '/'))
                            inside.append(folder);
                    }
                    if (inside.isEmpty())
                        return;
                    const QByteArray swapped = run.pick(inside);
                    const QByteArray away = disk.path("work") + '/' + run.fresh("moved-away");
                    if (::rename(swapped.constData(), away.constData()) != 0)
                        return;
                    chosen -= contentsBelow(away);
                    // The link leads to a decoy with the very names the scan saw, in the tree no
                    // job chose: a removal that followed it would find every name it looks for.
                    const QByteArray decoy = run.m_outside + '/' + run.fresh("decoy");
                    ::mkdir(decoy.constData(), 0755);
                    QList<Node> below;
                    walk(away, &below);
                    for (const Node &node : std::as_const(below)) {
                        const QByteArray mirrored = decoy + node.path.mid(away.size());
                        if (node.isFolder) {
                            ::mkdir(mirrored.constData(), 0755);
                        } else {
                            const QByteArray content = run.fresh("decoy-content");
                            if (writeFile(mirrored, content, O_EXCL))
                                run.m_model.insert(content);
                        }
                    }
                    [[maybe_unused]] int rc = ::symlink(decoy.constData(), swapped.constData());
                });
                run.m_model -= chosen;
                break;
            }
            }
            run.checkNothingLost(what, outsideBefore);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(tst_FileOpsModel)
#include "tst_fileopsmodel.moc"
