// The enumerations a toolbar, its drag rules and its owners share (values as stored).
#pragma once

#include <cstdint>

// Where a toolbar is; the numbers are those saved in "Status" and "LastDockedStatus".
enum TDockStatus { dsTop = 0, dsLeft = 1, dsBottom = 2, dsRight = 3, dsFloat = 4 };

enum TToolbarStyle { tsAutoDetect, tsCustom, tsNew, tsWin31 };

enum TDockOption { doAllowTop, doAllowBottom, doAllowLeft, doAllowRight, doAllowFloat, doAllowMove };
// A set of TDockOption: bit 1 << option (values 1, 2, 4, 8, 16, 32).
using TDockOptions = std::uint8_t;
constexpr TDockOptions DockOptionBit(TDockOption o) { return TDockOptions(1u << unsigned(o)); }
constexpr TDockOptions AllDockOptions = 0x3F;
constexpr bool HasDockOption(TDockOptions set, TDockOption o) { return (set & DockOptionBit(o)) != 0; }

enum TCaptionType { ctNone, ctDefault, ctFont, ctSmall, ctStandard };

// A status read from outside (a saved value) is one of the five, else fallback.
constexpr TDockStatus DockStatusFrom(int value, TDockStatus fallback)
{
    return value >= dsTop && value <= dsFloat ? TDockStatus(value) : fallback;
}
