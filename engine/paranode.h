// One paragraph of the text store: its bytes (zero-terminated) and the table of its display lines,
// i.e. where word wrap breaks it on screen.
#pragma once

#include <cstdint>
#include <memory>

// Wrap column meaning "do not wrap": a paragraph is then always one display line.
inline constexpr int NoWrapColumn = 0x7FFFFFFF;
// Longest paragraph a node can hold (positions and lengths stay within 16 bits).
inline constexpr int MaxParaLength = 32767;

class TParaNode {
public:
    // Copies n characters and wraps them at wrapColumn. Throws EOutOfMemory when memory is short.
    TParaNode(const char *text, int n, int wrapColumn, int tabSize);
    TParaNode(const TParaNode &) = delete;
    TParaNode &operator=(const TParaNode &) = delete;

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
    // Removes trailing blanks; returns how many. Call Wrap afterwards.
    int TrimTrailing();
    // Blanks that end the first n characters.
    int CountTrailingBlanks(int n) const;
    // Start and length of display line k (1-based); the empty string outside 1..LineCount.
    const char *GetLine(int k, int &length) const;
    // Display line (1-based) holding position p, and p's column within that line.
    int PosToLine(int p, int &column) const;

    // The characters, zero-terminated ("" when the paragraph never had text).
    const char *Text() const { return FText ? FText.get() : ""; }
    int Length() const { return FLength; }
    int LineCount() const { return FLineCount; }
    // 0-based offset where display line k+1 starts; entry 0 is 0.
    int LineStart(int k) const { return LineStarts()[k]; }
    const uint16_t *LineStarts() const { return FHeapLines ? FHeapLines.get() : FInlineLines; }
    int TextSize() const { return FTextSize; }
    int LineSlots() const { return FLineSlots; }

    // Chain links, kept by the paragraph list (not owning).
    TParaNode *Next = nullptr;
    TParaNode *Prev = nullptr;

private:
    static constexpr int InlineSlots = 4;
    uint16_t *starts() { return FHeapLines ? FHeapLines.get() : FInlineLines; }
    bool growText(int bytes);
    bool growLines(int entries);
    void reserveLinesFor(int wrapColumn);
    int findBreak(int s, int fit) const;
    int lineFit(int s, int wrapColumn, int tabSize, bool hasTab) const;
    // Re-wraps after the bytes at [e, e + oldLen) became newLen others.
    void rewrap(int e, int oldLen, int newLen, int wrapColumn, int tabSize, int &firstLine, int &lastLine);

    std::unique_ptr<char[]> FText;
    // Short line tables live inside the node; longer ones on the heap.
    std::unique_ptr<uint16_t[]> FHeapLines;
    uint16_t FInlineLines[InlineSlots] = {0, 0, 0, 0};
    int32_t FLineCount = 1;
    uint16_t FTextSize = 0;
    uint16_t FLength = 0;
    uint16_t FLineSlots = InlineSlots;
};
