// Takes the README's screenshots: starts the application object and its forms as the program does,
// works the main window through its own controls, found by the names its form gives them (toolbar
// buttons, menu items), and saves each window as it is drawn. scripts/screenshots runs it on a
// private X server with a prepared home folder; run it from there, not on a desktop of yours.
//
// Usage: ombrel-screenshots OUT_DIR
#include "Application.h"
#include "Unit10.h"
#include "Unit2.h"
#include "Unit6.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

QString outDir;
int failures = 0;

// Lets the lists fill in and their icons resolve, which happens in slices on the event loop.
void settle(int milliseconds = 1500)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(QWidget *window, const QString &name)
{
    const QString path = QDir(outDir).filePath(name);
    if (window->grab().save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "ombrel-screenshots: could not save %s\n", qPrintable(path));
        ++failures;
    }
}

bool click(const char *buttonName)
{
    if (auto *button = Form1->findChild<QAbstractButton *>(QLatin1String(buttonName))) {
        button->click();
        return true;
    }
    std::fprintf(stderr, "ombrel-screenshots: the main window has no button %s yet\n", buttonName);
    return false;
}

bool trigger(const char *actionName)
{
    if (auto *action = Form1->findChild<QAction *>(QLatin1String(actionName))) {
        action->trigger();
        return true;
    }
    std::fprintf(stderr, "ombrel-screenshots: the main window has no menu item %s yet\n", actionName);
    return false;
}

// Opens menu @p menuName of the menu bar (and its submenu @p submenuName, if given) as a user does,
// and saves the part of the screen that shows the window with its open menus: a menu is a window
// of its own, which a grab of the main window leaves out.
void saveOpenMenu(const char *menuName, const char *submenuName, const QString &name)
{
    auto *bar = Form1->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    auto *menu = Form1->findChild<QMenu *>(QLatin1String(menuName));
    if (!bar || !menu) {
        std::fprintf(stderr, "ombrel-screenshots: the main window has no menu %s yet\n", menuName);
        ++failures;
        return;
    }
    bar->setActiveAction(menu->menuAction());
    settle(500);
    QRect area = Form1->frameGeometry().united(menu->geometry());
    if (submenuName) {
        if (auto *submenu = menu->findChild<QMenu *>(QLatin1String(submenuName))) {
            menu->setActiveAction(submenu->menuAction());
            settle(800);
            area = area.united(submenu->geometry());
        }
    }
    const QPixmap shot = Form1->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = QDir(outDir).filePath(name);
    if (shot.save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "ombrel-screenshots: could not save %s\n", qPrintable(path));
        ++failures;
    }
    bar->setActiveAction(nullptr);
    menu->hide();
    settle(300);
}

// Opens a dialog through its menu item, as a user does (it runs modally), saves it and closes it.
// Where the menu item is missing the dialog is shown directly, so the picture is still of the form.
void saveDialog(const char *actionName, QWidget *dialog, const QString &name)
{
    QTimer::singleShot(1000, dialog, [dialog, name] {
        QWidget *shown = QApplication::activeModalWidget();
        save(shown ? shown : dialog, name);
        dialog->close();
    });
    if (!trigger(actionName)) {
        dialog->show();
        settle(1200);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: ombrel-screenshots OUT_DIR\n", stderr);
        return 2;
    }
    Ombrel::Application application(argc, argv);
    outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);

    application.createForms();
    Form1->show();
    settle();
    save(Form1, QStringLiteral("main-large-icons.png"));

    if (click("btnReport")) {
        settle();
        save(Form1, QStringLiteral("main-report.png"));
        click("btnLargeIcons");
    }

    if (trigger("N5")) { // "Скрыть": the message page behind the notebook
        settle(500);
        save(Form1, QStringLiteral("message-page.png"));
        trigger("N6");
    }

    saveOpenMenu("FileMenu", nullptr, QStringLiteral("main-menu.png"));
    saveOpenMenu("N1", "N22", QStringLiteral("main-submenu.png"));

    saveDialog("Info1", Form10, QStringLiteral("dialog-version.png"));
    saveDialog("N13", Form6, QStringLiteral("dialog-browse.png"));
    return failures == 0 ? 0 : 1;
}
