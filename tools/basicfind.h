// The Find dialog "Find Text": modeless, made once at start and hidden between uses. It searches
// the active document for the text of its box (tokens converted), keeps the search history
// LastFind, composes the search option byte FindOptions, remembers its choices in the settings
// when it closes, and hands its text to the Replace dialog's Find box. User-interface thread only.
#pragma once

#include "tools/findtext.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFont;
class QKeyEvent;
class QLayout;
class QPushButton;
class TCustomEditor;
class TRadioGroup;

// The document the Find and Replace dialogs act on, as the main window gives it.
struct TFindDocument
{
    // The pane to search (the one that last had the focus); null while no document is open.
    std::function<TCustomEditor *()> ActivePane;
    // The active document's font, for the picker.
    std::function<QFont()> DocumentFont;
};
extern TFindDocument FindDocument;

// What the Find and Replace dialogs share: the option check boxes, the special-character button
// and the three option groups, laid out under the dialog's text boxes and beside its buttons.
struct TFindOptionControls
{
    QCheckBox *MatchCase = nullptr;
    QCheckBox *MatchWholeWord = nullptr;
    QPushButton *SpecCharBtn = nullptr;
    TRadioGroup *Position = nullptr;  // 0 "Start at c&ursor", 1 "Start at first &line"
    TRadioGroup *Direction = nullptr; // 0 forward, 1 backward
    TRadioGroup *Scope = nullptr;     // 0 all text, 1 selected text

    // The controls, made in dialog.
    static TFindOptionControls Build(QDialog &dialog);
    // The dialog's layout: boxes above the options, buttons in a column to the right.
    void Arrange(QDialog &dialog, QLayout *boxes, const QList<QPushButton *> &buttons) const;
    // The choices shown (Position from FromFirstLine).
    void Show(const TFindChoices &choices) const;
    TFindChoices Choices() const;
    // The choices into the settings that outlast the dialog.
    void Keep() const;
};

// A text box of the Find and Replace dialogs: editable, its history in its list, 255 characters.
QComboBox *NewFindBox(QWidget *parent, const char *name);
// The box's list anew, keeping the text typed in it.
void RefillFindBox(QComboBox *box, const QStringList &items);
// A dialog button that Enter does not press unless it is the default.
QPushButton *NewFindButton(QWidget *parent, const char *name, const char *caption);
// F1 in the Find and Replace dialogs: their help; true when the key was F1.
bool FindDialogHelpKey(QDialog &dialog, QKeyEvent *event, int helpContext);

class TBasicFindDlg : public QDialog, public TFindOptionControls
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1178;

    explicit TBasicFindDlg(QWidget *parent = nullptr);
    ~TBasicFindDlg() override;

    static QString ConvertSpecChars(const QString &text) { return ::ConvertSpecChars(text); }

    QComboBox *FindBox = nullptr;
    QPushButton *FindBtn = nullptr;
    QPushButton *Button2 = nullptr;

    // The box's text as typed, and as the editor's bytes with the tokens converted.
    QString FindText() const;
    void SetFindText(const QString &text);

    void UpdateLists();
    void FindBtnClick();
    void Button2Click();
    void SpecCharBtnClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void FormClose();
    bool FirstShow = true;
};

extern TBasicFindDlg *BasicFindDlg;

// Searches pane for the box's text with the options; shows "Search string '...' not found" when
// there is no match. Engine errors are shown, not thrown. True when found.
bool SearchPane(TCustomEditor &pane, const QString &typedText, TSearchOptions options, QWidget *parent);
