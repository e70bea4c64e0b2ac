// How fast the folder list shows a big folder, against the raw file system in the same run: a
// folder of 100,000 files and 1,000 folders, read with getdents64 + lstat (what any listing that
// looks at each file must at least do), then shown by the real TShellListView offscreen. Each
// figure is the time from the user's action to the list's first painted frame, and ends with its
// ratio to getdents + lstat, e.g. "0.62x". The last line is the process's peak memory.
//
// Usage: bench_listview [folder]   (without a folder it builds one in a temporary folder)

#include "BenchFolder.h"
#include "FolderListModel.h"
#include "IconProvider.h"
#include "TShellListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Rounds = 3;

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Notes when the list's visible item view has painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Time from @p action to the end of the list's first painted frame after it.
qint64 timeToFirstFrame(TShellListView &list, const std::function<void()> &action)
{
    QCoreApplication::processEvents();
    PaintWatch watch;
    QElapsedTimer timer;
    timer.start();
    action();
    QWidget *viewport = list.itemView()->viewport();
    viewport->installEventFilter(&watch);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The frame is painted when the event that started painting has been handled.
    const qint64 elapsed = timer.nsecsElapsed();
    viewport->removeEventFilter(&watch);
    return elapsed;
}

void report(const char *what, qint64 ns, qint64 baseline)
{
    std::printf("%-58s %8.1f ms  %.2fx\n", what, double(ns) / 1e6, double(ns) / double(baseline));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Shell::IconProvider::setUpTheme();

    QTemporaryDir temporary;
    QByteArray big;
    if (argc > 1) {
        big = QFile::encodeName(QString::fromLocal8Bit(argv[1]));
    } else {
        big = QFile::encodeName(temporary.path()) + "/big";
        if (!BenchFolder::build(big)) {
            std::fprintf(stderr, "cannot build the folder\n");
            return 1;
        }
    }
    const Shell::ItemIdList bigId = BenchFolder::itemIdOf(big);
    const Shell::ItemIdList parentId = bigId.parent();

    qint64 baseline = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round)
        baseline = std::min(baseline, BenchFolder::timeRawListing(big, true));
    std::printf("%-58s %8.1f ms  1.00x\n", "getdents + lstat", double(baseline) / 1e6);

    QWidget window;
    window.resize(800, 600);
    TShellListView list(&window);
    list.setObjectTypes(TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
    list.setGeometry(0, 0, 800, 600);
    window.show();
    QCoreApplication::processEvents();

    const char *styles[] = { "navigation to first frame, large icons", "navigation to first frame, small icons",
        "navigation to first frame, list", "navigation to first frame, report (first screen of details)" };
    for (int style = 0; style < 4; ++style) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int round = 0; round < Rounds; ++round) {
            list.followFolder(parentId);
            list.setViewStyle(style);
            best = std::min(best, timeToFirstFrame(list, [&] { list.navigateTo(bigId); }));
        }
        report(styles[style], best, baseline);
    }

    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        list.setViewStyle(2);
        QCoreApplication::processEvents();
        best = std::min(best, timeToFirstFrame(list, [&] { list.setViewStyle(3); }));
    }
    report("report style set on the folder (columns, first details)", best, baseline);

    best = std::numeric_limits<qint64>::max();
    list.setViewStyle(0);
    for (int round = 0; round < Rounds; ++round) {
        list.itemView()->setCurrentIndex(list.model()->index(list.model()->rowCount() - 1, 0));
        best = std::min(best, timeToFirstFrame(list, [&] {
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QCoreApplication::sendEvent(list.itemView(), &f5);
        }));
    }
    report("refresh (F5), large icons", best, baseline);

    best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        list.followFolder(bigId.child("Folder 0"));
        best = std::min(best, timeToFirstFrame(list, [&] {
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(list.itemView(), &backspace);
        }));
    }
    report("Backspace back to the big folder, large icons", best, baseline);
    if (list.model()->rowCount() != BenchFolder::FileCount + BenchFolder::FolderCount)
        std::printf("warning: the list shows %d items\n", list.model()->rowCount());

    const long peak = peakMemoryKb();
    std::printf("%-58s %8.1f MB (target 105 MB)\n", "peak memory (VmHWM)", double(peak) / 1024.0);
    return 0;
}
