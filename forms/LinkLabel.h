#pragma once

#include <QLabel>

namespace Forms {

/// A label that acts on a click, as the forms' link-like labels do: clicked() is emitted when the
/// left button is pressed and released over the label.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace Forms
