#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Shell {

/// Starts programs for the namespace's verbs through GIO, which follows mimeapps.list and parses
/// desktop entries' Exec lines. A file name is always passed as an argument or a URI, never
/// through a shell. Failures return false and show nothing.
///
/// Everything here is called from the UI thread only.
class Launcher
{
public:
    /// Opens @p uri with the default application for its type.
    static bool openUri(const QByteArray &uri);
    /// Opens the file at raw path @p path with the default application for its type.
    static bool openPath(const QByteArray &path);
    /// The default command for a file: a desktop entry launches (when it is executable, i.e.
    /// trusted), an executable file runs in its own folder, anything else opens.
    static bool runPath(const QByteArray &path);
    /// Launches the desktop entry at @p path (a .desktop file) with no files.
    static bool launchDesktopEntry(const QByteArray &path);
    /// Launches the installed desktop entry with id @p desktopId ("org.gnome.Settings.desktop").
    static bool launchDesktopId(const QByteArray &desktopId);
    /// Launches the installed desktop entry with id @p desktopId, handing it @p uri.
    static bool launchDesktopIdWithUri(const QByteArray &desktopId, const QByteArray &uri);
    /// Runs the executable at @p path with no arguments, in @p workingDirectory.
    static bool runExecutable(const QByteArray &path, const QByteArray &workingDirectory);
};

} // namespace Shell
