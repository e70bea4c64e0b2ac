#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A private SFTP server on 127.0.0.1 (OpenSSH's sshd on a free port, with a generated host key),
/// and GVfs's daemon for this D-Bus session, whose ssh is given the test's own files: the client
/// key, a known-hosts file and a host-key alias (without it ssh trusts any key on the loopback, and
/// the host-key question would never come). ssh reads ~/.ssh from the password database, not from
/// $HOME, so the files reach it through a configuration file: GVfs runs the first "ssh" on its PATH,
/// a wrapper that adds "-F".
class SftpServer
{
public:
    SftpServer();
    ~SftpServer();

    /// Starts sshd and gvfsd; false with @p why when either cannot start here. Points the process's
    /// runtime folder (XDG_RUNTIME_DIR) at a short one of its own: call it before GLib first reads it.
    bool start(QString *why);
    /// The folder the server serves (its files are the test's to make).
    QByteArray served() const { return m_served; }
    /// The address of the served folder: sftp://user@HOST:port/<served>.
    QByteArray uri(const QByteArray &host = "127.0.0.1") const;
    /// The host key's fingerprint as ssh shows it ("SHA256:...").
    QString hostFingerprint() const { return m_fingerprint; }
    /// Makes ssh offer a key protected by @p passphrase from now on (empty: the plain key).
    bool useKeyWithPassphrase(const QByteArray &passphrase);
    /// Stops or continues the server's session processes (SIGSTOP / SIGCONT).
    void pauseSessions(bool paused);
    int port() const { return m_port; }

private:
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);
    bool writeClientConfig(const QByteArray &identity);
    QList<qint64> sessionPids() const;

    QTemporaryDir m_dir;
    QByteArray m_runtime; // the session's runtime folder, short enough for GVfs's ssh socket
    QByteArray m_served;
    int m_port = 0;
    QString m_fingerprint;
    std::unique_ptr<QProcess> m_sshd;
    std::unique_ptr<QProcess> m_gvfsd;
};
