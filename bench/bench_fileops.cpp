// How fast the program copies, against `cp -a` of the same tree in the same run, and how long the
// UI thread is held up meanwhile: a folder of small files and one big file, within one file system
// (the temporary folder's) and across two (from it to a tmpfs, when this process may mount one).
// Throughput figures end with their ratio to cp -a (1.00x: as fast); the stall is the longest a
// 5 ms timer on the UI thread came late while the copy ran.
//
// Usage: bench_fileops [small files] [big file MB]   (defaults 10000 and 1024; e.g. 2000 64 for a quick run)

#include "FileOperationProgress.h"
#include "PasteJob.h"

#include <QApplication>
#include <QElapsedTimer>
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

qint64 timeCp(const QByteArray &source, const QByteArray &target)
{
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), QFile::decodeName(source), QFile::decodeName(target) });
    return clock.nsecsElapsed();
}

struct Run
{
    qint64 ns = 0;
    qint64 worstStallMs = 0;
    bool ok = false;
};

Run timeOmbrel(const QByteArray &source, const QByteArray &targetFolder)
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
    const Views::FileOperationProgress::Result result = Views::FileOperationProgress::drive(
        std::make_shared<Shell::PasteJob>(Shell::PasteJob::Mode::Copy, QList<QByteArray> { source }, targetFolder), nullptr);
    run.ns = clock.nsecsElapsed();
    run.ok = result.state == Shell::FileJob::State::Succeeded;
    return run;
}

void measure(const char *label, const QByteArray &source, const QByteArray &targetFolder, qint64 bytes, int rounds)
{
    qint64 bestCp = 0;
    Run best;
    qint64 worstStall = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray cpTarget = targetFolder + "/cp-copy";
        const qint64 cp = timeCp(source, cpTarget);
        removeTree(cpTarget);
        const Run run = timeOmbrel(source, targetFolder);
        removeTree(targetFolder + '/' + source.mid(source.lastIndexOf('/') + 1));
        if (!run.ok) {
            std::printf("%-34s the copy failed\n", label);
            return;
        }
        bestCp = round == 0 ? cp : qMin(bestCp, cp);
        if (round == 0 || run.ns < best.ns)
            best = run;
        worstStall = qMax(worstStall, run.worstStallMs);
    }
    const double mb = double(bytes) / (1 << 20);
    std::printf("%-34s cp -a %8.1f ms (%7.1f MB/s)   ombrel %8.1f ms (%7.1f MB/s)   %.2fx   longest UI stall %lld ms\n", label,
        double(bestCp) / 1e6, mb / (double(bestCp) / 1e9), double(best.ns) / 1e6, mb / (double(best.ns) / 1e9),
        double(bestCp) / double(best.ns), static_cast<long long>(worstStall));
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
