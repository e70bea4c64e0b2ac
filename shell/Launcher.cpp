/*
 * Starts programs and opens files through GIO. A path becomes a file URI for its default handler,
 * while an executable regular file is spawned directly or, with a .desktop suffix, launched as a
 * desktop entry. Each call returns whether the launch started, and GIO's error details are cleared
 * unused.
 */
#include "Launcher.h"

#include "GioHeaders.h"
#include "RawPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

namespace {

// Shared by both desktop-entry paths; a null info, as when no entry could be loaded, returns
// false.
bool launchInfo(GAppInfo *info)
{
    if (!info)
        return false;
    GError *error = nullptr;
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    const bool ok = g_app_info_launch(info, nullptr, context.get(), &error);
    g_clear_error(&error);
    return ok;
}

} // namespace

bool Launcher::openUri(const QByteArray &uri)
{
    if (uri.isEmpty())
        return false;
    GError *error = nullptr;
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    const bool ok = g_app_info_launch_default_for_uri(uri.constData(), context.get(), &error);
    g_clear_error(&error);
    return ok;
}

bool Launcher::openPath(const QByteArray &path)
{
    // A NUL inside the bytes would end the C string early and name another path, so such input is
    // refused.
    if (path.isEmpty() || path.contains('\0'))
        return false;
    GError *error = nullptr;
    GPtr<char> uri(g_filename_to_uri(path.constData(), nullptr, &error));
    g_clear_error(&error);
    if (!uri)
        return false;
    return openUri(QByteArray(uri.get()));
}

bool Launcher::runPath(const QByteArray &path)
{
    if (path.isEmpty() || path.contains('\0'))
        return false;
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    // Example: an executable /opt/tool is spawned in its own folder, while the same file without
    // X_OK, or a folder, goes to its default handler. A .desktop file is launched as an entry only
    // when it is executable.
    const bool executable = S_ISREG(st.st_mode) && ::access(path.constData(), X_OK) == 0;
    if (executable && path.endsWith(".desktop"))
        return launchDesktopEntry(path);
    if (executable)
        return runExecutable(path, RawPath::directory(path));
    return openPath(path);
}

bool Launcher::launchDesktopEntry(const QByteArray &path)
{
    if (path.contains('\0'))
        return false;
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.constData()));
    return launchInfo(G_APP_INFO(info.get()));
}

bool Launcher::launchDesktopId(const QByteArray &desktopId)
{
    if (desktopId.contains('\0'))
        return false;
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new(desktopId.constData()));
    return launchInfo(G_APP_INFO(info.get()));
}

bool Launcher::runExecutable(const QByteArray &path, const QByteArray &workingDirectory)
{
    if (path.contains('\0') || workingDirectory.contains('\0'))
        return false;
    QByteArray program = path;
    // argv holds only the program, so it starts with no arguments; the copy gives the non-const
    // buffer that argv needs.
    char *argv[] = { program.data(), nullptr };
    GError *error = nullptr;
    // No G_SPAWN_SEARCH_PATH: the path is the program itself, never looked up or parsed.
    const bool ok
        = g_spawn_async(workingDirectory.constData(), argv, nullptr, G_SPAWN_STDIN_FROM_DEV_NULL, nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
    return ok;
}

} // namespace Shell
