/*
 * Decides from a .desktop file's name and its executable mark whether the file acts as a launcher,
 * then reads its name and icon with GLib's key-file parser.
 */
#include "TrustedLauncher.h"

#include "GioHeaders.h"
#include "IconProvider.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

bool TrustedLauncher::mayBeLauncher(QByteArrayView name)
{
    // ".desktop" is 8 bytes long, so a name that is only the suffix is rejected.
    return name.endsWith(".desktop") && name.size() > 8;
}

std::optional<TrustedLauncher> TrustedLauncher::read(const QByteArray &path)
{
    struct stat st;
    // stat() follows a link, so a link to an executable entry counts; access() checks execute
    // permission for this process.
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.constData(), X_OK) != 0)
        return std::nullopt;
    GKeyFile *file = g_key_file_new();
    std::optional<TrustedLauncher> launcher;
    static constexpr char group[] = "Desktop Entry";
    if (g_key_file_load_from_file(file, path.constData(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        char *type = g_key_file_get_string(file, group, "Type", nullptr);
        char *name = g_key_file_get_locale_string(file, group, "Name", "ru", nullptr);
        char *icon = g_key_file_get_string(file, group, "Icon", nullptr);
        if (type && qstrcmp(type, "Application") == 0 && name && *name) {
            launcher = TrustedLauncher { QString::fromUtf8(name), {} };
            const QString iconName = icon ? QString::fromUtf8(icon) : QString();
            // An absolute Icon is loaded as a file. When that gives a null icon, the themed lookup
            // is used instead, and application-x-executable is used when there is no Icon.
            if (iconName.startsWith(QLatin1Char('/')))
                launcher->icon = QIcon(iconName);
            if (launcher->icon.isNull())
                launcher->icon = IconProvider::themed(
                    iconName.isEmpty() ? QStringLiteral("application-x-executable") : iconName, IconProvider::Fallback::File);
        }
        g_free(type);
        g_free(name);
        g_free(icon);
    }
    g_key_file_free(file);
    return launcher;
}

} // namespace Shell
