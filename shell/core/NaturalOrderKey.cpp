#include "NaturalOrderKey.h"

#include <QChar>
#include <QVarLengthArray>
#include <cstring>

namespace Shell {

namespace {

constexpr unsigned char NumberMarker = '0'; // digits never appear as themselves, so this byte is free
constexpr unsigned char LowestByte = 0x02; // the lowest first byte of a unit: 0x00 ends the natural part, 0x01 starts fixed keys
constexpr char32_t Replacement = 0xFFFD;

// Decodes one UTF-8 sequence starting at a byte >= 0x80; an invalid or truncated sequence gives
// U+FFFD for its first byte, as Qt's decoding does for display names.
char32_t decodeUtf8(const unsigned char *&p, const unsigned char *end)
{
    const unsigned c = *p;
    int more = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1, cp = c & 0x1F, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2, cp = c & 0x0F, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3, cp = c & 0x07, lowest = 0x10000;
    } else {
        ++p;
        return Replacement;
    }
    if (end - p <= more) {
        ++p;
        return Replacement;
    }
    for (int i = 1; i <= more; ++i) {
        const unsigned b = p[i];
        if ((b & 0xC0) != 0x80) {
            ++p;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return Replacement;
    }
    p += more + 1;
    return cp;
}

// The position of a folded letter in the order: code point order, except that "ё" goes right
// after "е" (as Russian dictionaries have it) and the letters from "ж" on move up by one.
char32_t weightOf(char32_t folded)
{
    if (folded < 0x0436 || folded > 0x0451)
        return folded;
    if (folded == 0x0451)
        return 0x0436;
    return folded + 1;
}

// UTF-8's layout keeps the order of the values it encodes.
unsigned char *putWeight(unsigned char *o, char32_t w)
{
    if (w < 0x80) {
        *o++ = w < LowestByte ? LowestByte : static_cast<unsigned char>(w);
    } else if (w < 0x800) {
        *o++ = static_cast<unsigned char>(0xC0 | (w >> 6));
        *o++ = static_cast<unsigned char>(0x80 | (w & 0x3F));
    } else if (w < 0x10000) {
        *o++ = static_cast<unsigned char>(0xE0 | (w >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((w >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (w & 0x3F));
    } else {
        *o++ = static_cast<unsigned char>(0xF0 | (w >> 18));
        *o++ = static_cast<unsigned char>(0x80 | ((w >> 12) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | ((w >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (w & 0x3F));
    }
    return o;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A digit run becomes the marker, the count of its significant digits (so that a longer number
// sorts after a shorter one), then those digits: leading zeros do not count, "007" equals "7"
// here and the tie-break tells them apart. The count is written as 0xFF for each full 255 and a
// last byte for the rest, which may be 0x00 or 0x01: it never starts a unit, so it is never what a
// name's NUL is compared with.
unsigned char *putNumber(unsigned char *o, const unsigned char *begin, const unsigned char *end)
{
    while (begin + 1 < end && *begin == '0')
        ++begin;
    qsizetype length = end - begin;
    *o++ = NumberMarker;
    while (length >= 255) {
        *o++ = 0xFF;
        length -= 255;
    }
    *o++ = static_cast<unsigned char>(length);
    while (begin < end)
        *o++ = *begin++;
    return o;
}

// Writes the natural part of @p name to @p out, which has room for 3 * size + 4 bytes (no input
// byte grows into more than three); returns the end.
unsigned char *putNatural(unsigned char *o, const unsigned char *p, const unsigned char *end)
{
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if (isDigit(c)) {
                const unsigned char *run = p;
                while (p < end && isDigit(*p))
                    ++p;
                o = putNumber(o, run, p);
                continue;
            }
            unsigned char folded = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
            *o++ = folded < LowestByte ? LowestByte : folded;
            ++p;
            continue;
        }
        const char32_t cp = decodeUtf8(p, end);
        o = putWeight(o, weightOf(QChar::toCaseFolded(cp)));
    }
    return o;
}

} // namespace

qsizetype NaturalOrderKey::append(QByteArray &out, QByteArrayView rawName)
{
    // Written in place, room for the longest natural part first (three bytes for each byte of the
    // name, and four), then cut to what was written: a folder's arena grows by reallocation alone.
    const qsizetype start = out.size();
    out.resize(start + 3 * rawName.size() + 4 + 1 + rawName.size());
    auto *natural = reinterpret_cast<unsigned char *>(out.data() + start);
    const auto *begin = reinterpret_cast<const unsigned char *>(rawName.data());
    const qsizetype naturalLength = putNatural(natural, begin, begin + rawName.size()) - natural;
    char *tail = out.data() + start + naturalLength;
    *tail = '\0';
    std::memcpy(tail + 1, rawName.data(), size_t(rawName.size()));
    out.resize(start + naturalLength + 1 + rawName.size());
    return naturalLength;
}

QByteArray NaturalOrderKey::forRawName(QByteArrayView rawName)
{
    QByteArray key;
    append(key, rawName);
    return key;
}

QByteArray NaturalOrderKey::forText(const QString &text, QByteArrayView tieBreak)
{
    const QByteArray utf8 = text.toUtf8();
    const auto *begin = reinterpret_cast<const unsigned char *>(utf8.constData());
    QVarLengthArray<unsigned char, 1024> natural(3 * utf8.size() + 4);
    const unsigned char *naturalEnd = putNatural(natural.data(), begin, begin + utf8.size());
    QByteArray key;
    key.reserve((naturalEnd - natural.data()) + 1 + tieBreak.size());
    key.append(reinterpret_cast<const char *>(natural.data()), naturalEnd - natural.data());
    key.append('\0');
    key.append(tieBreak);
    return key;
}

QByteArray NaturalOrderKey::fixedKey(int position)
{
    QByteArray key(2, '\x01');
    key[1] = static_cast<char>(qBound(0, position, 253) + LowestByte);
    return key;
}

QByteArray NaturalOrderKey::lastKey(int position)
{
    // A natural part starts with a letter's lead byte (at most 0xF4) or the number marker.
    QByteArray key(2, '\xFF');
    key[1] = static_cast<char>(qBound(0, position, 253) + LowestByte);
    return key;
}

} // namespace Shell
