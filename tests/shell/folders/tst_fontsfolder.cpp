/*
 * Tests the fonts folder of the shell namespace against a private fontconfig setup. The
 * constructor builds a temporary tree with one font folder holding copies of two system fonts,
 * plus a second configuration that points at an empty folder. It sets FONTCONFIG_FILE to the first
 * configuration before main creates the application. initTestCase checks the copies and installs a
 * recording script as the default font application through private XDG folders, so opening a face
 * leaves a trace in a file. The tests enumerate faces, read columns through IShellDetails, resolve
 * elements with childInfo and open a face; the last test switches configurations with
 * FcInitReinitialize and then restores the first one.
 */
#include "FontsFolder.h"
#include "IconProvider.h"
#include "QuantityText.h"
#include "TempTree.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QtTest>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace Shell;

namespace {

// The explicit byte counts keep the leading zero byte of each element; a QByteArray built from the
// bare char pointer would stop at that byte and be empty.
const ItemIdList FontsId({ QByteArray("\0computer", 9), QByteArray("\0controlpanel", 13), QByteArray("\0fonts", 6) });

// A folder whose name holds '#', the separator of a face's element, and a file name that is not UTF-8.
const QByteArray FontDir = "fonts#1";
const QByteArray DejaVuName = "DejaVu \xe9.ttf";
const QByteArray LiberationName = "LiberationSans-Regular.ttf";

/// Copies a file to a raw byte path, which QFile cannot name when it is not UTF-8.
bool copyFile(const char *from, const QByteArray &to)
{
    QFile source(QString::fromLatin1(from));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = source.readAll();
    // O_TRUNC lets a rerun overwrite an earlier copy; the 0644 mode is still reduced by the
    // process umask.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // write may store fewer bytes than asked; such a short write counts as failure and is not
    // retried.
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == ssize_t(data.size());
    ::close(fd);
    return ok;
}

// Returns -1 when stat fails, so a missing file can never pass the size check in
// columnsComeThroughTheOlderInterface.
qint64 sizeOf(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 ? st.st_size : -1;
}

} // namespace

// Fonts over a private fontconfig configuration: one font folder with copies of two fonts, and a
// second configuration whose folders hold none. The fixture is made before the application object,
// so that fontconfig reads it on its first use.
class TestFontsFolder : public QObject
{
    Q_OBJECT

public:
    TestFontsFolder();

private slots:
    void initTestCase();
    void listsEveryFace();
    void columnsComeThroughTheOlderInterface();
    void describesAFaceByElement_data();
    void describesAFaceByElement();
    void openOpensTheFontFile();
    void noFontsGiveAnEmptyFolder();

private:
    // Linear search comparing each child's element with the element for face 0 of the given file;
    // -1 when no child matches.
    qsizetype indexOf(const FontsFolder &folder, const QByteArray &file) const;
    void writeConfig(const QByteArray &name, const QByteArray &fontDir);
    // Holds the font folder, the fontconfig cache, the configurations, the recorder script and its
    // record file.
    TestSupport::TempTree m_tree;
    // Absolute byte paths of the two copies, kept as bytes because the DejaVu name is not UTF-8.
    QByteArray m_dejaVu;
    QByteArray m_liberation;
};

TestFontsFolder::TestFontsFolder()
{
    // A trailing slash makes a directory, while an argument holding '=' makes a file with the text
    // after it.
    m_tree.add(FontDir + "/");
    // A private cache folder for fontconfig, named in every configuration written by writeConfig.
    m_tree.add("cache/");
    m_tree.add("empty/");
    m_dejaVu = m_tree.path(FontDir + "/" + DejaVuName);
    m_liberation = m_tree.path(FontDir + "/" + LiberationName);
    // The copy results are not checked here because QVERIFY cannot be used in a constructor;
    // initTestCase checks that both files exist.
    copyFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", m_dejaVu);
    copyFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", m_liberation);
    // A fixed modification time, so the modified column can be compared with a known value later.
    const utimbuf times { 1700000000, 1700000000 }; // 2023-11-14 22:13:20 UTC
    ::utime(m_dejaVu.constData(), &times);
    writeConfig("fonts.conf", m_tree.path(FontDir));
    // The second configuration names the empty folder and is used only by
    // noFontsGiveAnEmptyFolder.
    writeConfig("nofonts.conf", m_tree.path("empty"));
    // Set here, before main creates the application, so fontconfig's first initialisation reads
    // this file.
    qputenv("FONTCONFIG_FILE", m_tree.path("fonts.conf"));
}

void TestFontsFolder::writeConfig(const QByteArray &name, const QByteArray &fontDir)
{
    // Writes a fontconfig file with a single font folder and the private cache folder; the folder
    // path is inserted as raw bytes.
    m_tree.add(name + "=<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>" + fontDir
        + "</dir>\n<cachedir>" + m_tree.path("cache") + "</cachedir>\n</fontconfig>\n");
}

void TestFontsFolder::initTestCase()
{
    QVERIFY(m_tree.exists(FontDir + "/" + DejaVuName));
    QVERIFY(m_tree.exists(FontDir + "/" + LiberationName));

    // "Open" goes to the default application for fonts: a recording entry in private XDG folders.
    m_tree.add("data/");
    m_tree.add("data/applications/");
    m_tree.add("config/");
    const QByteArray script = m_tree.path("recorder.sh");
    // The script appends each argument it receives to record.txt, one per line.
    m_tree.add("recorder.sh=#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + m_tree.path("record.txt") + "'\n");
    // The script needs the owner execute bit to be launched as the Exec program.
    QVERIFY(QFile::setPermissions(QString::fromLocal8Bit(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // %f hands the program one local file path; both font MIME types are listed so either
    // detection result finds this entry.
    m_tree.add("data/applications/fontviewer.desktop=[Desktop Entry]\nType=Application\nName=Font viewer\nExec=" + script
        + " %f\nMimeType=font/ttf;application/x-font-ttf;\n");
    // Makes the recording entry the default for both font types, so opening a face runs the
    // script.
    m_tree.add("config/mimeapps.list=[Default Applications]\nfont/ttf=fontviewer.desktop\napplication/x-font-ttf=fontviewer.desktop\n");
    qputenv("XDG_DATA_HOME", m_tree.path("data"));
    qputenv("XDG_DATA_DIRS", "/usr/share");
    qputenv("XDG_CONFIG_HOME", m_tree.path("config"));
    IconProvider::setUpTheme();
}

qsizetype TestFontsFolder::indexOf(const FontsFolder &folder, const QByteArray &file) const
{
    for (qsizetype i = 0; i < folder.count(); ++i) {
        if (folder.childElement(i) == FontsFolder::faceElement(file, 0))
            return i;
    }
    return -1;
}

void TestFontsFolder::listsEveryFace()
{
    FontsFolder folder(FontsId);
    // Faces are not folders, so asking only for folders yields nothing.
    folder.enumerate(ObjectType::Folders);
    QCOMPARE(folder.count(), 0);
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
    // With every kind requested there are still exactly the two copied fonts, so no face comes
    // from any other folder.
    QCOMPARE(folder.count(), 2);
    const qsizetype dejaVu = indexOf(folder, m_dejaVu);
    const qsizetype liberation = indexOf(folder, m_liberation);
    QVERIFY(dejaVu >= 0 && liberation >= 0);
    // Display names combine the family and style that the font file reports, not the file name.
    QCOMPARE(folder.displayName(dejaVu), QStringLiteral("DejaVu Sans Book"));
    QCOMPARE(folder.displayName(liberation), QStringLiteral("Liberation Sans Regular"));
    // Faces carry only the file-system attribute; they are not folders.
    QCOMPARE(folder.attributes(dejaVu), ItemAttributes(ItemAttribute::FileSystem));
    QVERIFY(!folder.hasSubfolders(dejaVu));
    QVERIFY(folder.sortKey(dejaVu) < folder.sortKey(liberation));
    QVERIFY(!folder.icon(dejaVu).isNull());
    // childPath turns the element back into the raw byte path, including the non-UTF-8 byte and
    // the '#' of the folder name.
    QCOMPARE(folder.childPath(folder.childElement(dejaVu)), m_dejaVu);
    // A face has no children, so binding to it fails.
    QVERIFY(!folder.bindToChild(folder.childElement(dejaVu)));
}

void TestFontsFolder::columnsComeThroughTheOlderInterface()
{
    FontsFolder folder(FontsId);
    // Without the newer interface, the columns are reached only through IShellDetails.
    QVERIFY(!folder.shellFolder2());
    IShellDetails *columns = folder.shellDetails();
    QVERIFY(columns);
    // Four columns with localized titles; index 4 has none and returns null.
    const QStringList titles = { QStringLiteral("Имя"), QStringLiteral("Файл"), QStringLiteral("Размер"), QStringLiteral("Изменён") };
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(columns->columnDetails(c)->title, titles.at(c));
    QCOMPARE(columns->columnDetails(2)->alignment, int(AlignRight));
    QVERIFY(!columns->columnDetails(4));

    // detailsOf takes child indexes, so the folder must be enumerated first.
    folder.enumerate(ObjectType::NonFolders);
    const qsizetype dejaVu = indexOf(folder, m_dejaVu);
    QCOMPARE(columns->detailsOf(dejaVu, 0), QStringLiteral("DejaVu Sans Book"));
    QCOMPARE(columns->detailsOf(dejaVu, 1), QString::fromLocal8Bit(m_dejaVu));
    const qint64 size = sizeOf(m_dejaVu);
    // A real font copy is well over this size, which rules out a failed or empty copy and the -1
    // from sizeOf.
    QVERIFY(size > 100000);
    QCOMPARE(columns->detailsOf(dejaVu, 2), Shell::QuantityText::dataSize(size));
    // The modified column shows the time set by utime in the constructor, in the locale's short
    // format.
    QCOMPARE(columns->detailsOf(dejaVu, 3), QLocale().toString(QDateTime::fromSecsSinceEpoch(1700000000), QLocale::ShortFormat));
    // An unknown column or a negative row gives an empty string rather than failing.
    QCOMPARE(columns->detailsOf(dejaVu, 4), QString());
    QCOMPARE(columns->detailsOf(-1, 1), QString());
}

void TestFontsFolder::describesAFaceByElement_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("name"); // empty: no such child

    // A face element is built from the font's path and the face index within the file.
    QTest::newRow("face") << FontsFolder::faceElement(m_tree.path(FontDir + "/" + LiberationName), 0)
                          << QStringLiteral("Liberation Sans Regular");
    QTest::newRow("path holding '#' and bytes that are not UTF-8")
        << FontsFolder::faceElement(m_tree.path(FontDir + "/" + DejaVuName), 0) << QStringLiteral("DejaVu Sans Book");
    // The file holds no face with index 3, so nothing is found.
    QTest::newRow("no such face index") << FontsFolder::faceElement(m_tree.path(FontDir + "/" + LiberationName), 3) << QString();
    QTest::newRow("no such file") << FontsFolder::faceElement(m_tree.path(FontDir + "/none.ttf"), 0) << QString();
    // The element prefix and path with no face index after it.
    QTest::newRow("no index") << QByteArray("\0font:", 6) + m_tree.path(FontDir + "/" + LiberationName) << QString();
    // A bare path without the element prefix is not a face element.
    QTest::newRow("not a face") << m_tree.path(FontDir + "/" + LiberationName) << QString();
}

void TestFontsFolder::describesAFaceByElement()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, name);
    FontsFolder folder(FontsId);
    // childInfo resolves the element directly, without enumerating the folder first.
    const std::optional<ItemInfo> info = folder.childInfo(element);
    // Info must exist exactly when a display name is expected.
    QCOMPARE(bool(info), !name.isEmpty());
    if (info) {
        QCOMPARE(info->displayName, name);
        QCOMPARE(info->attributes, ItemAttributes(ItemAttribute::FileSystem));
        QVERIFY(!info->icon.isNull());
    }
}

void TestFontsFolder::openOpensTheFontFile()
{
    FontsFolder folder(FontsId);
    folder.enumerate(ObjectType::NonFolders);
    // The non-UTF-8 path must reach the program byte for byte.
    QVERIFY(folder.openChild(FontsFolder::faceElement(m_dejaVu, 0)));
    // The program runs apart from the test, so QTRY_VERIFY polls; the trailing newline shows that
    // printf has finished its line.
    QTRY_VERIFY(m_tree.exists("record.txt") && m_tree.read("record.txt").endsWith('\n'));
    // Exactly one line: the path arrived as a single argument, byte for byte.
    QCOMPARE(m_tree.read("record.txt"), m_dejaVu + '\n');

    // A face of a missing file cannot be opened, and nothing is launched.
    QVERIFY(!folder.openChild(FontsFolder::faceElement(m_tree.path(FontDir + "/none.ttf"), 0)));
    QVERIFY(!folder.openChild(QByteArray("\0font:", 6)));
}

void TestFontsFolder::noFontsGiveAnEmptyFolder()
{
    // A configuration whose only font folder is empty, then one whose folder does not exist.
    qputenv("FONTCONFIG_FILE", m_tree.path("nofonts.conf"));
    // FcInitReinitialize rereads the file named by FONTCONFIG_FILE; the folder objects below see
    // the new configuration.
    QVERIFY(FcInitReinitialize());
    FontsFolder folder(FontsId);
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
    QCOMPARE(folder.count(), 0);
    // childInfo follows the current configuration, so a face of an existing file outside the
    // configured folders is not resolved.
    QVERIFY(!folder.childInfo(FontsFolder::faceElement(m_dejaVu, 0)));

    // A configuration naming a folder that does not exist must also give an empty folder, not an
    // error.
    writeConfig("gone.conf", m_tree.path("no such folder"));
    qputenv("FONTCONFIG_FILE", m_tree.path("gone.conf"));
    QVERIFY(FcInitReinitialize());
    // The same folder object, enumerated again, sees the reloaded configuration.
    folder.enumerate(ObjectType::NonFolders);
    QCOMPARE(folder.count(), 0);

    // Restoring the first configuration brings both faces back, so the counts follow the
    // configuration and not state left in the folder.
    qputenv("FONTCONFIG_FILE", m_tree.path("fonts.conf"));
    QVERIFY(FcInitReinitialize());
    folder.enumerate(ObjectType::NonFolders);
    QCOMPARE(folder.count(), 2);
}

int main(int argc, char *argv[])
{
    TestFontsFolder test; // makes the private configuration before anything reads fontconfig
    // The application is created only after the test object has set FONTCONFIG_FILE.
    QGuiApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontsfolder.moc"
