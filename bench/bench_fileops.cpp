// How fast the program copies, against `cp -a` of the same tree in the same run, and how long the
// UI thread is held up meanwhile: a folder of small files and one big file, within one file system
// (the temporary folder's) and across two (from it to a tmpfs, when this process may mount one).
// Throughput figures end with their ratio to cp -a (1.00x: as fast; above 1, faster); the stall is
// the longest a 5 ms timer on the UI thread came late while the copy ran, beside the same figure for
// this thread idling while cp -a runs (what the machine's load alone does to the timer).
//
// Usage: bench_fileops [small files] [big file MB]   (defaults 10000 and 1024; e.g. 2000 64 for a quick run)

#include "FileOperationProgress.h"
#include "PasteJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const QByteArray &path, qint64 size, quint32 seed)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint32 x = seed * 2654435761u + 1;
    for (char &c : block) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    bool ok = true;
    for (qint64 done = 0; done < size && ok;) {
        const qint64 n = qMin<qint64>(block.size(), size - done);
        ok = ::write(fd, block.constData(), size_t(n)) == n;
        done += n;
    }
    return ::close(fd) == 0 && ok;
}

void removeTree(const QByteArray &path)
{
    QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), QFile::decodeName(path) });
}

struct Run
{
    qint64 ns = 0;
    qint64 worstStallMs = 0;
    bool ok = false;
};

// Times @p work while a 5 ms timer on this (the UI) thread records how late it comes at worst.
template<typename Work> Run timeWithProbe(Work work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    Run run;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        run.worstStallMs = qMax(run.worstStallMs, now - last - 5);
        last = now;
    });
    clock.start();
    probe.start(5);
    run.ok = work();
    run.ns = clock.nsecsElapsed();
    return run;
}

// cp -a in a process of its own, this thread idle in its event loop meanwhile: the baseline for
// both the time and the stall (what the machine alone does to a 5 ms timer).
Run timeCp(const QByteArray &source, const QByteArray &target)
{
    return timeWithProbe([&] {
        QProcess cp;
        QEventLoop loop;
        QObject::connect(&cp, &QProcess::finished, &loop, &QEventLoop::quit);
        cp.start(QStringLiteral("cp"), { QStringLiteral("-a"), QFile::decodeName(source), QFile::decodeName(target) });
        if (!cp.waitForStarted())
            return false;
        loop.exec();
        return cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
    });
}

Run timeOmbrel(const QByteArray &source, const QByteArray &targetFolder)
{
    return timeWithProbe([&] {
        const Views::FileOperationProgress::Result result = Views::FileOperationProgress::drive(
            std::make_shared<Shell::PasteJob>(Shell::PasteJob::Mode::Copy, QList<QByteArray> { source }, targetFolder), nullptr);
        return result.state == Shell::FileJob::State::Succeeded;
    });
}

void measure(const char *label, const QByteArray &source, const QByteArray &targetFolder, qint64 bytes, int rounds)
{
    Run bestCp, best;
    qint64 worstCpStall = 0, worstStall = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray cpTarget = targetFolder + "/cp-copy";
        const Run cp = timeCp(source, cpTarget);
        removeTree(cpTarget);
        const Run run = timeOmbrel(source, targetFolder);
        removeTree(targetFolder + '/' + source.mid(source.lastIndexOf('/') + 1));
        if (!run.ok || !cp.ok) {
            std::printf("%-32s the copy failed\n", label);
            return;
        }
        if (round == 0 || cp.ns < bestCp.ns)
            bestCp = cp;
        if (round == 0 || run.ns < best.ns)
            best = run;
        worstCpStall = qMax(worstCpStall, cp.worstStallMs);
        worstStall = qMax(worstStall, run.worstStallMs);
    }
    const double mb = double(bytes) / (1 << 20);
    std::printf(
        "%-32s cp -a %7.1f ms (%6.1f MB/s)  ombrel %7.1f ms (%6.1f MB/s)  %.2fx   UI stall: ombrel %lld ms, idle during cp -a %lld ms\n",
        label, double(bestCp.ns) / 1e6, mb / (double(bestCp.ns) / 1e9), double(best.ns) / 1e6, mb / (double(best.ns) / 1e9),
        double(bestCp.ns) / double(best.ns), static_cast<long long>(worstStall), static_cast<long long>(worstCpStall));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The program's window is up before any copy: fonts and the window system are already loaded,
    // so the first progress window does not pay for them.
    QLabel window(QStringLiteral("Копирование файлов: проверка скорости"));
    window.show();
    QApplication::processEvents();
    const int smallFiles = argc > 1 ? std::atoi(argv[1]) : 10000;
    const qint64 bigMb = argc > 2 ? std::atoll(argv[2]) : 1024;

    QTemporaryDir temporary;
    const QByteArray root = QFile::encodeName(temporary.path());
    const QByteArray small = root + "/small";
    const QByteArray big = root + "/big.bin";
    ::mkdir(small.constData(), 0755);
    qint64 smallBytes = 0;
    for (int i = 0; i < smallFiles; ++i) {
        const qint64 size = 512 + (i * 7919) % 7680; // 0.5 to 8 KB
        if (!writeFile(small + "/file" + QByteArray::number(i), size, quint32(i))) {
            std::printf("cannot write the small files\n");
            return 1;
        }
        smallBytes += size;
    }
    if (!writeFile(big, bigMb << 20, 7)) {
        std::printf("cannot write the big file\n");
        return 1;
    }
    ::sync();
    const QByteArray same = root + "/same";
    ::mkdir(same.constData(), 0755);
    std::printf("%d small files (%.1f MB), one file of %lld MB, in %s\n", smallFiles, double(smallBytes) / (1 << 20),
        static_cast<long long>(bigMb), root.constData());

    measure("small files, same file system", small, same, smallBytes, 3);
    measure("big file, same file system", big, same, bigMb << 20, 2);

    const QByteArray other = root + "/tmpfs";
    ::mkdir(other.constData(), 0755);
    const QByteArray options = "size=" + QByteArray::number((bigMb + 64) * 2 + smallBytes / (1 << 20) * 4 + 64) + "m";
    if (::mount("ombrel-bench", other.constData(), "tmpfs", 0, options.constData()) != 0) {
        std::printf("across file systems: cannot mount a tmpfs here (run as root)\n");
        return 0;
    }
    measure("small files, disk to tmpfs", small, other, smallBytes, 3);
    measure("big file, disk to tmpfs", big, other, bigMb << 20, 2);
    ::umount2(other.constData(), MNT_DETACH);
    return 0;
}
