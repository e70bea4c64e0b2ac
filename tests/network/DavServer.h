#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A private WebDAV server on 127.0.0.1: Apache's httpd with mod_dav on a free port, its own
/// configuration, and Digest authentication for one user, so that mounting it asks for a password.
/// GVfs's daemon is not started here: SftpServer starts it for the session.
///
/// httpd run by root serves as "nobody": the served folder is open to it, and start() clears the
/// process's umask so the folders and files a test makes there are too.
class DavServer
{
public:
    DavServer();
    ~DavServer();

    /// Starts httpd; false with @p why when it cannot start here.
    bool start(QString *why);
    /// The folder the server serves (its files are the test's to make).
    QByteArray served() const { return m_served; }
    /// The address of the served folder's root: dav://user@127.0.0.1:port/.
    QByteArray uri() const;
    QString user() const { return QStringLiteral("anna"); }
    QString password() const { return QStringLiteral("пароль для dav"); }
    int port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QByteArray m_served;
    int m_port = 0;
    std::unique_ptr<QProcess> m_httpd;
};
