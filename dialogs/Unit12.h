/*
 * A DialogForm built from a generated form, without slots; Form12 is a global pointer starting
 * null.
 */
#pragma once

#include "DialogForm.h"

namespace Ui {
class TForm12;
}

/// "Чтоб не забыть..."
class TForm12 : public Forms::DialogForm
{
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);
    ~TForm12() override;

private:
    Ui::TForm12 *ui;
};

extern TForm12 *Form12;
