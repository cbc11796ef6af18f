// Undo history of one paragraph list: a single fixed block of variable-length records, newest
// last. Undo walks back one group at a time, redo walks forward over what was undone; when the
// block is full the oldest whole groups are dropped.
#pragma once

#include "engine/paranode.h"

#include <cstdint>
#include <memory>

enum TUndoKind : uint8_t {
    UndoCaret = 0,            // only a caret position (inside splits and joins)
    UndoInsertText = 1,       // data: the inserted characters
    UndoInsertParaBefore = 2, // data: the inserted node
    UndoInsertParaAfter = 3,  // data: the inserted node
    UndoDeleteText = 4,       // data: the deleted characters
    UndoDeletePara = 5,       // data: the removed node
    UndoReplaceText = 6,      // data: old and new characters
};

// One record as handed out by GetUndoRecord / GetRedoRecord. The pointers stay valid until the
// next record is written.
struct TUndoRecord {
    TUndoKind Kind = UndoCaret;
    uint8_t Group = 0;
    bool WasModified = false;
    int Para = 0;
    int Pos = 0;
    const char *Data = nullptr; // inserted or deleted characters
    int Length = 0;
    const char *OldText = nullptr; // replace records
    int OldLength = 0;
    const char *NewText = nullptr;
    int NewLength = 0;
    TParaNode *Node = nullptr; // paragraph records (not owning: see TakeNode / GiveNode)
    int Offset = -1;           // where the record lies in the block
};

// Reads and writes the fixed part of a record and frees what a record owns. Records of removed
// paragraphs own their node while undoable; records of inserted paragraphs own theirs while
// redoable (the node is then out of the list). Every node is thus owned by exactly one place.
class TUndoNode {
public:
    static constexpr int HeaderSize = 14;
    static int PrevSize(const uint8_t *r);
    static int DataLength(const uint8_t *r);
    static int Size(const uint8_t *r) { return HeaderSize + DataLength(r); }
    static TUndoKind Kind(const uint8_t *r) { return TUndoKind(r[2] & 0x7F); }
    static bool WasModified(const uint8_t *r) { return (r[2] & 0x80) != 0; }
    static void SetWasModified(uint8_t *r, bool on);
    static uint8_t Group(const uint8_t *r) { return r[3]; }
    static TParaNode *Node(const uint8_t *r);
    static void SetNode(uint8_t *r, TParaNode *node);
    // Frees the node the record owns in its state (undoable or not).
    static void Release(uint8_t *r, bool undoable);
};

class TUndoBuffer {
public:
    // Tries size bytes (at most 65535), halving on failure; Size() tells what was obtained.
    explicit TUndoBuffer(int size);
    ~TUndoBuffer();
    TUndoBuffer(const TUndoBuffer &) = delete;
    TUndoBuffer &operator=(const TUndoBuffer &) = delete;

    // Drops every record, undoable and redoable.
    void Clear();
    // Drops every record before a change too large to record: inside a group nothing more is
    // recorded until the outermost group closes, as when a record does not fit the buffer.
    void Discard()
    {
        Clear();
        FSuspended = FInGroup;
    }
    // Returns whether a group was open; opens one when none was.
    bool BeginGroup();
    void EndGroup(bool previous);
    // The next record starts an undo step of its own, even where it would continue the last one.
    void CloseStep() { FStepClosed = true; }

    // Records a change; false when it was not recorded (no room or recording suspended).
    // Redo records are always discarded: the text changed.
    bool AddRecord(TUndoKind kind, bool wasModified, const char *data, int length, int pos, int para);
    bool AddReplace(bool wasModified, int para, const char *newText, int newLength, const char *oldText,
                    int oldLength, int pos);
    // Records an inserted paragraph (kinds 2 and 3); the node stays owned by the list.
    bool AddParaInserted(TUndoKind kind, bool wasModified, int para, TParaNode *node);
    // Records a removed paragraph; on success the record takes the node, else it is left in `node`.
    bool AddParaDeleted(bool wasModified, int para, TParaNodePtr &node);

    // Steps back over the newest undoable record (UndoCount() must be > 0).
    TUndoRecord GetUndoRecord();
    // Steps forward over the next redoable record (RedoCount() must be > 0), storing `modified`
    // as its was-modified bit.
    TUndoRecord GetRedoRecord(bool modified);
    // Ownership of a paragraph record's node after stepping over it: the list takes the node a
    // record owned, and gives back the node the record must now own.
    TParaNodePtr TakeNode(const TUndoRecord &r);
    void GiveNode(const TUndoRecord &r, TParaNodePtr node);

    // Group of the newest undoable / next redoable record; a negative value when there is none.
    int LastUndoGroup() const;
    int NextRedoGroup() const;
    // Marks every record as written while the text was modified (after a save).
    void ResetModifiedBits();

    bool CanUndo() const { return FUndoCount > 0; }
    bool CanRedo() const { return FRedoCount > 0; }
    int Size() const { return FSize; }
    int Free() const { return FFree; }
    int UndoCount() const { return FUndoCount; }
    int RedoCount() const { return FRedoCount; }
    int GroupNumber() const { return FGroupNumber; }
    bool InGroup() const { return FInGroup; }
    bool Suspended() const { return FSuspended; }

private:
    uint8_t *at(int offset) { return FBlock.get() + offset; }
    const uint8_t *at(int offset) const { return FBlock.get() + offset; }
    int used() const { return FSize - FFree; }
    bool continues(TUndoKind kind, int para, int pos, int length) const;
    bool makeRoom(int bytes);
    void dropRedo();
    int write(TUndoKind kind, bool wasModified, int pos, int para, int dataLength);
    TUndoRecord describe(int offset) const;

    std::unique_ptr<uint8_t[]> FBlock;
    int FSize = 0;
    int FFree = 0;
    int FCurrent = 0;
    int FUndoCount = 0;
    int FRedoCount = 0;
    uint8_t FGroupNumber = 0;
    bool FInGroup = false;
    bool FSuspended = false;
    bool FStepClosed = false; // no record merges into the last one until the next is written
};
