#include "GvfsFileCopy.h"

#include "GioHeaders.h"
#include "GvfsListing.h"

#include <cerrno>
#include <optional>

namespace Shell {

namespace {

constexpr qint64 chunkBytes = 256 * 1024; // measured: larger blocks upload slower through GVfs's stream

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

namespace {

GvfsFileCopy::Result failure(GError *error)
{
    GvfsFileCopy::Result result;
    result.failed = true;
    result.error = error && error->domain == G_IO_ERROR ? errnoOf(error->code) : 0;
    result.reason = QString::fromUtf8(error ? error->message : "");
    if (result.error == 0 && result.reason.isEmpty())
        result.error = EIO;
    g_clear_error(&error);
    return result;
}

// The source's time and permissions on the copy, where the server keeps them.
void copyAttributes(GFile *from, GFile *to)
{
    GObjectPtr<GFileInfo> info(
        g_file_query_info(from, G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC "," G_FILE_ATTRIBUTE_UNIX_MODE,
            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr));
    if (info)
        g_file_set_attributes_from_info(to, info.get(), G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr);
}

} // namespace

bool GvfsFileCopy::crossesLocations(const QByteArray &source, const QByteArray &targetFolder)
{
    const QByteArray runtime = g_get_user_runtime_dir();
    if (!GvfsListing::isInFuseView(source, runtime) || !GvfsListing::isInFuseView(targetFolder, runtime))
        return false;
    // Each location is one folder of the view: <runtime>/gvfs/<location>/...
    const qsizetype start = runtime.size() + qsizetype(sizeof "/gvfs/") - 1;
    const auto location = [start](const QByteArray &path) { return path.mid(start, path.indexOf('/', start) - start); };
    return location(source) != location(targetFolder);
}

GvfsFileCopy::Result GvfsFileCopy::copy(const QByteArray &source, const QByteArray &target, const Progress &progress)
{
    // GIO's streams rather than g_file_copy(): a cancelled g_file_copy() returns before GVfs has
    // closed the target, and a WebDAV upload then still sends what it had, after the caller has
    // removed the partial file. Closing the stream ourselves waits for the server.
    GObjectPtr<GFile> from(fileFor(source));
    GObjectPtr<GFile> to(fileFor(target));
    const std::optional<Version> before = versionOf(from.get());
    GError *error = nullptr;
    GObjectPtr<GFileInputStream> in(g_file_read(from.get(), nullptr, &error));
    if (!in)
        return failure(error);
    // G_FILE_CREATE_NONE: GVfs refuses a target that exists, on the server's side.
    GObjectPtr<GFileOutputStream> out(g_file_create(to.get(), G_FILE_CREATE_NONE, nullptr, &error));
    if (!out)
        return failure(error);

    Result result;
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const gssize n = g_input_stream_read(G_INPUT_STREAM(in.get()), buffer.data(), gsize(buffer.size()), nullptr, &error);
        if (n <= 0)
            break;
        if (!g_output_stream_write_all(G_OUTPUT_STREAM(out.get()), buffer.constData(), gsize(n), nullptr, nullptr, &error))
            break;
        result.size += n;
        if (progress && !progress(result.size)) {
            result.cancelled = true;
            break;
        }
    }
    g_input_stream_close(G_INPUT_STREAM(in.get()), nullptr, nullptr);
    // The server's answer to the whole upload comes with the close.
    if (!g_output_stream_close(G_OUTPUT_STREAM(out.get()), nullptr, error ? nullptr : &error) && !result.cancelled && !error)
        error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "");
    if (result.cancelled || error) {
        g_file_delete(to.get(), nullptr, nullptr);
        return result.cancelled ? (g_clear_error(&error), result) : failure(error);
    }
    copyAttributes(from.get(), to.get());
    const std::optional<Version> after = versionOf(from.get());
    const std::optional<Version> copied = versionOf(to.get());
    result.changed = !before || !after || !copied || *before != *after || copied->size != after->size || result.size != after->size;
    return result;
}

} // namespace Shell
