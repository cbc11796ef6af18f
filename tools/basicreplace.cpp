#include "tools/basicreplace.h"

#include "components/dialoghelp.h"
#include "config/settings.h"
#include "engine/ansi.h"
#include "engine/editor.h"
#include "platform/prompts.h"
#include "tools/basicfind.h"
#include "tools/kcharmap.h"
#include "tools/radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

TBasicReplaceDlg *BasicReplaceDlg = nullptr;

namespace {

QComboBox *newBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(255);
    box->setMinimumContentsLength(30);
    return box;
}

void refill(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

QPushButton *newButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TBasicReplaceDlg::TBasicReplaceDlg(QWidget *parent) : QDialog(parent)
{
    BasicReplaceDlg = this;
    setObjectName(QStringLiteral("BasicReplaceDlg"));
    setWindowTitle(QStringLiteral("Replace Text"));
    setModal(false);

    FindBox = newBox(this, "FindBox");
    ReplaceBox = newBox(this, "ReplaceBox");
    auto *findLabel = new QLabel(QStringLiteral("Find &what:"), this);
    findLabel->setBuddy(FindBox);
    auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceBox);

    MatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    MatchWholeWord = new QCheckBox(QStringLiteral("Match w&hole word"), this);
    MatchWholeWord->setObjectName(QStringLiteral("MatchWholeWord"));
    SpecCharBtn = newButton(this, "SpecCharBtn", "&Insert special character");
    SpecCharBtn->setEnabled(false);

    Position = new TRadioGroup(QStringLiteral("Position"),
                               {QStringLiteral("Start at c&ursor"), QStringLiteral("Start at first &line")}, this);
    Direction = new TRadioGroup(QStringLiteral("Direction"),
                                {QStringLiteral("Search &forward"), QStringLiteral("Search &backward")}, this);
    Scope = new TRadioGroup(QStringLiteral("Scope"),
                            {QStringLiteral("Search all &text"), QStringLiteral("Search s&elected text")}, this);

    Search = newButton(this, "Search", "Search");
    Search->setDefault(true);
    Replace = newButton(this, "Replace", "Replace");
    Replaceall = newButton(this, "Replaceall", "Replace all");
    Button2 = newButton(this, "Button2", "&Cancel");

    auto *boxes = new QGridLayout;
    boxes->addWidget(findLabel, 0, 0);
    boxes->addWidget(FindBox, 0, 1);
    boxes->addWidget(replaceLabel, 1, 0);
    boxes->addWidget(ReplaceBox, 1, 1);
    boxes->setColumnStretch(1, 1);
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
    for (QPushButton *b : {Search, Replace, Replaceall, Button2})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addLayout(checks);
    left->addLayout(groups);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(Search, &QPushButton::clicked, this, [this] { SearchClick(); });
    connect(Replace, &QPushButton::clicked, this, [this] { ReplaceClick(); });
    connect(Replaceall, &QPushButton::clicked, this, [this] { ReplaceallClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(SpecCharBtn, &QPushButton::clicked, this, [this] { SpecCharBtnClick(); });
    FindBox->installEventFilter(this);
    ReplaceBox->installEventFilter(this);
    SetCharMapReceiver(TCharMapTarget::ReplaceFindBox, [this](const QString &text) { SetFindText(text); });
    SetCharMapReceiver(TCharMapTarget::ReplaceBox, [this](const QString &text) { SetReplaceText(text); });
}

TBasicReplaceDlg::~TBasicReplaceDlg()
{
    SetCharMapReceiver(TCharMapTarget::ReplaceFindBox, {});
    SetCharMapReceiver(TCharMapTarget::ReplaceBox, {});
    if (BasicReplaceDlg == this)
        BasicReplaceDlg = nullptr;
}

QString TBasicReplaceDlg::FindText() const { return FindBox->currentText(); }
void TBasicReplaceDlg::SetFindText(const QString &text) { FindBox->setEditText(text); }
QString TBasicReplaceDlg::ReplaceText() const { return ReplaceBox->currentText(); }
void TBasicReplaceDlg::SetReplaceText(const QString &text) { ReplaceBox->setEditText(text); }

void TBasicReplaceDlg::UpDateLists()
{
    UpdateHistory(LastFind, FindText());
    refill(FindBox, LastFind);
    UpdateHistory(LastReplace, ReplaceText());
    refill(ReplaceBox, LastReplace);
}

bool TBasicReplaceDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The boxes' own focus changes, not those of their drop-down lists.
    if (event->type() == QEvent::FocusIn) {
        if (watched == FindBox)
            FindBoxEnter();
        else if (watched == ReplaceBox)
            ReplaceBoxEnter();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == FindBox)
            FindBoxExit();
        else if (watched == ReplaceBox)
            ReplaceBoxExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TBasicReplaceDlg::FindBoxEnter() { SpecCharBtn->setEnabled(true); }
void TBasicReplaceDlg::ReplaceBoxEnter() { SpecCharBtn->setEnabled(true); }

void TBasicReplaceDlg::FindBoxExit()
{
    ReplaceFindBoxLast = true;
    ReplaceBoxLast = false;
}

void TBasicReplaceDlg::ReplaceBoxExit()
{
    ReplaceFindBoxLast = false;
    ReplaceBoxLast = true;
}

void TBasicReplaceDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TBasicReplaceDlg::FormShow()
{
    refill(FindBox, LastFind);
    refill(ReplaceBox, LastReplace);
    const TFindChoices c = ChoicesOf(FindOptions);
    Direction->SetItemIndex(c.Backward ? 1 : 0);
    Scope->SetItemIndex(c.SelectedOnly ? 1 : 0);
    MatchCase->setChecked(c.MatchCase);
    MatchWholeWord->setChecked(c.WholeWord);
    Position->SetItemIndex(0);
    if (FirstShow) {
        FirstShow = false;
        if (FindText().isEmpty())
            SetFindText(FindString);
        if (ReplaceText().isEmpty())
            SetReplaceText(ReplaceString);
    }
    FindBox->setFocus();
}

void TBasicReplaceDlg::FormClose()
{
    FindForward = Direction->ItemIndex() != 1;
    FindSelected = Scope->ItemIndex() == 1;
    FindFromCursor = Position->ItemIndex() != 1;
    FindMatchCase = MatchCase->isChecked();
    FindWholeWord = MatchWholeWord->isChecked();
    FindString = FindText();
    ReplaceString = ReplaceText();
}

void TBasicReplaceDlg::done(int result)
{
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TBasicReplaceDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        ShowDialogHelp(parentWidget(), HelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

TFindChoices TBasicReplaceDlg::choices() const
{
    TFindChoices c;
    c.Backward = Direction->ItemIndex() == 1;
    c.MatchCase = MatchCase->isChecked();
    c.WholeWord = MatchWholeWord->isChecked();
    c.SelectedOnly = Scope->ItemIndex() == 1;
    c.FromFirstLine = Position->ItemIndex() == 1;
    return c;
}

void TBasicReplaceDlg::SearchClick()
{
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    if (!pane)
        return;
    FindOptions = soFind;
    UpDateLists();
    const TFindChoices c = choices();
    FindOptions = SearchOptionsFor(c);
    if (!c.SelectedOnly)
        pane->CollapseSelection(!c.Backward);
    if (SearchPane(*pane, FindText(), FindOptions, this))
        Position->SetItemIndex(0);
    if (BasicFindDlg)
        BasicFindDlg->SetFindText(FindText());
}

void TBasicReplaceDlg::ReplaceClick()
{
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    if (!pane)
        return;
    UpDateLists();
    FindOptions = ReplaceOptionsFor(FindOptions, choices());
    int result = -1;
    try {
        result = pane->Replace(QStringToAnsi(ConvertSpecChars(FindText())),
                               QStringToAnsi(ConvertSpecChars(ReplaceText())), FindOptions);
    } catch (const std::exception &e) {
        // The engine's limit and memory errors; the text is left as the engine left it.
        Prompts().messageDlg(QString::fromLocal8Bit(e.what()), mtError, mbOK, mbNone, this);
        return;
    }
    if (result == -1)
        Prompts().messageDlg(QStringLiteral("Search string '") + FindText() + QStringLiteral("' not found"),
                             mtInformation, mbOK, mbNone, this);
    else
        Position->SetItemIndex(0);
}

void TBasicReplaceDlg::ReplaceallClick()
{
    FindOptions = soReplaceAll;
    ReplaceClick();
    FindOptions &= TSearchOptions(~soReplaceAll);
}

void TBasicReplaceDlg::Button2Click()
{
    close();
}

void TBasicReplaceDlg::SpecCharBtnClick()
{
    CharMapToFind = false;
    const QString text = ReplaceFindBoxLast ? FindText() : ReplaceText();
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    const QFont font = pane && FindDocument.DocumentFont ? FindDocument.DocumentFont() : QFont();
    RunCharMap(this, text, pane != nullptr, pane ? &font : nullptr);
    SpecCharBtn->setEnabled(false);
}
