#include "engine/textpieces.h"

#include "engine/paralist.h"

#include <optional>

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

int InsertPieceEnd(const char *text, int size, int from)
{
    const int plain = from + InsertPieceSize;
    if (size - from <= InsertPieceSize)
        return size;
    int end = plain;
    if (isLineEnd(text[end - 1]))
        while (end < size && end - plain < InsertPieceOverrun && isLineEnd(text[end]))
            ++end;
    // Still on a CR (a lone CR, or a run longer than the overrun): hand the CRs to the next piece,
    // where the byte after them decides.
    int cut = end;
    while (cut < size && cut - 1 > from && text[cut - 1] == '\r')
        --cut;
    // A piece of nothing but CRs keeps its length, so that the insert always advances.
    return text[cut - 1] != '\r' ? cut : end;
}

int InsertTextInPieces(TParaList &list, TParaListListener *by, int &para, int &pos, const char *text, int size)
{
    if (size <= 0)
        return 0;
    // One group over several pieces (the list groups each piece, and nested groups join the outer
    // one); a text of one piece is one insert, recorded as such.
    std::optional<TUndoGroup> group;
    if (size > InsertPieceSize)
        group.emplace(list);
    int code = 0;
    for (int from = 0; from < size && code == 0;) {
        const int end = InsertPieceEnd(text, size, from);
        code = list.InsertParaText(by, para, text + from, end - from, pos);
        from = end;
    }
    return code;
}
