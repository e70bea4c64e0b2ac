/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form8 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm8;
}

/// "Запуск файлов"
class TForm8 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm8 *ui;
};

extern TForm8 *Form8;
