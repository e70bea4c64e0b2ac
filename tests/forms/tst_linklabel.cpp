#include "LinkLabel.h"

#include <QSignalSpy>
#include <QtTest>

// A label that reports clicks like a button: press and release over it.
class tst_LinkLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clicks_data();
    void clicks();
};

void tst_LinkLabel::clicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(5, 5) << 1;
    QTest::newRow("right inside") << Qt::RightButton << QPoint(5, 5) << 0;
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
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy spy(&label, &Forms::LinkLabel::clicked);
    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, button, {}, releaseAt);
    QCOMPARE(spy.size(), clicks);
}

QTEST_MAIN(tst_LinkLabel)
#include "tst_linklabel.moc"
