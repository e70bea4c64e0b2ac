/*
 * A DialogForm built from a generated form; Button1Click accepts it; Form7 is a global pointer
 * starting null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm7;
}

/// "Чо и где?"
class TForm7 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

public Q_SLOTS:
    void Button1Click();

private:
    Ui::TForm7 *ui;
};

extern TForm7 *Form7;
