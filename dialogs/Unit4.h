/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form4 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm4;
}

/// "Обратная связь"
class TForm4 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm4 *ui;
};

extern TForm4 *Form4;
