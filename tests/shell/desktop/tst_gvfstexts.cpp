// GVfs's texts in Russian on a system without the Russian locale: the English below is what GVfs
// 1.50 sends (its prompts, questions, answers and reasons), filled in as it fills them.
#include "GioHeaders.h"
#include "GioMountOperation.h"
#include "GvfsTexts.h"

#include <QtTest>

using namespace Shell;

// Checks GvfsTexts::russian and isKnown on English mount texts. Also checks how
// GioMountOperation::reasonText picks between a GIO code, a known reason and the text as given.
class tst_GvfsTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian"); // empty: shown as it comes
        // The title line and the prompt line are matched whole. Filled-in names carry over, and
        // their “” quotes become «».
        QTest::newRow("password prompt with its title") << "Authentication Required\nEnter password for “anna” on “nas”:"
                                                        << "Нужно войти\nВведите пароль для «anna» на «nas»:";
        QTest::newRow("key passphrase") << "Enter passphrase for secure key for “root” on “127.0.0.1”:"
                                        << "Введите парольную фразу ключа для «root» на «127.0.0.1»:";
        QTest::newRow("share password") << "Authentication Required\nEnter user and password for share “media” on “nas”:"
                                        << "Нужно войти\nВведите имя пользователя и пароль для общей папки «media» на «nas»:";
        // A filled-in value that looks like a placeholder stays literal rather than being filled
        // in again.
        QTest::newRow("filled-in text holding a placeholder") << "Enter password for “%2” on “h”:"
                                                              << "Введите пароль для «%2» на «h»:";
        // The whole multi-line message is matched as one text, and its translation is laid out
        // differently.
        QTest::newRow("host key seen first")
            << "Identity Verification Failed\nVerifying the identity of “box ([10.0.0.5]:22)” failed, this happens when you log in to a "
               "computer the first time.\n\nThe identity sent by the remote computer is “SHA256:abc+/def”. If you want to be absolutely "
               "sure it is safe to continue, contact the system administrator."
            << "Подлинность сервера «box ([10.0.0.5]:22)» проверить не удалось: так бывает при первом подключении к нему.\n\nСервер "
               "назвал свой ключ: SHA256:abc+/def\n\nЧтобы быть уверенным, что подключаетесь именно к нему, сверьте ключ с тем, что "
               "назовёт администратор сервера.";
        // Here each line is known on its own and is translated line by line.
        QTest::newRow("changed host key, line by line")
            << "Identity Verification Failed\nThe host key for “box” differs from the key for the IP address “10.0.0.5”\nIf you want to be "
               "absolutely sure it is safe to continue, contact the system administrator."
            << "Подлинность сервера не подтверждена\nКлюч сервера «box» не совпадает с ключом, известным для адреса «10.0.0.5»\nЧтобы "
               "быть уверенным, что продолжать безопасно, спросите администратора сервера.";
        QTest::newRow("answer") << "Log In Anyway"
                                << "Всё равно подключиться";
        QTest::newRow("apostrophe") << "Can’t send password"
                                    << "Не удалось передать пароль";
        // Only the known part is translated; the words GLib appends after the colon stay in
        // English.
        QTest::newRow("reason with GLib's words after it") << "Unable to spawn SSH program: Failed to execute child process “ssh”"
                                                           << "Не удалось запустить ssh: Failed to execute child process “ssh”";
        QTest::newRow("number") << "Got unknown error code 42 from server"
                                << "Сервер сообщил о неизвестной ошибке 42";
        // Four filled-in values, rearranged around the Russian sentence.
        QTest::newRow("four places filled in")
            << "Error resolving “_webdav._tcp” service “Облако” on domain “local”. One or more TXT records are missing. Keys required: “u”."
            << "Не удалось найти сервер «Облако» (служба _webdav._tcp, домен local): в его объявлении в сети нет нужных сведений (u).";
        QTest::newRow("a server's own prompt") << "(anna@nas) Password:"
                                               << "";
        // One unknown line leaves the whole text in English.
        QTest::newRow("one known line among unknown ones") << "Identity Verification Failed\nSomething we never saw"
                                                           << "";
        // Matching needs the whole text, so anything after a known text makes it unknown.
        QTest::newRow("known text with more after it") << "Protocol error: 7"
                                                       << "";
        // Matching is exact: the straight apostrophe differs from the typographic one in the known
        // text.
        QTest::newRow("ASCII apostrophe is another text") << "Can't send password"
                                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    // An empty russian column means russian() must return the English unchanged.
    void texts()
    {
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QCOMPARE(GvfsTexts::russian(english), russian.isEmpty() ? english : russian);
        // isKnown must be true exactly for the rows with a translation; the empty string is
        // unknown.
        QCOMPARE(GvfsTexts::isKnown(english), !russian.isEmpty());
    }

    // The translated reasons start lowercase so they can follow that sentence.
    void reasonsFollowOurSentences()
    {
        // A known reason without a GIO code of its own reads on after "Не удалось подключиться к «X»: ".
        QCOMPARE(GioMountOperation::reasonText(G_IO_ERROR, G_IO_ERROR_FAILED, QStringLiteral("Too many authentication failures")),
            QStringLiteral("слишком много неудачных попыток входа"));
        // The server name inside the reason carries over into «».
        QCOMPARE(GioMountOperation::reasonText(
                     G_IO_ERROR, G_IO_ERROR_FAILED, QStringLiteral("Unable to connect to the server “nas” with the given password.")),
            QStringLiteral("войти на сервер «nas» с этим паролем не удалось"));
        // Unknown: whole, as GVfs put it.
        QCOMPARE(GioMountOperation::reasonText(G_IO_ERROR, G_IO_ERROR_FAILED, QStringLiteral("Weird failure.")),
            QStringLiteral("Weird failure."));
        // A GIO code says it best.
        QCOMPARE(GioMountOperation::reasonText(G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, QStringLiteral("Connection failed")),
            QStringLiteral("сервер не найден"));
    }
};

QTEST_GUILESS_MAIN(tst_GvfsTexts)
#include "tst_gvfstexts.moc"
