/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit9.h"

#include "ui_Unit9.h"

TForm9 *Form9 = nullptr;

TForm9::TForm9(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm9)
{
    ui->setupUi(this);
    applyFrame();
}

TForm9::~TForm9()
{
    delete ui;
}

void TForm9::Button1Click()
{
    accept();
}
