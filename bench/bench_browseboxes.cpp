// How long the additional browse dialog's boxes take to fill for a large folder, against reading
// the same folder's names with readdir in the same run.
//
// Usage: bench_browseboxes [FILES] [FOLDERS]   (defaults 100000 files, 10000 folders)
#include "DirectoryListBox.h"
#include "FileListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads every entry name of the folder into a list and returns the nanoseconds taken. Entries such
// as "." and ".." are counted too. If the folder cannot be opened, the count is 0 and only the
// failed open is timed.
qint64 rawReaddir(const QByteArray &path, int *count)
{
    QElapsedTimer timer;
    timer.start();
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(path.constData())) {
        while (const dirent *entry = ::readdir(dir))
            names.append(QByteArray(entry->d_name));
        ::closedir(dir);
    }
    *count = int(names.size());
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so a bad argument makes an empty folder.
    const int files = argc > 1 ? atoi(argv[1]) : 100000;
    const int folders = argc > 2 ? atoi(argv[2]) : 10000;
    // The temporary folder and everything built in it are removed when main returns.
    QTemporaryDir root;
    const QByteArray base = QFile::encodeName(root.path());
    const QByteArray filesDir = base + "/files";
    const QByteArray foldersDir = base + "/folders";
    ::mkdir(filesDir.constData(), 0755);
    ::mkdir(foldersDir.constData(), 0755);
    // Each file is created empty, then closed at once: only the names and inodes matter to the
    // listing.
    for (int i = 0; i < files; ++i)
        ::close(::open((filesDir + "/Document " + QByteArray::number(i) + ".txt").constData(), O_CREAT | O_WRONLY, 0644));
    for (int i = 0; i < folders; ++i)
        ::mkdir((foldersDir + "/Folder " + QByteArray::number(i)).constData(), 0755);

    QWidget window;
    auto *dirs = new Forms::DirectoryListBox(&window);
    auto *list = new Forms::FileListBox(&window);
    dirs->setGeometry(0, 0, 401, 105);
    list->setGeometry(0, 110, 401, 129);
    window.resize(420, 260);
    window.show();
    // Lets the window finish showing before any timing starts, so setup is not counted.
    QApplication::processEvents();

    int count = 0;
    // The first pass fills the kernel's caches, so the timed pass and the box both read cached
    // entries.
    rawReaddir(filesDir, &count); // warm the cache
    const qint64 rawFiles = rawReaddir(filesDir, &count);
    QElapsedTimer timer;
    timer.start();
    list->setDirectory(filesDir);
    // Only one pass of the event loop is timed. Work the box leaves for later passes falls outside
    // the figure.
    QApplication::processEvents();
    const qint64 fileList = timer.nsecsElapsed();
    // A ratio above 1 means the box took longer than readdir for the same folder.
    std::printf("file list, %d files: readdir %.1f ms, FileListBox %.1f ms, ratio %.1f\n", list->count(), rawFiles / 1e6, fileList / 1e6,
        double(fileList) / double(rawFiles));

    rawReaddir(foldersDir, &count);
    const qint64 rawFolders = rawReaddir(foldersDir, &count);
    timer.restart();
    dirs->setDirectory(foldersDir);
    QApplication::processEvents();
    const qint64 dirList = timer.nsecsElapsed();
    std::printf("directory list, %d folders: readdir %.1f ms, DirectoryListBox %.1f ms, ratio %.1f\n", dirs->count(), rawFolders / 1e6,
        dirList / 1e6, double(dirList) / double(rawFolders));
    return 0;
}
