/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit5.h"

#include "ui_Unit5.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm5)
{
    ui->setupUi(this);
    applyFrame();
}

TForm5::~TForm5()
{
    delete ui;
}

void TForm5::Button1Click()
{
    accept();
}
