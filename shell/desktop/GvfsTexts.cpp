/*
 * Turns English messages from GVfs into Russian by matching them against a fixed table of its
 * wordings. On first use patterns() compiles each English wording into an anchored regular
 * expression whose %s and %d places capture what GVfs filled in. known() then tries the patterns
 * in table order and puts the captures into the Russian text's numbered places. translated() tries
 * a text whole and then line by line, accepting a result only when every non-blank line is known;
 * russian() and isKnown() both go through it, so each call repeats the matching.
 */
#include "GvfsTexts.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace Shell {

namespace {

// GVfs's wording, its %s and %d standing for what it fills in, and ours, with %1, %2 in their place.
struct Wording
{
    // The wording as GVfs produces it; each %s or %d becomes one capture, numbered from the left.
    const char16_t *english;
    // %1 to %4 stand for the captures in English order and may appear in any order, as in the
    // service-resolving texts, where the second capture comes first.
    const char16_t *russian;
};

// NOTE: the English must stay exactly as GVfs writes it, typographic quotes and apostrophes included.
constexpr Wording wordings[] = {
    // Whole texts first: the question about a host key seen for the first time reads better retold.
    { u"Identity Verification Failed\nVerifying the identity of “%s” failed, this happens when you log in to a computer the first "
      u"time.\n\nThe identity sent by the remote computer is “%s”. If you want to be absolutely sure it is safe to continue, contact "
      u"the system administrator.",
        u"Подлинность сервера «%1» проверить не удалось: так бывает при первом подключении к нему.\n\nСервер назвал свой ключ: "
        u"%2\n\nЧтобы быть уверенным, что подключаетесь именно к нему, сверьте ключ с тем, что назовёт администратор сервера." },

    // Titles of prompts and questions.
    { u"Authentication Required", u"Нужно войти" },
    { u"Identity Verification Failed", u"Подлинность сервера не подтверждена" },
    { u"Volume is busy", u"Расположение занято" },
    { u"One or more applications are keeping the volume busy.", u"Его используют другие программы." },

    // What a password prompt asks.
    { u"Enter password for “%s” on “%s”:", u"Введите пароль для «%1» на «%2»:" },
    { u"Enter password for “%s”:", u"Введите пароль для «%1»:" },
    { u"Enter passphrase for secure key for “%s” on “%s”:", u"Введите парольную фразу ключа для «%1» на «%2»:" },
    { u"Enter passphrase for secure key for “%s”:", u"Введите парольную фразу ключа для «%1»:" },
    { u"Enter password for share “%s” on “%s”:", u"Введите пароль для общей папки «%1» на «%2»:" },
    { u"Enter user and password for share “%s” on “%s”:", u"Введите имя пользователя и пароль для общей папки «%1» на «%2»:" },
    { u"Enter user and password for “%s”:", u"Введите имя пользователя и пароль для «%1»:" },
    { u"Enter proxy password:", u"Введите пароль прокси-сервера:" },

    // Lines of questions about a server's identity.
    { u"The host key for “%s” differs from the key for the IP address “%s”",
        u"Ключ сервера «%1» не совпадает с ключом, известным для адреса «%2»" },
    { u"If you want to be absolutely sure it is safe to continue, contact the system administrator.",
        u"Чтобы быть уверенным, что продолжать безопасно, спросите администратора сервера." },
    { u"Are you really sure you would like to continue?", u"Всё-таки продолжить?" },
    { u"The signing certificate authority is not known.", u"Центр сертификации, подписавший сертификат сервера, неизвестен." },
    { u"The certificate does not match the identity of the site.", u"Сертификат выдан не этому серверу." },
    { u"The certificate has expired.", u"Срок действия сертификата истёк." },
    { u"The certificate’s activation time is in the future.", u"Сертификат ещё не вступил в силу." },
    { u"The certificate has been revoked.", u"Сертификат отозван." },
    { u"The certificate’s algorithm is considered insecure.", u"Алгоритм сертификата считается ненадёжным." },
    { u"Error occurred when validating the certificate.", u"При проверке сертификата произошла ошибка." },

    // Answers GVfs offers.
    { u"Log In Anyway", u"Всё равно подключиться" },
    { u"Cancel Login", u"Не подключаться" },
    { u"Cancel", u"Отмена" },
    { u"Unmount Anyway", u"Всё равно отключить" },
    { u"Eject Anyway", u"Всё равно извлечь" },

    // Why a mount failed, where GIO's error code says too little.
    { u"Unable to spawn SSH program: %s", u"Не удалось запустить ssh: %1" },
    { u"Unable to spawn SSH program", u"Не удалось запустить ssh" },
    { u"Unable to find supported SSH command", u"Не найдена подходящая программа ssh" },
    { u"Host key verification failed", u"Ключ сервера не прошёл проверку" },
    { u"Too many authentication failures", u"Слишком много неудачных попыток входа" },
    { u"Connection refused by server", u"Сервер отказал в соединении" },
    { u"Connection failed", u"Соединиться не удалось" },
    { u"Connection unexpectedly went down", u"Соединение неожиданно оборвалось" },
    { u"The connection is closed (the underlying SSH process exited)", u"Соединение закрыто: программа ssh завершилась" },
    { u"The connection is closed", u"Соединение закрыто" },
    { u"The connection is not opened", u"Соединение не открыто" },
    { u"The connection was interrupted", u"Соединение прервано" },
    { u"Host closed connection", u"Сервер закрыл соединение" },
    { u"Protocol error", u"Ошибка протокола" },
    { u"Error in stream protocol: %s", u"Ошибка протокола: %1" },
    { u"Unexpected reply from server", u"Неожиданный ответ сервера" },
    { u"Can’t send password", u"Не удалось передать пароль" },
    { u"Can’t send host identity confirmation", u"Не удалось передать согласие с ключом сервера" },
    { u"User refused to trust this computer", u"Вы не стали доверять этому серверу" },
    { u"Login dialog cancelled", u"Вход отменён" },
    { u"Password dialog cancelled", u"Вход отменён" },
    { u"The password prompt was cancelled.", u"Вход отменён." },
    { u"Unable to connect to the server “%s” with the given password.", u"Войти на сервер «%1» с этим паролем не удалось." },
    { u"Unable to login to the server “%s” with the given password.", u"Войти на сервер «%1» с этим паролем не удалось." },
    { u"Unable to connect to the server “%s”. A communication problem occurred.", u"Связаться с сервером «%1» не удалось." },
    { u"Unable to connect to the server. A communication problem occurred.", u"Связаться с сервером не удалось." },
    { u"Unable to connect to the server “%s”. No suitable authentication mechanism was found.",
        u"Сервер «%1» не предлагает подходящего способа входа." },
    { u"The server “%s” doesn’t support anonymous access.", u"Сервер «%1» не пускает без имени и пароля." },
    { u"Failed to retrieve share list from server: %s", u"Не удалось получить список общих папок сервера: %1" },
    { u"Got error “%s” from server", u"Сервер сообщил об ошибке «%1»" },
    { u"Got unknown error code %d from server", u"Сервер сообщил о неизвестной ошибке %1" },
    { u"Unsupported network protocol", u"Такой сетевой протокол не поддерживается" },
    // A server found on the network that cannot be reached by what it announced.
    { u"Error resolving “%s” service “%s” on domain “%s”. One or more TXT records are missing. Keys required: “%s”.",
        u"Не удалось найти сервер «%2» (служба %1, домен %3): в его объявлении в сети нет нужных сведений (%4)." },
    { u"Error resolving “%s” service “%s” on domain “%s”", u"Не удалось найти сервер «%2» (служба %1, домен %3)" },
    { u"Timed out resolving “%s” service “%s” on domain “%s”", u"Сервер «%2» (служба %1, домен %3) не отозвался" },
    { u"File system is busy", u"Файловая система занята" },
    { u"Backend currently unmounting", u"Расположение сейчас отключается" },
    { u"One or more programs are preventing the unmount operation.", u"Отключить не дают другие программы." },
    { u"No space left on server", u"На сервере не осталось места" },
    { u"The FTP server is busy. Try again later", u"FTP-сервер занят, попробуйте позже" },
    { u"Cannot open data connection. Maybe your firewall prevents this?",
        u"Не удалось открыть соединение для данных: возможно, его не пропускает межсетевой экран" },
    { u"Failed to create active FTP connection.", u"Не удалось открыть активное FTP-соединение." },
    { u"Your password has expired.", u"Срок действия вашего пароля истёк." },
    { u"Your password needs to be changed.", u"Ваш пароль нужно сменить." },
    { u"Operation was cancelled", u"Действие отменено" },
};

// One compiled table entry: the anchored English expression and the Russian text its captures go
// into.
struct Pattern
{
    QRegularExpression english;
    QString russian;
};

// Built once, on the first call, and returned unchanged afterwards; the list keeps the table's
// order, which known() relies on.
const QList<Pattern> &patterns()
{
    static const QList<Pattern> compiled = [] {
        QList<Pattern> list;
        for (const Wording &wording : wordings) {
            // Escaping makes every character of the wording literal, quotes, dots and parentheses
            // included, so only the placeholders become syntax; a %d turns into (-?\d+), so "Got
            // unknown error code -5 from server" captures -5.
            QString expression = QRegularExpression::escape(QString::fromUtf16(wording.english));
            // Each %s or %d (escaped to \%s, \%d) becomes a capture of what GVfs filled in.
            expression.replace(QLatin1String("\\%s"), QLatin1String("(.*)")).replace(QLatin1String("\\%d"), QLatin1String("(-?\\d+)"));
            // The ^ and $ make a pattern match a whole text or line, never part of one;
            // DotMatchesEverythingOption lets a (.*) capture run across line breaks.
            list.append({ QRegularExpression(QLatin1Char('^') + expression + QLatin1Char('$'),
                              QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption),
                QString::fromUtf16(wording.russian) });
        }
        return list;
    }();
    return compiled;
}

// Returns the Russian for the first pattern, in table order, that matches all of text. Because
// (.*) is greedy and crosses quotes, a shorter wording can match a longer one's text: "Enter
// password for “%s”:" also matches "Enter password for “bob” on “box”:", capturing bob” on “box,
// so each two-place wording sits above its one-place form and the first match decides.
std::optional<QString> known(const QString &text)
{
    for (const Pattern &pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.english.match(text);
        if (!match.hasMatch())
            continue;
        // arg() fills both places in one pass: what GVfs filled in may itself hold "%2".
        switch (pattern.english.captureCount()) {
        case 0:
            return pattern.russian;
        case 1:
            return pattern.russian.arg(match.captured(1));
        case 2:
            // Example: "Enter password for “bob” on “box”:" captures bob and box, which arg() puts
            // into %1 and %2 of the Russian.
            return pattern.russian.arg(match.captured(1), match.captured(2));
        case 3:
            // arg() replaces by number, not by position in the string, so "%2 (служба %1, домен
            // %3)" still receives the second capture first.
            return pattern.russian.arg(match.captured(1), match.captured(2), match.captured(3));
        default:
            // Only the first four captures are passed on; the TXT-record wording, the longest in
            // the table, has exactly four.
            return pattern.russian.arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4));
        }
    }
    return std::nullopt;
}

// The whole text is tried first, so multi-line entries such as the first-connection question are
// retold as one.
std::optional<QString> translated(const QString &text)
{
    if (std::optional<QString> whole = known(text))
        return whole;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A single line was already tried whole, so splitting it cannot help.
    if (lines.size() < 2)
        return std::nullopt;
    for (QString &line : lines) {
        // Blank lines, such as one between a title and its text, are kept as they are and need no
        // match.
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<QString> russian = known(line);
        // One unknown line rejects the whole text, so a result is never part Russian and part
        // English.
        if (!russian)
            return std::nullopt;
        line = *russian;
    }
    // Example: "Authentication Required\nEnter password for “bob”:" becomes "Нужно войти\nВведите
    // пароль для «bob»:", with the line break kept where it was.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString GvfsTexts::russian(const QString &text)
{
    // With no translation the text comes back untouched.
    return translated(text).value_or(text);
}

bool GvfsTexts::isKnown(const QString &text)
{
    // Runs the same matching as russian(), so a caller asking both pays for it twice.
    return translated(text).has_value();
}

} // namespace Shell
