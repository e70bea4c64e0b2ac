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
/// keys compare as raw bytes (memcmp, then length). The natural part is a sequence of units, each
/// read to its end without looking further (a character's weight, or a number: the byte '0', its
/// digit count in bytes, its digits), and every unit starts with a byte of 0x02 to 0xF4; only a
/// digit count may hold lower bytes (0x01 for one digit, 0x00 after 0xFF for 255). So a name's NUL
/// meets the first byte of a unit wherever another name goes on, and the shorter name comes first;
/// keys starting with 0x01 (fixedKey()) come before every non-empty name, which is how a folder puts
/// its fixed items first, and keys starting with 0xFF (lastKey()) after every name.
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
