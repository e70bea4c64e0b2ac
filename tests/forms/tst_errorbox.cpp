/*
 * Tests Forms::ErrorBox in three ways: the rule by which text() adds a closing full stop, the look
 * of the box that show() opens, and that show() drops a repeated text while that text's box is
 * still open. fullStopRule takes its message and expected text from the rows of fullStopRule_data
 * through QFETCH. The two box tests close each modal box from a callback or a timer, so that
 * show() can return.
 */
#include "ErrorBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_ErrorBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullStopRule_data();
    void fullStopRule();
    void boxLook();
    void sameTextWhileShowingIsShownOnce();
};

void tst_ErrorBox::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("latin letter") << "Rename to x failed"
                                  << "Rename to x failed.";
    QTest::newRow("digit") << "I/O error 21"
                           << "I/O error 21.";
    QTest::newRow("cyrillic letter") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
    QTest::newRow("double quote") << "Error setting path: \"rfFonts\""
                                  << "Error setting path: \"rfFonts\"";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    // A closing slash still gets a full stop. Only the closing characters in the rows above ('.',
    // '!' and '"') keep one from being added.
    QTest::newRow("slash sorts after stop") << "a/"
                                            << "a/.";
    // An empty message stays empty: no lone full stop is made.
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ErrorBox::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Forms::ErrorBox::text(message), shown);
}

void tst_ErrorBox::boxLook()
{
    // The caption is checked against this name below, so it is set first.
    QGuiApplication::setApplicationName(QStringLiteral("Ombrel"));
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    // The callback runs while the box is open, before show() returns, so the captured values are
    // ready for the comparisons after the call.
    TestSupport::closeNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        modality = box->windowModality();
    });
    Forms::ErrorBox::show(QStringLiteral("File not found"));
    QCOMPARE(caption, QStringLiteral("Ombrel"));
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
    QCOMPARE(modality, Qt::ApplicationModal);
}

void tst_ErrorBox::sameTextWhileShowingIsShownOnce()
{
    // Closes each box that shows, keeping its text.
    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.append(box->text());
            box->done(QMessageBox::Ok);
        }
    });
    // Without this 10 ms timer nothing would close the boxes, and each show() would block the
    // test.
    closer.start(10);
    // Three reports queued in one turn, as linked views make them: the repeated one is dropped
    // while its box shows, another text gets its own box.
    for (const char *message : { "Folder not answering", "Folder not answering", "Other" })
        QMetaObject::invokeMethod(
            this, [message] { Forms::ErrorBox::show(QString::fromUtf8(message)); }, Qt::QueuedConnection);
    QTRY_COMPARE(shown.size(), 2);
    // These extra turns give a third box the chance to appear, if the repeated text were not
    // dropped, before the count is checked.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    // Sorting makes the comparison independent of which box showed first.
    shown.sort();
    QCOMPARE(shown, QStringList({ QStringLiteral("Folder not answering."), QStringLiteral("Other.") }));

    // Once it has closed, the same text shows again.
    Forms::ErrorBox::show(QStringLiteral("Folder not answering"));
    // show() returns only after the timer has closed its box, so the count is already 3 here.
    QCOMPARE(shown.size(), 3);
}

QTEST_MAIN(tst_ErrorBox)
#include "tst_errorbox.moc"
