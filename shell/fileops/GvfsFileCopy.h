#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace Shell {

/// Copies one file to or from a location of GVfs's FUSE view through GIO, GVfs's own transfer,
/// never over an existing file.
///
/// The FUSE view cannot keep a copy's promises there: gvfsd-fuse finishes a written file after
/// close() has returned (a WebDAV upload is sent only then), so close() cannot report its errors,
/// and the file read back at once comes back empty. GIO's copy (G_FILE_COPY_NONE, which refuses to
/// overwrite) returns only once the server holds the whole file, or with the reason it does not.
///
/// Threads: runs on the job's thread and blocks until the file is copied, calling back with progress.
class GvfsFileCopy
{
public:
    /// Whether a file copied from @p source to @p target must go through GIO: either path lies in
    /// GVfs's FUSE view and GVfs answers in this session.
    static bool isNeeded(const QByteArray &source, const QByteArray &target);

    /// Whether @p source and @p targetFolder lie in two different locations of GVfs's FUSE view,
    /// between which gvfsd-fuse would carry out a rename as a copy of its own.
    static bool crossesLocations(const QByteArray &source, const QByteArray &targetFolder);

    struct Result
    {
        bool cancelled = false;
        bool failed = false;
        int error = 0; ///< the system's error number, where GIO's error has one
        QString reason; ///< GIO's words, where it has no number for them
        /// The source changed while it was copied, or the copy is not as long as the source.
        bool changed = false;
        qint64 size = 0; ///< the bytes copied
        bool ok() const { return !cancelled && !failed && !changed; }
    };
    /// Called with the bytes copied so far; returning false cancels the copy.
    using Progress = std::function<bool(qint64 copied)>;

    /// Copies the file at @p source to @p target, which must not exist, with its times where the
    /// target keeps them, and checks the copy's length against the source as it was before and is
    /// after. A cancelled or failed copy removes what it made of @p target.
    static Result copy(const QByteArray &source, const QByteArray &target, const Progress &progress);
};

} // namespace Shell
