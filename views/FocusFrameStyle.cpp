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
    // Only the folder views use this style, so every focus frame asked of it is an item's or a row's.
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A solid frame in the selection colour round an unselected item, a dotted one in the
    // selection's text colour inside a selected one: both stand out from what is behind them.
    const QPalette::ColorGroup group = option->state & State_Active ? QPalette::Active : QPalette::Inactive;
    bool selected = option->state & State_Selected;
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFocusRect *>(option))
        selected = selected || frame->backgroundColor == option->palette.color(group, QPalette::Highlight);
    QPen pen(option->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight), 1,
        selected ? Qt::DotLine : Qt::SolidLine);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace Views
