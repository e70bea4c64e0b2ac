#include "GvfsListing.h"

#include "GioHeaders.h"
#include "MountInfo.h"

namespace Shell {

bool GvfsListing::isInFuseView(const QByteArray &path, const QByteArray &runtimeDir)
{
    return !runtimeDir.isEmpty() && Base::MountInfo::isWithin(path, runtimeDir + "/gvfs") && path != runtimeDir + "/gvfs";
}

std::optional<std::vector<GvfsListing::Child>> GvfsListing::read(const QByteArray &path)
{
    GVfs *vfs = g_vfs_get_default();
    if (!vfs || !g_vfs_is_active(vfs) || !isInFuseView(path, g_get_user_runtime_dir()))
        return std::nullopt;
    // GVfs's client maps a path of its FUSE view back to the remote location.
    GObjectPtr<GFile> folder(g_vfs_get_file_for_path(vfs, path.constData()));
    if (!folder || g_file_is_native(folder.get()))
        return std::nullopt;
    GError *error = nullptr;
    // Following links gives a link's target type; a broken link comes back as the link itself.
    GObjectPtr<GFileEnumerator> enumerator(g_file_enumerate_children(folder.get(),
        G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_IS_SYMLINK, G_FILE_QUERY_INFO_NONE,
        nullptr, &error));
    if (!enumerator) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::vector<Child> children;
    while (GFileInfo *info = g_file_enumerator_next_file(enumerator.get(), nullptr, &error)) {
        Child child;
        child.name = g_file_info_get_name(info);
        const GFileType type = g_file_info_get_file_type(info);
        child.link = g_file_info_get_is_symlink(info);
        child.broken = type == G_FILE_TYPE_SYMBOLIC_LINK;
        child.type = type == G_FILE_TYPE_DIRECTORY ? Type::Folder : type == G_FILE_TYPE_SPECIAL ? Type::Special : Type::File;
        g_object_unref(info);
        if (!child.name.isEmpty() && child.name != "." && child.name != "..")
            children.push_back(std::move(child));
    }
    if (error) {
        // Part of a listing is no listing: let the FUSE path have its say.
        g_clear_error(&error);
        return std::nullopt;
    }
    return children;
}

} // namespace Shell
