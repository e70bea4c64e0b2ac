#pragma once

#include "TempTree.h"

#include <QByteArray>
#include <QStringList>

namespace TestSupport {

/// A recording application registered as the default handler for some MIME types: a desktop entry
/// whose Exec is a small script that appends each argument it gets, one a line, to a record file.
/// That is how a test sees what "open" launched, without starting a real application.
///
/// It points XDG_DATA_HOME and XDG_CONFIG_HOME at folders of its own, so make it before anything
/// (GLib caches them) reads those variables.
class RecordingHandler
{
public:
    explicit RecordingHandler(const QStringList &mimeTypes = { QStringLiteral("text/plain") });

    /// What the handler was started with so far: one argument a line.
    QByteArray record() const;
    /// The folder the handler last ran in (resolved, without links).
    QByteArray workingDirectory() const;
    void clearRecord();
    /// The script that records its arguments, for desktop entries of a test's own.
    QByteArray recorderPath() const { return m_data.path("record.sh"); }
    QByteArray dataHome() const { return m_data.path(); }
    QByteArray configHome() const { return m_config.path(); }

    /// Writes @p content to the raw path @p path with permissions @p mode; false on failure.
    static bool writeFile(const QByteArray &path, const QByteArray &content, unsigned mode = 0644);

private:
    TempTree m_data;
    TempTree m_config;
    TempTree m_state;
};

} // namespace TestSupport
