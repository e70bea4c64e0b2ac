/*
 * Builds a login dialog from a GVfs password request and turns what the user enters into a
 * password reply. The constructor creates only the fields the request asks for, so a widget
 * pointer stays null when its field is absent. updateFields() and reply() check each pointer
 * before use. The anonymous box, when offered, greys out the user, domain and password fields.
 * reply() reads result(), so its answer holds only after the dialog has closed.
 */
#include "MountPasswordDialog.h"

#include "GvfsTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Views {

QString MountPasswordDialog::promptText(const QString &message)
{
    // GVfs asks in two lines, a title and the question ("Enter password for “anna” on “host”:"); the
    // dialog's own heading stands for the title.
    QStringList lines = message.trimmed().split(QLatin1Char('\n'));
    // The first line is dropped only when more lines follow and, trimmed, it reads exactly
    // Authentication Required. So Authentication Required followed by Enter password for … becomes
    // the second line alone before translation, while a one-line message is kept whole.
    if (lines.size() > 1 && lines.first().trimmed() == QLatin1String("Authentication Required"))
        lines.removeFirst();
    return Shell::GvfsTexts::russian(lines.join(QLatin1Char('\n')).trimmed());
}

MountPasswordDialog::MountPasswordDialog(
    const Shell::MountPrompter::PasswordRequest &request, const QString &locationName, bool refusedBefore, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MountPasswordDialog"));
    setWindowTitle(QStringLiteral("Вход на сервер"));
    auto *layout = new QVBoxLayout(this);
    // The heading names the location the caller passes in; the server's own message follows as a
    // separate label when there is one.
    auto *heading = new QLabel(QStringLiteral("Для подключения к «%1» нужно войти.").arg(locationName), this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    // GVfs asks again in the same words when a password is wrong (WebDAV, SMB): say so.
    if (refusedBefore) {
        auto *refused = new QLabel(QStringLiteral("Сервер не принял введённое. Проверьте имя и пароль и попробуйте ещё раз."), this);
        refused->setObjectName(QStringLiteral("refused"));
        refused->setWordWrap(true);
        layout->addWidget(refused);
    }
    if (!request.message.isEmpty()) {
        // Selectable so the user can copy the server's wording.
        auto *message = new QLabel(promptText(request.message), this);
        message->setObjectName(QStringLiteral("message"));
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(message);
    }

    if (request.anonymousAllowed) {
        // The box exists only when the request allows anonymous login, and each toggle re-runs
        // updateFields().
        m_anonymous = new QCheckBox(QStringLiteral("Войти &анонимно"), this);
        m_anonymous->setObjectName(QStringLiteral("anonymous"));
        connect(m_anonymous, &QCheckBox::toggled, this, &MountPasswordDialog::updateFields);
        layout->addWidget(m_anonymous);
    }
    auto *form = new QFormLayout;
    if (request.needUser) {
        // The user and domain fields start with what the request suggests; the password field
        // always starts empty.
        m_user = new QLineEdit(request.user, this);
        m_user->setObjectName(QStringLiteral("user"));
        form->addRow(QStringLiteral("&Имя пользователя:"), m_user);
    }
    if (request.needDomain) {
        m_domain = new QLineEdit(request.domain, this);
        m_domain->setObjectName(QStringLiteral("domain"));
        form->addRow(QStringLiteral("&Домен:"), m_domain);
    }
    if (request.needPassword) {
        m_password = new QLineEdit(this);
        m_password->setObjectName(QStringLiteral("password"));
        m_password->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("&Пароль:"), m_password);
    }
    layout->addLayout(form);
    if (request.needPassword) {
        m_forget = new QRadioButton(QStringLiteral("&Не запоминать пароль"), this);
        m_forget->setObjectName(QStringLiteral("rememberNever"));
        m_session = new QRadioButton(QStringLiteral("Запомнить пароль до &конца сеанса"), this);
        m_session->setObjectName(QStringLiteral("rememberSession"));
        // Not remembering is preselected, so reply() sets no remember option unless the user picks
        // another button.
        m_forget->setChecked(true);
        layout->addWidget(m_forget);
        layout->addWidget(m_session);
        // For good only where a secret service keeps it: never in a plain file.
        if (request.canRememberPermanently) {
            m_forever = new QRadioButton(QStringLiteral("Запомнить пароль &навсегда"), this);
            m_forever->setObjectName(QStringLiteral("rememberForever"));
            layout->addWidget(m_forever);
        }
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *connectButton = buttons->addButton(QStringLiteral("Подключиться"), QDialogButtonBox::AcceptRole);
    connectButton->setObjectName(QStringLiteral("connect"));
    connectButton->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Focus goes to an empty user field first, otherwise to the password field; when neither
    // applies, Qt's default focus stays.
    if (m_user && m_user->text().isEmpty())
        m_user->setFocus();
    else if (m_password)
        m_password->setFocus();
}

void MountPasswordDialog::updateFields()
{
    // named is true unless the anonymous box exists and is checked.
    const bool named = !(m_anonymous && m_anonymous->isChecked());
    for (QWidget *field : { static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_domain), static_cast<QWidget *>(m_password) }) {
        if (field)
            field->setEnabled(named);
    }
}

Shell::MountPrompter::PasswordReply MountPasswordDialog::reply() const
{
    Shell::MountPrompter::PasswordReply reply;
    // Any result but Accepted, closing the window included, counts as cancelled.
    reply.cancelled = result() != QDialog::Accepted;
    reply.anonymous = m_anonymous && m_anonymous->isChecked();
    if (m_user)
        reply.user = m_user->text();
    if (m_domain)
        reply.domain = m_domain->text();
    if (m_password)
        reply.password = m_password->text();
    // Permanently is checked before ForSession; when the forget button is chosen, neither branch
    // runs and remember keeps the reply's default.
    if (m_forever && m_forever->isChecked())
        reply.remember = Shell::MountPrompter::Remember::Permanently;
    else if (m_session && m_session->isChecked())
        reply.remember = Shell::MountPrompter::Remember::ForSession;
    return reply;
}

} // namespace Views
