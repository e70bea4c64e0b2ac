#include "Unit2.h"

#include "FormFonts.h"
#include "ui_Unit2.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TForm1)
{
    ui->setupUi(this);
    setFont(Forms::formFont());
}

TForm1::~TForm1()
{
    delete ui;
}
