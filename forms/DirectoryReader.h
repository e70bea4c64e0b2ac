#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

namespace Forms {

/// Reads one folder for the directory and file boxes: the names of its subfolders or of its
/// ordinary files, hidden ones left out, sorted by name ignoring case. Names are raw bytes.
///
/// A folder on a network or FUSE mount, which may stop answering, is read on a helper thread
/// waited for with a bound (Base::BoundedCall); local folders are read directly.
class DirectoryReader
{
public:
    enum class Kind { Directories, Files };

    /// The names of the entries of @p kind in @p path, sorted. Symbolic links count as what they
    /// point to. @p onManyNames runs once, when the hundredth name has been read.
    /// Throws InOutError when the folder cannot be read or its mount does not answer in time.
    static QList<QByteArray> list(const QByteArray &path, Kind kind, const std::function<void()> &onManyNames = {});

    /// Makes @p path the process's current directory. Throws InOutError when it cannot be entered
    /// or its mount does not answer in time.
    static void enter(const QByteArray &path);

    /// Sorts raw names by their text ignoring case; names that compare equal keep byte order.
    static void sortNames(QList<QByteArray> &names);

    /// @p name below folder @p path.
    static QByteArray join(const QByteArray &path, const QByteArray &name);
};

} // namespace Forms
