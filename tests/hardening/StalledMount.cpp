/*
 * Runs a FUSE helper process mounted on "mnt" inside a temporary folder. mount() starts the
 * program named by OMBREL_STALLEDFS and polls the mount table until the mount point appears.
 * stop() ends the process and detaches any mount left behind, and the destructor calls stop().
 * isMounted() reads /proc/self/mountinfo as text, so no check ever touches the possibly hanging
 * mount. Failures are kept as text in m_error.
 */
#include "StalledMount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <sys/mount.h>
#include <unistd.h>

StalledMount::~StalledMount()
{
    stop();
}

QByteArray StalledMount::parentPath() const
{
    return QFile::encodeName(m_dir.path());
}

QByteArray StalledMount::mountPoint() const
{
    return parentPath() + "/mnt";
}

bool StalledMount::isMounted(const QByteArray &path)
{
    // Read the table as text: nothing here may touch the mount itself.
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    QByteArray escaped = path;
    // mountinfo writes these characters as octal escapes, so the path is escaped the same way
    // before the bytes are compared. The backslash is replaced first, so the backslashes added by
    // the later replacements are not doubled. For example, "/tmp/a b" becomes "/tmp/a\040b".
    escaped.replace("\\", "\\134").replace(" ", "\\040").replace("\t", "\\011").replace("\n", "\\012");
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The fifth field, index 4, is the mount point. The size check skips short lines, such as
        // the empty line after the final newline.
        if (fields.size() > 4 && fields.at(4) == escaped)
            return true;
    }
    return false;
}

bool StalledMount::mount(Mode mode)
{
    // Without read and write access to /dev/fuse nothing can mount, so the caller gets a reason it
    // can skip on.
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_error = QStringLiteral("/dev/fuse is missing or not usable here");
        return false;
    }
    if (!m_dir.isValid() || !QDir().mkpath(QFile::decodeName(mountPoint()))) {
        m_error = QStringLiteral("cannot make a mount point");
        return false;
    }
    // Merged channels make readAll() below return the helper's error output as well.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(OMBREL_STALLEDFS),
        { mode == Mode::Listing ? QStringLiteral("listing") : QStringLiteral("all"), QFile::decodeName(mountPoint()) });
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start the FUSE program: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // Polls every 20 ms for up to 10 s. If the helper exits or the deadline passes, it is killed
    // and its output becomes the error.
    while (!isMounted(mountPoint())) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired()) {
            m_process.kill();
            m_process.waitForFinished(2000);
            m_error = QStringLiteral("cannot mount FUSE: ") + QString::fromLocal8Bit(m_process.readAll()).trimmed();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void StalledMount::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // terminate() sends SIGTERM, on which the helper unmounts and ends. kill() is the fallback
        // after 5 s.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // A file system that died without unmounting leaves its mount point unusable: detach it.
    if (m_dir.isValid() && isMounted(mountPoint()))
        ::umount2(mountPoint().constData(), MNT_DETACH);
}
