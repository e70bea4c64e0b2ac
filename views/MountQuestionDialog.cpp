/*
 * Shows a question asked while mounting, with one button for each offered answer, and records
 * which answer was clicked. The question goes through the GVfs Russian texts. Answers first go
 * through a small table of plain words, then through the same GVfs texts.
 */
#include "MountQuestionDialog.h"

#include "GvfsTexts.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Views {

QString MountQuestionDialog::questionText(const QString &message)
{
    return Shell::GvfsTexts::russian(message);
}

QString MountQuestionDialog::choiceText(const QString &choice)
{
    // Answers of GVfs's questions, and the plain ones other backends may offer.
    static const QHash<QString, QString> plain = {
        { QStringLiteral("Continue"), QStringLiteral("Продолжить") },
        { QStringLiteral("Yes"), QStringLiteral("Да") },
        { QStringLiteral("No"), QStringLiteral("Нет") },
    };
    // The table is looked up first; an answer not in it goes through GvfsTexts.
    return plain.value(choice, Shell::GvfsTexts::russian(choice));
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
    // Plain text, so the server's message is never read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(this);
    // Buttons keep the order of choices, and each one is named choice plus its index.
    for (int i = 0; i < choices.size(); ++i) {
        QPushButton *button = buttons->addButton(choiceText(choices[i]), QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("choice%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The index is stored before accept(), so choice() holds it once exec() returns;
            // closing the dialog any other way leaves -1.
            m_choice = i;
            accept();
        });
    }
    layout->addWidget(buttons);
}

} // namespace Views
