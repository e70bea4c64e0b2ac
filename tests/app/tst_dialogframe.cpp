/*
 * Checks the fixed frame of each secondary dialog: its title, an unchangeable size, window hints
 * without close, system-menu or min/max buttons, an 11-pixel font, and the geometry and caption of
 * its OK button. Each dialog is then run modally twice. From inside its event loop the test
 * presses Escape, which must leave it open, and clicks OK, which must close it, and records the
 * frame centre to prove the dialog opened centred on the screen's available area.
 */
#include "OmbrelTestMain.h"
#include "TestSupport.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include <QAbstractButton>
#include <QDialog>

class tst_DialogFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frame_data();
    void frame();
};

void tst_DialogFrame::frame_data()
{
    QTest::addColumn<QDialog *>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("okName");
    QTest::addColumn<QRect>("ok");
    QTest::addColumn<QString>("okCaption");
    // Spelled as escapes so the Cyrillic letters stay distinct from the Latin "OK" that Form9 and
    // Form12 expect.
    const QString cyrillicOk = QStringLiteral("\u041E\u041A");
    QTest::newRow("Form3") << (QDialog *)Form3 << "Что нового?" << QSize(352, 250) << "Button1" << QRect(272, 216, 75, 25) << cyrillicOk;
    QTest::newRow("Form4") << (QDialog *)Form4 << "Обратная связь" << QSize(250, 118) << "Button1" << QRect(168, 88, 75, 25) << cyrillicOk;
    QTest::newRow("Form5") << (QDialog *)Form5 << "Чьё добро?" << QSize(330, 96) << "Button1" << QRect(248, 64, 75, 25) << cyrillicOk;
    QTest::newRow("Form6") << (QDialog *)Form6 << "Дополнительный обзор" << QSize(504, 312) << "Button1" << QRect(424, 280, 75, 25)
                           << cyrillicOk;
    QTest::newRow("Form7") << (QDialog *)Form7 << "Чо и где?" << QSize(448, 224) << "Button1" << QRect(368, 192, 75, 25) << cyrillicOk;
    QTest::newRow("Form8") << (QDialog *)Form8 << "Запуск файлов" << QSize(337, 104) << "Button1" << QRect(256, 72, 75, 25) << cyrillicOk;
    QTest::newRow("Form9") << (QDialog *)Form9 << "Преход назад" << QSize(304, 125) << "Button1" << QRect(224, 96, 75, 25) << "OK";
    QTest::newRow("Form10") << (QDialog *)Form10 << "Info Версии" << QSize(264, 101) << "Button1" << QRect(184, 72, 75, 25) << cyrillicOk;
    QTest::newRow("Form11") << (QDialog *)Form11 << "Благодарности" << QSize(329, 375) << "Button1" << QRect(248, 344, 75, 25)
                            << cyrillicOk;
    QTest::newRow("Form12") << (QDialog *)Form12 << "Чтоб не забыть..." << QSize(424, 257) << "BitBtn1" << QRect(338, 224, 75, 25) << "OK";
}

void tst_DialogFrame::frame()
{
    QFETCH(QDialog *, dialog);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QString, okName);
    QFETCH(QRect, ok);
    QFETCH(QString, okCaption);

    QCOMPARE(dialog->windowTitle(), caption);
    // Size, minimum and maximum all equal the client size, so the dialog cannot be resized.
    QCOMPARE(dialog->size(), client);
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dialog->font().pixelSize(), 11);

    auto *button = dialog->findChild<QAbstractButton *>(okName);
    QVERIFY(button);
    QCOMPARE(button->geometry(), ok);
    QCOMPARE(button->text(), okCaption);

    // Shown modally twice: both times centred; Escape leaves it open, the OK button closes it.
    for (int round = 0; round < 2; ++round) {
        QPoint centre;
        bool openAfterEscape = false;
        // exec blocks, so the checks are queued with a zero timeout and run once the dialog's own
        // event loop is running.
        QTimer::singleShot(0, dialog, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            centre = dialog->frameGeometry().center();
            // Escape goes both to the focused child and to the dialog itself, so neither route may
            // close it.
            QWidget *focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focused, Qt::Key_Escape);
            QTest::keyClick(dialog, Qt::Key_Escape);
            openAfterEscape = dialog->isVisible();
            // Clicking OK is what ends exec; without it the test would stay inside exec.
            QTest::mouseClick(button, Qt::LeftButton);
        });
        dialog->exec();
        QVERIFY(openAfterEscape);
        QVERIFY(!dialog->isVisible());
        // One pixel of slack on each axis allows for rounding when the frame's width or height is
        // odd.
        const QRect screen = dialog->screen()->availableGeometry();
        QVERIFY2(qAbs(centre.x() - screen.center().x()) <= 1 && qAbs(centre.y() - screen.center().y()) <= 1,
            qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
    }
}

OMBREL_TEST_MAIN(tst_DialogFrame)
#include "tst_dialogframe.moc"
