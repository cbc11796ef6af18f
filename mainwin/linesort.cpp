#include "mainwin/linesort.h"

#include "engine/ansi.h"
#include "engine/sharedwork.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

// How the sort goes: lines that look alike (words from a short list, log lines sharing a date)
// agree in their first tens of bytes, so a sort that compares lines by reading their text reads
// it again at nearly every comparison, each time from a place in memory of its own. This one
// reads a line's text once for every eight bytes of depth instead: each line carries eight of its
// bytes as one integer, the lines are ordered by those integers, and only the lines whose integers
// came out equal read their next eight bytes and are ordered among themselves again.
//
// A large text is first cut into parts by lines sampled from it: every line is placed, in the
// order it comes, into the part between two sampled lines or into the part of lines equal to a
// sampled one, and each part is then sorted on its own by whichever thread is free. Lines that
// come out equal are put in the order of their numbers, so the result is the one a stable sort of
// the whole text gives, however it was cut.

namespace {

// A line in the sort: eight of its bytes from the depth the sort has reached, as the sort sees
// them (case mapped, zero-padded, inverted for a descending sort) in one integer, and where its
// bytes are.
struct TSortEntry
{
    uint64_t Key;
    const char *Text;
    uint32_t Length;
    uint32_t Index;
};

uint64_t load8(const char *p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Below this many lines a range is sorted by whole comparisons: reading eight bytes a level
// costs more than it saves there.
constexpr size_t SmallRange = 16;
// Fewer lines than this per thread are sorted on fewer threads: starting one would cost more than
// its share of the work.
constexpr size_t MinLinesPerThread = 16384;
// Parts the sorted text is cut into for each stretch of the text read at once (a thread's share):
// several, so that a thread that is done early takes another and one slow part does not hold the
// others up.
constexpr size_t BucketsPerPart = 8;
// Lines sampled for each part cut: enough that the parts come out of about equal size.
constexpr size_t SamplesPerBucket = 32;
// Sampled lines that cut the text, at most: a part's number fits 16 bits.
constexpr size_t MaxSplitters = 4095;

class TLineSorter
{
public:
    TLineSorter(bool ascending, bool caseSensitive) : FDescending(!ascending), FCaseSensitive(caseSensitive)
    {
        for (int c = 0; c < 256; ++c)
            FMap[c] = caseSensitive ? static_cast<unsigned char>(c) : AnsiUpperTable[c];
    }

    // The eight bytes of the line from depth on, as the sort orders them.
    uint64_t KeyAt(const char *text, uint32_t length, size_t depth) const
    {
        uint64_t key = 0;
        const auto *p = reinterpret_cast<const unsigned char *>(text) + depth;
        if (length >= depth + 8) {
            if (FCaseSensitive) {
                key = __builtin_bswap64(load8(text + depth));
            } else {
                for (int i = 0; i < 8; ++i)
                    key = (key << 8) | FMap[p[i]];
            }
        } else {
            for (size_t i = 0; i < 8; ++i)
                key = (key << 8) | (depth + i < length ? FMap[p[i]] : 0u);
        }
        return FDescending ? ~key : key;
    }

    TSortEntry Entry(std::string_view line, uint32_t index) const
    {
        return {KeyAt(line.data(), uint32_t(line.size()), 0), line.data(), uint32_t(line.size()), index};
    }

    // Negative, zero or positive as a comes before, with or after b in the sort's order, their
    // keys having been read at depth. Equal lines compare equal: their numbers are not asked.
    int Compare(const TSortEntry &a, const TSortEntry &b, size_t depth) const
    {
        if (a.Key != b.Key)
            return a.Key < b.Key ? -1 : 1;
        const int c = compareFrom(a.Text, a.Length, b.Text, b.Length, depth + 8);
        return FDescending ? -c : c;
    }

    // The order of a and b, equal lines by their numbers.
    bool Less(const TSortEntry &a, const TSortEntry &b, size_t depth) const
    {
        const int c = Compare(a, b, depth);
        return c != 0 ? c < 0 : a.Index < b.Index;
    }

    // Sorts the entries of [begin, end), whose keys were read at depth and whose lines are equal
    // before it, on the calling thread.
    void Sort(TSortEntry *begin, TSortEntry *end, size_t depth) const
    {
        struct TRange
        {
            TSortEntry *Begin, *End;
            size_t Depth;
        };
        // Ranges still to sort, rather than a recursion as deep as the longest lines are alike.
        std::vector<TRange> ranges{{begin, end, depth}};
        while (!ranges.empty()) {
            const TRange r = ranges.back();
            ranges.pop_back();
            const size_t n = size_t(r.End - r.Begin);
            if (n < 2)
                continue;
            const size_t d = r.Depth;
            if (n <= SmallRange) {
                std::sort(r.Begin, r.End, [this, d](const TSortEntry &a, const TSortEntry &b) { return Less(a, b, d); });
                continue;
            }
            const uint64_t first = r.Begin->Key;
            if (std::any_of(r.Begin + 1, r.End, [first](const TSortEntry &e) { return e.Key != first; }))
                std::sort(r.Begin, r.End, [](const TSortEntry &a, const TSortEntry &b) { return a.Key < b.Key; });
            for (TSortEntry *run = r.Begin; run != r.End;) {
                TSortEntry *runEnd = run + 1;
                while (runEnd != r.End && runEnd->Key == run->Key)
                    ++runEnd;
                if (runEnd - run > 1)
                    descend(run, runEnd, d, ranges);
                run = runEnd;
            }
        }
    }

private:
    // Lines whose keys at depth are equal: those that end within these eight bytes are in their
    // final order among themselves (a shorter one is a prefix of a longer one, and lines of equal
    // length are equal), and come before the longer lines ascending, after them descending; the
    // longer lines read their next eight bytes and are sorted again.
    template <typename Ranges> void descend(TSortEntry *begin, TSortEntry *end, size_t depth, Ranges &ranges) const
    {
        const size_t next = depth + 8;
        const auto ends = [next](const TSortEntry &e) { return e.Length <= next; };
        TSortEntry *mid = FDescending ? std::partition(begin, end, [&ends](const TSortEntry &e) { return !ends(e); })
                                      : std::partition(begin, end, ends);
        TSortEntry *const endedBegin = FDescending ? mid : begin, *const endedEnd = FDescending ? end : mid;
        TSortEntry *const longBegin = FDescending ? begin : mid, *const longEnd = FDescending ? mid : end;
        std::sort(endedBegin, endedEnd, [this, depth](const TSortEntry &a, const TSortEntry &b) { return Less(a, b, depth); });
        for (TSortEntry *e = longBegin; e != longEnd; ++e)
            e->Key = KeyAt(e->Text, e->Length, next);
        ranges.push_back({longBegin, longEnd, next});
    }

    // The ascending order of two lines from byte from on (the bytes before it equal): byte by
    // byte as the sort sees them, a prefix first. Eight bytes at a time are passed while they are
    // stored alike (alike after the case mapping too); only where they differ is each mapped.
    int compareFrom(const char *a, size_t na, const char *b, size_t nb, size_t from) const
    {
        const size_t n = std::min(na, nb);
        for (size_t i = from; i < n;) {
            while (i + 8 <= n && load8(a + i) == load8(b + i))
                i += 8;
            for (const size_t stop = std::min(n, i + 8); i < stop; ++i) {
                const unsigned char p = FMap[static_cast<unsigned char>(a[i])];
                const unsigned char q = FMap[static_cast<unsigned char>(b[i])];
                if (p != q)
                    return p < q ? -1 : 1;
            }
        }
        return na < nb ? -1 : (na > nb ? 1 : 0);
    }

    unsigned char FMap[256];
    bool FDescending;
    bool FCaseSensitive;
};

// The text of line i, from lines held as views or through references.
std::string_view lineText(const TLines &lines, size_t i) { return lines[i]; }
std::string_view lineText(const TLineRefs &lines, size_t i) { return lines.At(lines.Items[i]); }
size_t lineCount(const TLines &lines) { return lines.size(); }
size_t lineCount(const TLineRefs &lines) { return lines.Items.size(); }
// Where line i is known, and where its text (or the item it is read through) starts: asked for
// ahead of a line read out of turn.
const void *lineSlot(const TLines &lines, size_t i) { return &lines[i]; }
const void *lineSlot(const TLineRefs &lines, size_t i) { return &lines.Items[i]; }
const void *lineStart(const TLines &lines, size_t i) { return lines[i].data(); }
const void *lineStart(const TLineRefs &lines, size_t i) { return lines.Items[i]; }

// Lines sampled from the text that cut it into parts, in the sort's order, no two equal.
class TSplitters
{
public:
    template <typename Lines>
    TSplitters(const Lines &lines, size_t n, size_t count, const TLineSorter &sorter) : FSorter(sorter)
    {
        const size_t samples = std::min(n, (count + 1) * SamplesPerBucket);
        std::vector<TSortEntry> sample(samples);
        for (size_t s = 0; s < samples; ++s) {
            const size_t i = n * s / samples;
            sample[s] = sorter.Entry(lineText(lines, i), uint32_t(i));
        }
        std::sort(sample.begin(), sample.end(),
                  [&sorter](const TSortEntry &a, const TSortEntry &b) { return sorter.Less(a, b, 0); });
        for (size_t k = 1; k <= count; ++k) {
            const TSortEntry &s = sample[samples * k / (count + 1)];
            if (FLines.empty() || sorter.Compare(FLines.back(), s, 0) != 0)
                FLines.push_back(s);
        }
    }

    // Parts in order: 2k holds the lines between splitter k - 1 and splitter k, 2k + 1 the lines
    // equal to splitter k.
    size_t Parts() const { return 2 * FLines.size() + 1; }

    size_t PartOf(const TSortEntry &line) const
    {
        size_t lo = 0, hi = FLines.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const int c = FSorter.Compare(line, FLines[mid], 0);
            if (c == 0)
                return 2 * mid + 1;
            if (c > 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return 2 * lo;
    }

private:
    const TLineSorter &FSorter;
    std::vector<TSortEntry> FLines;
};

template <typename Lines> std::vector<uint32_t> sortedOrder(const Lines &lines, const TLineSorter &sorter, int partsAsked)
{
    const size_t n = lineCount(lines);
    std::vector<uint32_t> order(n);
    const size_t cpus = size_t(std::max(1, QThread::idealThreadCount()));
    const size_t stretches = partsAsked > 0 ? std::clamp<size_t>(size_t(partsAsked), 1, std::max<size_t>(n, 1))
                                        : std::clamp<size_t>(n / MinLinesPerThread, 1, cpus);
    if (stretches == 1) {
        std::vector<TSortEntry> entries(n);
        for (size_t i = 0; i < n; ++i)
            entries[i] = sorter.Entry(lineText(lines, i), uint32_t(i));
        sorter.Sort(entries.data(), entries.data() + n, 0);
        for (size_t i = 0; i < n; ++i)
            order[i] = entries[i].Index;
        return order;
    }
    const size_t workers = std::min(stretches, partsAsked > 0 ? std::max<size_t>(cpus, 2) : cpus);
    const TSplitters splitters(lines, n, std::min(stretches * BucketsPerPart - 1, MaxSplitters), sorter);
    const size_t buckets = splitters.Parts();

    // Each line's part, counted for each stretch of the text: the lines go into their parts in
    // the order they come, so that equal lines keep their order.
    std::vector<uint16_t> partOf(n);
    std::vector<std::vector<size_t>> at(stretches, std::vector<size_t>(buckets, 0));
    const auto stretch = [n, stretches](size_t c) { return std::pair(n * c / stretches, n * (c + 1) / stretches); };
    const auto eachStretch = [&](const auto &f) {
        std::atomic<size_t> next{0};
        RunShared(workers, [&] {
            for (size_t c = next++; c < stretches; c = next++)
                f(c);
        });
    };
    eachStretch([&](size_t c) {
        const auto [from, to] = stretch(c);
        std::vector<size_t> &count = at[c];
        for (size_t i = from; i < to; ++i) {
            const auto part = uint16_t(splitters.PartOf(sorter.Entry(lineText(lines, i), uint32_t(i))));
            partOf[i] = part;
            ++count[part];
        }
    });
    std::vector<size_t> bucketStart(buckets + 1, 0);
    {
        size_t total = 0;
        for (size_t b = 0; b < buckets; ++b) {
            bucketStart[b] = total;
            for (size_t c = 0; c < stretches; ++c) {
                const size_t count = at[c][b];
                at[c][b] = total;
                total += count;
            }
        }
        bucketStart[buckets] = total;
    }
    // The lines' numbers, part by part: the order array holds them until each part is sorted.
    eachStretch([&](size_t c) {
        const auto [from, to] = stretch(c);
        std::vector<size_t> &next = at[c];
        for (size_t i = from; i < to; ++i)
            order[next[partOf[i]]++] = uint32_t(i);
    });
    partOf = {};

    // The parts, largest first; a part of lines equal to a splitter is already in order. A part's
    // entries are made when a thread takes it, from the numbers, and give way to its numbers in
    // their order once it is sorted: the entries of the whole text at once would take six times
    // the memory of the order, at the height of the command.
    std::vector<size_t> largestFirst(buckets);
    for (size_t b = 0; b < buckets; ++b)
        largestFirst[b] = b;
    std::sort(largestFirst.begin(), largestFirst.end(), [&bucketStart](size_t a, size_t b) {
        return bucketStart[a + 1] - bucketStart[a] > bucketStart[b + 1] - bucketStart[b];
    });
    // One array holds every thread's entries, a share each as large as the largest part, its pages
    // taken as they are written: it goes back to the system whole when the sort ends, where an
    // array of each thread's own would stay with that thread's heap. Parts cut unevenly (samples
    // that met one line again and again) are sorted on fewer threads, so that the shares never
    // take more than entries for every line would.
    size_t largest = 0;
    for (size_t b = 0; b < buckets; b += 2)
        largest = std::max(largest, bucketStart[b + 1] - bucketStart[b]);
    const size_t sharers = std::clamp<size_t>(largest > 0 ? n / largest : 1, 1, workers);
    const auto shares = std::make_unique_for_overwrite<TSortEntry[]>(sharers * largest);
    std::atomic<size_t> next{0}, share{0};
    RunShared(sharers, [&] {
        TSortEntry *const entries = shares.get() + share++ * largest;
        for (size_t k = next++; k < buckets; k = next++) {
            const size_t b = largestFirst[k];
            if (b % 2 != 0)
                continue;
            uint32_t *const numbers = order.data() + bucketStart[b];
            const size_t count = bucketStart[b + 1] - bucketStart[b];
            // The part's lines lie all over the text: each is asked for some turns ahead, where it
            // is known and then where it starts, so that the waits overlap.
            constexpr size_t slotAhead = 32, startAhead = 16;
            for (size_t j = 0; j < count; ++j) {
                if (j + slotAhead < count)
                    __builtin_prefetch(lineSlot(lines, numbers[j + slotAhead]));
                if (j + startAhead < count) {
                    // By address only: an empty line's text may be nowhere.
                    const auto start = reinterpret_cast<uintptr_t>(lineStart(lines, numbers[j + startAhead]));
                    __builtin_prefetch(reinterpret_cast<const void *>(start));
                    __builtin_prefetch(reinterpret_cast<const void *>(start + 64));
                }
                entries[j] = sorter.Entry(lineText(lines, numbers[j]), numbers[j]);
            }
            sorter.Sort(entries, entries + count, 0);
            for (size_t j = 0; j < count; ++j)
                numbers[j] = entries[j].Index;
        }
    });
    return order;
}

} // namespace

std::vector<uint32_t> SortOrder(const TLines &lines, bool ascending, bool caseSensitive, int parts)
{
    return sortedOrder(lines, TLineSorter(ascending, caseSensitive), parts);
}

std::vector<uint32_t> SortOrder(const TLineRefs &lines, bool ascending, bool caseSensitive, int parts)
{
    return sortedOrder(lines, TLineSorter(ascending, caseSensitive), parts);
}
