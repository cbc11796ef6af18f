/*
 * Holds the Find dialog and the pieces it shares with the Replace dialog: builders for the history
 * combo boxes and the non-default buttons, the F1 help handler, the option check boxes and radio
 * groups with their layout, and the search call that reports errors and misses in message boxes.
 * TBasicFindDlg inherits TFindOptionControls and fills that part in its constructor. On each show
 * made by the program, the dialog reloads its history and options from LastFind and FindOptions.
 * On done it writes the choices and FindString back. A search needs FindDocument.ActivePane to
 * give a pane.
 */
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
        // The typed text first has its special characters converted and is then turned into the
        // editor's 8-bit form.
        found = pane.Search(QStringToAnsi(ConvertSpecChars(typedText)), options);
    } catch (const std::exception &e) {
        // An engine exception is shown as an error and counts as not found, so no "not found"
        // message follows it.
        Prompts().messageDlg(QString::fromLocal8Bit(e.what()), mtError, mbOK, mbNone, parent);
        return false;
    }
    if (!found)
        Prompts().messageDlg(QStringLiteral("Search string '") + typedText + QStringLiteral("' not found"),
                             mtInformation, mbOK, mbNone, parent);
    return found;
}

QComboBox *NewFindBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is what is searched for: a completion from the list would turn "wo"
    // into "word" as soon as Enter is pressed.
    box->setCompleter(nullptr);
    // This limit on the line edit caps the typed text at 255 characters; setMinimumContentsLength
    // below only sizes the box for 30.
    box->lineEdit()->setMaxLength(255);
    box->setMinimumContentsLength(30);
    return box;
}

void RefillFindBox(QComboBox *box, const QStringList &items)
{
    // The typed text is saved first and restored after the refill, so rebuilding the items does
    // not change what the user is editing.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

QPushButton *NewFindButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, the button does not become the default when it gets the focus, so
    // Enter keeps going to the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

bool FindDialogHelpKey(QDialog &dialog, QKeyEvent *event, int helpContext)
{
    if (event->key() != Qt::Key_F1)
        return false;
    // Help opens for the dialog's parent window. Returning true tells the caller to skip the
    // dialog's own key handling.
    ShowDialogHelp(dialog.parentWidget(), helpContext);
    return true;
}

TFindOptionControls TFindOptionControls::Build(QDialog &dialog)
{
    TFindOptionControls c;
    c.MatchCase = new QCheckBox(QStringLiteral("&Match case"), &dialog);
    c.MatchCase->setObjectName(QStringLiteral("MatchCase"));
    c.MatchWholeWord = new QCheckBox(QStringLiteral("Match w&hole word"), &dialog);
    c.MatchWholeWord->setObjectName(QStringLiteral("MatchWholeWord"));
    c.SpecCharBtn = NewFindButton(&dialog, "SpecCharBtn", "&Insert special character");
    // In each group, index 0 is the first caption listed. Show, Choices and Keep all rely on that
    // order.
    c.Position = new TRadioGroup(QStringLiteral("Position"),
                                 {QStringLiteral("Start at c&ursor"), QStringLiteral("Start at first &line")}, &dialog);
    c.Direction = new TRadioGroup(QStringLiteral("Direction"),
                                  {QStringLiteral("Search &forward"), QStringLiteral("Search &backward")}, &dialog);
    c.Scope = new TRadioGroup(QStringLiteral("Scope"),
                              {QStringLiteral("Search all &text"), QStringLiteral("Search s&elected text")}, &dialog);
    return c;
}

void TFindOptionControls::Arrange(QDialog &dialog, QLayout *boxes, const QList<QPushButton *> &buttons) const
{
    auto *checks = new QHBoxLayout;
    checks->addWidget(MatchCase);
    checks->addWidget(MatchWholeWord);
    checks->addStretch(1);
    checks->addWidget(SpecCharBtn);
    auto *groups = new QHBoxLayout;
    groups->addWidget(Position);
    groups->addWidget(Direction);
    groups->addWidget(Scope);
    auto *column = new QVBoxLayout;
    for (QPushButton *b : buttons)
        column->addWidget(b);
    column->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addLayout(checks);
    left->addLayout(groups);
    auto *layout = new QHBoxLayout(&dialog);
    layout->addLayout(left, 1);
    layout->addLayout(column);
}

void TFindOptionControls::Show(const TFindChoices &choices) const
{
    // Each flag maps to index 1 when true. For example, Backward set to true selects "Search
    // backward".
    Direction->SetItemIndex(choices.Backward ? 1 : 0);
    Scope->SetItemIndex(choices.SelectedOnly ? 1 : 0);
    MatchCase->setChecked(choices.MatchCase);
    MatchWholeWord->setChecked(choices.WholeWord);
    Position->SetItemIndex(choices.FromFirstLine ? 1 : 0);
}

TFindChoices TFindOptionControls::Choices() const
{
    TFindChoices c;
    c.Backward = Direction->ItemIndex() == 1;
    c.MatchCase = MatchCase->isChecked();
    c.WholeWord = MatchWholeWord->isChecked();
    c.SelectedOnly = Scope->ItemIndex() == 1;
    c.FromFirstLine = Position->ItemIndex() == 1;
    return c;
}

void TFindOptionControls::Keep() const
{
    // Two of the settings have the opposite sense to their radio group: index 1 (backward, first
    // line) stores false in FindForward and in FindFromCursor.
    FindForward = Direction->ItemIndex() != 1;
    FindSelected = Scope->ItemIndex() == 1;
    FindFromCursor = Position->ItemIndex() != 1;
    FindMatchCase = MatchCase->isChecked();
    FindWholeWord = MatchWholeWord->isChecked();
}

TBasicFindDlg::TBasicFindDlg(QWidget *parent) : QDialog(parent)
{
    BasicFindDlg = this;
    setObjectName(QStringLiteral("BasicFindDlg"));
    setWindowTitle(QStringLiteral("Find Text"));
    setModal(false);

    FindBox = NewFindBox(this, "FindBox");
    auto *label = new QLabel(QStringLiteral("Find &what:"), this);
    label->setBuddy(FindBox);
    // Assigning through the base reference copies the built control pointers into this dialog's
    // own TFindOptionControls part. The controls themselves are children of this dialog.
    static_cast<TFindOptionControls &>(*this) = TFindOptionControls::Build(*this);

    FindBtn = new QPushButton(QStringLiteral("Search"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setDefault(true);
    Button2 = NewFindButton(this, "Button2", "&Cancel");

    auto *boxRow = new QHBoxLayout;
    boxRow->addWidget(label);
    boxRow->addWidget(FindBox, 1);
    Arrange(*this, boxRow, {FindBtn, Button2});

    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(SpecCharBtn, &QPushButton::clicked, this, [this] { SpecCharBtnClick(); });
    // Routes the character map's output for the Find target into this dialog's box. The destructor
    // unregisters it with an empty function.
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
    RefillFindBox(FindBox, LastFind);
}

void TBasicFindDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows made by the program reload the lists and options. Window-system shows, such as
    // restoring from minimized, leave the user's edits in place.
    if (!event->spontaneous())
        FormShow();
}

void TBasicFindDlg::FormShow()
{
    RefillFindBox(FindBox, LastFind);
    Show(ChoicesOf(FindOptions));
    // Only on the first show does the saved FindString fill an empty box. Later shows keep
    // whatever text the box already holds.
    if (FirstShow) {
        FirstShow = false;
        if (FindText().isEmpty())
            SetFindText(FindString);
    }
    FindBox->setFocus();
}

void TBasicFindDlg::FormClose()
{
    Keep();
    FindString = FindText();
}

void TBasicFindDlg::done(int result)
{
    // Settings are kept only when a visible dialog closes, so a done call on an already hidden
    // dialog does not overwrite them.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TBasicFindDlg::keyPressEvent(QKeyEvent *event)
{
    if (!FindDialogHelpKey(*this, event, HelpContext))
        QDialog::keyPressEvent(event);
}

void TBasicFindDlg::FindBtnClick()
{
    // If ActivePane is unset or gives null, there is nothing to search, and neither the history
    // nor FindOptions is touched.
    TCustomEditor *pane = FindDocument.ActivePane ? FindDocument.ActivePane() : nullptr;
    if (!pane)
        return;
    // FindOptions is first set to plain find, then the history is updated, and only then are the
    // options composed again from the current choices.
    FindOptions = soFind;
    UpdateLists();
    const TFindChoices c = Choices();
    FindOptions = SearchOptionsFor(c);
    // Past the current hit, so that a repeated search finds the next one.
    if (!c.SelectedOnly)
        pane->CollapseSelection(!c.Backward);
    if (SearchPane(*pane, FindText(), FindOptions, this))
        Position->SetItemIndex(0);
    // Keeps the Replace dialog's Find box showing the same text as this one, when that dialog
    // exists.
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
    // With a pane, the picker gets a font: the document's font when DocumentFont is set, and a
    // default font otherwise. Without a pane, it gets null.
    const QFont font = pane && FindDocument.DocumentFont ? FindDocument.DocumentFont() : QFont();
    RunCharMap(this, FindText(), pane != nullptr, pane ? &font : nullptr);
}
