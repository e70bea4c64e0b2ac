#pragma once

#include "FileJob.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtTest>

/// Helpers for checking trees on disk after a file operation.
namespace FileTestSupport {

/// The names in folder @p path, sorted, without "." and "..".
QByteArrayList entryNames(const QByteArray &path);
/// A file of @p size bytes of a repeating, position-dependent pattern, so truncation and shifts show.
bool writePattern(const QByteArray &path, qint64 size);
/// Whether @p path holds exactly the pattern writePattern() wrote for @p size.
bool hasPattern(const QByteArray &path, qint64 size);
/// The contents of the file at raw @p path; empty when it cannot be read.
QByteArray readFile(const QByteArray &path);
/// Writes @p content to the file at raw @p path, opened with O_WRONLY | O_CREAT and @p flags
/// (O_EXCL, O_APPEND, O_TRUNC); whether all of it was written and the file closed cleanly.
bool writeFile(const QByteArray &path, const QByteArray &content, int flags);
/// Every entry of the tree at @p path ("a", "a/b", ...) with "/" after folders, sorted.
QByteArrayList treeListing(const QByteArray &path);

} // namespace FileTestSupport
