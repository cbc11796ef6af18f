// Editor command codes: the vocabulary shared by the key tables, the editor's ProcessCommand and
// the main window's menu handlers, which send codes straight to the active editor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using TEditCommand = std::uint16_t;

enum : TEditCommand {
    ccNone = 0,
    ccBack = 1,
    ccBotOfPage = 2,
    ccBotRightCell = 3,
    ccCompleteDate = 4,
    ccCompleteTime = 5,
    ccCopy = 6,
    ccCtrlChar = 7,
    ccCut = 8,
    ccDec = 9,
    ccDel = 10,
    ccDelBol = 11,
    ccDelEol = 12,
    ccDelLine = 13,
    ccDelWord = 14,
    ccDown = 15,
    ccEnd = 16,
    ccExtendDown = 17,
    ccExtendEnd = 18,
    ccExtendHome = 19,
    ccExtendLeft = 20,
    ccExtendPgDn = 21,
    ccExtendPgUp = 22,
    ccExtendRight = 23,
    ccExtendUp = 24,
    ccExtBotOfPage = 25,
    ccExtFirstPage = 26,
    ccExtLastPage = 27,
    ccExtTopOfPage = 28,
    ccExtWordLeft = 29,
    ccExtWordRight = 30,
    ccFirstPage = 31,
    ccGotoMarker0 = 32,
    ccGotoMarker1 = 33,
    ccGotoMarker2 = 34,
    ccGotoMarker3 = 35,
    ccGotoMarker4 = 36,
    ccGotoMarker5 = 37,
    ccGotoMarker6 = 38,
    ccGotoMarker7 = 39,
    ccGotoMarker8 = 40,
    ccGotoMarker9 = 41,
    ccHome = 42,
    ccInc = 43,
    ccIns = 44,
    ccLastPage = 45,
    ccLeft = 46,
    ccNewLine = 47,
    ccNextPage = 48,
    ccPageLeft = 49,
    ccPageRight = 50,
    ccPaste = 51,
    ccPrevPage = 52,
    ccRedo = 53,
    ccRestore = 54,
    ccRight = 55,
    ccScrollDown = 56,
    ccScrollUp = 57,
    ccSetMarker0 = 58,
    ccSetMarker1 = 59,
    ccSetMarker2 = 60,
    ccSetMarker3 = 61,
    ccSetMarker4 = 62,
    ccSetMarker5 = 63,
    ccSetMarker6 = 64,
    ccSetMarker7 = 65,
    ccSetMarker8 = 66,
    ccSetMarker9 = 67,
    ccTab = 68,
    ccTableEdit = 69,
    ccTopLeftCell = 70,
    ccTopOfPage = 71,
    ccUndo = 72,
    ccUp = 73,
    ccWordLeft = 74,
    ccWordRight = 75,

    ccLastNamed = ccWordRight,
    ccChar = 249,       // a typed character; the character travels beside the code
    ccSwallow = 255,    // the key is eaten: neither a command nor a character
    ccUserFirst = 256,  // 256 and above go to the editor's OnUserCommand
};

// The names as the command string table holds them, indexed by code.
inline constexpr std::array<std::string_view, ccLastNamed + 1> EditCommandNames{
    "ccNone", "ccBack", "ccBotOfPage", "ccBotRightCell", "ccCompleteDate", "ccCompleteTime",
    "ccCopy", "ccCtrlChar", "ccCut", "ccDec", "ccDel", "ccDelBol", "ccDelEol", "ccDelLine",
    "ccDelWord", "ccDown", "ccEnd", "ccExtendDown", "ccExtendEnd", "ccExtendHome",
    "ccExtendLeft", "ccExtendPgDn", "ccExtendPgUp", "ccExtendRight", "ccExtendUp",
    "ccExtBotOfPage", "ccExtFirstPage", "ccExtLastPage", "ccExtTopOfPage", "ccExtWordLeft",
    "ccExtWordRight", "ccFirstPage", "ccGotoMarker0", "ccGotoMarker1", "ccGotoMarker2",
    "ccGotoMarker3", "ccGotoMarker4", "ccGotoMarker5", "ccGotoMarker6", "ccGotoMarker7",
    "ccGotoMarker8", "ccGotoMarker9", "ccHome", "ccInc", "ccIns", "ccLastPage", "ccLeft",
    "ccNewLine", "ccNextPage", "ccPageLeft", "ccPageRight", "ccPaste", "ccPrevPage", "ccRedo",
    "ccRestore", "ccRight", "ccScrollDown", "ccScrollUp", "ccSetMarker0", "ccSetMarker1",
    "ccSetMarker2", "ccSetMarker3", "ccSetMarker4", "ccSetMarker5", "ccSetMarker6",
    "ccSetMarker7", "ccSetMarker8", "ccSetMarker9", "ccTab", "ccTableEdit", "ccTopLeftCell",
    "ccTopOfPage", "ccUndo", "ccUp", "ccWordLeft", "ccWordRight"};

// Name of a command code; empty for codes that have none (typed character, user commands).
constexpr std::string_view EditCommandName(int code)
{
    if (code < 0 || code > ccLastNamed)
        return {};
    return EditCommandNames[static_cast<std::size_t>(code)];
}

// Code of a command name (exact spelling); -1 when there is no such name.
constexpr int EditCommandCode(std::string_view name)
{
    for (std::size_t i = 0; i < EditCommandNames.size(); ++i)
        if (EditCommandNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

// The marker commands take the marker number from their character, so tables give them the digit.
constexpr bool IsMarkerCommand(int code)
{
    return (code >= ccGotoMarker0 && code <= ccGotoMarker9)
        || (code >= ccSetMarker0 && code <= ccSetMarker9);
}
