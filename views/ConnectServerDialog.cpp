/*
 * Builds the dialog that asks for a server address and whether to remember it. The connect button
 * stays disabled until the trimmed address passes Shell::NetworkLocations::isConnectableAddress,
 * and it is checked again on every edit. Callers fill it in with setAddress and setRemember, run
 * it, and read address() and remember() afterwards.
 */
#include "ConnectServerDialog.h"

#include "NetworkLocations.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Views {

ConnectServerDialog::ConnectServerDialog(QWidget *parent)
    : QDialog(parent)
    , m_address(new QLineEdit(this))
    , m_remember(new QCheckBox(QStringLiteral("Запомнить"), this))
{
    setObjectName(QStringLiteral("ConnectServerDialog"));
    setWindowTitle(QStringLiteral("Подключиться к серверу"));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("&Адрес сервера:"), this);
    // The buddy lets the label's mnemonic, the letter after "&", move the focus to the address
    // field.
    prompt->setBuddy(m_address);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setPlaceholderText(QStringLiteral("sftp://имя@сервер/папка"));
    m_address->setMinimumWidth(360);
    auto *examples
        = new QLabel(QStringLiteral("Например: sftp://сервер, smb://сервер/папка, davs://сервер, ftp://сервер, nfs://сервер/путь"), this);
    examples->setWordWrap(true);
    m_remember->setObjectName(QStringLiteral("remember"));
    m_remember->setToolTip(QStringLiteral("Сервер останется в папке «Сеть», и его увидят другие файловые менеджеры"));

    auto *buttons = new QDialogButtonBox(this);
    m_connect = buttons->addButton(QStringLiteral("Подключиться"), QDialogButtonBox::AcceptRole);
    m_connect->setObjectName(QStringLiteral("connect"));
    // As the default button, Enter in the address field accepts the dialog, but only while
    // updateButtons has left the button enabled.
    m_connect->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every text change runs the check again, including one made by setAddress, so a prefilled
    // address enables the button at once.
    connect(m_address, &QLineEdit::textChanged, this, &ConnectServerDialog::updateButtons);

    layout->addWidget(prompt);
    layout->addWidget(m_address);
    layout->addWidget(examples);
    layout->addWidget(m_remember);
    layout->addWidget(buttons);
    // Sets the starting state for the empty field, since no textChanged signal has fired yet.
    updateButtons();
}

QString ConnectServerDialog::address() const
{
    // Leading and trailing spaces are dropped here, so the button check and the caller both see
    // the same text.
    return m_address->text().trimmed();
}

bool ConnectServerDialog::remember() const
{
    return m_remember->isChecked();
}

void ConnectServerDialog::setAddress(const QString &address)
{
    m_address->setText(address);
}

void ConnectServerDialog::setRemember(bool remember)
{
    m_remember->setChecked(remember);
}

void ConnectServerDialog::updateButtons()
{
    m_connect->setEnabled(Shell::NetworkLocations::isConnectableAddress(address()));
}

} // namespace Views
