/*
 * Keeps one paragraph's bytes and the table of offsets where its display lines start, and keeps
 * that table current through edits. A node made by Create carries its first text buffer right
 * after itself in one pool or heap piece. Text that outgrows that buffer, and a line table longer
 * than the four inline slots, move to a heap part made on first need; data() and starts() pick
 * whichever is in use. Each edit moves the bytes first and then calls rewrap. rewrap recomputes
 * lines from just before the edit until the breaks meet the old ones shifted, or to the end, and
 * reports the changed range. Wrap rebuilds the whole table.
 */
#include "engine/paranode.h"

#include "engine/ansi.h"
#include "engine/editerrors.h"
#include "engine/parapool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A zero, negative or NoWrapColumn width keeps the paragraph on one display line.
inline bool noWrap(int wrapColumn) { return wrapColumn <= 0 || wrapColumn == NoWrapColumn; }
// For example, roundUp(17, 16) is 32 and roundUp(32, 16) stays 32.
inline int roundUp(int n, int step) { return (n + step - 1) / step * step; }

} // namespace

TParaNode::TParaNode(const char *text, int n, int wrapColumn, int tabSize)
{
    // Characters past MaxParaLength are dropped, so every offset fits the uint16_t fields.
    n = std::clamp(n, 0, MaxParaLength);
    if (n > 0) {
        const int size = initialTextSize(n);
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(size)]);
        if (!buffer)
            throw EOutOfMemory();
        std::memcpy(buffer.get(), text, size_t(n));
        buffer[n] = 0;
        // If the heap part cannot be made, the unique_ptr frees the buffer before the throw.
        THeapParts *parts = heap();
        if (!parts)
            throw EOutOfMemory();
        parts->Text = std::move(buffer);
        parts->TextSize = uint16_t(size);
        FLength = uint16_t(n);
    }
    Wrap(wrapColumn, tabSize);
}

// Create has already clamped n, so FLength and FInlineSize take it unchecked.
TParaNode::TParaNode(InPlace, TParaPool *pool, const char *text, int n, int wrapColumn, int tabSize)
    : FPool(pool), FLength(uint16_t(n)), FInlineSize(uint16_t(initialTextSize(n)))
{
    if (n > 0) {
        char *t = inlineText();
        std::memcpy(t, text, size_t(n));
        // Zero the rest too, so that no byte of the piece is left undefined.
        std::memset(t + n, 0, size_t(FInlineSize - n));
    }
    Wrap(wrapColumn, tabSize);
}

TParaNode::TParaNode(Moved, TParaNode &from)
    : FPool(from.FPool), FHeap(std::move(from.FHeap)), FLineCount(from.FLineCount), FLength(from.FLength),
      FInlineSize(from.FInlineSize)
{
    // The line table may still be the inline one, which the move of FHeap does not carry.
    std::memcpy(FInlineLines, from.FInlineLines, sizeof FInlineLines);
    // The new piece has the same FInlineSize, so the first buffer copies byte for byte.
    if (FInlineSize > 0)
        std::memcpy(inlineText(), from.inlineText(), FInlineSize);
}

TParaNodePtr TParaNode::MoveOut(TParaNode &from)
{
    // The new piece has the same size, so the deleter later releases both pieces by the same
    // count.
    const size_t bytes = from.pieceSize();
    void *piece = nullptr;
    try {
        piece = from.FPool ? from.FPool->Allocate(bytes) : ::operator new(bytes);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    return TParaNodePtr(new (piece) TParaNode(Moved{}, from)); // takes nothing that can throw
}

TParaNodePtr TParaNode::Create(TParaPool *pool, const char *text, int n, int wrapColumn, int tabSize)
{
    n = std::clamp(n, 0, MaxParaLength);
    const size_t bytes = sizeof(TParaNode) + size_t(initialTextSize(n));
    void *piece = nullptr;
    try {
        piece = pool ? pool->Allocate(bytes) : ::operator new(bytes);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    try {
        // Wrap may throw EOutOfMemory from growLines; the piece then goes back where it came from,
        // with the same byte count.
        return TParaNodePtr(new (piece) TParaNode(InPlace{}, pool, text, n, wrapColumn, tabSize));
    } catch (...) {
        if (pool)
            pool->Release(piece, bytes);
        else
            ::operator delete(piece);
        throw;
    }
}

void TParaNodeDeleter::operator()(TParaNode *node) const noexcept
{
    // Pool and size are read before the destructor ends the node's lifetime.
    TParaPool *pool = node->FPool;
    const size_t bytes = node->pieceSize();
    node->~TParaNode();
    if (pool)
        pool->Release(node, bytes);
    else
        ::operator delete(node);
}

TParaNode::THeapParts *TParaNode::heap() noexcept
{
    if (!FHeap)
        FHeap.reset(new (std::nothrow) THeapParts);
    return FHeap.get();
}

bool TParaNode::growText(int bytes)
{
    if (bytes <= TextSize())
        return true;
    const int size = roundUp(bytes, 16);
    // Any old heap buffer is freed only when parts->Text is replaced below, after the copy.
    std::unique_ptr<char[]> grown(new (std::nothrow) char[size_t(size)]);
    if (!grown)
        return false;
    if (const char *t = data())
        std::memcpy(grown.get(), t, size_t(FLength) + 1);
    else
        grown[0] = 0;
    // A first buffer inside the node's piece stays unused until the node goes.
    THeapParts *parts = heap();
    if (!parts)
        return false;
    parts->Text = std::move(grown);
    parts->TextSize = uint16_t(size);
    return true;
}

bool TParaNode::growLines(int entries)
{
    const int held = LineSlots();
    if (entries <= held)
        return true;
    // Grow by half again at least, so that wrapping a long paragraph at a narrow column does
    // not copy the table for every eighth line.
    int count = roundUp(std::max({entries, held + held / 2, 8}), 8);
    // The cap is 65528. A paragraph needing more entries than that gets EOutOfMemory rather than a
    // truncated table.
    count = std::min(count, 65535 & ~7);
    if (count < entries)
        throw EOutOfMemory();
    // The value-initialised tail is zero; only the held entries are copied over it.
    std::unique_ptr<uint16_t[]> grown(new (std::nothrow) uint16_t[size_t(count)]());
    if (!grown)
        throw EOutOfMemory();
    std::memcpy(grown.get(), LineStarts(), sizeof(uint16_t) * size_t(held));
    THeapParts *parts = heap();
    if (!parts)
        throw EOutOfMemory();
    parts->Lines = std::move(grown);
    parts->LineSlots = uint16_t(count);
    return true;
}

void TParaNode::reserveLinesFor(int wrapColumn)
{
    const int q = FLength / wrapColumn;
    // This estimates the line count with a fifth to spare. For example, 1000 bytes at column 80
    // gives q = 12 and reserves 14 slots. Callers have already ruled out a zero column.
    const int c = q + q / 5;
    if (c > LineSlots())
        growLines(std::min(c, 65528));
}

int TParaNode::lineFit(int s, int wrapColumn, int tabSize, bool hasTab) const
{
    // Without a TAB each byte takes one column, so exactly wrapColumn bytes fit and CharsThatFit
    // is skipped.
    return hasTab ? CharsThatFit(data() + s, FLength - s, wrapColumn, tabSize) : wrapColumn;
}

int TParaNode::findBreak(int s, int fit) const
{
    const char *t = data();
    const int end = s + fit;
    // The rest of the paragraph fits, so there is no break.
    if (end >= FLength)
        return FLength;
    // The scan starts at the first byte that does not fit. In "hello world" with s = 0 and fit =
    // 10, q = 10 is 'd' and q = 5 is a blank. The blanks are then skipped, so 6 is returned and
    // "hello " stays on the first line.
    for (int q = end; q >= s; --q) {
        if (IsBlank(t[q]) || t[q] == '-') {
            int r = t[q] == '-' ? q + 1 : q;
            while (r < FLength && IsBlank(t[r]))
                ++r;
            return r;
        }
    }
    // There is no blank or hyphen in reach, so the word is cut at the column.
    return end;
}

void TParaNode::Wrap(int wrapColumn, int tabSize)
{
    FLineCount = 1;
    uint16_t *st = starts();
    st[0] = 0;
    if (noWrap(wrapColumn) || FLength == 0)
        return;
    reserveLinesFor(wrapColumn);
    // The text is searched once here so that lineFit can skip CharsThatFit for every line of a
    // paragraph without TABs.
    const bool hasTab = std::memchr(data(), '\t', FLength) != nullptr;
    int s = 0;
    int n = 1;
    int fit = lineFit(0, wrapColumn, tabSize, hasTab);
    while (FLength - s > fit) {
        const int b = findBreak(s, fit);
        // Only blanks remain after the break, and they stay on the current line.
        if (b >= FLength)
            break;
        growLines(n + 1);
        // growLines may have moved the table, so starts() is read again rather than reusing st.
        starts()[n++] = uint16_t(b);
        // The count is kept current so that, if a later growLines throws, it matches the starts
        // already written.
        FLineCount = uint16_t(n);
        s = b;
        fit = lineFit(s, wrapColumn, tabSize, hasTab);
    }
    FLineCount = uint16_t(n);
    if (n < LineSlots())
        starts()[n] = 0;
}

void TParaNode::rewrap(int e, int oldLen, int newLen, int wrapColumn, int tabSize, int &firstLine, int &lastLine)
{
    const int d = newLen - oldLen;
    if (noWrap(wrapColumn) || FLength == 0) {
        FLineCount = 1;
        starts()[0] = 0;
        firstLine = lastLine = 1;
        return;
    }
    // The line that held the edit, by the old table (text before e did not change).
    const uint16_t *st = LineStarts();
    const int oldCount = FLineCount;
    // lIdx is the 0-based old line holding e: the last start not above e. e is clamped to 65535 to
    // compare as uint16_t.
    int lIdx = int(std::upper_bound(st, st + oldCount, uint16_t(std::min(e, 65535))) - st) - 1;
    lIdx = std::max(lIdx, 0);
    const int k0 = std::max(lIdx - 1, 0); // a shortened word may move up to the line before
    thread_local std::vector<int> old;
    // The old starts are copied because the loop overwrites the same table, which growLines may
    // also move. thread_local reuses the vector's capacity between calls.
    old.assign(st + k0 + 1, st + oldCount);

    const bool hasTab = std::memchr(data(), '\t', FLength) != nullptr;
    int n = k0 + 1;
    int s = st[k0];
    bool startOfEditLineMoved = false;
    int converged = 0; // line number of the last recomputed line when the rest only shifted
    for (;;) {
        const int fit = lineFit(s, wrapColumn, tabSize, hasTab);
        if (FLength - s <= fit)
            break;
        const int b = findBreak(s, fit);
        if (b >= FLength)
            break;
        if (b >= e + newLen) {
            // From here on the text is the old text shifted by d: when b was an old line start,
            // every later start is the old one shifted.
            auto it = std::lower_bound(old.begin(), old.end(), b - d);
            if (it != old.end() && *it == b - d) {
                const int rest = int(old.end() - it);
                growLines(n + rest + 1);
                uint16_t *w = starts();
                for (auto j = it; j != old.end(); ++j)
                    w[n++] = uint16_t(*j + d);
                converged = n - rest;
                break;
            }
        }
        // n is the index about to be written. When it is the edit line's index and the start
        // differs from the old one, the line before also changed.
        if (n == lIdx && (n - k0 - 1 >= int(old.size()) || old[size_t(n - k0 - 1)] != b))
            startOfEditLineMoved = true;
        growLines(n + 1);
        starts()[n++] = uint16_t(b);
        s = b;
    }
    // The loop ended before it wrote the edit line's index, so that line no longer exists.
    if (n <= lIdx) // the edit line's start vanished: the line before changed too
        startOfEditLineMoved = true;
    FLineCount = uint16_t(n);
    if (n < LineSlots())
        starts()[n] = 0;
    // The values are 1-based. lIdx names the line before the edit line, and lIdx + 1 names the
    // edit line itself.
    firstLine = startOfEditLineMoved ? lIdx : lIdx + 1;
    firstLine = std::clamp(firstLine, 1, n);
    lastLine = converged ? converged : n;
    lastLine = std::max(lastLine, firstLine);
}

int TParaNode::InsertText(const char *text, int count, int p, int wrapColumn, int tabSize, int &firstLine,
                          int &lastLine)
{
    return ReplaceText(p, 0, text, count, wrapColumn, tabSize, firstLine, lastLine);
}

void TParaNode::DeleteText(int p, int count, int wrapColumn, int tabSize, int &firstLine, int &lastLine)
{
    firstLine = lastLine = 1;
    p = std::max(p, 1);
    if (!data() || p > FLength || count <= 0)
        return;
    const int e = p - 1;
    count = std::min(count, FLength - e);
    char *t = data();
    // The +1 moves the terminating zero as well.
    std::memmove(t + e, t + e + count, size_t(FLength - e - count) + 1);
    FLength = uint16_t(FLength - count);
    rewrap(e, count, 0, wrapColumn, tabSize, firstLine, lastLine);
}

int TParaNode::ReplaceText(int p, int oldCount, const char *newText, int newCount, int wrapColumn, int tabSize,
                           int &firstLine, int &lastLine)
{
    firstLine = lastLine = 1;
    p = std::max(p, 1);
    newCount = std::max(newCount, 0);
    // e is clamped to the end. For example, Length 5 and p = 9 give e = 5 and pad = 3, so
    // positions 6 to 8 become blanks and the new text starts at 9.
    const int e = std::min(p - 1, int(FLength));
    const int pad = p - 1 - e;
    oldCount = std::clamp(oldCount, 0, FLength - e);
    // The length is checked before anything is touched, so an error leaves the node as it was.
    const long newLength = long(FLength) - oldCount + pad + newCount;
    if (newLength > MaxParaLength)
        return ecParaTooLarge;
    // This returns before growText, so a no-op never makes a buffer.
    if (pad + newCount == 0 && oldCount == 0)
        return ecOK;
    if (!growText(int(newLength) + 1))
        return ecNoMemory;
    char *t = data();
    // The tail, with its zero, moves first; otherwise the padding and the new bytes would
    // overwrite it.
    std::memmove(t + e + pad + newCount, t + e + oldCount, size_t(FLength - e - oldCount) + 1);
    std::memset(t + e, ' ', size_t(pad));
    if (newCount > 0)
        std::memcpy(t + e + pad, newText, size_t(newCount));
    FLength = uint16_t(newLength);
    rewrap(e, oldCount, pad + newCount, wrapColumn, tabSize, firstLine, lastLine);
    return ecOK;
}

bool TParaNode::ChangeInPlace(int p, int count, const std::function<void(char *, int)> &change, std::string *old,
                              bool keepsLines, int wrapColumn, int tabSize)
{
    p = std::max(p, 1);
    count = std::clamp(count, 0, FLength - (p - 1));
    if (count <= 0)
        return false;
    char *t = data() + p - 1;
    if (old)
        old->assign(t, size_t(count));
    change(t, count);
    // If the bytes come back unchanged, the node reports no change and skips the re-wrap.
    if (old && std::memcmp(t, old->data(), size_t(count)) == 0)
        return false;
    if (!keepsLines)
        Wrap(wrapColumn, tabSize);
    return true;
}

int TParaNode::TrimTrailing()
{
    const int k = CountTrailingBlanks(FLength);
    if (k > 0) {
        FLength = uint16_t(FLength - k);
        // k > 0 implies there are characters, so data() is not null here.
        data()[FLength] = 0;
    }
    return k;
}

int TParaNode::CountTrailingBlanks(int n) const
{
    n = std::clamp(n, 0, int(FLength));
    const char *t = data();
    int k = 0;
    // An empty paragraph gives n = 0, and the null buffer is never read.
    while (k < n && IsBlank(t[n - 1 - k]))
        ++k;
    return k;
}

const char *TParaNode::GetLine(int k, int &length) const
{
    if (k < 1 || k > FLineCount) {
        length = 0;
        return "";
    }
    const int start = LineStart(k - 1);
    // The last line runs to the end of the text.
    const int end = k < FLineCount ? LineStart(k) : FLength;
    length = end - start;
    return Text() + start;
}

int TParaNode::PosToLine(int p, int &column) const
{
    if (FLineCount == 1) {
        column = p;
        return 1;
    }
    const uint16_t *st = LineStarts();
    // The last start below p.
    const int target = std::clamp(p - 1, 0, 65535);
    int k = int(std::upper_bound(st, st + FLineCount, uint16_t(target)) - st) - 1;
    k = std::max(k, 0);
    column = p - st[k];
    return k + 1;
}
