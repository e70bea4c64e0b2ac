/*
 * Checks that the three shell controls expose Root and ObjectTypes as Qt enum and flag properties,
 * which lets form files set them by value name. makeControl builds the control named by each data
 * row, falling back to the list view for any other name. Each row reads both properties through
 * the meta-object, then sets them from strings.
 */
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "ViewsTestMain.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QtTest>

using Views::ShellControls::ObjectTypes;
using Views::ShellControls::RootFolder;

namespace {

std::unique_ptr<QWidget> makeControl(const QString &className)
{
    if (className == QLatin1String("TShellComboBox"))
        return std::make_unique<TShellComboBox>();
    if (className == QLatin1String("TShellTreeView"))
        return std::make_unique<TShellTreeView>();
    // Any name other than the first two gives the list view.
    return std::make_unique<TShellListView>();
}

} // namespace

// The form files set the controls' root and object types by the names of their values.
class tst_ShellControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertiesKnowTheirValueNames_data()
    {
        QTest::addColumn<QString>("className");
        for (const char *name : { "TShellComboBox", "TShellTreeView", "TShellListView" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void propertiesKnowTheirValueNames()
    {
        QFETCH(QString, className);
        const std::unique_ptr<QWidget> control = makeControl(className);
        const QMetaObject *meta = control->metaObject();
        QCOMPARE(QString::fromLatin1(meta->className()), className);

        const QMetaProperty root = meta->property(meta->indexOfProperty("Root"));
        QVERIFY(root.isEnumType());
        const QMetaEnum roots = root.enumerator();
        // Root has exactly five keys, valued 0 to 4 in the order listed.
        QCOMPARE(roots.keyCount(), 5);
        const char *const rootNames[] = { "rfDesktop", "rfControlPanel", "rfFonts", "rfPrinters", "rfRecent" };
        for (int value = 0; value < 5; ++value)
            QCOMPARE(roots.keyToValue(rootNames[value]), value);

        const QMetaProperty types = meta->property(meta->indexOfProperty("ObjectTypes"));
        QVERIFY(types.isFlagType());
        // All three flags together make 7 and otHidden alone is 4, so otFolders and otNonFolders
        // share the values 1 and 2.
        QCOMPARE(types.enumerator().keysToValue("otFolders|otNonFolders|otHidden"), 7);
        QCOMPARE(types.enumerator().keysToValue("otHidden"), 4);

        // Set by name, as a form file written by hand does.
        QVERIFY(control->setProperty("Root", "rfRecent"));
        // Qt converts the key name to the enum value, as a hand-written form file relies on.
        QCOMPARE(control->property("Root").value<RootFolder>(), Views::ShellControls::rfRecent);
        // Several flags are set by name as keys joined with '|'.
        QVERIFY(control->setProperty("ObjectTypes", "otFolders|otHidden"));
        QCOMPARE(control->property("ObjectTypes").value<ObjectTypes>(), Views::ShellControls::otFolders | Views::ShellControls::otHidden);
    }
};

OMBREL_VIEWS_TEST_MAIN(tst_ShellControls)
#include "tst_shellcontrols.moc"
