#pragma once

// A test main for the folder views: an application object that, like the program's, shows an
// exception raised while an event is handled in the error box, and a home of the test's own whose
// desktop directory is set through xdg-user-dirs before the shell first reads it.
#include "ErrorBox.h"
#include "IconProvider.h"
#include "ItemIdList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <exception>

namespace ViewsTest {

class Application : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            Forms::ErrorBox::show(QString::fromUtf8(error.what()));
            return true;
        }
    }
};

/// Points the desktop at @p desktop (a raw path) for the whole process.
inline void useDesktop(const QByteArray &home, const QByteArray &desktop)
{
    qputenv("HOME", home);
    const QByteArray config = home + "/.config";
    QDir().mkpath(QFile::decodeName(config));
    qputenv("XDG_CONFIG_HOME", config);
    QFile dirs(QFile::decodeName(config + "/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DESKTOP_DIR=\"" + desktop + "\"\n");
}

/// The identifier list of a folder on the desktop: the names of the folders down to it.
inline Shell::ItemIdList deskId(const QByteArrayList &names)
{
    return Shell::ItemIdList(QList<QByteArray>(names.begin(), names.end()));
}

} // namespace ViewsTest

#define OMBREL_VIEWS_TEST_MAIN(TestObject)                                                                                                 \
    int main(int argc, char *argv[])                                                                                                       \
    {                                                                                                                                      \
        ViewsTest::Application application(argc, argv);                                                                                    \
        Shell::IconProvider::setUpTheme();                                                                                                 \
        TestObject test;                                                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                                         \
        return QTest::qExec(&test, argc, argv);                                                                                            \
    }
