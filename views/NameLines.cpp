#include "NameLines.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

namespace Views {

namespace {

// Lays the name out at @p width; calls @p line with each line's start and length until it says stop.
template<typename Visit> void layOut(const QString &name, const QFont &font, int width, Visit line)
{
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine()) {
        next.setLineWidth(width);
        if (!line(next.textStart(), next.textLength()))
            break;
    }
    layout.endLayout();
}

} // namespace

QString NameLines::broken(const QString &name, const QFont &font, int width, int maxLines)
{
    if (width <= 0 || maxLines <= 0)
        return name;
    QStringList lines;
    int rest = 0;
    layOut(name, font, width, [&](int start, int length) {
        if (lines.size() == maxLines - 1) {
            rest = start;
            return false;
        }
        lines << name.mid(start, length).trimmed();
        rest = start + length;
        return true;
    });
    if (rest < name.size())
        lines << QFontMetrics(font).elidedText(name.mid(rest).trimmed(), Qt::ElideRight, width);
    return lines.join(QChar::LineSeparator);
}

int NameLines::height(const QString &name, const QFont &font, int width)
{
    int lines = 0;
    layOut(name, font, width, [&](int, int) {
        ++lines;
        return true;
    });
    return lines * QFontMetrics(font).lineSpacing();
}

} // namespace Views
