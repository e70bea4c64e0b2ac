/*
 * Checks what the accessibility layer reports for the forms. The notes pad's fields and the browse
 * boxes take their accessible names from the labels beside them. Each information dialog's
 * description holds every label's text, with given lines in order. The two forms that have input
 * fields carry no description. Accessibility is switched on and every form is polished before any
 * interface is queried.
 */
#include "OmbrelTestMain.h"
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

#include <QAccessible>
#include <QLabel>
#include <QTabWidget>

// The dialogs as a screen reader reads them: fields named by their labels, and the dialogs made of
// labels alone described by all their text in reading order.
class tst_DialogAccessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void notesFieldsAreNamedByTheirLabels();
    void browseBoxesAreNamedByTheirLabels();
    void informationDialogsReadAsAWhole_data();
    void informationDialogsReadAsAWhole();
    void formsWithFieldsAreNotDescribed();

private:
    // The name a screen reader gets, taken from the widget's accessible interface.
    static QString name(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }
};

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void tst_DialogAccessibility::initTestCase()
{
    // Switched on before any query, and each form polished, so that whatever a form sets up at
    // polish time is already in place.
    QAccessible::setActive(true);
    for (QWidget *form : { static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4), static_cast<QWidget *>(Form5),
             static_cast<QWidget *>(Form6), static_cast<QWidget *>(Form7), static_cast<QWidget *>(Form8), static_cast<QWidget *>(Form9),
             static_cast<QWidget *>(Form10), static_cast<QWidget *>(Form11), static_cast<QWidget *>(Form12) })
        form->ensurePolished();
}

void tst_DialogAccessibility::notesFieldsAreNamedByTheirLabels()
{
    // Field object names for each notebook page, in tab order. Index 0 to 2 within a row lines up
    // with the three label texts below. The second page uses the highest-numbered names, which
    // matches the page table in tst_notesdialog.
    const QStringList pages[] = {
        { "Edit1", "Memo1", "Edit2" },
        { "Edit19", "Memo10", "Edit20" },
        { "Edit3", "Memo2", "Edit4" },
        { "Edit5", "Memo3", "Edit6" },
        { "Edit7", "Memo4", "Edit8" },
        { "Edit9", "Memo5", "Edit10" },
        { "Edit11", "Memo6", "Edit12" },
        { "Edit13", "Memo7", "Edit14" },
        { "Edit15", "Memo8", "Edit16" },
        { "Edit17", "Memo9", "Edit18" },
    };
    const QStringList labels { u("Имя файла"), u("Для чего"), u("Где примерно") };
    auto *notebook = Form12->findChild<QTabWidget *>(QStringLiteral("TabbedNotebook1"));
    // Each of the 30 fields must sit on its own page, be named by its label's text, and have
    // exactly one Label relation. That relation must point to a QLabel with the same text on the
    // same page.
    for (int page = 0; page < 10; ++page) {
        for (int field = 0; field < 3; ++field) {
            QWidget *control = Form12->findChild<QWidget *>(pages[page][field]);
            QVERIFY(control);
            // On its own page, beside its own label.
            QCOMPARE(control->parentWidget(), notebook->widget(page));
            QCOMPARE(name(control), labels[field]);
            const auto relations = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
            QCOMPARE(relations.size(), 1);
            // Each relation pairs an accessible interface with a relation kind; object() gives
            // back the labelling widget.
            auto *label = qobject_cast<QLabel *>(relations.first().first->object());
            QVERIFY(label);
            QCOMPARE(label->text(), labels[field]);
            QCOMPARE(label->parentWidget(), notebook->widget(page));
        }
    }
}

void tst_DialogAccessibility::browseBoxesAreNamedByTheirLabels()
{
    // The expected names have no trailing colon, although the browse dialog's captions end with
    // one, so the colon is dropped from the name.
    QCOMPARE(name(Form6->findChild<QWidget *>(QStringLiteral("DriveComboBox1"))), u("Где искать"));
    QCOMPARE(name(Form6->findChild<QWidget *>(QStringLiteral("DirectoryListBox1"))), u("Директория"));
    QCOMPARE(name(Form6->findChild<QWidget *>(QStringLiteral("FileListBox1"))), u("Список файлов"));
}

// Each row lists whole lines that must appear in the description in this order. Some lines join
// two labels from one row, such as the version row. The authorship row lists none, so for it only
// the every-label check applies.
void tst_DialogAccessibility::informationDialogsReadAsAWhole_data()
{
    QTest::addColumn<QWidget *>("dialog");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("version") << static_cast<QWidget *>(Form10)
                             << QStringList { u("Версия прогараммы, которой пользуетесь Вы:"), u("Полная Версия: 3.5.2.7"), u("Релиз: 4") };
    QTest::newRow("contact") << static_cast<QWidget *>(Form4)
                             << QStringList { u("Адрес сайта: www.ombrel.example.org"), u("E-mail: ombrel@example.org") };
    QTest::newRow("running files") << static_cast<QWidget *>(Form8)
                                   << QStringList { u("Если нужный вам файл не запускается двойным кликом"),
                                          u("или запускается, но не так как надо, выделите его и нажмите"), u("\"Enter\"") };
    QTest::newRow("going back") << static_cast<QWidget *>(Form9) << QStringList { u("Нажатия кнопки \"Backspace\"") };
    QTest::newRow("what is where") << static_cast<QWidget *>(Form7) << QStringList { u("- программа работает нормально") };
    QTest::newRow("what is new") << static_cast<QWidget *>(Form3) << QStringList { u("8. Теперь можно менять вид значков") };
    QTest::newRow("thanks") << static_cast<QWidget *>(Form11) << QStringList { u("просто тут места на всех не хватит :)") };
    QTest::newRow("authorship") << static_cast<QWidget *>(Form5) << QStringList {};
}

void tst_DialogAccessibility::informationDialogsReadAsAWhole()
{
    QFETCH(QWidget *, dialog);
    QFETCH(QStringList, lines);
    // The description is split into lines. Every label with visible text must appear in it, after
    // whitespace is simplified. Then each expected line must be found at a higher index than the
    // one before it. Because at starts at -1, a missing line gives indexOf -1 and fails; lines
    // found at 0 and 2 pass, and the same lines swapped fail.
    const QString description = QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Description);
    const QStringList read = description.split(QLatin1Char('\n'));
    // Every label is read, in the order of the lines on the dialog.
    QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : std::as_const(labels)) {
        if (!label->text().trimmed().isEmpty())
            QVERIFY2(description.contains(label->text().simplified()), qPrintable(label->text()));
    }
    int at = -1;
    for (const QString &line : lines) {
        const int found = read.indexOf(line);
        QVERIFY2(found > at, qPrintable(line + u(" in ") + description));
        at = found;
    }
}

void tst_DialogAccessibility::formsWithFieldsAreNotDescribed()
{
    // The property on the widgets is read directly, not through the accessible interface.
    QVERIFY(Form6->accessibleDescription().isEmpty());
    QVERIFY(Form12->accessibleDescription().isEmpty());
}

OMBREL_TEST_MAIN(tst_DialogAccessibility)
#include "tst_dialogaccessibility.moc"
