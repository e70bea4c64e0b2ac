/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form9 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm9;
}

/// "Преход назад"
class TForm9 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm9 *ui;
};

extern TForm9 *Form9;
