/*
 * Sets up a recording default application under private XDG folders. The constructor points the
 * variables at its own TempTrees and writes three files: the recording script, a desktop entry
 * that runs it, and a mimeapps.list naming that entry for each MIME type. record(),
 * workingDirectory() and clearRecord() then read and reset what the script leaves in the state
 * folder.
 */
#include "RecordingHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

RecordingHandler::RecordingHandler(const QStringList &mimeTypes)
    : m_data({ "applications/" })
{
    qputenv("XDG_DATA_HOME", m_data.path());
    qputenv("XDG_CONFIG_HOME", m_config.path());
    const QByteArray record = m_state.path("record");
    writeFile(recorderPath(),
        "#!/bin/sh\npwd -P > '" + record + ".cwd'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n", 0755);
    writeFile(m_data.path("applications/recorder.desktop"),
        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorderPath()
            + " %f\nMimeType=" + mimeTypes.join(QLatin1Char(';')).toUtf8() + ";\n");
    QByteArray defaults = "[Default Applications]\n";
    for (const QString &type : mimeTypes)
        defaults += type.toUtf8() + "=recorder.desktop\n";
    writeFile(m_config.path("mimeapps.list"), defaults);
}

QByteArray RecordingHandler::record() const
{
    return m_state.read("record");
}

QByteArray RecordingHandler::workingDirectory() const
{
    return m_state.read("record.cwd").trimmed();
}

void RecordingHandler::clearRecord()
{
    ::unlink(m_state.path("record").constData());
    ::unlink(m_state.path("record.cwd").constData());
}

bool RecordingHandler::writeFile(const QByteArray &path, const QByteArray &content, unsigned mode)
{
    // Raw calls: QFile would decode the name and miss one that is not UTF-8.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size());
    ::close(fd);
    // open's 0600 is reduced by the umask but chmod's mode is not, so the bits in mode are kept
    // exactly.
    return written && ::chmod(path.constData(), mode) == 0;
}

} // namespace TestSupport
