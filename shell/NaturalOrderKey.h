#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Shell {

/// Builds the keys of the shell's name order: natural (digit runs compare by value, so "a2" comes
/// before "a10"), case-insensitive for all letters (full case folding, Cyrillic included, with "ё"
/// right after "е"), and total: two different names never get equal keys.
///
/// A key is the folded, natural part, then a NUL byte, then the tie-break bytes (the raw name), and
/// keys compare as raw bytes (memcmp, then length). The natural part never holds a byte below 0x02,
/// so keys starting with 0x01 (fixedKey()) come before every name: a folder puts its fixed items
/// first that way, and keys starting with 0xFF (lastKey()) after every name.
class NaturalOrderKey
{
public:
    /// Appends the key of the raw file name @p rawName (read as UTF-8, invalid bytes as U+FFFD) to
    /// @p out; returns the length of its natural part, so that the raw name is the key's tail
    /// after that many bytes and the NUL.
    static qsizetype append(QByteArray &out, QByteArrayView rawName);
    /// The key of the raw file name @p rawName.
    static QByteArray forRawName(QByteArrayView rawName);
    /// The key of a display text, ties broken by @p tieBreak (e.g. the item's element).
    static QByteArray forText(const QString &text, QByteArrayView tieBreak);
    /// A key before every name key, for a folder's fixed item number @p position (0..253).
    static QByteArray fixedKey(int position);
    /// A key after every name key, for a folder's trailing fixed item number @p position (0..253).
    static QByteArray lastKey(int position);
};

} // namespace Shell
