/*
 * Mounts a scratch file system on mnt/ inside a temporary folder. The constructor stops at the
 * first failing step and leaves its reason in m_failure. Only a complete mount sets m_mounted,
 * which the destructor checks before unmounting. A tmpfs goes through mount(2) directly, and an
 * ext4 image made beside mnt/ goes through the mkfs.ext4 and mount tools.
 */
#include "ScratchMount.h"

#include <QProcess>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

bool runTool(const QString &program, const QStringList &arguments, QString *failure)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that runs past 30 seconds, crashes or exits non-zero counts as failed, and its
    // standard error becomes the reason.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *failure = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

} // namespace

ScratchMount::ScratchMount(Kind kind, qint64 tmpfsBytes)
{
    if (!m_dir.isValid() || ::mkdir(path().constData(), 0755) != 0) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    if (kind == Kind::Tmpfs) {
        if (::mount("ombrel-test", path().constData(), "tmpfs", 0, ("size=" + QByteArray::number(tmpfsBytes)).constData()) != 0) {
            m_failure = QStringLiteral("mount(2) of a tmpfs failed: %1").arg(QString::fromLocal8Bit(::strerror(errno)));
            return;
        }
    } else {
        const QString image = m_dir.filePath(QStringLiteral("fs.img"));
        QFile file(image);
        // 32 << 20 is 33,554,432 bytes, so resize makes a 32 MiB file without writing its content.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(32 << 20)) {
            m_failure = QStringLiteral("cannot make an image file");
            return;
        }
        file.close();
        if (!runTool(QStringLiteral("mkfs.ext4"), { QStringLiteral("-q"), image }, &m_failure)
            || !runTool(
                QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("loop"), image, QFile::decodeName(path()) }, &m_failure))
            return;
    }
    m_mounted = true;
}

ScratchMount::~ScratchMount()
{
    if (m_mounted)
        ::umount2(path().constData(), MNT_DETACH);
}
