/*
 * Tests the notes pad: ten tab pages of two edits and a memo with their labels, the OK button
 * drawn over the notebook's corner, and which keys close the dialog. Modal openings are observed
 * from zero timers that fire inside exec. The tests share Form12 and run in order.
 * textAndPageKeptAcrossOpenings leaves text on page 7, which page() allows, and
 * enterInMemoStartsANewLine expects the memo text that the test before it typed.
 */
#include "OmbrelTestMain.h"
#include "TestSupport.h"
#include "Unit12.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Types text of any script; QTest::keyClicks takes only ASCII.
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent as one click with Key_unknown and the character as its text, so the
    // widget inserts it as typed input; "отчёт.txt" gives nine clicks.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The next control Tab moves to.
QWidget *nextTabStop(QWidget *widget)
{
    // Walks the focus chain and skips widgets without TabFocus. If none qualifies, the walk comes
    // back to the starting widget and returns it. Visibility is not checked, so the fields on
    // pages that are not shown can be tested too.
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

} // namespace

// The notes pad: ten pages of the same three fields, kept between openings.
class tst_NotesDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstOpeningShowsPageOne();
    void page_data();
    void page();
    void okButtonOverTheCorner();
    void textAndPageKeptAcrossOpenings();
    void enterInMemoStartsANewLine();
    void enterInEditCloses_data();
    void enterInEditCloses();

private:
    QTabWidget *notebook() const { return Form12->findChild<QTabWidget *>(QStringLiteral("TabbedNotebook1")); }
};

void tst_NotesDialog::initTestCase()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    QVERIFY(notebook());
}

void tst_NotesDialog::firstOpeningShowsPageOne()
{
    QTabWidget *book = notebook();
    // The tabs are labelled "1" to "10", and their bar uses an 11-pixel font.
    QCOMPARE(book->geometry(), QRect(0, 0, 424, 257));
    QCOMPARE(book->count(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(book->tabText(i), QString::number(i + 1));
    QCOMPARE(book->tabBar()->font().pixelSize(), 11);
    QCOMPARE(book->currentIndex(), 0);
    // The callback asserts that the modal widget being closed is the notes pad itself. Opening and
    // closing it leaves the first page current.
    TestSupport::closeNextModal([](QWidget *modal) { QCOMPARE(modal, Form12); });
    Form12->exec();
    QCOMPARE(book->currentIndex(), 0);
}

void tst_NotesDialog::page_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("fields");
    // Rows are keyed by position in the notebook, not by name order; page 2 uses the
    // highest-numbered labels and fields.
    const auto row = [](int page, QStringList labels, QStringList fields) { QTest::addRow("page %d", page) << page << labels << fields; };
    row(1, { "Label1", "Label2", "Label3" }, { "Edit1", "Memo1", "Edit2" });
    row(2, { "Label28", "Label29", "Label30" }, { "Edit19", "Memo10", "Edit20" });
    row(3, { "Label4", "Label5", "Label6" }, { "Edit3", "Memo2", "Edit4" });
    row(4, { "Label7", "Label8", "Label9" }, { "Edit5", "Memo3", "Edit6" });
    row(5, { "Label10", "Label11", "Label12" }, { "Edit7", "Memo4", "Edit8" });
    row(6, { "Label13", "Label14", "Label15" }, { "Edit9", "Memo5", "Edit10" });
    row(7, { "Label16", "Label17", "Label18" }, { "Edit11", "Memo6", "Edit12" });
    row(8, { "Label19", "Label20", "Label21" }, { "Edit13", "Memo7", "Edit14" });
    row(9, { "Label22", "Label23", "Label24" }, { "Edit15", "Memo8", "Edit16" });
    row(10, { "Label25", "Label26", "Label27" }, { "Edit17", "Memo9", "Edit18" });
}

void tst_NotesDialog::page()
{
    QFETCH(int, page);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, fields);
    // Page numbers in the data start at 1, and notebook indexes start at 0.
    QWidget *pageWidget = notebook()->widget(page - 1);

    const QStringList texts { QStringLiteral("Имя файла"), QStringLiteral("Для чего"), QStringLiteral("Где примерно") };
    const QList<QPoint> labelPlaces { { 8, 8 }, { 8, 32 }, { 8, 176 } };
    for (int i = 0; i < 3; ++i) {
        auto *label = Form12->findChild<QLabel *>(labels.at(i));
        QVERIFY2(label, qPrintable(labels.at(i)));
        QCOMPARE(label->parentWidget(), pageWidget);
        QCOMPARE(label->text(), texts.at(i));
        QCOMPARE(label->pos(), labelPlaces.at(i));
        QCOMPARE(label->height(), 13);
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(texts.at(i)));
        // Fields start at x 88, so a label must end left of that.
        QVERIFY2(label->geometry().right() < 88, "the label runs under its field");
    }

    auto *first = Form12->findChild<QLineEdit *>(fields.at(0));
    auto *memo = Form12->findChild<QPlainTextEdit *>(fields.at(1));
    auto *last = Form12->findChild<QLineEdit *>(fields.at(2));
    QVERIFY(first && memo && last);
    QCOMPARE(first->parentWidget(), pageWidget);
    QCOMPARE(memo->parentWidget(), pageWidget);
    QCOMPARE(last->parentWidget(), pageWidget);
    QCOMPARE(first->geometry(), QRect(88, 8, 321, 21));
    QCOMPARE(memo->geometry(), QRect(88, 32, 321, 137));
    QCOMPARE(last->geometry(), QRect(88, 172, 321, 21));
    // Page 7 may already hold text typed by textAndPageKeptAcrossOpenings.
    QVERIFY(first->text().isEmpty() || page == 7);
    // Tab order on the page: edit, memo, edit; Tab in the memo moves on rather than indenting.
    QCOMPARE(nextTabStop(first), memo);
    QCOMPARE(nextTabStop(memo), last);
    QVERIFY(memo->tabChangesFocus());
    // The fields lie inside the page, clear of the OK button's corner.
    QVERIFY(pageWidget->rect().contains(last->geometry()));
}

void tst_NotesDialog::okButtonOverTheCorner()
{
    auto *ok = Form12->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QVERIFY(ok);
    QCOMPARE(ok->parentWidget(), Form12);
    QCOMPARE(ok->geometry(), QRect(338, 224, 75, 25));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->icon().isNull());
    // The check mark is drawn, and it is green.
    const QImage glyph = ok->icon().pixmap(16, 16).toImage();
    int green = 0;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) {
            const QColor c = glyph.pixelColor(x, y);
            green += c.alpha() > 128 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
    // Stacked above the notebook: the button is what the corner shows.
    QCOMPARE(Form12->childAt(ok->geometry().center()), ok);
    // Second in the form's tab order, after the notebook's own controls.
    QCOMPARE(nextTabStop(notebook()->widget(9)->findChild<QLineEdit *>(QStringLiteral("Edit18"))), ok);
    // From OK, Tab goes on to the notebook, which closes the cycle.
    QCOMPARE(nextTabStop(ok), notebook());
}

void tst_NotesDialog::textAndPageKeptAcrossOpenings()
{
    auto *edit = Form12->findChild<QLineEdit *>(QStringLiteral("Edit11"));
    auto *memo = Form12->findChild<QPlainTextEdit *>(QStringLiteral("Memo6"));
    QTabBar *tabs = notebook()->tabBar();
    QTimer::singleShot(0, Form12, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form12));
        // Clicks the seventh tab (index 6) and types into Edit11 and Memo6, the first two fields
        // of that page, then accepts with OK.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
        QCOMPARE(notebook()->currentIndex(), 6);
        edit->setFocus();
        typeText(edit, QStringLiteral("отчёт.txt"));
        memo->setFocus();
        typeText(memo, QStringLiteral("на потом"));
        QTest::mouseClick(Form12->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QCOMPARE(Form12->exec(), int(QDialog::Accepted));

    bool checked = false;
    // The second opening types nothing: page, edit text and memo text must all be as the first
    // opening left them.
    QTimer::singleShot(0, Form12, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form12));
        QCOMPARE(notebook()->currentIndex(), 6);
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("отчёт.txt"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("на потом"));
        checked = true;
        Form12->accept();
    });
    Form12->exec();
    QVERIFY(checked);
}

void tst_NotesDialog::enterInMemoStartsANewLine()
{
    auto *memo = Form12->findChild<QPlainTextEdit *>(QStringLiteral("Memo6"));
    bool stillOpen = false;
    QTimer::singleShot(0, Form12, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form12));
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        // Return and keypad Enter each add a new line, so "на потом" gains two line breaks before
        // "ещё". The dialog is still visible after both keys, so neither of them closed it.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Enter);
        typeText(memo, QStringLiteral("ещё"));
        stillOpen = Form12->isVisible();
        Form12->accept();
    });
    Form12->exec();
    QVERIFY(stillOpen);
    QCOMPARE(memo->toPlainText(), QStringLiteral("на потом\n\nещё"));
}

void tst_NotesDialog::enterInEditCloses_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("key");
    QTest::newRow("file name, Return") << "Edit11" << int(Qt::Key_Return);
    // Both fields are on page 7: Edit11 is tried with Return and Edit12 with keypad Enter.
    QTest::newRow("place, keypad Enter") << "Edit12" << int(Qt::Key_Enter);
}

void tst_NotesDialog::enterInEditCloses()
{
    QFETCH(QString, edit);
    QFETCH(int, key);
    auto *field = Form12->findChild<QLineEdit *>(edit);
    QTimer::singleShot(0, Form12, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form12));
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key));
    });
    // Either key is expected to accept the dialog. Otherwise the 2-second timer rejects it, and
    // exec returns Rejected, which fails the comparison instead of hanging.
    QTimer::singleShot(2000, Form12, [] { Form12->reject(); });
    QCOMPARE(Form12->exec(), int(QDialog::Accepted));
}

OMBREL_TEST_MAIN(tst_NotesDialog)
#include "tst_notesdialog.moc"
