#pragma once

#include <QProxyStyle>

namespace Views {

/// The desktop's style with a focus rectangle on the current item that a keyboard user can find:
/// some styles draw it in a pale tint of the selection colour, which all but vanishes on the
/// selection and on the lists' grey text. Everything else is the desktop style's own.
class FocusFrameStyle : public QProxyStyle
{
    Q_OBJECT
public:
    /// The one instance the folder views share (owned by the application).
    static FocusFrameStyle *instance();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;

private:
    FocusFrameStyle();
};

} // namespace Views
