#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Shell {

/// What mounting a network location asks the person at the screen: a user name and password, or a
/// question such as whether to trust a server whose host key is unknown. The UI implements it with
/// its own dialogs; each request is answered later through its reply function, on the UI thread.
class MountPrompter
{
public:
    virtual ~MountPrompter() = default;

    /// Whether and how long a password is kept.
    enum class Remember { Never, ForSession, Permanently };

    struct PasswordRequest
    {
        QString message; ///< what the server or GVfs asks, as it asks it
        QString user; ///< the user name to offer
        QString domain; ///< the domain to offer
        bool needUser = false;
        bool needDomain = false;
        bool needPassword = true;
        bool anonymousAllowed = false;
        bool canRememberPermanently = false; ///< a secret service keeps passwords across sessions
    };
    struct PasswordReply
    {
        bool cancelled = true;
        bool anonymous = false;
        QString user, domain, password;
        Remember remember = Remember::Never;
    };

    /// Asks for credentials; @p reply must be called once, also when the user cancels.
    virtual void askPassword(const PasswordRequest &request, std::function<void(const PasswordReply &)> reply) = 0;
    /// Asks @p message with the answers @p choices; @p reply gets the chosen index, -1 when cancelled.
    virtual void askQuestion(const QString &message, const QStringList &choices, std::function<void(int)> reply) = 0;
};

} // namespace Shell
