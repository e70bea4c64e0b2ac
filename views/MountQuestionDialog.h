#pragma once

#include <QDialog>
#include <QStringList>

namespace Views {

/// A question a server asks while it is being mounted, such as whether to trust a host key seen
/// for the first time: the question is shown whole (the key's fingerprint included), with one
/// button for each answer. Closing it answers nothing (-1).
class MountQuestionDialog : public QDialog
{
    Q_OBJECT

public:
    MountQuestionDialog(const QString &message, const QStringList &choices, const QString &locationName, QWidget *parent = nullptr);

    /// The index of the answer chosen; -1 when none was.
    int choice() const { return m_choice; }

    /// The Russian text of a question GVfs asks in English, where its words are known; else as is.
    static QString questionText(const QString &message);
    /// The Russian caption of an answer GVfs offers in English, where known; else as is.
    static QString choiceText(const QString &choice);

private:
    int m_choice = -1;
};

} // namespace Views
