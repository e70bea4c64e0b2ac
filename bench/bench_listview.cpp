// How fast and how lean the folder list shows a big folder, against the raw file system in the
// same run: the folder read with getdents64 + lstat (what any listing that looks at each file must
// at least do), then shown by the real TShellListView offscreen. Each time is from the user's
// action to the list's first painted frame that shows the folder's items, and ends with its ratio
// to getdents + lstat, e.g. "0.42x". Then: the longest the UI thread stopped answering while big
// folders were read, sorted and laid out (a timer that records its own lateness), how much of that
// was the machine's (waits for a processor; the same timer's lateness beside the raw listing
// alone), and the longest the program itself held the thread at once (one event handled, less its
// waits for a processor); these ratios are against the 100 ms target. Then the process's peak
// memory and the bytes each item added to it, and how the first frame grows from 10,000 to 100,000
// to 1,000,000 entries.
//
// Usage:
//   bench_listview --make DIR [N]   make DIR/10000, DIR/100000 and, when N is 1000000, DIR/1000000:
//                                   that many files and 1,000 folders each (1,000,000 files take
//                                   some minutes and about 300 MB of inodes; kept out of CI)
//   bench_listview DIR              figures on the biggest of DIR's folders; the scale lines on all
//                                   of them (a DIR without them is itself the folder measured)
//   bench_listview                  the quick run: 10,000 and 100,000 in a temporary folder

#include "BenchFolder.h"
#include "BigBlocks.h"
#include "FirstFrame.h"
#include "FolderListModel.h"
#include "IconProvider.h"
#include "TShellListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int Rounds = 3;
const int ScaleSizes[] = { 10000, 100000, 1000000 };

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Starts a new peak: the kernel resets VmHWM to the present resident size.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// How long the thread that made it has waited for a processor so far (the scheduler's run delay),
// in nanoseconds; -1 when the kernel does not say.
class RunDelay
{
public:
    RunDelay()
        : m_fd(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    { }
    ~RunDelay()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RunDelay(const RunDelay &) = delete;
    RunDelay &operator=(const RunDelay &) = delete;
    qint64 now() const
    {
        char text[128];
        const ssize_t size = m_fd >= 0 ? ::pread(m_fd, text, sizeof text - 1, 0) : -1;
        if (size <= 0)
            return -1;
        text[size] = '\0';
        unsigned long long running = 0;
        unsigned long long waiting = 0;
        return std::sscanf(text, "%llu %llu", &running, &waiting) == 2 ? qint64(waiting) : -1;
    }

private:
    int m_fd;
};

// A timer that records its own lateness: how long the UI thread did not answer, and of that, how
// long the thread waited for a processor (the machine's load).
class StallWatch : public QObject
{
public:
    static constexpr qint64 Interval = 5; // ms
    struct Stalls
    {
        qint64 longest = 0; ///< the longest lateness
        qint64 longestWaited = 0; ///< the part of that one spent waiting for a processor
    };
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(int(Interval));
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            note();
            restart();
        });
    }
    void start()
    {
        restart();
        m_timer.start();
    }
    void stop()
    {
        // A stall still going on when the watch stops counts too.
        note();
        m_timer.stop();
    }
    /// The stalls since the last take.
    Stalls take() { return std::exchange(m_stalls, {}); }
    /// Whether the kernel tells the waits for a processor apart.
    bool splits() const { return m_runDelay.now() >= 0; }

private:
    void restart()
    {
        m_clock.start();
        m_runDelayStart = m_runDelay.now();
    }
    void note()
    {
        const qint64 late = m_clock.nsecsElapsed() - Interval * 1000000;
        if (late > m_stalls.longest) {
            m_stalls.longest = late;
            m_stalls.longestWaited = std::clamp<qint64>(m_runDelay.now() - m_runDelayStart, 0, late);
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    RunDelay m_runDelay;
    qint64 m_runDelayStart = 0;
    Stalls m_stalls;
};

// The longest the program held the UI thread at once: one event handled (a key, a paint, a timer,
// a worker's hand-over) or one action of the benchmark, less the waits for a processor meanwhile.
// Unlike a timer's lateness it leaves out a loaded machine waking a sleeping thread late; a
// virtual machine's host taking the processor away unannounced still counts.
class HandlingWatch
{
public:
    void begin()
    {
        if (m_depth++ == 0) {
            m_clock.start();
            m_runDelayAtBegin = m_runDelay.now();
        }
    }
    void end()
    {
        if (--m_depth > 0)
            return;
        const qint64 spent = m_clock.nsecsElapsed();
        const qint64 waited = m_runDelayAtBegin >= 0 ? std::clamp<qint64>(m_runDelay.now() - m_runDelayAtBegin, 0, spent) : 0;
        m_longest = std::max(m_longest, spent - waited);
    }
    /// Runs @p action as one piece of the program's work.
    void run(const std::function<void()> &action)
    {
        begin();
        action();
        end();
    }
    /// The longest since the last take.
    qint64 take() { return std::exchange(m_longest, 0); }

private:
    int m_depth = 0;
    QElapsedTimer m_clock;
    RunDelay m_runDelay;
    qint64 m_runDelayAtBegin = 0;
    qint64 m_longest = 0;
};

// Every event the UI thread handles is timed.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        handling.begin();
        const auto done = qScopeGuard([this] { handling.end(); });
        return QApplication::notify(receiver, event);
    }
    HandlingWatch handling;
};

void report(const QByteArray &what, qint64 ns, qint64 baseline)
{
    std::printf("%-66s %9.1f ms  %.2fx\n", what.constData(), double(ns) / 1e6, double(ns) / double(baseline));
}

QByteArray withThousands(long n)
{
    QByteArray digits = QByteArray::number(qlonglong(n));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return digits;
}

struct Folder
{
    QByteArray path;
    long entries = 0;
    qint64 baseline = 0; // getdents + lstat, best of Rounds
    qint64 firstFrame = 0; // large icons, best of Rounds
};

Folder measureBaseline(const QByteArray &path)
{
    Folder folder { path };
    folder.baseline = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round)
        folder.baseline = std::min(folder.baseline, BenchFolder::timeRawListing(path, true, &folder.entries));
    --folder.entries; // "." and ".." count, the list shows neither
    --folder.entries;
    return folder;
}

int makeFolders(const QByteArray &dir, int largest)
{
    if (!QDir().mkpath(QFile::decodeName(dir))) {
        std::fprintf(stderr, "cannot make %s\n", dir.constData());
        return 1;
    }
    for (const int size : ScaleSizes) {
        if (size > largest)
            break;
        const QByteArray path = dir + '/' + QByteArray::number(size);
        long entries = 0;
        if (QFileInfo::exists(QFile::decodeName(path))) {
            BenchFolder::timeRawListing(path, false, &entries);
            if (entries == size + BenchFolder::FolderCount + 2)
                continue;
            std::fprintf(stderr, "%s exists but does not hold %d files and %d folders\n", path.constData(), size, BenchFolder::FolderCount);
            return 1;
        }
        if (!BenchFolder::build(path, size)) {
            std::fprintf(stderr, "cannot build %s\n", path.constData());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--make") == 0)
        return makeFolders(argv[2], argc >= 4 ? std::atoi(argv[3]) : ScaleSizes[2]);

    // As the program does first thing.
    Base::returnBigBlocksToSystem();
    TimedApplication application(argc, argv);
    Shell::IconProvider::setUpTheme();

    QTemporaryDir temporary;
    QByteArray dir;
    if (argc > 1) {
        dir = QFile::encodeName(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    } else {
        dir = QFile::encodeName(temporary.path());
        if (makeFolders(dir, ScaleSizes[1]) != 0)
            return 1;
    }
    std::vector<Folder> scale;
    for (const int size : ScaleSizes) {
        const QByteArray path = dir + '/' + QByteArray::number(size);
        if (QFileInfo(QFile::decodeName(path)).isDir())
            scale.push_back(measureBaseline(path));
    }
    if (scale.empty())
        scale.push_back(measureBaseline(dir));
    Folder &big = scale.back();
    const Shell::ItemIdList bigId = BenchFolder::itemIdOf(big.path);
    const Shell::ItemIdList parentId = bigId.parent();
    const QByteArray entries = withThousands(big.entries) + " entries";
    std::printf("%s: %s\n", big.path.constData(), entries.constData());
    report("getdents + lstat, " + entries, big.baseline, big.baseline);

    QWidget window;
    window.resize(800, 600);
    TShellListView list(&window);
    list.setObjectTypes(TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
    list.setGeometry(0, 0, 800, 600);
    window.show();
    QCoreApplication::processEvents();
    const long rssBefore = statusKb("VmRSS:");

    // The machine's own lateness, for scale: the same timer while the UI thread has nothing to do
    // and another thread lists the folder with getdents + lstat, as a read does. On a loaded
    // machine a sleeping thread wakes late, whatever the program does.
    StallWatch::Stalls machine;
    {
        StallWatch idle;
        std::atomic<bool> listed = false;
        idle.start();
        std::thread lister([&] {
            for (int round = 0; round < 2; ++round)
                BenchFolder::timeRawListing(big.path, true);
            listed = true;
            QMetaObject::invokeMethod(
                &idle, [] {}, Qt::QueuedConnection);
        });
        while (!listed)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        lister.join();
        idle.stop();
        machine = idle.take();
        application.handling.take();
    }

    long stylePeaks[4] = {};
    // The stalls of each style's first frames, then of everything after them (report style set,
    // refresh and Backspace).
    StallWatch::Stalls phaseStalls[5] = {};
    qint64 phaseHandling[5] = {};
    StallWatch stalls;
    stalls.start();
    const char *styles[] = { "large icons", "small icons", "list", "report (first screen of details)" };
    for (int style = 0; style < 4; ++style) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int round = 0; round < Rounds; ++round) {
            // Going away from the big folder frees it: the program's work too.
            application.handling.run([&] {
                list.followFolder(parentId);
                list.setViewStyle(style);
            });
            best = std::min(best, Bench::timeToFirstFrame(list, [&] { application.handling.run([&] { list.navigateTo(bigId); }); }));
        }
        if (style == 0)
            big.firstFrame = best;
        report(QByteArray("first frame, ") + styles[style], best, big.baseline);
        stylePeaks[style] = statusKb("VmHWM:");
        resetPeak();
        phaseStalls[style] = stalls.take();
        phaseHandling[style] = application.handling.take();
    }

    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        list.setViewStyle(2);
        QCoreApplication::processEvents();
        best = std::min(best, Bench::timeToFirstFrame(list, [&] { application.handling.run([&] { list.setViewStyle(3); }); }));
    }
    report("report style set on the folder (columns, first details)", best, big.baseline);

    best = std::numeric_limits<qint64>::max();
    list.setViewStyle(0);
    for (int round = 0; round < Rounds; ++round) {
        list.itemView()->setCurrentIndex(list.model()->index(list.model()->rowCount() - 1, 0));
        best = std::min(best, Bench::timeToFirstFrame(list, [&] {
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QCoreApplication::sendEvent(list.itemView(), &f5);
        }));
    }
    report("refresh (F5), large icons", best, big.baseline);

    best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        application.handling.run([&] { list.followFolder(bigId.child("Folder 0")); });
        best = std::min(best, Bench::timeToFirstFrame(list, [&] {
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(list.itemView(), &backspace);
        }));
    }
    report("Backspace back to the big folder, large icons", best, big.baseline);
    stalls.stop();
    phaseStalls[4] = stalls.take();
    phaseHandling[4] = application.handling.take();
    if (list.model()->rowCount() != big.entries)
        std::printf("warning: the list shows %d items of %ld\n", list.model()->rowCount(), big.entries);

    const char *phases[] = { styles[0], styles[1], styles[2], styles[3], "report style set, refresh, Backspace" };
    const char *shortPhases[] = { styles[0], styles[1], styles[2], "report", "report set, F5, Backspace" };
    const auto stall = [](const QByteArray &what, qint64 ns) {
        std::printf("%-66s %9.1f ms  %.2fx\n", what.left(66).constData(), double(ns) / 1e6, double(ns) / 1e8);
    };
    StallWatch::Stalls longest;
    for (int phase = 0; phase < 5; ++phase) {
        stall(QByteArray("longest UI-thread stall, ") + phases[phase], phaseStalls[phase].longest);
        if (phaseStalls[phase].longest > longest.longest) {
            longest.longest = phaseStalls[phase].longest;
            longest.longestWaited = phaseStalls[phase].longestWaited;
        }
    }
    stall("longest UI-thread stall (read, sort, layout; target 100 ms)", longest.longest);
    // A stall is the program's own work, or the machine's: the thread waiting for a processor while
    // other programs (or the program's own worker) had both, or a loaded machine waking the
    // sleeping thread late (the same timer beside the raw listing alone shows how late). The
    // longest the program held the thread at once is what the target is about.
    if (stalls.splits())
        stall("  of it waiting for a processor (the machine's load)", longest.longestWaited);
    stall("timer lateness beside getdents + lstat alone (the machine's own)", machine.longest);
    qint64 longestHeld = 0;
    for (int phase = 0; phase < 5; ++phase) {
        stall(QByteArray("program held the UI thread, ") + shortPhases[phase], phaseHandling[phase]);
        longestHeld = std::max(longestHeld, phaseHandling[phase]);
    }
    stall("longest the program held the UI thread at once (target 100 ms)", longestHeld);
    // The peak of each style's first frames, then of everything after them (refresh and back in
    // large icons); the process's peak is the highest.
    long peak = statusKb("VmHWM:");
    for (int style = 0; style < 4; ++style) {
        peak = std::max(peak, stylePeaks[style]);
        std::printf("%-66s %9.1f MB\n", QByteArray(QByteArray("peak memory while showing it, ") + styles[style]).left(66).constData(),
            double(stylePeaks[style]) / 1024.0);
    }
    std::printf("%-66s %9.1f MB\n", "peak memory of the process (VmHWM; target 130 MB at 1,000,000)", double(peak) / 1024.0);
    std::printf("%-66s %9.1f B\n", QByteArray("memory added per item (peak less before reading, " + entries + ")").constData(),
        double(peak - rssBefore) * 1024.0 / double(big.entries));
    std::printf("%-66s %9.1f B\n", "the same, icon and list styles only",
        double(std::max({ stylePeaks[0], stylePeaks[1], stylePeaks[2] }) - rssBefore) * 1024.0 / double(big.entries));

    // How the first frame grows with the folder: each step is ten times the entries.
    for (Folder &folder : scale) {
        if (folder.firstFrame == 0) {
            const Shell::ItemIdList id = BenchFolder::itemIdOf(folder.path);
            folder.firstFrame = std::numeric_limits<qint64>::max();
            for (int round = 0; round < Rounds; ++round) {
                list.followFolder(id.parent());
                folder.firstFrame = std::min(folder.firstFrame, Bench::timeToFirstFrame(list, [&] { list.navigateTo(id); }));
            }
        }
        report("first frame, large icons, " + withThousands(folder.entries) + " entries", folder.firstFrame, folder.baseline);
    }
    // The raw file system's own growth beside it: a bigger folder also costs the kernel more per
    // entry (its caches), which the ratios above already allow for.
    for (size_t i = 1; i < scale.size(); ++i) {
        const double n0 = double(scale[i - 1].entries);
        const double n1 = double(scale[i].entries);
        const double nLogN = n1 * std::log(n1) / (n0 * std::log(n0));
        const QByteArray step = withThousands(scale[i - 1].entries) + " -> " + withThousands(scale[i].entries);
        std::printf("%-66s %.2fx\n",
            QByteArray("first frame, " + step + " (n log n: " + QByteArray::number(nLogN, 'f', 2) + "x)").constData(),
            double(scale[i].firstFrame) / double(scale[i - 1].firstFrame));
        std::printf("%-66s %.2fx\n", QByteArray("getdents + lstat, " + step).constData(),
            double(scale[i].baseline) / double(scale[i - 1].baseline));
    }
    return 0;
}
