/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit7.h"

#include "ui_Unit7.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm7)
{
    ui->setupUi(this);
    applyFrame();
}

TForm7::~TForm7()
{
    delete ui;
}

void TForm7::Button1Click()
{
    accept();
}
