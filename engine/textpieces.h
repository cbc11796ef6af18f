// Inserting a long text (a paste) into a paragraph list piece by piece, so that no single list
// operation handles more than a piece, while the result and its undo stay those of one insert.
#pragma once

class TParaList;
class TParaListListener;

// Texts up to this size go to the list in one piece.
inline constexpr int InsertPieceSize = 61440;
// A piece that ends inside a run of line-end bytes grows over the rest of the run by at most this.
inline constexpr int InsertPieceOverrun = 4080;

// End (offset, exclusive) of the piece of text[0 .. size) that starts at `from`. A piece never
// ends on a CR: whether a CR ends a line depends on the byte after it, so the piece takes the
// CR LF / CR CR run with it, or leaves a lone CR to the next piece.
int InsertPieceEnd(const char *text, int size, int from);

// Inserts the text (line ends allowed) at (para, pos) one piece after another at the advancing
// position, as one undo group; stops at the first error and returns its code. para and pos move
// behind what was inserted.
int InsertTextInPieces(TParaList &list, TParaListListener *by, int &para, int &pos, const char *text,
                       int size);
