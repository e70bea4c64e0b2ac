// The application object's identity on the desktop: its version record, its icon, its style and its
// scaling. Each case builds its own application object, as the program does at start, so the
// environment a desktop gives (a style override, a scale factor) can differ between cases.
#include "Application.h"
#include "Unit10.h"
#include "Version.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QXmlStreamReader>
#include <QtTest>
#include <optional>

namespace {

// Sets an environment variable for the life of one application object.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char *name, const QByteArray &value)
        : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_previous = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        if (m_previous)
            qputenv(m_name, *m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<QByteArray> m_previous;
};

struct ApplicationUnderTest
{
    int argc = 1;
    char name[7] = "ombrel";
    char *argv[2] = { name, nullptr };
    Ombrel::Application application { argc, argv };
};

QString builtFile(const QString &relative)
{
    return QStringLiteral(OMBREL_BINARY_DIR "/") + relative;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class tst_Application : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionRecord();
    void versionDialogShowsTheFileVersion();
    void metainfoCarriesTheRelease();
    void desktopEntryMatchesTheApplication();
    void windowIconDrawsAtEverySize_data();
    void windowIconDrawsAtEverySize();
    void styleFollowsTheDesktop_data();
    void styleFollowsTheDesktop();
    void scalesWithTheScreen();
    void qtTextsAreRussian();
};

void tst_Application::qtTextsAreRussian()
{
    // Qt's own texts, here a text field's context menu, come from its Russian translations.
    ApplicationUnderTest app;
    QLineEdit edit(QStringLiteral("текст"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QVERIFY(!texts.isEmpty());
    for (const QString &text : texts) {
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))), qPrintable(texts.join(u'|')));
    }
    QCOMPARE(QLocale().language(), QLocale::Russian);
}

void tst_Application::versionRecord()
{
    ApplicationUnderTest app;
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("3.5.2.7"));
    QCOMPARE(Ombrel::Version::fileVersion, (std::array<int, 4> { 3, 5, 2, 7 }));
    QCOMPARE(Ombrel::Version::productVersion, (std::array<int, 4> { 3, 5, 2, 7 }));
    QCOMPARE(QLatin1String(Ombrel::Version::fileVersionText), QLatin1String("3.5.2.7"));
    QCOMPARE(QLatin1String(Ombrel::Version::productVersionText), QLatin1String("3.0"));
}

void tst_Application::versionDialogShowsTheFileVersion()
{
    // The dialog's number is fixed text in its form, not read at run time: it must be changed along
    // with the version record.
    ApplicationUnderTest app;
    app.application.createForms();
    auto *number = Form10->findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(number);
    QCOMPARE(number->text(), QCoreApplication::applicationVersion());
}

void tst_Application::metainfoCarriesTheRelease()
{
    ApplicationUnderTest app;
    const QString id = QGuiApplication::desktopFileName();
    const QByteArray xml = readAll(builtFile(QStringLiteral("resources/%1.metainfo.xml").arg(id)));
    QVERIFY2(!xml.isEmpty(), "the metainfo was not generated under the application id");

    QXmlStreamReader reader(xml);
    QString componentId, launchable, release;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("id"))
            componentId = reader.readElementText();
        else if (reader.name() == QLatin1String("launchable"))
            launchable = reader.readElementText();
        else if (reader.name() == QLatin1String("release") && release.isEmpty())
            release = reader.attributes().value(QLatin1String("version")).toString();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(componentId, id);
    QCOMPARE(launchable, id + QLatin1String(".desktop"));
    QCOMPARE(release, QCoreApplication::applicationVersion());
}

void tst_Application::desktopEntryMatchesTheApplication()
{
    ApplicationUnderTest app;
    const QString id = QGuiApplication::desktopFileName();
    const QString entry = QString::fromUtf8(readAll(builtFile(QStringLiteral("resources/%1.desktop").arg(id))));
    QVERIFY2(!entry.isEmpty(), "the desktop entry was not generated under the application id");

    QMap<QString, QString> keys;
    const QStringList lines = entry.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    QCOMPARE(keys.value(QStringLiteral("Name")), QGuiApplication::applicationDisplayName());
    QCOMPARE(keys.value(QStringLiteral("Icon")), id);
    QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("System;FileManager;"));
    QVERIFY(keys.value(QStringLiteral("Comment")).contains(QStringLiteral("папок")));
    // The program takes no arguments: no field codes, and it claims no file types.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("ombrel"));
    QVERIFY(!keys.contains(QStringLiteral("MimeType")));
}

void tst_Application::windowIconDrawsAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 16, 22, 32, 48, 64, 128, 256 })
        QTest::addRow("%d px", size) << size;
}

void tst_Application::windowIconDrawsAtEverySize()
{
    QFETCH(int, size);
    ApplicationUnderTest app;
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    // The drawing fills the square edge to edge and keeps its corners clear.
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 4, size / 2)), 255); // the monitor's screen
    QCOMPARE(qAlpha(image.pixel(size * 13 / 16, size / 2)), 255); // the system unit
}

void tst_Application::styleFollowsTheDesktop_data()
{
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<QString>("expected");
    // Offscreen there is no desktop and no platform theme naming a style: the consistent fallback.
    QTest::newRow("no desktop style") << QByteArray() << QStringLiteral("fusion");
    QTest::newRow("user's choice kept") << QByteArray("Windows") << QStringLiteral("windows");
    // A user's or a desktop's choice that is not installed (QT_STYLE_OVERRIDE=kvantum without Kvantum).
    QTest::newRow("uninstalled style named") << QByteArray("nosuchstyle") << QStringLiteral("fusion");
}

void tst_Application::styleFollowsTheDesktop()
{
    QFETCH(QByteArray, override);
    QFETCH(QString, expected);
    EnvironmentOverride style("QT_STYLE_OVERRIDE", override);
    ApplicationUnderTest app;
    QCOMPARE(QApplication::style()->name().toLower(), expected);
}

void tst_Application::scalesWithTheScreen()
{
    EnvironmentOverride scale("QT_SCALE_FACTOR", "2");
    ApplicationUnderTest app;
    QCOMPARE(app.application.devicePixelRatio(), 2.0);
    // The icon is drawn at the screen's resolution, not enlarged from a small picture.
    const QPixmap pixmap = QApplication::windowIcon().pixmap(QSize(32, 32));
    QCOMPARE(pixmap.size(), QSize(64, 64));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
}

int main(int argc, char *argv[])
{
    tst_Application test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
