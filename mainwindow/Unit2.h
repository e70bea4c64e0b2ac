#pragma once

#include <QMainWindow>

namespace Ui {
class TForm1;
}

/// The main window: the browser notebook, toolbar, menus and the message page behind them.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

private:
    Ui::TForm1 *ui;
};

extern TForm1 *Form1;
