/*
 * Checks the information dialogs' labels against fixed positions and texts, keeps labels apart
 * from each other and from the OK button, and checks the three animation clips of the indicator
 * dialog. The label tests polish the dialog first, because a label's size follows its polished
 * font. The clip test runs that dialog modally, observes it from a queued timer and closes it by
 * pressing Space on OK.
 */
#include "AnimationControl.h"
#include "OmbrelTestMain.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include <QLabel>
#include <QSignalSpy>

using Forms::AnimationControl;

// The information dialogs: their fixed texts in their places, and the indicator dialog's clips.
class tst_InfoDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void labels_data();
    void labels();
    void labelsApart_data();
    void labelsApart();
    void indicatorInTheGap();
    void twoIndicatorsMoveOneStandsStill();
};

void tst_InfoDialogs::initTestCase()
{
    // A warning that matches QObject::connect fails the test, so a connection that fails at run
    // time is caught.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
}

void tst_InfoDialogs::labels_data()
{
    QTest::addColumn<QDialog *>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    // Row names join the dialog's object name and the label name, so a failing row says which
    // dialog it belongs to. Only the position is given, because sizes follow the text.
    const auto row = [](QDialog *dialog, const char *name, int x, int y, const char *text) {
        QTest::addRow("%s.%s", qPrintable(dialog->objectName()), name)
            << dialog << QString::fromLatin1(name) << QPoint(x, y) << QString::fromUtf8(text);
    };
    row(Form3, "Label1", 8, 8, "1. Меню для более удобного использования программы.");
    row(Form3, "Label2", 8, 32, "2. Сторока состояния.");
    row(Form3, "Label3", 8, 56, "3. Обновлена система обзора и запуска файлов.");
    row(Form3, "Label4", 8, 80, "4. Программа отображает все скрытые файлы.");
    row(Form3, "Label5", 8, 104, "5. Теперь вы можете воспользоваться дополнительным");
    row(Form3, "Label6", 21, 120, "поиском.");
    row(Form3, "Label7", 8, 144, "6. Были убраны картинки");
    row(Form3, "Label8", 8, 168, "7. Программа оптимизирована под все Windows");
    row(Form3, "Label9", 8, 192, "8. Теперь можно менять вид значков");
    row(Form4, "Label1", 8, 8, "Адрес сайта:");
    row(Form4, "Label2", 43, 32, "E-mail:");
    row(Form4, "Label3", 54, 56, "ICQ:");
    row(Form4, "Label4", 88, 8, "www.ombrel.example.org");
    row(Form4, "Label5", 88, 32, "ombrel@example.org");
    row(Form4, "Label6", 88, 56, "100-200-300");
    row(Form5, "Label1", 8, 8, "Программа является продуктом фирмы «Омбрель Софт»");
    row(Form5, "Label2", 8, 40, "Автор программы - Пётр Зонтиков aka Umbrello");
    row(Form7, "Label1", 8, 16, "Ну во-первых, программа очень проста в использовании...");
    row(Form7, "Label2", 8, 40, "Но если Вы заглянули сюда, значит у вас есть вопросы...");
    // The run of eight spaces before the question mark leaves room for a clip; indicatorInTheGap
    // checks that Animate1 fits there.
    row(Form7, "Label3", 8, 80, "Наверное вы зададите вопрос: \"Зачем нужна вот эта штука -        ?");
    row(Form7, "Label4", 8, 96, "Эта \"штука\" обозначает следущее:");
    // Starting at x 32 leaves room to the left for the clips at x 8, which sit at y 120 and 144,
    // on the same rows as these two lines.
    row(Form7, "Label5", 32, 120, "- программа работает нормально");
    row(Form7, "Label6", 32, 144, "- идёт загрузка");
    row(Form7, "Label7", 8, 168, "(для тех кто не понял разницы: в первом случае анимация есть, во втором её нет...)");
    row(Form8, "Label1", 8, 8, "Если нужный вам файл не запускается двойным кликом");
    row(Form8, "Label2", 8, 32, "или запускается, но не так как надо, выделите его и нажмите");
    row(Form8, "Label3", 8, 56, "\"Enter\"");
    row(Form9, "Label1", 8, 8, "Для перехода назад нажмите \"Меню\", а затем \"Назад\",");
    row(Form9, "Label2", 8, 32, "либо воспользуйтесь кнопкой на панели задач....");
    row(Form9, "Label3", 8, 56, "Также переход назад можно осуществить путем");
    row(Form9, "Label4", 8, 80, "Нажатия кнопки \"Backspace\"");
    row(Form10, "Label1", 8, 8, "Версия прогараммы, которой пользуетесь Вы:");
    row(Form10, "Label2", 56, 32, "Полная Версия:");
    row(Form10, "Label3", 144, 32, "3.5.2.7");
    row(Form10, "Label4", 104, 56, "Релиз:");
    row(Form10, "Label5", 144, 56, "4");
    row(Form11, "Label1", 8, 8, "А спасибо я скажу следущим личностям:");
    row(Form11, "Label2", 32, 32, "Макс - тестировал и распространял программу");
    row(Form11, "Label3", 120, 48, "Адрес сайта:  www.example.com");
    row(Form11, "Label4", 156, 64, "e-mail:  max@example.com");
    row(Form11, "Label5", 32, 88, "Дима - впринципе, за тоже самое...");
    row(Form11, "Label6", 120, 104, "Адрес сайта:  www.example.net");
    row(Form11, "Label7", 156, 120, "e-mail:  dima@example.net");
    row(Form11, "Label8", 32, 144, "Серёга - за тестирование на Windows 98");
    row(Form11, "Label9", 120, 160, "Адрес сайта:  пока мест нема...");
    row(Form11, "Label10", 156, 176, "e-mail:  тоже нема...");
    row(Form11, "Label11", 32, 200, "Лена - за моральную поддержку");
    row(Form11, "Label12", 160, 216, "когда во время компиляции");
    row(Form11, "Label13", 160, 232, "исходника в три часа ночи");
    row(Form11, "Label14", 160, 248, "комп завис...");
    row(Form11, "Label15", 120, 264, "Адрес сайта:  пока мест нема...");
    row(Form11, "Label16", 156, 280, "e-mail:  тоже нема...");
    row(Form11, "Label17", 96, 304, "И многие, многие другие...");
    row(Form11, "Label18", 72, 320, "просто тут места на всех не хватит :)");
}

void tst_InfoDialogs::labels()
{
    QFETCH(QDialog *, dialog);
    // As shown: the labels fit their texts once the dialog has been polished.
    dialog->ensurePolished();
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QString, text);

    auto *label = dialog->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), position);
    QCOMPARE(label->height(), 13);
    // A label 13 pixels high holds text set at 11 pixels, with a line height of at most 14.
    QCOMPARE(label->font().pixelSize(), 11);
    // The whole text fits inside the label, and the label inside the dialog.
    const int textWidth = label->fontMetrics().horizontalAdvance(text);
    QVERIFY2(label->width() >= textWidth, qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(textWidth)));
    // The right edge must stay inside the dialog's width, so no text is cut off by the frame.
    QVERIFY2(label->geometry().right() < dialog->width(), qPrintable(QStringLiteral("right edge %1").arg(label->geometry().right())));
    QVERIFY(label->fontMetrics().height() <= 14);
}

void tst_InfoDialogs::labelsApart_data()
{
    QTest::addColumn<QDialog *>("dialog");
    for (QDialog *dialog : std::initializer_list<QDialog *> { Form3, Form4, Form5, Form7, Form8, Form9, Form10, Form11 })
        QTest::newRow(qPrintable(dialog->objectName())) << dialog;
}

void tst_InfoDialogs::labelsApart()
{
    QFETCH(QDialog *, dialog);
    // As shown: the labels fit their texts once the dialog has been polished.
    dialog->ensurePolished();
    // Every ordered pair is compared, so n labels give n(n-1) checks, and each overlap is reported
    // from both sides. Each label is also tested against Button1.
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    for (QLabel *a : labels) {
        for (QLabel *b : labels) {
            if (a != b)
                QVERIFY2(
                    !a->geometry().intersects(b->geometry()), qPrintable(a->objectName() + QLatin1String(" overlaps ") + b->objectName()));
        }
        QVERIFY2(!a->geometry().intersects(dialog->findChild<QWidget *>(QStringLiteral("Button1"))->geometry()),
            qPrintable(a->objectName() + QLatin1String(" under the OK button")));
    }
}

// Worked example: with the dash at index d and the question mark at q, mid(d + 1, q - d - 1) takes
// exactly the characters between them, and requiring eight spaces makes q = d + 9. gapStart is the
// label's x plus the width of the text up to and including the dash; gapEnd is the width up to the
// question mark. With the clip at x 328 and 16 wide, the check needs gapStart <= 328 and 343 <
// gapEnd.
void tst_InfoDialogs::indicatorInTheGap()
{
    // The clip sits in the eight spaces between the dash and the question mark, covering no letter.
    auto *label = Form7->findChild<QLabel *>(QStringLiteral("Label3"));
    auto *clip = Form7->findChild<AnimationControl *>(QStringLiteral("Animate1"));
    QVERIFY(label && clip);
    const QString text = label->text();
    const int dash = text.lastIndexOf(QLatin1Char('-'));
    const int question = text.lastIndexOf(QLatin1Char('?'));
    QCOMPARE(text.mid(dash + 1, question - dash - 1), QString(8, QLatin1Char(' ')));
    const QFontMetrics metrics = label->fontMetrics();
    const int gapStart = label->x() + metrics.horizontalAdvance(text.left(dash + 1));
    const int gapEnd = label->x() + metrics.horizontalAdvance(text.left(question));
    QCOMPARE(clip->geometry(), QRect(328, 80, 16, 16));
    QVERIFY2(
        gapStart <= clip->x() && clip->geometry().right() < gapEnd, qPrintable(QStringLiteral("gap %1..%2").arg(gapStart).arg(gapEnd)));
}

void tst_InfoDialogs::twoIndicatorsMoveOneStandsStill()
{
    // The main window's indicator switched off changes nothing here.
    if (auto *mainIndicator = Form1->findChild<AnimationControl *>(QStringLiteral("Animate1")))
        mainIndicator->setVisible(false);

    // Counts frameChanged signals per clip name.
    QMap<QString, int> moves;
    QList<AnimationControl *> clips;
    for (const char *name : { "Animate1", "Animate2", "Animate3" }) {
        auto *clip = Form7->findChild<AnimationControl *>(QLatin1String(name));
        QVERIFY(clip);
        QCOMPARE(clip->frameSize(), QSize(16, 16));
        QCOMPARE(clip->stopFrame(), 8);
        QVERIFY(clip->frameCount() >= 8);
        QCOMPARE(clip->focusPolicy(), Qt::NoFocus);
        connect(clip, &AnimationControl::frameChanged, this, [&moves, name] { ++moves[QLatin1String(name)]; });
        clips << clip;
    }
    QCOMPARE(clips.at(1)->geometry(), QRect(8, 120, 16, 16));
    QCOMPARE(clips.at(2)->geometry(), QRect(8, 144, 16, 16));

    QImage still[2];
    // The timer body runs inside exec. QTRY_VERIFY keeps processing events, by default for up to
    // five seconds, until the first two clips have each changed frame ten times. The third clip is
    // captured before and after that wait. Space on the focused OK button then closes the dialog.
    QTimer::singleShot(0, Form7, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form7));
        still[0] = clips.at(2)->grab().toImage();
        QTRY_VERIFY(moves.value(QStringLiteral("Animate1")) >= 10 && moves.value(QStringLiteral("Animate2")) >= 10);
        still[1] = clips.at(2)->grab().toImage();
        // The OK button is the only control that takes the focus.
        QCOMPARE(QApplication::focusWidget(), Form7->findChild<QWidget *>(QStringLiteral("Button1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    Form7->exec();
    QVERIFY(!Form7->isVisible());
    // The third clip never changed frame, is not running, rests on frame 1 and looks the same in
    // both captures. The other two are still active after the dialog has closed.
    QCOMPARE(moves.value(QStringLiteral("Animate3")), 0);
    QVERIFY(!clips.at(2)->isActive());
    QCOMPARE(clips.at(2)->currentFrame(), 1);
    QCOMPARE(still[0], still[1]);
    QVERIFY(clips.at(0)->isActive() && clips.at(1)->isActive());
}

OMBREL_TEST_MAIN(tst_InfoDialogs)
#include "tst_infodialogs.moc"
