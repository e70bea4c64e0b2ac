/*
 * Checks the Control Panel folder against real XDG data folders: which desktop entries it lists as
 * applets and under which names, how it orders and filters its two subfolders and its applets,
 * which columns it offers, and how it binds to Fonts and Printers. It also checks that opening an
 * applet runs the program of that entry. initTestCase builds every data folder and the recording
 * script and sets the environment once, and every test relies on that. The tests that launch
 * delete the record file first and then wait for the script to append a line to it.
 */
#include "ControlPanelFolder.h"
#include "FontsFolder.h"
#include "IconProvider.h"
#include "Namespace.h"
#include "PrintersFolder.h"
#include "TempTree.h"

#include <QFile>
#include <QtTest>

using namespace Shell;

namespace {

// Each element begins with a NUL byte, so the length is passed explicitly: 9 is the NUL plus
// "computer", and 13 is the NUL plus "controlpanel". Without the length, QByteArray would stop at
// the first NUL and the element would be empty.
const ItemIdList ControlPanelId({ QByteArray("\0computer", 9), QByteArray("\0controlpanel", 13) });

// Prefixes a desktop file id with the applet marker, which is a NUL plus "applet:" (8 bytes).
// Elements without this prefix are expected to be refused.
QByteArray applet(const QByteArray &id)
{
    return QByteArray("\0applet:", 8) + id;
}

// The extra text is appended as it stands, so each caller ends its keys with a newline.
QByteArray entry(const QByteArray &name, const QByteArray &exec, const QByteArray &extra)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

} // namespace

// Control Panel over real XDG data folders: a data home and two data folders, with entries that
// GIO must hide or shadow, and a recording script as the applets' program.
class TestControlPanelFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsVisibleSettingsEntries_data();
    void listsVisibleSettingsEntries();
    void listsFoldersFirstAndByObjectType();
    void columnsComeThroughTheNewerInterface();
    void bindsToFontsAndPrinters();
    void describesChildrenByElement();
    void openLaunchesTheApplet();
    void openFailsCleanly_data();
    void openFailsCleanly();
    void namespaceReachesThroughTheComputer();

private:
    qsizetype indexOf(ControlPanelFolder &folder, const QByteArray &element);
    TestSupport::TempTree m_tree;
    QByteArray m_record;
};

// The recorder appends "launched " and its arguments as one line to record.txt. Because each line
// ends with a newline, the launch tests can tell when a write has finished.
void TestControlPanelFolder::initTestCase()
{
    m_record = m_tree.path("record.txt");
    const QByteArray recorder = m_tree.path("recorder.sh");
    m_tree.add("recorder.sh=#!/bin/sh\nprintf 'launched %s\\n' \"$*\" >> '" + m_record + "'\n");
    // The script must be executable by its owner, or every applet would count as having a missing
    // program.
    QVERIFY(QFile::setPermissions(QString::fromLocal8Bit(recorder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QByteArray settings = "Categories=Settings;HardwareSettings;\n";
    m_tree.add("home/");
    m_tree.add("home/applications/");
    // The same id also exists in sys1. The data home comes first, so "Shadow from home" is the
    // name that is expected to win.
    m_tree.add("home/applications/shadowed.desktop=" + entry("Shadow from home", recorder, settings));
    // Hidden=true in the data home is expected to remove the id entirely, including the visible
    // sys1 entry with the same id.
    m_tree.add("home/applications/masked.desktop=" + entry("Masked", recorder, settings + "Hidden=true\n"));
    m_tree.add("sys1/");
    m_tree.add("sys1/applications/");
    m_tree.add("sys1/applications/sub/");
    const QList<std::pair<QByteArray, QByteArray>> entries = {
        { "display.desktop",
            entry("Display", recorder + " %u",
                settings + "Name[ru]=Экран\nComment=Screen resolution\nComment[ru]=Разрешение экрана\nIcon=video-display\n") },
        { "keyboard.desktop", entry("Keyboard", recorder, "Categories=System;Settings;\nComment=Keys\n") },
        { "utility.desktop", entry("Calculator", recorder, "Categories=Utility;\n") },
        { "nearmiss.desktop", entry("Near miss", recorder, "Categories=X-Settings;SettingsManager;\n") },
        { "nodisplay.desktop", entry("No display", recorder, settings + "NoDisplay=true\n") },
        { "otherdesk.desktop", entry("Other desktop", recorder, settings + "OnlyShowIn=KDE;\n") },
        { "ourdesk.desktop", entry("Our desktop", recorder, settings + "OnlyShowIn=KDE;TestDesk;\n") },
        { "notours.desktop", entry("Not ours", recorder, settings + "NotShowIn=TestDesk;\n") },
        { "tryexec.desktop", entry("Try exec", recorder, settings + "TryExec=/nonexistent/ombrel-program\n") },
        { "missing.desktop", entry("Missing program", "/nonexistent/ombrel-program", settings) },
        { "malformed.desktop", entry("Malformed", recorder + " \"unterminated", settings) },
        { "emptyexec.desktop", entry("Empty exec", "", settings) },
        { "shadowed.desktop", entry("Shadow from system", recorder, settings) },
        { "masked.desktop", entry("Masked system", recorder, settings) },
        { "sub/nested.desktop", entry("Nested", recorder, settings) },
    };
    for (const auto &[name, content] : entries)
        m_tree.add("sys1/applications/" + name + "=" + content);
    m_tree.add("sys2/");
    m_tree.add("sys2/applications/");
    // sys2 is listed after sys1 in XDG_DATA_DIRS, so sys1's display.desktop ("Экран") shadows this
    // one.
    m_tree.add("sys2/applications/display.desktop=" + entry("Display from the last folder", recorder, settings));

    // The theme is set up before any test asks for an icon, because listsVisibleSettingsEntries
    // expects a non-null icon for each listed applet.
    IconProvider::setUpTheme();

    // Before GIO's first use: it reads these once.
    qputenv("XDG_DATA_HOME", m_tree.path("home"));
    qputenv("XDG_DATA_DIRS", m_tree.path("sys1") + ':' + m_tree.path("sys2"));
    // This makes the OnlyShowIn and NotShowIn rows decide on the name TestDesk.
    qputenv("XDG_CURRENT_DESKTOP", "TestDesk");
    // With LANGUAGE=ru, Name[ru] and Comment[ru] are chosen, and the folder's own names are
    // expected in Russian.
    qputenv("LANGUAGE", "ru");
}

// A linear scan by element. It returns -1 when nothing matches, and the data-driven test reads -1
// as "not listed".
qsizetype TestControlPanelFolder::indexOf(ControlPanelFolder &folder, const QByteArray &element)
{
    for (qsizetype i = 0; i < folder.count(); ++i) {
        if (folder.childElement(i) == element)
            return i;
    }
    return -1;
}

void TestControlPanelFolder::listsVisibleSettingsEntries_data()
{
    QTest::addColumn<QByteArray>("id");
    // An empty name means the entry must not appear at all.
    QTest::addColumn<QString>("name"); // empty: not listed

    QTest::newRow("localized name") << QByteArray("display.desktop") << QStringLiteral("Экран");
    QTest::newRow("no localized name") << QByteArray("keyboard.desktop") << QStringLiteral("Keyboard");
    QTest::newRow("not a settings entry") << QByteArray("utility.desktop") << QString();
    QTest::newRow("category only resembles Settings") << QByteArray("nearmiss.desktop") << QString();
    QTest::newRow("NoDisplay") << QByteArray("nodisplay.desktop") << QString();
    QTest::newRow("OnlyShowIn another desktop") << QByteArray("otherdesk.desktop") << QString();
    QTest::newRow("OnlyShowIn this desktop") << QByteArray("ourdesk.desktop") << QStringLiteral("Our desktop");
    QTest::newRow("NotShowIn this desktop") << QByteArray("notours.desktop") << QString();
    QTest::newRow("TryExec of a missing program") << QByteArray("tryexec.desktop") << QString();
    QTest::newRow("Exec of a missing program") << QByteArray("missing.desktop") << QString();
    QTest::newRow("malformed Exec") << QByteArray("malformed.desktop") << QString();
    QTest::newRow("empty Exec: listed, fails to open") << QByteArray("emptyexec.desktop") << QStringLiteral("Empty exec");
    QTest::newRow("data home shadows data folders") << QByteArray("shadowed.desktop") << QStringLiteral("Shadow from home");
    QTest::newRow("Hidden in data home masks the id") << QByteArray("masked.desktop") << QString();
    // The nested entry sys1/applications/sub/nested.desktop gets the id sub-nested.desktop: the
    // subfolder and the file name are joined with a dash.
    QTest::newRow("subfolder gives a prefixed id") << QByteArray("sub-nested.desktop") << QStringLiteral("Nested");
}

void TestControlPanelFolder::listsVisibleSettingsEntries()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, name);

    ControlPanelFolder folder(ControlPanelId);
    // Hidden is included, so a missing entry is left out by the desktop entry rules and not by the
    // object-type filter.
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
    const qsizetype index = indexOf(folder, applet(id));
    if (name.isEmpty()) {
        QCOMPARE(index, -1);
        return;
    }
    QVERIFY(index >= 0);
    QCOMPARE(folder.displayName(index), name);
    QCOMPARE(folder.childId(index), ControlPanelId.child(applet(id)));
    // Applets carry no attributes at all: they are neither folders nor file-system items.
    QCOMPARE(folder.attributes(index), ItemAttributes());
    QVERIFY(!folder.icon(index).isNull());
}

void TestControlPanelFolder::listsFoldersFirstAndByObjectType()
{
    ControlPanelFolder folder(ControlPanelId);
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders);
    // Fonts, Printers, and the six applets the table above expects.
    QCOMPARE(folder.count(), 8);
    QCOMPARE(folder.displayName(0), QStringLiteral("Шрифты"));
    QCOMPARE(folder.displayName(1), QStringLiteral("Принтеры"));
    QCOMPARE(folder.attributes(0), ItemAttributes(ItemAttribute::Folder));
    QVERIFY(!folder.hasSubfolders(0));
    // The two folders keep their place before every applet in the name order.
    for (qsizetype i = 2; i < folder.count(); ++i) {
        QVERIFY(folder.sortKey(1) < folder.sortKey(i));
        QVERIFY(folder.sortKey(0) < folder.sortKey(1));
    }

    // Re-enumerating with a narrower type replaces the listing: 2 folders alone, then 6 applets
    // alone, which together give the 8 counted above.
    folder.enumerate(ObjectType::Folders);
    QCOMPARE(folder.count(), 2);
    folder.enumerate(ObjectType::NonFolders);
    QCOMPARE(folder.count(), 6);
    QVERIFY(indexOf(folder, applet("display.desktop")) >= 0);
}

void TestControlPanelFolder::columnsComeThroughTheNewerInterface()
{
    ControlPanelFolder folder(ControlPanelId);
    // Columns are offered only through IShellFolder2; the older details interface returns null.
    QVERIFY(!folder.shellDetails());
    IShellFolder2 *columns = folder.shellFolder2();
    QVERIFY(columns);
    QCOMPARE(columns->columnDetailsEx(0)->title, QStringLiteral("Имя"));
    QCOMPARE(columns->columnDetailsEx(1)->title, QStringLiteral("Описание"));
    QVERIFY(columns->columnDetailsEx(1)->shownByDefault);
    QVERIFY(!columns->columnDetailsEx(2));

    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders);
    const qsizetype display = indexOf(folder, applet("display.desktop"));
    QCOMPARE(columns->detailsEx(display, 0), QStringLiteral("Экран"));
    QCOMPARE(columns->detailsEx(display, 1), QStringLiteral("Разрешение экрана"));
    QCOMPARE(columns->detailsEx(indexOf(folder, applet("keyboard.desktop")), 1), QStringLiteral("Keys"));
    // Row 0 is Fonts, which has no description. A column past the two that exist, and a row equal
    // to count(), both give an empty string.
    QCOMPARE(columns->detailsEx(0, 1), QString());
    QCOMPARE(columns->detailsEx(display, 7), QString());
    QCOMPARE(columns->detailsEx(folder.count(), 1), QString());
}

void TestControlPanelFolder::bindsToFontsAndPrinters()
{
    ControlPanelFolder folder(ControlPanelId);
    const QByteArray fontsElement("\0fonts", 6);
    const QByteArray printersElement("\0printers", 9);
    const std::unique_ptr<ShellFolder> fonts = folder.bindToChild(fontsElement);
    QVERIFY(dynamic_cast<FontsFolder *>(fonts.get()));
    QCOMPARE(fonts->id(), ControlPanelId.child(fontsElement));
    const std::unique_ptr<ShellFolder> printers = folder.bindToChild(printersElement);
    QVERIFY(dynamic_cast<PrintersFolder *>(printers.get()));
    QCOMPARE(printers->id(), ControlPanelId.child(printersElement));
    // Applets are not folders, so binding to one fails, whether or not the element carries the
    // applet prefix.
    QVERIFY(!folder.bindToChild(applet("display.desktop")));
    QVERIFY(!folder.bindToChild("display.desktop"));
}

void TestControlPanelFolder::describesChildrenByElement()
{
    ControlPanelFolder folder(ControlPanelId);
    const std::optional<ItemInfo> fonts = folder.childInfo(QByteArray("\0fonts", 6));
    QVERIFY(fonts);
    QCOMPARE(fonts->displayName, QStringLiteral("Шрифты"));
    QCOMPARE(fonts->attributes, ItemAttributes(ItemAttribute::Folder));
    QCOMPARE(folder.childInfo(QByteArray("\0printers", 9))->displayName, QStringLiteral("Принтеры"));

    const std::optional<ItemInfo> display = folder.childInfo(applet("display.desktop"));
    QVERIFY(display);
    QCOMPARE(display->displayName, QStringLiteral("Экран"));
    QVERIFY(!display->icon.isNull());
    QCOMPARE(folder.childInfo(applet("sub-nested.desktop"))->displayName, QStringLiteral("Nested"));

    // Entries that are filtered out of the listing cannot be described by element either.
    QVERIFY(!folder.childInfo(applet("nodisplay.desktop")));
    QVERIFY(!folder.childInfo(applet("utility.desktop")));
    QVERIFY(!folder.childInfo(applet("nonexistent.desktop")));
    QVERIFY(!folder.childInfo("display.desktop"));
    // Applets have no file-system path, even though they come from files.
    QVERIFY(!folder.childPath(applet("display.desktop")));
}

void TestControlPanelFolder::openLaunchesTheApplet()
{
    QFile::remove(QString::fromLocal8Bit(m_record));
    ControlPanelFolder folder(ControlPanelId);
    QVERIFY(folder.openChild(applet("keyboard.desktop")));
    // The launch is asynchronous, so the test polls until the script has written a complete line.
    QTRY_VERIFY(m_tree.exists("record.txt") && m_tree.read("record.txt").endsWith('\n'));
    // keyboard.desktop's Exec has no field code, so the script gets no arguments and prints only
    // "launched ".
    QCOMPARE(m_tree.read("record.txt"), QByteArray("launched \n"));

    // Enter does the same as a double click on an applet.
    QFile::remove(QString::fromLocal8Bit(m_record));
    QVERIFY(folder.runChild(applet("sub-nested.desktop")));
    QTRY_VERIFY(m_tree.exists("record.txt") && m_tree.read("record.txt").endsWith('\n'));
}

void TestControlPanelFolder::openFailsCleanly_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("malformed Exec") << applet("malformed.desktop");
    QTest::newRow("empty Exec") << applet("emptyexec.desktop");
    QTest::newRow("Exec of a missing program") << applet("missing.desktop");
    QTest::newRow("hidden entry") << applet("nodisplay.desktop");
    QTest::newRow("not an applet") << applet("utility.desktop");
    QTest::newRow("no such id") << applet("nonexistent.desktop");
    // An id that contains a path is refused, even though it could name an existing file.
    QTest::newRow("id with a path") << applet("../applications/display.desktop");
    QTest::newRow("empty id") << applet("");
    QTest::newRow("a folder") << QByteArray("\0fonts", 6);
    QTest::newRow("not an element of this folder") << QByteArray("display.desktop");
}

void TestControlPanelFolder::openFailsCleanly()
{
    QFETCH(QByteArray, element);
    QFile::remove(QString::fromLocal8Bit(m_record));
    ControlPanelFolder folder(ControlPanelId);
    // Both paths to launching must refuse the element and report failure.
    QVERIFY(!folder.openChild(element));
    QVERIFY(!folder.runChild(element));
    // This waits briefly so that a launch started despite the refusal would have time to write its
    // record.
    QTest::qWait(50);
    QVERIFY(!m_tree.exists("record.txt"));
}

void TestControlPanelFolder::namespaceReachesThroughTheComputer()
{
    QCOMPARE(Namespace::rootId(RootFolder::ControlPanel), ControlPanelId);
    const ItemIdList fontsId = ControlPanelId.child(QByteArray("\0fonts", 6));
    const ItemIdList printersId = ControlPanelId.child(QByteArray("\0printers", 9));
    QCOMPARE(Namespace::rootId(RootFolder::Fonts), fontsId);
    QCOMPARE(Namespace::rootId(RootFolder::Printers), printersId);
    QVERIFY(dynamic_cast<ControlPanelFolder *>(Namespace::bindToFolder(ControlPanelId).get()));
    QVERIFY(dynamic_cast<FontsFolder *>(Namespace::bindToFolder(fontsId).get()));
    QVERIFY(dynamic_cast<PrintersFolder *>(Namespace::bindToFolder(printersId).get()));

    QCOMPARE(Namespace::itemInfo(ControlPanelId)->displayName, QStringLiteral("Панель управления"));
    QCOMPARE(Namespace::itemInfo(fontsId)->displayName, QStringLiteral("Шрифты"));
    const ItemIdList display = ControlPanelId.child(applet("display.desktop"));
    QCOMPARE(Namespace::itemInfo(display)->displayName, QStringLiteral("Экран"));
    QVERIFY(!Namespace::itemInfo(ControlPanelId.child(applet("nodisplay.desktop"))));
    // An applet resolves through the Namespace to a name, but not to a file-system path.
    QVERIFY(!Namespace::fileSystemPath(display));

    QFile::remove(QString::fromLocal8Bit(m_record));
    QVERIFY(Namespace::open(display));
    QTRY_VERIFY(m_tree.exists("record.txt") && m_tree.read("record.txt").endsWith('\n'));
    QVERIFY(!Namespace::open(ControlPanelId.child(applet("malformed.desktop"))));
}

QTEST_MAIN(TestControlPanelFolder)
#include "tst_controlpanelfolder.moc"
