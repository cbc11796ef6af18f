// The editor control without its window: a paragraph list shown through a caret, a selection and a
// view of rows and columns, driven by editor commands. Several editors may show one list (the two
// panes of a split window); they form a ring and keep each other's positions right. Painting, the
// mouse and the system caret belong to a view (TEditorView) that sits on this core.
#pragma once

#include "engine/editcommands.h"
#include "engine/editerrors.h"
#include "engine/editorview.h"
#include "engine/paralist.h"
#include "engine/textsearch.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <Qt>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QRect;
class QString;
class TEditController;
class TControllerLink;

enum TBorderStyle { bsNone, bsSingle };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TTabType { ttReal, ttFixed, ttSmart };

// A place in the text: paragraph and character position, both 1-based.
struct TTextPos {
    int Para = 1;
    int Pos = 1;
    bool operator==(const TTextPos &) const = default;
    auto operator<=>(const TTextPos &) const = default;
};

// Shape of a caret; the widget draws it.
struct TEditCaret {
    enum TShape { csVertLine, csHorzLine, csBlock, csHalfBlock };
    TShape Shape = csVertLine;
    int Width = 2;  // pixels, for the line shapes
    bool operator==(const TEditCaret &) const = default;
};

// Text and background colours of the selection.
struct THighlightColors {
    QColor Text = QColor(Qt::white);
    QColor Background = QColor(0, 0, 128);
    bool operator==(const THighlightColors &) const = default;
};

class TCustomEditor : public TParaListListener {
public:
    // view may be null (no window); it is not owned and must outlive the editor or be replaced.
    explicit TCustomEditor(TEditorView *view = nullptr);
    ~TCustomEditor() override;
    TCustomEditor(const TCustomEditor &) = delete;
    TCustomEditor &operator=(const TCustomEditor &) = delete;

    void SetView(TEditorView *view);
    TEditorView &View() const { return *FView; }

    // --- events ---------------------------------------------------------------------------------
    std::function<void(TCustomEditor *Sender)> OnChange;
    std::function<void(TCustomEditor *Sender, QPainter *EditorCanvas, const QRect &Rect, const char *S,
                       int Len, int Line, int Pos, int Count, int HBLine, int HBCol, int HELine,
                       int HECol, bool &WasDrawn)>
        OnDrawLine;
    std::function<void(TCustomEditor *Sender, uint16_t &ErrorCode)> OnError;
    std::function<void(TCustomEditor *Sender, int LineNum, int ColNum)> OnShowStatus;
    std::function<void(TCustomEditor *Sender, int Line)> OnTopLineChanged;
    std::function<void(TCustomEditor *Sender, uint16_t Command)> OnUserCommand;
    // Around a long re-wrap of the text (busy true, then false, even on failure): the document
    // window shows the hourglass. Kept for every text the editor starts (DeleteAll, loads).
    void SetOnLongOperation(std::function<void(bool busy)> handler);

    // --- properties -----------------------------------------------------------------------------
    bool AutoIndent() const { return FAutoIndent; }
    void SetAutoIndent(bool v) { FAutoIndent = v; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    int ByteLimit() const;
    virtual void SetByteLimit(int v);
    const TEditCaret &CaretIns() const { return FCaretIns; }
    void SetCaretIns(const TEditCaret &v);
    const TEditCaret &CaretOvr() const { return FCaretOvr; }
    void SetCaretOvr(const TEditCaret &v);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &v);
    const QFont &FixedFont() const { return FFixedFont; }
    void SetFixedFont(const QFont &v);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v);
    const THighlightColors &HighlightColors() const { return FHighlightColors; }
    void SetHighlightColors(const THighlightColors &v);
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool v);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int v);
    int ParaLengthLimit() const;
    void SetParaLengthLimit(int v);
    int ParaLimit() const;
    void SetParaLimit(int v);
    bool ReadOnly() const { return GetReadOnly(); }
    virtual bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int v);
    // An old form stream's single margin sets both.
    void SetMargin(int v);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle v);
    bool ScrollBarsAlways() const { return FScrollBarsAlways; }
    void SetScrollBarsAlways(bool v);
    bool ScrollPastEnd() const { return FScrollPastEnd; }
    void SetScrollPastEnd(bool v);
    bool ShowBookmarks() const { return FShowBookmarks; }
    void SetShowBookmarks(bool v);
    int TabSize() const;
    void SetTabSize(int v);
    TTabType TabType() const { return FTabType; }
    void SetTabType(TTabType v) { FTabType = v; }
    bool TrimWhiteSpace() const { return FTrimWhiteSpace; }
    void SetTrimWhiteSpace(bool v) { FTrimWhiteSpace = v; }
    int UndoBufferSize() const;
    void SetUndoBufferSize(int v);
    bool WantEnter() const { return FWantEnter; }
    void SetWantEnter(bool v) { FWantEnter = v; }
    bool WantTab() const { return FWantTab; }
    void SetWantTab(bool v) { FWantTab = v; }
    bool WordWrap() const;
    void SetWordWrap(bool v);
    bool WrapAtLeft() const { return FWrapAtLeft; }
    void SetWrapAtLeft(bool v);
    int WrapColumn() const;
    void SetWrapColumn(int v);
    bool WrapToWindow() const { return FWrapToWindow; }
    void SetWrapToWindow(bool v);

    // The controller whose key table and shared insert mode this editor uses (may be null).
    TEditController *Controller() const { return FController; }
    void SetController(TEditController *controller);

    // --- the text and the ring --------------------------------------------------------------------
    TParaList &Paragraphs() const { return *FParagraphs; }
    const std::shared_ptr<TParaList> &ParagraphsPtr() const { return FParagraphs; }
    // The list's lock for a scope. Every entry point from the user-interface thread (the view's
    // events, commands, searches, setters that re-wrap, the public edits and the public queries
    // that read the text) holds it, so that a loader thread appending to the list never meets a
    // paint, command or query half-way. Callers that read several times hold it around them all.
    TTextLock LockText() const { return TTextLock(FParagraphs); }
    TCustomEditor *PrevEditor() const { return FPrevEditor; }
    TCustomEditor *NextEditor() const { return FNextEditor; }
    // Drops this editor's own list and shows the other's, joining its ring.
    virtual void Attach(TCustomEditor &other);

    // --- view metrics (injected by the widget) and view arithmetic -----------------------------
    // Character cell and client area in pixels; re-measures the view.
    void SetMetrics(int charWidth, int lineHeight, int clientWidth, int clientHeight);
    int CharWidth() const { return FCharWidth; }
    int LineHeight() const { return FLineHeight; }
    int VisibleRows() const { return FVisibleRows; }
    int VisibleCols() const { return FVisibleCols; }
    int LeftColumn() const { return FLeftColumn; }
    int MaxLeftColumn() const;
    int ScrollScale() const;
    // Scroll-bar ranges and positions for the widget.
    void VertScrollRange(int &min, int &max) const;
    int VertScrollPos() const;
    void HorzScrollRange(int &min, int &max) const;
    // Top line for a dragged vertical thumb.
    int LineOfThumb(int thumb) const;
    // Pixel to text: the line and character column under (x, y) of the client area.
    void PointToText(int x, int y, int &line, int &column) const;
    bool CaretInView() const;

    // --- public operations ------------------------------------------------------------------------
    int GetCaretPosition(int &column) const;
    void SetCaretPosition(int line, int column);
    bool GetSelection(int &startLine, int &startCol, int &endLine, int &endCol) const;
    void SetSelection(int startLine, int startCol, bool caretAtEnd, int endCol, int endLine);
    void SelectAll(bool caretAtEnd);
    void CollapseSelection(bool toEnd);
    bool HasSelection() const { return FSelStart != FSelEnd; }
    TTextPos SelStart() const { return FSelStart; }
    TTextPos SelEnd() const { return FSelEnd; }
    int GetSelTextLen() const;
    int GetSelTextBuf(char *buffer, int size) const;
    QByteArray GetSelText() const;
    int GetTextBuf(char *buffer, int size) const;
    QByteArray GetText() const;
    int TextLength() const;
    int LineCount() const;
    int ParaCount() const;
    // At most size characters of a display line (the buffer holds size + 1 bytes).
    char *GetLine(int line, char *buffer, int size) const;
    QByteArray GetLine(int line) const;
    int LineLength(int line) const;
    int GetLineExpanded(int line, char *buffer, int size) const;
    const char *GetPara(int para, int &length) const;
    std::string GetWordAtCaret() const;
    void GetMousePosition(int &line, int &column, bool insideOnly) const;
    int TopLine() const { return FTopLine; }
    void SetTopLine(int line);
    int VisibleLines();
    int VisibleColumns();
    int InsertText(const QByteArray &text);
    void InsertTextUnlessReadOnly(const QByteArray &text);
    void DeleteAll(bool repaint);
    void Clear() { DeleteAll(true); }
    bool GetModified() const;
    void SetModified(bool v);
    bool CanUndo() const;
    bool CanRedo() const;
    virtual void Undo();
    virtual void Redo();
    virtual bool ProcessCommand(int command, char ch = 0);
    // Find and replace by the search option byte (engine/editsearch.cpp).
    bool Search(const QByteArray &text, TSearchOptions options);
    virtual int Replace(const QByteArray &text, const QByteArray &replacement, TSearchOptions options);
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    virtual void SetBookmark(int n);
    virtual void SetBookmarkAt(int n, int line, int column);
    int GetBookmark(int n, int &column) const;
    void GotoBookmark(int n);
    void ClearBookmark(int n);
    bool BookmarkIsSet(int n) const;
    int AppendParagraph(const char *text, int length);
    int AppendParagraph(const QByteArray &text) { return AppendParagraph(text.constData(), int(text.size())); }
    virtual void ScrollView(int columnDelta, int lineDelta);

    // --- caret and paragraph positions ----------------------------------------------------------
    int CaretLine() const { return FCaretLine; }
    int CaretCol() const { return FCaretCol; }
    int CaretPara() const { return FCaretPara; }
    int CaretOffset() const { return FCaretOffset; }
    TTextPos CaretPos() const { return {FCaretPara, FCaretOffset + FCaretCol}; }
    // Display column (TABs expanded) of the caret.
    int CaretDisplayColumn() const;
    // Moves the caret to a paragraph position, collapsing or extending the selection.
    void MoveCaretToPos(TTextPos pos, bool extend = false);

    // --- keyboard and focus (forwarded by the widget) --------------------------------------------
    // A key press; true when the editor consumed it.
    bool KeyDown(int qtKey, Qt::KeyboardModifiers mods, const QString &text);
    // A character message (code 32 and above types it unless the last key suppressed it).
    void KeyChar(char ch);
    void FocusIn();
    void FocusOut();
    // Raises OnShowStatus for the caret; views that defer status reports call this later.
    void ReportStatus(int line, int column) { DoOnShowStatus(line, column); }

    // --- overridable event steps -----------------------------------------------------------------
    virtual bool DoOnDrawLine(QPainter *canvas, const QRect &rect, const char *s, int len, int line,
                              int pos, int count, int hbLine, int hbCol, int heLine, int heCol);
    virtual void DoOnChange();
    virtual void DoOnError(int code);
    virtual void DoOnShowStatus(int line, int column);
    virtual void DoOnTopLineChanged(int line);
    virtual void DoOnUserCommand(int command);

protected:
    // TParaListListener: how the list's text moved.
    void ParaListChanged(const TParaChange &change, bool byThisEditor) override;
    void ParaListRewrapped() override;

private:
    friend class TEditCommands;

    // list access
    std::string_view paraView(int para) const;
    std::string_view lineView(int line) const;
    int lineToPara(int line, int &offset) const;
    TTextPos lineColToPos(int line, int col) const;
    void posToLineCol(TTextPos pos, int &line, int &col) const;
    int displayColumn(int line, int col) const;
    int columnOfDisplay(int line, int displayCol) const;
    int maxColumn(int line) const;
    bool lineEndsPara(int line) const;

    // caret, selection, view
    void setCaretLineCol(int line, int col);
    void caretToText();
    void moveCaret(int colDelta, int lineDelta, bool exact, bool extend, bool keepRow);
    void gotoLineCol(int line, int col, bool extend);
    void caretTo(int line, long long col, bool extend, bool keepRow);
    void extendSelectionTo(TTextPos caret);
    void collapseToCaret();
    void scrollCaretIntoView(bool keepRow, bool wasInView, int oldRow, bool movedDown);
    void scrollTo(int topLine, int leftColumn);
    void updateTopAnchor();
    void topFromAnchor();
    void placeCaret();
    void measure();
    void invalidateChanged();
    void resetFromParagraphs();
    void afterListChange(bool mine);
    void adjust(TTextPos &p, const TParaChange &change) const;

    // ring
    void joinRing(TCustomEditor &other);
    void leaveRing();
    void newList();
    void newList(bool wordWrap, int undoSize);

    TEditorView *FView;
    TNullEditorView FNullView;
    std::shared_ptr<TParaList> FParagraphs;
    TCustomEditor *FPrevEditor = this;
    TCustomEditor *FNextEditor = this;
    TEditController *FController = nullptr;
    std::unique_ptr<TControllerLink> FControllerLink;
    std::function<void(bool busy)> FOnLongOperation;

    bool FAutoIndent = false;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCaret FCaretIns;
    TEditCaret FCaretOvr{TEditCaret::csBlock, 0};
    QColor FColor = QColor(Qt::white);
    QFont FFixedFont;
    bool FHideSelection = true;
    THighlightColors FHighlightColors;
    bool FInsertMode = true;
    int FLeftMargin = 15;
    bool FReadOnly = false;
    int FRightMargin = 5;
    TScrollStyle FScrollBars = ssBoth;
    bool FScrollBarsAlways = false;
    bool FScrollPastEnd = false;
    bool FShowBookmarks = true;
    TTabType FTabType = ttReal;
    bool FTrimWhiteSpace = true;
    bool FWantEnter = true;
    bool FWantTab = false;
    bool FWrapAtLeft = true;
    bool FWrapToWindow = false;
    bool FSuppressChar = false;

    // view
    int FCharWidth = 8;
    int FLineHeight = 16;
    int FClientWidth = 200;
    int FClientHeight = 150;
    int FVisibleRows = 1;
    int FVisibleCols = 1;
    int FTopLine = 1;
    TTextPos FTopAnchor;  // paragraph of the top line and its offset + 1
    int FLeftColumn = 0;

    // caret
    int FCaretLine = 1;
    int FCaretCol = 1;
    int FCaretPara = 1;
    int FCaretOffset = 0;

    // selection (FSelStart never after FSelEnd); FSelCaretEnd: the caret sits at FSelEnd
    TTextPos FSelStart;
    TTextPos FSelEnd;
    bool FSelCaretEnd = true;
};
