#pragma once

#include <QDialog>

namespace Forms {

/// The frame every auxiliary dialog shares: fixed border, no caption-bar buttons, centred on the
/// screen, the button-face background and the form font. It closes through its OK button only. A dialog class builds its controls from
/// its resource, then calls applyFrame().
class DialogForm : public QDialog
{
    Q_OBJECT
public:
    explicit DialogForm(QWidget *parent = nullptr);

protected:
    /// Fixes the client size at what the resource gave and sets the frame's look.
    void applyFrame();
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// Escape does not close the dialog: it closes through its OK button only.
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitLabelsToText();
};

} // namespace Forms
