#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QTemporaryDir>

namespace TestSupport {

/// A temporary folder filled from a list of entries: "dir/" makes a folder, "name" an empty file,
/// "name=content" a file with content, "link->target" a symbolic link. Names are raw bytes, so
/// fixtures can hold names that are not UTF-8.
class TempTree
{
public:
    explicit TempTree(const QByteArrayList &entries = {});

    bool isValid() const { return m_dir.isValid(); }
    /// The raw path of the root, or of @p relative below it.
    QByteArray path(const QByteArray &relative = {}) const;
    QString qpath(const QByteArray &relative = {}) const;

    void add(const QByteArray &entry);
    /// True if @p relative exists (without following a final symbolic link).
    bool exists(const QByteArray &relative) const;
    QByteArray read(const QByteArray &relative) const;
    /// The contents of the file at raw @p path; empty when it cannot be read.
    static QByteArray readFile(const QByteArray &path);

private:
    QTemporaryDir m_dir;
};

} // namespace TestSupport
