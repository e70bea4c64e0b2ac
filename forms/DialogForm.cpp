#include "DialogForm.h"

#include "DialogAccessibility.h"
#include "FormFonts.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScreen>

namespace Forms {

DialogForm::DialogForm(QWidget *parent)
    : QDialog(parent)
{ }

void DialogForm::applyFrame()
{
    // A title bar and nothing else: no system menu, no minimise, maximise or close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    setFont(formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    setModal(true);
}
bool DialogForm::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Polished once, before the first showing (or grab): measuring the texts loads their fonts,
    // which the program's start-up need not wait for.
    if (event->type() == QEvent::Polish) {
        fitLabelsToText();
        DialogAccessibility::nameFieldsByTheirLabels(this);
        DialogAccessibility::describeByLabels(this);
    }
    return handled;
}

void DialogForm::fitLabelsToText()
{
    // Labels size themselves to their text, keeping their place and height, so a label never
    // cuts its text nor reaches further than the text does.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->wordWrap() || !label->pixmap().isNull())
            continue;
        label->ensurePolished();
        label->resize(label->sizeHint().width(), label->height());
    }
}

void DialogForm::showEvent(QShowEvent *event)
{
    // Centred on the screen whatever the design-time coordinates, every time it is shown.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (QWidget *active = QApplication::activeWindow())
        screen = active->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        const QSize frame = frameGeometry().size();
        move(avail.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    QDialog::showEvent(event);
}

} // namespace Forms
