// How fast the folder list shows a remote folder of 10,000 files over SFTP, against GVfs's own
// command-line listing of the same folder in the same run: a private sshd on 127.0.0.1 and GVfs of
// a D-Bus session of the bench's own (the test's SftpServer). The baseline is `gio list` of the
// folder's address (a process of its own that asks GVfs's daemon, which reads the server); ours is
// from the navigation to the list's first painted frame with items, read through GVfs's FUSE view
// with the bound the listings use. Each is the best of a few rounds and ends with its ratio.
//
// Usage: bench_network [FILES]      (10,000 files by default; runs itself inside dbus-run-session)

#include "FirstFrame.h"
#include "FolderListModel.h"
#include "GioMountOperation.h"
#include "IconProvider.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "SftpServer.h"
#include "TShellListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Rounds = 3;

// Answers GVfs's host-key question with its first answer (trust the bench's own server).
class TrustingPrompter : public Shell::MountPrompter
{
public:
    void askPassword(const PasswordRequest &, std::function<void(const PasswordReply &)> reply) override { reply({}); }
    void askQuestion(const QString &, const QStringList &, std::function<void(int)> reply) override { reply(0); }
};

qint64 timeGioList(const QByteArray &uri, int *lines)
{
    QElapsedTimer timer;
    timer.start();
    QProcess gio;
    gio.start(QStringLiteral("gio"), { QStringLiteral("list"), QString::fromUtf8(uri) });
    gio.waitForFinished(120000);
    const qint64 elapsed = timer.nsecsElapsed();
    *lines = int(gio.readAllStandardOutput().count('\n'));
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    // GVfs of a session of our own: run again inside dbus-run-session.
    if (qEnvironmentVariableIsEmpty("OMBREL_BENCH_SESSION")) {
        qputenv("OMBREL_BENCH_SESSION", "1");
        qunsetenv("GIO_USE_VFS");
        qunsetenv("GIO_USE_VOLUME_MONITOR");
        std::vector<char *> arguments { const_cast<char *>("dbus-run-session"), const_cast<char *>("--") };
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        ::execvp("dbus-run-session", arguments.data());
        std::perror("dbus-run-session");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;

    SftpServer server;
    QString why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "no SFTP server and GVfs here: %s\n", qPrintable(why));
        return 1;
    }
    QApplication application(argc, argv);
    Shell::IconProvider::setUpTheme();

    const QByteArray big = server.served() + "/big";
    QDir().mkpath(QFile::decodeName(big));
    for (int i = 0; i < files; ++i) {
        const QByteArray name = big + "/file-" + QByteArray::number(i) + (i % 3 == 0 ? ".txt" : i % 3 == 1 ? ".png" : ".pdf");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0)
            ::close(fd);
    }

    TrustingPrompter prompter;
    bool done = false, ok = false;
    QString error;
    std::unique_ptr<Shell::GioMountOperation> mount
        = Shell::GioMountOperation::mount(server.uri(), &prompter, [&](const Shell::GioMountOperation::Result &result) {
              done = true;
              ok = result.ok;
              error = result.error;
          });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!ok) {
        std::fprintf(stderr, "mount failed: %s\n", qPrintable(error));
        return 1;
    }
    // The folder within the mounted location (nothing is saved among the user's locations).
    std::optional<Shell::ItemIdList> folder;
    for (const Shell::NetworkLocation &location : Shell::NetworkLocations::all()) {
        if (const auto names = Shell::NetworkLocations::relativeNames(location.key, server.uri() + "/big"); names && location.mounted) {
            folder = Shell::NetworkFolder::locationId(location.key);
            for (const QByteArray &name : *names)
                folder = folder->child(name);
        }
    }
    if (!folder) {
        std::fprintf(stderr, "the mounted location is not listed\n");
        return 1;
    }

    TShellListView list;
    list.resize(800, 600);
    list.show();
    list.navigateTo(Shell::NetworkFolder::folderId());
    qint64 baseline = std::numeric_limits<qint64>::max(), ours = baseline;
    int listed = 0;
    for (int round = 0; round < Rounds; ++round) {
        baseline = std::min(baseline, timeGioList(server.uri() + "/big", &listed));
        list.navigateTo(Shell::NetworkFolder::folderId());
        ours = std::min(ours, Bench::timeToFirstFrame(list, [&] { list.navigateTo(*folder); }));
    }
    if (listed != files || list.model()->rowCount() != files) {
        std::fprintf(stderr, "listed %d by gio and %d by the list, not %d\n", listed, list.model()->rowCount(), files);
        return 1;
    }
    std::printf("remote folder of %d files over SFTP (GVfs, loopback)\n", files);
    std::printf("%-52s %9.1f ms  1.00x\n", "gio list (baseline)", double(baseline) / 1e6);
    std::printf("%-52s %9.1f ms  %.2fx\n", "folder list, navigation to first frame (large icons)", double(ours) / 1e6,
        double(ours) / double(baseline));
    return 0;
}
