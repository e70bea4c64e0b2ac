/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit8.h"

#include "ui_Unit8.h"

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm8)
{
    ui->setupUi(this);
    applyFrame();
}

TForm8::~TForm8()
{
    delete ui;
}

void TForm8::Button1Click()
{
    accept();
}
