/*
 * Runs a private mDNS stack for discovery tests: a dbus-daemon acting as the system bus from a
 * temporary folder, then avahi-daemon attached to it, then one avahi-publish process per announced
 * service. start() has to bring them up in that order: it waits for the bus socket to appear,
 * exports its address into this process's environment, and only then launches avahi-daemon and
 * waits for its startup line. publish() keeps every publisher it launches in m_published, and the
 * destructor stops processes in the reverse order: publishers, then the daemon, then the bus.
 */
#include "MdnsResponder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <unistd.h>

namespace {

// Unlike LoopbackServers::writeText, this one sets no permissions and does not close before
// returning; the QFile destructor closes it.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Does nothing for a process that is not running; otherwise terminate, kill after 5 s, then reap.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
}

} // namespace

MdnsResponder::~MdnsResponder()
{
    // Publishers go first, while the daemon they register with is still up.
    for (const std::shared_ptr<QProcess> &process : m_published)
        stop(*process);
    // Either pointer is null when start() failed before creating that process.
    for (std::unique_ptr<QProcess> *process : { &m_daemon, &m_bus }) {
        if (*process)
            stop(**process);
    }
}

bool MdnsResponder::start(QString *why)
{
    const auto fail = [why](const QString &reason) {
        *why = reason;
        return false;
    };
    for (const char *program : { "/usr/sbin/avahi-daemon", "/usr/bin/avahi-publish", "/usr/bin/dbus-daemon", "/usr/bin/unshare" }) {
        if (!QFile::exists(QString::fromLatin1(program)))
            return fail(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program)));
    }
    if (::geteuid() != 0)
        return fail(QStringLiteral("avahi-daemon runs as root only"));
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // The bus socket file appears only once dbus-daemon is listening, which makes its existence
    // the readiness signal.
    const QString socket = m_dir.filePath(QStringLiteral("system_bus"));
    // The bus is a system-type bus on that socket whose policy lets anyone own names and send or
    // receive; avahi is limited to IPv4 on lo, with D-Bus on and wide-area, HINFO and workstation
    // records off.
    const bool written = writeText(m_dir.filePath(QStringLiteral("bus.conf")),
                             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>system</type><listen>unix:path="
                                 + QFile::encodeName(socket)
                                 + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                                   "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
        && writeText(m_dir.filePath(QStringLiteral("avahi.conf")),
            "[server]\nhost-name=ombrel-test\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
            "[wide-area]\nenable-wide-area=no\n[publish]\npublish-hinfo=no\npublish-workstation=no\n");
    if (!written)
        return fail(QStringLiteral("cannot write the bus's and the daemon's files"));

    m_bus = std::make_unique<QProcess>();
    m_bus->start(QStringLiteral("/usr/bin/dbus-daemon"),
        { QStringLiteral("--nofork"), QStringLiteral("--config-file=") + m_dir.filePath(QStringLiteral("bus.conf")) });
    // Poll every 20 ms for up to 5 s, giving up early if dbus-daemon exits.
    for (QDeadlineTimer ready(5000); !QFile::exists(socket); QThread::msleep(20)) {
        if (ready.hasExpired() || m_bus->state() == QProcess::NotRunning)
            return fail(QStringLiteral("the private system bus did not start"));
    }
    // Set before avahi-daemon starts, so the daemon inherits the private bus address.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));

    m_daemon = std::make_unique<QProcess>();
    // Merged, so the startup line is found whichever stream it is printed on.
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    // The daemon keeps its pid file at a fixed place, where the machine's own daemon may have one:
    // in a mount namespace of its own it gets a place of its own.
    QDir().mkpath(QStringLiteral("/run/avahi-daemon"));
    // The mount is private to the new namespace, so the host's /run/avahi-daemon is untouched.
    // "sh" becomes $0 and the remaining arguments become "$@" for avahi-daemon, and exec puts the
    // daemon in the shell's place so terminate reaches it.
    m_daemon->start(QStringLiteral("/usr/bin/unshare"),
        { QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("/bin/sh"),
            QStringLiteral("-c"), QStringLiteral("mount -t tmpfs tmpfs /run/avahi-daemon && exec /usr/sbin/avahi-daemon \"$@\""),
            QStringLiteral("sh"), QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"), QStringLiteral("--no-rlimits"),
            QStringLiteral("-f"), m_dir.filePath(QStringLiteral("avahi.conf")) });
    QByteArray log;
    // Collect output until the startup line, waiting up to 100 ms per round and 10 s in all; on
    // failure the collected log becomes the reason.
    for (QDeadlineTimer ready(10000); !log.contains("Server startup complete"); m_daemon->waitForReadyRead(100)) {
        log += m_daemon->readAll();
        if (ready.hasExpired() || m_daemon->state() == QProcess::NotRunning)
            return fail(QStringLiteral("avahi-daemon did not start: %1").arg(QString::fromLocal8Bit(log.trimmed())));
    }
    return true;
}

bool MdnsResponder::publish(const QString &name, const QByteArray &type, int port)
{
    auto process = std::make_shared<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(
        QStringLiteral("/usr/bin/avahi-publish"), { QStringLiteral("-s"), name, QString::fromLatin1(type), QString::number(port) });
    // Stored before waiting, so the destructor stops even a publisher that failed to establish its
    // name.
    m_published.append(process);
    // It says so once the name is established on the network.
    QByteArray said;
    // Same wait as the daemon's: false on timeout or exit, with the process left in m_published.
    for (QDeadlineTimer ready(10000); !said.contains("Established"); process->waitForReadyRead(100)) {
        said += process->readAll();
        if (ready.hasExpired() || process->state() == QProcess::NotRunning)
            return false;
    }
    return true;
}
