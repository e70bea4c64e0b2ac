/*
 * Builds the dialog from its generated form, then calls applyFrame; Button1Click closes it
 * accepted.
 */
#include "Unit11.h"

#include "ui_Unit11.h"

TForm11 *Form11 = nullptr;

TForm11::TForm11(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm11)
{
    ui->setupUi(this);
    applyFrame();
}

TForm11::~TForm11()
{
    delete ui;
}

void TForm11::Button1Click()
{
    accept();
}
