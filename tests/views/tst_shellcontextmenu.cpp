/*
 * Tests the context menu and the file-operation progress dialog in a temporary home. The cases are
 * the menu layout built from ContextMenuModel, permanent deletion after a question, cut and paste
 * through the system clipboard in both cut formats, an error box when a paste fails, and a delayed
 * progress window that can cancel a job. SlowJob's work() takes one 10 ms slice per call and
 * returns true while slices remain, so the tests control how long drive() runs. whenProgressShows
 * polls the top-level windows and acts on the progress window once it is visible. Modal questions
 * are answered by callbacks armed with closeNextModal before the call that opens them.
 */
#include "FileClipboard.h"
#include "FileOperationProgress.h"
#include "FileTestSupport.h"
#include "FileUri.h"
#include "ItemElements.h"
#include "PasteJob.h"
#include "ScratchMount.h"
#include "ShellContextMenu.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "TreeRemoval.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Shell;
using namespace FileTestSupport;
using TestSupport::TempTree;
using Views::FileOperationProgress;
using Views::ShellContextMenu;

// A job that takes @p steps slices of about 10 ms, for watching the progress dialog.
class SlowJob : public FileJob
{
public:
    explicit SlowJob(int steps)
        : m_steps(steps)
    {
        // The total is set to the step count, so each step counts as one byte of progress.
        m_bytesTotal = steps;
    }
    QString title() const override { return QStringLiteral("Проверка"); }
    QList<QByteArray> involvedPaths() const override { return {}; }
    QList<QByteArray> changedFolders() const override { return {}; }
    bool rolledBack = false;

protected:
    bool work() override
    {
        QThread::msleep(10);
        // The name uses the count before the increment, so the first call shows "шаг 0".
        m_currentName = QStringLiteral("шаг %1").arg(m_bytesDone);
        // Pre-increment: with 5 steps, calls return true four times and false on the fifth, after
        // five slices.
        return ++m_bytesDone < m_steps;
    }
    // Rollback only records that it ran, so a cancel test can check it.
    void rollback() override { rolledBack = true; }

private:
    int m_steps;
};

// Runs @p action on the progress window once it shows (it is not modal: the program stays usable).
void whenProgressShows(const std::function<void(QWidget *window)> &action)
{
    // The window is found by object name among top-level windows, since it is not modal and cannot
    // be found as the active modal widget.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("FileOperationProgress") && window->isVisible()) {
            action(window);
            return;
        }
    }
    // If the window is not visible yet, this retries in 10 ms with a copy of action. There is no
    // limit, so it keeps polling until the window appears.
    QTimer::singleShot(10, [action] { whenProgressShows(action); });
}

class tst_ShellContextMenu : public QObject
{
    Q_OBJECT

    TempTree m_home;
    TempTree m_data;
    const ItemIdList m_homeId { { ItemElements::element(ItemElements::Home) } };
    ItemIdList item(const QByteArray &relative) const
    {
        ItemIdList id = m_homeId;
        // The relative path is split on '/', one id element per part; for example, "dst/x" gives
        // Home, dst, x.
        for (const QByteArray &part : relative.split('/'))
            id = id.child(part);
        return id;
    }

private slots:
    void initTestCase()
    {
        qputenv("HOME", m_home.path());
        qputenv("XDG_DATA_HOME", m_data.path());
    }

    void menuShowsTheModel()
    {
        m_home.add("f.txt=1");
        // The clipboard is cleared so that no files left by an earlier test are on it while the
        // menu is built.
        QApplication::clipboard()->clear();
        const ContextMenuModel model(item("f.txt"));
        std::unique_ptr<QMenu> menu(ShellContextMenu::createMenu(model, nullptr));
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.first()->text(), QStringLiteral("Открыть"));
        // The default action, Open, is first and bold. The loop below shows it is the only bold
        // entry.
        QVERIFY(actions.first()->font().bold());
        QCOMPARE(menu->defaultAction(), actions.first());
        QVERIFY(!actions.first()->isSeparator());
        QVERIFY(!actions.last()->isSeparator());
        // Actions carry their verb in data(), the same strings that run() takes, and "properties"
        // comes last.
        QCOMPARE(actions.last()->data().toString(), QStringLiteral("properties"));
        int bold = 0;
        for (QAction *action : actions)
            bold += action->font().bold() ? 1 : 0;
        QCOMPARE(bold, 1);
        const auto openWith
            = std::find_if(actions.begin(), actions.end(), [](QAction *a) { return a->data() == QStringLiteral("openwith"); });
        // "Open with" is the entry with a submenu.
        QVERIFY(openWith != actions.end() && (*openWith)->menu());
    }

    void deleteForGoodAsksFirst()
    {
        m_home.add("precious=keep");
        // Closing the question without choosing "Удалить" deletes nothing.
        QString question;
        // This callback clicks nothing, so the question closes unanswered: the outcome is None and
        // the file keeps its content.
        TestSupport::closeNextModal([&](QWidget *box) { question = TestSupport::messageBoxText(box); });
        QCOMPARE(ShellContextMenu::run(item("precious"), QStringLiteral("delete-permanently"), nullptr), MenuOutcome::None);
        QVERIFY(question.contains(QStringLiteral("«precious»")));
        QCOMPARE(m_home.read("precious"), QByteArray("keep"));

        // This time the callback presses Удалить, so the item is deleted.
        TestSupport::closeNextModal([](QWidget *box) {
            for (QAbstractButton *button : qobject_cast<QMessageBox *>(box)->buttons()) {
                if (button->text() == QStringLiteral("Удалить"))
                    button->click();
            }
        });
        QCOMPARE(ShellContextMenu::run(item("precious"), QStringLiteral("delete-permanently"), nullptr), MenuOutcome::Deleted);
        QVERIFY(!m_home.exists("precious"));
        // Trash/files under XDG_DATA_HOME stays empty, showing the item was deleted for good
        // rather than moved to the trash.
        QVERIFY(entryNames(m_data.path("Trash/files")).isEmpty());
    }

    void cutAndPasteThroughTheClipboard_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("GNOME") << QStringLiteral("x-special/gnome-copied-files");
        QTest::newRow("KDE") << QStringLiteral("application/x-kde-cutselection");
    }
    void cutAndPasteThroughTheClipboard()
    {
        QFETCH(QString, format);
        // The source sits in a separate tree outside the test home. Its name holds a space and a
        // raw byte, which must survive the trip through a URI.
        TempTree tree({ "src/", "src/a b\xff=moved", "dst/" });
        m_home.add("dst/");
        // What another file manager put on the clipboard: one of the two cut formats only.
        auto *data = new QMimeData;
        const QByteArray uri = FileUri::fromPath(tree.path("src/a b\xff"));
        if (format == QStringLiteral("x-special/gnome-copied-files")) {
            // One format holds "cut" and the URI in its own field. The other marks a cut with "1"
            // beside a plain uri-list.
            data->setData(format, "cut\n" + uri);
        } else {
            data->setData(QStringLiteral("text/uri-list"), uri + "\r\n");
            data->setData(format, "1");
        }
        QApplication::clipboard()->setMimeData(data);
        QCOMPARE(ShellContextMenu::run(item("dst"), QStringLiteral("paste"), nullptr), MenuOutcome::Pasted);
        QCOMPARE(m_home.read("dst/a b\xff"), QByteArray("moved"));
        QVERIFY(!tree.exists("src/a b\xff"));
        // Once the cut has been pasted, the clipboard no longer offers files.
        QVERIFY(!FileClipboard::hasFiles(QApplication::clipboard()->mimeData())); // a cut is pasted once
        // dst is removed so the next data row can add it again and start empty.
        TreeRemoval::removeNow(m_home.path("dst"));
    }

    void ourCutReadByTheOtherFormat()
    {
        m_home.add("mine.txt=m");
        m_home.add("into/");
        // A cut made here writes all three formats at once, so readers of either kind find it.
        QCOMPARE(ShellContextMenu::run(item("mine.txt"), QStringLiteral("cut"), nullptr), MenuOutcome::Done);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")), "cut\n" + FileUri::fromPath(m_home.path("mine.txt")));
        QCOMPARE(data->data(QStringLiteral("application/x-kde-cutselection")), QByteArray("1"));
        QCOMPARE(data->data(QStringLiteral("text/uri-list")), FileUri::fromPath(m_home.path("mine.txt")) + "\r\n");
        QCOMPARE(ShellContextMenu::run(item("into"), QStringLiteral("paste"), nullptr), MenuOutcome::Pasted);
        QCOMPARE(m_home.read("into/mine.txt"), QByteArray("m"));
        QVERIFY(!m_home.exists("mine.txt"));
    }

    void failureShowsTheErrorBox()
    {
        m_home.add("loop/");
        // The folder is copied and then pasted into itself. The paste fails, the error names the
        // folder, and nothing is left inside it.
        QCOMPARE(ShellContextMenu::run(item("loop"), QStringLiteral("copy"), nullptr), MenuOutcome::Done);
        QString message;
        TestSupport::closeNextModal([&](QWidget *box) { message = TestSupport::messageBoxText(box); });
        QCOMPARE(ShellContextMenu::run(item("loop"), QStringLiteral("paste"), nullptr), MenuOutcome::Failed);
        QVERIFY(message.contains(QStringLiteral("«loop»")));
        QCOMPARE(entryNames(m_home.path("loop")), QByteArrayList());
    }

    void quickJobShowsNoDialog()
    {
        // Five steps take about 50 ms. The probe checks every 5 ms that the progress window never
        // became visible.
        auto job = std::make_shared<SlowJob>(5);
        bool shown = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                shown = shown || (window->objectName() == QStringLiteral("FileOperationProgress") && window->isVisible());
        });
        probe.start(5);
        QCOMPARE(FileOperationProgress::drive(job, nullptr).state, FileJob::State::Succeeded);
        QVERIFY(!shown);
    }

    void longJobShowsProgressAndCancels()
    {
        auto job = std::make_shared<SlowJob>(1000); // about ten seconds unless cancelled
        QString shownTitle;
        QString shownFile;
        QString shownItems;
        whenProgressShows([&](QWidget *dialog) {
            shownTitle = dialog->windowTitle();
            // The current-file label may still be empty when the window first shows, so the test
            // waits for the first name to appear.
            QVERIFY(QTest::qWaitFor([&] { return !dialog->findChild<QLabel *>(QStringLiteral("currentFile"))->text().isEmpty(); }));
            shownFile = dialog->findChild<QLabel *>(QStringLiteral("currentFile"))->text();
            shownItems = dialog->findChild<QLabel *>(QStringLiteral("speed"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(FileOperationProgress::drive(job, nullptr).state, FileJob::State::Cancelled);
        // The window appears only after showDelayMs, and cancelling ends the job well before its
        // ten seconds.
        QVERIFY(timer.elapsed() >= FileOperationProgress::showDelayMs);
        QVERIFY(timer.elapsed() < 8000);
        // Cancelling calls the job's rollback.
        QVERIFY(job->rolledBack);
        QCOMPARE(shownTitle, QStringLiteral("Проверка"));
        QVERIFY(shownFile.startsWith(QStringLiteral("шаг ")));
        QVERIFY2(shownItems.startsWith(QStringLiteral("Скорость: ")), qPrintable(shownItems));
    }

    void cancelALargeCopyFromTheDialog()
    {
        // Across file systems where this process may mount a tmpfs: the gigabyte is really written.
        ScratchMount other(ScratchMount::Kind::Tmpfs, qint64(2) << 30);
        // The tmpfs is sized at qint64(2) << 30 = 2147483648 bytes, room for the 1 GiB copy. If it
        // cannot be mounted, the copy goes to dst on the same file system.
        TempTree tree({ "dst/" });
        const QByteArray target = other.isMounted() ? other.path() : tree.path("dst");
        // 1 << 30 is 1073741824 bytes. resize() extends the empty file without writing data.
        const qint64 size = qint64(1) << 30; // a sparse gigabyte: long to copy, cheap to make
        {
            QFile file(tree.qpath("huge"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
        }
        auto job = std::make_shared<PasteJob>(PasteJob::Mode::Copy, QList<QByteArray> { tree.path("huge") }, target);
        whenProgressShows([](QWidget *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click(); });
        QCOMPARE(FileOperationProgress::drive(job, nullptr).state, FileJob::State::Cancelled);
        // A cancelled copy leaves no partial file in the target, and the source keeps its full
        // size.
        QVERIFY(entryNames(target).isEmpty());
        QCOMPARE(QFileInfo(tree.qpath("huge")).size(), size);
    }
};

QTEST_MAIN(tst_ShellContextMenu)
#include "tst_shellcontextmenu.moc"
