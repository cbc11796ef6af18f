#pragma once
// The order of Sort lines: which line goes where, for lines held anywhere, without moving or
// copying their text. Stable, byte by byte (case-sensitive) or after the Windows-1252 upper-case
// mapping; a line that is a prefix of another comes first ascending and last descending (so empty
// lines sort first ascending and last descending); lines equal as the sort sees them keep the
// order they had, in both directions. Any number of lines below 2^32. Any thread may call it; a
// large text is sorted on several threads of the caller's own for the call's length only.

#include <cstdint>
#include <string_view>
#include <vector>

using TLines = std::vector<std::string_view>;

// Lines held elsewhere, each known by one pointer (half a view's size: a text of a million short
// lines sorts in less memory) and read through At. The text At gives must stay where it is until
// the sort returns.
struct TLineRefs
{
    std::vector<const void *> Items;
    std::string_view (*At)(const void *item) = nullptr;
};

// The numbers of the lines in their sorted order. parts: 0 lets the text's size choose how many
// parts the lines are cut into to be sorted at once (one for a small text, several per processor
// for a large one); another number cuts them into that many parts whatever the size (at most one
// per line), which changes the time and never the order.
std::vector<uint32_t> SortOrder(const TLines &lines, bool ascending, bool caseSensitive, int parts = 0);
std::vector<uint32_t> SortOrder(const TLineRefs &lines, bool ascending, bool caseSensitive, int parts = 0);
