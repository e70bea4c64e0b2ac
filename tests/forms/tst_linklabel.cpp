/*
 * Tests Forms::LinkLabel as a control that can be activated: by the mouse, by the keyboard and
 * through accessibility. Each test counts the clicked signal with a QSignalSpy. clicks and keys
 * take their input and the expected count from the rows of their _data functions. The
 * accessibility test installs the factory and switches accessibility on before it asks for the
 * label's interface.
 */
#include "AccessibleFactory.h"
#include "LinkLabel.h"

#include <QAccessible>

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// A label that reports clicks like a button: press and release over it.
class tst_LinkLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clicks_data();
    void clicks();
    void keys_data();
    void keys();
    void accessibleLink();
};

void tst_LinkLabel::clicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(5, 5) << 1;
    QTest::newRow("right inside") << Qt::RightButton << QPoint(5, 5) << 0;
    // The point (500, 5) lies outside the 40×13 label resized below, so releasing there must not
    // count as a click. A right-button press-and-release inside does not count either.
    QTest::newRow("left released outside") << Qt::LeftButton << QPoint(500, 5) << 0;
}

void tst_LinkLabel::clicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    Forms::LinkLabel label;
    label.setText(QStringLiteral("здесь"));
    label.resize(40, 13);
    label.show();
    // Waiting for the window to be exposed makes sure the synthetic mouse events reach a shown
    // widget.
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy spy(&label, &Forms::LinkLabel::clicked);
    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, button, {}, releaseAt);
    QCOMPARE(spy.size(), clicks);
}

// Reached with Tab (a click leaves the focus where it was), acted on with Enter or Space.
void tst_LinkLabel::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    // Enter on the keypad carries KeypadModifier, and it still clicks. Ctrl with Return does not.
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 0;
}

void tst_LinkLabel::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);
    QWidget window;
    // The line edit is created before the label, and Qt's default tab order follows creation
    // order, so Tab from the line edit lands on the label.
    QLineEdit before(&window);
    Forms::LinkLabel label(&window);
    label.setText(QStringLiteral("здесь"));
    label.setGeometry(0, 30, 40, 13);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label.focusPolicy(), Qt::TabFocus);
    before.setFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    QVERIFY(label.hasFocus());
    // The focus shows: the label draws a rectangle round itself while it has the focus.
    const QImage focused = label.grab().toImage();
    // Taking the focus away must change the painted image, which proves the focus rectangle is
    // drawn.
    before.setFocus();
    QVERIFY(label.grab().toImage() != focused);
    // The focus is given back so that the key events below go to the label.
    label.setFocus();
    QSignalSpy spy(&label, &Forms::LinkLabel::clicked);
    // The key is stored as an int in the data rows, so it is cast back to Qt::Key here.
    QTest::keyClick(&label, Qt::Key(key), modifiers);
    QCOMPARE(spy.size(), clicks);
}

void tst_LinkLabel::accessibleLink()
{
    // Both steps come before the interface is queried, and the role, state and action checks rely
    // on the interface obtained after them.
    Forms::installAccessibleFactory();
    QAccessible::setActive(true);
    Forms::LinkLabel label;
    label.setText(QStringLiteral("показать"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&label);
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), label.text());
    QVERIFY(iface->state().linked);
    QSignalSpy spy(&label, &Forms::LinkLabel::clicked);
    // The accessible press action emits the same clicked signal as a mouse click, exactly once.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(tst_LinkLabel)
#include "tst_linklabel.moc"
