#pragma once

#include "MountPrompter.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Views {

/// Asks for what a server wants before it lets the user in: user name, domain, password, and how
/// long to remember the password (for good only where the desktop keeps secrets, the secret service).
class MountPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    /// @p refusedBefore: the server has turned down what was typed the last time it asked.
    MountPasswordDialog(const Shell::MountPrompter::PasswordRequest &request, const QString &locationName, bool refusedBefore = false,
        QWidget *parent = nullptr);

    /// The answer as typed (cancelled when the dialog was rejected).
    Shell::MountPrompter::PasswordReply reply() const;
    /// The Russian text for what GVfs asks, where its words are known; else its words as they are.
    static QString promptText(const QString &message);

private:
    void updateFields();

    QCheckBox *m_anonymous = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_domain = nullptr;
    QLineEdit *m_password = nullptr;
    QRadioButton *m_forget = nullptr;
    QRadioButton *m_session = nullptr;
    QRadioButton *m_forever = nullptr;
};

} // namespace Views
