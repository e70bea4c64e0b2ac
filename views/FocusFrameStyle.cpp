#include "FocusFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace Views {

FocusFrameStyle::FocusFrameStyle()
    : QProxyStyle(nullptr)
{ }

FocusFrameStyle *FocusFrameStyle::instance()
{
    static QPointer<FocusFrameStyle> style;
    if (!style) {
        style = new FocusFrameStyle;
        style->setParent(qApp);
    }
    return style;
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameFocusRect || !(option->state & State_Item)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A solid frame in the selection colour round an unselected item, a dotted one in the
    // selection's text colour inside a selected one: both stand out from what is behind them.
    const bool selected = option->state & State_Selected;
    const QPalette::ColorGroup group = option->state & State_Active ? QPalette::Active : QPalette::Inactive;
    QPen pen(option->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight), 1,
        selected ? Qt::DotLine : Qt::SolidLine);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace Views
