/*
 * Tests the property sheet and ItemProperties against a temporary home and data folder. The cases
 * are a file with its mode check boxes, a folder whose size is counted, a folder that vanishes
 * before counting, a large folder closed mid-count, a trashed item, a virtual folder and a
 * settings applet. initTestCase points HOME and XDG_DATA_HOME at the two TempTree folders and
 * writes the applet's desktop file before any test looks items up. Test functions share m_home and
 * it is never cleaned, so each test uses names of its own. Sheets from showFor delete themselves
 * on close and are watched with a QPointer; sheets built directly are held in unique_ptr.
 */
#include "FileTestSupport.h"
#include "ItemElements.h"
#include "ItemProperties.h"
#include "Namespace.h"
#include "PropertySheet.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "TrashFolder.h"
#include "TrashJob.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Shell;
using namespace FileTestSupport;
using TestSupport::TempTree;
using Views::PropertySheet;

class tst_PropertySheet : public QObject
{
    Q_OBJECT

    TempTree m_home;
    TempTree m_data;
    // The Home root as a one-element id. Items in the test home are reached with child() by file
    // name.
    const ItemIdList m_homeId { { ItemElements::element(ItemElements::Home) } };

    static QString labelText(QWidget *sheet, const char *name)
    {
        const auto *label = sheet->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    static QStringList tabTitles(QWidget *sheet)
    {
        QStringList titles;
        const auto *tabs = sheet->findChild<QTabWidget *>();
        // If the sheet has no QTabWidget, the loop stops at once and the list is empty.
        for (int i = 0; tabs && i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        return titles;
    }

private slots:
    void initTestCase()
    {
        // HOME is set before any Home id is resolved, so every lookup below lands in the temporary
        // tree.
        qputenv("HOME", m_home.path());
        qputenv("XDG_DATA_HOME", m_data.path());
        // A settings applet of our own, written before GIO first reads the application folders.
        m_data.add("applications/");
        // As the tests use add(), a trailing '/' makes a folder and "name=text" writes a file. The
        // Name, Comment and Exec lines here are what appletSheet expects back.
        m_data.add("applications/ombrel-test-applet.desktop=[Desktop Entry]\nType=Application\nName=Test Applet\nComment=Sets up the "
                   "test\nExec=/bin/true --test %u\nCategories=Settings;\n");
    }

    void fileSheetAndPermissions()
    {
        m_home.add("report.txt=12345");
        // 0640 is rw-r-----, which sets the owner-write box and clears the others-read box checked
        // below.
        QCOMPARE(::chmod(m_home.path("report.txt").constData(), 0640), 0);
        // "link->report.txt" makes a symbolic link, whose target is checked at the end of the
        // test.
        m_home.add("link->report.txt");
        PropertySheet *sheet = PropertySheet::showFor(m_homeId.child("report.txt"), nullptr);
        QVERIFY(sheet);
        QCOMPARE(tabTitles(sheet), (QStringList { "Общие", "Права" }));
        QCOMPARE(labelText(sheet, "nameValue"), QStringLiteral("report.txt"));
        // "12345" is 5 bytes.
        QCOMPARE(labelText(sheet, "sizeValue"), QStringLiteral("5 байт"));
        QCOMPARE(labelText(sheet, "locationValue"), m_home.qpath());
        QVERIFY(!labelText(sheet, "typeValue").isEmpty());
        QVERIFY(sheet->findChild<QCheckBox *>(QStringLiteral("ownerWrite"))->isChecked());
        QVERIFY(!sheet->findChild<QCheckBox *>(QStringLiteral("othersRead"))->isChecked());
        QVERIFY(sheet->findChild<QCheckBox *>(QStringLiteral("ownerWrite"))->isEnabled());

        // Changing a bit and pressing ОК changes the file's mode, nothing else.
        sheet->findChild<QCheckBox *>(QStringLiteral("othersRead"))->setChecked(true);
        sheet->findChild<QCheckBox *>(QStringLiteral("ownerWrite"))->setChecked(false);
        // The QPointer becomes null when the sheet deletes itself, so the wait below ends only
        // after ОК has closed and destroyed it.
        QPointer<PropertySheet> guard(sheet);
        sheet->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        QTRY_VERIFY(!guard);
        struct stat st;
        QCOMPARE(::stat(m_home.path("report.txt").constData(), &st), 0);
        // Starting from 0640, clearing owner write (0200) and adding others read (0004) gives 0640
        // - 0200 + 0004 = 0444.
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QCOMPARE(m_home.read("report.txt"), QByteArray("12345"));

        // Cancel changes nothing.
        sheet = PropertySheet::showFor(m_homeId.child("report.txt"), nullptr);
        // Owner execute is ticked but Cancel is pressed, so the mode must stay 0444.
        sheet->findChild<QCheckBox *>(QStringLiteral("ownerExecute"))->setChecked(true);
        guard = sheet;
        sheet->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY(!guard);
        QCOMPARE(::stat(m_home.path("report.txt").constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));

        // A symbolic link shows its target; its own mode cannot be changed.
        const std::optional<ItemProperties> link = ItemProperties::of(m_homeId.child("link"));
        QVERIFY(link);
        QCOMPARE(link->linkTarget, QStringLiteral("report.txt"));
        // A link's own mode is not offered for change.
        QVERIFY(!link->canChangeMode);
    }

    void folderSizeIsCounted()
    {
        m_home.add("tree/");
        m_home.add("tree/a=123");
        m_home.add("tree/sub/");
        m_home.add("tree/sub/b=4567");
        // tree/a is 3 bytes and tree/sub/b is 4, so the total is 7 bytes, in 2 files and the 1
        // folder sub.
        std::unique_ptr<PropertySheet> sheet(new PropertySheet(*ItemProperties::of(m_homeId.child("tree")), nullptr));
        sheet->show();
        // Counting runs apart from the test thread, so the labels are read only after isCounting()
        // turns false.
        QTRY_VERIFY(!sheet->isCounting());
        QCOMPARE(labelText(sheet.get(), "contentsValue"), QStringLiteral("2 файла, 1 папка"));
        QCOMPARE(labelText(sheet.get(), "sizeValue"), QStringLiteral("7 байт"));
        QCOMPARE(labelText(sheet.get(), "typeValue"), QStringLiteral("Папка"));
    }

    void unreadableFolderSaysSo()
    {
        // Gone between reading its properties and counting it: it cannot be read, which is not
        // "0 байт" in no files.
        m_home.add("gone/");
        const auto properties = ItemProperties::of(m_homeId.child("gone"));
        QVERIFY(properties);
        // The properties are taken first and the folder is removed afterwards, so the count starts
        // on a folder that no longer exists.
        QCOMPARE(::rmdir(m_home.path("gone").constData()), 0);
        // The sheet starts counting on a thread of its own as soon as it is made.
        std::unique_ptr<PropertySheet> sheet(new PropertySheet(*properties, nullptr));
        sheet->show();
        QTRY_VERIFY(!sheet->isCounting());
        // Both labels show the access error instead of a zero size or count.
        QCOMPARE(labelText(sheet.get(), "contentsValue"), QStringLiteral("Нет доступа к папке «gone»"));
        QCOMPARE(labelText(sheet.get(), "sizeValue"), QStringLiteral("Нет доступа к папке «gone»"));
    }

    void closingStopsTheCount()
    {
        m_home.add("many/");
        // 3000 entries keep the count running long enough that isCounting() is still true right
        // after showFor.
        for (int i = 0; i < 3000; ++i)
            m_home.add("many/f" + QByteArray::number(i));
        PropertySheet *sheet = PropertySheet::showFor(m_homeId.child("many"), nullptr);
        QVERIFY(sheet->isCounting());
        QPointer<PropertySheet> guard(sheet);
        // Closing while counting must still delete the sheet; the guard going null shows that it
        // did.
        sheet->close();
        QTRY_VERIFY(!guard);
    }

    void trashedItemSheet()
    {
        m_home.add("old.txt=o");
        TrashJob trash({ m_home.path("old.txt") });
        QCOMPARE(trash.run(), FileJob::State::Succeeded);
        // A trash item's id is the Trash root followed by TrashFolder's element for the trashed
        // name.
        const ItemIdList id({ ItemElements::element(ItemElements::Trash), TrashFolder::elementFor("old.txt") });
        std::unique_ptr<PropertySheet> sheet(new PropertySheet(*ItemProperties::of(id), nullptr));
        QCOMPARE(tabTitles(sheet.get()), (QStringList { "Общие", "Права", "Корзина" }));
        const QList<QLabel *> labels = sheet->findChild<QWidget *>(QStringLiteral("kindPage"))->findChildren<QLabel *>();
        // The Trash tab must show the folder the file came from, the test home, as one of its
        // labels.
        const bool showsOrigin = std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == m_home.qpath(); });
        QVERIFY(showsOrigin);
        QCOMPARE(ItemProperties::of(id)->kind, ItemKind::TrashItem);
    }

    void virtualItemSheet()
    {
        const std::optional<ItemProperties> computer = ItemProperties::of(ItemIdList({ ItemElements::element(ItemElements::Computer) }));
        QVERIFY(computer);
        QCOMPARE(computer->kind, ItemKind::VirtualFolder);
        // With no file facts, the sheet has only the General tab.
        QVERIFY(!computer->hasFileFacts);
        std::unique_ptr<PropertySheet> sheet(new PropertySheet(*computer, nullptr));
        QCOMPARE(tabTitles(sheet.get()), QStringList { "Общие" });
        // A missing item gives no properties, and showFor returns null instead of an empty sheet.
        QVERIFY(!ItemProperties::of(m_homeId.child("missing")));
        QVERIFY(!PropertySheet::showFor(m_homeId.child("missing"), nullptr));
    }

    void appletSheet()
    {
        // An applet id is the Control Panel root with one child whose payload is the desktop
        // file's name.
        const ItemIdList id = Namespace::rootId(RootFolder::ControlPanel)
                                  .child(ItemElements::withPayload(ItemElements::AppletPrefix, "ombrel-test-applet.desktop"));
        const std::optional<ItemProperties> applet = ItemProperties::of(id);
        QVERIFY(applet);
        QCOMPARE(applet->kind, ItemKind::Applet);
        QCOMPARE(applet->name, QStringLiteral("Test Applet"));
        QCOMPARE(applet->kindRows.at(0).value, QStringLiteral("Sets up the test"));
        // Only the start of the command line is compared, so the %u field code may be kept or
        // dropped.
        QVERIFY(applet->kindRows.at(1).value.startsWith(QStringLiteral("/bin/true --test")));
        std::unique_ptr<PropertySheet> sheet(new PropertySheet(*applet, nullptr));
        QCOMPARE(tabTitles(sheet.get()), (QStringList { "Общие", "Элемент" }));
    }

    void modeText()
    {
        // 0754 splits into 7 rwx, 5 r-x and 4 r--.
        QCOMPARE(ItemProperties::modeText(0754), QStringLiteral("rwxr-xr--"));
        QCOMPARE(ItemProperties::modeText(0), QStringLiteral("---------"));
    }
};

QTEST_MAIN(tst_PropertySheet)
#include "tst_propertysheet.moc"
