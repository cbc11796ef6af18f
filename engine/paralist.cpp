#include "engine/paralist.h"

#include "engine/ansi.h"
#include "engine/editerrors.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Paragraphs per chunk of the index: lookups by number step over chunks, edits move at most
// one chunk's pointers.
constexpr int kChunkTarget = 512;
constexpr int kChunkMax = 2 * kChunkTarget;

} // namespace

bool AdjustPosition(const TParaChange &ch, int &para, int &pos, bool isMarker)
{
    const int p = ch.Para;
    switch (ch.Type) {
    case TParaChange::TextInserted:
        if (para == p && pos >= ch.Pos)
            pos += ch.Count;
        break;
    case TParaChange::TextDeleted:
        if (para == p && pos >= ch.Pos) {
            if (pos < ch.Pos + ch.Count) {
                if (isMarker)
                    return false;
                pos = ch.Pos;
            } else {
                pos -= ch.Count;
            }
        }
        break;
    case TParaChange::ParaSplit:
        if (para > p)
            ++para;
        else if (para == p && pos >= ch.Pos) {
            para = p + 1;
            pos = ch.Count + pos - ch.Pos + 1;
        }
        break;
    case TParaChange::ParaInserted:
        if (para >= p)
            ++para;
        break;
    case TParaChange::ParaDeleted:
        if (para == p) {
            if (isMarker)
                return false;
            pos = 1;
        } else if (para > p) {
            --para;
        }
        break;
    case TParaChange::ParaJoined:
        if (para == p + 1)
            pos += ch.Pos - 1;
        if (para > p)
            --para;
        break;
    case TParaChange::TextReplaced:
        break;
    case TParaChange::RegionReplaced:
        if (para < p || (para == p && pos < ch.Pos))
            break;
        if (para > ch.EndPara || (para == ch.EndPara && pos >= ch.EndPos)) {
            if (para == ch.EndPara)
                pos = ch.NewEndPos + pos - ch.EndPos;
            para += ch.NewEndPara - ch.EndPara;
            break;
        }
        if (isMarker)
            return false;
        para = ch.NewEndPara;
        pos = ch.NewEndPos;
        break;
    }
    return true;
}

TParaList::TParaList(TParaListListener *owner, bool wordWrap, int undoBufferSize)
    : FOwner(owner), FWordWrap(wordWrap), FUndoBuffer(std::make_unique<TUndoBuffer>(undoBufferSize))
{
    if (owner)
        FListeners.push_back(owner);
    int err = 0;
    auto node = makeNode("", 0, err);
    FChunks.emplace_back(FPool);
    FChunks[0].Lines = node->LineCount();
    FFirst = FLast = node.get();
    FChunks[0].Nodes.push_back(std::move(node));
    FParaCount = 1;
    FLineCount = 1;
}

TParaList::~TParaList()
{
    FUndoBuffer.reset(); // records may own nodes; they go first
    FChunks.clear();
}

void TParaList::AddListener(TParaListListener *editor)
{
    if (editor && std::find(FListeners.begin(), FListeners.end(), editor) == FListeners.end())
        FListeners.push_back(editor);
}

void TParaList::RemoveListener(TParaListListener *editor)
{
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), editor), FListeners.end());
    if (FOwner == editor)
        FOwner = FListeners.empty() ? nullptr : FListeners.front();
}

TParaNodePtr TParaList::makeNode(const char *text, int length, int &err)
{
    err = ecOK;
    try {
        return TParaNode::Create(&FPool, text, length, EffectiveWrapColumn(), FTabSize);
    } catch (const std::bad_alloc &) {
        err = ecNoMemory;
        return nullptr;
    }
}

// --- index ---------------------------------------------------------------------------------------

// Moves the chunk cache to the chunk that holds the target-th paragraph (byLine false) or display
// line (byLine true), starting from whichever of the first chunk, the cache and the last chunk is
// nearest, and walking chunk by chunk from there.
void TParaList::seekChunk(int target, bool byLine)
{
    int c = FCacheChunk;
    int bp = FCacheBasePara;
    int bl = FCacheBaseLine;
    const auto paras = [this](int chunk) { return int(FChunks[size_t(chunk)].Nodes.size()); };
    const auto lines = [this](int chunk) { return FChunks[size_t(chunk)].Lines; };
    const auto span = [&](int chunk) { return byLine ? lines(chunk) : paras(chunk); };
    const int base = byLine ? bl : bp;
    const int total = byLine ? FLineCount : FParaCount;
    if (target - 1 < std::abs(target - base)) {
        c = 0;
        bp = bl = 0;
    } else if (total - target < std::abs(target - base)) {
        c = int(FChunks.size()) - 1;
        bp = FParaCount - paras(c);
        bl = FLineCount - lines(c);
    }
    while (target <= (byLine ? bl : bp) && c > 0) {
        --c;
        bp -= paras(c);
        bl -= lines(c);
    }
    while (target > (byLine ? bl : bp) + span(c) && c + 1 < int(FChunks.size())) {
        bp += paras(c);
        bl += lines(c);
        ++c;
    }
    FCacheChunk = c;
    FCacheBasePara = bp;
    FCacheBaseLine = bl;
}

TParaList::Loc TParaList::locate(int para)
{
    seekChunk(para, false);
    return {FCacheChunk, para - FCacheBasePara - 1, FCacheBasePara, FCacheBaseLine};
}

TParaList::Loc TParaList::locateLine(int line)
{
    seekChunk(line, true);
    const int c = FCacheChunk;
    const int bp = FCacheBasePara;
    const int bl = FCacheBaseLine;
    // Within the chunk, find the node by summing line counts.
    const auto &nodes = FChunks[size_t(c)].Nodes;
    int l = bl;
    int i = 0;
    while (i + 1 < int(nodes.size()) && l + nodes[size_t(i)]->LineCount() < line) {
        l += nodes[size_t(i)]->LineCount();
        ++i;
    }
    return {c, i, bp, l}; // BaseLine here: lines before the node
}

int TParaList::firstLineOf(int para)
{
    FindPara(para);
    return FCurLine;
}

TParaNode *TParaList::FindPara(int n)
{
    if (n < 1 || n > FParaCount)
        return nullptr;
    if (FCurNode && n == FCurPara)
        return FCurNode;
    if (FCurNode && n == FCurPara + 1) {
        FCurLine += FCurNode->LineCount();
        FCurNode = FCurNode->Next;
    } else if (FCurNode && n == FCurPara - 1) {
        FCurNode = FCurNode->Prev;
        FCurLine -= FCurNode->LineCount();
    } else {
        const Loc l = locate(n);
        const auto &nodes = FChunks[size_t(l.Chunk)].Nodes;
        int line = l.BaseLine + 1;
        for (int i = 0; i < l.Index; ++i)
            line += nodes[size_t(i)]->LineCount();
        FCurNode = nodes[size_t(l.Index)].get();
        FCurLine = line;
    }
    FCurPara = n;
    FCurLineInPara = 1;
    return FCurNode;
}

TParaNode *TParaList::FindLine(int n, const char *&text, int &length)
{
    text = "";
    length = 0;
    if (n < 1 || n > FLineCount)
        return nullptr;
    auto holds = [&] { return FCurNode && n >= FCurLine && n < FCurLine + FCurNode->LineCount(); };
    if (!holds()) {
        if (FCurNode && FCurNode->Next && n >= FCurLine + FCurNode->LineCount() &&
            n < FCurLine + FCurNode->LineCount() + FCurNode->Next->LineCount()) {
            FindPara(FCurPara + 1);
        } else if (FCurNode && FCurNode->Prev && n < FCurLine && n >= FCurLine - FCurNode->Prev->LineCount()) {
            FindPara(FCurPara - 1);
        } else {
            const Loc l = locateLine(n);
            FCurNode = FChunks[size_t(l.Chunk)].Nodes[size_t(l.Index)].get();
            FCurPara = l.BasePara + l.Index + 1;
            FCurLine = l.BaseLine + 1;
        }
    }
    FCurLineInPara = n - FCurLine + 1;
    text = FCurNode->GetLine(FCurLineInPara, length);
    return FCurNode;
}

std::vector<TParaList::TNodeSpan> TParaList::NodeSpans(int first, int count)
{
    std::vector<TNodeSpan> spans;
    const int last = std::min(FParaCount, first + std::max(count, 0) - 1);
    first = std::max(first, 1);
    if (first > last)
        return spans;
    const Loc l = locate(first);
    int left = last - first + 1;
    size_t index = size_t(l.Index);
    for (size_t c = size_t(l.Chunk); left > 0 && c < FChunks.size(); ++c, index = 0) {
        const auto &nodes = FChunks[c].Nodes;
        const size_t n = std::min(nodes.size() - std::min(index, nodes.size()), size_t(left));
        if (n == 0)
            continue;
        spans.emplace_back(nodes.data() + index, n);
        left -= int(n);
    }
    return spans;
}

int TParaList::ParaToLine(int para, int pos, int &column)
{
    para = std::clamp(para, 1, FParaCount);
    TParaNode *node = FindPara(para);
    const int k = node->PosToLine(pos, column);
    return FCurLine + k - 1;
}

int TParaList::LineToPara(int line, int &offset)
{
    offset = 0;
    if (!FWordWrap)
        return line;
    const char *text;
    int length;
    TParaNode *node = FindLine(line, text, length);
    if (!node)
        return line;
    offset = node->LineStart(FCurLineInPara - 1);
    return FCurPara;
}

int TParaList::ParaLength(int n)
{
    TParaNode *node = FindPara(n);
    return node ? node->Length() : 0;
}

int TParaList::LineLength(int n)
{
    const char *text;
    int length;
    FindLine(n, text, length);
    return length;
}

int TParaList::LineWidth(int n)
{
    const char *text;
    int length;
    FindLine(n, text, length);
    return DisplayWidth(text, length, FTabSize);
}

int TParaList::ColumnOfPosition(int line, int pos)
{
    const char *text;
    int length;
    FindLine(line, text, length);
    return ::ColumnOfPosition(text, length, pos, FTabSize);
}

int TParaList::PositionOfColumn(int line, int column)
{
    const char *text;
    int length;
    FindLine(line, text, length);
    return ::PositionOfColumn(text, length, column, FTabSize);
}

std::string TParaList::Text(const std::string &separator) const
{
    std::string out;
    for (const TParaNode *n = FFirst; n; n = n->Next) {
        out.append(n->Text(), size_t(n->Length()));
        if (n->Next)
            out += separator;
    }
    return out;
}

int TParaList::CheckLimits(int para, int newParas, int bytes)
{
    if (newParas == 1 || para > FParaLimit) {
        long allowed = FParaLimit;
        if (FLast->Length() == 0 && FParaLimit != INT_MAX && para <= FParaLimit)
            ++allowed;
        if (long(FParaCount) + newParas > allowed)
            return ecTooManyParas;
    }
    if (long(FByteCount) + bytes > FByteLimit)
        return ecTextTooLarge;
    if (para == 0 || newParas == 1)
        return ecOK;
    if (long(ParaLength(para)) + bytes > FParaLengthLimit)
        return ecParaTooLarge;
    return ecOK;
}

// --- structure -----------------------------------------------------------------------------------

void TParaList::lineCountChanged(int para, int delta)
{
    if (delta == 0)
        return;
    const Loc l = locate(para);
    FChunks[size_t(l.Chunk)].Lines += delta;
    FLineCount += delta;
    invalidateCursor();
}

void TParaList::linkAt(int para, TParaNodePtr node)
{
    // para is the number the node gets: 1..ParaCount + 1.
    TParaNode *raw = node.get();
    TParaNode *after = para <= FParaCount ? FindPara(para) : nullptr;
    TParaNode *before = after ? after->Prev : FLast;
    raw->Prev = before;
    raw->Next = after;
    (before ? before->Next : FFirst) = raw;
    (after ? after->Prev : FLast) = raw;

    const Loc l = para <= FParaCount ? locate(para) : locate(FParaCount);
    Chunk &ch = FChunks[size_t(l.Chunk)];
    const int index = para <= FParaCount ? l.Index : int(ch.Nodes.size());
    ch.Lines += raw->LineCount();
    ch.Nodes.insert(ch.Nodes.begin() + index, std::move(node));
    if (int(ch.Nodes.size()) > kChunkMax) {
        Chunk tail(FPool);
        tail.Nodes.assign(std::make_move_iterator(ch.Nodes.begin() + kChunkTarget),
                          std::make_move_iterator(ch.Nodes.end()));
        ch.Nodes.resize(kChunkTarget);
        for (const auto &n : tail.Nodes)
            tail.Lines += n->LineCount();
        ch.Lines -= tail.Lines;
        FChunks.insert(FChunks.begin() + l.Chunk + 1, std::move(tail));
    }
    ++FParaCount;
    FLineCount += raw->LineCount();
    FByteCount += raw->Length() + 2;
    invalidateCursor();
}

void TParaList::relinkAt(int para, TParaNodePtr node)
{
    node->Wrap(EffectiveWrapColumn(), FTabSize);
    linkAt(para, std::move(node));
}

TParaNodePtr TParaList::unlinkAt(int para)
{
    TParaNode *raw = FindPara(para);
    (raw->Prev ? raw->Prev->Next : FFirst) = raw->Next;
    (raw->Next ? raw->Next->Prev : FLast) = raw->Prev;
    raw->Next = raw->Prev = nullptr;
    const Loc l = locate(para);
    Chunk &ch = FChunks[size_t(l.Chunk)];
    TParaNodePtr node = std::move(ch.Nodes[size_t(l.Index)]);
    ch.Nodes.erase(ch.Nodes.begin() + l.Index);
    ch.Lines -= node->LineCount();
    if (ch.Nodes.empty()) {
        FChunks.erase(FChunks.begin() + l.Chunk);
        FCacheChunk = FCacheBasePara = FCacheBaseLine = 0;
    }
    --FParaCount;
    FLineCount -= node->LineCount();
    FByteCount -= node->Length() + 2;
    invalidateCursor();
    return node;
}

// --- change reporting ----------------------------------------------------------------------------

void TParaList::changed(TParaListListener *editor, const TParaChange &change)
{
    if (!FAdjustMarkers)
        return;
    for (TMarker &m : FMarkers) {
        if (m.Para == 0)
            continue;
        if (!AdjustPosition(change, m.Para, m.Pos, true))
            m = TMarker();
    }
    // The editors in ring order, starting after the one that made the change.
    const size_t n = FListeners.size();
    const auto it = std::find(FListeners.begin(), FListeners.end(), editor);
    const size_t start = it == FListeners.end() ? 0 : size_t(it - FListeners.begin()) + 1;
    const std::vector<TParaListListener *> ring = FListeners; // a listener may leave meanwhile
    for (size_t i = 0; i < n; ++i) {
        TParaListListener *l = ring[(start + i) % n];
        l->ParaListChanged(change, l == editor);
    }
}

void TParaList::setChanged(int para, int first, int last, bool lineCountChanged)
{
    const int base = firstLineOf(para);
    FChangedFirst = base + first - 1;
    FChangedLast = lineCountChanged ? INT_MAX : base + last - 1;
}

// --- raw steps -----------------------------------------------------------------------------------

int TParaList::doInsertText(TParaListListener *editor, int para, int pos, const char *text, int count)
{
    TParaNode *node = FindPara(para);
    if (!node || count <= 0)
        return ecOK;
    pos = std::max(pos, 1);
    const int len = node->Length();
    const int pad = std::max(0, pos - 1 - len);
    const int oldLines = node->LineCount();
    const bool wasModified = FModified;
    int first, last;
    const int err = node->InsertText(text, count, pos, EffectiveWrapColumn(), FTabSize, first, last);
    if (err)
        return err;
    if (!FInUndo) {
        if (pad > 0) {
            std::string data(size_t(pad), ' ');
            data.append(text, size_t(count));
            FUndoBuffer->AddRecord(UndoInsertText, wasModified, data.data(), int(data.size()), len + 1, para);
        } else {
            FUndoBuffer->AddRecord(UndoInsertText, wasModified, text, count, pos, para);
        }
    }
    FByteCount += pad + count;
    lineCountChanged(para, node->LineCount() - oldLines);
    setChanged(para, first, last, node->LineCount() != oldLines);
    FModified = true;
    changed(editor, {TParaChange::TextInserted, para, pos, count});
    return ecOK;
}

int TParaList::doDeleteText(TParaListListener *editor, int para, int pos, int count)
{
    TParaNode *node = FindPara(para);
    pos = std::max(pos, 1);
    if (!node || count <= 0 || pos > node->Length())
        return ecOK;
    count = std::min(count, node->Length() - pos + 1);
    const int oldLines = node->LineCount();
    if (!FInUndo)
        FUndoBuffer->AddRecord(UndoDeleteText, FModified, node->Text() + pos - 1, count, pos, para);
    int first, last;
    node->DeleteText(pos, count, EffectiveWrapColumn(), FTabSize, first, last);
    FByteCount -= count;
    lineCountChanged(para, node->LineCount() - oldLines);
    setChanged(para, first, last, node->LineCount() != oldLines);
    FModified = true;
    changed(editor, {TParaChange::TextDeleted, para, pos, count});
    return ecOK;
}

int TParaList::doReplaceText(TParaListListener *editor, int para, int pos, int oldCount, const char *newText,
                             int newCount)
{
    TParaNode *node = FindPara(para);
    if (!node)
        return ecOK;
    pos = std::max(pos, 1);
    if (pos > node->Length())
        return doInsertText(editor, para, pos, newText, newCount);
    oldCount = std::clamp(oldCount, 0, node->Length() - pos + 1);
    newCount = std::max(newCount, 0);
    const std::string old(node->Text() + pos - 1, size_t(oldCount));
    const int oldLines = node->LineCount();
    const bool wasModified = FModified;
    int first, last;
    const int err = node->ReplaceText(pos, oldCount, newText, newCount, EffectiveWrapColumn(), FTabSize, first, last);
    if (err)
        return err;
    if (!FInUndo)
        FUndoBuffer->AddReplace(wasModified, para, newText, newCount, old.data(), oldCount, pos);
    FByteCount += newCount - oldCount;
    lineCountChanged(para, node->LineCount() - oldLines);
    setChanged(para, first, last, node->LineCount() != oldLines);
    FModified = true;
    if (newCount > oldCount)
        changed(editor, {TParaChange::TextInserted, para, pos + oldCount, newCount - oldCount});
    else if (newCount < oldCount)
        changed(editor, {TParaChange::TextDeleted, para, pos + newCount, oldCount - newCount});
    else
        changed(editor, {TParaChange::TextReplaced, para, pos, newCount}); // every pane repaints it
    return ecOK;
}

int TParaList::doInsertPara(TParaListListener *editor, int para, const char *text, int length, TUndoKind kind)
{
    int err;
    auto node = makeNode(text, length, err);
    if (!node)
        return err;
    TParaNode *raw = node.get();
    const int at = kind == UndoInsertParaBefore ? para : para + 1;
    const bool wasModified = FModified;
    linkAt(at, std::move(node));
    if (!FInUndo)
        FUndoBuffer->AddParaInserted(kind, wasModified, para, raw);
    FChangedFirst = std::max(1, firstLineOf(at) - 1);
    FChangedLast = INT_MAX;
    FModified = true;
    changed(editor, {TParaChange::ParaInserted, at, 1, 0});
    return ecOK;
}

void TParaList::doDeletePara(TParaListListener *editor, int para)
{
    FChangedFirst = std::max(1, firstLineOf(para) - 1);
    FChangedLast = INT_MAX;
    const bool wasModified = FModified;
    TParaNodePtr node = unlinkAt(para);
    if (!FInUndo)
        FUndoBuffer->AddParaDeleted(wasModified, para, node); // takes the node when recorded
    node.reset(); // not recorded: nothing keeps it
    FModified = true;
    changed(editor, {TParaChange::ParaDeleted, para, 1, 0});
}

// --- editing operations --------------------------------------------------------------------------

bool TParaList::roomAtEnd()
{
    try {
        if (auto &nodes = FChunks.back().Nodes; int(nodes.size()) < kChunkMax) {
            if (nodes.size() == nodes.capacity())
                nodes.reserve(std::min(std::max<size_t>(16, 2 * nodes.size()), size_t(kChunkMax)));
            return true;
        }
        // A full chunk stays as it is; the last (empty) paragraph moves on to a new chunk that the
        // following appends fill, so a loaded text is indexed by full chunks without spare room.
        if (FChunks.size() == FChunks.capacity())
            FChunks.reserve(2 * FChunks.size());
        Chunk &ch = FChunks.back();
        Chunk tail(FPool);
        tail.Nodes.reserve(kChunkMax);
        tail.Nodes.push_back(std::move(ch.Nodes.back()));
        ch.Nodes.pop_back();
        tail.Lines = tail.Nodes[0]->LineCount();
        ch.Lines -= tail.Lines;
        FChunks.push_back(std::move(tail)); // room reserved: cannot fail
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

int TParaList::AppendPara(const char *text, int length, bool trim)
{
    length = std::max(length, 0);
    if (trim)
        while (length > 0 && IsBlank(text[length - 1]))
            --length;
    if (length > FParaLengthLimit)
        return ecParaTooLarge;
    if (const int err = CheckLimits(0, 1, length + 2))
        return err;
    if (!roomAtEnd())
        return ecNoMemory;
    int err;
    auto node = makeNode(text, length, err);
    if (!node)
        return err;
    // Before the last paragraph, which is always in the last chunk; nothing below can fail.
    TParaNode *raw = node.get();
    TParaNode *last = FLast;
    raw->Prev = last->Prev;
    raw->Next = last;
    (last->Prev ? last->Prev->Next : FFirst) = raw;
    last->Prev = raw;
    Chunk &ch = FChunks.back();
    ch.Lines += raw->LineCount();
    ch.Nodes.insert(ch.Nodes.end() - 1, std::move(node));
    ++FParaCount;
    FLineCount += raw->LineCount();
    FByteCount += length + 2;
    FCurNode = FFirst;
    FCurPara = 1;
    FCurLine = 1;
    FCacheChunk = FCacheBasePara = FCacheBaseLine = 0;
    return ecOK;
}

int TParaList::InsertText(TParaListListener *editor, int para, int count, const char *text, int pos)
{
    TParaNode *node = FindPara(para);
    if (!node || count <= 0)
        return ecOK;
    const long pad = std::max(0, pos - 1 - node->Length());
    if (long(count) + pad > INT_MAX / 2)
        return ecParaTooLarge;
    if (const int err = CheckLimits(para, 0, count + int(pad)))
        return err;
    return doInsertText(editor, para, pos, text, count);
}

int TParaList::DeleteText(TParaListListener *editor, int para, int count, int pos)
{
    return doDeleteText(editor, para, pos, count);
}

int TParaList::ReplaceText(TParaListListener *editor, int para, int newCount, const char *newText, int oldCount,
                           int pos)
{
    TParaNode *node = FindPara(para);
    if (!node)
        return ecOK;
    pos = std::max(pos, 1);
    const int len = node->Length();
    const int old = pos > len ? 0 : std::clamp(oldCount, 0, len - pos + 1);
    const int pad = std::max(0, pos - 1 - len);
    const int grow = std::max(newCount, 0) + pad - old;
    if (grow > 0)
        if (const int err = CheckLimits(para, 0, grow))
            return err;
    return doReplaceText(editor, para, pos, old, newText, newCount);
}

void TParaList::RecordCaret(int para, int pos)
{
    if (!FInUndo)
        FUndoBuffer->AddRecord(UndoCaret, FModified, nullptr, 0, pos, para);
}

int TParaList::InsertParaBefore(TParaListListener *editor, int para, int length, const char *text)
{
    if (!FindPara(para))
        return ecOK;
    length = std::max(length, 0);
    if (length > FParaLengthLimit)
        return ecParaTooLarge;
    if (const int err = CheckLimits(para, 1, length + 2))
        return err;
    return doInsertPara(editor, para, text, length, UndoInsertParaBefore);
}

int TParaList::InsertParaAfter(TParaListListener *editor, int para, int length, const char *text)
{
    if (!FindPara(para))
        return ecOK;
    length = std::max(length, 0);
    if (length > FParaLengthLimit)
        return ecParaTooLarge;
    if (const int err = CheckLimits(para, 1, length + 2))
        return err;
    return doInsertPara(editor, para, text, length, UndoInsertParaAfter);
}

int TParaList::DeletePara(TParaListListener *editor, int para)
{
    if (!FindPara(para) || FParaCount <= 1)
        return ecOK;
    doDeletePara(editor, para);
    return ecOK;
}

int TParaList::SplitPara(TParaListListener *editor, int para, bool trim, int &indent, int indentTabSize, int pos)
{
    TParaNode *node = FindPara(para);
    if (!node)
        return ecOK;
    const int len = node->Length();
    const int c = std::clamp(pos, 1, len + 1);
    if (c == 1)
        return InsertParaBefore(editor, para, 0, "");
    std::string ind;
    if (indent > 0) {
        if (indentTabSize > 0)
            ind.assign(size_t(indent / indentTabSize), '\t').append(size_t(indent % indentTabSize), ' ');
        else
            ind.assign(size_t(indent), ' ');
    }
    const std::string tail(node->Text() + c - 1, size_t(len - c + 1));
    if (int(tail.size() + ind.size()) > FParaLengthLimit)
        return ecParaTooLarge;
    if (const int err = CheckLimits(para, 1, 2 + int(ind.size())))
        return err;
    const int trimmed = trim ? node->CountTrailingBlanks(c - 1) : 0;

    const TUndoGroup group(*this);
    RecordCaret(para, c);
    FAdjustMarkers = false;
    int err = doInsertPara(editor, para, tail.data(), int(tail.size()), UndoInsertParaAfter);
    if (!err && (len - c + 1 + trimmed) > 0)
        doDeleteText(editor, para, c - trimmed, len - c + 1 + trimmed);
    if (!err && !ind.empty())
        err = doInsertText(editor, para + 1, 1, ind.data(), int(ind.size()));
    indent = int(ind.size());
    RecordCaret(para + 1, indent + 1);
    FAdjustMarkers = true;
    // The panes hear of the split only now, after the last step narrowed the changed lines to
    // one paragraph: every line from the split one down has moved.
    FChangedFirst = std::max(1, firstLineOf(para));
    FChangedLast = INT_MAX;
    if (!err)
        changed(editor, {TParaChange::ParaSplit, para, c, indent});
    return err;
}

int TParaList::JoinWithNext(TParaListListener *editor, int para, int pos)
{
    TParaNode *node = FindPara(para);
    if (!node || !node->Next)
        return ecOK;
    const int len = node->Length();
    const int nextLen = node->Next->Length();
    if (len == 0 && pos <= 1) {
        // An empty paragraph joined at its start simply goes; the next one takes its number.
        // Joined further right it is padded with blanks up to the position, as any short one.
        const TUndoGroup group(*this);
        FAdjustMarkers = false;
        doDeletePara(editor, para);
        RecordCaret(para, 1);
        FAdjustMarkers = true;
        changed(editor, {TParaChange::ParaJoined, para, 1, 0});
        return ecOK;
    }
    const int b = std::max(pos, len + 1); // joining inside the text would scramble it
    const int gap = b - 1 - len;
    if (long(len) + gap + nextLen > FParaLengthLimit || long(FByteCount) + gap - 2 > FByteLimit)
        return ecCannotJoin;
    const TUndoGroup group(*this);
    FAdjustMarkers = false;
    const std::string nextText(node->Next->Text(), size_t(nextLen));
    int err = ecOK;
    if (nextLen > 0 || gap > 0)
        err = doInsertText(editor, para, b, nextText.data(), nextLen > 0 ? nextLen : 0);
    if (gap > 0 && nextLen == 0 && !err) {
        const std::string blanks(size_t(gap), ' ');
        err = doInsertText(editor, para, len + 1, blanks.data(), gap);
    }
    if (!err) {
        doDeletePara(editor, para + 1);
        RecordCaret(para, b);
    }
    FAdjustMarkers = true;
    if (!err)
        changed(editor, {TParaChange::ParaJoined, para, b, 0});
    return err ? ecCannotJoin : ecOK;
}

int TParaList::DeleteRegion(TParaListListener *editor, int fromPara, int fromPos, int toPara, int toPos)
{
    if (toPara < fromPara || (toPara == fromPara && toPos < fromPos)) {
        std::swap(fromPara, toPara);
        std::swap(fromPos, toPos);
    }
    fromPos = std::max(fromPos, 1);
    toPos = std::max(toPos, 1);
    if (!FindPara(fromPara) || !FindPara(toPara))
        return ecOK;
    if (fromPara == toPara)
        return DeleteText(editor, fromPara, toPos - fromPos, fromPos);
    const int lenA = ParaLength(fromPara);
    const int lenC = ParaLength(toPara);
    const TUndoGroup group(*this);
    int err = ecOK;
    if (fromPos == 1 && toPos == 1) {
        for (int k = fromPara; k < toPara; ++k)
            doDeletePara(editor, fromPara);
    } else {
        const long joined = long(fromPos - 1) + lenC - std::min(toPos - 1, lenC);
        if (joined > FParaLengthLimit)
            return ecCannotJoin;
        if (fromPos <= lenA)
            doDeleteText(editor, fromPara, fromPos, lenA - fromPos + 1);
        if (toPos > 1)
            doDeleteText(editor, toPara, 1, toPos - 1);
        for (int k = fromPara + 1; k < toPara; ++k)
            doDeletePara(editor, fromPara + 1);
        err = JoinWithNext(editor, fromPara, fromPos);
    }
    return err;
}

int TParaList::InsertParaText(TParaListListener *editor, int &para, const char *text, int length, int &pos)
{
    TParaNode *node = FindPara(para);
    if (!node || length <= 0)
        return ecOK;
    pos = std::max(pos, 1);
    const bool hasLF = std::memchr(text, '\n', size_t(length)) != nullptr;
    if (!hasLF && text[length - 1] != '\r') {
        const int err = InsertText(editor, para, length, text, pos);
        if (!err)
            pos += length;
        return err;
    }
    // Check the whole insertion first so that a refusal leaves the text as it was.
    {
        int lines = 0;
        long firstLen = -1, lastLen = 0, longest = 0;
        for (int i = 0; i < length;) {
            const int j = OffsetAfterLF(text + i, length - i);
            int n = j;
            const bool end = text[i + j - 1] == '\n' || i + j == length;
            if (end)
                while (n > 0 && (text[i + n - 1] == '\r' || text[i + n - 1] == '\n'))
                    --n;
            const bool hasEnd = text[i + j - 1] == '\n' || (i + j == length && text[length - 1] == '\r');
            if (firstLen < 0)
                firstLen = n;
            else
                longest = std::max(longest, long(n));
            lastLen = hasEnd ? 0 : n;
            lines += hasEnd ? 1 : 0;
            i += j;
        }
        const int len = node->Length();
        const long head = std::max(pos - 1, len > 0 ? std::min(pos - 1, len) : 0);
        const long tail = std::max(0, len - pos + 1);
        const long firstPara = head + firstLen + (lines == 0 ? tail : 0);
        const long lastPara = lastLen + tail;
        if (firstPara > FParaLengthLimit || lastPara > FParaLengthLimit || longest > FParaLengthLimit)
            return ecParaTooLarge;
        long allowed = FParaLimit;
        if (FLast->Length() == 0 && FParaLimit != INT_MAX)
            ++allowed;
        if (long(FParaCount) + lines > allowed)
            return ecTooManyParas;
        if (long(FByteCount) + length + lines + std::max(0, pos - 1 - len) > FByteLimit)
            return ecTextTooLarge;
    }
    const int changedFirst = std::max(1, firstLineOf(para) - 1);
    const TUndoGroup group(*this);
    int err = ecOK;
    for (int i = 0; i < length && !err;) {
        const int j = OffsetAfterLF(text + i, length - i);
        const bool hasEnd = text[i + j - 1] == '\n' || (i + j == length && text[length - 1] == '\r');
        int n = j;
        if (hasEnd)
            while (n > 0 && (text[i + n - 1] == '\r' || text[i + n - 1] == '\n'))
                --n;
        if (hasEnd && pos == 1) {
            err = doInsertPara(editor, para, text + i, n, UndoInsertParaBefore);
            ++para;
        } else {
            if (n > 0)
                err = doInsertText(editor, para, pos, text + i, n);
            pos += n;
            if (hasEnd && !err) {
                int indent = 0;
                err = SplitPara(editor, para, true, indent, 0, pos);
                ++para;
                pos = 1;
            }
        }
        i += j;
    }
    FChangedFirst = changedFirst;
    FChangedLast = INT_MAX;
    return err;
}

void TParaList::discardUndo()
{
    if (!FInUndo && !FUndoBuffer->Suspended())
        FUndoBuffer->Discard();
}

void TParaList::rechunk(int first, int last, std::vector<TParaNodePtr> &nodes)
{
    std::vector<Chunk> made;
    made.reserve(nodes.size() / kChunkTarget + 1);
    for (size_t i = 0; i < nodes.size();) {
        const size_t n = std::min(nodes.size() - i, size_t(kChunkTarget));
        Chunk &ch = made.emplace_back(FPool);
        ch.Nodes.reserve(n);
        for (size_t j = i; j < i + n; ++j) {
            ch.Lines += nodes[j]->LineCount();
            ch.Nodes.push_back(std::move(nodes[j]));
        }
        i += n;
    }
    nodes.clear();
    FChunks.erase(FChunks.begin() + first, FChunks.begin() + last + 1);
    FChunks.insert(FChunks.begin() + first, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    FCacheChunk = FCacheBasePara = FCacheBaseLine = 0;
    invalidateCursor();
}

void TParaList::appendToChunks(std::vector<Chunk> &made, TParaNodePtr node)
{
    // Full chunks, as a load makes them: the pool serves a request from the released pieces of its
    // own size, so a region indexed anew takes the arrays of the chunks it replaced (a loaded
    // text's are all of this size) rather than memory the paragraphs are placed in.
    if (made.empty() || made.back().Nodes.size() >= size_t(kChunkMax))
        made.emplace_back(FPool).Nodes.reserve(kChunkMax);
    made.back().Lines += node->LineCount();
    made.back().Nodes.push_back(std::move(node));
}

void TParaList::linkBehind(TParaNode *&prev, TParaNode *node)
{
    node->Prev = prev;
    (prev ? prev->Next : FFirst) = node;
    prev = node;
}

void TParaList::closeChain(TParaNode *last, TParaNode *after)
{
    (last ? last->Next : FFirst) = after;
    (after ? after->Prev : FLast) = last;
}

int TParaList::ReplaceRegion(TParaListListener *editor, int fromPara, int fromPos, int toPara, int toPos,
                             const char *text, int length, int &endPara, int &endPos)
{
    if (toPara < fromPara || (toPara == fromPara && toPos < fromPos)) {
        std::swap(fromPara, toPara);
        std::swap(fromPos, toPos);
    }
    endPara = fromPara;
    endPos = fromPos;
    if (fromPara < 1 || toPara > FParaCount)
        return ecOK;
    length = std::max(length, 0);
    const Loc a = locate(fromPara);
    const Loc b = locate(toPara);
    TParaNode *firstNode = FChunks[size_t(a.Chunk)].Nodes[size_t(a.Index)].get();
    TParaNode *lastNode = FChunks[size_t(b.Chunk)].Nodes[size_t(b.Index)].get();
    fromPos = std::clamp(fromPos, 1, firstNode->Length() + 1);
    toPos = std::clamp(toPos, 1, lastNode->Length() + 1);
    if (fromPara == toPara && toPos < fromPos)
        toPos = fromPos;

    // The new text's lines: split at LF, each without the CRs before it; a CR that ends the text
    // ends a line too.
    struct Piece {
        int Start;
        int Length;
    };
    std::vector<Piece> lines;
    lines.reserve(size_t(toPara - fromPara) + 2); // a text of as many lines as it replaces, mostly
    for (int i = 0;;) {
        const void *lf = i < length ? std::memchr(text + i, '\n', size_t(length - i)) : nullptr;
        const int end = lf ? int(static_cast<const char *>(lf) - text) : length;
        int n = end - i;
        const bool ended = lf || (end == length && length > 0 && text[length - 1] == '\r');
        if (ended)
            while (n > 0 && (text[i + n - 1] == '\r' || text[i + n - 1] == '\n'))
                --n;
        lines.push_back({i, n});
        if (!lf) {
            if (ended)
                lines.push_back({length, 0});
            break;
        }
        i = end + 1;
    }
    const int k = int(lines.size());
    const std::string head(firstNode->Text(), size_t(fromPos - 1));
    const std::string tail(lastNode->Text() + toPos - 1, size_t(lastNode->Length() - (toPos - 1)));
    // As Enter would: the first paragraph loses the blanks that end it when the region starts
    // inside it and a line end follows.
    int firstKeep = int(head.size()) + lines[0].Length;
    if (k > 1 && fromPos > 1) {
        const int own = lines[0].Length;
        int s = own;
        while (s > 0 && IsBlank(text[lines[0].Start + s - 1]))
            --s;
        firstKeep -= own - s;
        if (s == 0)
            while (firstKeep > 0 && IsBlank(head[size_t(firstKeep - 1)]))
                --firstKeep;
    }
    const auto paraLength = [&](int i) -> long long {
        long long n = i == 0 ? firstKeep : lines[size_t(i)].Length;
        if (i == k - 1)
            n += static_cast<long long>(tail.size());
        return n;
    };
    long long newBytes = 0;
    for (int i = 0; i < k; ++i) {
        const long long n = paraLength(i);
        if (n > FParaLengthLimit)
            return ecParaTooLarge;
        newBytes += n + 2;
    }
    const int oldCount = toPara - fromPara + 1;
    long long allowed = FParaLimit;
    if (FLast->Length() == 0 && FParaLimit != INT_MAX)
        ++allowed;
    if (k > oldCount && static_cast<long long>(FParaCount) - oldCount + k > allowed)
        return ecTooManyParas;
    // The region's bytes and display lines, from the shorter walk: over the region, or over the
    // paragraphs around it (every paragraph counts its length and 2, but for one).
    long long oldBytes = 0;
    int oldLines = 0;
    if (oldCount <= FParaCount / 2) {
        for (TParaNode *n = firstNode;; n = n->Next) {
            oldBytes += n->Length() + 2;
            oldLines += n->LineCount();
            if (n == lastNode)
                break;
        }
    } else {
        oldBytes = static_cast<long long>(FByteCount) + 2;
        oldLines = FLineCount;
        const auto outside = [&](TParaNode *n, TParaNode *end) {
            for (; n != end; n = n->Next) {
                oldBytes -= n->Length() + 2;
                oldLines -= n->LineCount();
            }
        };
        outside(FFirst, firstNode);
        outside(lastNode->Next, nullptr);
    }
    if (newBytes > oldBytes && FByteCount - oldBytes + newBytes > FByteLimit)
        return ecTextTooLarge;

    // One record per paragraph that goes and per paragraph that comes, and the caret before and
    // after: a group that cannot fit is not written at all.
    const long long recordBytes =
        static_cast<long long>(k + oldCount) * (TUndoNode::HeaderSize + static_cast<long long>(sizeof(TParaNode *))) + 2 * TUndoNode::HeaderSize;
    const bool record = !FInUndo && !FUndoBuffer->Suspended() && recordBytes <= FUndoBuffer->Size();
    const TUndoGroup group(*this);
    const bool wasModified = FModified;
    if (!record)
        discardUndo();
    else
        FUndoBuffer->AddRecord(UndoCaret, wasModified, nullptr, 0, fromPos, fromPara);
    const int changedFirst = std::max(1, firstLineOf(fromPara) - 1);

    // Out of the index: the old paragraphs, and beside them the rest of the chunks they share.
    TParaNode *before = firstNode->Prev;
    TParaNode *after = lastNode->Next;
    std::vector<TParaNodePtr> nodes, old;
    nodes.reserve(size_t(a.Index) + size_t(k) + kChunkMax);
    std::vector<TParaNodePtr> following;
    if (record) {
        // Kept for the undo record, and to go back in when memory runs short.
        old.reserve(size_t(oldCount));
        for (int c = a.Chunk; c <= b.Chunk; ++c) {
            auto &chunkNodes = FChunks[size_t(c)].Nodes;
            for (int i = 0; i < int(chunkNodes.size()); ++i)
                if ((c == a.Chunk && i < a.Index) || (c == b.Chunk && i > b.Index))
                    continue;
                else
                    old.push_back(std::move(chunkNodes[size_t(i)]));
        }
    }
    for (int i = 0; i < a.Index; ++i)
        nodes.push_back(std::move(FChunks[size_t(a.Chunk)].Nodes[size_t(i)]));
    const size_t firstNew = nodes.size();
    // Without a record the old nodes go first, and the arrays of the index that held them, so
    // that the new ones take their memory (joined: the new paragraphs need not have the old
    // ones' lengths). The paragraphs that follow in the last chunk wait aside meanwhile; the old
    // ones go from where the index holds them, with no list of them made first (a whole text's
    // worth of pointers).
    if (!record) {
        auto &last = FChunks[size_t(b.Chunk)].Nodes;
        following.reserve(last.size() - size_t(b.Index) - 1);
        for (size_t i = size_t(b.Index) + 1; i < last.size(); ++i)
            following.push_back(std::move(last[i]));
        const TParaPool::TJoinReleases join(FPool);
        // Those before and after the region were moved out: empty already. A release waits for
        // the node's memory, so each node is asked for some nodes before its turn.
        constexpr size_t releaseAhead = 16;
        for (int c = a.Chunk; c <= b.Chunk; ++c) {
            auto &chunkNodes = FChunks[size_t(c)].Nodes;
            const size_t count = chunkNodes.size();
            for (size_t i = 0; i < count; ++i) {
                if (i + releaseAhead < count)
                    __builtin_prefetch(chunkNodes[i + releaseAhead].get());
                chunkNodes[i].reset();
            }
        }
        for (int c = a.Chunk; c <= b.Chunk; ++c) {
            auto &chunkNodes = FChunks[size_t(c)].Nodes;
            std::remove_reference_t<decltype(chunkNodes)>(chunkNodes.get_allocator()).swap(chunkNodes);
        }
    }

    int err = ecOK;
    std::string edge;
    int newLines = 0;
    long long madeBytes = 0;
    // Each new paragraph joins the chain as it is made, while its node is at hand.
    TParaNode *prev = before;
    const auto link = [&](TParaNodePtr &node) {
        linkBehind(prev, node.get());
        madeBytes += node->Length() + 2;
        nodes.push_back(std::move(node));
    };
    for (int i = 0; i < k; ++i) {
        const char *s = text + lines[size_t(i)].Start;
        int n = lines[size_t(i)].Length;
        if (i == 0 || i == k - 1) {
            edge.clear();
            if (i == 0)
                edge.append(head).append(text + lines[0].Start, size_t(lines[0].Length)).resize(size_t(firstKeep));
            else
                edge.append(s, size_t(n));
            if (i == k - 1)
                edge.append(tail);
            s = edge.data();
            n = int(edge.size());
        }
        TParaNodePtr node = makeNode(s, n, err);
        if (!node)
            break;
        newLines += node->LineCount();
        link(node);
    }
    if (err && record) {
        // Short of memory with the old paragraphs still at hand: they go back as they were.
        nodes.resize(firstNew);
        prev = before;
        madeBytes = 0;
        for (auto &n : old)
            link(n);
        old.clear();
        newLines = oldLines;
    }
    const size_t lastNew = nodes.size();
    for (TParaNodePtr &n : following)
        nodes.push_back(std::move(n));
    for (int i = b.Index + 1; i < int(FChunks[size_t(b.Chunk)].Nodes.size()); ++i)
        nodes.push_back(std::move(FChunks[size_t(b.Chunk)].Nodes[size_t(i)]));
    closeChain(prev, after);
    int made = int(lastNew - firstNew);
    if (made == 0 && !before && !after) {
        // Nothing could be made of a whole text, not even its first paragraph: it is left empty.
        int e = ecOK;
        TParaNodePtr empty = makeNode("", 0, e);
        if (!empty)
            throw std::bad_alloc(); // not even an empty paragraph: the list cannot stand
        empty->Prev = empty->Next = nullptr;
        FFirst = FLast = empty.get();
        newLines = empty->LineCount();
        nodes.insert(nodes.begin() + std::ptrdiff_t(firstNew), std::move(empty));
        made = 1;
        madeBytes = 2;
        err = ecNoMemory;
    }
    rechunk(a.Chunk, b.Chunk, nodes);
    regionReplaced(made - oldCount, newLines - oldLines, madeBytes - oldBytes, changedFirst);
    if (err && record) {
        // The old paragraphs are back: nothing changed.
        FModified = wasModified;
        return err;
    }
    endPara = fromPara + made - 1;
    endPos = (made == k ? int(paraLength(k - 1) - static_cast<long long>(tail.size())) : 0) + 1;
    if (record)
        recordRegionReplace(before, fromPara, made, old, endPara, endPos); // a node not taken goes with `old`
    changed(editor, {TParaChange::RegionReplaced, fromPara, fromPos, 0, toPara, toPos, endPara, endPos});
    return err;
}

namespace {

// What a rewrite would make: its paragraphs, the longest, and their bytes with a line end each.
struct TMeasureSink final : TParaList::TParaSink {
    long long Count = 0;
    long long Longest = 0;
    long long Bytes = 0;
    void Para(const char *, int length) override
    {
        ++Count;
        Longest = std::max<long long>(Longest, length);
        Bytes += length + 2;
    }
};

// The new paragraphs of the old ones read since the last of them went, until they are made.
struct TStageSink final : TParaList::TParaSink {
    std::string Text;
    std::vector<int> Lengths;
    void Para(const char *text, int length) override
    {
        Text.append(text, size_t(length));
        Lengths.push_back(length);
    }
};

// Without an undo record the old paragraphs read go back to the pool once this much of their new
// text waits, or this many of them: small enough that the text is never held twice, large
// enough that their memory joins into stretches the new paragraphs are cut from.
constexpr size_t kRewriteStageBytes = size_t(256) << 10;
constexpr size_t kRewriteStageParas = 4096;

} // namespace

int TParaList::RewriteRegion(TParaListListener *editor, int fromPara, int toPara, TParaRewrite &rewrite,
                             int &endPara, int &endPos)
{
    if (toPara < fromPara)
        std::swap(fromPara, toPara);
    endPara = fromPara;
    endPos = 1;
    if (fromPara < 1 || toPara > FParaCount)
        return ecOK;
    const int oldCount = toPara - fromPara + 1;
    const Loc a = locate(fromPara);
    const Loc b = locate(toPara);
    TParaNode *firstNode = FChunks[size_t(a.Chunk)].Nodes[size_t(a.Index)].get();
    TParaNode *lastNode = FChunks[size_t(b.Chunk)].Nodes[size_t(b.Index)].get();

    // The measuring pass: the limits are checked before anything changes. It walks the region's
    // paragraphs anyway, so their bytes and display lines are counted on the way.
    TMeasureSink measure;
    long long oldBytes = 0;
    int oldLines = 0;
    rewrite.Begin();
    {
        TParaNode *n = firstNode;
        for (int i = 0; i < oldCount; ++i, n = n->Next) {
            oldBytes += n->Length() + 2;
            oldLines += n->LineCount();
            rewrite.Para(n->Text(), n->Length(), i == oldCount - 1, measure);
        }
    }
    rewrite.End(measure);
    if (measure.Count == 0)
        measure.Para("", 0);
    if (measure.Longest > FParaLengthLimit)
        return ecParaTooLarge;
    const long long k = measure.Count;
    long long allowed = FParaLimit;
    if (FLast->Length() == 0 && FParaLimit != INT_MAX)
        ++allowed;
    if (k > oldCount && static_cast<long long>(FParaCount) - oldCount + k > allowed)
        return ecTooManyParas;
    if (measure.Bytes > oldBytes && FByteCount - oldBytes + measure.Bytes > FByteLimit)
        return ecTextTooLarge;

    // As ReplaceRegion records: a group that cannot fit is not written at all.
    const long long recordBytes = (k + oldCount) * (TUndoNode::HeaderSize + static_cast<long long>(sizeof(TParaNode *))) +
                                  2 * TUndoNode::HeaderSize;
    const bool record = !FInUndo && !FUndoBuffer->Suspended() && recordBytes <= FUndoBuffer->Size();
    const TUndoGroup group(*this);
    const bool wasModified = FModified;
    if (!record)
        discardUndo();
    else
        FUndoBuffer->AddRecord(UndoCaret, wasModified, nullptr, 0, 1, fromPara);
    const int changedFirst = std::max(1, firstLineOf(fromPara) - 1);
    const int oldLastLength = lastNode->Length();

    TParaNode *before = firstNode->Prev;
    TParaNode *after = lastNode->Next;
    std::vector<TParaNodePtr> old, following, read;
    {
        auto &lastChunk = FChunks[size_t(b.Chunk)].Nodes;
        following.reserve(lastChunk.size() - size_t(b.Index) - 1);
        for (size_t i = size_t(b.Index) + 1; i < lastChunk.size(); ++i)
            following.push_back(std::move(lastChunk[i]));
    }
    if (record)
        old.reserve(size_t(oldCount));
    else
        read.reserve(kRewriteStageParas);

    // The index's new chunks, filled as the nodes come: those before the region in its first
    // chunk, the new ones, those after it in its last. No list of all the nodes is made first
    // (a whole text's worth of pointers beside the old chunks and the new).
    std::vector<Chunk> made;
    made.reserve(size_t(k) / kChunkTarget + 3);
    for (int i = 0; i < a.Index; ++i)
        appendToChunks(made, std::move(FChunks[size_t(a.Chunk)].Nodes[size_t(i)]));
    // Where the new nodes begin, to go back to when memory runs short with the old ones at hand.
    const size_t headChunks = made.size();
    const size_t headNodes = made.empty() ? 0 : made.back().Nodes.size();
    const int headLines = made.empty() ? 0 : made.back().Lines;
    int newCount = 0;

    int err = ecOK;
    int newLines = 0;
    long long madeBytes = 0;
    // Each new paragraph joins the chain as it is made, while its node is at hand.
    TParaNode *prev = before;
    const auto link = [&](TParaNodePtr &node) {
        linkBehind(prev, node.get());
        madeBytes += node->Length() + 2;
        newLines += node->LineCount();
        ++newCount;
        appendToChunks(made, std::move(node));
    };
    TStageSink stage;
    stage.Text.reserve(kRewriteStageBytes + 2 * size_t(MaxParaLength));
    const auto makeStaged = [&] {
        size_t at = 0;
        for (const int length : stage.Lengths) {
            if (!err)
                if (TParaNodePtr node = makeNode(stage.Text.data() + at, length, err))
                    link(node);
            at += size_t(length);
        }
        stage.Text.clear();
        stage.Lengths.clear();
    };
    // The old paragraphs read so far go, and the old chunks' arrays read to their end, their
    // memory joined for the new ones, which are then made.
    int readChunks = a.Chunk;
    int freedChunks = a.Chunk;
    const auto turnOver = [&] {
        {
            const TParaPool::TJoinReleases join(FPool);
            read.clear();
            for (; freedChunks < readChunks; ++freedChunks) {
                auto &chunkNodes = FChunks[size_t(freedChunks)].Nodes;
                std::remove_reference_t<decltype(chunkNodes)>(chunkNodes.get_allocator()).swap(chunkNodes);
            }
        }
        makeStaged();
    };

    rewrite.Begin();
    int p = 0;
    for (int c = a.Chunk; c <= b.Chunk && !err; ++c) {
        auto &chunkNodes = FChunks[size_t(c)].Nodes;
        const int from = c == a.Chunk ? a.Index : 0;
        const int to = c == b.Chunk ? b.Index : int(chunkNodes.size()) - 1;
        for (int i = from; i <= to && !err; ++i, ++p) {
            TParaNodePtr &node = chunkNodes[size_t(i)];
            rewrite.Para(node->Text(), node->Length(), p == oldCount - 1, stage);
            if (record) {
                old.push_back(std::move(node));
                makeStaged();
                continue;
            }
            read.push_back(std::move(node));
            if (stage.Text.size() >= kRewriteStageBytes || read.size() >= kRewriteStageParas)
                turnOver();
        }
        if (!err)
            readChunks = c + 1;
    }
    if (!err) {
        rewrite.End(stage);
        if (newCount == 0 && stage.Lengths.empty())
            stage.Para("", 0);
    }
    if (record) {
        makeStaged();
    } else {
        turnOver();
    }

    if (err && record) {
        // Short of memory with the old paragraphs still at hand: they go back as they were.
        made.erase(made.begin() + std::ptrdiff_t(headChunks), made.end());
        if (!made.empty()) {
            made.back().Nodes.resize(headNodes);
            made.back().Lines = headLines;
        }
        prev = before;
        madeBytes = 0;
        newLines = 0;
        newCount = 0;
        for (auto &n : old)
            link(n);
        old.clear();
    } else if (err) {
        // The old paragraphs not read yet stay behind the new ones.
        for (int c = a.Chunk; c <= b.Chunk; ++c)
            for (TParaNodePtr &n : FChunks[size_t(c)].Nodes)
                if (n) // those around the region were moved out: empty already
                    link(n);
    }
    int madeCount = newCount;
    if (madeCount == 0 && !before && !after) {
        // Nothing could be made of a whole text, not even its first paragraph: it is left empty.
        int e = ecOK;
        TParaNodePtr empty = makeNode("", 0, e);
        if (!empty)
            throw std::bad_alloc(); // not even an empty paragraph: the list cannot stand
        empty->Prev = empty->Next = nullptr;
        FFirst = FLast = empty.get();
        prev = empty.get();
        newLines = empty->LineCount();
        appendToChunks(made, std::move(empty));
        madeCount = 1;
        madeBytes = 2;
    }
    for (TParaNodePtr &n : following)
        appendToChunks(made, std::move(n));
    closeChain(prev, after);
    FChunks.erase(FChunks.begin() + a.Chunk, FChunks.begin() + b.Chunk + 1);
    FChunks.insert(FChunks.begin() + a.Chunk, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    FCacheChunk = FCacheBasePara = FCacheBaseLine = 0;
    invalidateCursor();
    regionReplaced(madeCount - oldCount, newLines - oldLines, madeBytes - oldBytes, changedFirst);
    if (err && record) {
        FModified = wasModified;
        return err;
    }
    endPara = fromPara + madeCount - 1;
    endPos = (madeCount > 0 && prev ? prev->Length() : 0) + 1;
    if (record)
        recordRegionReplace(before, fromPara, madeCount, old, endPara, endPos);
    changed(editor, {TParaChange::RegionReplaced, fromPara, 1, 0, toPara, oldLastLength + 1, endPara, endPos});
    return err;
}

void TParaList::regionReplaced(int paraDelta, int lineDelta, long long byteDelta, int changedFirst)
{
    FParaCount += paraDelta;
    FLineCount += lineDelta;
    FByteCount = int(FByteCount + byteDelta);
    FModified = true;
    FChangedFirst = changedFirst;
    FChangedLast = INT_MAX;
}

void TParaList::recordRegionReplace(const TParaNode *before, int fromPara, int made, std::vector<TParaNodePtr> &old,
                                    int endPara, int endPos)
{
    // Replayed backwards: the old paragraphs come back behind the new ones, which then go.
    TParaNode *n = before ? before->Next : FFirst;
    for (int i = 0; i < made; ++i, n = n->Next)
        FUndoBuffer->AddParaInserted(UndoInsertParaBefore, true, fromPara + i, n);
    for (TParaNodePtr &o : old)
        FUndoBuffer->AddParaDeleted(true, fromPara + made, o);
    FUndoBuffer->AddRecord(UndoCaret, true, nullptr, 0, endPos, endPara);
}

namespace {

// What an entry of the region being placed holds (in the low bits of its address): a node not
// yet placed, a node whose content was moved to its new place (its piece waits for the
// frontier), or the text of a node the frontier released first (a length and the bytes).
constexpr uintptr_t PlaceLive = 0, PlaceMoved = 1, PlaceAside = 2, PlaceTag = 3;

TParaNode *placedNode(uintptr_t entry) { return reinterpret_cast<TParaNode *>(entry & ~PlaceTag); }

// While a region is placed, the old chain's back links are free (the nodes are linked anew as
// they are placed): each old node keeps there the index of its entry in the new order.
void setNewIndex(TParaNode *n, size_t w) { n->Prev = reinterpret_cast<TParaNode *>(w); }
size_t newIndexOf(const TParaNode *n) { return reinterpret_cast<uintptr_t>(n->Prev); }

// The entries in their new order (entry w is the one that was order[w]), and each node told
// where its entry went. The entries and nodes are read all over memory: each is asked for some
// turns ahead, so that the waits overlap.
void inNewOrder(const std::vector<uintptr_t> &region, const std::vector<uint32_t> &order,
                std::vector<uintptr_t> &placed)
{
    const size_t count = region.size();
    constexpr size_t entryAhead = 32, nodeAhead = 16;
    for (size_t w = 0; w < count; ++w) {
        if (w + entryAhead < count)
            __builtin_prefetch(&region[order[w + entryAhead]]);
        if (w + nodeAhead < count)
            __builtin_prefetch(placedNode(region[order[w + nodeAhead]]), 1);
        const uintptr_t e = region[order[w]];
        setNewIndex(placedNode(e), w);
        placed[w] = e;
    }
}

} // namespace

int TParaList::ReorderRegion(TParaListListener *editor, int fromPara, int toPara, std::vector<uint32_t> order)
{
    const int count = toPara - fromPara + 1;
    if (fromPara < 1 || toPara > FParaCount || count < 1 || order.size() != size_t(count))
        return ecOK;
    std::vector<bool> seen(size_t(count), false);
    for (const uint32_t i : order) {
        if (i >= uint32_t(count) || seen[i])
            return ecOK;
        seen[i] = true;
    }
    const long long recordBytes = 2LL * count * (TUndoNode::HeaderSize + static_cast<long long>(sizeof(TParaNode *))) +
                                  2 * TUndoNode::HeaderSize;
    if (!FInUndo && !FUndoBuffer->Suspended() && recordBytes <= FUndoBuffer->Size()) {
        // Few enough to record: a replace by the same paragraphs in the new order.
        std::vector<const TParaNode *> paras;
        paras.reserve(size_t(count));
        for (TParaNode *n = FindPara(fromPara); int(paras.size()) < count; n = n->Next)
            paras.push_back(n);
        std::string text;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0)
                text += "\r\n";
            text.append(paras[order[i]]->Text(), size_t(paras[order[i]]->Length()));
        }
        int endPara = 0, endPos = 0;
        return ReplaceRegion(editor, fromPara, 1, toPara, paras.back()->Length() + 1, text.data(), int(text.size()),
                             endPara, endPos);
    }
    // The region's entries in their new order: taken before the index is touched.
    std::vector<uintptr_t> inOrder(static_cast<size_t>(count));
    const TUndoGroup group(*this);
    discardUndo();
    const int changedFirst = std::max(1, firstLineOf(fromPara) - 1);
    const Loc a = locate(fromPara);
    const Loc b = locate(toPara);
    TParaNode *before = FChunks[size_t(a.Chunk)].Nodes[size_t(a.Index)]->Prev;
    TParaNode *after = FChunks[size_t(b.Chunk)].Nodes[size_t(b.Index)]->Next;
    const int oldLastLength = FChunks[size_t(b.Chunk)].Nodes[size_t(b.Index)]->Length();
    // Out of the index: the region's nodes, and beside them the rest of the chunks they share.
    // The index's arrays for them go at once: the new ones take their memory.
    std::vector<TParaNodePtr> head, tail;
    std::vector<uintptr_t> region;
    region.reserve(size_t(count));
    for (int i = 0; i < a.Index; ++i)
        head.push_back(std::move(FChunks[size_t(a.Chunk)].Nodes[size_t(i)]));
    for (int c = a.Chunk; c <= b.Chunk; ++c) {
        auto &chunkNodes = FChunks[size_t(c)].Nodes;
        const int from = c == a.Chunk ? a.Index : 0;
        const int to = c == b.Chunk ? b.Index : int(chunkNodes.size()) - 1;
        for (int i = from; i <= to; ++i)
            region.push_back(reinterpret_cast<uintptr_t>(chunkNodes[size_t(i)].release()));
    }
    for (size_t i = size_t(b.Index) + 1; i < FChunks[size_t(b.Chunk)].Nodes.size(); ++i)
        tail.push_back(std::move(FChunks[size_t(b.Chunk)].Nodes[i]));
    FChunks.erase(FChunks.begin() + a.Chunk, FChunks.begin() + b.Chunk + 1);
    FCacheChunk = FCacheBasePara = FCacheBaseLine = 0;
    invalidateCursor();

    TParaNode *const firstOld = placedNode(region.front());
    inNewOrder(region, order, inOrder);
    region.swap(inOrder);
    // Their memory goes before the nodes move.
    std::vector<uintptr_t>().swap(inOrder);
    std::vector<uint32_t>().swap(order);

    std::vector<Chunk> made;
    made.reserve((head.size() + region.size() + tail.size()) / kChunkTarget + 1);
    for (TParaNodePtr &n : head)
        appendToChunks(made, std::move(n));
    TParaNode *prev = before;
    int err = ecOK;
    const int placed = placeInOrder(region, firstOld, prev, made, err);
    closeChain(prev, after);
    const int newLastLength = prev ? prev->Length() : 0;
    for (TParaNodePtr &n : tail)
        appendToChunks(made, std::move(n));
    FChunks.insert(FChunks.begin() + a.Chunk, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    FModified = true;
    FChangedFirst = changedFirst;
    FChangedLast = INT_MAX;
    changed(editor, {TParaChange::RegionReplaced, fromPara, 1, 0, toPara, oldLastLength + 1, fromPara + placed - 1,
                     newLastLength + 1});
    return err;
}

int TParaList::placeInOrder(std::vector<uintptr_t> &region, TParaNode *firstOld, TParaNode *&prev,
                            std::vector<Chunk> &made, int &err)
{
    // Relinking the nodes would leave them where they were made: a text read in its new order
    // (every later command, a save) would then jump about memory at each paragraph. Each node
    // moves instead, in the new order, into memory the old ones leave: a frontier walks the old
    // nodes along their old chain (for a loaded text, or one placed before, the order of their
    // memory) releasing them a stretch at a time, and the nodes moved are cut from those
    // stretches in turn. A node still in place when the frontier reaches it waits aside as its
    // bytes (about a quarter of the region's text at the most, halfway); one moved already goes
    // as the frontier passes. The paragraphs keep their display lines: they only move.
    const size_t count = region.size();
    // The frontier keeps this much ahead of the nodes being placed, of memory the pool can cut
    // them from (released pieces it keeps by size do not count: they serve some sizes only, and a
    // request none of them serves would take a fresh block while old memory waits unused).
    constexpr long long stretch = 1LL << 20;
    constexpr size_t margin = 64 << 10;
    size_t frontier = 0; // old nodes passed
    TParaNode *frontierNode = firstOld; // the next one
    constexpr size_t entryAhead = 16;
    size_t frontierAhead = 0; // old nodes whose entries were asked for
    TParaNode *aheadNode = firstOld;
    // The bytes waiting aside come and go in no order, many of each size: a pool of their own
    // serves them by size. Before them: their length and display lines. Its blocks stay small: it
    // keeps them all to the end, and a large one taken near its peak would stay mostly unused.
    TParaPool asidePool(size_t(256) << 10);
    constexpr size_t asideHead = 2 * sizeof(uint16_t);
    const auto asideBytes = [](uint16_t length) {
        return (asideHead + length + TParaPool::Grain - 1) / TParaPool::Grain * TParaPool::Grain;
    };
    // The entries own what they name until it is placed: whatever an exception leaves goes here.
    struct TEntriesLeft
    {
        std::vector<uintptr_t> &Entries;
        TParaPool &Aside;
        ~TEntriesLeft()
        {
            for (const uintptr_t e : Entries)
                if ((e & PlaceTag) == PlaceAside) {
                    uint16_t length = 0;
                    std::memcpy(&length, reinterpret_cast<const char *>(e & ~PlaceTag), sizeof length);
                    Aside.Release(reinterpret_cast<void *>(e & ~PlaceTag),
                                  (asideHead + length + TParaPool::Grain - 1) / TParaPool::Grain * TParaPool::Grain);
                } else if (e != 0) {
                    TParaNodeDeleter()(placedNode(e));
                }
            Entries.clear();
        }
    } entriesLeft{region, asidePool};
    const auto advance = [&] {
        const TParaPool::TJoinReleases join(FPool);
        long long released = 0;
        for (; frontier < count && released < stretch; ++frontier) {
            TParaNode *n = frontierNode;
            // The entries it will look up are spread over the region: asked for some nodes ahead.
            for (; frontierAhead < count && frontierAhead < frontier + entryAhead; ++frontierAhead) {
                __builtin_prefetch(&region[newIndexOf(aheadNode)], 1);
                aheadNode = aheadNode->Next;
            }
            uintptr_t &e = region[newIndexOf(n)];
            uintptr_t aside = 0;
            if ((e & PlaceTag) == PlaceLive) {
                const uint16_t head[2] = {uint16_t(n->Length()), uint16_t(n->LineCount())};
                char *bytes = nullptr;
                try {
                    bytes = static_cast<char *>(asidePool.Allocate(asideBytes(head[0])));
                } catch (const std::bad_alloc &) {
                    break; // it stays: the frontier stops here
                }
                std::memcpy(bytes, head, asideHead);
                std::memcpy(bytes + asideHead, n->Text(), head[0]);
                aside = reinterpret_cast<uintptr_t>(bytes) | PlaceAside;
            }
            frontierNode = n->Next;
            released += static_cast<long long>(n->PoolBytes());
            TParaNodeDeleter()(n);
            e = aside;
        }
    };
    // Paragraphs lost for want of memory, with their bytes and display lines.
    int lost = 0, lostLines = 0;
    long long lostBytes = 0;
    // The paragraphs come from all over the old memory: their memory is asked for some turns
    // ahead, so that the waits overlap.
    constexpr size_t pieceAhead = 16;
    for (size_t w = 0; w < count; ++w) {
        if (w + pieceAhead < count) {
            const char *piece = reinterpret_cast<const char *>(region[w + pieceAhead] & ~PlaceTag);
            __builtin_prefetch(piece);
            __builtin_prefetch(piece + 64);
            __builtin_prefetch(piece + 128);
        }
        while (!err && FPool.CutRoom() < margin && frontier < count) {
            const size_t was = frontier;
            advance();
            if (frontier == was)
                break;
        }
        uintptr_t &e = region[w];
        TParaNodePtr node;
        if ((e & PlaceTag) == PlaceAside) {
            char *bytes = reinterpret_cast<char *>(e & ~PlaceTag);
            uint16_t head[2] = {0, 0};
            std::memcpy(head, bytes, asideHead);
            int code = ecOK;
            if (!err)
                node = makeNode(bytes + asideHead, head[0], code);
            asidePool.Release(bytes, asideBytes(head[0]));
            e = 0;
            if (!node) {
                // Short of memory: a paragraph already released cannot be made again and is lost
                // (as a replace short of memory loses the rest of its text).
                err = ecNoMemory;
                ++lost;
                lostLines += head[1];
                lostBytes += head[0] + 2;
                continue;
            }
        } else {
            TParaNode *n = placedNode(e);
            if (!err) {
                try {
                    node = TParaNode::MoveOut(*n);
                    e |= PlaceMoved;
                } catch (const std::bad_alloc &) {
                    err = ecNoMemory;
                }
            }
            if (!node) {
                node.reset(n); // short of memory: it keeps its place in memory
                e = 0;
            }
        }
        linkBehind(prev, node.get());
        appendToChunks(made, std::move(node));
    }
    {
        const TParaPool::TJoinReleases join(FPool);
        for (uintptr_t &e : region)
            if (e != 0) // moved out, the frontier not there yet
                TParaNodeDeleter()(placedNode(e));
        region.clear();
    }
    if (lost == int(count)) {
        // Nothing could be made, not even the one paragraph the region must keep.
        int code = ecOK;
        TParaNodePtr empty = makeNode("", 0, code);
        if (!empty)
            throw std::bad_alloc(); // the list cannot stand
        --lost;
        lostLines -= empty->LineCount();
        lostBytes -= 2;
        linkBehind(prev, empty.get());
        appendToChunks(made, std::move(empty));
    }
    FParaCount -= lost;
    FLineCount -= lostLines;
    FByteCount = int(FByteCount - lostBytes);
    return int(count) - lost;
}

int TParaList::TransformRegion(TParaListListener *editor, int fromPara, int fromPos, int toPara, int toPos,
                               const TByteMap &map, bool keepsLines)
{
    if (toPara < fromPara || (toPara == fromPara && toPos < fromPos)) {
        std::swap(fromPara, toPara);
        std::swap(fromPos, toPos);
    }
    if (fromPara < 1 || toPara > FParaCount)
        return ecOK;
    TParaNode *node = FindPara(fromPara);
    fromPos = std::clamp(fromPos, 1, node->Length() + 1);
    // A record per paragraph with its old and new bytes: counted only while it may still fit.
    const long long perRecord = TUndoNode::HeaderSize + 2;
    bool record = !FInUndo && !FUndoBuffer->Suspended() && (toPara - fromPara + 1) * perRecord <= FUndoBuffer->Size();
    if (record) {
        long long bytes = 0;
        TParaNode *n = node;
        for (int p = fromPara; p <= toPara && bytes <= FUndoBuffer->Size(); ++p, n = n->Next)
            bytes += perRecord + 2LL * n->Length();
        record = bytes <= FUndoBuffer->Size();
    }
    const TUndoGroup group(*this);
    if (!record)
        discardUndo();
    const int changedFirst = firstLineOf(fromPara);
    const int wrap = EffectiveWrapColumn();
    std::string old;
    bool any = false;
    for (int p = fromPara; p <= toPara; ++p, node = node->Next) {
        const int len = node->Length();
        const int a = p == fromPara ? fromPos : 1;
        const int b = p == toPara ? std::clamp(toPos, a, len + 1) : len + 1;
        const bool first = p == fromPara;
        const int oldLines = node->LineCount();
        if (!node->ChangeInPlace(a, b - a, [&](char *s, int n) { map(s, n, first); }, record ? &old : nullptr,
                                 keepsLines, wrap, FTabSize))
            continue;
        if (record)
            FUndoBuffer->AddReplace(FModified, p, node->Text() + a - 1, b - a, old.data(), b - a, a);
        any = true;
        FModified = true;
        if (node->LineCount() != oldLines) {
            TParaNode *keep = node;
            lineCountChanged(p, node->LineCount() - oldLines);
            node = keep;
        }
    }
    if (any) {
        FChangedFirst = changedFirst;
        FChangedLast = INT_MAX;
        changed(editor, {TParaChange::TextReplaced, fromPara, fromPos, 0});
    }
    return ecOK;
}

// --- undo and redo -------------------------------------------------------------------------------

int TParaList::UndoGroup(TParaListListener *editor, int &para, int &pos)
{
    if (!FUndoBuffer->CanUndo())
        return ecOK;
    FInUndo = true;
    const int group = FUndoBuffer->LastUndoGroup();
    int err = ecOK;
    bool wasModified = FModified;
    while (FUndoBuffer->CanUndo() && FUndoBuffer->LastUndoGroup() == group) {
        const TUndoRecord r = FUndoBuffer->GetUndoRecord();
        switch (r.Kind) {
        case UndoInsertText: doDeleteText(editor, r.Para, r.Pos, r.Length); break;
        case UndoDeleteText: err = doInsertText(editor, r.Para, r.Pos, r.Data, r.Length); break;
        case UndoReplaceText:
            err = doReplaceText(editor, r.Para, r.Pos, r.NewLength, r.OldText, r.OldLength);
            break;
        case UndoInsertParaBefore:
        case UndoInsertParaAfter: {
            const int at = r.Kind == UndoInsertParaBefore ? r.Para : r.Para + 1;
            FChangedFirst = std::max(1, firstLineOf(at) - 1);
            FChangedLast = INT_MAX;
            FUndoBuffer->GiveNode(r, unlinkAt(at));
            changed(editor, {TParaChange::ParaDeleted, at, 1, 0});
            break;
        }
        case UndoDeletePara:
            relinkAt(r.Para, FUndoBuffer->TakeNode(r));
            FChangedFirst = std::max(1, firstLineOf(r.Para) - 1);
            FChangedLast = INT_MAX;
            changed(editor, {TParaChange::ParaInserted, r.Para, 1, 0});
            break;
        case UndoCaret: break;
        }
        para = r.Para;
        pos = r.Pos;
        wasModified = r.WasModified;
        if (err)
            break;
    }
    FModified = wasModified;
    FInUndo = false;
    return err;
}

int TParaList::RedoGroup(TParaListListener *editor, int &para, int &pos)
{
    if (!FUndoBuffer->CanRedo())
        return ecOK;
    FInUndo = true;
    const int group = FUndoBuffer->NextRedoGroup();
    int err = ecOK;
    while (FUndoBuffer->CanRedo() && FUndoBuffer->NextRedoGroup() == group) {
        const TUndoRecord r = FUndoBuffer->GetRedoRecord(FModified);
        para = r.Para;
        pos = r.Pos;
        switch (r.Kind) {
        case UndoInsertText:
            err = doInsertText(editor, r.Para, r.Pos, r.Data, r.Length);
            pos = r.Pos + r.Length;
            break;
        case UndoDeleteText: doDeleteText(editor, r.Para, r.Pos, r.Length); break;
        case UndoReplaceText:
            err = doReplaceText(editor, r.Para, r.Pos, r.OldLength, r.NewText, r.NewLength);
            pos = r.Pos + r.NewLength;
            break;
        case UndoInsertParaBefore:
        case UndoInsertParaAfter: {
            const int at = r.Kind == UndoInsertParaBefore ? r.Para : r.Para + 1;
            relinkAt(at, FUndoBuffer->TakeNode(r));
            FChangedFirst = std::max(1, firstLineOf(at) - 1);
            FChangedLast = INT_MAX;
            changed(editor, {TParaChange::ParaInserted, at, 1, 0});
            para = r.Para + 1;
            pos = 1;
            break;
        }
        case UndoDeletePara:
            FChangedFirst = std::max(1, firstLineOf(r.Para) - 1);
            FChangedLast = INT_MAX;
            FUndoBuffer->GiveNode(r, unlinkAt(r.Para));
            changed(editor, {TParaChange::ParaDeleted, r.Para, 1, 0});
            break;
        case UndoCaret: break;
        }
        FModified = true;
        if (err)
            break;
    }
    FInUndo = false;
    return err;
}

// --- settings ------------------------------------------------------------------------------------

void TParaList::RewrapAll()
{
    struct Busy {
        const std::function<void(bool)> &hook;
        bool on;
        ~Busy()
        {
            if (on)
                hook(false);
        }
    } busy{OnLongOperation, FByteCount > 10000 && bool(OnLongOperation)};
    if (busy.on)
        OnLongOperation(true);
    const int w = EffectiveWrapColumn();
    int total = 0;
    for (Chunk &ch : FChunks) {
        ch.Lines = 0;
        for (auto &n : ch.Nodes) {
            n->Wrap(w, FTabSize);
            ch.Lines += n->LineCount();
        }
        total += ch.Lines;
    }
    FLineCount = total;
    FCacheChunk = FCacheBasePara = FCacheBaseLine = 0;
    FCurNode = FFirst;
    FCurPara = 1;
    FCurLine = 1;
    FChangedFirst = 1;
    FChangedLast = INT_MAX;
}

void TParaList::SetWordWrap(bool on)
{
    if (on == FWordWrap)
        return;
    FWordWrap = on;
    RewrapAll();
    for (TParaListListener *l : std::vector<TParaListListener *>(FListeners))
        l->ParaListRewrapped();
}

void TParaList::SetWrapColumn(int column)
{
    if (column <= 0 || column == FWrapColumn)
        return;
    FWrapColumn = column;
    if (FWordWrap) {
        RewrapAll();
        for (TParaListListener *l : std::vector<TParaListListener *>(FListeners))
            l->ParaListRewrapped();
    }
}

void TParaList::SetTabSize(int size)
{
    if (size <= 0 || size > 255 || size == FTabSize)
        return;
    FTabSize = size;
    if (FWordWrap) {
        RewrapAll();
        for (TParaListListener *l : std::vector<TParaListListener *>(FListeners))
            l->ParaListRewrapped();
    }
}

void TParaList::SetParaLengthLimit(int limit)
{
    if (limit >= 1 && limit <= MaxParaLength)
        FParaLengthLimit = limit;
}

void TParaList::SetModified(bool on)
{
    FModified = on;
    if (!on)
        FUndoBuffer->ResetModifiedBits();
}

void TParaList::NewUndoBuffer(int size)
{
    FUndoBuffer.reset(); // release the old records (and the nodes they own) first
    FUndoBuffer = std::make_unique<TUndoBuffer>(size);
}

void TParaList::SetUndoBufferSize(int size)
{
    size = std::clamp(size, 0, 65535);
    if (size != FUndoBuffer->Size())
        NewUndoBuffer(size);
}

void TParaList::SetBookmark(int n, int para, int pos)
{
    if (n < 0 || n >= MarkerCount)
        return;
    FMarkers[n] = {para, pos};
}

bool TParaList::SetBookmarkAtLine(int n, int line, int column)
{
    int offset;
    const int para = LineToPara(line, offset);
    // Wide arithmetic: a column read from a damaged file may be near the int limit.
    const qint64 pos = qint64(column) + offset;
    if (column < 1 || pos > qint64(FParaLengthLimit) + 1)
        return false;
    SetBookmark(n, para, int(pos));
    return true;
}

bool TParaList::GetBookmark(int n, int &para, int &pos) const
{
    if (n < 0 || n >= MarkerCount || FMarkers[n].Para == 0)
        return false;
    para = FMarkers[n].Para;
    pos = FMarkers[n].Pos;
    return true;
}
