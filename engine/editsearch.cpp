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

    int count = 0;
    TTextPos replacedAt{0, 0};
    if (replacing && HasSelection() && SelStart().Para == SelEnd().Para
        && SelEnd().Pos - SelStart().Pos == pattern.Length()) {
        const std::string_view s = paraText(list, SelStart().Para);
        const int from = SelStart().Pos - 1;
        if (from + pattern.Length() <= int(s.size()) && pattern.Equals(s.data() + from, pattern.Length())) {
            replacedAt = SelStart();
            const int code = InsertText(QByteArray(r.data(), qsizetype(r.size())));
            if (code != 0) {
                DoOnError(code);
                return code;
            }
            count = 1;
        }
    }

    const bool backward = (options & soBackward) != 0;
    TSearchRange range;
    if (options & soSelectedOnly) {
        range = {SelStart().Para, SelStart().Pos, SelEnd().Para, SelEnd().Pos};
    } else if (options & soFromFirstLine) {
        range = TTextSearch::WholeText(list);
    } else {
        // Backwards after a replacement the search goes on before it, not inside it.
        const TTextPos start = backward && count > 0 ? replacedAt : CaretPos();
        const TSearchRange whole = TTextSearch::WholeText(list);
        range = backward ? TSearchRange{1, 1, start.Para, start.Pos}
                         : TSearchRange{start.Para, start.Pos, whole.LastPara, whole.EndPos};
    }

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
