/*
 * Checks the byte keys of Shell::NaturalOrderKey, which order names with case ignored and digit
 * runs by value when compared as plain bytes. compareKeys is that byte comparison. tokenize and
 * plainCompare restate the same order token by token, so that random names can be checked against
 * the keys. Fixed cases pin single orderings and the key layout: natural part, zero byte, raw
 * name. They also pin ties broken by raw bytes, the fixedKey and lastKey sentinels, and text keys
 * matching raw keys.
 */
#include "NaturalOrderKey.h"

#include <QtTest>
#include <algorithm>
#include <cstring>

using Shell::NaturalOrderKey;

namespace {

int compareKeys(const QByteArray &a, const QByteArray &b)
{
    // This is memcmp over the common length, with the shorter key first on a shared prefix, so
    // "ab" sorts before "abc". The result is normalized to -1, 0 or 1.
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The shell's name order written plainly, token by token, as a second opinion on the keys.
struct Token
{
    bool number = false;
    QByteArray digits; // significant digits of a number
    quint32 weight = 0; // a letter's place: twice its folded code point, "ё" squeezed in after "е"
};

QList<Token> tokenize(const QByteArray &raw)
{
    QList<Token> tokens;
    const QString text = QString::fromUtf8(raw);
    for (qsizetype i = 0; i < text.size();) {
        // Only ASCII digits start a number; any other character, other decimal digits included, is
        // a letter token.
        if (text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            Token token;
            token.number = true;
            while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9')
                token.digits.append(char(text[i++].unicode()));
            // Leading zeros are stripped but one digit is always kept, so "000" becomes "0". Equal
            // values then compare equal until the raw-byte tie break.
            while (token.digits.size() > 1 && token.digits.startsWith('0'))
                token.digits.remove(0, 1);
            tokens.append(token);
            continue;
        }
        char32_t c = text[i].unicode();
        // A surrogate pair becomes one code point, so a letter outside the BMP is a single token.
        // A high surrogate with nothing after it stays alone.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        ++i;
        const char32_t folded = QChar::toCaseFolded(c);
        Token token;
        // Doubling leaves odd slots free. ё (0x0451) takes 2·0x0435+1, which lands just after е
        // and below ж. Ё folds to ё and gets the same weight. Bytes that fromUtf8 cannot decode
        // arrive as U+FFFD and weigh above these letters.
        token.weight = folded == 0x0451 ? 2 * 0x0435 + 1 : 2 * quint32(folded);
        tokens.append(token);
    }
    return tokens;
}

int plainCompare(const QByteArray &a, const QByteArray &b)
{
    const QList<Token> x = tokenize(a);
    const QList<Token> y = tokenize(b);
    // A number facing a letter weighs as the digit 0 would. Numbers therefore sort after space,
    // '-' and '.', which lie below '0', and before letters.
    const quint32 numberWeight = 2 * '0';
    for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
        const Token &s = x[i];
        const Token &t = y[i];
        if (s.number && t.number) {
            // Two numbers compare by digit count, then digit by digit; with zeros stripped, that
            // is by value. 9 has one digit and 10 has two, so 9 comes first.
            if (s.digits.size() != t.digits.size())
                return s.digits.size() < t.digits.size() ? -1 : 1;
            if (const int c = std::memcmp(s.digits.constData(), t.digits.constData(), size_t(s.digits.size())))
                return c < 0 ? -1 : 1;
            continue;
        }
        const quint32 sw = s.number ? numberWeight : s.weight;
        const quint32 tw = t.number ? numberWeight : t.weight;
        if (sw != tw)
            return sw < tw ? -1 : 1;
    }
    // When every shared token matches, fewer tokens come first, so "img" precedes "img1".
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return compareKeys(a, b); // the raw bytes break the tie
}

// Short names from a small, tricky alphabet: cases, digits and zeros, punctuation, Cyrillic with
// "ё", letters whose folding leaves ASCII, a letter outside the BMP, bytes that are not UTF-8, and
// now and then a digit run longer than 255.
QByteArray randomName(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces = { "a", "A", "b", "Z", "z", "0", "00", "1", "7", "9", "10", " ", "-", ".", "_", "е", "Е", "ё",
        "Ё", "ж", "я", "Я", "ß", "\xe2\x84\xaa" /* Kelvin sign */, "\xf0\x9f\x98\x80", "\xff", "\xfe", "~" };
    QByteArray name;
    const int length = random.bounded(1, 8);
    for (int i = 0; i < length; ++i)
        name += pieces[random.bounded(int(pieces.size()))];
    // About one name in 40 gets a run of one repeated nonzero digit, 250 to 519 long, which
    // crosses the 255-digit count boundary.
    if (random.bounded(40) == 0)
        name += QByteArray(random.bounded(250, 520), char('1' + random.bounded(9)));
    return name;
}

} // namespace

class TestNaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    void before_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("numbers by value") << QByteArray("file2") << QByteArray("file10");
        QTest::newRow("numbers in the middle") << QByteArray("a9b") << QByteArray("a10a");
        QTest::newRow("long numbers") << QByteArray("v99999999999999999999") << QByteArray("v100000000000000000000");
        QTest::newRow("case ignored, latin") << QByteArray("apple") << QByteArray("Banana");
        QTest::newRow("case ignored, cyrillic") << QByteArray("абрикос") << QByteArray("Банан");
        QTest::newRow("cyrillic yo after ye") << QByteArray("ель") << QByteArray("ёж");
        QTest::newRow("cyrillic yo before zhe") << QByteArray("Ёж") << QByteArray("жук");
        QTest::newRow("cyrillic ya last") << QByteArray("эхо") << QByteArray("Яблоко");
        QTest::newRow("latin before cyrillic") << QByteArray("zebra") << QByteArray("арбуз");
        QTest::newRow("prefix first") << QByteArray("abc") << QByteArray("abcd");
        QTest::newRow("prefix before number") << QByteArray("img") << QByteArray("img1");
        QTest::newRow("numbers before letters") << QByteArray("1zzz") << QByteArray("a");
        // Names equal in value and folded text still need a strict order, so the raw bytes decide.
        // "a01" precedes "a1" since '0' < '1', and "ABC" precedes "abc" since uppercase ASCII
        // bytes are lower.
        QTest::newRow("same value, raw bytes break the tie") << QByteArray("a01") << QByteArray("a1");
        QTest::newRow("same folded text, raw bytes break the tie") << QByteArray("ABC") << QByteArray("abc");
        QTest::newRow("zero") << QByteArray("x0") << QByteArray("x1");
        QTest::newRow("zeros only") << QByteArray("x000") << QByteArray("x1");
        QTest::newRow("invalid utf-8 after letters") << QByteArray("abc") << QByteArray("\xff\xfe");
        QTest::newRow("newline sorts low") << QByteArray("a\nb") << QByteArray("a b");
        // ΣΑ and σβ fold to the same first letter, so the second letter decides: α before β.
        QTest::newRow("greek sigma forms fold together") << QByteArray("ΣΑ") << QByteArray("σβ");
        // Digit counts hold the bytes 0x01 (one digit) and 0x00 (255 digits, after 0xFF).
        QTest::newRow("one digit before what follows it") << QByteArray("a7") << QByteArray("a7\x01");
        QTest::newRow("255 digits before what follows them") << "n" + QByteArray(255, '9') << "n" + QByteArray(255, '9') + '\x01';
        QTest::newRow("255 digits before 256") << "n" + QByteArray(255, '9') << "n1" + QByteArray(255, '0');
        // Counts above 255 must keep ordering by length, as 509 digits against 510 checks.
        QTest::newRow("509 digits before 510") << "n" + QByteArray(509, '9') << "n1" + QByteArray(509, '0');
    }
    void before()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        const QByteArray a = NaturalOrderKey::forRawName(first);
        const QByteArray b = NaturalOrderKey::forRawName(second);
        // Both directions are checked, so the keys are strictly ordered and not merely unequal.
        QCOMPARE(compareKeys(a, b), -1);
        QCOMPARE(compareKeys(b, a), 1);
    }

    void keyEndsWithRawName()
    {
        // append writes after what the buffer holds and returns only the natural part's length.
        // The buffer then reads prefix, natural part, one zero byte, raw name.
        QByteArray arena("prefix");
        const QByteArray name("Фото 12\xff.JPG");
        const qsizetype natural = NaturalOrderKey::append(arena, name);
        QCOMPARE(arena.size(), 6 + natural + 1 + name.size());
        QCOMPARE(arena.at(6 + natural), '\0');
        QVERIFY(arena.endsWith(name));
        // Appending must produce the same bytes forRawName returns on its own.
        QCOMPARE(arena.mid(6), NaturalOrderKey::forRawName(name));
    }

    void distinctNamesNeverTie()
    {
        // Names that fold, decode or read as numbers alike still get distinct keys.
        const QList<QByteArray> names = { "a1", "a01", "a001", "A1", "a\xff", "a\xfe", "a\xef\xbf\xbd", "Straße", "STRASSE", "strasse",
            "Ёлка", "ёлка", "x", "X", QByteArray(255, '9'), QByteArray(254, '9') + '8', QByteArray(300, '0') };
        QSet<QByteArray> keys;
        for (const QByteArray &name : names)
            keys.insert(NaturalOrderKey::forRawName(name));
        // A set drops equal keys, so its size matches the name count only if every key is
        // distinct.
        QCOMPARE(keys.size(), names.size());
    }

    void orderIsTransitiveOnASample()
    {
        QList<QByteArray> names
            = { "b", "a10", "a2", "A2", "a02", "Б", "а", "ё", "е", "ж", "10", "9", "x\xff", "x", "", "a 2", "a-2", "a.2" };
        // Sorting by keys and then checking every later pair shows the sample falls into one
        // strict total order.
        std::sort(names.begin(), names.end(), [](const QByteArray &x, const QByteArray &y) {
            return compareKeys(NaturalOrderKey::forRawName(x), NaturalOrderKey::forRawName(y)) < 0;
        });
        for (qsizetype i = 0; i + 1 < names.size(); ++i) {
            for (qsizetype j = i + 1; j < names.size(); ++j)
                QVERIFY2(compareKeys(NaturalOrderKey::forRawName(names[i]), NaturalOrderKey::forRawName(names[j])) < 0,
                    names[i] + " / " + names[j]);
        }
        QCOMPARE(names.indexOf("a2") < names.indexOf("a10"), true);
        QCOMPARE(names.indexOf("е") < names.indexOf("ё"), true);
        QCOMPARE(names.indexOf("ё") < names.indexOf("ж"), true);
    }

    void keysAgreeWithAPlainComparison()
    {
        // A fixed seed makes every run draw the same 20000 pairs, so a failure repeats from its
        // printed hex names.
        QRandomGenerator random(20261212);
        for (int round = 0; round < 20000; ++round) {
            const QByteArray a = randomName(random);
            // One round in 8 pairs a name with its toUpper form, so case folding and the byte tie
            // break are exercised often.
            const QByteArray b = random.bounded(8) == 0 ? a.toUpper() : randomName(random);
            const int expected = plainCompare(a, b);
            const int actual = compareKeys(NaturalOrderKey::forRawName(a), NaturalOrderKey::forRawName(b));
            QVERIFY2(actual == expected, (a.toHex() + " / " + b.toHex() + ": key says " + QByteArray::number(actual)).constData());
            // Keys must tie exactly when the raw names are identical.
            QCOMPARE(actual == 0, a == b);
        }
    }

    void fixedKeysFrameTheNames()
    {
        // fixedKey(253) must sort below every nonempty name's key, and lastKey(0) above every key,
        // the empty name included.
        const QList<QByteArray> names = { "", "\x01", "\x02", "a", "0", "\xf4\x8f\xbf\xbf", "\xff\xff", QByteArray(1, '\0') };
        for (const QByteArray &name : names) {
            const QByteArray key = NaturalOrderKey::forRawName(name);
            if (!name.isEmpty())
                QVERIFY(compareKeys(NaturalOrderKey::fixedKey(253), key) < 0);
            QVERIFY(compareKeys(key, NaturalOrderKey::lastKey(0)) < 0);
        }
        // Within each sentinel family a larger argument gives a larger key.
        QVERIFY(compareKeys(NaturalOrderKey::fixedKey(0), NaturalOrderKey::fixedKey(1)) < 0);
        QVERIFY(compareKeys(NaturalOrderKey::lastKey(0), NaturalOrderKey::lastKey(1)) < 0);
    }

    void textKeysMatchRawKeysOfTheirUtf8()
    {
        const QByteArray raw = NaturalOrderKey::forRawName("файл 7");
        // The natural part is everything before the first zero byte. forText folds case the same
        // way, so "Файл" shares it with "файл", and the given tie bytes take the raw name's place.
        const QByteArray natural = raw.left(raw.indexOf('\0'));
        QCOMPARE(NaturalOrderKey::forText(QStringLiteral("Файл 7"), "tie"), natural + QByteArray(1, '\0') + "tie");
    }
};

QTEST_GUILESS_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
