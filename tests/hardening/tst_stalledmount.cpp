// A network or FUSE mount that stops answering must not freeze the program: listing it gives up
// after a bounded wait with an empty folder and a message, and everything else goes on.

#include "BoundedCall.h"
#include "DirectoryListBox.h"
#include "DirectoryReader.h"
#include "FileListBox.h"
#include "FileOperationProgress.h"
#include "FileSystemFolder.h"
#include "FolderListModel.h"
#include "FolderTreeModel.h"
#include "InOutError.h"
#include "ItemProperties.h"
#include "OmbrelTestMain.h"
#include "PasteJob.h"
#include "PathIds.h"
#include "PropertySheet.h"
#include "StallGuard.h"
#include "StalledMount.h"
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "TreeScanner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <thread>

using Base::StallGuard;
using Shell::FileSystemFolder;
using Shell::ObjectType;

namespace {

constexpr Shell::ObjectTypes everything = ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden;
// What a busy machine may add to the bound.
constexpr qint64 slackMs = 2500;

QString notAnswering(const QByteArray &path)
{
    return QStringLiteral("Папка \"%1\" не отвечает.").arg(QFile::decodeName(path));
}

// Closes every message box that shows while it lives, keeping their texts: for counting boxes.
class BoxCollector
{
public:
    BoxCollector()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

class TestStalledMount : public QObject
{
    Q_OBJECT

private slots:
    void boundedCallRunsLocalWorkHereAndGivesUpOnAStalledMount();
    void listingThatHangsGivesUp();
    void mountThatHangsEntirely();
    void listViewShowsTheErrorBoxAndGoesOn();
    void treeExpandingAStalledFolderGivesUp();
    void comboBoxGoingToAStalledMountGivesUp();
    void linkedViewsReportAStalledMountOnce();
    void browseBoxesGiveUpOnAStalledMount();
    void propertiesOfAStalledMount_data();
    void propertiesOfAStalledMount();
    void scanningAFolderHoldingAStalledMount();
    void copyFromAndToAStalledMount_data();
    void copyFromAndToAStalledMount();
};

void TestStalledMount::boundedCallRunsLocalWorkHereAndGivesUpOnAStalledMount()
{
    const std::thread::id caller = std::this_thread::get_id();
    const auto ranHere = [caller] { return std::this_thread::get_id() == caller; };
    const Base::BoundedCall local(QFile::encodeName(QDir::tempPath()));
    QVERIFY(!local.isBounded());
    QCOMPARE(local(ranHere), std::optional<bool>(true));

    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));
    const Base::BoundedCall call(mount.mountPoint() + "/below");
    QVERIFY(call.isBounded());
    QCOMPARE(call.remoteMount(), mount.mountPoint());
    // A mount that answers: the work ran on a helper and its result comes back.
    QCOMPARE(call(ranHere), std::optional<bool>(false));

    QElapsedTimer timer;
    timer.start();
    const std::optional<qsizetype> count = call([path = mount.mountPoint()] { return QDir(QFile::decodeName(path)).entryList().size(); });
    QVERIFY(!count);
    QVERIFY2(timer.elapsed() >= StallGuard::Bound.count() - 50, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    mount.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!StallGuard::isStalled(mount.mountPoint()), 10000);
}

void TestStalledMount::listingThatHangsGivesUp()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));

    QElapsedTimer timer;
    {
        FileSystemFolder folder({}, mount.mountPoint());
        timer.start();
        folder.enumerate(everything);
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited >= StallGuard::Bound.count() - 50, qPrintable(QString::number(waited)));
        QVERIFY2(waited < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(waited)));
        QCOMPARE(folder.count(), 0);
        QCOMPARE(folder.enumerationError(), QStringLiteral("Папка \"%1\" не отвечает").arg(QFile::decodeName(mount.mountPoint())));
        QVERIFY(StallGuard::isStalled(mount.mountPoint()));

        // While the helper is still stuck there, asking again gives up at once.
        timer.start();
        folder.enumerate(everything);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(folder.count(), 0);
        QVERIFY(!folder.enumerationError().isEmpty());
    }
    // The folder is gone; when the mount comes back to life, its helper finishes on its own state.
    mount.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!StallGuard::isStalled(mount.mountPoint()), 10000);

    // Unmounted, the folder below lists normally, without a message.
    QVERIFY(QFile(QFile::decodeName(mount.mountPoint() + "/after")).open(QIODevice::WriteOnly));
    FileSystemFolder folder({}, mount.mountPoint());
    folder.enumerate(everything);
    QCOMPARE(folder.count(), 1);
    QCOMPARE(folder.rawName(0).toByteArray(), QByteArray("after"));
    QVERIFY(folder.enumerationError().isEmpty());
}

void TestStalledMount::mountThatHangsEntirely()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Everything))
        QSKIP(qPrintable(mount.error()));
    QVERIFY(QFile(QFile::decodeName(mount.parentPath() + "/local.txt")).open(QIODevice::WriteOnly));

    // The local folder holding the mount point lists without touching the mount.
    FileSystemFolder parent({}, mount.parentPath());
    QElapsedTimer timer;
    timer.start();
    parent.enumerate(everything);
    QCOMPARE(parent.count(), 2);
    QVERIFY(parent.enumerationError().isEmpty());
    for (qsizetype i = 0; i < parent.count(); ++i) {
        if (parent.rawName(i) == QByteArrayView("mnt")) {
            QVERIFY(parent.isFolder(i));
            QVERIFY(parent.hasSubfolders(i)); // not read: expanding finds out
        }
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    // Going in: binding waits once, the listing then gives up at once, and the message comes.
    timer.start();
    std::unique_ptr<Shell::ShellFolder> child = parent.bindToChild("mnt");
    QVERIFY(child);
    child->enumerate(everything);
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(child->count(), 0);
    QVERIFY(!child->enumerationError().isEmpty());

    // The tree and combo box describe it as a folder without waiting again.
    timer.start();
    const std::optional<Shell::ItemInfo> info = parent.childInfo("mnt");
    QVERIFY(info);
    QVERIFY(info->attributes.testFlag(Shell::ItemAttribute::Folder));
    QCOMPARE(info->displayName, QStringLiteral("mnt"));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    // Details of the mount point in report view do not wait either.
    for (qsizetype i = 0; i < parent.count(); ++i) {
        if (parent.rawName(i) == QByteArrayView("mnt")) {
            int error = 0;
            QVERIFY(!parent.fileDetails(i, &error));
            QVERIFY(error != 0);
            QVERIFY(parent.detailsEx(i, FileSystemFolder::ModifiedColumn).isEmpty());
        }
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    mount.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!StallGuard::isStalled(mount.mountPoint()), 10000);
}

void TestStalledMount::listViewShowsTheErrorBoxAndGoesOn()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));
    TShellListView list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QString message;
    TestSupport::closeNextModal([&message](QWidget *box) { message = TestSupport::messageBoxText(box); });
    QElapsedTimer timer;
    timer.start();
    list.navigateTo(idOfPath(mount.mountPoint()));
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(list.folderId(), idOfPath(mount.mountPoint()));
    QCOMPARE(list.model()->rowCount(), 0);
    QTRY_COMPARE(message, QStringLiteral("Папка \"%1\" не отвечает.").arg(QFile::decodeName(mount.mountPoint())));

    // The program goes on: up to the local folder, which lists the mount point at once.
    timer.start();
    list.back();
    QCOMPARE(list.model()->rowCount(), 1);
    // Well under the bound: nothing waited for the mount that does not answer.
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count(), qPrintable(QString::number(timer.elapsed())));
    mount.stop();
}

void TestStalledMount::treeExpandingAStalledFolderGivesUp()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));
    QVERIFY(QDir().mkpath(QFile::decodeName(mount.parentPath() + "/local/inner")));
    TShellTreeView tree;
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.followFolder(idOfPath(mount.mountPoint()));
    const QModelIndex node = tree.currentIndex();
    QCOMPARE(tree.treeModel()->folderId(node), idOfPath(mount.mountPoint()));
    QVERIFY(tree.treeModel()->hasChildren(node)); // not read yet: expanding finds out

    QString message;
    TestSupport::closeNextModal([&message](QWidget *box) { message = TestSupport::messageBoxText(box); });
    QElapsedTimer timer;
    timer.start();
    tree.expand(node);
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(tree.treeModel()->childrenRead(node));
    QCOMPARE(tree.treeModel()->rowCount(node), 0);
    QVERIFY(!tree.treeModel()->hasChildren(node));
    QTRY_COMPARE(message, notAnswering(mount.mountPoint()));

    // The program goes on: a local folder beside the mount expands at once.
    timer.start();
    const QModelIndex local = tree.treeModel()->indexOf(idOfPath(mount.parentPath() + "/local"));
    QVERIFY(local.isValid());
    tree.expand(local);
    QCOMPARE(tree.treeModel()->rowCount(local), 1);
    QCOMPARE(tree.treeModel()->data(tree.treeModel()->index(0, 0, local)).toString(), QStringLiteral("inner"));
    // Well under the bound: nothing waited for the mount that does not answer.
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count(), qPrintable(QString::number(timer.elapsed())));
    mount.stop();
}

void TestStalledMount::comboBoxGoingToAStalledMountGivesUp()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Everything))
        QSKIP(qPrintable(mount.error()));
    TShellComboBox combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.folderId();

    QString message;
    TestSupport::closeNextModal([&message](QWidget *box) { message = TestSupport::messageBoxText(box); });
    QElapsedTimer timer;
    timer.start();
    combo.followFolder(idOfPath(mount.mountPoint()));
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    // It still lists the mount, as a folder, and shows it as the current one.
    QCOMPARE(combo.folderId(), idOfPath(mount.mountPoint()));
    QCOMPARE(combo.currentText(), QStringLiteral("mnt"));
    QTRY_COMPARE(message, notAnswering(mount.mountPoint()));

    // The program goes on: the local folder above is reached at once, with no box.
    timer.start();
    BoxCollector boxes;
    combo.followFolder(idOfPath(mount.parentPath()));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(combo.currentText(), QFile::decodeName(mount.parentPath().mid(mount.parentPath().lastIndexOf('/') + 1)));
    QCoreApplication::processEvents();
    QVERIFY(boxes.texts.isEmpty());
    mount.stop();
}

void TestStalledMount::linkedViewsReportAStalledMountOnce()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Everything))
        QSKIP(qPrintable(mount.error()));
    QWidget window;
    auto *combo = new TShellComboBox(&window);
    auto *tree = new TShellTreeView(&window);
    auto *list = new TShellListView(&window);
    combo->setShellTreeView(tree);
    combo->setShellListView(list);
    tree->setShellComboBox(combo);
    tree->setShellListView(list);
    list->setShellComboBox(combo);
    list->setShellTreeView(tree);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tree->followFolder(idOfPath(mount.parentPath()));
    tree->expand(tree->currentIndex());
    const QModelIndex node = tree->treeModel()->indexOf(idOfPath(mount.mountPoint()));
    QVERIFY(node.isValid());

    // Choosing the mount in the tree moves the combo box and the list there: each meets the
    // mount that does not answer, and the user is told once.
    BoxCollector boxes;
    QElapsedTimer timer;
    timer.start();
    tree->setCurrentIndex(node);
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(combo->folderId(), idOfPath(mount.mountPoint()));
    QCOMPARE(list->folderId(), idOfPath(mount.mountPoint()));
    QCOMPARE(list->model()->rowCount(), 0);
    QTRY_COMPARE(boxes.texts, QStringList { notAnswering(mount.mountPoint()) });
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(boxes.texts.size(), 1);

    // And goes on: back up in the list, the views follow at once.
    timer.start();
    list->back();
    QCOMPARE(list->folderId(), idOfPath(mount.parentPath()));
    QCOMPARE(tree->treeModel()->folderId(tree->currentIndex()), idOfPath(mount.parentPath()));
    // Well under the bound: nothing waited for the mount that does not answer.
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count(), qPrintable(QString::number(timer.elapsed())));
    mount.stop();
}

void TestStalledMount::browseBoxesGiveUpOnAStalledMount()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));
    QVERIFY(QDir().mkpath(QFile::decodeName(mount.parentPath() + "/local")));
    QVERIFY(QFile(QFile::decodeName(mount.parentPath() + "/file.txt")).open(QIODevice::WriteOnly));
    const QString startDirectory = QDir::currentPath();
    const auto restore = qScopeGuard([&startDirectory] { QDir::setCurrent(startDirectory); });

    // Read directly, the mount gives up after the bound with the error box's text.
    QElapsedTimer timer;
    timer.start();
    try {
        Forms::DirectoryReader::list(mount.mountPoint(), Forms::DirectoryReader::Kind::Files);
        QFAIL("a mount that does not answer was read");
    } catch (const Forms::InOutError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), notAnswering(mount.mountPoint()).chopped(1));
    }
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));

    // The dialog's boxes: entering the mount shows the box and keeps what they showed.
    QWidget window;
    auto *directories = new Forms::DirectoryListBox(&window);
    auto *files = new Forms::FileListBox(&window);
    directories->setFileList(files);
    directories->setVolumeRoots({ "/" });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(directories->count() > 0); // read when first shown
    directories->setDirectory(mount.parentPath());
    const int rows = directories->count();
    auto rowOf = [directories](const QString &name) {
        const QList<QListWidgetItem *> found = directories->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : directories->row(found.last());
    };
    QVERIFY(rowOf(QStringLiteral("mnt")) >= 0);
    QCOMPARE(files->count(), 1);

    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second time, with the mount known to hang, it gives up at once.
        QString message;
        TestSupport::closeNextModal([&message](QWidget *box) { message = TestSupport::messageBoxText(box); });
        directories->setCurrentRow(rowOf(QStringLiteral("mnt")));
        timer.start();
        QTest::keyClick(directories, Qt::Key_Return);
        QTRY_COMPARE(message, notAnswering(mount.mountPoint()));
        const qint64 bound = attempt == 0 ? StallGuard::Bound.count() + slackMs : 1000;
        QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(directories->directory(), mount.parentPath());
        QCOMPARE(directories->count(), rows);
        QCOMPARE(files->directory(), mount.parentPath());
        QCOMPARE(files->count(), 1);
        QCOMPARE(QFile::encodeName(QDir::currentPath()), mount.parentPath());
    }

    // The program goes on: a local folder is entered at once.
    timer.start();
    directories->setCurrentRow(rowOf(QStringLiteral("local")));
    QTest::keyClick(directories, Qt::Key_Return);
    QCOMPARE(directories->directory(), mount.parentPath() + "/local");
    QCOMPARE(files->count(), 0);
    // Well under the bound: nothing waited for the mount that does not answer.
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count(), qPrintable(QString::number(timer.elapsed())));
    mount.stop();
}

void TestStalledMount::propertiesOfAStalledMount_data()
{
    QTest::addColumn<bool>("everythingHangs");
    QTest::addColumn<bool>("factsRead");
    QTest::newRow("listing hangs: facts read, contents not counted") << false << true;
    QTest::newRow("everything hangs: no facts") << true << false;
}

void TestStalledMount::propertiesOfAStalledMount()
{
    QFETCH(bool, everythingHangs);
    QFETCH(bool, factsRead);
    StalledMount mount;
    if (!mount.mount(everythingHangs ? StalledMount::Mode::Everything : StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));

    QElapsedTimer timer;
    timer.start();
    const std::optional<Shell::ItemProperties> properties = Shell::ItemProperties::of(idOfPath(mount.mountPoint()));
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(properties);
    QCOMPARE(properties->name, QStringLiteral("mnt"));
    QVERIFY(properties->isFolder);
    QVERIFY(properties->onRemoteMount);
    QCOMPARE(properties->hasFileFacts, factsRead);

    // The sheet shows what was read and counts nothing there: counting would list the mount.
    timer.start();
    Views::PropertySheet sheet(*properties, nullptr);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(!sheet.findChild<QLabel *>(QStringLiteral("sizeValue")));
    // Well under the bound: nothing waited for the mount that does not answer.
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count(), qPrintable(QString::number(timer.elapsed())));
    mount.stop();
}

void TestStalledMount::scanningAFolderHoldingAStalledMount()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Everything))
        QSKIP(qPrintable(mount.error()));
    QVERIFY(QDir().mkpath(QFile::decodeName(mount.parentPath() + "/sub")));
    for (const QByteArray name : { "/local.txt", "/sub/inner.txt" }) {
        QFile file(QFile::decodeName(mount.parentPath() + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc");
    }

    // Counting, copying or deleting the folder around the mount: the scan stays out of the mount
    // and names it as unreadable, so copying and deleting refuse rather than do part of the work.
    QElapsedTimer timer;
    timer.start();
    Shell::TreeScanner scanner(mount.parentPath());
    while (scanner.step()) { }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(scanner.error(), 0);
    QCOMPARE(scanner.unreadable(), QList<QByteArray> { "mnt" });
    QCOMPARE(scanner.fileCount(), 2);
    QCOMPARE(scanner.folderCount(), 1);
    QCOMPARE(scanner.totalBytes(), 6);
    mount.stop();
}

void TestStalledMount::copyFromAndToAStalledMount_data()
{
    QTest::addColumn<bool>("fromTheMount");
    QTest::newRow("from the mount") << true;
    QTest::newRow("to the mount") << false;
}

void TestStalledMount::copyFromAndToAStalledMount()
{
    QFETCH(bool, fromTheMount);
    StalledMount mount;
    if (!mount.mount(fromTheMount ? StalledMount::Mode::Listing : StalledMount::Mode::Everything))
        QSKIP(qPrintable(mount.error()));
    TestSupport::TempTree tree({ "dst/", "source.txt=keep" });
    const QByteArray source = fromTheMount ? mount.mountPoint() : tree.path("source.txt");
    const QByteArray target = fromTheMount ? tree.path("dst") : mount.mountPoint();

    // The copy runs on a thread of its own: the UI thread's timer keeps firing while it hangs.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    const Views::FileOperationProgress::Result result = Views::FileOperationProgress::drive(
        std::make_shared<Shell::PasteJob>(Shell::PasteJob::Mode::Copy, QList<QByteArray> { source }, target), nullptr);
    const qint64 waited = clock.elapsed();
    QCOMPARE(result.state, Shell::FileJob::State::Failed);
    QCOMPARE(result.errorMessage, StallGuard::notAnswering(mount.mountPoint()));
    QVERIFY2(waited >= StallGuard::Bound.count() - 50, qPrintable(QString::number(waited)));
    QVERIFY2(waited < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(waited)));
    QVERIFY2(ticks >= waited / 10 / 4, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(waited)));

    // The source is whole and nothing is left in the target, now and once the mount fails its calls.
    QCOMPARE(tree.read("source.txt"), QByteArray("keep"));
    QVERIFY(QDir(tree.qpath("dst")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    mount.stop();
    QTest::qWait(200);
    QCOMPARE(tree.read("source.txt"), QByteArray("keep"));
    QVERIFY(QDir(tree.qpath("dst")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

OMBREL_TEST_MAIN(TestStalledMount)
#include "tst_stalledmount.moc"
