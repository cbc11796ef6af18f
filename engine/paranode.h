// One paragraph of the text store: its bytes (zero-terminated) and the table of its display lines,
// i.e. where word wrap breaks it on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TParaNode;
class TParaPool;

// Frees a node the way it was obtained: back to its list's pool, or to the heap (Create without a
// pool, or new).
struct TParaNodeDeleter {
    void operator()(TParaNode *node) const noexcept;
};
using TParaNodePtr = std::unique_ptr<TParaNode, TParaNodeDeleter>;

// Wrap column meaning "do not wrap": a paragraph is then always one display line.
inline constexpr int NoWrapColumn = 0x7FFFFFFF;
// Longest paragraph a node can hold (positions and lengths stay within 16 bits).
inline constexpr int MaxParaLength = 32767;

class TParaNode {
public:
    // Copies n characters and wraps them at wrapColumn. Throws EOutOfMemory when memory is short.
    TParaNode(const char *text, int n, int wrapColumn, int tabSize);
    // The same, with the node and its first text buffer in one piece of the pool (of the heap
    // when pool is null): one allocation per paragraph. The pool must outlive the node.
    static TParaNodePtr Create(TParaPool *pool, const char *text, int n, int wrapColumn, int tabSize);
    TParaNode(const TParaNode &) = delete;
    TParaNode &operator=(const TParaNode &) = delete;
    // A node like `from` (text, display lines, the same pool) in a new piece of that pool, with no
    // re-wrap: the text it had grown onto the heap goes with it. `from` is left holding nothing
    // but its piece, for its owner to release. Throws EOutOfMemory (`from` is then as it was).
    static TParaNodePtr MoveOut(TParaNode &from);

    // Recomputes the display lines from scratch.
    void Wrap(int wrapColumn, int tabSize);

    // All edits take 1-based positions and report the first and last display line they changed.
    // Inserts count characters before position p; p beyond Length + 1 pads with blanks first.
    // Returns 0, 263 (no memory) or 268 (the paragraph would pass MaxParaLength); on error nothing
    // changes.
    int InsertText(const char *text, int count, int p, int wrapColumn, int tabSize, int &firstLine, int &lastLine);
    // Removes count characters at p (cut at the end); nothing when p is beyond the end.
    void DeleteText(int p, int count, int wrapColumn, int tabSize, int &firstLine, int &lastLine);
    // Replaces oldCount characters at p by newCount others (p at most Length + 1).
    // Returns 0, 263 or 268; on error nothing changes.
    int ReplaceText(int p, int oldCount, const char *newText, int newCount, int wrapColumn, int tabSize,
                    int &firstLine, int &lastLine);
    // Lets change alter the count bytes at position p where they are stored (none added or
    // removed), then re-wraps unless keepsLines (the change keeps every blank, TAB, hyphen and zero
    // byte, which decide where display lines break, and the width of every character). With `old`
    // the bytes from before are kept there and the result tells whether any byte changed;
    // without, it is true.
    bool ChangeInPlace(int p, int count, const std::function<void(char *bytes, int count)> &change, std::string *old,
                       bool keepsLines, int wrapColumn, int tabSize);
    // Removes trailing blanks; returns how many. Call Wrap afterwards.
    int TrimTrailing();
    // Blanks that end the first n characters.
    int CountTrailingBlanks(int n) const;
    // Start and length of display line k (1-based); the empty string outside 1..LineCount.
    const char *GetLine(int k, int &length) const;
    // Display line (1-based) holding position p, and p's column within that line.
    int PosToLine(int p, int &column) const;

    // The characters, zero-terminated ("" when the paragraph never had text).
    const char *Text() const
    {
        const char *t = data();
        return t ? t : "";
    }
    int Length() const { return FLength; }
    int LineCount() const { return FLineCount; }
    // 0-based offset where display line k+1 starts; entry 0 is 0.
    int LineStart(int k) const { return LineStarts()[k]; }
    const uint16_t *LineStarts() const { return FHeap && FHeap->Lines ? FHeap->Lines.get() : FInlineLines; }
    // Bytes the text buffer holds (the characters and their zero fit in it).
    int TextSize() const { return FHeap && FHeap->Text ? FHeap->TextSize : FInlineSize; }
    // Bytes the node's piece takes from its pool (0 for a node of the heap).
    size_t PoolBytes() const { return FPool ? pieceSize() : 0; }
    int LineSlots() const { return FHeap && FHeap->Lines ? FHeap->LineSlots : InlineSlots; }

    // Chain links, kept by the paragraph list (not owning).
    TParaNode *Next = nullptr;
    TParaNode *Prev = nullptr;

private:
    friend struct TParaNodeDeleter;
    static constexpr int InlineSlots = 4;
    struct THeapParts;
    struct InPlace {};
    TParaNode(InPlace, TParaPool *pool, const char *text, int n, int wrapColumn, int tabSize);
    struct Moved {};
    TParaNode(Moved, TParaNode &from);
    // Bytes that hold n characters when a node is made: the smallest multiple of 8 above n.
    static int initialTextSize(int n) { return n > 0 ? (n + 8) & ~7 : 0; }
    // The text buffer: grown text on the heap, else the one made with the node, if any.
    char *data() { return FHeap && FHeap->Text ? FHeap->Text.get() : FInlineSize ? inlineText() : nullptr; }
    const char *data() const { return const_cast<TParaNode *>(this)->data(); }
    // The first buffer of a node made by Create follows the node in the same piece.
    char *inlineText() { return reinterpret_cast<char *>(this) + sizeof(TParaNode); }
    size_t pieceSize() const { return sizeof(TParaNode) + FInlineSize; }
    uint16_t *starts() { return FHeap && FHeap->Lines ? FHeap->Lines.get() : FInlineLines; }
    // The heap part, made at its first use; null when memory is short.
    THeapParts *heap() noexcept;
    bool growText(int bytes);
    bool growLines(int entries);
    void reserveLinesFor(int wrapColumn);
    int findBreak(int s, int fit) const;
    int lineFit(int s, int wrapColumn, int tabSize, bool hasTab) const;
    // Re-wraps after the bytes at [e, e + oldLen) became newLen others.
    void rewrap(int e, int oldLen, int newLen, int wrapColumn, int tabSize, int &firstLine, int &lastLine);

    TParaPool *FPool = nullptr; // where the node's piece came from (null: the heap)
    // A text grown past the buffer the node was made with, and a line table longer than the
    // node's own, live on the heap. Few paragraphs have either, so the node holds one pointer to
    // both rather than two pointers and their sizes: a loaded text is mostly nodes.
    struct THeapParts
    {
        std::unique_ptr<char[]> Text;
        std::unique_ptr<uint16_t[]> Lines;
        uint16_t TextSize = 0;
        uint16_t LineSlots = 0;
    };
    std::unique_ptr<THeapParts> FHeap;
    uint16_t FInlineLines[InlineSlots] = {0, 0, 0, 0};
    uint16_t FLineCount = 1; // a paragraph of MaxParaLength characters has fewer lines than this holds
    uint16_t FLength = 0;
    uint16_t FInlineSize = 0; // bytes of text that follow the node in its piece
};
static_assert(sizeof(TParaNode) % 8 == 0, "the text after a node must keep the next piece aligned");
static_assert(sizeof(TParaNode) <= 48, "every paragraph pays for the node's size");
