// The text store of the editor: a chain of paragraphs with word wrap, totals and limits, ten
// markers and the undo history. Every change of the text goes through it; it records the change
// for undo, keeps the markers on their text and tells the editors that show it how positions moved.
// Paragraph numbers, display lines and character positions are 1-based.
#pragma once

#include "engine/paranode.h"
#include "engine/parapool.h"
#include "engine/undobuf.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// How positions moved after one change (the editor control applies it to its caret, selection and
// top line; the list applies it to its markers).
struct TParaChange {
    enum Kind {
        TextInserted, // Count characters inserted at (Para, Pos)
        TextDeleted,  // Count characters deleted at (Para, Pos)
        ParaSplit,    // Para split at Pos; the new paragraph starts with Count added characters
        ParaInserted, // a new paragraph now numbered Para
        ParaDeleted,  // paragraph Para removed
        ParaJoined,   // paragraph Para + 1 appended to Para at Pos
        TextReplaced, // Count characters at (Para, Pos) replaced by as many: nothing moves
        // The text from (Para, Pos) up to (EndPara, EndPos) replaced by text that ends at
        // (NewEndPara, NewEndPos): what followed the old end follows the new one
        RegionReplaced,
    };
    Kind Type;
    int Para;
    int Pos;
    int Count;
    int EndPara = 0;
    int EndPos = 0;
    int NewEndPara = 0;
    int NewEndPos = 0;
};

// Moves (para, pos) by a change. For a marker (isMarker) a position whose text was deleted is
// cleared: the function returns false. An editor position there moves to the deletion point
// instead (and to (Para, 1) for a deleted paragraph; the editor clamps it to ParaCount); inside a
// replaced region it moves behind the new text, as it would after a delete and an insert there.
bool AdjustPosition(const TParaChange &change, int &para, int &pos, bool isMarker);

// An editor that shows a paragraph list.
class TParaListListener {
public:
    virtual ~TParaListListener() = default;
    // One change of the text; byThisEditor when the editor made it (it then keeps its own caret).
    virtual void ParaListChanged(const TParaChange &change, bool byThisEditor) = 0;
    // The whole text was re-wrapped: recompute display positions from paragraph positions.
    virtual void ParaListRewrapped() = 0;
};

struct TMarker {
    int Para = 0; // (0, 0): unset
    int Pos = 0;
};

class TParaList {
public:
    static constexpr int MarkerCount = 10;

    TParaList(TParaListListener *owner, bool wordWrap, int undoBufferSize);
    virtual ~TParaList();
    TParaList(const TParaList &) = delete;
    TParaList &operator=(const TParaList &) = delete;

    // --- the editors showing the list (not owned), in ring order ---
    TParaListListener *Owner() const { return FOwner; }
    void SetOwner(TParaListListener *owner) { FOwner = owner; }
    void AddListener(TParaListListener *editor);
    void RemoveListener(TParaListListener *editor);
    // Shown while a long re-wrap runs (true at the start, false at the end, even on failure).
    std::function<void(bool busy)> OnLongOperation;

    // --- the lock a loader thread and the user-interface thread take around every use ---
    // The loader holds it for each appended paragraph (TParaListSink); the user-interface thread
    // holds it through a TTextLock around every paint, command and query of the editors that show
    // the list (recursive: entry points nest). Nothing in this class takes it.
    using TMutex = std::recursive_timed_mutex;
    TMutex &Lock() { return FLock; }
    // For readers that have the list but not its editor (printing); an editor's LockText()
    // also keeps the list alive.
    std::unique_lock<TMutex> Locked() { return std::unique_lock<TMutex>(FLock); }

    // --- editing; each returns 0 or an error code (263..268) and changes nothing on error ---
    // Appends a paragraph before the last (empty) one; no undo, not marked modified.
    int AppendPara(const char *text, int length, bool trim);
    // The appends of a load have ended: the memory made ready for more of them that they did not
    // take goes back to the system (TParaPool::GiveBackUnusedPages).
    void AppendsEnded() noexcept { FPool.GiveBackUnusedPages(); }
    int InsertText(TParaListListener *editor, int para, int count, const char *text, int pos);
    int DeleteText(TParaListListener *editor, int para, int count, int pos);
    int ReplaceText(TParaListListener *editor, int para, int newCount, const char *newText, int oldCount, int pos);
    // Inserts text that may hold line ends (CR, LF, CR LF) as one undo group; para and pos move
    // behind the inserted text.
    int InsertParaText(TParaListListener *editor, int &para, const char *text, int length, int &pos);
    // Enter: splits para at pos; indent (columns) becomes the number of indent characters inserted.
    int SplitPara(TParaListListener *editor, int para, bool trim, int &indent, int indentTabSize, int pos);
    // Appends the next paragraph at pos (at least the end of para) and removes it; 266 when too long.
    int JoinWithNext(TParaListListener *editor, int para, int pos);
    int InsertParaBefore(TParaListListener *editor, int para, int length, const char *text);
    int InsertParaAfter(TParaListListener *editor, int para, int length, const char *text);
    int DeletePara(TParaListListener *editor, int para);
    // Deletes from (fromPara, fromPos) up to, not including, (toPara, toPos) as one undo group.
    int DeleteRegion(TParaListListener *editor, int fromPara, int fromPos, int toPara, int toPos);
    // Replaces the text from (fromPara, fromPos) up to, not including, (toPara, toPos) by text
    // (line ends as InsertParaText takes them, and like there the blanks that end the first new
    // paragraph go when the region starts inside a paragraph and the text holds a line end) in one
    // pass: the new paragraphs are made together and spliced in at once, and the panes hear of one
    // change. One undo group; when that group could not fit the undo buffer at all, the history
    // goes (as any record too large for it makes it go) and the old paragraphs' memory is handed
    // to the new ones. Nothing changes on a refusal (263, 266, 267, 268). endPara and endPos tell
    // where the new text ends.
    int ReplaceRegion(TParaListListener *editor, int fromPara, int fromPos, int toPara, int toPos, const char *text,
                      int length, int &endPara, int &endPos);
    // Changes the bytes from (fromPara, fromPos) up to (toPara, toPos) where they are stored: map
    // gets the region's part of each paragraph in turn, to change in place without changing their
    // number (first: the part that starts the region). Nothing moves; the changed paragraphs are
    // re-wrapped in the same pass unless keepsLines (map changes no byte that decides where display
    // lines break: blanks, TABs, hyphens, zero bytes). One undo group of old and new bytes, or,
    // when that could not fit the undo buffer, the history goes as with ReplaceRegion.
    using TByteMap = std::function<void(char *bytes, int count, bool first)>;
    int TransformRegion(TParaListListener *editor, int fromPara, int fromPos, int toPara, int toPos,
                        const TByteMap &map, bool keepsLines);
    // Replaces paragraphs fromPara..toPara, whole, by what a rewrite makes of them, reading each
    // old paragraph once per pass and making the new ones as they come, with no copy of the whole
    // old or new text: first a pass that only measures the new paragraphs (a refusal, 263, 266,
    // 267 or 268, then changes nothing), then the pass that makes them. Without an undo record
    // (the group could not fit the undo buffer; the history goes, as with ReplaceRegion) each old
    // paragraph's memory goes back to the pool a few hundred kilobytes after it was read, for the
    // new ones to take: the text is never held twice. Undone in one step as ReplaceRegion's change
    // otherwise. When memory runs short without a record, the old paragraphs not yet read stay
    // behind the new ones made so far (263). endPara and endPos tell where the new text ends.
    struct TParaSink {
        virtual ~TParaSink() = default;
        virtual void Para(const char *text, int length) = 0;
    };
    struct TParaRewrite {
        virtual ~TParaRewrite() = default;
        // Before each pass: the rewrite starts again from nothing.
        virtual void Begin() {}
        // The next old paragraph (last: the region's last): its new paragraphs, any number, go to
        // out; a new one may take several old ones (it is then written in a later call, or by End).
        virtual void Para(const char *text, int length, bool last, TParaSink &out) = 0;
        virtual void End(TParaSink &out) { (void)out; }
    };
    // The region becomes one empty paragraph when the rewrite writes none.
    int RewriteRegion(TParaListListener *editor, int fromPara, int toPara, TParaRewrite &rewrite, int &endPara,
                      int &endPos);
    // Puts paragraphs fromPara..toPara in a new order: paragraph fromPara + i becomes the one that
    // was fromPara + order[i] (order: a permutation of 0 .. toPara - fromPara). The paragraphs end
    // up one behind another in memory in their new order, as a replace makes them; the panes hear
    // of one change. Undone in one step as ReplaceRegion's change when that fits the undo buffer,
    // else the history goes as there, and the nodes move into the memory they leave, one stretch
    // at a time. 263 when memory ran short (paragraphs not yet released then keep their place in
    // memory; any that could not be made again are lost). The order's memory goes as soon as it
    // has been read.
    int ReorderRegion(TParaListListener *editor, int fromPara, int toPara, std::vector<uint32_t> order);
    // Replays one undo group backwards / forwards; para and pos tell where the caret belongs.
    int UndoGroup(TParaListListener *editor, int &para, int &pos);
    int RedoGroup(TParaListListener *editor, int &para, int &pos);
    bool CanUndo() const { return FUndoBuffer->CanUndo(); }
    bool CanRedo() const { return FUndoBuffer->CanRedo(); }
    // An operation of several changes opens a group (TUndoGroup) so that one undo reverses it.
    bool BeginGroup() { return FUndoBuffer->BeginGroup(); }
    void EndGroup(bool previous) { FUndoBuffer->EndGroup(previous); }
    // Records where the caret belongs inside a group.
    void RecordCaret(int para, int pos);

    // --- queries ---
    TParaNode *First() const { return FFirst; }
    TParaNode *Last() const { return FLast; }
    // Node of paragraph n, null outside 1..ParaCount.
    TParaNode *FindPara(int n);
    // The nodes of paragraphs first .. first + count - 1 (cut to 1..ParaCount), in order, as the
    // stretches of consecutive entries the index keeps them in. A reader walking them knows the
    // nodes ahead of the one it reads and can ask for their memory early, which following the
    // chain's links cannot. Valid until the list changes; reading through them changes nothing,
    // so several threads may share them while the list is locked.
    using TNodeSpan = std::span<const TParaNodePtr>;
    std::vector<TNodeSpan> NodeSpans(int first, int count);
    // Node holding display line n with the line's text; null outside 1..LineCount.
    TParaNode *FindLine(int n, const char *&text, int &length);
    int ParaToLine(int para, int pos, int &column);
    int LineToPara(int line, int &offset);
    int ParaLength(int n);
    int LineLength(int n);
    int LineWidth(int n);
    // Column rules on display line `line` with TabSize.
    int ColumnOfPosition(int line, int pos);
    int PositionOfColumn(int line, int column);
    int CheckLimits(int para, int newParas, int bytes);
    // The whole text with `separator` between paragraphs.
    std::string Text(const std::string &separator = "\r\n") const;

    int ParaCount() const { return FParaCount; }
    int ByteCount() const { return FByteCount; }
    int LineCount() const { return FLineCount; }
    int ChangedFirst() const { return FChangedFirst; }
    int ChangedLast() const { return FChangedLast; }

    // --- settings ---
    int ParaLimit() const { return FParaLimit; }
    int ByteLimit() const { return FByteLimit; }
    int ParaLengthLimit() const { return FParaLengthLimit; }
    bool WordWrap() const { return FWordWrap; }
    int WrapColumn() const { return FWrapColumn; }
    int TabSize() const { return FTabSize; }
    // The wrap column the nodes get: WrapColumn with word wrap on, no wrap otherwise.
    int EffectiveWrapColumn() const { return FWordWrap ? FWrapColumn : NoWrapColumn; }
    void SetWordWrap(bool on);
    void SetWrapColumn(int column);
    void SetTabSize(int size);
    void SetParaLimit(int limit) { FParaLimit = limit; }
    void SetByteLimit(int limit) { FByteLimit = limit; }
    void SetParaLengthLimit(int limit);
    void RewrapAll();

    bool Modified() const { return FModified; }
    // Clearing the flag (after a save) marks every undo record as made on a modified text.
    void SetModified(bool on);

    // --- undo history ---
    TUndoBuffer &UndoBuffer() { return *FUndoBuffer; }
    // Replaces the history by an empty one of the given size.
    void NewUndoBuffer(int size);
    // The editor's UndoBufferSize: a new buffer only when the size changes.
    void SetUndoBufferSize(int size);
    bool InUndo() const { return FInUndo; }

    // --- markers 0..9 (other numbers are ignored) ---
    void SetBookmark(int n, int para, int pos);
    // By display line and column; false (nothing set) when the column would place the marker past
    // the longest paragraph the list allows.
    bool SetBookmarkAtLine(int n, int line, int column);
    void ClearBookmark(int n) { SetBookmark(n, 0, 0); }
    bool GetBookmark(int n, int &para, int &pos) const;
    const TMarker &Marker(int n) const { return FMarkers[n]; }
    bool AdjustMarkers() const { return FAdjustMarkers; }

private:
    // A run of consecutive nodes; its pointers live in the pool beside the nodes.
    struct Chunk {
        explicit Chunk(TParaPool &pool) : Nodes(TPoolAllocator<TParaNodePtr>(pool)) {}
        std::vector<TParaNodePtr, TPoolAllocator<TParaNodePtr>> Nodes;
        int Lines = 0;
    };
    struct Loc {
        int Chunk;
        int Index;
        int BasePara; // paragraphs before the chunk
        int BaseLine; // display lines before the chunk
    };
    Loc locate(int para);
    Loc locateLine(int line);
    void seekChunk(int target, bool byLine);
    int firstLineOf(int para);
    void invalidateCursor() { FCurNode = nullptr; }
    void lineCountChanged(int para, int delta);
    // Drops the undo history before a change whose group could never fit the buffer.
    void discardUndo();
    // The totals after a region of paragraphs gave way to others; the change runs from changedFirst
    // to the end, and the text is modified.
    void regionReplaced(int paraDelta, int lineDelta, long long byteDelta, int changedFirst);
    // Records a region replace for undo: the `made` new nodes that follow `before` (or start the
    // list), and the old ones, which the record takes.
    void recordRegionReplace(const TParaNode *before, int fromPara, int made, std::vector<TParaNodePtr> &old,
                             int endPara, int endPos);
    // Puts the nodes in the place of chunks [first, last] of the index, in chunks of the usual size.
    void rechunk(int first, int last, std::vector<TParaNodePtr> &nodes);
    // Adds a node to the chunks being made for the index, starting a chunk at the usual size: a
    // region's new nodes go straight into their chunks as they are made.
    void appendToChunks(std::vector<Chunk> &made, TParaNodePtr node);
    // Links a new node into the chain behind prev (first, with none) and makes it prev.
    void linkBehind(TParaNode *&prev, TParaNode *node);
    // Ends the chain of a region made anew: its last node (none: the region is empty and what
    // came before it) is followed by after (none: the list's end).
    void closeChain(TParaNode *last, TParaNode *after);
    // ReorderRegion without a record: moves the region's nodes (taken out of the index, owned by
    // their entries, which stand in the new order; each old node's back link holds the index of
    // its entry, and firstOld starts their old chain) into memory in their new order (see there),
    // linking each behind prev and adding it to the chunks being made; keeps the totals. Returns
    // how many paragraphs the region now has.
    int placeInOrder(std::vector<uintptr_t> &region, TParaNode *firstOld, TParaNode *&prev, std::vector<Chunk> &made,
                     int &err);
    void linkAt(int para, TParaNodePtr node);
    // Links a node kept by an undo record back in, wrapped for today's settings: the wrap column,
    // word wrap or tab size may have changed since the node left the list.
    void relinkAt(int para, TParaNodePtr node);
    TParaNodePtr unlinkAt(int para);
    TParaNodePtr makeNode(const char *text, int length, int &err);
    // Makes sure a node can be added before the last one without allocating; false when short of memory.
    bool roomAtEnd();
    void changed(TParaListListener *editor, const TParaChange &change);
    void setChanged(int para, int first, int last, bool lineCountChanged);

    // Raw steps: change the text, keep totals, record (unless replaying), adjust.
    int doInsertText(TParaListListener *editor, int para, int pos, const char *text, int count);
    int doDeleteText(TParaListListener *editor, int para, int pos, int count);
    int doReplaceText(TParaListListener *editor, int para, int pos, int oldCount, const char *newText, int newCount);
    int doInsertPara(TParaListListener *editor, int para, const char *text, int length, TUndoKind kind);
    void doDeletePara(TParaListListener *editor, int para);

    // First member: it must outlive the chunks and the undo records that own its nodes.
    TParaPool FPool;
    TParaListListener *FOwner;
    std::vector<TParaListListener *> FListeners;
    TMutex FLock;

    std::vector<Chunk> FChunks;
    TParaNode *FFirst = nullptr;
    TParaNode *FLast = nullptr;
    // Cached position: a node, its paragraph number and its first display line.
    TParaNode *FCurNode = nullptr;
    int FCurPara = 0;
    int FCurLine = 0;
    int FCurLineInPara = 1;
    // Cached chunk for locate().
    int FCacheChunk = 0;
    int FCacheBasePara = 0;
    int FCacheBaseLine = 0;

    int FParaCount = 0;
    int FByteCount = 0;
    int FLineCount = 0;
    int FParaLimit = INT_MAX;
    int FByteLimit = INT_MAX;
    int FParaLengthLimit = MaxParaLength;
    bool FWordWrap;
    int FWrapColumn = 80;
    int FTabSize = 8;
    bool FModified = false;
    bool FAdjustMarkers = true;
    TMarker FMarkers[MarkerCount];
    std::unique_ptr<TUndoBuffer> FUndoBuffer;
    bool FInUndo = false;
    int FChangedFirst = 1;
    int FChangedLast = 1;
};

// Keeps one undo group open for its lifetime: every change made meanwhile is undone in one step.
// Nested guards join the outermost group. With `ownStep` the next change after the group starts
// a step of its own even where it would continue the group's last record (typing, Del).
class TUndoGroup {
public:
    explicit TUndoGroup(TParaList &list, bool ownStep = false)
        : FList(list), FPrevious(list.BeginGroup()), FOwnStep(ownStep)
    {
    }
    ~TUndoGroup()
    {
        FList.EndGroup(FPrevious);
        if (FOwnStep)
            FList.UndoBuffer().CloseStep();
    }
    TUndoGroup(const TUndoGroup &) = delete;
    TUndoGroup &operator=(const TUndoGroup &) = delete;

private:
    TParaList &FList;
    const bool FPrevious;
    const bool FOwnStep;
};

// The user-interface thread's hold on a list that a loader thread may be filling: the list's lock
// for the guard's lifetime. It keeps the list alive too, so a handler that closes the window (and
// frees the editors) inside the guard cannot leave it unlocking freed memory.
class TTextLock {
public:
    explicit TTextLock(std::shared_ptr<TParaList> list) : FList(std::move(list)), FLock(FList->Lock()) {}
    TTextLock(TTextLock &&) = default;
    TTextLock(const TTextLock &) = delete;
    TTextLock &operator=(const TTextLock &) = delete;

private:
    std::shared_ptr<TParaList> FList; // declared first, so released only after the unlock
    std::unique_lock<TParaList::TMutex> FLock;
};
