// The special-character picker "Special Characters": a modal dialog that builds a search or fill
// text from a grid of the characters 32 to 255 and the two tokens "</sp>" and "</tb>". The Find,
// Replace, Didoz Azizid and block-fill dialogs open it for one use each (RunCharMap) and take
// its text into one of their boxes. User-interface thread only.
//
// Where OK puts the text is chosen by five process-wide flags, tried in the order of
// TCharMapTarget; a dialog registers a receiver for its own box. Every way of closing the picker
// (OK, Cancel, Escape, the title bar) clears all five flags, so a later pick from another dialog
// never lands in this one.
#pragma once

#include <QDialog>
#include <QTableWidget>

#include <functional>

class QFont;
class QLineEdit;
class QPushButton;

extern bool CharMapToFind;        // the Find dialog's box
extern bool CharMapToPowerFinder; // the Didoz Azizid's search box
extern bool CharMapToBlockFill;   // the block-fill dialog's fill text
extern bool ReplaceFindBoxLast;   // the Replace dialog's Find box was left last
extern bool ReplaceBoxLast;       // the Replace dialog's Replace box was left last
void ClearCharMapTargets();

enum class TCharMapTarget { Find, PowerFinder, BlockFill, ReplaceFindBox, ReplaceBox };

// The box of a target takes a picked text. The dialog that owns the box sets it when it is made
// and clears it (an empty function) when it goes; a text for a target without one is dropped.
void SetCharMapReceiver(TCharMapTarget target, std::function<void(const QString &)> receiver);

// The grid: a click on a cell or a move of the current cell by keys selects that cell.
class TCharGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TCharGrid(QWidget *parent = nullptr);
    std::function<void(int column, int row)> OnSelectCell;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

class TCharMap : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1162;

    explicit TCharMap(QWidget *parent = nullptr);
    ~TCharMap() override;

    // The character a cell shows: code 32 + 32 * row + column.
    static unsigned char CodeOf(int column, int row) { return static_cast<unsigned char>(32 + 32 * row + column); }

    QLineEdit *SearchStr = nullptr;
    QPushButton *SpaceBtn = nullptr;
    QPushButton *TabBtn = nullptr;
    TCharGrid *charmap = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // Cancel
    QPushButton *BitBtn3 = nullptr; // Help

    // Set by the opener: a document is open, so the grid and edit box show black on white.
    bool DocumentOpen = false;

    void charmapSelectCell(int column, int row);
    void SpaceBtnClick();
    void TabBtnClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
};

// The picker while it is shown.
extern TCharMap *CharMap;

// Shows the picker modally over owner with text in its edit box and releases it; OK hands the
// built text to the first target whose flag is set (the opener sets it before). documentOpen
// shows the grid and edit box black on white; with documentFont the grid takes that font at 10
// points and the edit box at 8, without it (the Didoz Azizid) only the grid's size becomes 10.
void RunCharMap(QWidget *owner, const QString &text, bool documentOpen, const QFont *documentFont);
