#include "mainwin/transformcmds.h"

#include "engine/editerrors.h"
#include "engine/editor.h"
#include "engine/paralist.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Calls f with the selected part of each paragraph in turn, straight along the paragraphs' chain
// (the caller holds the text's lock).
template <typename F> void forEachSelectedLine(const TCustomEditor &pane, F f)
{
    if (!pane.HasSelection())
        return;
    const TTextPos from = pane.SelStart();
    const TTextPos to = pane.SelEnd();
    const TParaNode *n = pane.Paragraphs().FindPara(from.Para);
    for (int p = from.Para; p <= to.Para && n; ++p, n = n->Next) {
        const int len = n->Length();
        const int start = p == from.Para ? std::min(from.Pos, len + 1) : 1;
        const int end = p == to.Para ? std::min(to.Pos, len + 1) : len + 1;
        f(std::string_view(n->Text() + start - 1, size_t(std::max(0, end - start))));
    }
}

// The selected paragraphs, whole, as the sort reads them (none without a selection).
TLineRefs selectedParagraphs(const TCustomEditor &pane)
{
    TLineRefs lines;
    lines.At = [](const void *item) {
        const auto *node = static_cast<const TParaNode *>(item);
        return std::string_view(node->Text(), size_t(node->Length()));
    };
    if (!pane.HasSelection())
        return lines;
    const int first = pane.SelStart().Para, last = pane.SelEnd().Para;
    lines.Items.reserve(size_t(last - first + 1));
    const TParaNode *n = pane.Paragraphs().FindPara(first);
    for (int p = first; p <= last && n; ++p, n = n->Next)
        lines.Items.push_back(n);
    return lines;
}

} // namespace

TLines SelectedLines(const TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    TLines lines;
    if (!pane.HasSelection())
        return lines;
    lines.reserve(size_t(pane.SelEnd().Para - pane.SelStart().Para + 1));
    forEachSelectedLine(pane, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

QByteArray SelectedText(const TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    const TLines lines = SelectedLines(pane);
    qsizetype size = 0;
    for (const std::string_view line : lines)
        size += qsizetype(line.size()) + 2;
    QByteArray text;
    text.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text.append("\r\n", 2);
        text.append(lines[i].data(), qsizetype(lines[i].size()));
    }
    return text;
}

void SelectWholeLines(TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    if (!pane.HasSelection())
        return;
    const TTextPos from = pane.SelStart();
    TTextPos to = pane.SelEnd();
    if (to.Pos == 1 && to.Para > from.Para)
        --to.Para;
    int length = 0;
    pane.GetPara(to.Para, length);
    pane.MoveCaretToPos({from.Para, 1});
    pane.MoveCaretToPos({to.Para, length + 1}, true);
}

int ReplacementRefusal(const TCustomEditor &pane, QByteArrayView text)
{
    const auto guard = pane.LockText();
    TParaList &list = pane.Paragraphs();
    const TTextPos from = pane.HasSelection() ? pane.SelStart() : pane.CaretPos();
    const TTextPos to = pane.HasSelection() ? pane.SelEnd() : pane.CaretPos();
    int endLen = 0;
    pane.GetPara(to.Para, endLen);
    // What stays of the first and last paragraph around the new text (a start beyond the end of
    // its line is padded with blanks).
    const long long head = from.Pos - 1;
    const long long tail = std::max(0, endLen - (to.Pos - 1));

    // The new text's paragraphs as the store splits them: at LF, without the CRs before it.
    long long breaks = 0, first = -1, longest = 0, lastLen = 0;
    const char *s = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n;) {
        const void *lf = i < n ? std::memchr(s + i, '\n', size_t(n - i)) : nullptr;
        const qsizetype end = lf ? static_cast<const char *>(lf) - s : n;
        qsizetype len = end - i;
        while (len > 0 && (s[i + len - 1] == '\r'))
            --len;
        if (first < 0)
            first = len;
        else
            longest = std::max<long long>(longest, len);
        lastLen = len;
        if (!lf)
            break;
        ++breaks;
        i = end + 1;
    }
    const long long limit = list.ParaLengthLimit();
    if (breaks == 0) {
        if (head + first + tail > limit)
            return ecParaTooLarge;
    } else if (head + first > limit || lastLen + tail > limit || longest > limit) {
        return ecParaTooLarge;
    }

    long long allowed = list.ParaLimit();
    if (list.Last()->Length() == 0 && list.ParaLimit() != INT_MAX)
        ++allowed;
    if (static_cast<long long>(list.ParaCount()) - (to.Para - from.Para) + breaks > allowed)
        return ecTooManyParas;
    int startLen = 0;
    pane.GetPara(from.Para, startLen);
    const long long padding = std::max(0LL, head - startLen);
    // The selection's length counts a line end after its last paragraph too, which stays.
    const long long removed = pane.HasSelection() ? pane.GetSelTextLen() - (from.Para != to.Para ? 2 : 0) : 0;
    if (static_cast<long long>(list.ByteCount()) - removed + n + padding > list.ByteLimit())
        return ecTextTooLarge;
    return ecOK;
}

// The view after a replace: the new text from its first line to the caret, as much as fits with
// the caret always in view, and no empty stretch past the end of a text that fits the window.
static void showReplaced(TCustomEditor &pane, int firstLine)
{
    int column = 0;
    const int caret = pane.GetCaretPosition(column);
    const int rows = std::max(1, pane.VisibleRows());
    int top = std::min(pane.TopLine(), firstLine);
    top = std::max(top, caret - rows + 1);
    top = std::max(1, std::min(top, pane.LineCount() - rows + 1));
    if (top != pane.TopLine())
        pane.SetTopLine(top);
}

bool ReplaceSelection(TCustomEditor &pane, const QByteArray &text)
{
    const auto guard = pane.LockText();
    if (pane.ReadOnly())
        return false;
    int firstLine = 0, column = 0, endLine = 0, endColumn = 0;
    if (!pane.GetSelection(firstLine, column, endLine, endColumn)) {
        if (const int code = ReplacementRefusal(pane, text)) {
            pane.DoOnError(code);
            return false;
        }
        firstLine = pane.GetCaretPosition(column);
        const int code = pane.InsertText(text);
        pane.DoOnError(code);
        if (code == ecOK)
            showReplaced(pane, firstLine);
        return code == ecOK;
    }
    // The selection goes and the new text comes in one pass over the text store.
    const TTextPos from = pane.SelStart();
    const TTextPos to = pane.SelEnd();
    int endPara = from.Para, endPos = from.Pos;
    const int code = pane.Paragraphs().ReplaceRegion(&pane, from.Para, from.Pos, to.Para, to.Pos, text.constData(),
                                                     int(text.size()), endPara, endPos);
    pane.DoOnError(code);
    if (code != ecOK && endPara == from.Para && endPos == from.Pos && pane.HasSelection())
        return false; // refused: nothing changed
    pane.MoveCaretToPos({endPara, endPos});
    pane.View().UpdateNow();
    showReplaced(pane, firstLine);
    return code == ecOK;
}

// Rewrites the selected paragraphs, whole, as one undo step: the new paragraphs are made as the
// old ones are read, with no copy of the whole text (see TParaList::RewriteRegion). The caret ends
// behind the new text, or at `caret`. False on a read-only pane, without a selection, or when the
// text store refused the new paragraphs (reported through the pane's error event).
static bool RewriteSelectedParagraphs(TCustomEditor &pane, TParaList::TParaRewrite &rewrite,
                                      std::optional<TTextPos> caret = std::nullopt)
{
    const auto guard = pane.LockText();
    if (pane.ReadOnly() || !pane.HasSelection())
        return false;
    int firstLine = 0, column = 0, endLine = 0, endColumn = 0;
    pane.GetSelection(firstLine, column, endLine, endColumn);
    const int from = pane.SelStart().Para;
    int endPara = from, endPos = 1;
    const int code = pane.Paragraphs().RewriteRegion(&pane, from, pane.SelEnd().Para, rewrite, endPara, endPos);
    pane.DoOnError(code);
    if (code != ecOK && endPara == from && endPos == 1 && pane.HasSelection())
        return false; // refused: nothing changed
    pane.MoveCaretToPos(caret && code == ecOK ? *caret : TTextPos{endPara, endPos});
    pane.View().UpdateNow();
    showReplaced(pane, firstLine);
    return code == ecOK;
}

namespace {

// Each paragraph made anew from its own text by a transform of one line, through a buffer of one
// line.
template <typename F> class TLineRewrite final : public TParaList::TParaRewrite
{
public:
    explicit TLineRewrite(F line) : FLine(std::move(line)) {}
    void Para(const char *text, int length, bool last, TParaList::TParaSink &out) override
    {
        FLine(std::string_view(text, size_t(length)), last, FBuffer);
        out.Para(FBuffer.data(), int(FBuffer.size()));
    }

private:
    F FLine;
    std::string FBuffer;
};

template <typename F> TLineRewrite<F> lineRewrite(F line) { return TLineRewrite<F>(std::move(line)); }

template <typename F> auto alignRewrite(F align)
{
    return lineRewrite([align](std::string_view line, bool, std::string &out) {
        const TAlignedLine a = align(line);
        out.assign(size_t(a.Lead), ' ');
        out.append(a.Rest);
    });
}

// Wrap to paragraph: the stream's paragraphs, as they are complete.
class TWrapRewrite final : public TParaList::TParaRewrite
{
public:
    void Begin() override { FStream = TParagraphStream(); }
    void Para(const char *text, int length, bool, TParaList::TParaSink &out) override
    {
        FStream.Line(std::string_view(text, size_t(length)), [&out](std::string_view p) { out.Para(p.data(), int(p.size())); });
    }
    void End(TParaList::TParaSink &out) override
    {
        FStream.End([&out](std::string_view p) { out.Para(p.data(), int(p.size())); });
    }

private:
    TParagraphStream FStream;
};

} // namespace

// Changes the selected bytes where they are stored, for a transform that keeps every byte's
// place, as one undo step; the caret ends behind the selection, as after a replace. A transform
// of letters only leaves every display line where it was.
static bool TransformSelection(TCustomEditor &pane, const TParaList::TByteMap &map, bool lettersOnly)
{
    const auto guard = pane.LockText();
    if (pane.ReadOnly() || !pane.HasSelection())
        return false;
    int firstLine = 0, column = 0, endLine = 0, endColumn = 0;
    pane.GetSelection(firstLine, column, endLine, endColumn);
    const TTextPos from = pane.SelStart();
    TTextPos to = pane.SelEnd();
    int length = 0;
    pane.GetPara(to.Para, length);
    to.Pos = std::min(to.Pos, length + 1);
    const int code = pane.Paragraphs().TransformRegion(&pane, from.Para, from.Pos, to.Para, to.Pos, map, lettersOnly);
    pane.DoOnError(code);
    pane.MoveCaretToPos(to);
    pane.View().UpdateNow();
    showReplaced(pane, firstLine);
    return code == ecOK;
}

void Rot13Text(TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    if (pane.HasSelection())
        SelectWholeLines(pane);
    else
        pane.SelectAll(true);
    TransformSelection(pane, [](char *s, int n, bool) { Rot13Bytes(s, n); }, true);
}

void ChangeCase(TCustomEditor &pane, TCaseChange change)
{
    const auto guard = pane.LockText();
    switch (change) {
    case TCaseChange::Lower:
        TransformSelection(pane, [](char *s, int n, bool) { LowerCaseBytes(s, n); }, true);
        break;
    case TCaseChange::Upper:
        TransformSelection(pane, [](char *s, int n, bool) { UpperCaseBytes(s, n); }, true);
        break;
    case TCaseChange::Switch:
        TransformSelection(pane, [](char *s, int n, bool) { SwapCaseBytes(s, n); }, true);
        break;
    case TCaseChange::Capital:
        TransformSelection(pane, [](char *s, int n, bool first) { TitleCaseBytes(s, n, first); }, true);
        break;
    }
}

bool IndentSelection(TCustomEditor &pane, int count)
{
    const auto guard = pane.LockText();
    if (!pane.HasSelection())
        return false;
    if (pane.ReadOnly())
        return true;
    const TTextPos from = pane.SelStart();
    const TTextPos to = pane.SelEnd();
    int endLength = 0;
    pane.GetPara(to.Para, endLength);
    // A selection of whole paragraphs is indented where they are held; one that starts or ends
    // inside a paragraph takes the joined way.
    const bool toEnd = to.Pos >= endLength + 1;
    const bool toLineStart = to.Pos == 1 && to.Para > from.Para;
    if (from.Pos != 1 || (!toEnd && !toLineStart)) {
        ReplaceSelection(pane, IndentLines(SelectedLines(pane), count));
        return true;
    }
    // The line the selection ends at the start of, or an empty last line of several, keeps its
    // text (and, after a selection that ended at its start, the caret).
    const bool keepLast = toLineStart || (endLength == 0 && to.Para > from.Para);
    const std::string blanks(size_t(std::clamp(count, 0, MaxIndent)), ' ');
    auto rewrite = lineRewrite([&](std::string_view line, bool last, std::string &out) {
        out.clear();
        if (!(last && keepLast))
            out.append(blanks);
        out.append(line);
    });
    if (toLineStart) {
        pane.MoveCaretToPos(from);
        pane.MoveCaretToPos({to.Para, endLength + 1}, true);
        RewriteSelectedParagraphs(pane, rewrite, TTextPos{to.Para, 1});
    } else {
        RewriteSelectedParagraphs(pane, rewrite);
    }
    return true;
}

void AlignLines(TCustomEditor &pane, TAlignment alignment)
{
    const auto guard = pane.LockText();
    // Whole paragraphs, never pieces of them: trimming a piece that starts or ends at a wrap
    // point would glue its word to the next piece's first.
    const int para = pane.CaretPara();
    if (pane.HasSelection()) {
        SelectWholeLines(pane);
    } else {
        int length = 0;
        pane.GetPara(para, length);
        if (length == 0)
            return;
        pane.MoveCaretToPos({para, 1});
        pane.MoveCaretToPos({para, length + 1}, true);
    }
    const int wrapColumn = pane.WrapColumn();
    bool done = false;
    switch (alignment) {
    case TAlignment::Center: {
        auto rewrite = alignRewrite([wrapColumn](std::string_view line) { return CenterLine(line, wrapColumn); });
        done = RewriteSelectedParagraphs(pane, rewrite);
        break;
    }
    case TAlignment::FlushLeft: {
        auto rewrite = alignRewrite(FlushLeftLine);
        done = RewriteSelectedParagraphs(pane, rewrite);
        break;
    }
    case TAlignment::FlushRight: {
        auto rewrite = alignRewrite([wrapColumn](std::string_view line) { return FlushRightLine(line, wrapColumn); });
        done = RewriteSelectedParagraphs(pane, rewrite);
        break;
    }
    }
    if (done)
        pane.MoveCaretToPos({std::min(para, pane.ParaCount()), 1});
}

void WrapSelectionToParagraph(TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    if (!pane.HasSelection())
        return;
    SelectWholeLines(pane);
    // The selected lines go through the wrap where they are stored, and the new paragraphs are
    // made as they are complete.
    TWrapRewrite rewrite;
    RewriteSelectedParagraphs(pane, rewrite);
}

void BlockFillSelection(TCustomEditor &pane, QByteArrayView pattern, TBlockFillOptions options)
{
    const auto guard = pane.LockText();
    if (!pane.HasSelection() || pattern.isEmpty())
        return;
    // A pattern with line ends makes new lines: only one without keeps every byte's place.
    if (pattern.contains('\r') || pattern.contains('\n')) {
        ReplaceSelection(pane, BlockFill(SelectedText(pane), pattern, options));
        return;
    }
    TBlockFiller filler(pattern, options);
    TransformSelection(pane, [&filler](char *s, int n, bool) { filler.Line(s, n); }, false);
}

void SortSelectedLines(TCustomEditor &pane, bool ascending, bool caseSensitive)
{
    const auto guard = pane.LockText();
    if (!pane.HasSelection())
        return;
    SelectWholeLines(pane);
    if (pane.ReadOnly())
        return;
    int firstLine = 0, column = 0, endLine = 0, endColumn = 0;
    pane.GetSelection(firstLine, column, endLine, endColumn);
    // The lines are the selected paragraphs: they are sorted where they are stored, and move as
    // they are.
    const int first = pane.SelStart().Para;
    const int last = pane.SelEnd().Para;
    // The selection holds whole paragraphs: the sort reads them through their nodes.
    std::vector<uint32_t> order = SortOrder(selectedParagraphs(pane), ascending, caseSensitive);
    const int code = pane.Paragraphs().ReorderRegion(&pane, first, last, std::move(order));
    pane.DoOnError(code);
    if (code != ecOK)
        return;
    pane.MoveCaretToPos({first, 1});
    pane.View().UpdateNow();
    showReplaced(pane, firstLine);
}
