/*
 * Joins two lists into one index space: the fixed virtual items come first, at indices below
 * fixedCount(), and the desktop directory's items follow, handed to m_files with their index
 * shifted down by that count. m_directory is resolved once, in the constructor; enumerate rebuilds
 * both lists. Element-based calls handle the virtual elements themselves and pass everything else
 * to a temporary FileSystemFolder rooted at the directory, which carries the desktop's own id.
 */
#include "DesktopFolder.h"

#include "ComputerFolder.h"
#include "FileSystemFolder.h"
#include "GioHeaders.h"
#include "HomeFolder.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"
#include "NetworkFolder.h"
#include "RawPath.h"
#include "TrashFolder.h"
#include "VirtualItems.h"

#include <cstdlib>
#include <sys/stat.h>

namespace Shell {

namespace {

// realpath with a null buffer allocates its result. The function gives an empty array when the
// path cannot be resolved, for example when it is missing.
QByteArray realPath(const QByteArray &path)
{
    GPtr<char> resolved(::realpath(path.constData(), nullptr));
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

} // namespace

DesktopFolder::DesktopFolder()
    : ShellFolder(ItemIdList())
    , m_directory(desktopDirectory())
{ }

DesktopFolder::~DesktopFolder() = default;

// The configured path must exist as a directory. Both it and the home path are resolved, so a
// desktop directory that leads back to home, even through a symbolic link, gives nullopt and
// home's contents are not listed twice. The unresolved path is what gets returned.
std::optional<QByteArray> DesktopFolder::desktopDirectory()
{
    const char *configured = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
    if (!configured || !*configured)
        return std::nullopt;
    QByteArray path(configured);
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const QByteArray resolved = realPath(path);
    if (resolved.isEmpty() || resolved == realPath(VirtualItems::homePath()))
        return std::nullopt;
    return path;
}

void DesktopFolder::enumerate(ObjectTypes types)
{
    // Both parts are rebuilt. When Folders is not requested, only the directory's items remain.
    m_fixed.clear();
    m_files.reset();
    if (types & ObjectType::Folders) {
        // The fixed items, always first, in this order.
        // Further desktop items (the trash's folder, when it plugs in) need no change here.
        const std::string_view tags[] = { ItemElements::Computer, ItemElements::Home, ItemElements::Network, ItemElements::Trash };
        int position = 0;
        for (std::string_view tag : tags) {
            const QByteArray element = ItemElements::element(tag);
            // Keys 0 to 3 keep the order Computer, Home, Network, Trash. VirtualItems::info is
            // dereferenced for these four tags, the same four childInfo accepts.
            m_fixed.append(FixedChild { element, NaturalOrderKey::fixedKey(position++), *VirtualItems::info(element) });
        }
    }
    if (m_directory) {
        // A new folder is made on each enumerate with the same empty id the desktop has, so its
        // children are addressed as the desktop's children. It gets the same type filter.
        m_files = std::make_unique<FileSystemFolder>(ItemIdList(), *m_directory);
        m_files->enumerate(types);
    }
}

qsizetype DesktopFolder::count() const
{
    // For example, 4 fixed items and 10 files give 14; index 5 then maps to file index 1.
    return fixedCount() + (m_files ? m_files->count() : 0);
}

QByteArray DesktopFolder::childElement(qsizetype i) const
{
    // The index accessors assume m_files exists whenever i >= fixedCount(). This holds for indices
    // below count().
    return i < fixedCount() ? m_fixed[i].element : m_files->childElement(i - fixedCount());
}

QString DesktopFolder::displayName(qsizetype i) const
{
    return i < fixedCount() ? m_fixed[i].info.displayName : m_files->displayName(i - fixedCount());
}

ItemAttributes DesktopFolder::attributes(qsizetype i) const
{
    return i < fixedCount() ? m_fixed[i].info.attributes : m_files->attributes(i - fixedCount());
}

bool DesktopFolder::hasSubfolders(qsizetype i) const
{
    // Fixed items always report subfolders, without checking, so no virtual folder is opened just
    // to decide whether to draw an expand mark.
    return i < fixedCount() ? true : m_files->hasSubfolders(i - fixedCount());
}

QByteArrayView DesktopFolder::sortKey(qsizetype i) const
{
    return i < fixedCount() ? QByteArrayView(m_fixed[i].key) : m_files->sortKey(i - fixedCount());
}

QIcon DesktopFolder::icon(qsizetype i) const
{
    return i < fixedCount() ? m_fixed[i].info.icon : m_files->icon(i - fixedCount());
}

QIcon DesktopFolder::openIcon(qsizetype i) const
{
    return i < fixedCount() ? m_fixed[i].info.openIcon : m_files->openIcon(i - fixedCount());
}

std::optional<ColumnInfo> DesktopFolder::columnDetailsEx(int column) const
{
    // The file system's columns are used, so fixed items fill only the name and type columns and
    // leave the rest empty.
    return FileSystemFolder::fileSystemColumn(column);
}

QString DesktopFolder::detailsEx(qsizetype i, int column) const
{
    if (i < 0 || i >= count())
        return {};
    if (i >= fixedCount())
        return m_files->detailsEx(i - fixedCount(), column);
    if (column == FileSystemFolder::NameColumn)
        return m_fixed[i].info.displayName;
    if (column == FileSystemFolder::TypeColumn)
        return QStringLiteral("Системная папка");
    return {};
}

std::optional<FileDetails> DesktopFolder::fileDetails(qsizetype i, int *errorCode) const
{
    // Fixed items have no file details. The error code 0 tells the caller nothing failed: there is
    // simply nothing to report.
    if (i >= fixedCount() && m_files)
        return m_files->fileDetails(i - fixedCount(), errorCode);
    if (errorCode)
        *errorCode = 0;
    return std::nullopt;
}

std::unique_ptr<ShellFolder> DesktopFolder::bindToChild(const QByteArray &element) const
{
    using namespace ItemElements;
    if (is(element, Computer))
        return std::make_unique<ComputerFolder>(id().child(element));
    if (is(element, Home)) {
        struct stat st;
        // Home binds only while the home path is a directory; otherwise null, like an unknown
        // element.
        if (::stat(VirtualItems::homePath().constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return nullptr;
        return std::make_unique<HomeFolder>(id().child(element));
    }
    if (is(element, ItemElements::Network))
        return std::make_unique<NetworkFolder>(id().child(element));
    if (is(element, ItemElements::Trash))
        return std::make_unique<TrashFolder>(id().child(element));
    // Anything that is not one of the four virtual items must be a valid raw name inside the
    // desktop directory.
    if (!m_directory || !RawPath::isValidName(element))
        return nullptr;
    // A folder in the desktop directory: the same folder class, addressed from the desktop.
    FileSystemFolder files(id(), *m_directory);
    return files.bindToChild(element);
}

std::optional<ItemInfo> DesktopFolder::childInfo(const QByteArray &element) const
{
    if (ItemElements::isVirtual(element)) {
        using namespace ItemElements;
        // A virtual element other than these four gives nullopt; it is never passed on to the file
        // system.
        if (is(element, Computer) || is(element, Home) || is(element, Network) || is(element, ItemElements::Trash))
            return VirtualItems::info(element);
        return std::nullopt;
    }
    if (!m_directory)
        return std::nullopt;
    return FileSystemFolder(id(), *m_directory).childInfo(element);
}

std::optional<QByteArray> DesktopFolder::childPath(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::Home))
        return VirtualItems::homePath();
    if (!m_directory)
        return std::nullopt;
    return FileSystemFolder(id(), *m_directory).childPath(element);
}

bool DesktopFolder::openChild(const QByteArray &element) const
{
    // Home opens by its real path through the launcher; runChild below does the same.
    if (ItemElements::is(element, ItemElements::Home))
        return Launcher::openPath(VirtualItems::homePath());
    if (!m_directory)
        return false;
    return FileSystemFolder(id(), *m_directory).openChild(element);
}

bool DesktopFolder::runChild(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::Home))
        return Launcher::openPath(VirtualItems::homePath());
    if (!m_directory)
        return false;
    return FileSystemFolder(id(), *m_directory).runChild(element);
}

} // namespace Shell
