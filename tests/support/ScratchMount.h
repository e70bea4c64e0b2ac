#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

/// A file system mounted on a temporary folder for the life of the object, so that tests can work
/// across two file systems: a tmpfs, or an ext4 image on a loop device (which GIO treats as a
/// user volume with its own trash, unlike tmpfs). isMounted() is false where mounting is not allowed.
class ScratchMount
{
public:
    enum class Kind { Tmpfs, Ext4 };
    /// @p tmpfsBytes: the size of a tmpfs (a tiny one fills up quickly).
    explicit ScratchMount(Kind kind = Kind::Tmpfs, qint64 tmpfsBytes = 64 << 20);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QByteArray path() const { return QFile::encodeName(m_dir.path()) + "/mnt"; }
    QString failure() const { return m_failure; }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_failure;
};
