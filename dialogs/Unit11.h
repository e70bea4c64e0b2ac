/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form11 is a global
 * pointer starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm11;
}

/// "Благодарности"
class TForm11 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm11 *ui;
};

extern TForm11 *Form11;
