#include "mainwin/MarkDlg.h"

#include "components/dialogframe.h"
#include "components/dialoghelp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TMarkerDlg::TMarkerDlg(TCustomEditor &pane, TMarkerMode mode, int caretLine, QWidget *parent)
    : TOKRightDlg(parent), FPane(pane), FMode(mode), FCaretLine(caretLine)
{
    setObjectName(QStringLiteral("MarkerDlg"));
    // A dialog border: ten marker lines fit its list, a long line scrolls sideways in it.
    SetFixedBorder(*this);
    switch (FMode) {
    case TMarkerMode::Set: setWindowTitle(QStringLiteral("Set Marker")); break;
    case TMarkerMode::Clear: setWindowTitle(QStringLiteral("Clear Marker")); break;
    case TMarkerMode::GoTo: setWindowTitle(QStringLiteral("Go To Marker")); break;
    case TMarkerMode::None: break;
    }
    auto *label = new QLabel(QStringLiteral("Current Markers"), Bevel1);
    MarkerList = new QListWidget(Bevel1);
    MarkerList->setObjectName(QStringLiteral("MarkerList"));
    MarkerList->setMinimumWidth(320);
    BevelLayout->addWidget(label);
    BevelLayout->addWidget(MarkerList, 1);

    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);
    Buttons->insertWidget(2, HelpBtn);

    // OK acts before the dialog closes; the list's double click is OK.
    disconnect(OKBtn, nullptr, this, nullptr);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(MarkerList, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TMarkerDlg::showEvent(QShowEvent *event)
{
    TOKRightDlg::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMarkerDlg::FormShow()
{
    MarkerList->clear();
    MarkerList->addItems(MarkerItems(FPane));
    MarkerList->setCurrentRow(PreselectedMarker(FPane, FMode, FCaretLine));
    // The keyboard starts on the list: the arrows pick a marker, Return takes it (OK is the
    // default button all the same).
    MarkerList->setFocus(Qt::OtherFocusReason);
}

void TMarkerDlg::OKBtnClick()
{
    ApplyMarker(FPane, FMode, MarkerList->currentRow());
    accept();
}

void TMarkerDlg::HelpBtnClick()
{
    ShowDialogHelp(parentWidget(), HelpContext);
}

void TMarkerDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    TOKRightDlg::keyPressEvent(event);
}
