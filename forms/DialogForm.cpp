#include "DialogForm.h"

#include "DialogAccessibility.h"
#include "FormFonts.h"
#include "WindowFrameHints.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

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
    // The native window exists and is not mapped yet: the window manager reads the hints on mapping.
    WindowFrameHints::setTitleOnly(this);
    QDialog::showEvent(event);
}

void DialogForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A window manager that offers minimising anyway (Openbox keeps its button whatever the hints
    // say) would hide a modal dialog while the main window waits for it: bring it straight back.
    if (event->type() == QEvent::WindowStateChange && isModal() && isVisible() && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                showNormal();
        });
}

} // namespace Forms
