/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit10.h"

#include "ui_Unit10.h"

TForm10 *Form10 = nullptr;

TForm10::TForm10(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm10)
{
    ui->setupUi(this);
    applyFrame();
}

TForm10::~TForm10()
{
    delete ui;
}

void TForm10::Button1Click()
{
    accept();
}
