// Run on a real X server with a window manager (see run-under-openbox.sh): what the window manager
// is told about each window, read back from the X server as any other client would read it.
#include "OmbrelTestMain.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include <QAbstractButton>
#include <QDialog>
#include <QProcess>

class tst_WindowFrames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mainWindow();
    void anchoredControlsFillTheClientArea();
    void dialogs_data();
    void dialogs();
};

namespace {

// The value of one property of window @p window as xprop prints it, after "NAME = "; empty when the
// property is not set.
QString windowProperty(WId window, const char *name)
{
    QProcess xprop;
    // UTF-8 text as it is, whatever locale the session has.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(
        QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"), QString::fromLatin1(name) });
    if (!xprop.waitForFinished(10000))
        return {};
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const QString prefix = QString::fromLatin1(name) + QStringLiteral(" = ");
    return out.startsWith(prefix) ? out.mid(prefix.size()) : QString();
}

// Waits until the window manager has taken the window in (it then lists the window's actions).
bool managed(WId window)
{
    return QTest::qWaitFor([&] { return !windowProperty(window, "_NET_WM_ALLOWED_ACTIONS").isEmpty(); }, 10000);
}

} // namespace

void tst_WindowFrames::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_WindowFrames::mainWindow()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(managed(Form1->winId()));
    QCOMPARE(windowProperty(Form1->winId(), "_NET_WM_NAME"), QStringLiteral("\"Ombrel\""));
    // The program's name for the task bar: the window class.
    QVERIFY(windowProperty(Form1->winId(), "WM_CLASS").endsWith(QStringLiteral(", \"Ombrel\"")));
}

void tst_WindowFrames::anchoredControlsFillTheClientArea()
{
    // The window manager's frame is not the design's: whatever client area the window gets, at
    // start and after every resize, the notebook covers the message page behind it.
    auto *client = Form1->centralWidget();
    auto *notebook = Form1->findChild<QWidget *>(QStringLiteral("TabbedNotebook1"));
    auto *bevel = Form1->findChild<QWidget *>(QStringLiteral("Bevel1"));
    auto *tree = Form1->findChild<QWidget *>(QStringLiteral("ShellTreeView1"));
    auto *status = Form1->findChild<QWidget *>(QStringLiteral("StatusBar1"));
    QVERIFY(client && notebook && bevel && tree && status);
    const auto check = [&](const char *when) {
        const QString where = QStringLiteral("%1: client %2x%3, notebook %4,%5 %6x%7")
                                  .arg(QLatin1String(when))
                                  .arg(client->width())
                                  .arg(client->height())
                                  .arg(notebook->x())
                                  .arg(notebook->y())
                                  .arg(notebook->width())
                                  .arg(notebook->height());
        QVERIFY2(notebook->geometry().bottom() >= client->height() - 1, qPrintable(where));
        QVERIFY2(notebook->geometry().right() >= client->width() - 1, qPrintable(where));
        QVERIFY2(notebook->geometry().contains(bevel->geometry()), qPrintable(where));
        // The tree's bottom edge stays above the page's status bar.
        const QPoint treeBottom = tree->mapTo(Form1, QPoint(0, tree->height()));
        const QPoint statusTop = status->mapTo(Form1, QPoint(0, 0));
        QVERIFY2(treeBottom.y() <= statusTop.y(), qPrintable(where));
    };
    QTRY_VERIFY(Form1->isVisible());
    check("at start");
    for (const QSize size : { QSize(577, 377), QSize(800, 600), QSize(600, 447) }) {
        Form1->resize(size);
        QTest::qWait(300);
        check(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
}

void tst_WindowFrames::dialogs_data()
{
    QTest::addColumn<QDialog *>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Form3") << (QDialog *)Form3 << "Что нового?";
    QTest::newRow("Form4") << (QDialog *)Form4 << "Обратная связь";
    QTest::newRow("Form5") << (QDialog *)Form5 << "Чьё добро?";
    QTest::newRow("Form6") << (QDialog *)Form6 << "Дополнительный обзор";
    QTest::newRow("Form7") << (QDialog *)Form7 << "Чо и где?";
    QTest::newRow("Form8") << (QDialog *)Form8 << "Запуск файлов";
    QTest::newRow("Form9") << (QDialog *)Form9 << "Преход назад";
    QTest::newRow("Form10") << (QDialog *)Form10 << "Info Версии";
    QTest::newRow("Form11") << (QDialog *)Form11 << "Благодарности";
    QTest::newRow("Form12") << (QDialog *)Form12 << "Чтоб не забыть...";
}

void tst_WindowFrames::dialogs()
{
    QFETCH(QDialog *, dialog);
    QFETCH(QString, caption);
    QString name, motif, actions;
    bool wasManaged = false;
    QTimer::singleShot(0, dialog, [&] {
        if (QTest::qWaitForWindowExposed(dialog) && managed(dialog->winId())) {
            wasManaged = true;
            name = windowProperty(dialog->winId(), "_NET_WM_NAME");
            motif = windowProperty(dialog->winId(), "_MOTIF_WM_HINTS");
            actions = windowProperty(dialog->winId(), "_NET_WM_ALLOWED_ACTIONS");
        }
        dialog->accept();
    });
    dialog->exec();
    QVERIFY(wasManaged);
    // The caption exactly, with nothing of the program's name added.
    QCOMPARE(name, QLatin1Char('"') + caption + QLatin1Char('"'));
    // Functions: moving only; decorations: border and title, no menu, no minimise or maximise.
    QCOMPARE(motif, QStringLiteral("0x3, 0x4, 0xa, 0x0, 0x0"));
    // The window manager agrees that a fixed dialog neither resizes nor maximises.
    QVERIFY2(!actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), qPrintable(actions));
    QVERIFY2(!actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE")), qPrintable(actions));
}

OMBREL_TEST_MAIN(tst_WindowFrames)
#include "tst_windowframes.moc"
