/*
 * A DialogForm built from a generated form; Button1Click accepts it, and Form10 is a global
 * pointer starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm10;
}

/// "Info Версии"
class TForm10 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm10 *ui;
};

extern TForm10 *Form10;
