#pragma once

#include <QMainWindow>

class QDialog;

namespace Ui {
class TForm1;
}

/// The main window: the toolbar, the notebook of folder views, the activity indicator, the menus
/// and the message page that lies behind them.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    /// The dialogs the menus open. The application owns them and hands them over once made.
    struct Dialogs
    {
        QDialog *whatsNew = nullptr; ///< "Что нового?"
        QDialog *feedback = nullptr; ///< "Обратная связь"
        QDialog *authorship = nullptr; ///< "Чьё добро?"
        QDialog *additionalBrowse = nullptr; ///< "Дополнительный обзор"
        QDialog *whatIsWhere = nullptr; ///< "Чо и где?"
        QDialog *runningFiles = nullptr; ///< "Запуск файлов"
        QDialog *goingBack = nullptr; ///< "Преход назад"
        QDialog *versionInfo = nullptr; ///< "Info Версии"
        QDialog *thanks = nullptr; ///< "Благодарности"
        QDialog *notes = nullptr; ///< "Чтоб не забыть..."
    };

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void setDialogs(const Dialogs &dialogs);

public Q_SLOTS:
    // The lists.
    void btnLargeIconsClick();
    void btnSmallIconsClick();
    void btnListClick();
    void btnReportClick();
    void btnBackClick();
    void N8Click();
    void ToolButton4Click();
    void N7Click();
    void N30Click();
    // Working area and indicator.
    void N5Click();
    void N6Click();
    void Label3Click();
    void N23Click();
    void N24Click();
    void FileExitItemClick();
    // Addresses.
    void Label25Click();
    void BrowseURL1Execute();
    void SendMail1Execute();
    // Dialogs.
    void N3Click();
    void N12Click();
    void N14Click();
    void N13Click();
    void N15Click();
    void N9Click();
    void N11Click();
    void Info1Click();
    void N17Click();
    void N25Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setViewStyleFromSender();
    void goUp();
    void refreshLists();
    void setWorkingAreaVisible(bool visible);
    void showDialog(QDialog *dialog);
    void applyMinimumOuterSize();

    Ui::TForm1 *ui;
    Dialogs m_dialogs;
    bool m_placed = false;
};

extern TForm1 *Form1;
