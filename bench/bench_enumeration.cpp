// How fast and how small the namespace lists a big folder, against the raw file system in the
// same run: a folder of 100,000 files and 1,000 folders, listed with getdents64 + lstat (what any
// listing that looks at each file must at least do) and through the namespace (names, kinds, sort
// keys and the shell's order). Each figure ends with its ratio, e.g. "0.62x".
//
// Usage: bench_enumeration [folder]   (without a folder it builds one in a temporary folder)

#include "BenchFolder.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "ShellOrder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int Rounds = 5;

// Heap in use, large blocks (which malloc maps on their own) included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    QByteArray root;
    if (argc > 1) {
        root = argv[1];
    } else {
        root = QFile::encodeName(temporary.path());
        if (!BenchFolder::build(root)) {
            std::printf("cannot build the folder\n");
            return 1;
        }
    }

    const std::unique_ptr<Shell::ShellFolder> folder = Shell::Namespace::bindToFolder(BenchFolder::itemIdOf(root));
    if (!folder) {
        std::printf("cannot bind to %s\n", root.constData());
        return 1;
    }
    const Shell::ObjectTypes all = Shell::ObjectType::Folders | Shell::ObjectType::NonFolders | Shell::ObjectType::Hidden;

    // Warm the cache (and the listing's buffers) first.
    long entries = 0;
    BenchFolder::timeRawListing(root, true, &entries);
    folder->enumerate(all);

    qint64 rawBest = -1, getdentsBest = -1, namespaceBest = -1;
    std::vector<qsizetype> order;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 raw = BenchFolder::timeRawListing(root, true, &entries);
        rawBest = rawBest < 0 ? raw : std::min(rawBest, raw);
        const qint64 plain = BenchFolder::timeRawListing(root, false, &entries);
        getdentsBest = getdentsBest < 0 ? plain : std::min(getdentsBest, plain);

        folder->enumerate({}); // drop the previous listing outside the timing
        order.clear();
        order.shrink_to_fit();
        QElapsedTimer timer;
        timer.start();
        folder->enumerate(all);
        order = Shell::ShellOrder::of(*folder);
        const qint64 listed = timer.nsecsElapsed();
        namespaceBest = namespaceBest < 0 ? listed : std::min(namespaceBest, listed);
    }

    // What the listing holds: the heap it keeps once done, and the order a view keeps beside it.
    folder->enumerate({});
    order.clear();
    order.shrink_to_fit();
    malloc_trim(0);
    const size_t before = heapInUse();
    folder->enumerate(all);
    order = Shell::ShellOrder::of(*folder);
    const size_t after = heapInUse();
    const qsizetype items = folder->count();
    const double bytesPerItem = items ? double(after - before) / double(items) : 0;

    std::printf("items: %lld (entries on disk %ld)\n", static_cast<long long>(items), entries);
    std::printf("getdents alone: %.1f ms against getdents + lstat %.1f ms: %.2fx\n", ms(getdentsBest), ms(rawBest),
        double(getdentsBest) / double(rawBest));
    std::printf("namespace enumeration (names, kinds, sort keys, shell order): %.1f ms against getdents + lstat %.1f ms: %.2fx\n",
        ms(namespaceBest), ms(rawBest), double(namespaceBest) / double(rawBest));
    std::printf("bytes per item held (name included): %.0f against the 200 allowed: %.2fx\n", bytesPerItem, bytesPerItem / 200.0);
    return 0;
}
