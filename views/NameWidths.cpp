/*
 * Caches each character's advance in one font, keeping code points below the array's size in a
 * table and the others in a hash, and sums the advances to give a name's width.
 */
#include "NameWidths.h"

namespace Views {

NameWidths::NameWidths(const QFont &font)
    : m_metrics(font)
{
    // -1 marks a slot that has not been measured yet.
    m_common.fill(-1);
}

int NameWidths::advance(char32_t c, QStringView text)
{
    if (c < m_common.size()) {
        int &known = m_common[c];
        if (known < 0)
            known = m_metrics.horizontalAdvance(text.toString());
        return known;
    }
    auto found = m_other.constFind(c);
    if (found != m_other.cend())
        return *found;
    return *m_other.insert(c, m_metrics.horizontalAdvance(text.toString()));
}

int NameWidths::width(QStringView name)
{
    int total = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A valid surrogate pair is measured and cached as one code point; a lone surrogate is
        // measured by itself.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            total += advance(QChar::surrogateToUcs4(c, name[i + 1]), name.mid(i, 2));
            ++i;
        } else {
            total += advance(c.unicode(), name.mid(i, 1));
        }
    }
    return total;
}

} // namespace Views
