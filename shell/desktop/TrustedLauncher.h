#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <optional>

namespace Shell {

/// A desktop entry (".desktop" file) in a folder that the user has marked as trusted by making it
/// executable, as the freedesktop launcher convention and other file managers require: it shows
/// its own name and icon and starts its program. An entry without the mark stays a document.
struct TrustedLauncher
{
    QString name; ///< the entry's Name, in Russian where it has one
    QIcon icon;

    /// Whether @p name could be a launcher at all (a cheap test on the name, no file access).
    static bool mayBeLauncher(QByteArrayView name);
    /// The launcher at @p path (reads the file); nothing when it is not an executable, valid
    /// application entry.
    static std::optional<TrustedLauncher> read(const QByteArray &path);
};

} // namespace Shell
