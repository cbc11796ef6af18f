/*
 * Builds the Print Status dialog, which is also the TPrintStatus a printing loop reports to.
 * Cancel, Esc and the close button all set Cancelled, which the loop reads through IsCancelled.
 * The form only raises the flag and never stops a print itself. Each label change is repainted at
 * once instead of waiting for the next pass of the event loop.
 */
#include "mainwin/print/printstatus.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TPrintStatusForm::TPrintStatusForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintStatusForm"));
    setWindowTitle(QStringLiteral("Print Status"));
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setWordWrap(true);
    TitleLabel->setMinimumWidth(240);
    PageNumLabel = new QLabel(this);
    PageNumLabel->setObjectName(QStringLiteral("PageNumLabel"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Print Job:"), this), 0, 0, Qt::AlignTop);
    layout->addWidget(TitleLabel, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Page:"), this), 1, 0);
    layout->addWidget(PageNumLabel, 1, 1);
    layout->addWidget(CancelBtn, 2, 0, 1, 2, Qt::AlignHCenter);
}

void TPrintStatusForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TPrintStatusForm::FormShow()
{
    // Resets the labels at every showing, so a form that is shown again starts from
    // "Initializing...".
    PageNumLabel->setText(QStringLiteral("Initializing..."));
    TitleLabel->setText(QStringLiteral("(No Title)"));
}

void TPrintStatusForm::CancelBtnClick()
{
    Cancelled = true;
    // The title reads "Cancelling..." until the loop notices the flag and stops.
    SetTitle(QStringLiteral("Cancelling..."));
}

void TPrintStatusForm::SetTitle(const QString &title)
{
    TitleLabel->setText(title);
    TitleLabel->repaint();
}

void TPrintStatusForm::SetPageNumber(int page)
{
    const QString text = QString::number(page);
    // An unchanged number skips the repaint; quick print calls this once for every line it draws.
    if (PageNumLabel->text() == text)
        return;
    PageNumLabel->setText(text);
    PageNumLabel->repaint();
}

void TPrintStatusForm::reject()
{
    // QDialog::reject is not called, so the form stays open and only the flag changes.
    CancelBtnClick();
}
