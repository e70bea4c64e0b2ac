#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QMimeType>
#include <QString>

namespace Shell {

/// Icons and MIME types of namespace items. A file's type comes from its name only (glob patterns
/// of shared-mime-info, cached by the name's extension), never from its content; icons come from
/// the icon theme: the type's icon, then its generic icon, then the fallbacks shipped with the
/// program.
///
/// Everything here is called from the UI thread only.
class IconProvider
{
public:
    /// The icons shipped with the program, for when the theme has none.
    enum class Fallback { Folder, File, Computer, Drive, Printer, Font, Applet, Trash, Home, Desktop };

    /// Makes theme icons resolvable where the desktop sets no theme (or only "hicolor", where
    /// nothing resolves) or no search path, as under the offscreen platform: the application calls
    /// this once at start, after creating its application object.
    static void setUpTheme();

    /// The theme's icon @p name, else the shipped @p fallback.
    static QIcon themed(const QString &name, Fallback fallback);
    /// The shipped icon @p fallback.
    static QIcon fallback(Fallback fallback);
    static QIcon folderIcon();
    static QIcon openFolderIcon();

    /// A slot in the cache of file types by name: store it per item, resolve it with mimeTypeOf /
    /// iconOf. Slots are small, positive and stay valid for the life of the process.
    static int slotForFileName(QByteArrayView rawName);
    static QMimeType mimeTypeOf(int slot);
    static QIcon iconOf(int slot);

    /// The MIME type of a file by its name only.
    static QMimeType mimeTypeForFileName(QByteArrayView rawName);
    /// What a person calls a file of @p type, in Russian: the type's own description where the
    /// shared MIME database has a Russian one, else "Файл DESKTOP" after its usual suffix.
    static QString typeName(const QMimeType &type);
    /// The icon of a file by its name only.
    static QIcon iconForFileName(QByteArrayView rawName);
    /// The icon for the MIME type @p name ("text/plain"); the file fallback when it has none.
    static QIcon iconForMimeType(const QString &name);
};

} // namespace Shell
