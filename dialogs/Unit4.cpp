/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit4.h"

#include "ui_Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm4)
{
    ui->setupUi(this);
    applyFrame();
}

TForm4::~TForm4()
{
    delete ui;
}

void TForm4::Button1Click()
{
    accept();
}
