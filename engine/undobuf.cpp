/*
 * Keeps an editor's undo and redo history as packed records in one fixed byte block. Undoable
 * records run from offset 0 up to the one at FCurrent, and each holds the size of the one before,
 * so undo can walk backwards; redoable records follow right after it, in bytes counted as free.
 * Every Add first drops redo, then either grows the last record (typing that continues it) or
 * writes a new one through makeRoom, which frees space by dropping the oldest whole groups.
 * Paragraph records hold a raw node pointer whose ownership follows the record's undoable or
 * redoable state, so Release runs wherever records are discarded.
 */
#include "engine/undobuf.h"

#include "engine/paranode.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Records are packed little-endian:
// 0 u16 previous record size | 2 u8 kind + was-modified bit 7 | 3 u8 group | 4 i32 paragraph |
// 8 i32 position | 12 u16 data length | 14 data.
// A replace record's data is a u16 old length, the old characters, then the new characters
// (the lengths, not zero bytes, separate them, so text holding zero bytes survives).
void put16(uint8_t *p, int v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
int get16(const uint8_t *p) { return p[0] | (p[1] << 8); }
void put32(uint8_t *p, int v)
{
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(u >> (8 * i));
}
// The casts through uint32_t let a negative int written by put32 come back unchanged.
int get32(const uint8_t *p) { return int(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

// Largest block; it keeps every offset, size and data length within a record's u16 fields.
constexpr int kMaxSize = 65535;

} // namespace

int TUndoNode::PrevSize(const uint8_t *r) { return get16(r); }
int TUndoNode::DataLength(const uint8_t *r) { return get16(r + 12); }

void TUndoNode::SetWasModified(uint8_t *r, bool on) { r[2] = uint8_t((r[2] & 0x7F) | (on ? 0x80 : 0)); }

// The pointer is stored as raw bytes at an offset with no alignment, so it is copied out rather
// than read through a cast.
TParaNode *TUndoNode::Node(const uint8_t *r)
{
    TParaNode *node = nullptr;
    std::memcpy(&node, r + HeaderSize, sizeof node);
    return node;
}

void TUndoNode::SetNode(uint8_t *r, TParaNode *node) { std::memcpy(r + HeaderSize, &node, sizeof node); }

void TUndoNode::Release(uint8_t *r, bool undoable)
{
    const TUndoKind k = Kind(r);
    // Deleted-paragraph nodes are out of the list while undoable; inserted-paragraph nodes are out
    // of it while redoable (undone).
    const bool owns = (k == UndoDeletePara && undoable) ||
                      ((k == UndoInsertParaBefore || k == UndoInsertParaAfter) && !undoable);
    if (owns) {
        // Handing the pointer to a TParaNodePtr that ends with this block frees the node; the
        // stored pointer is cleared so the record no longer refers to it.
        TParaNodePtr owned(Node(r));
        SetNode(r, nullptr);
    }
}

TUndoBuffer::TUndoBuffer(int size)
{
    size = std::clamp(size, 0, kMaxSize);
    while (size > 0) {
        FBlock.reset(new (std::nothrow) uint8_t[size_t(size)]);
        if (FBlock)
            break;
        // Takes the larger half: 65535 gives 32768, then 16384. At HeaderSize or below no record
        // would fit, so it ends with an empty buffer, in which makeRoom refuses every record.
        size = size > TUndoNode::HeaderSize ? size - size / 2 : 0;
    }
    FSize = FFree = size;
}

TUndoBuffer::~TUndoBuffer() { Clear(); }

void TUndoBuffer::dropRedo()
{
    // Redo records start right after the newest undoable one, or at 0 when none is undoable. Their
    // bytes already count as free, so FFree stays as it is.
    int off = FUndoCount == 0 ? 0 : FCurrent + TUndoNode::Size(at(FCurrent));
    for (int i = 0; i < FRedoCount; ++i) {
        TUndoNode::Release(at(off), false);
        off += TUndoNode::Size(at(off));
    }
    FRedoCount = 0;
}

void TUndoBuffer::Clear()
{
    // Undoable records come first, the redoable ones follow them.
    int off = 0;
    for (int i = 0; i < FUndoCount; ++i) {
        TUndoNode::Release(at(off), true);
        off += TUndoNode::Size(at(off));
    }
    for (int i = 0; i < FRedoCount; ++i) {
        TUndoNode::Release(at(off), false);
        off += TUndoNode::Size(at(off));
    }
    FUndoCount = FRedoCount = 0;
    FCurrent = 0;
    FFree = FSize;
    FGroupNumber = 0;
}

bool TUndoBuffer::BeginGroup()
{
    const bool previous = FInGroup;
    // Only the outermost BeginGroup takes a new group number; nested ones share it, and EndGroup
    // restores the state returned here.
    if (!FInGroup) {
        FInGroup = true;
        ++FGroupNumber;
    }
    return previous;
}

void TUndoBuffer::EndGroup(bool previous)
{
    FInGroup = previous;
    // Suspension lasts until the outermost group closes, so a group cut short records nothing
    // more.
    if (!FInGroup)
        FSuspended = false;
}

bool TUndoBuffer::makeRoom(int bytes)
{
    if (FSuspended)
        return false;
    // A record larger than the whole block can never fit: history is cleared, and inside a group
    // recording stops so the group is not left partly recorded.
    if (FSize < bytes) {
        Clear();
        FSuspended = FInGroup;
        return false;
    }
    if (FFree >= bytes)
        return true;
    // Frees at least a sixteenth of the block at once, so a full buffer is not trimmed again for
    // every small record: with 65535 bytes the goal is 4095.
    const int goal = std::max(FSize / 16, bytes);
    int off = 0;
    int dropped = 0;
    while (FFree < goal && dropped < FUndoCount) {
        const uint8_t group = TUndoNode::Group(at(off));
        // Drops a whole group at a time, so undo never meets half a step.
        while (dropped < FUndoCount && TUndoNode::Group(at(off)) == group) {
            const int size = TUndoNode::Size(at(off));
            TUndoNode::Release(at(off), true);
            FFree += size;
            off += size;
            ++dropped;
        }
    }
    // When dropping reached the open group itself, the rest of that group is suspended rather than
    // half recorded; outside a group the block is just left empty and the record fits.
    if (dropped == FUndoCount) {
        FUndoCount = 0; // already released
        Clear();
        FSuspended = FInGroup;
        return !FInGroup;
    }
    // The survivors end with the record at FCurrent and slide to offset 0, where the first one's
    // previous size becomes 0. Callers have dropped redo records beforehand.
    const int keep = FCurrent + TUndoNode::Size(at(FCurrent)) - off;
    std::memmove(at(0), at(off), size_t(keep));
    put16(at(0), 0);
    FUndoCount -= dropped;
    FRedoCount = 0;
    FCurrent -= off;
    return true;
}

int TUndoBuffer::write(TUndoKind kind, bool wasModified, int pos, int para, int dataLength)
{
    const int size = TUndoNode::HeaderSize + dataLength;
    if (!makeRoom(size))
        return -1;
    // A freshly written record may be merged into again.
    FStepClosed = false;
    const int prev = FUndoCount == 0 ? 0 : TUndoNode::Size(at(FCurrent));
    // The new record goes right after the newest undoable one, over any redo bytes.
    const int off = FUndoCount == 0 ? 0 : FCurrent + prev;
    uint8_t *r = at(off);
    put16(r, prev);
    r[2] = uint8_t(kind | (wasModified ? 0x80 : 0));
    r[3] = FGroupNumber;
    put32(r + 4, para);
    put32(r + 8, pos);
    put16(r + 12, dataLength);
    ++FUndoCount;
    FCurrent = off;
    FFree -= size;
    return off;
}

bool TUndoBuffer::continues(TUndoKind kind, int para, int pos, int length) const
{
    // Typing stays in one record: an insert of "ab" at 5 continues with an insert at 7; a delete
    // continues at the same position (forward delete) or ending where the last began (Backspace);
    // an overwrite with old length 1 at 5 continues at 6.
    if (FUndoCount == 0 || length <= 0 || FStepClosed)
        return false;
    const uint8_t *r = at(FCurrent);
    if (TUndoNode::Kind(r) != kind || get32(r + 4) != para)
        return false;
    const int cpos = get32(r + 8);
    switch (kind) {
    case UndoInsertText: return pos == cpos + TUndoNode::DataLength(r);
    case UndoDeleteText: return pos == cpos || pos + length == cpos;
    case UndoReplaceText: return pos == cpos + get16(r + TUndoNode::HeaderSize);
    default: return false;
    }
}

bool TUndoBuffer::AddRecord(TUndoKind kind, bool wasModified, const char *data, int length, int pos, int para)
{
    dropRedo();
    length = std::max(length, 0);
    // Only outside a group; the merged record keeps its group, so the whole run undoes as one
    // step.
    if (!FInGroup && continues(kind, para, pos, length)) {
        if (FFree < length)
            makeRoom(length);
        // Checked again because makeRoom may have dropped or moved the record being continued. The
        // block holds at most 65535 bytes, so the grown length still fits its u16 field.
        if (continues(kind, para, pos, length) && FFree >= length) {
            uint8_t *r = at(FCurrent);
            const int len = TUndoNode::DataLength(r);
            uint8_t *d = r + TUndoNode::HeaderSize;
            // Example: "c" deleted at 3, then Backspace deletes "b" at 2: the data becomes "bc"
            // and the position 2.
            if (kind == UndoDeleteText && pos + length == get32(r + 8)) {
                std::memmove(d + length, d, size_t(len)); // Backspace: in front
                std::memcpy(d, data, size_t(length));
                put32(r + 8, pos);
            } else {
                std::memcpy(d + len, data, size_t(length));
            }
            put16(r + 12, len + length);
            FFree -= length;
            return true;
        }
    }
    // Outside a group each new record is its own undo step.
    if (!FInGroup)
        ++FGroupNumber;
    const int off = write(kind, wasModified, pos, para, length);
    if (off < 0)
        return false;
    if (length > 0)
        std::memcpy(at(off) + TUndoNode::HeaderSize, data, size_t(length));
    return true;
}

bool TUndoBuffer::AddReplace(bool wasModified, int para, const char *newText, int newLength, const char *oldText,
                             int oldLength, int pos)
{
    dropRedo();
    newLength = std::max(newLength, 0);
    oldLength = std::max(oldLength, 0);
    const int grow = newLength + oldLength;
    if (!FInGroup && grow > 0 && continues(UndoReplaceText, para, pos, grow)) {
        if (FFree < grow)
            makeRoom(grow);
        if (continues(UndoReplaceText, para, pos, grow) && FFree >= grow) {
            uint8_t *r = at(FCurrent);
            const int len = TUndoNode::DataLength(r);
            uint8_t *d = r + TUndoNode::HeaderSize;
            const int oldLen = get16(d);
            uint8_t *newPart = d + 2 + oldLen;
            const int curNew = len - 2 - oldLen;
            // Keeps old characters before new ones: old "a", new "x" merged with old "b", new "y"
            // gives old "ab", new "xy".
            std::memmove(newPart + oldLength, newPart, size_t(curNew));
            std::memcpy(newPart, oldText, size_t(oldLength));
            std::memcpy(newPart + oldLength + curNew, newText, size_t(newLength));
            put16(d, oldLen + oldLength);
            put16(r + 12, len + grow);
            FFree -= grow;
            return true;
        }
    }
    if (!FInGroup)
        ++FGroupNumber;
    // Summed in long so the total is compared before it could exceed what a u16 data length holds.
    const long dataLength = 2L + oldLength + newLength;
    if (dataLength > kMaxSize - TUndoNode::HeaderSize) {
        makeRoom(kMaxSize + 1); // larger than any block: clears and suspends like any oversized record
        return false;
    }
    const int off = write(UndoReplaceText, wasModified, pos, para, int(dataLength));
    if (off < 0)
        return false;
    uint8_t *d = at(off) + TUndoNode::HeaderSize;
    put16(d, oldLength);
    std::memcpy(d + 2, oldText, size_t(oldLength));
    std::memcpy(d + 2 + oldLength, newText, size_t(newLength));
    return true;
}

bool TUndoBuffer::AddParaInserted(TUndoKind kind, bool wasModified, int para, TParaNode *node)
{
    dropRedo();
    if (!FInGroup)
        ++FGroupNumber;
    const int off = write(kind, wasModified, 1, para, int(sizeof(TParaNode *)));
    if (off < 0)
        return false;
    TUndoNode::SetNode(at(off), node);
    return true;
}

bool TUndoBuffer::AddParaDeleted(bool wasModified, int para, TParaNodePtr &node)
{
    dropRedo();
    if (!FInGroup)
        ++FGroupNumber;
    const int off = write(UndoDeletePara, wasModified, 1, para, int(sizeof(TParaNode *)));
    if (off < 0)
        return false;
    // The record owns the node only once written; on failure `node` still holds it.
    TUndoNode::SetNode(at(off), node.release());
    return true;
}

TUndoRecord TUndoBuffer::describe(int offset) const
{
    const uint8_t *r = at(offset);
    TUndoRecord rec;
    rec.Offset = offset;
    rec.Kind = TUndoNode::Kind(r);
    rec.Group = TUndoNode::Group(r);
    rec.WasModified = TUndoNode::WasModified(r);
    rec.Para = get32(r + 4);
    rec.Pos = get32(r + 8);
    const auto *d = reinterpret_cast<const char *>(r + TUndoNode::HeaderSize);
    const int len = TUndoNode::DataLength(r);
    switch (rec.Kind) {
    case UndoInsertText:
    case UndoDeleteText:
        rec.Data = d;
        rec.Length = len;
        break;
    case UndoReplaceText:
        rec.OldLength = get16(r + TUndoNode::HeaderSize);
        rec.OldText = d + 2;
        rec.NewText = d + 2 + rec.OldLength;
        rec.NewLength = len - 2 - rec.OldLength;
        break;
    case UndoInsertParaBefore:
    case UndoInsertParaAfter:
    case UndoDeletePara:
        rec.Node = TUndoNode::Node(r);
        break;
    default: break;
    }
    return rec;
}

TUndoRecord TUndoBuffer::GetUndoRecord()
{
    // The record stays in place as the first redo record; its bytes count as free and are
    // overwritten by the next write.
    const TUndoRecord rec = describe(FCurrent);
    const uint8_t *r = at(FCurrent);
    --FUndoCount;
    ++FRedoCount;
    FFree += TUndoNode::Size(r);
    // PrevSize steps back to the record before; when none is left undoable FCurrent returns to 0.
    FCurrent = FUndoCount == 0 ? 0 : FCurrent - TUndoNode::PrevSize(r);
    return rec;
}

TUndoRecord TUndoBuffer::GetRedoRecord(bool modified)
{
    // The next redo record lies right after the newest undoable one.
    const int off = FUndoCount == 0 ? 0 : FCurrent + TUndoNode::Size(at(FCurrent));
    TUndoNode::SetWasModified(at(off), modified);
    --FRedoCount;
    ++FUndoCount;
    FFree -= TUndoNode::Size(at(off));
    FCurrent = off;
    return describe(off);
}

TParaNodePtr TUndoBuffer::TakeNode(const TUndoRecord &r)
{
    // The record keeps its pointer bytes; whether it still owns the node follows from its new
    // state, as Release decides.
    TParaNodePtr node(TUndoNode::Node(at(r.Offset)));
    return node;
}

void TUndoBuffer::GiveNode(const TUndoRecord &r, TParaNodePtr node)
{
    TUndoNode::SetNode(at(r.Offset), node.release());
}

int TUndoBuffer::LastUndoGroup() const
{
    if (FUndoCount > 0)
        return TUndoNode::Group(at(FCurrent));
    // With nothing undoable: the bitwise complement of the group byte at FCurrent, always negative
    // (−1 to −256; group 5 gives −6); −1 without a block.
    return FSize > 0 ? ~int(TUndoNode::Group(at(FCurrent))) : -1;
}

int TUndoBuffer::NextRedoGroup() const
{
    if (FRedoCount > 0)
        return TUndoNode::Group(at(FUndoCount == 0 ? 0 : FCurrent + TUndoNode::Size(at(FCurrent))));
    return FSize > 0 ? ~int(TUndoNode::Group(at(FCurrent))) : -1;
}

void TUndoBuffer::ResetModifiedBits()
{
    int off = 0;
    // Covers redo records too, since redo makes them undoable again.
    for (int i = 0; i < FUndoCount + FRedoCount; ++i) {
        TUndoNode::SetWasModified(at(off), true);
        off += TUndoNode::Size(at(off));
    }
}
