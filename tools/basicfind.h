// The Find dialog "Find Text": modeless, made once at start and hidden between uses. It searches
// the active document for the text of its box (tokens converted), keeps the search history
// LastFind, composes the search option byte FindOptions, remembers its choices in the settings
// when it closes, and hands its text to the Replace dialog's Find box. User-interface thread only.
#pragma once

#include "tools/findtext.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFont;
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

class TBasicFindDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1178;

    explicit TBasicFindDlg(QWidget *parent = nullptr);
    ~TBasicFindDlg() override;

    static QString ConvertSpecChars(const QString &text) { return ::ConvertSpecChars(text); }

    QComboBox *FindBox = nullptr;
    QCheckBox *MatchCase = nullptr;
    QCheckBox *MatchWholeWord = nullptr;
    QPushButton *SpecCharBtn = nullptr;
    TRadioGroup *Position = nullptr;  // 0 "Start at c&ursor", 1 "Start at first &line"
    TRadioGroup *Direction = nullptr; // 0 forward, 1 backward
    TRadioGroup *Scope = nullptr;     // 0 all text, 1 selected text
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
