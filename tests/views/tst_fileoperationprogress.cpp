// File operations run off the UI thread: the window keeps working, two operations run side by side,
// and a per-item problem is put to the user in a question that names the item and the reason.

#include "FileAccessChecks.h"
#include "FileOperationProgress.h"
#include "FileTestSupport.h"
#include "FolderListModel.h"
#include "ItemElements.h"
#include "PasteJob.h"
#include "TShellListView.h"
#include "TempTree.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Shell;
using namespace FileTestSupport;
using TestSupport::TempTree;
using Views::FileOperationProgress;

namespace {

// Clicks @p caption in the next question about an item, keeping its text.
void answerNextQuestion(const QString &caption, QString *text)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QStringLiteral("SkipQuestion")) {
        QTimer::singleShot(10, [caption, text] { answerNextQuestion(caption, text); });
        return;
    }
    *text = box->text();
    QStringList captions;
    for (QAbstractButton *button : box->buttons())
        captions.append(button->text());
    QCOMPARE(captions.size(), 4);
    for (const QString &expected : FileOperationProgress::questionButtons())
        QVERIFY2(captions.contains(expected), qPrintable(captions.join(u',')));
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == caption)
            button->click();
    }
}

// Counts the turns of a UI-thread timer and records the longest it came late.
class LatenessProbe
{
public:
    LatenessProbe()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            worstMs = qMax(worstMs, now - m_last - intervalMs);
            m_last = now;
            ++ticks;
        });
        m_clock.start();
        m_timer.start(intervalMs);
    }
    static constexpr int intervalMs = 10;
    int ticks = 0;
    qint64 worstMs = 0;
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

} // namespace

class tst_FileOperationProgress : public QObject
{
    Q_OBJECT

    TempTree m_home;

private slots:
    void initTestCase()
    {
        qputenv("HOME", m_home.path());
        // As in the program, a window is up before any operation: fonts and the window system are
        // loaded, so showing a progress window reads no font file while a copy keeps the disk busy.
        QLabel window(QStringLiteral("Окно программы"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void listsShowingAChangedFolderRefresh()
    {
        m_home.add("shown/");
        m_home.add("from/");
        m_home.add("from/new.txt=n");
        TShellListView list;
        list.setObjectTypes(TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
        list.followFolder(Shell::ItemIdList({ ItemElements::element(ItemElements::Home) }).child("shown"));
        QCoreApplication::processEvents();
        QCOMPARE(list.model()->rowCount(), 0);
        // Moved into the folder the list shows by an operation started elsewhere.
        const FileOperationProgress::Result result = FileOperationProgress::drive(
            std::make_shared<PasteJob>(PasteJob::Mode::Move, QList<QByteArray> { m_home.path("from/new.txt") }, m_home.path("shown")),
            nullptr);
        QCOMPARE(result.state, FileJob::State::Succeeded);
        QTRY_COMPARE(list.model()->rowCount(), 1);
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("new.txt"));
    }

    void unreadableSubfolderAsksTheUser_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("skip") << QStringLiteral("Пропустить");
        QTest::newRow("cancel") << QStringLiteral("Отмена");
    }
    void unreadableSubfolderAsksTheUser()
    {
        QFETCH(QString, caption);
        TempTree tree({ "t/", "t/locked/", "t/locked/f=1", "t/ok=1", "dst/" });
        QCOMPARE(::chmod(tree.path("t/locked").constData(), 0), 0);
        auto restore = qScopeGuard([&] { ::chmod(tree.path("t/locked").constData(), 0755); });
        // The job's thread is made from this one and so takes its lowered capabilities with it.
        const TestSupport::FileAccessChecks asPlainUser;
        if (!asPlainUser.isActive() && ::geteuid() == 0)
            QSKIP("cannot drop the file-access capabilities");
        QString question;
        QTimer::singleShot(0, [&] { answerNextQuestion(caption, &question); });
        const FileOperationProgress::Result result = FileOperationProgress::drive(
            std::make_shared<PasteJob>(PasteJob::Mode::Copy, QList<QByteArray> { tree.path("t") }, tree.path("dst")), nullptr);
        QVERIFY2(question.contains(tree.qpath("t/locked")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("Отказано в доступе")), qPrintable(question)); // the system's reason, in Russian
        if (caption == QStringLiteral("Пропустить")) {
            QCOMPARE(result.state, FileJob::State::Succeeded);
            QCOMPARE(treeListing(tree.path("dst/t")), QByteArrayList { "ok" });
            QCOMPARE(result.skipped.size(), 1);
            QVERIFY(result.skipped.first().contains(tree.qpath("t/locked")));
        } else {
            QCOMPARE(result.state, FileJob::State::Cancelled);
            QVERIFY(entryNames(tree.path("dst")).isEmpty());
        }
    }

    void twoJobsAtOnceWhileTheWindowKeepsWorking()
    {
        TempTree tree({ "a/", "b/" });
        const qint64 size = 96 << 20;
        QVERIFY(writePattern(tree.path("one.bin"), size));
        QVERIFY(writePattern(tree.path("two.bin"), size / 2));
        LatenessProbe probe;
        FileOperationProgress::Result second;
        bool secondRan = false;
        // The second starts while the first runs, from the event loop, as a user would start it.
        QTimer::singleShot(20, [&] {
            second = FileOperationProgress::drive(
                std::make_shared<PasteJob>(PasteJob::Mode::Copy, QList<QByteArray> { tree.path("two.bin") }, tree.path("b")), nullptr);
            secondRan = true;
        });
        const FileOperationProgress::Result first = FileOperationProgress::drive(
            std::make_shared<PasteJob>(PasteJob::Mode::Copy, QList<QByteArray> { tree.path("one.bin") }, tree.path("a")), nullptr);
        QTRY_VERIFY(secondRan);
        // Taken before the checks below, which read the copies on this thread.
        const int ticks = probe.ticks;
        const qint64 elapsed = probe.elapsed();
        QCOMPARE(first.state, FileJob::State::Succeeded);
        QCOMPARE(second.state, FileJob::State::Succeeded);
        QVERIFY(hasPattern(tree.path("a/one.bin"), size));
        QVERIFY(hasPattern(tree.path("b/two.bin"), size / 2));
        QCOMPARE(first.createdPaths, QList<QByteArray> { tree.path("a/one.bin") });
        // The UI thread went on turning the whole time (no figure for speed: see bench_fileops).
        QVERIFY2(ticks >= elapsed / LatenessProbe::intervalMs / 4, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(elapsed)));
    }

    // Last: once the application is told to quit, no event loop of this process runs again.
    void quittingCancelsAndLeavesNoTemporary()
    {
        TempTree tree({ "dst/" });
        {
            QFile file(tree.qpath("huge"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(4) << 30)); // sparse: many seconds to copy, nothing to make
        }
        QTimer::singleShot(FileOperationProgress::showDelayMs + 200, [] { QCoreApplication::exit(0); });
        const FileOperationProgress::Result result = FileOperationProgress::drive(
            std::make_shared<PasteJob>(PasteJob::Mode::Copy, QList<QByteArray> { tree.path("huge") }, tree.path("dst")), nullptr);
        QCOMPARE(result.state, FileJob::State::Cancelled);
        QVERIFY(entryNames(tree.path("dst")).isEmpty());
    }
};

QTEST_MAIN(tst_FileOperationProgress)
#include "tst_fileoperationprogress.moc"
