/*
 * Starts programs and opens files through GIO, reducing every outcome to a bool and discarding
 * GIO's error text. runPath() picks a route from what stat() and access() report: an executable
 * .desktop file goes to launchDesktopEntry(), another executable file to runExecutable() in its
 * own folder, anything else to openPath(). Each launch builds its own launch context, and byte
 * strings are checked for an embedded NUL first, since GIO reads them as C strings that would end
 * there.
 */
#include "Launcher.h"

#include "GioHeaders.h"
#include "RawPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

namespace {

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

// Runs in the child between fork and exec: only async-signal-safe calls here.
void changeDirectory(gpointer directory)
{
    // The result is ignored: if chdir fails, the program starts in the directory inherited from
    // this process.
    [[maybe_unused]] const int rc = ::chdir(static_cast<const char *>(directory));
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
    if (path.isEmpty() || path.contains('\0'))
        return false;
    GError *error = nullptr;
    GPtr<char> uri(g_filename_to_uri(path.constData(), nullptr, &error));
    g_clear_error(&error);
    // g_filename_to_uri accepts only an absolute path, so a relative one fails here.
    if (!uri)
        return false;
    // The default handler for the file's type, as mimeapps.list says (the type may be read from
    // the content here: this is one file the user chose, not a listing).
    GObjectPtr<GFile> file(g_file_new_for_path(path.constData()));
    GObjectPtr<GAppInfo> handler(g_file_query_default_handler(file.get(), nullptr, &error));
    g_clear_error(&error);
    if (!handler)
        return false;
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    GList uris = { uri.get(), nullptr, nullptr };
    bool ok = false;
    auto *desktopInfo = G_IS_DESKTOP_APP_INFO(handler.get()) ? G_DESKTOP_APP_INFO(handler.get()) : nullptr;
    GPtr<char> entryDirectory(desktopInfo ? g_desktop_app_info_get_string(desktopInfo, "Path") : nullptr);
    if (desktopInfo && !entryDirectory) {
        // The program starts in the item's own folder, unless its desktop entry names one.
        QByteArray directory = RawPath::directory(path);
        // The child gets its copy of directory's bytes at fork, inside this call, so the local
        // buffer only has to outlive the call; G_SPAWN_SEARCH_PATH lets the Exec program be found
        // on PATH.
        ok = g_desktop_app_info_launch_uris_as_manager(
            desktopInfo, &uris, context.get(), G_SPAWN_SEARCH_PATH, changeDirectory, directory.data(), nullptr, nullptr, &error);
    } else {
        // Entries with their own Path and handlers that are not desktop entries launch the generic
        // way, leaving the working directory to GIO.
        ok = g_app_info_launch_uris(handler.get(), &uris, context.get(), &error);
    }
    g_clear_error(&error);
    return ok;
}

bool Launcher::runPath(const QByteArray &path)
{
    if (path.isEmpty() || path.contains('\0'))
        return false;
    struct stat st;
    // stat() follows symbolic links, so a link is judged by its target, and a missing target fails
    // here.
    if (::stat(path.constData(), &st) != 0)
        return false;
    // Folders and files this process may not execute fall through to openPath.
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

bool Launcher::launchDesktopIdWithUri(const QByteArray &desktopId, const QByteArray &uri)
{
    if (desktopId.contains('\0') || uri.isEmpty() || uri.contains('\0'))
        return false;
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new(desktopId.constData()));
    if (!info)
        return false;
    GList uris = { const_cast<char *>(uri.constData()), nullptr, nullptr };
    GError *error = nullptr;
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    const bool ok = g_app_info_launch_uris(G_APP_INFO(info.get()), &uris, context.get(), &error);
    g_clear_error(&error);
    return ok;
}

bool Launcher::runExecutable(const QByteArray &path, const QByteArray &workingDirectory)
{
    if (path.contains('\0') || workingDirectory.contains('\0'))
        return false;
    // The copy gives argv a writable char array, as g_spawn_async's signature requires.
    QByteArray program = path;
    char *argv[] = { program.data(), nullptr };
    GError *error = nullptr;
    // No G_SPAWN_SEARCH_PATH: the path is the program itself, never looked up or parsed.
    const bool ok
        = g_spawn_async(workingDirectory.constData(), argv, nullptr, G_SPAWN_STDIN_FROM_DEV_NULL, nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
    return ok;
}

} // namespace Shell
