#include "MountQuestionDialog.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Views {

QString MountQuestionDialog::questionText(const QString &message)
{
    // GVfs's SFTP question about a host key it has not seen, with the host and the key's fingerprint.
    static const QRegularExpression unknownHost(QStringLiteral("Verifying the identity of \u201c(.*)\u201d failed.*"
                                                               "The identity sent by the remote computer is \u201c([^\u201d]+)\u201d"),
        QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch match = unknownHost.match(message); match.hasMatch()) {
        return QStringLiteral("Подлинность сервера «%1» проверить не удалось: так бывает при первом подключении к нему.\n\n"
                              "Сервер назвал свой ключ: %2\n\n"
                              "Чтобы быть уверенным, что подключаетесь именно к нему, сверьте ключ с тем, что назовёт "
                              "администратор сервера.")
            .arg(match.captured(1), match.captured(2));
    }
    return message;
}

QString MountQuestionDialog::choiceText(const QString &choice)
{
    static const QHash<QString, QString> known = {
        { QStringLiteral("Log In Anyway"), QStringLiteral("Всё равно подключиться") },
        { QStringLiteral("Cancel Login"), QStringLiteral("Не подключаться") },
        { QStringLiteral("Cancel"), QStringLiteral("Отмена") },
        { QStringLiteral("Continue"), QStringLiteral("Продолжить") },
        { QStringLiteral("Yes"), QStringLiteral("Да") },
        { QStringLiteral("No"), QStringLiteral("Нет") },
        { QStringLiteral("Unmount Anyway"), QStringLiteral("Всё равно отключить") },
    };
    return known.value(choice, choice);
}

MountQuestionDialog::MountQuestionDialog(const QString &message, const QStringList &choices, const QString &locationName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MountQuestionDialog"));
    setWindowTitle(QStringLiteral("Подключение к «%1»").arg(locationName));
    auto *layout = new QVBoxLayout(this);
    // Shown whole and selectable: the user may want to compare or copy the key's fingerprint.
    auto *text = new QLabel(questionText(message), this);
    text->setObjectName(QStringLiteral("question"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(this);
    for (int i = 0; i < choices.size(); ++i) {
        QPushButton *button = buttons->addButton(choiceText(choices[i]), QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("choice%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_choice = i;
            accept();
        });
    }
    layout->addWidget(buttons);
}

} // namespace Views
