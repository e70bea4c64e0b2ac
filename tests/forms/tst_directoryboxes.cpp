/*
 * Checks the DirectoryListBox and FileListBox pair over a TempTree of folders, files, links,
 * hidden entries and a named pipe. init builds the tree, places both lists in one window, and
 * links the directory list to the file list by the object name "FileListBox1". It then limits the
 * volume roots to the tree, attaches model testers and opens the tree's root. cleanup tears these
 * down and returns the process to the directory it started in. The tests expect each change of
 * folder to move the process's working directory and refill the file list, and a failing change to
 * throw InOutError and leave all three as they were.
 */
#include "DirectoryListBox.h"
#include "FileAccessChecks.h"
#include "FileListBox.h"
#include "InOutError.h"
#include "ListItemDelegate.h"
#include "TempTree.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QtTest>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using Forms::DirectoryListBox;
using Forms::FileListBox;
using Forms::InOutError;
using TestSupport::TempTree;

// The directory list and the file list, linked, over temporary folders.
class tst_DirectoryBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listsFolderAndFiles();
    void doubleClickOrEnterEnters();
    void singleClickOnlySelects();
    void hiddenFilesOnly();
    void rawNames();
    void vanishedFolder();
    void unreadableFolder();
    void manyFiles();

private:
    // Reads the visible captions row by row, so tests compare what the user sees rather than raw
    // paths.
    QStringList texts(const QListWidget *list) const;
    // Collects each row's indentation from ListItemDelegate::LevelRole; a row without that role
    // reads as 0.
    QList<int> levels(const QListWidget *list) const;
    static QByteArray cwd();

    std::unique_ptr<QWidget> m_window;
    DirectoryListBox *m_dirs = nullptr;
    FileListBox *m_files = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_dirsTester;
    std::unique_ptr<QAbstractItemModelTester> m_filesTester;
    std::unique_ptr<TempTree> m_tree;
    QByteArray m_startDirectory;
};

QByteArray tst_DirectoryBoxes::cwd()
{
    // getcwd fails when the path does not fit the buffer, and the empty result then fails any
    // comparison with a real path.
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray();
}

void tst_DirectoryBoxes::init()
{
    m_startDirectory = cwd();
    // As the assertions below rely on, entries ending in "/" are folders and "a->b" is a link a
    // pointing to b; "dangling" points to a name that is never created.
    m_tree = std::make_unique<TempTree>(QByteArrayList { "alpha/", "Beta/", "gamma/", ".hidden/", "zeta-link->alpha", "file.txt", "B.txt",
        "a.TXT", ".secret", "link-to-file->file.txt", "dangling->nowhere", "fifo-dir/", "alpha/inner/", "alpha/inside.txt", "hidden-only/",
        "hidden-only/.a", "hidden-only/.b" });
    ::mkfifo(m_tree->path("pipe").constData(), 0644);
    m_window = std::make_unique<QWidget>();
    m_window->resize(420, 300);
    m_dirs = new DirectoryListBox(m_window.get());
    m_dirs->setGeometry(0, 0, 401, 105);
    m_files = new FileListBox(m_window.get());
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    m_files->setGeometry(0, 144, 401, 129);
    m_dirs->setFileListName(QStringLiteral("FileListBox1"));
    // With the tree as the only volume root, its path is treated as a mount point and becomes the
    // first row at level 0.
    m_dirs->setVolumeRoots({ m_tree->path() });
    // The testers watch every model change the tests cause and report through QtTest, which is why
    // they exist before setDirectory first fills the lists.
    m_dirsTester = std::make_unique<QAbstractItemModelTester>(m_dirs->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_filesTester = std::make_unique<QAbstractItemModelTester>(m_files->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dirs->setDirectory(m_tree->path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_DirectoryBoxes::cleanup()
{
    // The testers go before the window that owns the models, and the tree is removed after the
    // widgets. The chdir back is needed because the lists leave the process inside the tree.
    m_dirsTester.reset();
    m_filesTester.reset();
    m_window.reset();
    m_tree.reset();
    QCOMPARE(::chdir(m_startDirectory.constData()), 0);
}

QStringList tst_DirectoryBoxes::texts(const QListWidget *list) const
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

QList<int> tst_DirectoryBoxes::levels(const QListWidget *list) const
{
    QList<int> out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->data(Forms::ListItemDelegate::LevelRole).toInt();
    return out;
}

void tst_DirectoryBoxes::listsFolderAndFiles()
{
    // Subfolders in name order ignoring case, links to folders included, hidden ones left out.
    QCOMPARE(texts(m_dirs), QStringList({ m_tree->qpath(), "alpha", "Beta", "fifo-dir", "gamma", "hidden-only", "zeta-link" }));
    QCOMPARE(levels(m_dirs), QList<int>({ 0, 1, 1, 1, 1, 1, 1 }));
    QCOMPARE(m_dirs->currentRow(), 0);
    QCOMPARE(m_dirs->item(0)->data(DirectoryListBox::RawPathRole).toByteArray(), m_tree->path());
    QCOMPARE(m_dirs->item(1)->data(DirectoryListBox::RawPathRole).toByteArray(), m_tree->path("alpha"));
    // Three pictures: the current folder's own, and closed folders below it.
    QVERIFY(!m_dirs->item(0)->icon().isNull() && !m_dirs->item(1)->icon().isNull());
    QVERIFY(m_dirs->item(0)->icon().cacheKey() != m_dirs->item(1)->icon().cacheKey());
    // Directory rows are 16 px high; file rows are 13 px high and carry no icon.
    QCOMPARE(m_dirs->visualItemRect(m_dirs->item(1)).height(), 16);

    // Ordinary files only: links to files count, hidden files, pipes and dangling links do not.
    QCOMPARE(texts(m_files), QStringList({ "a.TXT", "B.txt", "file.txt", "link-to-file" }));
    QVERIFY(m_files->item(0)->icon().isNull());
    QCOMPARE(m_files->visualItemRect(m_files->item(0)).height(), 13);
    QCOMPARE(m_files->directory(), m_tree->path());
    QCOMPARE(cwd(), m_tree->path());
}

void tst_DirectoryBoxes::doubleClickOrEnterEnters()
{
    QSignalSpy changed(m_dirs, &DirectoryListBox::directoryChanged);
    QListWidgetItem *alpha = m_dirs->item(1);
    // A double-click at the centre of alpha's row opens it, and directoryChanged fires exactly
    // once.
    QTest::mouseDClick(m_dirs->viewport(), Qt::LeftButton, {}, m_dirs->visualItemRect(alpha).center());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_dirs->directory(), m_tree->path("alpha"));
    QCOMPARE(cwd(), m_tree->path("alpha"));
    // The path from the volume's mount point down, then the subfolders one step further.
    QCOMPARE(texts(m_dirs), QStringList({ m_tree->qpath(), "alpha", "inner" }));
    QCOMPARE(levels(m_dirs), QList<int>({ 0, 1, 2 }));
    QCOMPARE(m_dirs->currentRow(), 1);
    QVERIFY(m_dirs->item(0)->icon().cacheKey() != m_dirs->item(1)->icon().cacheKey());
    QVERIFY(m_dirs->item(0)->icon().cacheKey() != m_dirs->item(2)->icon().cacheKey());
    QCOMPARE(texts(m_files), QStringList({ "inside.txt" }));

    // Enter on the mount point's entry goes back up.
    m_dirs->setFocus();
    m_dirs->setCurrentRow(0);
    QTest::keyClick(m_dirs, Qt::Key_Return);
    QCOMPARE(m_dirs->directory(), m_tree->path());
    QCOMPARE(cwd(), m_tree->path());
    QCOMPARE(texts(m_files), QStringList({ "a.TXT", "B.txt", "file.txt", "link-to-file" }));
}

void tst_DirectoryBoxes::singleClickOnlySelects()
{
    QSignalSpy changed(m_dirs, &DirectoryListBox::directoryChanged);
    // Row 4 is gamma, by the order checked in listsFolderAndFiles.
    QListWidgetItem *gamma = m_dirs->item(4);
    QTest::mouseClick(m_dirs->viewport(), Qt::LeftButton, {}, m_dirs->visualItemRect(gamma).center());
    QCOMPARE(m_dirs->currentItem(), gamma);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_dirs->directory(), m_tree->path());
    QCOMPARE(cwd(), m_tree->path());
}

void tst_DirectoryBoxes::hiddenFilesOnly()
{
    m_dirs->setDirectory(m_tree->path("hidden-only"));
    // hidden-only holds only dot files, so the file list is empty and no row appears below the
    // folder.
    QCOMPARE(m_files->count(), 0);
    QCOMPARE(texts(m_dirs), QStringList({ m_tree->qpath(), "hidden-only" }));
}

void tst_DirectoryBoxes::rawNames()
{
    // A name that is not UTF-8 still opens: the lists keep the raw bytes.
    m_tree->add("caf\xe9/");
    m_tree->add("caf\xe9/n\xf6te");
    m_dirs->setDirectory(m_tree->path());
    // Matching on the ASCII prefix avoids depending on how the undecodable byte is shown, and the
    // raw path role gives the exact bytes back to setDirectory.
    const QList<QListWidgetItem *> found = m_dirs->findItems(QStringLiteral("caf"), Qt::MatchStartsWith);
    QCOMPARE(found.size(), 1);
    m_dirs->setDirectory(found.first()->data(DirectoryListBox::RawPathRole).toByteArray());
    QCOMPARE(cwd(), m_tree->path("caf\xe9"));
    QCOMPARE(m_files->fileNames(), QList<QByteArray>({ "n\xf6te" }));
}

void tst_DirectoryBoxes::vanishedFolder()
{
    const QStringList dirsBefore = texts(m_dirs);
    const QStringList filesBefore = texts(m_files);
    // The folder is removed behind the lists' back, so gamma is still listed when setDirectory
    // tries to open it.
    QCOMPARE(::rmdir(m_tree->path("gamma").constData()), 0);
    try {
        m_dirs->setDirectory(m_tree->path("gamma"));
        QFAIL("no error raised");
    } catch (const InOutError &error) {
        QCOMPARE(error.code(), ENOENT);
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("File not found"));
    }
    // Nothing moved: the lists and the process's directory are as they were.
    QCOMPARE(texts(m_dirs), dirsBefore);
    QCOMPARE(texts(m_files), filesBefore);
    QCOMPARE(m_dirs->directory(), m_tree->path());
    QCOMPARE(cwd(), m_tree->path());
}

void tst_DirectoryBoxes::unreadableFolder()
{
    m_tree->add("locked/");
    m_tree->add("locked/inside");
    // Mode 0 takes away read and search rights on locked.
    QCOMPARE(::chmod(m_tree->path("locked").constData(), 0), 0);
    const QStringList filesBefore = texts(m_files);
    {
        TestSupport::FileAccessChecks checks;
        // A process that can still open the folder, such as one running as root, ignores the bits;
        // the mode is restored before skipping so the tree can be removed.
        if (DIR *probe = ::opendir(m_tree->path("locked").constData())) {
            ::closedir(probe);
            ::chmod(m_tree->path("locked").constData(), 0755);
            QSKIP("permission bits do not count for this process");
        }
        // The first call checks only the exception type; the second repeats the call to read the
        // code and the message.
        QVERIFY_THROWS_EXCEPTION(InOutError, m_dirs->setDirectory(m_tree->path("locked")));
        try {
            m_dirs->setDirectory(m_tree->path("locked"));
        } catch (const InOutError &error) {
            QCOMPARE(error.code(), EACCES);
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("File access denied"));
        }
    }
    ::chmod(m_tree->path("locked").constData(), 0755);
    QCOMPARE(m_dirs->directory(), m_tree->path());
    QCOMPARE(texts(m_files), filesBefore);
}

void tst_DirectoryBoxes::manyFiles()
{
    m_tree->add("many/");
    for (int i = 0; i < 150; ++i)
        m_tree->add("many/file" + QByteArray::number(i));
    m_dirs->setDirectory(m_tree->path("many"));
    QCOMPARE(m_files->count(), 150);
    // Names sort as text, not by number, so file10 comes third, after file0 and file1.
    QCOMPARE(m_files->item(0)->text(), QStringLiteral("file0"));
    QCOMPARE(m_files->item(1)->text(), QStringLiteral("file1"));
    QCOMPARE(m_files->item(2)->text(), QStringLiteral("file10"));
    // The hourglass shown while reading is gone once the list is filled.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_DirectoryBoxes)
#include "tst_directoryboxes.moc"
