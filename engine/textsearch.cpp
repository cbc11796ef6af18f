#include "engine/textsearch.h"

#include "engine/ansi.h"
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "engine/sharedwork.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Runs of this many paragraphs are the units a long search is shared out in; a range of fewer
// than two runs is searched on the calling thread alone.
constexpr int ParagraphsPerRun = 16384;
constexpr unsigned MaxSearchThreads = 4;
// How far ahead of the paragraph being searched its successors' memory is asked for.
constexpr size_t NodesAhead = 32;

// Paragraphs made one after another have their texts one after another in memory, each behind
// its node. Texts that follow one another at most this many bytes apart are scanned as one
// stretch, the bytes between them read and passed over: one pass over the memory instead of a
// search per paragraph, most of whose time went to starting and ending it. Far below a page, so
// that the bytes between two readable texts are readable too.
constexpr std::ptrdiff_t MaxBytesBetweenTexts = 512;
// A stretch is read twice, when its paragraphs are gathered and when it is scanned; kept this
// small, the second time reads it from the processor's cache.
constexpr int MaxStretchParas = 128;
constexpr std::ptrdiff_t MaxStretchBytes = 16 << 10;

// The paragraphs of one stretch, and which starts in it lie inside their searched parts.
class TStretch final : public TSearchPattern::TStartFilter {
public:
    struct TPara {
        const char *Text;
        int From, To; // the part searched: [From, To) of the text
        int Length;
        int Number;
    };

    explicit TStretch(int patternLength) : FPatternLength(patternLength) {}

    int Count() const { return FCount; }
    const TPara &operator[](int i) const { return FParas[size_t(i)]; }
    void Clear() { FCount = FAt = 0; }
    // Takes the paragraph when it is the first, or its text follows the last one's closely
    // enough; false when the stretch is full or the text lies elsewhere.
    bool Add(const TPara &para)
    {
        if (FCount > 0) {
            if (FCount == MaxStretchParas)
                return false;
            const auto address = [](const char *p) { return reinterpret_cast<std::uintptr_t>(p); };
            const TPara &last = FParas[size_t(FCount - 1)];
            const std::uintptr_t end = address(last.Text) + std::uintptr_t(last.Length);
            const std::uintptr_t text = address(para.Text);
            if (text < end || text - end > std::uintptr_t(MaxBytesBetweenTexts)
                || text + std::uintptr_t(para.To) - address(FParas[0].Text) > std::uintptr_t(MaxStretchBytes))
                return false;
        }
        FParas[size_t(FCount++)] = para;
        return true;
    }
    // The bytes from the first paragraph's searched part to the end of the last one's, as offsets
    // from the first text.
    const char *Base() const { return FParas[0].Text; }
    int From() const { return FParas[0].From; }
    int To() const
    {
        const TPara &last = FParas[size_t(FCount - 1)];
        return int(last.Text - Base()) + last.To;
    }
    // The paragraph of the last start allowed.
    const TPara &Current() const { return FParas[size_t(FAt)]; }

    // Starts come in increasing order, so the paragraph they fall in only moves on.
    bool Allows(int start) override
    {
        const char *w = Base() + start;
        while (FAt + 1 < FCount && FParas[size_t(FAt + 1)].Text <= w)
            ++FAt;
        const TPara &p = FParas[size_t(FAt)];
        const std::ptrdiff_t at = w - p.Text;
        return at >= p.From && at + FPatternLength <= p.To;
    }

private:
    int FPatternLength;
    int FCount = 0;
    int FAt = 0;
    std::array<TPara, MaxStretchParas> FParas;
};

} // namespace

TTextSearch::TTextSearch(TParaList &list, TParaListListener *by, std::string_view text, TSearchOptions options)
    : FList(list), FBy(by), FOptions(options), FPattern(text, (options & soMatchCase) != 0)
{
}

TSearchRange TTextSearch::WholeText(TParaList &list)
{
    const int last = list.ParaCount();
    const TParaNode *node = list.FindPara(last);
    return {1, 1, last, (node ? node->Length() : 0) + 1};
}

std::string_view TTextSearch::paraText(int para) const
{
    if (FDryRun && para == FScratchPara)
        return FScratch;
    const TParaNode *node = FList.FindPara(para);
    if (!node)
        return {};
    return {node->Text(), static_cast<std::size_t>(node->Length())};
}

bool TTextSearch::isWholeWord(std::string_view s, int m) const
{
    const int len = int(s.size());
    const int after = m + FPattern.Length();  // position behind the match
    if (m > 1 && !IsWordDelimiter(s[m - 2]))
        return false;
    return after > len || IsWordDelimiter(s[after - 1]);
}

TSearchOutcome TTextSearch::Run(TSearchRange range, std::string_view replacement)
{
    range.FirstPara = std::max(range.FirstPara, 1);
    range.FirstPos = std::max(range.FirstPos, 1);
    range.LastPara = std::min(range.LastPara, FList.ParaCount());
    replacement = replacement.substr(0, MaxSearchTextLength);
    if (FPattern.Empty() || range.FirstPara > range.LastPara) {
        TSearchOutcome none;
        none.Range = range;
        return none;
    }
    return (FOptions & soBackward) ? backward(range, replacement) : forward(range, replacement);
}

bool TTextSearch::takeMatch(TSearchOutcome &out, TSearchRange &range, int para, int m,
                            std::string_view replacement)
{
    const int k = FPattern.Length();
    if (!(FOptions & soReplaceAll)) {
        out.Found = true;
        out.Para = para;
        out.Pos = m;
        out.Length = k;
        return false;
    }
    const int r = int(replacement.size());
    int code = 0;
    if (FDryRun) {
        if (FScratchPara != para) {
            const std::string_view s = paraText(para);
            FScratch.assign(s.data(), s.size());
            FScratchPara = para;
        }
        FScratch.replace(size_t(m - 1), size_t(k), replacement);
        FGrowth += r - k;
        if (static_cast<long long>(FScratch.size()) > FList.ParaLengthLimit())
            code = ecParaTooLarge;
        else if (FList.ByteCount() + FGrowth > FList.ByteLimit())
            code = ecTextTooLarge;
    } else {
        code = FList.ReplaceText(FBy, para, r, replacement.data(), k, m);
    }
    if (code != 0) {
        out.Error = code;
        return false;
    }
    out.Found = true;
    ++out.Count;
    // The range's end moves with an edit before it in its own paragraph.
    if (para == range.LastPara && range.EndPos > m)
        range.EndPos += r - k;
    return true;
}

int TTextSearch::CheckReplaceAll(TSearchRange range, std::string_view replacement, const TPendingEdit *first)
{
    FDryRun = true;
    FScratchPara = 0;
    FScratch.clear();
    FGrowth = 0;
    int code = 0;
    if (first && first->Para >= 1 && first->Para <= FList.ParaCount()) {
        const std::string_view s = paraText(first->Para);
        FScratch.assign(s.data(), s.size());
        FScratchPara = first->Para;
        const size_t at = size_t(std::clamp(first->Pos - 1, 0, int(FScratch.size())));
        FScratch.replace(at, size_t(std::max(first->Length, 0)), first->Text);
        FGrowth = (long long)first->Text.size() - std::max(first->Length, 0);
        if (static_cast<long long>(FScratch.size()) > FList.ParaLengthLimit())
            code = ecParaTooLarge;
        else if (FList.ByteCount() + FGrowth > FList.ByteLimit())
            code = ecTextTooLarge;
    }
    if (code == 0)
        code = Run(range, replacement).Error;
    FDryRun = false;
    FScratchPara = 0;
    FScratch.clear();
    FScratch.shrink_to_fit();
    return code;
}

TTextSearch::TMatchAt TTextSearch::firstMatchInSpans(std::span<const TParaList::TNodeSpan> spans, int para,
                                                     const TSearchRange &range) const
{
    const bool wholeWord = (FOptions & soWholeWord) != 0;
    const int k = FPattern.Length();
    // The scan itself is quick; the wait is for memory. A node some way ahead is asked for, with
    // what follows it: the node's fields may straddle two cache lines, and a text made with its
    // node follows it.
    const auto askNode = [](const TParaNode *node) {
        const char *p = reinterpret_cast<const char *>(node);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 128);
    };
    // The first match in one paragraph of a stretch, searched alone; -1 when none.
    const auto searchAlone = [&](const TStretch::TPara &p) {
        const std::string_view s(p.Text, size_t(p.Length));
        for (int from = p.From;;) {
            const int m = FPattern.FindFirst(p.Text, from, p.To);
            if (m < 0 || !wholeWord || isWholeWord(s, m + 1))
                return m;
            from = m + 1;
        }
    };
    // The first match in a stretch of several paragraphs, scanned as one.
    const auto searchStretch = [&](TStretch &stretch) -> TMatchAt {
        for (int from = stretch.From();;) {
            const int m = FPattern.FindFirstWhere(stretch.Base(), from, stretch.To(), stretch);
            if (m < 0)
                return {};
            const TStretch::TPara &p = stretch.Current();
            const int pos = int(stretch.Base() + m - p.Text) + 1;
            if (!wholeWord || isWholeWord(std::string_view(p.Text, size_t(p.Length)), pos))
                return {p.Number, pos};
            from = m + 1;
        }
    };
    TStretch stretch(k);
    for (const TParaList::TNodeSpan nodes : spans) {
        const size_t n = nodes.size();
        for (size_t j = 0; j < std::min(n, NodesAhead); ++j)
            askNode(nodes[j].get());
        for (size_t j = 0; j < n;) {
            // The paragraphs whose texts lie close together, from here on; those too short to
            // hold a match between them add nothing but bytes to pass over.
            stretch.Clear();
            for (; j < n; ++j, ++para) {
                if (j + NodesAhead < n)
                    askNode(nodes[j + NodesAhead].get());
                const TParaNode *node = nodes[j].get();
                const int length = node->Length();
                const int from = para == range.FirstPara ? range.FirstPos - 1 : 0;
                const int to = para == range.LastPara ? std::min(length, range.EndPos - 1) : length;
                if (to - from < k)
                    continue;
                if (!stretch.Add({node->Text(), from, to, length, para}))
                    break; // this paragraph starts the next stretch
            }
            if (stretch.Count() > 1 && FPattern.FindsWhere()) {
                if (const TMatchAt m = searchStretch(stretch); m.Para > 0)
                    return m;
                continue;
            }
            for (int i = 0; i < stretch.Count(); ++i)
                if (const int m = searchAlone(stretch[i]); m >= 0)
                    return {stretch[i].Number, m + 1};
        }
    }
    return {};
}

TTextSearch::TMatchAt TTextSearch::firstMatchInParallel(const TSearchRange &range) const
{
    // The range's nodes, found through the list's index before any thread reads, shared out in
    // runs of whole stretches of at least ParagraphsPerRun paragraphs.
    const std::vector<TParaList::TNodeSpan> spans = FList.NodeSpans(range.FirstPara, range.LastPara - range.FirstPara + 1);
    struct TRun {
        size_t FirstSpan, EndSpan;
        int Para; // the first paragraph's number
    };
    std::vector<TRun> work;
    for (size_t i = 0, first = 0, inRun = 0, para = size_t(range.FirstPara); i < spans.size(); ++i) {
        inRun += spans[i].size();
        if (inRun >= size_t(ParagraphsPerRun) || i + 1 == spans.size()) {
            work.push_back({first, i + 1, int(para)});
            para += inRun;
            first = i + 1;
            inRun = 0;
        }
    }
    const int runs = int(work.size());
    const unsigned threads = std::min({std::max(std::thread::hardware_concurrency(), 1u), MaxSearchThreads, unsigned(runs)});
    std::vector<TMatchAt> found(static_cast<size_t>(runs));
    std::atomic<int> nextRun{0};
    std::atomic<int> earliest{runs}; // the first run known to hold a match; later runs are skipped
    const auto search = [&] {
        for (int i; (i = nextRun.fetch_add(1)) < runs && i < earliest.load();) {
            const TRun &run = work[size_t(i)];
            found[size_t(i)] = firstMatchInSpans(std::span(spans).subspan(run.FirstSpan, run.EndSpan - run.FirstSpan), run.Para, range);
            if (found[size_t(i)].Para == 0)
                continue;
            for (int e = earliest.load(); i < e && !earliest.compare_exchange_weak(e, i);) {
            }
        }
    };
    RunShared(threads, search);
    const int e = earliest.load();
    return e < runs ? found[size_t(e)] : TMatchAt{};
}

TSearchOutcome TTextSearch::forward(TSearchRange range, std::string_view replacement)
{
    TSearchOutcome out;
    const bool wholeWord = (FOptions & soWholeWord) != 0;
    const int r = int(replacement.size());
    if (!(FOptions & soReplaceAll) && range.LastPara - range.FirstPara >= ParagraphsPerRun) {
        const TMatchAt m = firstMatchInParallel(range);
        if (m.Para > 0)
            takeMatch(out, range, m.Para, m.Pos, replacement);
        out.Range = range;
        return out;
    }

    int pos = range.FirstPos;
    for (int para = range.FirstPara; para <= range.LastPara; ++para, pos = 1) {
        for (;;) {
            const std::string_view s = paraText(para);
            int to = int(s.size());
            if (para == range.LastPara)
                to = std::min(to, range.EndPos - 1);
            const int m0 = FPattern.FindFirst(s.data(), pos - 1, to);
            if (m0 < 0)
                break;
            const int m = m0 + 1;
            if (wholeWord && !isWholeWord(s, m)) {
                pos = m + 1;
                continue;
            }
            if (!takeMatch(out, range, para, m, replacement)) {
                out.Range = range;
                return out;
            }
            pos = m + r;
        }
    }
    out.Range = range;
    return out;
}

TSearchOutcome TTextSearch::backward(TSearchRange range, std::string_view replacement)
{
    TSearchOutcome out;
    const bool wholeWord = (FOptions & soWholeWord) != 0;
    const int k = FPattern.Length();

    // A match must end before `limit`: its last character stands at limit - 1 or earlier.
    int limit = range.EndPos;
    for (int para = range.LastPara; para >= range.FirstPara; --para, limit = INT_MAX) {
        for (;;) {
            const std::string_view s = paraText(para);
            const int to = int(std::min<long long>(s.size(), (long long)limit - 1));
            const int from = para == range.FirstPara ? range.FirstPos - 1 : 0;
            const int m0 = FPattern.FindLast(s.data(), from, to);
            if (m0 < 0)
                break;
            const int m = m0 + 1;
            if (wholeWord && !isWholeWord(s, m)) {
                limit = m + k - 1;  // one position back
                continue;
            }
            if (!takeMatch(out, range, para, m, replacement)) {
                out.Range = range;
                return out;
            }
            limit = m;
        }
    }
    out.Range = range;
    return out;
}
