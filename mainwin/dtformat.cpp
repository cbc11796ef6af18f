/*
 * Builds the "Date and Time" dialog and refills its list from DateTimeTexts each time the program
 * shows it, keeping the row chosen before. Choosing a row, by OK or by double click, inserts its
 * text at the caret of the pane that ActivePane returns and reports a nonzero editor code as a
 * message. The dialog then closes as accepted in every case. The global dtform points at the
 * dialog from its constructor until its destructor, and only while it is still that dialog.
 */
#include "mainwin/dtformat.h"

#include "components/dialogframe.h"
#include "engine/ansi.h"
#include "engine/editerrors.h"
#include "engine/editor.h"
#include "mainwin/datepicture.h"
#include "platform/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The constructor sets it and only the destructor of the same dialog clears it, so a dialog made
// later keeps the pointer.
Tdtform *dtform = nullptr;

QStringList DateTimeTexts(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Both helpers read d and t, taken once from when, so every text in one list shows the same
    // moment.
    auto date = [&](const char *picture) { return FormatDatePicture(QString::fromLatin1(picture), d, true); };
    auto time = [&](const char *picture) { return FormatTimePicture(QString::fromLatin1(picture), t, true); };
    const QChar blank(QLatin1Char(' '));
    // The row order here is the order FormShow keeps across shows, so reordering these entries
    // moves the remembered choice to another picture.
    return {date("mm/dd/yyyy"),
            date("wwwwwwwwww, nnnnnnnnnnn dd, yyyy"),
            date("dd nnnnnnnnnnn, yyyy"),
            date("nnnnnnnnnnn dd, yyyy"),
            date("dd-nnn-yy"),
            date("nnnnnnnnnnn, yy"),
            date("nnn-yy"),
            date("mm/dd/yy") + blank + time("hh:mm tt"),
            date("mm/dd/yy") + blank + time("hh:mm:ss tt"),
            time("hh:mm tt"),
            time("hh:mm:ss tt"),
            time("hh:mm"),
            time("hh:mm:ss")};
}

Tdtform::Tdtform(QWidget *parent) : QDialog(parent)
{
    dtform = this;
    setObjectName(QStringLiteral("dtform"));
    setWindowTitle(QStringLiteral("Date and Time"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *label = new QLabel(QStringLiteral("Select format:"), this);
    DateList = new QListWidget(this);
    DateList->setObjectName(QStringLiteral("DateList"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(DateList, 1);
    layout->addLayout(buttons);
    resize(300, 320);
    // A dialog border: its list scrolls at the size it opens at.
    SetFixedBorder(*this);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DateList, &QListWidget::itemDoubleClicked, this, [this] { DateListDblClick(); });
}

Tdtform::~Tdtform()
{
    if (dtform == this)
        dtform = nullptr;
}

void Tdtform::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program refills the list, so a spontaneous show event from the
    // window system keeps the old times and row.
    if (!event->spontaneous())
        FormShow();
}

void Tdtform::FormShow()
{
    // currentRow is -1 on the first show, and max turns it into 0; min keeps the row inside the
    // list, so a remembered row 12 stays row 12 of 13.
    const int chosen = std::max(0, DateList->currentRow());
    DateList->clear();
    // Clock is read once per show, so the list holds the moment the dialog opened, not the moment
    // of OK.
    DateList->addItems(DateTimeTexts(Clock()));
    DateList->setCurrentRow(std::min(chosen, DateList->count() - 1));
}

void Tdtform::OKBtnClick()
{
    // If ActivePane is unset, returns null or no row is current, nothing is inserted, but accept
    // still closes the dialog.
    TCustomEditor *pane = ActivePane ? ActivePane() : nullptr;
    const QListWidgetItem *item = DateList->currentItem();
    if (pane && item) {
        // The text goes to the editor as ANSI bytes. A nonzero result is an editor error code,
        // which EditErrorMessage turns into the text shown.
        const int code = pane->InsertText(QStringToAnsi(item->text()));
        if (code != 0)
            Prompts().messageDlg(QString::fromStdString(EditErrorMessage(code)), mtError, mbOK, mbNone, this);
    }
    accept();
}

void Tdtform::DateListDblClick()
{
    OKBtnClick();
}
