/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form3 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm3;
}

/// "Что нового?"
class TForm3 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm3 *ui;
};

extern TForm3 *Form3;
