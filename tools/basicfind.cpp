#include "tools/basicfind.h"

#include "components/dialoghelp.h"
#include "config/settings.h"
#include "engine/ansi.h"
#include "engine/editor.h"
#include "platform/prompts.h"
#include "tools/basicreplace.h"
#include "tools/kcharmap.h"
#include "tools/radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

TFindDocument FindDocument;
TBasicFindDlg *BasicFindDlg = nullptr;

bool SearchPane(TCustomEditor &pane, const QString &typedText, TSearchOptions options, QWidget *parent)
{
    bool found = false;
    try {
        found = pane.Search(QStringToAnsi(ConvertSpecChars(typedText)), options);
    } catch (const std::exception &e) {
        Prompts().messageDlg(QString::fromLocal8Bit(e.what()), mtError, mbOK, mbNone, parent);
        return false;
    }
    if (!found)
        Prompts().messageDlg(QStringLiteral("Search string '") + typedText + QStringLiteral("' not found"),
                             mtInformation, mbOK, mbNone, parent);
    return found;
}

TBasicFindDlg::TBasicFindDlg(QWidget *parent) : QDialog(parent)
{
    BasicFindDlg = this;
    setObjectName(QStringLiteral("BasicFindDlg"));
    setWindowTitle(QStringLiteral("Find Text"));
    setModal(false);

    FindBox = new QComboBox(this);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setEditable(true);
    FindBox->setInsertPolicy(QComboBox::NoInsert);
    FindBox->lineEdit()->setMaxLength(255);
    FindBox->setMinimumContentsLength(30);
    auto *label = new QLabel(QStringLiteral("Find &what:"), this);
    label->setBuddy(FindBox);

    MatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    MatchWholeWord = new QCheckBox(QStringLiteral("Match w&hole word"), this);
    MatchWholeWord->setObjectName(QStringLiteral("MatchWholeWord"));
    SpecCharBtn = new QPushButton(QStringLiteral("&Insert special character"), this);
    SpecCharBtn->setObjectName(QStringLiteral("SpecCharBtn"));
    SpecCharBtn->setAutoDefault(false);

    Position = new TRadioGroup(QStringLiteral("Position"),
                               {QStringLiteral("Start at c&ursor"), QStringLiteral("Start at first &line")}, this);
    Direction = new TRadioGroup(QStringLiteral("Direction"),
                                {QStringLiteral("Search &forward"), QStringLiteral("Search &backward")}, this);
    Scope = new TRadioGroup(QStringLiteral("Scope"),
                            {QStringLiteral("Search all &text"), QStringLiteral("Search s&elected text")}, this);

    FindBtn = new QPushButton(QStringLiteral("Search"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto *boxRow = new QHBoxLayout;
    boxRow->addWidget(label);
    boxRow->addWidget(FindBox, 1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(MatchCase);
    checks->addWidget(MatchWholeWord);
    checks->addStretch(1);
    checks->addWidget(SpecCharBtn);
    auto *groups = new QHBoxLayout;
    groups->addWidget(Position);
    groups->addWidget(Direction);
    groups->addWidget(Scope);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindBtn);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(boxRow);
    left->addLayout(checks);
    left->addLayout(groups);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(SpecCharBtn, &QPushButton::clicked, this, [this] { SpecCharBtnClick(); });
    SetCharMapReceiver(TCharMapTarget::Find, [this](const QString &text) { SetFindText(text); });
}

TBasicFindDlg::~TBasicFindDlg()
{
    SetCharMapReceiver(TCharMapTarget::Find, {});
    if (BasicFindDlg == this)
        BasicFindDlg = nullptr;
}

QString TBasicFindDlg::FindText() const
{
    return FindBox->currentText();
}

void TBasicFindDlg::SetFindText(const QString &text)
{
    FindBox->setEditText(text);
}

void TBasicFindDlg::UpdateLists()
{
    UpdateHistory(LastFind, FindText());
    const QString text = FindText();
    FindBox->clear();
    FindBox->addItems(LastFind);
    FindBox->setEditText(text);
}

void TBasicFindDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TBasicFindDlg::FormShow()
{
    const QString text = FindText();
    FindBox->clear();
    FindBox->addItems(LastFind);
    FindBox->setEditText(text);
    const TFindChoices c = ChoicesOf(FindOptions);
    Direction->SetItemIndex(c.Backward ? 1 : 0);
    Scope->SetItemIndex(c.SelectedOnly ? 1 : 0);
    MatchCase->setChecked(c.MatchCase);
    MatchWholeWord->setChecked(c.WholeWord);
    Position->SetItemIndex(c.FromFirstLine ? 1 : 0);
    if (FirstShow) {
        FirstShow = false;
        if (FindText().isEmpty())
            SetFindText(FindString);
    }
    FindBox->setFocus();
}

void TBasicFindDlg::FormClose()
{
    FindForward = Direction->ItemIndex() != 1;
    FindSelected = Scope->ItemIndex() == 1;
    FindFromCursor = Position->ItemIndex() != 1;
    FindMatchCase = MatchCase->isChecked();
    FindWholeWord = MatchWholeWord->isChecked();
    FindString = FindText();
}

void TBasicFindDlg::done(int result)
{
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TBasicFindDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        ShowDialogHelp(parentWidget(), HelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBasicFindDlg::FindBtnClick()
{
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    if (!pane)
        return;
    FindOptions = soFind;
    UpdateLists();
    TFindChoices c;
    c.Backward = Direction->ItemIndex() == 1;
    c.MatchCase = MatchCase->isChecked();
    c.WholeWord = MatchWholeWord->isChecked();
    c.SelectedOnly = Scope->ItemIndex() == 1;
    c.FromFirstLine = Position->ItemIndex() == 1;
    FindOptions = SearchOptionsFor(c);
    // Past the current hit, so that a repeated search finds the next one.
    if (!c.SelectedOnly)
        pane->CollapseSelection(!c.Backward);
    if (SearchPane(*pane, FindText(), FindOptions, this))
        Position->SetItemIndex(0);
    if (BasicReplaceDlg)
        BasicReplaceDlg->SetFindText(FindText());
}

void TBasicFindDlg::Button2Click()
{
    close();
}

void TBasicFindDlg::SpecCharBtnClick()
{
    CharMapToFind = true;
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    const QFont font = pane && FindDocument.DocumentFont ? FindDocument.DocumentFont() : QFont();
    RunCharMap(this, FindText(), pane != nullptr, pane ? &font : nullptr);
}
