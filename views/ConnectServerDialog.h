#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Views {

/// "Подключиться к серверу": asks for a server's address (sftp://, smb://, davs://, ftp://, nfs://)
/// and whether to keep it among the saved network locations ("Запомнить").
class ConnectServerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConnectServerDialog(QWidget *parent = nullptr);

    /// The address typed, trimmed.
    QString address() const;
    bool remember() const;
    void setAddress(const QString &address);
    void setRemember(bool remember);

private:
    void updateButtons();

    QLineEdit *m_address = nullptr;
    QCheckBox *m_remember = nullptr;
    QPushButton *m_connect = nullptr;
};

} // namespace Views
