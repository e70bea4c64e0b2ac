#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QStringView>
#include <array>

namespace Views {

/// The width of names in one font, as the sum of their characters' advances: each character is
/// measured once, so finding the widest of a hundred thousand names costs table look-ups rather
/// than a text layout per name. Kerning can only make the drawn name a little narrower.
class NameWidths
{
public:
    explicit NameWidths(const QFont &font);

    int width(QStringView name);

private:
    int advance(char32_t c, QStringView text);

    QFontMetrics m_metrics;
    std::array<int, 0x500> m_common {}; ///< Latin, Greek and Cyrillic; -1 until measured
    QHash<char32_t, int> m_other;
};

} // namespace Views
