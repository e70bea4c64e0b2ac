/*
 * Checks Forms::Anchors, which keeps a child widget's anchored edges at fixed distances from its
 * parent's edges as the parent resizes. followsResize anchors directly with flags from
 * Forms::parseAnchors. fromProperties and designSizeOfParent instead set an "anchors" string
 * property and let applyFromProperties walk the form. The expected rectangles follow from the
 * child's design geometry and the parent's size, or from a "designSize" property when one is set.
 */
#include "Anchors.h"

#include <QWidget>
#include <QtTest>

class tst_Anchors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsResize_data();
    void followsResize();
    void fromProperties();
    void designSizeOfParent();
};

void tst_Anchors::followsResize_data()
{
    QTest::addColumn<QString>("anchors");
    QTest::addColumn<QRect>("after");
    // Parent 200 x 100 grows to 260 x 140; the control starts at (10, 20), 50 x 30.
    QTest::newRow("left top keeps place") << "akLeft,akTop" << QRect(10, 20, 50, 30);
    // All four anchors stretch the control: width 50 + (260 - 200) = 110, height 30 + (140 - 100)
    // = 70, and the top-left corner stays put.
    QTest::newRow("all four stretch") << "akLeft,akTop,akRight,akBottom" << QRect(10, 20, 110, 70);
    // A right anchor without a left one moves the control instead of stretching it: x = 10 + 60 =
    // 70.
    QTest::newRow("top right follows right edge") << "akTop,akRight" << QRect(70, 20, 50, 30);
    QTest::newRow("left top bottom grows in height") << "akLeft,akTop,akBottom" << QRect(10, 20, 50, 70);
    // Both offsets apply: x = 10 + 60 = 70 and y = 20 + 40 = 60.
    QTest::newRow("bottom right follows corner") << "akRight,akBottom" << QRect(70, 60, 50, 30);
}

void tst_Anchors::followsResize()
{
    QFETCH(QString, anchors);
    QFETCH(QRect, after);
    QWidget parent;
    parent.resize(200, 100);
    auto *control = new QWidget(&parent);
    control->setGeometry(10, 20, 50, 30);
    Forms::Anchors::anchor(control, Forms::parseAnchors(anchors));
    parent.resize(260, 140);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(control->geometry(), after);
    // Shrinking back restores the design geometry exactly.
    parent.resize(200, 100);
    // QTRY_COMPARE runs the event loop until the control has followed the shrink, since the resize
    // is applied to the shown window.
    QTRY_COMPARE(control->geometry(), QRect(10, 20, 50, 30));
}

void tst_Anchors::fromProperties()
{
    QWidget form;
    form.resize(100, 100);
    auto *control = new QWidget(&form);
    control->setGeometry(0, 0, 100, 20);
    control->setProperty("anchors", QStringLiteral("akLeft,akTop,akRight"));
    Forms::Anchors::applyFromProperties(&form);
    form.resize(150, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With left and right anchors, width = 100 + (150 - 100) = 150; the height is not anchored at
    // the bottom and stays 20.
    QCOMPARE(control->geometry(), QRect(0, 0, 150, 20));
}

void tst_Anchors::designSizeOfParent()
{
    // A notebook page gets its size only when laid out; the resource gives its design size.
    QWidget form;
    form.resize(300, 200);
    auto *page = new QWidget(&form);
    page->setProperty("designSize", QSize(200, 100));
    auto *bar = new QWidget(page);
    bar->setGeometry(0, 80, 200, 20);
    bar->setProperty("anchors", QStringLiteral("akLeft,akRight,akBottom"));
    Forms::Anchors::applyFromProperties(&form);
    page->setGeometry(0, 0, 250, 150);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Measured from designSize 200 x 100, not from the page's unset size: the bottom gap is 100 -
    // 100 = 0, so y = 150 - 20 = 130 and width = 200 + 50 = 250.
    QCOMPARE(bar->geometry(), QRect(0, 130, 250, 20));
}

QTEST_MAIN(tst_Anchors)
#include "tst_anchors.moc"
