/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form6 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm6;
}

/// "Дополнительный обзор"
class TForm6 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm6 *ui;
};

extern TForm6 *Form6;
