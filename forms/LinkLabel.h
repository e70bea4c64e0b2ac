#pragma once

#include <QLabel>

namespace Forms {

/// A label that acts on a click, as the forms' link-like labels do: clicked() is emitted when the
/// left button is pressed and released over the label. It is also reached with Tab and acted on
/// with Enter or Space, and shows a focus rectangle while it has the focus.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    /// Acts as a click does.
    void activate();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace Forms
