/*
 * Lays a name out in lines of the given width and elides whatever does not fit into the allowed
 * number of lines.
 */
#include "NameLines.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace Views {

QString NameLines::broken(const QString &name, const QFont &font, int width, int maxLines)
{
    // With no width or no line allowed, the name comes back unbroken.
    if (width <= 0 || maxLines <= 0)
        return name;
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    // The offset just past the last laid-out line. With maxLines 1 the loop never runs, rest stays
    // 0, and the whole name becomes one elided line.
    int rest = 0;
    layout.beginLayout();
    // All lines but the last one allowed as laid out; the last takes the rest, cut with "…".
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines - 1; line = layout.createLine()) {
        line.setLineWidth(width);
        lines << name.mid(line.textStart(), line.textLength()).trimmed();
        rest = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // An empty name, or one that ends within the laid-out lines, gets no elided last line.
    if (rest < name.size())
        lines << QFontMetrics(font).elidedText(name.mid(rest).trimmed(), Qt::ElideRight, width);
    return lines.join(QChar::LineSeparator);
}

} // namespace Views
