// Opening what "Сеть" holds where GVfs is missing (the tests' session has none), the connect
// dialog's address check, and the Russian texts of what GVfs asks.
#include "ConnectServerDialog.h"
#include "FolderListModel.h"
#include "ItemElements.h"
#include "MountPasswordDialog.h"
#include "MountQuestionDialog.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "NetworkOpen.h"
#include "ShellContextMenu.h"
#include "TShellListView.h"
#include "TestSupport.h"
#include "ViewsTestMain.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using Shell::ItemIdList;
using Shell::NetworkFolder;

class tst_NetworkOpen : public QObject
{
    Q_OBJECT

    QString bookmarks() const { return QFile::decodeName(Shell::NetworkLocations::bookmarksPath()); }

private Q_SLOTS:
    // Qt Test runs this after every test function; removing the bookmarks file keeps a location
    // saved by one test out of the Network folder in the next.
    void cleanup() { QFile::remove(bookmarks()); }

    void withoutGvfsConnectingSaysSoInOneSentence()
    {
        // Everything below depends on GVfs being missing, so the test stops here if the session
        // has it.
        QVERIFY(!Shell::NetworkLocations::gvfsAvailable());
        TShellListView list;
        list.show();
        list.navigateTo(NetworkFolder::folderId());
        // The tester checks the list's model for consistent rows, indexes and signals for as long
        // as it lives, which covers the selection and the key press that follow.
        QAbstractItemModelTester tester(list.model());
        QVERIFY(list.selectItem(Shell::ItemElements::element(Shell::ItemElements::NetworkConnect)));
        QString message;
        // The callback is armed before Return is pressed, because the message box only appears in
        // response to that key. The callback copies the box's text into message.
        TestSupport::closeNextModal([&](QWidget *box) { message = TestSupport::messageBoxText(box); });
        QTest::keyClick(list.itemView(), Qt::Key_Return);
        // The check is retried while events are processed, so it passes once the box has been
        // shown and its text captured.
        QTRY_VERIFY(!message.isEmpty());
        // The whole message must match the error box's rendering of gvfsMissingText(). The next
        // two checks require it to be one sentence: it ends with a period and has no line break.
        QCOMPARE(message, Forms::ErrorBox::text(Views::NetworkOpen::gvfsMissingText()));
        QVERIFY(message.endsWith(QLatin1Char('.')));
        QVERIFY(!message.contains(QLatin1Char('\n')));
        // No dialog was left behind, and the list stays where it was.
        QCOMPARE(list.folderId(), NetworkFolder::folderId());
        // With no modal widget left, the box has closed and nothing else opened after it.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aSavedLocationIsForgottenFromTheMenu()
    {
        // The bookmarks folder may not exist yet in the test home, so it is created before the
        // file is written.
        QDir().mkpath(QFileInfo(bookmarks()).absolutePath());
        QFile file(bookmarks());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One saved location, written as the address, a space, then the name to show.
        file.write("smb://nas/media Медиа\n");
        file.close();
        TShellListView list;
        list.navigateTo(NetworkFolder::folderId());
        // The folder lists the saved location beside one other row. A count of 2 shows that the
        // bookmark line was read.
        QCOMPARE(list.model()->rowCount(), 2);
        const ItemIdList saved = NetworkFolder::locationId("smb://nas/media");
        // The "forget" verb is run through the context menu with the list as parent. It must
        // report Deleted and leave no saved locations.
        QCOMPARE(Views::ShellContextMenu::run(saved, QStringLiteral("forget"), &list), Shell::MenuOutcome::Deleted);
        QVERIFY(Shell::NetworkLocations::savedLocations().isEmpty());
    }

    void theConnectDialogTakesNetworkAddressesOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        // Rejected rows: empty text, a local path, a file: address and a scheme with no host.
        // Spaces around an otherwise good address are accepted.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sftp") << "sftp://anna@server/home/anna" << true;
        QTest::newRow("spaces around") << "  smb://nas/media  " << true;
        QTest::newRow("davs with port") << "davs://cloud:8443/dav" << true;
        QTest::newRow("local path") << "/etc" << false;
        QTest::newRow("file address") << "file:///etc" << false;
        QTest::newRow("no host") << "ftp://" << false;
    }

    void theConnectDialogTakesNetworkAddressesOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        Views::ConnectServerDialog dialog;
        dialog.findChild<QLineEdit *>(QStringLiteral("address"))->setText(address);
        // The Connect button is read straight after setText with no click, so the dialog checks
        // the address as the text changes. The button is enabled exactly for accepted rows.
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("connect"))->isEnabled(), accepted);
        QCOMPARE(dialog.address(), address.trimmed());
    }

    void thePasswordDialogAsksWhatTheServerWants()
    {
        Shell::MountPrompter::PasswordRequest request;
        // This is a GVfs-style prompt with a heading line and a request line. The label must show
        // only the request line, in Russian with «» quotes around the user and server names.
        request.message = QStringLiteral("Authentication Required\nEnter password for “anna” on “server”:");
        request.user = QStringLiteral("anna");
        request.needUser = true;
        request.needDomain = true;
        request.domain = QStringLiteral("WORKGROUP");
        Views::MountPasswordDialog dialog(request, QStringLiteral("media на nas"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("message"))->text(), QStringLiteral("Введите пароль для «anna» на «server»:"));
        // Neither the permanent remember choice nor the anonymous box is created while the request
        // leaves anonymousAllowed and canRememberPermanently unset.
        QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("rememberForever")));
        QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("anonymous")));
        dialog.findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("секрет"));
        dialog.findChild<QRadioButton *>(QStringLiteral("rememberSession"))->setChecked(true);
        dialog.accept();
        // The user and domain are never edited here, so the reply returns them exactly as the
        // request gave them. The password and the session choice come from the widgets.
        const Shell::MountPrompter::PasswordReply reply = dialog.reply();
        QVERIFY(!reply.cancelled);
        QCOMPARE(reply.user, QStringLiteral("anna"));
        QCOMPARE(reply.domain, QStringLiteral("WORKGROUP"));
        QCOMPARE(reply.password, QStringLiteral("секрет"));
        QCOMPARE(reply.remember, Shell::MountPrompter::Remember::ForSession);

        // The same request, now allowing anonymous login and permanent remembering, so both
        // widgets must exist.
        request.anonymousAllowed = true;
        request.canRememberPermanently = true;
        Views::MountPasswordDialog anonymous(request, QStringLiteral("ftp"));
        anonymous.findChild<QCheckBox *>(QStringLiteral("anonymous"))->setChecked(true);
        // Ticking anonymous disables the password field.
        QVERIFY(!anonymous.findChild<QLineEdit *>(QStringLiteral("password"))->isEnabled());
        QVERIFY(anonymous.findChild<QWidget *>(QStringLiteral("rememberForever")));
        anonymous.reject();
        // Rejecting the dialog gives a cancelled reply.
        QVERIFY(anonymous.reply().cancelled);
    }

    void theHostKeyQuestionIsShownWholeInRussian()
    {
        // A host-key question in the form GVfs sends it. The shown text is translated, but the
        // host with its address and port, and the fingerprint, must appear unchanged.
        const QString asked
            = QStringLiteral("Identity Verification Failed\nVerifying the identity of “box ([10.0.0.5]:22)” failed, this happens "
                             "when you log in to a computer the first time.\n\nThe identity sent by the remote computer is "
                             "“SHA256:abc+/def”. If you want to be absolutely sure it is safe to continue, contact the "
                             "system administrator.");
        Views::MountQuestionDialog dialog(
            asked, { QStringLiteral("Log In Anyway"), QStringLiteral("Cancel Login") }, QStringLiteral("box"));
        const QString shown = dialog.findChild<QLabel *>(QStringLiteral("question"))->text();
        QVERIFY2(shown.contains(QStringLiteral("«box ([10.0.0.5]:22)»")) && shown.contains(QStringLiteral("SHA256:abc+/def")),
            qPrintable(shown));
        // choice1 is the second answer, "Cancel Login", shown in Russian; clicking it makes
        // choice() return its index, 1.
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("choice1"))->text(), QStringLiteral("Не подключаться"));
        dialog.findChild<QPushButton *>(QStringLiteral("choice1"))->click();
        QCOMPARE(dialog.choice(), 1);
        // A question we do not know is shown as GVfs asks it, whole; closing answers nothing.
        Views::MountQuestionDialog other(QStringLiteral("Something else?\nSecond line"), { QStringLiteral("Maybe") }, QStringLiteral("x"));
        QCOMPARE(other.findChild<QLabel *>(QStringLiteral("question"))->text(), QStringLiteral("Something else?\nSecond line"));
        QCOMPARE(other.findChild<QPushButton *>(QStringLiteral("choice0"))->text(), QStringLiteral("Maybe"));
        other.reject();
        // Rejecting without clicking an answer leaves choice() at -1.
        QCOMPARE(other.choice(), -1);
    }
};

OMBREL_VIEWS_TEST_MAIN(tst_NetworkOpen)
#include "tst_networkopen.moc"
