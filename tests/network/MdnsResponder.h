#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A private mDNS responder for discovery tests: Avahi's daemon on the loopback interface only, on
/// a system D-Bus of the test's own (DBUS_SYSTEM_BUS_ADDRESS, set for this process and so for the
/// GVfs daemons it starts afterwards), with avahi-publish announcing services. Nothing leaves the
/// machine. Needs root (the daemon will not run as anyone else) and a mount namespace of its own
/// (the daemon's pid file has a fixed place, which the machine's own daemon may hold).
class MdnsResponder
{
public:
    MdnsResponder() = default;
    ~MdnsResponder();

    /// Starts the bus and the daemon; false with @p why when they cannot run here. Call it before
    /// GVfs's daemon starts.
    bool start(QString *why);
    /// Announces a service named @p name of type @p type (such as "_sftp-ssh._tcp") on @p port,
    /// for as long as the responder runs.
    bool publish(const QString &name, const QByteArray &type, int port);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_daemon;
    QList<std::shared_ptr<QProcess>> m_published;
};
