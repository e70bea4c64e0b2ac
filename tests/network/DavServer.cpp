/*
 * Runs a throwaway Apache httpd with WebDAV and Digest authentication on a loopback port,
 * configured entirely from a temporary folder so no system configuration is read. start() checks
 * that the binary and modules exist, makes the folders, writes httpd.conf and the password file,
 * launches httpd in the foreground and polls the port until it accepts connections. uri() and
 * port() report the port that start() chose, and 0 before it runs. The destructor stops httpd
 * before deleting the folder it serves from.
 */
#include "DavServer.h"

#include "LoopbackServers.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The realm appears in AuthName, in the password file and inside the hashed secret; all three must
// agree or Digest logins are refused.
const QByteArray realm = QByteArrayLiteral("ombrel-test");
const QByteArray modules = QByteArrayLiteral("/usr/lib/apache2/modules");

} // namespace

DavServer::DavServer() = default;

DavServer::~DavServer()
{
    // m_httpd is null when start() was never called or failed before launching httpd.
    if (m_httpd && m_httpd->state() != QProcess::NotRunning) {
        m_httpd->terminate();
        // Terminate first, and kill only after 5 s without exiting; the last wait reaps the killed
        // process.
        if (!m_httpd->waitForFinished(5000))
            m_httpd->kill();
        m_httpd->waitForFinished(2000);
    }
    // Names that are not UTF-8, which QDir cannot remove.
    if (m_dir.autoRemove())
        QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), QStringLiteral("--"), m_dir.path() });
}

QByteArray DavServer::uri() const
{
    return "dav://" + user().toUtf8() + "@127.0.0.1:" + QByteArray::number(m_port) + "/";
}

bool DavServer::start(QString *why)
{
    // why must point somewhere, because it is written on every failure.
    const auto fail = [why](const QString &reason) {
        *why = reason;
        return false;
    };
    // Only httpd and the two modules most often left uninstalled are checked; the other modules
    // loaded below are assumed present.
    for (const QByteArray &file : { QByteArray("/usr/sbin/apache2"), modules + "/mod_dav_fs.so", modules + "/mod_auth_digest.so" }) {
        if (!QFile::exists(QFile::decodeName(file)))
            return fail(QStringLiteral("%1 is not installed").arg(QFile::decodeName(file)));
    }
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // Setting OMBREL_KEEP_DAV_SERVER keeps the folder for inspection, and the destructor's rm also
    // skips it then.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("OMBREL_KEEP_DAV_SERVER"));
    const QByteArray dir = QFile::encodeName(m_dir.path());
    m_served = dir + "/served";
    if (!QDir().mkpath(QFile::decodeName(m_served)) || !QDir().mkpath(QFile::decodeName(dir + "/run")))
        return fail(QStringLiteral("cannot make the server's folders"));
    // Run by root, httpd serves as "nobody", who must read and write there like its owner.
    const bool root = ::geteuid() == 0;
    // mkpath made the folders under the old umask, so they are opened up explicitly as well.
    if (root) {
        ::umask(0);
        for (const QByteArray &folder : { dir, m_served, dir + "/run" })
            ::chmod(folder.constData(), 0777);
    }

    // HA1 of Digest authentication: the hex MD5 of "user:realm:password", with the password as
    // UTF-8 bytes, so a client must hash those same bytes.
    const QByteArray digest
        = QCryptographicHash::hash(user().toUtf8() + ":" + realm + ":" + password().toUtf8(), QCryptographicHash::Md5).toHex();
    m_port = LoopbackServers::freePort();
    QByteArray config = "ServerRoot " + dir + "\nServerName 127.0.0.1\nListen 127.0.0.1:" + QByteArray::number(m_port) + "\nPidFile " + dir
        + "/run/httpd.pid\nDefaultRuntimeDir " + dir + "/run\nErrorLog " + dir + "/error.log\nLogLevel warn\n";
    // Each name becomes, for example, "LoadModule dav_fs_module
    // /usr/lib/apache2/modules/mod_dav_fs.so".
    for (const char *module : { "mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_digest", "dav", "dav_fs" })
        config += "LoadModule " + QByteArray(module) + "_module " + modules + "/mod_" + module + ".so\n";
    // Only root can switch users, so a non-root httpd keeps running as the test's own user.
    if (root)
        config += "User nobody\nGroup nogroup\n";
    // mod_dav needs DavLockDB to hold its locks; "Require valid-user" makes every request under
    // the served folder authenticate.
    config += "DavLockDB " + dir + "/run/davlock\nDocumentRoot " + m_served + "\n<Directory " + m_served
        + ">\n  Dav On\n  AuthType Digest\n  AuthName " + realm + "\n  AuthUserFile " + dir
        + "/digest\n  Require valid-user\n</Directory>\n";
    if (!LoopbackServers::writeText(m_dir.filePath(QStringLiteral("httpd.conf")), config)
        || !LoopbackServers::writeText(m_dir.filePath(QStringLiteral("digest")), user().toUtf8() + ":" + realm + ":" + digest + "\n"))
        return fail(QStringLiteral("cannot write the server's files"));

    m_httpd = std::make_unique<QProcess>();
    // httpd's own output goes straight to the test's stdout and stderr.
    m_httpd->setProcessChannelMode(QProcess::ForwardedChannels);
    // -DFOREGROUND keeps httpd as the process QProcess started, so its state and the destructor's
    // terminate reach the server itself.
    m_httpd->start(QStringLiteral("/usr/sbin/apache2"),
        { QStringLiteral("-f"), m_dir.filePath(QStringLiteral("httpd.conf")), QStringLiteral("-DFOREGROUND") });
    if (!m_httpd->waitForStarted(5000))
        return fail(QStringLiteral("httpd did not start"));
    // Poll every 50 ms for up to 10 s; an httpd that exited, for instance on a bad configuration,
    // ends the wait early.
    for (QDeadlineTimer ready(10000); !ready.hasExpired(); QThread::msleep(50)) {
        if (LoopbackServers::listening(m_port))
            return true;
        if (m_httpd->state() != QProcess::Running)
            break;
    }
    // The error log, if any, explains why the port never opened.
    QFile log(m_dir.filePath(QStringLiteral("error.log")));
    log.open(QIODevice::ReadOnly);
    return fail(QStringLiteral("httpd did not listen: %1").arg(QString::fromUtf8(log.readAll())));
}
