#include "Unit2.h"

#include "AccessLetters.h"
#include "Anchors.h"
#include "FormFonts.h"
#include "Launcher.h"
#include "MailComposer.h"
#include "MainWindowAccess.h"
#include "MessageBoxes.h"
#include "ui_Unit2.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QUrl>

TForm1 *Form1 = nullptr;

namespace {

// The client area as designed, without the menu bar, and the smallest outer size of the window.
constexpr QSize designClientSize(592, 393);
constexpr QSize minimumOuterSize(577, 377);

// The notebook's grey is for the folder views on its pages; the tab captions and the status bars
// keep the standard text colour.
void keepStandardTextColour(QWidget *widget)
{
    const QPalette standard = QApplication::palette(widget);
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, role, standard.color(group, role));
    }
    widget->setPalette(palette);
}

// A menu entry that stands for an action: it shows the action's caption and hint and runs it.
void takeFromAction(QAction *entry, QAction *action)
{
    auto follow = [entry, action] {
        entry->setText(action->text());
        entry->setToolTip(action->toolTip());
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
        entry->setIcon(action->icon());
    };
    follow();
    QObject::connect(action, &QAction::changed, entry, follow);
    QObject::connect(entry, &QAction::triggered, action, &QAction::trigger);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TForm1)
{
    ui->setupUi(this);
    setFont(Forms::formFont());
    ui->Label17->setFont(Forms::designFont(QStringLiteral("Verdana"), 17));
    keepStandardTextColour(ui->TabbedNotebook1->tabBar());
    for (QStatusBar *bar : { ui->StatusBar1, ui->StatusBar2, ui->StatusBar3, ui->StatusBar4, ui->StatusBar5 }) {
        keepStandardTextColour(bar);
        bar->setFont(Forms::statusBarFont());
    }
    // The combo box takes the notebook's typeface and size, not its grey.
    keepStandardTextColour(ui->ShallComboBox1);
    Forms::Anchors::applyFromProperties(this);

    takeFromAction(ui->N18, ui->BrowseURL1);
    takeFromAction(ui->N19, ui->SendMail1);
    Forms::assignAccessLetters(ui->MainMenu);
    new MainWindowAccess(this);

    resize(designClientSize.width(), designClientSize.height() + ui->MainMenu->heightForWidth(designClientSize.width()));
    applyMinimumOuterSize();
}

TForm1::~TForm1()
{
    delete ui;
}

void TForm1::setDialogs(const Dialogs &dialogs)
{
    m_dialogs = dialogs;
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    applyMinimumOuterSize();
    if (!m_placed && !event->spontaneous()) {
        // Centred on the screen the first time it shows; after that the window stays where the user puts it.
        m_placed = true;
        if (const QScreen *screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            const QSize outer = frameGeometry().size();
            move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
        }
    }
}

void TForm1::applyMinimumOuterSize()
{
    // The window system adds its frame outside our size; what is left of the minimum is ours.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(minimumOuterSize - frame);
}

void TForm1::setViewStyleFromSender()
{
    // The style code is the Tag of the button that was pressed; every list shows the same style.
    const int style = sender()->property("Tag").toInt();
    for (TShellListView *list : { ui->ListView1, ui->ListView2, ui->ListView3, ui->ListView4, ui->ListView5 })
        list->setViewStyle(style);
}

void TForm1::btnLargeIconsClick()
{
    setViewStyleFromSender();
}

void TForm1::btnSmallIconsClick()
{
    setViewStyleFromSender();
}

void TForm1::btnListClick()
{
    setViewStyleFromSender();
}

void TForm1::btnReportClick()
{
    setViewStyleFromSender();
}

void TForm1::goUp()
{
    // The browser page's list only, whichever page shows.
    ui->ListView1->back();
}

void TForm1::btnBackClick()
{
    goUp();
}

void TForm1::N8Click()
{
    goUp();
}

void TForm1::refreshLists()
{
    // NOTE: the recent documents (ListView5) are left as they are; F5 on that page re-reads them.
    for (TShellListView *list : { ui->ListView1, ui->ListView2, ui->ListView3, ui->ListView4 })
        list->refresh();
}

void TForm1::ToolButton4Click()
{
    refreshLists();
}

void TForm1::N7Click()
{
    refreshLists();
}

void TForm1::N30Click()
{
    refreshLists();
}

void TForm1::setWorkingAreaVisible(bool visible)
{
    ui->TabbedNotebook1->setVisible(visible);
    ui->ToolBar2->setVisible(visible);
    ui->Animate1->setVisible(visible);
}

void TForm1::N5Click()
{
    setWorkingAreaVisible(false);
}

void TForm1::N6Click()
{
    setWorkingAreaVisible(true);
}

void TForm1::Label3Click()
{
    setWorkingAreaVisible(true);
}

void TForm1::N23Click()
{
    ui->Animate1->setVisible(false);
}

void TForm1::N24Click()
{
    ui->Animate1->setVisible(true);
}

void TForm1::FileExitItemClick()
{
    close();
}

void TForm1::Label25Click()
{
    // The site without its scheme, as a person would write it down.
    const QUrl site(ui->BrowseURL1->property("URL").toString());
    Forms::showMessageBox(this, QStringLiteral("URL"), site.host() + site.path());
}

void TForm1::BrowseURL1Execute()
{
    // Whether a browser took it is not ours to report.
    Shell::Launcher::openUri(QUrl(ui->BrowseURL1->property("URL").toString()).toEncoded());
}

void TForm1::SendMail1Execute()
{
    if (!Shell::MailComposer::compose(ui->SendMail1->property("Text").toString()))
        Forms::showMessageBox(this, QStringLiteral("Error"), QStringLiteral("Error sending mail"), QMessageBox::Critical);
}

void TForm1::showDialog(QDialog *dialog)
{
    if (dialog)
        dialog->exec();
}

void TForm1::N3Click()
{
    showDialog(m_dialogs.whatsNew);
}

void TForm1::N12Click()
{
    showDialog(m_dialogs.feedback);
}

void TForm1::N14Click()
{
    showDialog(m_dialogs.authorship);
}

void TForm1::N13Click()
{
    showDialog(m_dialogs.additionalBrowse);
}

void TForm1::N15Click()
{
    showDialog(m_dialogs.whatIsWhere);
}

void TForm1::N9Click()
{
    showDialog(m_dialogs.runningFiles);
}

void TForm1::N11Click()
{
    showDialog(m_dialogs.goingBack);
}

void TForm1::Info1Click()
{
    showDialog(m_dialogs.versionInfo);
}

void TForm1::N17Click()
{
    showDialog(m_dialogs.thanks);
}

void TForm1::N25Click()
{
    showDialog(m_dialogs.notes);
}
