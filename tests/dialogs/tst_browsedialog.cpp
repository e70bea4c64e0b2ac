/*
 * Tests the browse dialog by running it modally and driving it from inside its own event loop.
 * whileOpen queues an action that runs once the dialog is exposed and then clicks OK, and
 * errorBoxDuring reads and dismisses any message box that a step raises. initTestCase moves the
 * process into a private mount namespace and mounts a small tmpfs, so that a second volume exists
 * before the dialog first reads its drives; the tests that need it skip with the recorded reason
 * if that setup failed. The test functions share the dialog's state between openings and run in
 * declared order, and the later ones put the list back at the start directory for whatever runs
 * next.
 */
#include "DirectoryListBox.h"
#include "DriveComboBox.h"
#include "FileAccessChecks.h"
#include "FileListBox.h"
#include "OmbrelTestMain.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "Unit6.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using Forms::DirectoryListBox;
using Forms::DriveComboBox;
using Forms::FileListBox;

// The additional browse dialog: drive box, directory list and file list, kept between openings.
class tst_BrowseDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void layout_data();
    void layout();
    void firstOpeningShowsStartDirectory();
    void otherVolumeRememberedAcrossOpenings();
    void failingDriveChosenAgainDoesNothing();
    void unreadableDirectory();
    void vanishedDirectory();

private:
    // These three look the child up by object name and type on every call, so each returns null if
    // the dialog has no such child.
    DriveComboBox *drives() const { return Form6->findChild<DriveComboBox *>(QStringLiteral("DriveComboBox1")); }
    DirectoryListBox *dirs() const { return Form6->findChild<DirectoryListBox *>(QStringLiteral("DirectoryListBox1")); }
    FileListBox *files() const { return Form6->findChild<FileListBox *>(QStringLiteral("FileListBox1")); }
    void whileOpen(const std::function<void()> &action);
    static QString errorBoxDuring(const std::function<void()> &action);
    static void chooseDrive(DriveComboBox *box, int index);
    static void enterByDoubleClick(DirectoryListBox *list, const QString &name);
    static QByteArray cwd();
    int driveIndex(const QByteArray &mountPoint);
    QStringList fileTexts() const;

    // The process working directory when the test case began, as raw bytes. The dialog's directory
    // and the working directory are both compared against it, and cleanupTestCase changes back to
    // it.
    QByteArray m_startDirectory;
    // Mount point for the tmpfs; QFile::encodeName of its path gives the byte form that is
    // compared with the drives' mount points.
    QTemporaryDir m_mountPoint;
    // True only when the unshare call and both mount calls succeeded; every test that needs the
    // volume checks it first.
    bool m_mounted = false;
    // Holds the errno text of the first setup step that failed, and serves as the skip message.
    QString m_mountProblem;
};

// getcwd writes into a 4096-byte buffer; if it fails, for example on a longer path, the result is
// an empty QByteArray and comparisons with it fail instead of reading garbage.
QByteArray tst_BrowseDialog::cwd()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray();
}

void tst_BrowseDialog::initTestCase()
{
    // Any warning that matches QObject::connect fails the test, so a signal connection that fails
    // at run time is not missed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    m_startDirectory = cwd();
    QVERIFY(m_mountPoint.isValid());
    // A volume of our own, in a mount namespace of our own so nobody else sees it. It must exist
    // before the dialog first opens: the drives are read then, once.
    const QByteArray place = QFile::encodeName(m_mountPoint.path());
    // Each step runs only if the one before it succeeded, so m_mountProblem names the first
    // failure. Making / recursively private keeps the later tmpfs mount out of the parent
    // namespace.
    if (::unshare(CLONE_NEWNS) != 0)
        m_mountProblem = QStringLiteral("no mount namespace: %1").arg(qt_error_string(errno));
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        m_mountProblem = QStringLiteral("mounts not private: %1").arg(qt_error_string(errno));
    else if (::mount("ombrel-test", place.constData(), "tmpfs", 0, "size=1m") != 0)
        m_mountProblem = QStringLiteral("tmpfs not mounted: %1").arg(qt_error_string(errno));
    else
        m_mounted = true;
    // Builds the content the tests rely on: a folder sub that holds one empty note.txt. Opening
    // the file write-only creates it, and the QFile closes it when the block ends.
    if (m_mounted) {
        QVERIFY(QDir(m_mountPoint.path()).mkpath(QStringLiteral("sub")));
        QFile note(m_mountPoint.path() + QStringLiteral("/sub/note.txt"));
        QVERIFY(note.open(QIODevice::WriteOnly));
    }
}

void tst_BrowseDialog::cleanupTestCase()
{
    // The dialog moves the process working directory (the tests check that cwd follows it), so it
    // is restored before the test case ends.
    QCOMPARE(::chdir(m_startDirectory.constData()), 0);
    // MNT_DETACH unmounts lazily, so it does not wait for anything still using the volume; its
    // result is not checked.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
}

// The zero timer fires inside exec's event loop, so the action runs against the shown dialog. A
// failing QVERIFY in the lambda returns before the OK click; the dialog then stays open until the
// backstop rejects it, and ran stays false.
void tst_BrowseDialog::whileOpen(const std::function<void()> &action)
{
    bool ran = false;
    QTimer::singleShot(0, Form6, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form6));
        action();
        ran = true;
        QTest::mouseClick(Form6->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    // Backstop: after 20 seconds the dialog is rejected, so exec returns Rejected and the
    // comparison below fails instead of hanging.
    QTimer::singleShot(20000, Form6, [] { Form6->reject(); });
    // The OK click is expected to accept the dialog; any other way of closing fails here.
    QCOMPARE(Form6->exec(), int(QDialog::Accepted));
    QVERIFY(ran);
}

// The timer is queued before the action runs. If the action opens a modal box, that box's own
// event loop fires the timer, which reads the text and closes the box so that the action can
// return. If no box appears, the timer fires in processEvents, finds no QMessageBox as the active
// modal widget, and the result stays empty. Only the first box is read.
QString tst_BrowseDialog::errorBoxDuring(const std::function<void()> &action)
{
    // The box is modal: it is read and closed from the event loop it runs.
    QString text;
    QTimer::singleShot(0, [&text] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    action();
    QCoreApplication::processEvents();
    return text;
}

// Choosing through the popup makes the combo box report a user activation, which it does even when
// the index stays the same; failingDriveChosenAgainDoesNothing depends on this to choose one drive
// twice.
void tst_BrowseDialog::chooseDrive(DriveComboBox *box, int index)
{
    // As a user does it: open the list, move to the drive, press Enter.
    box->showPopup();
    QAbstractItemView *view = box->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Requires exactly one item with exactly this text, and fails naming it otherwise. The item is
// scrolled into view first, so its rectangle lies inside the viewport and the double click lands
// on it.
void tst_BrowseDialog::enterByDoubleClick(DirectoryListBox *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    list->scrollToItem(found.first());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// A linear search that compares the bytes exactly, so a path that differs by a trailing slash is
// not found. It returns -1 when nothing matches, which callers check with >= 0.
int tst_BrowseDialog::driveIndex(const QByteArray &mountPoint)
{
    const QList<Forms::DriveList::Drive> &all = drives()->drives();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).mountPoint == mountPoint)
            return i;
    return -1;
}

// The file list's row texts in display order, compared with lists that are already sorted.
QStringList tst_BrowseDialog::fileTexts() const
{
    QStringList out;
    for (int row = 0; row < files()->count(); ++row)
        out << files()->item(row)->text();
    return out;
}

// Labels are sized from their text, so their rows carry zero widths that layout never compares.
// Non-label rows carry an empty text and are compared by full geometry.
void tst_BrowseDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << QRect(32, 11, 0, 13) << "Где искать:";
    QTest::newRow("Label2") << "Label2" << QRect(24, 32, 0, 13) << "Директория:";
    QTest::newRow("Label3") << "Label3" << QRect(8, 144, 0, 13) << "Список файлов:";
    QTest::newRow("DriveComboBox1") << "DriveComboBox1" << QRect(96, 8, 401, 19) << "";
    QTest::newRow("DirectoryListBox1") << "DirectoryListBox1" << QRect(96, 32, 401, 105) << "";
    QTest::newRow("FileListBox1") << "FileListBox1" << QRect(96, 144, 401, 129) << "";
}

void tst_BrowseDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    auto *widget = Form6->findChild<QWidget *>(name);
    QVERIFY(widget);
    // A label is checked by its text, its top-left corner, height 13 and a width at least the
    // advance of its text. The boxes in the data start at x 96, which is why the right edge must
    // stay below it.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), 13);
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        // Every caption ends before the box it names.
        QVERIFY2(label->geometry().right() < 96, qPrintable(QString::number(label->geometry().right())));
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
}

// The expected list is read before the dialog opens. It holds regular files only, without dot
// entries, sorted by name with case ignored; without QDir::Hidden, hidden files are left out as
// well.
void tst_BrowseDialog::firstOpeningShowsStartDirectory()
{
    QDir start(QFile::decodeName(m_startDirectory));
    QStringList expected = start.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    whileOpen([&] {
        // The directory list holds the focus, and Tab goes list, drive box, file list, OK.
        QCOMPARE(QApplication::focusWidget(), dirs());
        // Four Tabs go round the whole cycle and end back on the directory list, so the checks
        // that follow begin where the dialog first put the focus.
        QWidget *expectedOrder[] = { drives(), files(), Form6->findChild<QWidget *>(QStringLiteral("Button1")), dirs() };
        for (QWidget *next : expectedOrder) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // On first opening, the list's directory, the process working directory and the current
        // row's raw path all equal the start directory.
        QCOMPARE(dirs()->directory(), m_startDirectory);
        QCOMPARE(cwd(), m_startDirectory);
        QCOMPARE(fileTexts(), expected);
        QCOMPARE(dirs()->currentItem()->data(DirectoryListBox::RawPathRole).toByteArray(), m_startDirectory);
        // driveOf picks the drive that holds the start directory. The box must show that drive's
        // caption, and the list's first row must be its mount point.
        const int drive = Forms::DriveList::driveOf(drives()->drives(), m_startDirectory);
        QVERIFY(drive >= 0);
        QCOMPARE(drives()->currentIndex(), drive);
        QCOMPARE(drives()->currentText(), drives()->drives().at(drive).caption());
        QCOMPARE(dirs()->item(0)->data(DirectoryListBox::RawPathRole).toByteArray(), drives()->drives().at(drive).mountPoint);
        if (m_mounted) {
            const int ours = driveIndex(QFile::encodeName(m_mountPoint.path()));
            QVERIFY(ours >= 0);
            // The tmpfs appears as its own entry, whose caption is its path followed by ": []",
            // and it is classed as a RAM drive.
            QCOMPARE(drives()->itemText(ours), m_mountPoint.path() + QStringLiteral(": []"));
            QCOMPARE(drives()->drives().at(ours).kind, Forms::DriveList::Kind::Ram);
        }
    });
}

// Across two openings: the first chooses the tmpfs and enters sub. A file is then added while the
// dialog is closed, and the second opening still lists only note.txt, because nothing is read
// again. Switching home and back then shows that each volume remembers its own directory. The test
// ends on home so that the next test starts at the start directory, and it deletes the added file.
void tst_BrowseDialog::otherVolumeRememberedAcrossOpenings()
{
    if (!m_mounted)
        QSKIP(qPrintable(m_mountProblem));
    const QByteArray volume = QFile::encodeName(m_mountPoint.path());
    const int ours = driveIndex(volume);
    const int home = Forms::DriveList::driveOf(drives()->drives(), m_startDirectory);
    // The tmpfs must be listed as a drive separate from the one that holds the start directory.
    QVERIFY(ours >= 0 && home >= 0 && ours != home);
    whileOpen([&] {
        QCOMPARE(errorBoxDuring([&] { chooseDrive(drives(), ours); }), QString());
        QCOMPARE(dirs()->directory(), volume);
        QCOMPARE(dirs()->item(0)->text(), m_mountPoint.path());
        enterByDoubleClick(dirs(), QStringLiteral("sub"));
        QCOMPARE(cwd(), volume + "/sub");
    });
    QFile added(m_mountPoint.path() + QStringLiteral("/sub/added-while-closed.txt"));
    QVERIFY(added.open(QIODevice::WriteOnly));
    added.close();
    whileOpen([&] {
        // As it was left, without reading anything again.
        QCOMPARE(drives()->currentIndex(), ours);
        QCOMPARE(dirs()->directory(), volume + "/sub");
        QCOMPARE(fileTexts(), QStringList({ "note.txt" }));
        // Each volume keeps its own current directory.
        chooseDrive(drives(), home);
        QCOMPARE(dirs()->directory(), m_startDirectory);
        QCOMPARE(cwd(), m_startDirectory);
        chooseDrive(drives(), ours);
        QCOMPARE(dirs()->directory(), volume + "/sub");
        chooseDrive(drives(), home);
    });
    QVERIFY(added.remove());
}

// Deleting sub leaves the directory the dialog remembers for the tmpfs missing. Choosing that
// drive raises "File not found." and changes neither list, though the box keeps showing it.
// Choosing it again while it is already shown does nothing. Going home first makes it fail again.
// Finally sub is recreated and home is chosen, so the dialog is left at the start directory.
void tst_BrowseDialog::failingDriveChosenAgainDoesNothing()
{
    if (!m_mounted)
        QSKIP(qPrintable(m_mountProblem));
    const QByteArray volume = QFile::encodeName(m_mountPoint.path());
    const int ours = driveIndex(volume);
    const int home = Forms::DriveList::driveOf(drives()->drives(), m_startDirectory);
    // The folder remembered for our volume goes away behind the dialog's back.
    QVERIFY(QDir(m_mountPoint.path() + QStringLiteral("/sub")).removeRecursively());
    whileOpen([&] {
        QCOMPARE(dirs()->directory(), m_startDirectory);
        const QStringList shown = fileTexts();
        QCOMPARE(errorBoxDuring([&] { chooseDrive(drives(), ours); }), QStringLiteral("File not found."));
        // The lists keep what they showed; the box keeps the drive that failed.
        QCOMPARE(dirs()->directory(), m_startDirectory);
        QCOMPARE(fileTexts(), shown);
        QCOMPARE(drives()->currentIndex(), ours);
        QCOMPARE(errorBoxDuring([&] { chooseDrive(drives(), ours); }), QString());
        QCOMPARE(dirs()->directory(), m_startDirectory);
        // After another drive, the failing one fails again.
        QCOMPARE(errorBoxDuring([&] { chooseDrive(drives(), home); }), QString());
        QCOMPARE(errorBoxDuring([&] { chooseDrive(drives(), ours); }), QStringLiteral("File not found."));
        QVERIFY(QDir(m_mountPoint.path()).mkpath(QStringLiteral("sub")));
        chooseDrive(drives(), home);
        QCOMPARE(dirs()->directory(), m_startDirectory);
    });
}

void tst_BrowseDialog::unreadableDirectory()
{
    TestSupport::TempTree tree({ "locked/", "locked/inside.txt", "open.txt" });
    // Mode 0 removes every permission bit, so for an ordinary user opening or entering the folder
    // is denied.
    QCOMPARE(::chmod(tree.path("locked").constData(), 0), 0);
    whileOpen([&] {
        dirs()->setDirectory(tree.path());
        const QStringList shown = fileTexts();
        QCOMPARE(shown, QStringList({ "open.txt" }));
        TestSupport::FileAccessChecks checks;
        // If the folder opens anyway, as it does for root, which the permission bits do not bind,
        // the denial cannot be seen and the test skips.
        if (DIR *probe = ::opendir(tree.path("locked").constData())) {
            ::closedir(probe);
            QSKIP("permission bits do not count for this process");
        }
        // Entering the locked folder raises the access-denied box and changes nothing: the list's
        // directory, the files shown and the working directory stay the same.
        QCOMPARE(errorBoxDuring([&] { enterByDoubleClick(dirs(), QStringLiteral("locked")); }), QStringLiteral("File access denied."));
        QCOMPARE(dirs()->directory(), tree.path());
        QCOMPARE(fileTexts(), shown);
        QCOMPARE(cwd(), tree.path());
    });
    ::chmod(tree.path("locked").constData(), 0755);
    // Back where the other tests expect to start.
    whileOpen([&] { dirs()->setDirectory(m_startDirectory); });
}

// The folder is deleted after the list has shown it, so the list still holds a row for it.
// Choosing that row by keyboard raises "File not found."; the file list keeps its old content, and
// the dialog stays open, because the Return key is taken by the list. The list is then put back at
// the start directory.
void tst_BrowseDialog::vanishedDirectory()
{
    TestSupport::TempTree tree({ "gone/", "stays.txt" });
    whileOpen([&] {
        dirs()->setDirectory(tree.path());
        QVERIFY(QDir(tree.qpath("gone")).removeRecursively());
        QCOMPARE(errorBoxDuring([&] {
            dirs()->setFocus();
            dirs()->setCurrentItem(dirs()->findItems(QStringLiteral("gone"), Qt::MatchExactly).value(0));
            QTest::keyClick(dirs(), Qt::Key_Return);
        }),
            QStringLiteral("File not found."));
        QCOMPARE(fileTexts(), QStringList({ "stays.txt" }));
        QVERIFY(Form6->isVisible());
        dirs()->setDirectory(m_startDirectory);
    });
}

OMBREL_TEST_MAIN(tst_BrowseDialog)
#include "tst_browsedialog.moc"
