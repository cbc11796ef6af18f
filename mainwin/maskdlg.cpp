/*
 * Builds the Add/Edit File Mask dialog: a description field and a file-mask field in a form above
 * OK and Cancel, which accept and reject it. The global FileMaskDlg can point at an instance, and
 * that instance's destructor resets it to null. Each time the dialog is shown, the description
 * field takes the focus.
 */
#include "mainwin/maskdlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Reset to null by the destructor of the dialog it points to, so it does not go on pointing at a
// destroyed dialog.
TFileMaskDlg *FileMaskDlg = nullptr;

TFileMaskDlg::TFileMaskDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileMaskDlg"));
    setWindowTitle(QStringLiteral("Add/Edit File Mask"));
    // Only a title bar, a system menu and a close button: the window has no minimize or maximize
    // hint.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    DlgDesc = new QLineEdit(this);
    DlgDesc->setObjectName(QStringLiteral("DlgDesc"));
    DlgMask = new QLineEdit(this);
    DlgMask->setObjectName(QStringLiteral("DlgMask"));
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button, OK is clicked by Return pressed in either field.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Description:"), DlgDesc);
    form->addRow(QStringLiteral("File Mask:"), DlgMask);
    auto *buttons = new QDialogButtonBox(this);
    // The box takes the buttons already made, keeping their object names and connections, and lays
    // them out in the platform's order.
    buttons->addButton(Button1, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button2, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TFileMaskDlg::~TFileMaskDlg()
{
    // Destroying an instance that the global does not point at leaves the global alone.
    if (FileMaskDlg == this)
        FileMaskDlg = nullptr;
}

void TFileMaskDlg::FormShow()
{
    DlgDesc->setFocus();
}

void TFileMaskDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Called on every show, so the description field has the focus each time the dialog opens, not
    // only the first time.
    FormShow();
}
