#include "ItemElements.h"
#include "Launcher.h"
#include "Namespace.h"
#include "RecordingHandler.h"
#include "TempTree.h"

#include <QtTest>
#include <cstdlib>

using namespace Shell;
using TestSupport::RecordingHandler;
using TestSupport::TempTree;

// The verbs start real programs: a recording desktop entry registered as the default handler for
// plain text (through a private mimeapps.list), and small scripts that leave a mark where they ran.
class TestVerbs : public QObject
{
    Q_OBJECT

private:
    TestSupport::RecordingHandler m_handler; // first: it sets the XDG folders up
    TempTree m_files;

    QByteArray record() const { return m_handler.record(); }
    void writeFile(const QByteArray &path, const QByteArray &content, unsigned mode)
    {
        QVERIFY(RecordingHandler::writeFile(path, content, mode));
    }

    static ItemIdList idOf(const QByteArray &path)
    {
        // Every path is reachable from the computer's root volume, one element per name.
        ItemIdList id({ ItemElements::element(ItemElements::Computer), ItemElements::withPayload(ItemElements::VolumePrefix, "/") });
        for (const QByteArray &name : path.split('/')) {
            if (!name.isEmpty())
                id = id.child(name);
        }
        return id;
    }

private slots:
    void init() { m_handler.clearRecord(); }

    void openStartsTheDefaultApplicationWithTheExactName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("notes.txt");
        QTest::newRow("shell characters") << QByteArray("$(touch pwned); 'q' \"x\" `id` *.txt");
        QTest::newRow("not utf-8") << QByteArray("\xff\xfe.txt");
        QTest::newRow("255 bytes") << QByteArray(251, 'n') + ".txt";
    }
    void openStartsTheDefaultApplicationWithTheExactName()
    {
        QFETCH(QByteArray, name);
        const QByteArray path = m_files.path(name);
        writeFile(path, "some text\n", 0644);
        QVERIFY(Namespace::open(idOf(path)));
        QTRY_COMPARE(record(), path + '\n');
        QVERIFY(!m_files.exists("pwned"));
        // The program starts in the item's own folder.
        char *resolved = ::realpath(m_files.path().constData(), nullptr);
        QCOMPARE(m_handler.workingDirectory(), QByteArray(resolved));
        ::free(resolved);
        ::unlink(path.constData());
    }

    void runDefaultRunsAnExecutableInItsFolder()
    {
        TempTree folder;
        const QByteArray tool = folder.path("tool with spaces.sh");
        writeFile(tool, "#!/bin/sh\ntouch ran-here\n", 0755);
        QVERIFY(Namespace::runDefault(idOf(tool)));
        QTRY_VERIFY(folder.exists("ran-here"));
        QCOMPARE(record(), QByteArray());
    }

    void runDefaultLaunchesATrustedDesktopEntry()
    {
        const QByteArray entry = m_files.path("launch.desktop");
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=Launch\nExec=" + m_handler.recorderPath() + " launched\n", 0755);
        QVERIFY(Namespace::runDefault(idOf(entry)));
        QTRY_COMPARE(record(), QByteArray("launched\n"));
    }

    void runDefaultOpensOtherFiles()
    {
        const QByteArray path = m_files.path("readme.txt");
        writeFile(path, "text\n", 0644);
        QVERIFY(Namespace::runDefault(idOf(path)));
        QTRY_COMPARE(record(), path + '\n');
    }

    void failuresAreReportedAsFalse_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::newRow("malformed Exec") << QByteArray("broken.desktop")
                                        << QByteArray("[Desktop Entry]\nType=Application\nName=B\nExec=\"unterminated\n") << 0755;
        QTest::newRow("not a desktop entry") << QByteArray("garbage.desktop") << QByteArray("\x01\x02 no group\n") << 0755;
        QTest::newRow("no default application") << QByteArray("data.unknownext") << QByteArray("\x01\x02\x03") << 0644;
    }
    void failuresAreReportedAsFalse()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        const QByteArray path = m_files.path(name);
        writeFile(path, content, unsigned(mode));
        QVERIFY(!Namespace::runDefault(idOf(path)));
        QVERIFY(!Namespace::runDefault(idOf(m_files.path("missing.txt"))));
        QVERIFY(!Namespace::open(idOf(m_files.path("missing.txt"))));
        QVERIFY(!Namespace::open({}));
        QTest::qWait(100);
        QCOMPARE(record(), QByteArray());
    }

    void anUntrustedDesktopEntryIsNotRun()
    {
        // A desktop entry without the executable bit is a document, as file managers treat it: it
        // opens in the text handler (desktop entries are text) and its Exec line does not run.
        const QByteArray entry = m_files.path("untrusted.desktop");
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=U\nExec=" + m_handler.recorderPath() + " untrusted\n", 0644);
        QVERIFY(Namespace::runDefault(idOf(entry)));
        QTRY_COMPARE(record(), entry + '\n');
    }
};

QTEST_MAIN(TestVerbs)
#include "tst_verbs.moc"
