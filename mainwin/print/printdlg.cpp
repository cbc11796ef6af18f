/*
 * Builds the print range dialog and checks its page range before it closes. The constructor lays
 * out three groups (printer, range and copies) and rewires OK so that OKBtnClick checks the range
 * before it calls accept. The radio buttons turn the page spin boxes on or off. Each showing
 * refreshes the printer label from PrinterService, and Request turns the controls into a
 * TPrintRequest once the dialog is accepted. PrintDialog makes the dialog on its first call, and
 * the destructor clears ZorvekPrintDlg so the pointer does not outlive the dialog.
 */
#include "mainwin/print/printdlg.h"

#include "components/dlgbuttons.h"
#include "mainwin/print/printerservice.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Set by PrintDialog on first use and cleared by the destructor; null until then.
TZorvekPrintDlg *ZorvekPrintDlg = nullptr;

namespace {

// A spin box with a floor of 1, so neither a page number nor a copy count can be zero or negative.
QSpinBox *newNumber(QWidget *parent, const char *name, int max)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, max);
    box->setSingleStep(1);
    return box;
}

} // namespace

TZorvekPrintDlg::TZorvekPrintDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZorvekPrintDlg"));
    setWindowTitle(QStringLiteral("Print"));

    auto *printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
    CurrPrinter = new QLabel(printerGroup);
    CurrPrinter->setObjectName(QStringLiteral("CurrPrinter"));
    (new QVBoxLayout(printerGroup))->addWidget(CurrPrinter);

    auto *rangeGroup = new QGroupBox(QStringLiteral("Print range"), this);
    All = NewRadioButton(rangeGroup, {"All", "&All pages"});
    Pages = NewRadioButton(rangeGroup, {"Pages", "Pa&ges"});
    selection = NewRadioButton(rangeGroup, {"selection", "&Selection"});
    // Both ends of the page range run from 1 to 9999 in the spin boxes.
    frompage = newNumber(rangeGroup, "frompage", 9999);
    topage = newNumber(rangeGroup, "topage", 9999);
    auto *fromLabel = new QLabel(QStringLiteral("&from:"), rangeGroup);
    // The buddy lets the label's mnemonic move focus to the spin box beside it.
    fromLabel->setBuddy(frompage);
    auto *toLabel = new QLabel(QStringLiteral("&to:"), rangeGroup);
    toLabel->setBuddy(topage);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(Pages);
    pagesRow->addWidget(fromLabel);
    pagesRow->addWidget(frompage);
    pagesRow->addWidget(toLabel);
    pagesRow->addWidget(topage);
    auto *rangeLayout = new QVBoxLayout(rangeGroup);
    rangeLayout->addWidget(All);
    rangeLayout->addLayout(pagesRow);
    rangeLayout->addWidget(selection);

    auto *copiesGroup = new QGroupBox(QStringLiteral("Copies"), this);
    copies = newNumber(copiesGroup, "copies", 999);
    collate = new QCheckBox(QStringLiteral("C&ollate"), copiesGroup);
    collate->setObjectName(QStringLiteral("collate"));
    reverse = new QCheckBox(QStringLiteral("&Reverse order"), copiesGroup);
    reverse->setObjectName(QStringLiteral("reverse"));
    auto *copiesLayout = new QFormLayout(copiesGroup);
    copiesLayout->addRow(QStringLiteral("Number of &copies:"), copies);
    copiesLayout->addRow(collate);
    copiesLayout->addRow(reverse);

    const TOKCancelButtons buttons = NewOKCancelButtons(*this);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    // OK closes only once the range is sound.
    disconnect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });

    connect(All, &QRadioButton::clicked, this, [this] { AllClick(); });
    connect(Pages, &QRadioButton::clicked, this, [this] { PagesClick(); });
    connect(selection, &QRadioButton::clicked, this, [this] { selectionClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addWidget(rangeGroup);
    layout->addWidget(copiesGroup);
    layout->addWidget(buttons.Box);

    // setChecked does not emit clicked, so AllClick is called by hand to start with the page boxes
    // disabled.
    All->setChecked(true);
    AllClick();
}

TZorvekPrintDlg::~TZorvekPrintDlg()
{
    // The pointer is cleared only when it refers to this dialog, so destroying some other instance
    // leaves it alone.
    if (ZorvekPrintDlg == this)
        ZorvekPrintDlg = nullptr;
}

void TZorvekPrintDlg::showEvent(QShowEvent *event)
{
    // Refreshing before the base handler lets the label show a printer chosen since the last
    // showing, such as one picked in Print Setup.
    FormShow();
    QDialog::showEvent(event);
}

void TZorvekPrintDlg::FormShow()
{
    // Empty when no service exists. PrinterName goes through Printer(), so this call can be the
    // one that makes the printer.
    CurrPrinter->setText(PrinterService ? PrinterService->PrinterName() : QString());
}

void TZorvekPrintDlg::AllClick()
{
    frompage->setEnabled(false);
    topage->setEnabled(false);
}

void TZorvekPrintDlg::PagesClick()
{
    frompage->setEnabled(true);
    topage->setEnabled(true);
}

// A selection prints its own lines, so, like All, it needs no page numbers.
void TZorvekPrintDlg::selectionClick()
{
    AllClick();
}

void TZorvekPrintDlg::OKBtnClick()
{
    // Equal values pass: from 3 to 3 prints one page. From 5 to 3 warns and returns without
    // accept, so the dialog stays open.
    if (topage->value() < frompage->value()) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("From Page cannot exceed To Page!"), mtWarning,
                             mbOK, mbNone, this);
        return;
    }
    accept();
}

TPrintRequest TZorvekPrintDlg::Request(int pageCount) const
{
    TPrintRequest r;
    // pageCount is read only when Pages is not checked. With All and pageCount 12 the request is
    // 1..12; with Pages set to 2..4 it is 2..4 whatever pageCount is.
    if (Pages->isChecked()) {
        r.FromPage = frompage->value();
        r.ToPage = topage->value();
    } else {
        r.FromPage = 1;
        r.ToPage = pageCount;
    }
    r.Copies = copies->value();
    r.Collate = collate->isChecked();
    r.Reverse = reverse->isChecked();
    return r;
}

// owner is used only on the first call; later calls return the existing dialog whatever owner they
// pass.
TZorvekPrintDlg &PrintDialog(QWidget *owner)
{
    if (!ZorvekPrintDlg)
        ZorvekPrintDlg = new TZorvekPrintDlg(owner);
    return *ZorvekPrintDlg;
}
