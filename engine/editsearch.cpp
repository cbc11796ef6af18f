// The editor's find and replace: turns the caret, the selection and the option byte into a search
// range, runs the paragraph search and selects or replaces what it finds.
#include "engine/busycursor.h"
#include "engine/editor.h"
#include "engine/textsearch.h"

#include <algorithm>
#include <optional>

namespace {

std::string_view paraText(TParaList &list, int para)
{
    const TParaNode *node = list.FindPara(para);
    return node ? std::string_view(node->Text(), size_t(node->Length())) : std::string_view();
}

} // namespace

bool TCustomEditor::Search(const QByteArray &text, TSearchOptions options)
{
    // A plain search never replaces, whatever replace bits the byte carries.
    return Replace(text, {}, TSearchOptions(options & ~(soReplace | soReplaceAll))) == 0;
}

int TCustomEditor::Replace(const QByteArray &text, const QByteArray &replacement, TSearchOptions options)
{
    const auto guard = LockText();
    // A read-only text is searched but never changed.
    if (ReadOnly())
        options &= TSearchOptions(~(soReplace | soReplaceAll));
    const bool replaceAll = (options & soReplaceAll) != 0;
    const bool replacing = replaceAll || (options & soReplace) != 0;
    if (replacing && replacement.isEmpty())
        return 0;

    const TBusyCursor busy;
    TParaList &list = Paragraphs();
    const std::string_view t(text.constData(), size_t(text.size()));
    const std::string_view r(replacement.constData(), size_t(std::min<qsizetype>(replacement.size(), MaxSearchTextLength)));
    // Replace all is one undo step, the replaced selection included.
    std::optional<TUndoGroup> group;
    if (replaceAll)
        group.emplace(list);

    // Edits of replace all come from no editor in particular, so that every pane, this one
    // included, keeps its caret on its text.
    TTextSearch search(list, nullptr, t, options);
    const TSearchPattern &pattern = search.Pattern();

    // The selection is replaced first when it is the search text.
    bool selectionReplaced = false;
    if (replacing && HasSelection() && SelStart().Para == SelEnd().Para
        && SelEnd().Pos - SelStart().Pos == pattern.Length()) {
        const std::string_view s = paraText(list, SelStart().Para);
        const int from = SelStart().Pos - 1;
        selectionReplaced = from + pattern.Length() <= int(s.size()) && pattern.Equals(s.data() + from, pattern.Length());
    }
    const TTextPos replacedAt = selectionReplaced ? SelStart() : TTextPos{0, 0};
    const int rLength = int(r.size());

    // The search range once the selection is replaced (the caret then stands behind the
    // replacement and the selection is gone); before that replacement only the text's end is
    // still short of it.
    const bool backward = (options & soBackward) != 0;
    auto rangeAfterSelection = [&]() {
        const TSearchRange whole = TTextSearch::WholeText(list);
        const TTextPos caret = selectionReplaced ? TTextPos{replacedAt.Para, replacedAt.Pos + rLength} : CaretPos();
        if (options & soSelectedOnly) {
            if (selectionReplaced)
                return TSearchRange{caret.Para, caret.Pos, caret.Para, caret.Pos};
            return TSearchRange{SelStart().Para, SelStart().Pos, SelEnd().Para, SelEnd().Pos};
        }
        if (options & soFromFirstLine)
            return whole;
        // Backwards after a replacement the search goes on before it, not inside it.
        const TTextPos start = backward && selectionReplaced ? replacedAt : caret;
        return backward ? TSearchRange{1, 1, start.Para, start.Pos}
                        : TSearchRange{start.Para, start.Pos, whole.LastPara, whole.EndPos};
    };

    // Replace all either fits the limits as a whole or changes nothing: a longer replacement is
    // tried on copies first, the selection's replacement included.
    if (replaceAll && rLength > pattern.Length()) {
        TSearchRange range = rangeAfterSelection();
        TPendingEdit edit;
        if (selectionReplaced) {
            edit = {replacedAt.Para, replacedAt.Pos, pattern.Length(), r};
            // The range's end moves with a replacement before it in its last paragraph.
            if (!(options & soSelectedOnly) && range.LastPara == replacedAt.Para && range.EndPos > replacedAt.Pos)
                range.EndPos += rLength - pattern.Length();
        }
        const int code = search.CheckReplaceAll(range, r, selectionReplaced ? &edit : nullptr);
        if (code != 0) {
            DoOnError(code);
            return code;
        }
    }

    int count = 0;
    if (selectionReplaced) {
        const int code = InsertText(QByteArray(r.data(), qsizetype(r.size())));
        if (code != 0) {
            DoOnError(code);
            return code;
        }
        count = 1;
    }

    const TSearchRange range = rangeAfterSelection();

    const TSearchOutcome found = search.Run(range, r);
    count += found.Count;
    if (found.Error != 0) {
        View().InvalidateAll();
        DoOnError(found.Error);
        return found.Error;
    }
    if (replaceAll) {
        if (count > 0) {
            if (options & soSelectedOnly) {
                MoveCaretToPos({found.Range.FirstPara, found.Range.FirstPos});
                MoveCaretToPos({found.Range.LastPara, found.Range.EndPos}, true);
            } else {
                MoveCaretToPos(CaretPos());
            }
            View().InvalidateAll();
        }
        return count > 0 ? count : -1;
    }
    if (found.Found) {
        const TTextPos start{found.Para, found.Pos};
        const TTextPos end{found.Para, found.Pos + found.Length};
        MoveCaretToPos(backward ? end : start);
        MoveCaretToPos(backward ? start : end, true);
    }
    if (count > 0)
        return count;
    return found.Found ? 0 : -1;
}
