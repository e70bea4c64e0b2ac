#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QTemporaryDir>

namespace TestSupport {

/// A temporary tree of everything a file system may hold that a file browser must survive:
///   names/    names that are not UTF-8, hold control characters, quotes, backslashes, leading
///             dashes and spaces, percent signs, and names of 255 bytes (ASCII and Cyrillic)
///   deep/     a chain of folders whose innermost path is about 4,000 bytes long
///   links/    symbolic links that loop on themselves and on each other, a folder link back up
///             the tree, chains of links to a folder and a file, and dangling links
///   special/  a FIFO and a Unix socket
///   locked/   a folder that cannot be read or entered, and one that cannot be written
///   many/     100,000 empty files (only when asked: it takes a second or two to make)
///   doomed/   a folder with content, for a test to remove while a view shows it
class HostileTree
{
public:
    explicit HostileTree(bool withManyEntries);
    ~HostileTree();

    bool isValid() const { return m_valid; }
    QByteArray path(const QByteArray &relative = {}) const;
    /// The folders of the tree a browser can list, relative to the root ("" is the root).
    static QByteArrayList folders(bool withManyEntries);
    /// The names placed in names/.
    static QByteArrayList awkwardNames();

    /// Every entry below the root, as "relative-path type" lines (type from lstat: d, f, l, p, s,
    /// ...), sorted; links are not followed. What a browser must leave as it found it.
    QByteArrayList snapshot() const;
    /// Removes doomed/ and everything in it.
    void removeDoomed();

    static constexpr int ManyEntries = 100000;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace TestSupport
