/*
 * Builds the dialog from its generated form, then calls applyFrame; it has no slots.
 */
#include "Unit12.h"

#include "ui_Unit12.h"

TForm12 *Form12 = nullptr;

TForm12::TForm12(QWidget *parent)
    : Forms::DialogForm(parent)
    , ui(new Ui::TForm12)
{
    ui->setupUi(this);
    applyFrame();
}

TForm12::~TForm12()
{
    delete ui;
}
