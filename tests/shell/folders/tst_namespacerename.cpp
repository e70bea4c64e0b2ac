/*
 * Exercises Namespace::rename on a temporary home whose work subtree is rebuilt before each test
 * and deleted after it, so every test starts from a.txt, b.txt and folder/inside. HOME and
 * XDG_DATA_HOME are pointed at two temporary trees once, in initTestCase, before any rename or
 * trash runs. Each test goes through renameError, which turns a thrown ShellError into its
 * message, and then checks the files on disk, the returned id and the display name. The cases are
 * refused names, plain and case-only renames, names that are not UTF-8, virtual items, a trashed
 * item and a missing source.
 */
#include "FileTestSupport.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "TempTree.h"
#include "TrashJob.h"
#include "TreeRemoval.h"

#include <QtTest>

using namespace Shell;
using namespace FileTestSupport;
using TestSupport::TempTree;

namespace {

// Builds one well-known element of an ItemIdList, used below for the home, computer and trash
// roots.
QByteArray tag(std::string_view t)
{
    return ItemElements::element(t);
}

} // namespace

class tst_NamespaceRename : public QObject
{
    Q_OBJECT

    TempTree m_home;
    TempTree m_data;
    // The home root's id; tests extend it with child("work") and a file name to address items
    // inside m_home.
    ItemIdList m_homeId { { tag(ItemElements::Home) } };

    // The message Namespace::rename raised, or an empty string when it raised none.
    static QString renameError(const ItemIdList &id, const QString &name, ItemIdList *result = nullptr)
    {
        try {
            // Only a rename that returns normally writes *result, so a caller's result keeps its
            // earlier value when an error is raised.
            const ItemIdList renamed = Namespace::rename(id, name);
            if (result)
                *result = renamed;
        } catch (const ShellError &error) {
            // The message itself is returned so tests can compare the exact text, such as "Rename
            // to x failed".
            return error.message();
        }
        // An empty QString stands for success, which is why the tests compare against QString().
        return {};
    }

private slots:
    void initTestCase()
    {
        // Set before any test runs so the home item and the trash resolve under the temporary
        // trees rather than the real ones.
        qputenv("HOME", m_home.path());
        qputenv("XDG_DATA_HOME", m_data.path());
    }

    void init()
    {
        // A trailing slash makes a folder and "=A" gives the file its contents; each file holds a
        // distinct byte so a swapped or overwritten file shows up in the read checks.
        m_home.add("work/");
        m_home.add("work/a.txt=A");
        m_home.add("work/b.txt=B");
        m_home.add("work/folder/");
        m_home.add("work/folder/inside=I");
    }
    // Removing the whole work folder undoes whatever a test renamed or added, so init can recreate
    // the same tree for the next row.
    void cleanup() { QVERIFY(TreeRemoval::removeNow(m_home.path("work"))); }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dotdot") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("x/y");
        QTest::newRow("into parent") << QStringLiteral("../escaped");
        // Each row must be refused with the same message and leave the folder as it was; the
        // existing-file and existing-folder rows check that a sibling is never overwritten.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("existing file") << QStringLiteral("b.txt");
        QTest::newRow("existing folder") << QStringLiteral("folder");
        QTest::newRow("too long") << QString(200, QChar(0x0416)); // 400 bytes in UTF-8
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        const QByteArrayList before = treeListing(m_home.path("work"));
        QString shown = name;
        shown.replace(QChar(0), QChar::ReplacementCharacter);
        QCOMPARE(renameError(m_homeId.child("work").child("a.txt"), name), QStringLiteral("Rename to %1 failed").arg(shown));
        // The full listing must match, so any partial effect, such as a created target, fails the
        // row.
        QCOMPARE(treeListing(m_home.path("work")), before);
        QCOMPARE(m_home.read("work/a.txt"), QByteArray("A"));
        QCOMPARE(m_home.read("work/b.txt"), QByteArray("B"));
    }

    void renamesAndReturnsTheNewId()
    {
        ItemIdList renamed;
        QCOMPARE(renameError(m_homeId.child("work").child("a.txt"), QStringLiteral("Отчёт.txt"), &renamed), QString());
        // The returned id's last element is the new name's UTF-8 bytes, so the Cyrillic text is
        // converted before it is compared.
        QCOMPARE(renamed, m_homeId.child("work").child(QStringLiteral("Отчёт.txt").toUtf8()));
        QCOMPARE(Namespace::itemInfo(renamed)->displayName, QStringLiteral("Отчёт.txt"));
        QCOMPARE(m_home.read(QStringLiteral("work/Отчёт.txt").toUtf8()), QByteArray("A"));
        QVERIFY(!m_home.exists("work/a.txt"));
        // A folder, and a case-only change.
        QCOMPARE(renameError(m_homeId.child("work").child("folder"), QStringLiteral("FOLDER"), &renamed), QString());
        // Reading inside through the upper-case path shows the folder was renamed together with
        // its contents.
        QCOMPARE(m_home.read("work/FOLDER/inside"), QByteArray("I"));
    }

    void nonUtf8Name()
    {
        const QByteArray odd("caf\xe9.txt");
        m_home.add("work/" + odd + "=odd");
        const ItemIdList id = m_homeId.child("work").child(odd);
        // The shown text comes from the raw byte 0xE9 and cannot be turned back into those bytes,
        // which the next rename relies on.
        const QString shown = Namespace::itemInfo(id)->displayName;
        // Ending the edit with the text as shown keeps the raw name, whose bytes that text cannot give.
        ItemIdList same;
        QCOMPARE(renameError(id, shown, &same), QString());
        // Getting the same id back means the name on disk did not change.
        QCOMPARE(same, id);
        QCOMPARE(m_home.read("work/" + odd), QByteArray("odd"));
        ItemIdList renamed;
        QCOMPARE(renameError(id, QStringLiteral("cafe.txt"), &renamed), QString());
        QCOMPARE(m_home.read("work/cafe.txt"), QByteArray("odd"));
        QVERIFY(!m_home.exists("work/" + odd));
        // And onto an existing non-UTF-8 name: refused, both kept.
        m_home.add("work/" + odd + "=second");
        // Any non-empty message counts here; only the refusal and the untouched cafe.txt are
        // checked.
        QVERIFY(!renameError(renamed, QStringLiteral("a.txt")).isEmpty());
        QCOMPARE(m_home.read("work/cafe.txt"), QByteArray("odd"));
    }

    void virtualItemsKeepTheirNames_data()
    {
        QTest::addColumn<ItemIdList>("id");
        QTest::newRow("desktop") << ItemIdList();
        QTest::newRow("home") << m_homeId;
        QTest::newRow("computer") << ItemIdList({ tag(ItemElements::Computer) });
        QTest::newRow("trash") << ItemIdList({ tag(ItemElements::Trash) });
    }
    void virtualItemsKeepTheirNames()
    {
        QFETCH(ItemIdList, id);
        ItemIdList result;
        // For every row, rename raises no error yet returns the id unchanged, and no "new name"
        // entry appears in home.
        QCOMPARE(renameError(id, QStringLiteral("new name"), &result), QString());
        QCOMPARE(result, id);
        QVERIFY(!m_home.exists("new name"));
    }

    void trashedItemKeepsItsName()
    {
        Shell::TrashJob trash({ m_home.path("work/a.txt") });
        QCOMPARE(trash.run(), FileJob::State::Succeeded);
        // The trash element carries the trashed file's name as its payload, which is how the
        // trashed a.txt is addressed.
        const ItemIdList id({ tag(ItemElements::Trash), ItemElements::withPayload(ItemElements::TrashItemPrefix, "a.txt") });
        QVERIFY(Namespace::itemInfo(id));
        ItemIdList result;
        QCOMPARE(renameError(id, QStringLiteral("b.txt"), &result), QString());
        QCOMPARE(result, id);
        // The file is still under its first name in the trash files folder inside XDG_DATA_HOME.
        QCOMPARE(readFile(m_data.path("Trash/files/a.txt")), QByteArray("A"));
    }

    void missingItemFails()
    {
        // A missing source raises the same message form as a refused name and creates nothing.
        QCOMPARE(renameError(m_homeId.child("work").child("gone"), QStringLiteral("x")), QStringLiteral("Rename to x failed"));
        QVERIFY(!m_home.exists("work/x"));
    }
};

// Runs the tests under a QCoreApplication; nothing here draws.
QTEST_GUILESS_MAIN(tst_NamespaceRename)
#include "tst_namespacerename.moc"
