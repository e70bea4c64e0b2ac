// Name order over arbitrary byte names: every key must end with its raw name, two names never share
// a key, and the order of the keys (memcmp, then length) must be the natural order a reader expects,
// which a plain token-by-token comparison spells out below.

#include "FuzzCheck.h"
#include "NaturalOrderKey.h"

#include <QChar>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

using Fuzz::check;
using Shell::NaturalOrderKey;

namespace {

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const size_t common = size_t(std::min(a.size(), b.size()));
    const int c = common ? std::memcmp(a.data(), b.data(), common) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int sign(long long v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// One unit of a name as the natural order sees it: a character's weight, or a run of digits.
struct Token
{
    bool number = false;
    char32_t weight = 0; // for a character
    std::string digits; // for a number: its significant digits ("0" for zeros only)
};

char32_t decodeOne(const unsigned char *&p, const unsigned char *end)
{
    const unsigned c = *p;
    int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (more < 0 || end - p <= more) {
        ++p;
        return 0xFFFD;
    }
    char32_t cp = c & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return 0xFFFD;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    const char32_t lowest = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += more + 1;
    return cp;
}

std::vector<Token> tokens(const std::string &name)
{
    std::vector<Token> out;
    const auto *p = reinterpret_cast<const unsigned char *>(name.data());
    const auto *end = p + name.size();
    while (p < end) {
        Token t;
        if (*p >= '0' && *p <= '9') {
            t.number = true;
            while (p < end && *p >= '0' && *p <= '9')
                t.digits += char(*p++);
            const size_t first = t.digits.find_first_not_of('0');
            t.digits = first == std::string::npos ? "0" : t.digits.substr(first);
        } else if (*p < 0x80) {
            t.weight = (*p >= 'A' && *p <= 'Z') ? char32_t(*p + 32) : char32_t(*p);
            ++p;
        } else {
            t.weight = QChar::toCaseFolded(decodeOne(p, end));
        }
        if (!t.number) {
            t.weight = std::max<char32_t>(t.weight, 2); // NUL and 0x01 stand for the lowest character
            if (t.weight == 0x0451) // "ё" right after "е"
                t.weight = 0x0436;
            else if (t.weight >= 0x0436 && t.weight <= 0x0450)
                t.weight += 1;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The natural order, spelled out: tokens in turn; a number ranks as the character '0' would,
// numbers compare by value; a name that runs out first comes first; ties go to the raw bytes.
int naturalCompare(const std::string &a, const std::string &b)
{
    const std::vector<Token> ta = tokens(a);
    const std::vector<Token> tb = tokens(b);
    for (size_t i = 0; i < std::min(ta.size(), tb.size()); ++i) {
        const Token &x = ta[i];
        const Token &y = tb[i];
        if (x.number && y.number) {
            if (x.digits.size() != y.digits.size())
                return x.digits.size() < y.digits.size() ? -1 : 1;
            if (const int c = x.digits.compare(y.digits))
                return sign(c);
            continue;
        }
        const char32_t wx = x.number ? U'0' : x.weight;
        const char32_t wy = y.number ? U'0' : y.weight;
        if (wx != wy)
            return wx < wy ? -1 : 1;
    }
    if (ta.size() != tb.size())
        return ta.size() < tb.size() ? -1 : 1;
    return compareBytes(QByteArrayView(a.data(), qsizetype(a.size())), QByteArrayView(b.data(), qsizetype(b.size())));
}

QByteArray keyOf(const std::string &name)
{
    QByteArray key;
    const QByteArrayView raw(name.data(), qsizetype(name.size()));
    const qsizetype naturalLength = NaturalOrderKey::append(key, raw);
    // The raw name is the key's tail, after the natural part and a NUL.
    if (key.size() != naturalLength + 1 + raw.size() || key.at(naturalLength) != '\0'
        || QByteArrayView(key).sliced(naturalLength + 1) != raw)
        std::abort();
    if (key != NaturalOrderKey::forRawName(raw))
        std::abort();
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string names[3];
    for (std::string &name : names)
        name = input.ConsumeRandomLengthString(1024);
    // Digit runs long enough to need more than one length byte.
    if (input.ConsumeBool())
        names[2] = names[0] + std::string(input.ConsumeIntegralInRange<size_t>(250, 520), '7') + names[1];

    QByteArray keys[3];
    for (int i = 0; i < 3; ++i)
        keys[i] = keyOf(names[i]);

    for (int i = 0; i < 3; ++i) {
        // Every name comes after the fixed items and before the trailing ones.
        if (!names[i].empty()) {
            check(compareBytes(NaturalOrderKey::fixedKey(253), keys[i]) < 0);
            check(compareBytes(keys[i], NaturalOrderKey::lastKey(0)) < 0);
        }
        for (int j = 0; j < 3; ++j) {
            const int c = compareBytes(keys[i], keys[j]);
            // A total order: equal keys only for equal names, antisymmetric, as the natural order says.
            check((c == 0) == (names[i] == names[j]));
            check(c == -compareBytes(keys[j], keys[i]));
            check(c == naturalCompare(names[i], names[j]));
            for (int k = 0; k < 3; ++k) {
                if (c <= 0 && compareBytes(keys[j], keys[k]) <= 0)
                    check(compareBytes(keys[i], keys[k]) <= 0);
            }
        }
    }

    // Latin letters compare without case: the natural parts of "Name" and "nAME" are the same.
    std::string swapped = names[0];
    for (char &c : swapped) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c ^= 0x20;
    }
    QByteArray a, b;
    const qsizetype na = NaturalOrderKey::append(a, QByteArrayView(names[0].data(), qsizetype(names[0].size())));
    const qsizetype nb = NaturalOrderKey::append(b, QByteArrayView(swapped.data(), qsizetype(swapped.size())));
    check(na == nb && std::memcmp(a.constData(), b.constData(), size_t(na)) == 0);

    // A name shown as text (invalid bytes decoded the way display names are) keys the same natural part.
    const QByteArray textKey = NaturalOrderKey::forText(QString::fromUtf8(names[1].data(), qsizetype(names[1].size())), "tie");
    const QByteArray rawKey = keys[1];
    check(textKey.endsWith(QByteArray("\0tie", 4)));
    check(textKey.first(textKey.size() - 4) == rawKey.first(rawKey.size() - qsizetype(names[1].size()) - 1));
    return 0;
}
