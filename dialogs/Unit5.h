/*
 * A DialogForm built from a generated form; Button1Click accepts it; Form5 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm5;
}

/// "Чьё добро?"
class TForm5 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm5 *ui;
};

extern TForm5 *Form5;
