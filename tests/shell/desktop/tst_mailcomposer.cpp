/*
 * Checks that MailComposer::mailtoUrl puts a message body into a mailto: URL whose only field is a
 * percent-encoded body. Every line, the last included, ends in CR LF, and CR LF already in the
 * text counts as one break.
 */
#include "MailComposer.h"

#include <QtTest>

// The mailto: address a new message is started with.
class tst_MailComposer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mailtoUrl_data();
    void mailtoUrl();
};

void tst_MailComposer::mailtoUrl_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("url");
    QTest::newRow("one line gets its CR LF") << QStringLiteral("Hello") << QStringLiteral("mailto:?body=Hello%0D%0A");
    QTest::newRow("every line ends with CR LF") << QStringLiteral("a\nb") << QStringLiteral("mailto:?body=a%0D%0Ab%0D%0A");
    QTest::newRow("CR LF in the text is one break") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("mailto:?body=a%0D%0Ab%0D%0A");
    QTest::newRow("empty lines stay") << QStringLiteral("a\n\nb") << QStringLiteral("mailto:?body=a%0D%0A%0D%0Ab%0D%0A");
    // A null body gives an empty field, with no CR LF added.
    QTest::newRow("empty body") << QString() << QStringLiteral("mailto:?body=");
    // '&', '=', '?', '#' and '@' are escaped as well, so the body cannot start another field.
    QTest::newRow("spaces, UTF-8 and reserved characters are encoded") << QString::fromUtf8(
        "Адрес - x@y.org &to=z?#") << QStringLiteral("mailto:?body=%D0%90%D0%B4%D1%80%D0%B5%D1%81%20-%20x%40y.org%20%26to%3Dz%3F%23%0D%0A");
}

void tst_MailComposer::mailtoUrl()
{
    QFETCH(QString, body);
    QFETCH(QString, url);
    QCOMPARE(Shell::MailComposer::mailtoUrl(body), url);
}

QTEST_GUILESS_MAIN(tst_MailComposer)
#include "tst_mailcomposer.moc"
