/*
 * Builds the Replace dialog on the shared option controls, adding a second history box for the
 * replacement text and four buttons: Search, Replace, Replace all and Cancel. Search works like
 * the Find dialog's search and copies its text back to that dialog. Replace and Replace all pass
 * both converted texts to the pane's Replace, with options composed from the current choices. An
 * event filter on both boxes tracks which box the user left last; the special-character button,
 * enabled only after a box gets the focus, starts from that box's text. Show and close move the
 * histories, options and texts to and from the settings.
 */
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

TBasicReplaceDlg::TBasicReplaceDlg(QWidget *parent) : QDialog(parent)
{
    BasicReplaceDlg = this;
    setObjectName(QStringLiteral("BasicReplaceDlg"));
    setWindowTitle(QStringLiteral("Replace Text"));
    setModal(false);

    FindBox = NewFindBox(this, "FindBox");
    ReplaceBox = NewFindBox(this, "ReplaceBox");
    auto *findLabel = new QLabel(QStringLiteral("Find &what:"), this);
    findLabel->setBuddy(FindBox);
    auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceBox);

    static_cast<TFindOptionControls &>(*this) = TFindOptionControls::Build(*this);
    // The button stays disabled until one of the boxes gets the focus (see eventFilter), and it is
    // disabled again after each use.
    SpecCharBtn->setEnabled(false);

    Search = NewFindButton(this, "Search", "Search");
    Search->setDefault(true);
    Replace = NewFindButton(this, "Replace", "Replace");
    Replaceall = NewFindButton(this, "Replaceall", "Replace all");
    Button2 = NewFindButton(this, "Button2", "&Cancel");

    auto *boxes = new QGridLayout;
    boxes->addWidget(findLabel, 0, 0);
    boxes->addWidget(FindBox, 0, 1);
    boxes->addWidget(replaceLabel, 1, 0);
    boxes->addWidget(ReplaceBox, 1, 1);
    boxes->setColumnStretch(1, 1);
    Arrange(*this, boxes, {Search, Replace, Replaceall, Button2});

    connect(Search, &QPushButton::clicked, this, [this] { SearchClick(); });
    connect(Replace, &QPushButton::clicked, this, [this] { ReplaceClick(); });
    connect(Replaceall, &QPushButton::clicked, this, [this] { ReplaceallClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(SpecCharBtn, &QPushButton::clicked, this, [this] { SpecCharBtnClick(); });
    // The dialog filters its own boxes' events, so that their focus changes drive the
    // special-character button and the last-box flags.
    FindBox->installEventFilter(this);
    ReplaceBox->installEventFilter(this);
    // Each box has its own character-map target. The destructor unregisters both targets.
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
    RefillFindBox(FindBox, LastFind);
    // Both histories are updated, each from its own box, and both lists are refilled.
    UpdateHistory(LastReplace, ReplaceText());
    RefillFindBox(ReplaceBox, LastReplace);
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
    // The event is always passed on, so the boxes still receive their focus events.
    return QDialog::eventFilter(watched, event);
}

void TBasicReplaceDlg::FindBoxEnter() { SpecCharBtn->setEnabled(true); }
void TBasicReplaceDlg::ReplaceBoxEnter() { SpecCharBtn->setEnabled(true); }

void TBasicReplaceDlg::FindBoxExit()
{
    // Leaving the Find box marks it as the box used last. SpecCharBtnClick reads
    // ReplaceFindBoxLast to pick the text the picker starts with.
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
    RefillFindBox(FindBox, LastFind);
    RefillFindBox(ReplaceBox, LastReplace);
    TFindChoices c = ChoicesOf(FindOptions);
    c.FromFirstLine = false; // the Replace dialog always starts at the cursor
    Show(c);
    // Each box is filled from its saved string only on the first show, and only when it is empty.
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
    Keep();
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
    if (!FindDialogHelpKey(*this, event, HelpContext))
        QDialog::keyPressEvent(event);
}

void TBasicReplaceDlg::SearchClick()
{
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    if (!pane)
        return;
    // Follows the same order as the Find dialog: plain find first, then the history update, then
    // the options composed from the choices.
    FindOptions = soFind;
    UpDateLists();
    const TFindChoices c = Choices();
    FindOptions = SearchOptionsFor(c);
    if (!c.SelectedOnly)
        pane->CollapseSelection(!c.Backward);
    if (SearchPane(*pane, FindText(), FindOptions, this))
        Position->SetItemIndex(0);
    // Keeps the Find dialog's box showing the same text, when that dialog exists.
    if (BasicFindDlg)
        BasicFindDlg->SetFindText(FindText());
}

void TBasicReplaceDlg::ReplaceClick()
{
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    if (!pane)
        return;
    UpDateLists();
    // The options are composed from the current FindOptions together with the choices, so a
    // soReplaceAll set by ReplaceallClick is passed in.
    FindOptions = ReplaceOptionsFor(FindOptions, Choices());
    int result = -1;
    try {
        result = pane->Replace(QStringToAnsi(ConvertSpecChars(FindText())),
                               QStringToAnsi(ConvertSpecChars(ReplaceText())), FindOptions);
    } catch (const std::exception &e) {
        // The engine's limit and memory errors; the text is left as the engine left it.
        Prompts().messageDlg(QString::fromLocal8Bit(e.what()), mtError, mbOK, mbNone, this);
        return;
    }
    // A result of -1 means no occurrence was found. Any other value counts as a replacement made
    // and resets the position to the cursor.
    if (result == -1)
        Prompts().messageDlg(QStringLiteral("Search string '") + FindText() + QStringLiteral("' not found"),
                             mtInformation, mbOK, mbNone, this);
    else
        Position->SetItemIndex(0);
}

void TBasicReplaceDlg::ReplaceallClick()
{
    // FindOptions is set to soReplaceAll alone before ReplaceClick composes from it. The flag is
    // cleared afterwards on every path, because ReplaceClick catches its own errors, so a later
    // Replace or Search does not inherit it.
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
    // Pressing the button takes the focus from the box, so that box's FocusOut has already set the
    // flags to the box just used.
    const QString text = ReplaceFindBoxLast ? FindText() : ReplaceText();
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    const QFont font = pane && FindDocument.DocumentFont ? FindDocument.DocumentFont() : QFont();
    RunCharMap(this, text, pane != nullptr, pane ? &font : nullptr);
    // The button is disabled again until one of the boxes gets the focus.
    SpecCharBtn->setEnabled(false);
}
