/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit6.h"

#include "ui_Unit6.h"

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm6)
{
    ui->setupUi(this);
    applyFrame();
}

TForm6::~TForm6()
{
    delete ui;
}

void TForm6::Button1Click()
{
    accept();
}
