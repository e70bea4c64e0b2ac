#pragma once

#include "ItemIdList.h"

#include <QByteArray>

/// The big folder the benchmarks list, and the raw file system's time to list it: the baseline
/// each figure is a ratio against.
namespace BenchFolder {

constexpr int FileCount = 100000;
constexpr int FolderCount = 1000;

/// Fills @p root (made when missing) with FolderCount folders and @p fileCount empty files named
/// as people name theirs; false when any of them cannot be made.
bool build(const QByteArray &root, int fileCount = FileCount);

/// Nanoseconds to read every entry of @p root with getdents64 and, when @p withLstat, lstat each
/// one (what any listing that looks at each file must at least do). @p entries, when given, gets
/// the entries read (those stat'ed, with @p withLstat).
qint64 timeRawListing(const QByteArray &root, bool withLstat, long *entries = nullptr);

/// The namespace's identifier list of the local folder @p path.
Shell::ItemIdList itemIdOf(const QByteArray &path);

} // namespace BenchFolder
