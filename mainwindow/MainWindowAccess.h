#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;
class QTabWidget;

/// The main window for a keyboard and a screen reader: names for the controls that have none,
/// the toolbar in the Tab order, keys for the view styles, the menu bar and the notebook pages,
/// and the message page kept out of sight (and out of the accessibility tree) while the working
/// area covers it. Attached to the window by its constructor; finds the controls by name.
class MainWindowAccess : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowAccess(QMainWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nameControls();
    void openToolbarToTheKeyboard();
    void addKeys();
    void openMenuBar();
    void turnPage(int step);
    void setMessagePageShown(bool shown);
    QWidget *control(const char *name) const;

    QMainWindow *m_window;
    QTabWidget *m_notebook;
    QWidget *m_toolbar;
    QList<QWidget *> m_messagePage;
    QPointer<QWidget> m_focusBeforeHiding;
};
