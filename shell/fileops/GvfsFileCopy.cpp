#include "GvfsFileCopy.h"

#include "GioHeaders.h"
#include "GvfsListing.h"

#include <cerrno>
#include <optional>

namespace Shell {

namespace {

// The GVfs file for a path, the remote location itself for a path of the FUSE view.
GFile *fileFor(const QByteArray &path)
{
    return g_vfs_get_file_for_path(g_vfs_get_default(), path.constData());
}

int errnoOf(int code)
{
    switch (code) {
    case G_IO_ERROR_NOT_FOUND:
        return ENOENT;
    case G_IO_ERROR_EXISTS:
        return EEXIST;
    case G_IO_ERROR_IS_DIRECTORY:
        return EISDIR;
    case G_IO_ERROR_NOT_DIRECTORY:
        return ENOTDIR;
    case G_IO_ERROR_NO_SPACE:
        return ENOSPC;
    case G_IO_ERROR_PERMISSION_DENIED:
        return EACCES;
    case G_IO_ERROR_READ_ONLY:
        return EROFS;
    case G_IO_ERROR_FILENAME_TOO_LONG:
        return ENAMETOOLONG;
    case G_IO_ERROR_INVALID_FILENAME:
        return EINVAL;
    case G_IO_ERROR_NOT_SUPPORTED:
        return ENOTSUP;
    case G_IO_ERROR_TIMED_OUT:
        return ETIMEDOUT;
    case G_IO_ERROR_BUSY:
        return EBUSY;
    case G_IO_ERROR_CONNECTION_REFUSED:
        return ECONNREFUSED;
    default:
        return 0;
    }
}

struct CopyState
{
    const GvfsFileCopy::Progress *progress;
    GCancellable *cancellable;
};

void onProgress(goffset copied, goffset /*total*/, gpointer data)
{
    auto *state = static_cast<CopyState *>(data);
    if (*state->progress && !(*state->progress)(qint64(copied)))
        g_cancellable_cancel(state->cancellable);
}

// A file's length and time of change, as GVfs reports them now (fresh from the server, where
// the FUSE view may still show what it saw earlier).
struct Version
{
    qint64 size = -1;
    quint64 modified = 0;
    quint32 modifiedUsec = 0;
    bool operator==(const Version &) const = default;
};

std::optional<Version> versionOf(GFile *file)
{
    GObjectPtr<GFileInfo> info(
        g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_SIZE "," G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC,
            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr));
    if (!info)
        return std::nullopt;
    return Version { qint64(g_file_info_get_size(info.get())), g_file_info_get_attribute_uint64(info.get(), G_FILE_ATTRIBUTE_TIME_MODIFIED),
        g_file_info_get_attribute_uint32(info.get(), G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC) };
}

} // namespace

bool GvfsFileCopy::isNeeded(const QByteArray &source, const QByteArray &target)
{
    const QByteArray runtime = g_get_user_runtime_dir();
    if (!GvfsListing::isInFuseView(source, runtime) && !GvfsListing::isInFuseView(target, runtime))
        return false;
    GVfs *vfs = g_vfs_get_default();
    return vfs && g_vfs_is_active(vfs);
}

GvfsFileCopy::Result GvfsFileCopy::copy(const QByteArray &source, const QByteArray &target, const Progress &progress)
{
    GObjectPtr<GFile> from(fileFor(source));
    GObjectPtr<GFile> to(fileFor(target));
    GObjectPtr<GCancellable> cancellable(g_cancellable_new());
    CopyState state { &progress, cancellable.get() };
    GError *error = nullptr;
    // No G_FILE_COPY_OVERWRITE: GVfs refuses a target that exists, on the server's side.
    const GFileCopyFlags flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA);
    Result result;
    const std::optional<Version> before = versionOf(from.get());
    if (g_file_copy(from.get(), to.get(), flags, cancellable.get(), onProgress, &state, &error)) {
        const std::optional<Version> after = versionOf(from.get());
        const std::optional<Version> copied = versionOf(to.get());
        result.size = copied ? copied->size : -1;
        result.changed = !before || !after || !copied || *before != *after || copied->size != after->size;
        return result;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        result.cancelled = true;
    } else {
        result.failed = true;
        result.error = error && error->domain == G_IO_ERROR ? errnoOf(error->code) : 0;
        result.reason = QString::fromUtf8(error ? error->message : "");
        if (result.error == 0 && result.reason.isEmpty())
            result.error = EIO;
    }
    g_clear_error(&error);
    return result;
}

} // namespace Shell
