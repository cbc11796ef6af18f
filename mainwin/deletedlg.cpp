/*
 * Builds a delete-options dialog with a label for the file name, a choice between the recycle bin
 * (checked at start) and removal from disk, and OK and Cancel wired to accept and reject. The
 * global DelFileDlg may point at an instance; the destructor clears it so it does not point at a
 * destroyed dialog.
 */
#include "mainwin/deletedlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDelFileDlg *DelFileDlg = nullptr;

TDelFileDlg::TDelFileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DelFileDlg"));
    setWindowTitle(QStringLiteral("File Delete Options"));
    DName = new QLabel(this);
    DName->setObjectName(QStringLiteral("DName"));
    RecBtn = new QRadioButton(QStringLiteral("Move file to &recycle bin"), this);
    RecBtn->setObjectName(QStringLiteral("RecBtn"));
    // Radio buttons sharing a parent are auto-exclusive, so DelBtn starts clear.
    RecBtn->setChecked(true);
    DelBtn = new QRadioButton(QStringLiteral("&Delete file from disk"), this);
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DName);
    layout->addWidget(RecBtn);
    layout->addWidget(DelBtn);
    layout->addWidget(buttons);
}

TDelFileDlg::~TDelFileDlg()
{
    // Clears the global only while it still points at this dialog, leaving another instance's
    // pointer alone.
    if (DelFileDlg == this)
        DelFileDlg = nullptr;
}
