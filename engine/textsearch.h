// Finding a text in a paragraph list, and replacing every occurrence, by the search option byte.
// Window-free: it knows paragraphs and positions, not carets or selections; the editor turns its
// caret and selection into a range and selects what comes back. A match never spans two
// paragraphs. Paragraphs and positions are 1-based.
#pragma once

#include "engine/paranode.h"
#include "engine/searchpattern.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TParaList;
class TParaNode;
class TParaListListener;

// The option byte that the find and replace dialogs build.
using TSearchOptions = uint8_t;
enum : TSearchOptions {
    soFind = 0x01,          // set by the dialogs; the search itself does not test it
    soBackward = 0x02,
    soMatchCase = 0x04,
    soFromFirstLine = 0x08, // the whole text, from its start (forwards) or its end (backwards)
    soReplace = 0x10,       // a selection equal to the search text is replaced before searching on
    soReplaceAll = 0x20,
    soWholeWord = 0x40,
    soSelectedOnly = 0x80,  // the search range is the selection
};

// A stretch of text from (FirstPara, FirstPos) up to, not including, (LastPara, EndPos). A match
// lies inside when it starts at or after FirstPos in the first paragraph and its last character
// stands before EndPos in the last one; paragraphs between are wholly inside.
struct TSearchRange {
    int FirstPara = 1;
    int FirstPos = 1;
    int LastPara = 1;
    int EndPos = 1;
};

struct TSearchOutcome {
    bool Found = false;  // a match was found (and, without replace all, is the one to select)
    int Para = 0;        // the match to select
    int Pos = 0;
    int Length = 0;
    int Count = 0;       // replacements made by replace all
    int Error = 0;       // the first failing edit's code; the search stopped there
    TSearchRange Range;  // the range as replace all left it (its end moves with the edits)
};

// An edit made just before a replace all (the selection replaced): Length characters at (Para,
// Pos) become Text.
struct TPendingEdit {
    int Para = 0;
    int Pos = 0;
    int Length = 0;
    std::string_view Text;
};

class TTextSearch {
public:
    // `by` is the editor on whose behalf replace all edits the list (the list tells the others).
    TTextSearch(TParaList &list, TParaListListener *by, std::string_view text, TSearchOptions options);

    // Forwards the search starts at the range's start, backwards at its end. With replace all
    // every match in the range is replaced by `replacement` (one replace record each; the caller
    // groups them for undo) and the search runs to the range's far end; otherwise it stops at the
    // first match.
    TSearchOutcome Run(TSearchRange range, std::string_view replacement = {});

    // Replace all without changing anything: 0 when replacing every match in the range would keep
    // each paragraph and the whole text within the list's limits, else the code the edits would
    // stop at. `first` is counted as made before. Only a replacement longer than the search text
    // can fail, so callers check only then and never leave a text half replaced.
    int CheckReplaceAll(TSearchRange range, std::string_view replacement, const TPendingEdit *first = nullptr);

    // The whole text as a range: (1, 1) up to behind the last paragraph's last character.
    static TSearchRange WholeText(TParaList &list);

    const TSearchPattern &Pattern() const { return FPattern; }

private:
    TSearchOutcome forward(TSearchRange range, std::string_view replacement);
    TSearchOutcome backward(TSearchRange range, std::string_view replacement);
    // Reports the match at `m` in `para` (a plain search) or replaces it (replace all); false
    // when the search ends here, with `out` saying why.
    bool takeMatch(TSearchOutcome &out, TSearchRange &range, int para, int m, std::string_view replacement);
    bool isWholeWord(std::string_view para, int m) const;
    // The first match of a plain forward search through a long range, or {0, 0}: the range is cut
    // into runs of paragraphs searched on several threads at once, and the earliest run that holds
    // a match gives it. The caller holds the list's lock, so nothing changes meanwhile.
    struct TMatchAt {
        int Para = 0;
        int Pos = 0;
    };
    TMatchAt firstMatchInParallel(const TSearchRange &range) const;
    // The first match in the paragraphs of `spans`, the first being paragraph `para`, within the
    // range.
    TMatchAt firstMatchInSpans(std::span<const std::span<const TParaNodePtr>> spans, int para, const TSearchRange &range) const;
    std::string_view paraText(int para) const;

    // While CheckReplaceAll runs: replacements go to a copy of the paragraph being searched.
    bool FDryRun = false;
    int FScratchPara = 0;
    std::string FScratch;
    long long FGrowth = 0;

    TParaList &FList;
    TParaListListener *FBy;
    TSearchOptions FOptions;
    TSearchPattern FPattern;
};
