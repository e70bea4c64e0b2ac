// The internet actions of the main window, run from its menu, against the desktop's registry of
// default applications (mimeapps.list). Built once per registry state:
//   OMBREL_HANDLERS_RECORDER  a recording desktop entry is the default for mailto, http and https;
//   OMBREL_HANDLERS_NONE      nothing handles these schemes;
//   OMBREL_HANDLERS_BROKEN    the registered default names a program that is not installed.
#include "OmbrelTestMain.h"
#include "RecordingHandler.h"
#include "TestSupport.h"
#include "Unit2.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QMessageBox>

namespace {

enum class Handlers { Recorder, None, Broken };
#if defined(OMBREL_HANDLERS_RECORDER)
constexpr Handlers handlers = Handlers::Recorder;
#elif defined(OMBREL_HANDLERS_BROKEN)
constexpr Handlers handlers = Handlers::Broken;
#else
constexpr Handlers handlers = Handlers::None;
#endif

TestSupport::RecordingHandler *recorder = nullptr;

// Made before anything in the process asks GLib about applications: it reads the registry once.
void registerHandlers()
{
    recorder = new TestSupport::RecordingHandler(QStringList());
    if (handlers == Handlers::None)
        return;
    // Addresses go to the handler whole (%u), not as local file names.
    const QByteArray program
        = handlers == Handlers::Recorder ? recorder->recorderPath() : QByteArray("/nonexistent/ombrel-test-mail-client");
    const QByteArray schemes[] = { "mailto", "http", "https" };
    QByteArray types, defaults = "[Default Applications]\n";
    for (const QByteArray &scheme : schemes) {
        types += "x-scheme-handler/" + scheme + ';';
        defaults += "x-scheme-handler/" + scheme + "=uri-recorder.desktop\n";
    }
    TestSupport::RecordingHandler::writeFile(recorder->dataHome() + "/applications/uri-recorder.desktop",
        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + program + " %u\nMimeType=" + types + '\n');
    TestSupport::RecordingHandler::writeFile(recorder->configHome() + "/mimeapps.list", defaults);
}

Q_CONSTRUCTOR_FUNCTION(registerHandlers)

QStringList launches()
{
    return QString::fromUtf8(recorder->record()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_InternetActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void browseUrl();
    void sendMail();

private:
    static QAction *item(const char *name) { return Form1->findChild<QAction *>(QString::fromLatin1(name)); }
    // Chooses Internet > item with the mouse. Returns what a modal box said while it ran, if one showed.
    static QString chooseInternetItem(const char *name);
};

void tst_InternetActions::initTestCase()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

QString tst_InternetActions::chooseInternetItem(const char *name)
{
    QString seen;
    bool boxShown = false;
    // A box would be modal inside the click; look for one on the next turn of the event loop.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        boxShown = true;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box) {
            QStringList buttons;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text().remove(QLatin1Char('&'));
            seen = QStringLiteral("%1|%2|%3|%4")
                       .arg(box->windowTitle(), box->text())
                       .arg(int(box->icon()))
                       .arg(buttons.join(QLatin1Char(',')));
        }
        modal->close();
    });
    QMenuBar *bar = Form1->menuBar();
    auto *internet = Form1->findChild<QMenu *>(QStringLiteral("Internet1"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(internet->menuAction()).center());
    if (!QTest::qWaitFor([&] { return internet->isVisible(); }))
        return QStringLiteral("menu did not open");
    QTest::mouseClick(internet, Qt::LeftButton, {}, internet->actionGeometry(item(name)).center());
    QTest::qWait(1);
    return boxShown ? seen : QString();
}

void tst_InternetActions::browseUrl()
{
    const QString shown = chooseInternetItem("N18");
    // Whatever happened to the address, the action says nothing.
    QCOMPARE(shown, QString());
    if (handlers == Handlers::Recorder) {
        QTRY_COMPARE(launches(), QStringList { QStringLiteral("https://www.ombrel.example.org") });
    } else {
        QTest::qWait(100);
        QCOMPARE(launches(), QStringList());
    }
}

void tst_InternetActions::sendMail()
{
    recorder->clearRecord();
    const QString shown = chooseInternetItem("N19");
    if (handlers != Handlers::Recorder) {
        QCOMPARE(shown, QStringLiteral("Error|Error sending mail|%1|OK").arg(int(QMessageBox::Critical)));
        QCOMPARE(launches(), QStringList());
        return;
    }
    QCOMPARE(shown, QString());
    QTRY_COMPARE(launches().size(), 1);
    const QString uri = launches().first();
    // A new message with no recipient and no subject, whose body is the action's one line ended by CR LF.
    QVERIFY2(uri.startsWith(QStringLiteral("mailto:?body=")), qPrintable(uri));
    QVERIFY(!uri.contains(QLatin1Char(' ')));
    const QString body = QUrl::fromPercentEncoding(uri.mid(13).toLatin1());
    QCOMPARE(body, QString::fromUtf8("Адрес моего почтовика - ombrel@example.org\r\n"));
}

OMBREL_TEST_MAIN(tst_InternetActions)
#include "tst_internetactions.moc"
