/*
 * Tests PrintersFolder against a private print server that initTestCase starts and fills with two
 * queues: one stopped with a reason and two queued jobs, and one the default. It also installs a
 * desktop entry that records the arguments it is launched with. Each test builds its own
 * PrintersFolder on PrintersId and checks listing, details columns, default marking, instances and
 * the open action. Scope guards call removeUserOptions so user defaults and instances made with
 * lpoptions end with their test. The last test points CUPS_SERVER at absent or silent servers,
 * times each call, and restores the real socket before its checks.
 */
#include "IconProvider.h"
#include "PrintersFolder.h"
#include "TempTree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Shell;

namespace {

// Three elements: computer, control panel, then printers; each is built with an explicit length so
// its leading NUL byte is kept.
const ItemIdList PrintersId({ QByteArray("\0computer", 9), QByteArray("\0controlpanel", 13), QByteArray("\0printers", 9) });

// Generous: the bound under test is one second, and a hang would last far longer.
constexpr qint64 HangGuardMs = 1500;

/// A socket that takes connections into its backlog and never answers them.
class SilentServer
{
public:
    /// Listens on the Unix socket @p path.
    explicit SilentServer(const QByteArray &path)
    {
        // The result is not checked here; if socket fails, bind fails and m_ok stays false.
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // qstrncpy cuts the path to fit sun_path and always ends it with a NUL.
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        // With a backlog of 16, clients connect and then wait, because nothing ever calls accept.
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && ::listen(m_fd, 16) == 0;
    }
    /// Listens on a free TCP port of the loopback address; with @p fullBacklog, fills its backlog
    /// so that the kernel drops further connection attempts and a client's connect() hangs.
    explicit SilentServer(bool fullBacklog)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        // The port stays zero, so bind picks a free one; getsockname then writes the chosen port
        // back into address, which the filler connects below use.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && ::listen(m_fd, fullBacklog ? 0 : 16) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0;
        m_port = ntohs(address.sin_port);
        // The two nonblocking connects take up the backlog; their results are ignored because a
        // nonblocking connect may return before the handshake ends.
        for (int i = 0; fullBacklog && i < 2; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            [[maybe_unused]] int rc = ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            m_clients.append(client);
        }
        if (fullBacklog)
            QThread::msleep(50); // let the handshakes complete
    }
    ~SilentServer()
    {
        // The filler clients are closed before the listening socket.
        for (int client : std::as_const(m_clients))
            ::close(client);
        ::close(m_fd);
    }
    bool isListening() const { return m_ok; }
    // In host:port form, which CUPS_SERVER accepts as well as a socket path.
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    bool m_ok = false;
    QList<int> m_clients;
};

} // namespace

// Printers against a private cupsd the test starts (as root, as in CI, or as a user), listening on
// a Unix socket in a temporary folder that also holds its configuration, spool and logs; the
// client library finds it through CUPS_SERVER and reads lpoptions from CUPS_SERVERROOT.
class TestPrintersFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsTheDestinations();
    void columnsComeThroughTheNewerInterface();
    void marksTheDefault_data();
    void marksTheDefault();
    void describesAPrinterByElement();
    void listsInstances();
    void openShowsTheQueue();
    void noServerGivesAnEmptyFolderAtOnce_data();
    void noServerGivesAnEmptyFolderAtOnce();

private:
    bool run(const QString &program, const QStringList &arguments);
    void removeUserOptions();
    qsizetype indexOf(const PrintersFolder &folder, const QByteArray &name) const;
    TestSupport::TempTree m_tree;
    QProcess m_cupsd;
    QByteArray m_socket;
};

bool TestPrintersFolder::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Success needs the command to finish within ten seconds, exit normally and return 0;
    // otherwise its stderr is logged.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

void TestPrintersFolder::initTestCase()
{
    QVERIFY(m_tree.isValid());
    // Group and others get read and search access, because a cupsd started as root runs as its own
    // unprivileged user and must still reach its configuration and socket.
    QVERIFY(QFile::setPermissions(m_tree.qpath(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QByteArray dir = m_tree.path();
    for (const QByteArray sub : { "spool/", "spool/tmp/", "cache/", "state/", "log/" })
        m_tree.add(sub);
    // The socket lives in the tree; its path becomes cupsd.conf's Listen address and, below,
    // CUPS_SERVER.
    m_socket = m_tree.path("cups.sock");
    m_tree.add("cupsd.conf=Listen " + m_socket
        + "\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // No User line: cupsd refuses root there, and picks its own unprivileged user when it runs as root.
    m_tree.add("cups-files.conf=ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nTempDir " + dir + "/spool/tmp\nCacheDir " + dir
        + "/cache\nStateDir " + dir + "/state\nErrorLog " + dir + "/log/error_log\nAccessLog " + dir + "/log/access_log\nPageLog " + dir
        + "/log/page_log\nSystemGroup root\nFileDevice Yes\n");

    // Set before any client call so lpstat, lpadmin and PrintersFolder all reach the private
    // server; LPDEST and PRINTER are cleared so no inherited default wins over the one set below.
    qputenv("CUPS_SERVER", m_socket);
    qputenv("CUPS_SERVERROOT", dir);
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    removeUserOptions();

    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // -f keeps cupsd in the foreground, so m_cupsd owns it and cleanupTestCase can stop it.
    m_cupsd.start(QStringLiteral("cupsd"),
        { QStringLiteral("-f"), QStringLiteral("-c"), m_tree.qpath("cupsd.conf"), QStringLiteral("-s"), m_tree.qpath("cups-files.conf") });
    QVERIFY2(m_cupsd.waitForStarted(), "cupsd (package cups) must be installed");
    // Polls until the socket file exists and lpstat -r succeeds, that is, until the scheduler
    // answers.
    QTRY_VERIFY_WITH_TIMEOUT(m_tree.exists("cups.sock") && run(QStringLiteral("lpstat"), { QStringLiteral("-r") }), 10000);

    // Both queues print to /dev/null through the raw model; TestPrinter gets a location and a
    // description, Second neither, which the column test expects as an empty location and its name
    // as description.
    QVERIFY(run(QStringLiteral("lpadmin"),
        { "-p", "TestPrinter", "-E", "-v", "file:///dev/null", "-m", "raw", "-L", "Room 1", "-D", "Test desk printer" }));
    QVERIFY(run(QStringLiteral("lpadmin"), { "-p", "Second", "-E", "-v", "file:///dev/null", "-m", "raw" }));
    // TestPrinter becomes the server default, matching the first marksTheDefault row.
    QVERIFY(run(QStringLiteral("lpadmin"), { "-d", "TestPrinter" }));
    // A stopped printer with a reason and two jobs waiting.
    QVERIFY(run(QStringLiteral("cupsdisable"), { "-r", "Paper jam", "Second" }));
    m_tree.add("job.txt=hello\n");
    // Second is disabled, so the two jobs stay queued and give the 2 in the documents column.
    QVERIFY(run(QStringLiteral("lp"), { "-d", "Second", m_tree.qpath("job.txt") }));
    QVERIFY(run(QStringLiteral("lp"), { "-d", "Second", m_tree.qpath("job.txt") }));

    // The print-queue viewer: a recording desktop entry of the category Printing.
    m_tree.add("data/");
    m_tree.add("data/applications/");
    const QByteArray script = m_tree.path("recorder.sh");
    // The script appends each argument on its own line to record.txt, so openShowsTheQueue can
    // read what the viewer was launched with.
    m_tree.add("recorder.sh=#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + m_tree.path("record.txt") + "'\n");
    QVERIFY(QFile::setPermissions(QString::fromLocal8Bit(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_tree.add("data/applications/queue.desktop=[Desktop Entry]\nType=Application\nName=Print queue\nExec=" + script
        + " %u\nCategories=Settings;HardwareSettings;Printing;\n");
    qputenv("XDG_DATA_HOME", m_tree.path("data"));
    // XDG_DATA_DIRS names a folder that is not created, so the system's own entries are not
    // searched.
    qputenv("XDG_DATA_DIRS", m_tree.path("none"));

    IconProvider::setUpTheme();
}

void TestPrintersFolder::cleanupTestCase()
{
    // Terminate, then kill only if cupsd is still running after five seconds; the last wait reaps
    // the process.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(5000))
        m_cupsd.kill();
    m_cupsd.waitForFinished(5000);
}

// Matches children by element rather than by display name; returns -1 when none matches.
qsizetype TestPrintersFolder::indexOf(const PrintersFolder &folder, const QByteArray &name) const
{
    for (qsizetype i = 0; i < folder.count(); ++i) {
        if (folder.childElement(i) == PrintersFolder::printerElement(name))
            return i;
    }
    return -1;
}

void TestPrintersFolder::listsTheDestinations()
{
    PrintersFolder folder(PrintersId);
    folder.enumerate(ObjectType::Folders);
    // Printers are not folders, so a folders-only enumeration lists nothing.
    QCOMPARE(folder.count(), 0);
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
    QCOMPARE(folder.count(), 2);
    const qsizetype test = indexOf(folder, "TestPrinter");
    const qsizetype second = indexOf(folder, "Second");
    QVERIFY(test >= 0 && second >= 0);
    QCOMPARE(folder.displayName(test), QStringLiteral("TestPrinter"));
    // The element is the printer prefix plus the queue name; its 20 bytes include the leading NUL.
    QCOMPARE(folder.childId(test), PrintersId.child(QByteArray("\0printer:TestPrinter", 20)));
    QCOMPARE(folder.attributes(test), ItemAttributes());
    QVERIFY(!folder.hasSubfolders(test));
    QVERIFY(folder.sortKey(second) < folder.sortKey(test));
    QVERIFY(!folder.icon(test).isNull());
    // A printer has no file system path and cannot be bound as a folder.
    QVERIFY(!folder.childPath(folder.childElement(test)));
    QVERIFY(!folder.bindToChild(folder.childElement(test)));
}

void TestPrintersFolder::columnsComeThroughTheNewerInterface()
{
    PrintersFolder folder(PrintersId);
    // Columns come only through shellFolder2, not through shellDetails.
    QVERIFY(!folder.shellDetails());
    IShellFolder2 *columns = folder.shellFolder2();
    QVERIFY(columns);
    const QStringList titles = { "Имя", "Документы", "Состояние", "Расположение", "Модель", "Сообщение", "Описание" };
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(columns->columnDetailsEx(c)->title, titles.at(c));
        // The first five columns show by default; message and description do not.
        QCOMPARE(columns->columnDetailsEx(c)->shownByDefault, c < 5);
    }
    // Past the last column there are no details.
    QVERIFY(!columns->columnDetailsEx(int(titles.size())));
    QCOMPARE(columns->columnDetailsEx(1)->alignment, int(AlignRight));

    folder.enumerate(ObjectType::NonFolders);
    const qsizetype test = indexOf(folder, "TestPrinter");
    const qsizetype second = indexOf(folder, "Second");
    const QStringList testDetails = { "TestPrinter", "0", "Готов", "Room 1", "Local Raw Printer", "", "Test desk printer" };
    // Second has no location, the raw driver's model name, and its own name as description; the 2
    // counts the jobs queued in initTestCase.
    const QStringList secondDetails = { "Second", "2", "Остановлен", "", "Local Raw Printer", "Paper jam", "Second" };
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(columns->detailsEx(test, c), testDetails.at(c));
        QCOMPARE(columns->detailsEx(second, c), secondDetails.at(c));
    }
    QCOMPARE(columns->detailsEx(test, int(titles.size())), QString());
    // An index past the last child gives an empty string.
    QCOMPARE(columns->detailsEx(folder.count(), 1), QString());
}

void TestPrintersFolder::marksTheDefault_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("server default") << QStringLiteral("lpadmin") << QStringList { "-d", "TestPrinter" } << QByteArray("TestPrinter");
    QTest::newRow("user default through lpoptions")
        << QStringLiteral("lpoptions") << QStringList { "-d", "Second" } << QByteArray("Second");
}

void TestPrintersFolder::marksTheDefault()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    // The guard removes the user options even when a check fails, so this row's user default
    // cannot reach later tests.
    const auto forgetUserDefault = qScopeGuard([this] { removeUserOptions(); });
    QVERIFY(run(command, arguments));

    PrintersFolder folder(PrintersId);
    folder.enumerate(ObjectType::NonFolders);
    QCOMPARE(folder.count(), 2);
    const qsizetype marked = indexOf(folder, expected);
    // With exactly two printers at indexes 0 and 1, the other's index is 1 minus the marked one:
    // marked 0 gives 1.
    const qsizetype other = 1 - marked;
    QVERIFY(folder.isDefault(marked));
    QVERIFY(!folder.isDefault(other));
    // The default one's icon carries the check emblem; the other is the plain printer icon.
    const QImage markedImage = folder.icon(marked).pixmap(32, 32).toImage();
    const QImage otherImage = folder.icon(other).pixmap(32, 32).toImage();
    QVERIFY(!markedImage.isNull() && !otherImage.isNull());
    // The two 32 by 32 renderings differ, which is how the default's extra emblem is detected.
    QVERIFY(markedImage != otherImage);
}

void TestPrintersFolder::removeUserOptions()
{
    // lpoptions writes to ~/.cups, or as root to CUPS_SERVERROOT.
    QFile::remove(m_tree.qpath("lpoptions"));
    QFile::remove(QDir::home().filePath(QStringLiteral(".cups/lpoptions")));
}

void TestPrintersFolder::describesAPrinterByElement()
{
    PrintersFolder folder(PrintersId);
    const std::optional<ItemInfo> info = folder.childInfo(PrintersFolder::printerElement("Second"));
    QVERIFY(info);
    QCOMPARE(info->displayName, QStringLiteral("Second"));
    QCOMPARE(info->attributes, ItemAttributes());
    QVERIFY(!info->icon.isNull());
    // An unknown queue gives no info, and so does a bare name not in printer-element form.
    QVERIFY(!folder.childInfo(PrintersFolder::printerElement("NoSuchPrinter")));
    QVERIFY(!folder.childInfo("Second"));
}

void TestPrintersFolder::listsInstances()
{
    const auto forgetInstance = qScopeGuard([this] { removeUserOptions(); });
    // lpoptions -p Second/draft makes a user instance of Second, listed as a third child.
    QVERIFY(run(QStringLiteral("lpoptions"), { "-p", "Second/draft", "-o", "number-up=2" }));
    PrintersFolder folder(PrintersId);
    folder.enumerate(ObjectType::NonFolders);
    QCOMPARE(folder.count(), 3);
    const QByteArray element = PrintersFolder::printerElement("Second", "draft");
    // The instance name follows the queue name after a slash, still within one element.
    QCOMPARE(element, QByteArray("\0printer:Second/draft", 21));
    qsizetype index = -1;
    for (qsizetype i = 0; i < folder.count(); ++i) {
        if (folder.childElement(i) == element)
            index = i;
    }
    QVERIFY(index >= 0);
    QCOMPARE(folder.displayName(index), QStringLiteral("Second/draft"));
    // An instance shares its printer's queue.
    QCOMPARE(folder.shellFolder2()->detailsEx(index, 1), QStringLiteral("2"));
    QCOMPARE(folder.shellFolder2()->detailsEx(index, 2), QStringLiteral("Остановлен"));
    QCOMPARE(folder.childInfo(element)->displayName, QStringLiteral("Second/draft"));
}

void TestPrintersFolder::openShowsTheQueue()
{
    PrintersFolder folder(PrintersId);
    QVERIFY(folder.openChild(PrintersFolder::printerElement("Second")));
    // Waits for the newline that ends the script's output, so the file is complete before it is
    // compared; the viewer gets the queue's IPP URI.
    QTRY_VERIFY(m_tree.exists("record.txt") && m_tree.read("record.txt").endsWith('\n'));
    QCOMPARE(m_tree.read("record.txt"), QByteArray("ipp://localhost/printers/Second\n"));

    QFile::remove(m_tree.qpath("record.txt"));
    // An unknown printer and a bare name both fail without launching; the short wait gives any
    // stray launch time to write the file.
    QVERIFY(!folder.openChild(PrintersFolder::printerElement("NoSuchPrinter")));
    QVERIFY(!folder.runChild("Second"));
    QTest::qWait(50);
    QVERIFY(!m_tree.exists("record.txt"));
}

void TestPrintersFolder::noServerGivesAnEmptyFolderAtOnce_data()
{
    QTest::addColumn<QByteArray>("server"); // empty: a silent server of the row's kind
    QTest::addColumn<int>("kind");
    // Kind 0 names a server that refuses at once; kinds 1 to 3 start a SilentServer on a Unix
    // socket, on a TCP port, and on a TCP port with a full backlog.
    QTest::newRow("no server on the socket") << m_tree.path("none.sock") << 0;
    QTest::newRow("no server on the port") << QByteArray("127.0.0.1:1") << 0;
    QTest::newRow("socket that never answers") << QByteArray() << 1;
    QTest::newRow("port that never answers") << QByteArray() << 2;
    QTest::newRow("port whose connections hang") << QByteArray() << 3;
}

void TestPrintersFolder::noServerGivesAnEmptyFolderAtOnce()
{
    QFETCH(QByteArray, server);
    QFETCH(int, kind);
    std::unique_ptr<SilentServer> silent;
    if (kind == 1) {
        silent = std::make_unique<SilentServer>(m_tree.path("silent.sock"));
        server = m_tree.path("silent.sock");
    } else if (kind > 1) {
        silent = std::make_unique<SilentServer>(kind == 3);
        server = silent->address();
    }
    // A server that failed to set up would make the row test nothing, so it must be listening.
    QVERIFY(!silent || silent->isListening());
    qputenv("CUPS_SERVER", server);

    PrintersFolder folder(PrintersId);
    QElapsedTimer timer;
    timer.start();
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
    const qint64 enumerateMs = timer.restart();
    const bool described = bool(folder.childInfo(PrintersFolder::printerElement("TestPrinter")));
    const qint64 describeMs = timer.restart();
    const bool opened = folder.openChild(PrintersFolder::printerElement("TestPrinter"));
    const qint64 openMs = timer.elapsed();

    // The real socket is restored before the checks, because a failing check returns early and
    // would leave later tests on the dead server.
    qputenv("CUPS_SERVER", m_socket);
    QCOMPARE(folder.count(), 0);
    QVERIFY(!described);
    QVERIFY(!opened);
    QVERIFY2(enumerateMs < HangGuardMs, QByteArray::number(enumerateMs));
    QVERIFY2(describeMs < HangGuardMs, QByteArray::number(describeMs));
    QVERIFY2(openMs < HangGuardMs, QByteArray::number(openMs));
    // Only a refused connection must be near-instant; the silent rows may take up to the guard.
    if (kind == 0)
        QVERIFY2(enumerateMs < 100, QByteArray::number(enumerateMs)); // refused: no waiting at all
    qInfo("enumerate %lld ms, describe %lld ms, open %lld ms", enumerateMs, describeMs, openMs);

    // The real server is read again once it is configured again.
    folder.enumerate(ObjectType::NonFolders);
    // Two printers again shows that each enumerate asks the server anew rather than keeping the
    // empty result.
    QCOMPARE(folder.count(), 2);
}

int main(int argc, char *argv[])
{
    // A QGuiApplication is needed because the tests render icons to pixmaps.
    QGuiApplication application(argc, argv);
    TestPrintersFolder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printersfolder.moc"
