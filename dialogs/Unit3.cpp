/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit3.h"

#include "ui_Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm3)
{
    ui->setupUi(this);
    applyFrame();
}

TForm3::~TForm3()
{
    delete ui;
}

void TForm3::Button1Click()
{
    accept();
}
