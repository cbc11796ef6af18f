#include "engine/undobuf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string data(const TUndoRecord &r) { return std::string(r.Data, size_t(r.Length)); }

TEST(UndoBuffer, TypingDeleteAndBackspaceMerge)
{
    struct Case {
        const char *name;
        TUndoKind kind;
        int positions[3];
        const char *chars;
        const char *merged;
        int pos;
    };
    const Case cases[] = {
        {"typing", UndoInsertText, {1, 2, 3}, "abc", "abc", 1},
        {"Delete key", UndoDeleteText, {4, 4, 4}, "abc", "abc", 4},
        {"Backspace", UndoDeleteText, {3, 2, 1}, "cba", "abc", 1},
    };
    for (const auto &c : cases) {
        TUndoBuffer b(8192);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(b.AddRecord(c.kind, false, c.chars + i, 1, c.positions[i], 1));
        EXPECT_EQ(b.UndoCount(), 1) << c.name;
        const TUndoRecord r = b.GetUndoRecord();
        EXPECT_EQ(data(r), c.merged) << c.name;
        EXPECT_EQ(r.Pos, c.pos) << c.name;
        EXPECT_EQ(b.Free(), 8192) << c.name;
    }
}

TEST(UndoBuffer, NoMergeAcrossParagraphsGapsOrGroups)
{
    TUndoBuffer b(8192);
    b.AddRecord(UndoInsertText, false, "a", 1, 1, 1);
    b.AddRecord(UndoInsertText, false, "b", 1, 2, 2); // other paragraph
    b.AddRecord(UndoInsertText, false, "c", 1, 5, 2); // not behind the run
    const bool prev = b.BeginGroup();
    b.AddRecord(UndoInsertText, false, "d", 1, 6, 2);
    b.AddRecord(UndoInsertText, false, "e", 1, 7, 2);
    b.EndGroup(prev);
    EXPECT_EQ(b.UndoCount(), 5);
    EXPECT_EQ(b.LastUndoGroup(), b.GetUndoRecord().Group);
    // Typing right behind the group's last record continues it.
    b.GetRedoRecord(false);
    b.AddRecord(UndoInsertText, false, "f", 1, 8, 2);
    EXPECT_EQ(b.UndoCount(), 5);
}

TEST(UndoBuffer, OverwriteTypingMerges)
{
    TUndoBuffer b(8192);
    b.AddReplace(false, 1, "x", 1, "a", 1, 3);
    b.AddReplace(false, 1, "y", 1, "b", 1, 4);
    ASSERT_EQ(b.UndoCount(), 1);
    const TUndoRecord r = b.GetUndoRecord();
    EXPECT_EQ(std::string(r.OldText, size_t(r.OldLength)), "ab");
    EXPECT_EQ(std::string(r.NewText, size_t(r.NewLength)), "xy");
}

TEST(UndoBuffer, FullBufferDropsOldestGroups)
{
    TUndoBuffer b(8192);
    int n = 0;
    while (b.Free() >= 15)
        ASSERT_TRUE(b.AddRecord(UndoInsertText, false, "x", 1, 1 + 2 * n++, 1)); // 15 bytes, no merge
    EXPECT_EQ(n, 546);
    EXPECT_EQ(b.Free(), 2);
    ASSERT_TRUE(b.AddRecord(UndoInsertText, false, "y", 1, 10000, 1));
    // 34 groups of 15 bytes went, freeing 512 with the 2 left; then the new record took 15.
    EXPECT_EQ(b.UndoCount(), 546 - 34 + 1);
    EXPECT_EQ(b.Free(), 512 - 15);
    EXPECT_EQ(data(b.GetUndoRecord()), "y");
    EXPECT_EQ(b.GetUndoRecord().Pos, 1 + 2 * 545);
}

TEST(UndoBuffer, RecordLargerThanTheBlock)
{
    TUndoBuffer b(8192);
    b.AddRecord(UndoInsertText, false, "a", 1, 1, 1);
    const std::string paste(9000, 'p');
    const bool prev = b.BeginGroup();
    EXPECT_FALSE(b.AddRecord(UndoInsertText, false, paste.data(), int(paste.size()), 5, 1));
    EXPECT_TRUE(b.Suspended());
    EXPECT_FALSE(b.AddRecord(UndoInsertText, false, "b", 1, 1, 2)); // rest of the group refused
    b.EndGroup(prev);
    EXPECT_FALSE(b.Suspended());
    EXPECT_FALSE(b.CanUndo());
    EXPECT_TRUE(b.AddRecord(UndoInsertText, false, "c", 1, 1, 3));
}

TEST(UndoBuffer, NewRecordAfterUndoEndsRedo)
{
    TUndoBuffer b(8192);
    b.AddRecord(UndoInsertText, false, "a", 1, 1, 1);
    b.AddRecord(UndoDeleteText, false, "b", 1, 9, 1);
    b.GetUndoRecord();
    EXPECT_TRUE(b.CanRedo());
    b.AddRecord(UndoInsertText, false, "c", 1, 20, 1);
    EXPECT_FALSE(b.CanRedo());
    EXPECT_EQ(b.UndoCount(), 2);
}

TEST(UndoBuffer, ModifiedBits)
{
    TUndoBuffer b(8192);
    b.AddRecord(UndoInsertText, false, "a", 1, 1, 1);
    b.AddRecord(UndoInsertText, true, "b", 1, 9, 1);
    b.ResetModifiedBits();
    EXPECT_TRUE(b.GetUndoRecord().WasModified);
    EXPECT_TRUE(b.GetUndoRecord().WasModified);
    EXPECT_FALSE(b.GetRedoRecord(false).WasModified);
}

TEST(UndoBuffer, NoMemoryMeansNoHistory)
{
    TUndoBuffer b(0);
    EXPECT_EQ(b.Size(), 0);
    EXPECT_FALSE(b.AddRecord(UndoInsertText, false, "a", 1, 1, 1));
    EXPECT_FALSE(b.CanUndo());
    EXPECT_LT(b.LastUndoGroup(), 0);
}

} // namespace
