#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// A FUSE file system that stops answering (tests/hardening/StalledFileSystem.cpp), mounted on a
/// folder inside a temporary folder for the length of a test.
class StalledMount
{
public:
    enum class Mode { Listing, Everything };

    StalledMount() = default;
    ~StalledMount();

    /// Mounts it; false, with the reason in error(), when this machine cannot mount FUSE.
    bool mount(Mode mode);
    /// Stops the file system: every blocked request fails and the folder is unmounted.
    void stop();

    /// The temporary folder that holds the mount point (a local folder).
    QByteArray parentPath() const;
    /// The mount point, "<parentPath>/mnt".
    QByteArray mountPoint() const;
    QString error() const { return m_error; }

    /// Whether @p path is a mount point in this process's mount table.
    static bool isMounted(const QByteArray &path);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
};
