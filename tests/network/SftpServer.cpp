/*
 * Runs a private sshd and a gvfsd for the test and tears both down. start checks for the programs,
 * a D-Bus session and /dev/fuse, makes keys with ssh-keygen, and writes sshd's settings, ssh's
 * settings and an ssh wrapper. It then launches both daemons and waits for GVfs's FUSE view and
 * sshd's pid file. The temporary folder, the runtime folder and the two processes are the state
 * the other methods read; pauseSessions freezes or resumes sshd's descendants, which sessionPids
 * finds in /proc.
 */
#include "SftpServer.h"

#include "LoopbackServers.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

using LoopbackServers::writeText;

bool gvfsFuseMounted(const QByteArray &where)
{
    // /proc/self/mountinfo gives the mount point as a space-separated field, so the surrounding
    // spaces match the whole path and not a longer one that starts with it; an unreadable table
    // counts as not mounted.
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    return table.open(QIODevice::ReadOnly) && table.readAll().contains(" " + where + " ");
}

QByteArray userName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QByteArray(entry->pw_name) : QByteArray();
}

} // namespace

SftpServer::SftpServer() = default;

SftpServer::~SftpServer()
{
    // Sends SIGCONT to any stopped session first, so none of sshd's children stays frozen once the
    // daemons are terminated.
    pauseSessions(false);
    // gvfsd first, then sshd: each gets SIGTERM and up to 5 s to end, then SIGKILL and another 2 s
    // wait.
    for (std::unique_ptr<QProcess> *process : { &m_gvfsd, &m_sshd }) {
        if (*process && (*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(5000))
                (*process)->kill();
            (*process)->waitForFinished(2000);
        }
    }
    // The served files have names that are not UTF-8, which QDir cannot remove.
    if (m_dir.autoRemove())
        QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), QStringLiteral("--"), m_dir.path() });
    // gvfsd unmounts its FUSE view when it ends; a crash may leave it behind.
    if (!m_runtime.isEmpty()) {
        const QByteArray fuse = m_runtime + "/gvfs";
        if (gvfsFuseMounted(fuse))
            QProcess::execute(QStringLiteral("fusermount3"), { QStringLiteral("-uz"), QFile::decodeName(fuse) });
        QDir(QFile::decodeName(m_runtime)).removeRecursively();
    }
}

bool SftpServer::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(program, arguments);
    // True only when the program ends within 20 s, normally and with exit code 0; on a timeout, a
    // crash or a non-zero code, @p output is left untouched. Standard error is not read.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

bool SftpServer::writeClientConfig(const QByteArray &identity)
{
    const QByteArray dir = QFile::encodeName(m_dir.path());
    // Known hosts are kept in the test folder, the system-wide file is ignored, only @p identity
    // is offered, and password and keyboard-interactive login are off, so a key is the only way
    // in; each call rewrites the whole file.
    return writeText(m_dir.filePath(QStringLiteral("ssh_config")),
        "UserKnownHostsFile " + dir + "/known_hosts\nGlobalKnownHostsFile /dev/null\nIdentityFile " + identity
            + "\nIdentitiesOnly yes\nHostKeyAlias ombrel-test-sftp\nNumberOfPasswordPrompts 1\nPasswordAuthentication no\n"
              "KbdInteractiveAuthentication no\nConnectTimeout 5\n");
}

bool SftpServer::useKeyWithPassphrase(const QByteArray &passphrase)
{
    const QByteArray dir = QFile::encodeName(m_dir.path());
    // Only the emptiness of @p passphrase counts: empty selects the plain client key and any other
    // value selects the locked key made in start; the passphrase itself is written nowhere.
    return writeClientConfig(passphrase.isEmpty() ? dir + "/client" : dir + "/locked");
}

QByteArray SftpServer::uri(const QByteArray &host) const
{
    return "sftp://" + userName() + "@" + host + ":" + QByteArray::number(m_port) + m_served;
}

bool SftpServer::start(QString *why)
{
    // Stores the reason and yields false, so each check can return it directly; @p why must point
    // to a string.
    const auto fail = [why](const QString &reason) {
        *why = reason;
        return false;
    };
    for (const char *program : { "/usr/sbin/sshd", "/usr/libexec/gvfsd", "/usr/bin/ssh-keygen", "/usr/bin/ssh" }) {
        if (!QFile::exists(QString::fromLatin1(program)))
            return fail(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program)));
    }
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || qgetenv("DBUS_SESSION_BUS_ADDRESS").startsWith("disabled"))
        return fail(QStringLiteral("no private D-Bus session"));
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return fail(QStringLiteral("no /dev/fuse"));
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // OMBREL_KEEP_SFTP_SERVER=1 keeps the server's files for a look after the run.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("OMBREL_KEEP_SFTP_SERVER"));
    const QString dir = m_dir.path();
    const QByteArray rawDir = QFile::encodeName(dir);
    // GVfs's ssh keeps its connection's socket under the runtime folder, whose path must fit a Unix
    // socket's 108 bytes: the test environment's own folder is too deep.
    m_runtime = "/tmp/ombrel-rt-XXXXXX";
    // mkdtemp replaces the six X's in place, inside m_runtime's own buffer, and creates the
    // folder; it returns null on failure.
    if (!::mkdtemp(m_runtime.data()))
        return fail(QStringLiteral("no runtime folder"));
    // Set before gvfsd starts, so the daemon inherits it through systemEnvironment below.
    qputenv("XDG_RUNTIME_DIR", m_runtime);
    m_served = rawDir + "/served";
    QDir().mkpath(QFile::decodeName(m_served));

    // Shared ssh-keygen arguments: quiet, an ed25519 key, written to the path after -f; -N then
    // gives the passphrase, which is empty for the host and client keys.
    const QStringList keygen { QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-f") };
    if (!run(QStringLiteral("ssh-keygen"), keygen + QStringList { dir + QStringLiteral("/host"), QStringLiteral("-N"), QString() })
        || !run(QStringLiteral("ssh-keygen"), keygen + QStringList { dir + QStringLiteral("/client"), QStringLiteral("-N"), QString() })
        || !run(QStringLiteral("ssh-keygen"),
            keygen + QStringList { dir + QStringLiteral("/locked"), QStringLiteral("-N"), QStringLiteral("верный пароль") }))
        return fail(QStringLiteral("ssh-keygen failed"));
    QString fingerprint;
    if (!run(QStringLiteral("ssh-keygen"), { QStringLiteral("-l"), QStringLiteral("-f"), dir + QStringLiteral("/host.pub") }, &fingerprint))
        return fail(QStringLiteral("ssh-keygen -l failed"));
    // ssh-keygen -l prints the bit count, the fingerprint, then the comment, so field 1 of the
    // space-split line is the "SHA256:..." part.
    m_fingerprint = fingerprint.section(QLatin1Char(' '), 1, 1);
    QByteArray authorized;
    // Both public keys go into one authorized_keys, so sshd accepts whichever identity the client
    // settings name.
    for (const char *key : { "/client.pub", "/locked.pub" }) {
        QFile file(dir + QLatin1String(key));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("no client key"));
        authorized += file.readAll();
    }
    m_port = LoopbackServers::freePort();
    // sshd wants its privilege separation folder; StrictModes off as the test's folders are not root's alone.
    QDir().mkpath(QStringLiteral("/run/sshd"));
    QDir().mkpath(dir + QStringLiteral("/bin"));
    const bool written = writeText(dir + QStringLiteral("/authorized_keys"), authorized, QFile::ReadOwner | QFile::WriteOwner)
        && writeText(dir + QStringLiteral("/sshd_config"),
            "Port " + QByteArray::number(m_port) + "\nListenAddress 127.0.0.1\nHostKey " + rawDir + "/host\nAuthorizedKeysFile " + rawDir
                + "/authorized_keys\nPasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                  "PermitRootLogin prohibit-password\nStrictModes no\nPidFile "
                + rawDir + "/sshd.pid\nSubsystem sftp internal-sftp\nMaxStartups 50\n")
        && writeClientConfig(rawDir + "/client")
        && writeText(dir + QStringLiteral("/bin/ssh"), "#!/bin/sh\nexec /usr/bin/ssh -F '" + rawDir + "/ssh_config' \"$@\"\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!written)
        return fail(QStringLiteral("cannot write the server's and the client's files"));

    m_sshd = std::make_unique<QProcess>();
    m_sshd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -D keeps sshd in the foreground so that QProcess owns it and can terminate it; -e sends its
    // log to stderr, which ForwardedErrorChannel passes on to the test's own.
    m_sshd->start(QStringLiteral("/usr/sbin/sshd"),
        { QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), dir + QStringLiteral("/sshd_config") });
    if (!m_sshd->waitForStarted(5000))
        return fail(QStringLiteral("sshd did not start"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test folder's bin comes first, so the ssh that gvfsd runs is the wrapper that adds -F.
    environment.insert(QStringLiteral("PATH"), dir + QStringLiteral("/bin:") + environment.value(QStringLiteral("PATH")));
    m_gvfsd = std::make_unique<QProcess>();
    m_gvfsd->setProcessEnvironment(environment);
    m_gvfsd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_gvfsd->start(QStringLiteral("/usr/libexec/gvfsd"),
        qEnvironmentVariableIsEmpty("OMBREL_GVFS_DEBUG") ? QStringList { QStringLiteral("--replace") }
                                                         : QStringList { QStringLiteral("--replace"), QStringLiteral("--debug") });
    if (!m_gvfsd->waitForStarted(5000))
        return fail(QStringLiteral("gvfsd did not start"));
    const QByteArray fuse = qgetenv("XDG_RUNTIME_DIR") + "/gvfs";
    QDeadlineTimer deadline(15000);
    // Polls every 50 ms for up to 15 s and stops early if gvfsd exits; the check after the loop
    // decides, so a mount that appears on the last poll still counts.
    while (!gvfsFuseMounted(fuse) && !deadline.hasExpired() && m_gvfsd->state() == QProcess::Running)
        QThread::msleep(50);
    if (!gvfsFuseMounted(fuse))
        return fail(QStringLiteral("gvfsd-fuse did not mount %1").arg(QFile::decodeName(fuse)));
    // sshd listens once it has read its keys.
    for (QDeadlineTimer ready(5000); !ready.hasExpired(); QThread::msleep(50)) {
        if (QFile::exists(dir + QStringLiteral("/sshd.pid")))
            return true;
    }
    return fail(QStringLiteral("sshd did not listen"));
}

QList<qint64> SftpServer::sessionPids() const
{
    // Every process below the listening sshd: the per-connection processes that serve GVfs.
    QList<qint64> found;
    if (!m_sshd || m_sshd->state() != QProcess::Running)
        return found;
    // A breadth-first walk: each child found is queued in turn as a parent, so descendants at any
    // depth are collected; sshd itself is not in the result.
    QList<qint64> parents { m_sshd->processId() };
    while (!parents.isEmpty()) {
        const qint64 parent = parents.takeFirst();
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool numeric = false;
            const qint64 pid = entry.toLongLong(&numeric);
            if (!numeric)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // The command name in parentheses may hold spaces or ')', so fields start after the
            // last ')' and its space. For "812 (sshd: u) S 800 ..." the split gives "S", "800", so
            // fields[1] is the parent pid.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toLongLong() == parent) {
                found.append(pid);
                parents.append(pid);
            }
        }
    }
    return found;
}

void SftpServer::pauseSessions(bool paused)
{
    for (const qint64 pid : sessionPids())
        ::kill(pid_t(pid), paused ? SIGSTOP : SIGCONT);
}
