#include "ErrorBox.h"
#include "TestSupport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class tst_ErrorBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullStopRule_data();
    void fullStopRule();
    void boxLook();
};

void tst_ErrorBox::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("latin letter") << "Rename to x failed" << "Rename to x failed.";
    QTest::newRow("digit") << "I/O error 21" << "I/O error 21.";
    QTest::newRow("cyrillic letter") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
    QTest::newRow("double quote") << "Error setting path: \"rfFonts\"" << "Error setting path: \"rfFonts\"";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation") << "Stop!" << "Stop!";
    QTest::newRow("slash sorts after stop") << "a/" << "a/.";
    QTest::newRow("empty") << "" << "";
}

void tst_ErrorBox::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Forms::ErrorBox::text(message), shown);
}

void tst_ErrorBox::boxLook()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ombrel"));
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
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

QTEST_MAIN(tst_ErrorBox)
#include "tst_errorbox.moc"
