/*
 * Checks the application's set of forms and its event loop. All forms must be created once, in a
 * fixed order, and be reachable through their global pointers, with only the main window shown. A
 * modal dialog must be reused across runs, and an exception thrown from a queued slot must become
 * a message box while the program goes on. Closing the main window must end the loop with code 0,
 * and since QtTest runs the slots in declaration order, initTestCase shows Form1 first and the
 * closing case must stay last.
 */
#include "OmbrelTestMain.h"
#include "TestSupport.h"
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

#include <QMessageBox>
#include <stdexcept>

class tst_FormSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void formsCreatedOnceInOrder();
    void onlyMainWindowShown();
    void dialogIsTheSameInstanceEachTime();
    void errorInUserActionShowsErrorBoxAndGoesOn();
    void closingMainWindowEndsTheLoop();
};

namespace {

Ombrel::Application *app()
{
    // Assumes the running instance is an Ombrel::Application; static_cast checks nothing.
    return static_cast<Ombrel::Application *>(QCoreApplication::instance());
}

} // namespace

void tst_FormSet::initTestCase()
{
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Ombrel"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.ombrel.Ombrel"));
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void tst_FormSet::formsCreatedOnceInOrder()
{
    QStringList names, classes;
    // Names and class names are compared as lists, so both the set of forms and their order are
    // checked.
    for (QWidget *form : app()->forms()) {
        names << form->objectName();
        classes << QString::fromLatin1(form->metaObject()->className());
    }
    QCOMPARE(names, QStringList({ "Form1", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9", "Form10", "Form11", "Form12" }));
    QCOMPARE(classes,
        QStringList({ "TForm1", "TForm3", "TForm4", "TForm5", "TForm6", "TForm7", "TForm8", "TForm9", "TForm10", "TForm11", "TForm12" }));
    const std::vector<QWidget *> refs { Form1, Form3, Form4, Form5, Form6, Form7, Form8, Form9, Form10, Form11, Form12 };
    // The global form pointers must be the very objects the application holds, in the same order.
    QCOMPARE(refs, app()->forms());
    // A second call creates nothing more.
    app()->createForms();
    QCOMPARE(app()->forms().size(), size_t(11));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Ombrel"));
}

void tst_FormSet::onlyMainWindowShown()
{
    for (QWidget *form : app()->forms())
        QCOMPARE(form->isVisible(), form == Form1);
}

void tst_FormSet::dialogIsTheSameInstanceEachTime()
{
    // Each run records the widget that came up modal; both must be Form12 itself, not a new copy.
    QWidget *seen[2] = {};
    for (QWidget *&slot : seen) {
        TestSupport::closeNextModal([&slot](QWidget *modal) { slot = modal; });
        Form12->exec();
    }
    QCOMPARE(seen[0], static_cast<QWidget *>(Form12));
    QCOMPARE(seen[1], static_cast<QWidget *>(Form12));
    QVERIFY(!Form12->isVisible());
}

// Raises from a slot. Our widgets report their errors where they arise; this is the last resort for
// one that reaches the event loop anyway.
class Thrower : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void fail() { throw std::runtime_error("Rename to new name failed"); }
};

void tst_FormSet::errorInUserActionShowsErrorBoxAndGoesOn()
{
    Thrower thrower;
    QString text, caption;
    // The callback receives the next modal widget, here the error box, and keeps its text and
    // title for the checks.
    TestSupport::closeNextModal([&](QWidget *modal) {
        text = TestSupport::messageBoxText(modal);
        caption = modal->windowTitle();
    });
    // Delivered as an event, not through a widget's own code: Qt's widget code is built without
    // exception support and must not be unwound.
    QMetaObject::invokeMethod(&thrower, &Thrower::fail, Qt::QueuedConnection);
    // The queued call runs only when events are processed, so QTRY_COMPARE waits; the box shows
    // the exception's message with a full stop added.
    QTRY_COMPARE(text, QStringLiteral("Rename to new name failed."));
    QCOMPARE(caption, QStringLiteral("Ombrel"));
    // Form1 still being visible shows that the program went on after the error.
    QVERIFY(Form1->isVisible());
}

void tst_FormSet::closingMainWindowEndsTheLoop()
{
    bool prompted = false;
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QTimer watchdog;
    // The watchdog fires only if closing Form1 has not ended the loop within 5000 ms; it then
    // notes whether a modal dialog was holding the loop and exits with 2, which fails the
    // exit-code check.
    connect(&watchdog, &QTimer::timeout, [&] {
        prompted = QApplication::activeModalWidget() != nullptr;
        QCoreApplication::exit(2);
    });
    watchdog.start(5000);
    const int rc = QCoreApplication::exec();
    // Exit code 0 shows the close itself ended the loop; prompted stays false unless the watchdog
    // ran and found a modal dialog.
    QCOMPARE(rc, 0);
    QVERIFY(!prompted);
    QVERIFY(!Form1->isVisible());
}

OMBREL_TEST_MAIN(tst_FormSet)
#include "tst_formset.moc"
