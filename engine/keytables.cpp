/*
 * Builds and queries key tables. Each binding sits in one ordered map under a slot of (key, masked
 * modifiers, second key), where a second key of 0 marks a single key and any other value a two-key
 * sequence. Add and AddSequence keep a key either bound alone or used as a prefix, never both, and
 * the later call wins. Find, IsPrefix and FindSequence are the lookups for the first key and then
 * the second. The three stock tables are built from these same calls, and IsModifierKey names the
 * keys that give no command alone.
 */
#include "engine/keytables.h"

#include <utility>

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Binds keys 0 to 9 under mods to ten consecutive commands starting at first, each sending its
// digit as Ch: with first = ccGotoMarker0, Ctrl+3 gives ccGotoMarker0 + 3 and '3'. The command
// enum must keep those ten values in a row.
void addDigits(TKeyTable &t, Qt::KeyboardModifiers mods, TEditCommand first)
{
    for (int n = 0; n <= 9; ++n)
        t.Add(Qt::Key_0 + n, mods, static_cast<TEditCommand>(first + n), static_cast<char>('0' + n));
}

// Does what addDigits does, but for sequences: the prefix with Ctrl, then the digit, so Ctrl+K 5
// gives first + 5 with Ch '5'.
void addDigitSequences(TKeyTable &t, int prefix, TEditCommand first)
{
    for (int n = 0; n <= 9; ++n)
        t.AddSequence(prefix, Ctrl, Qt::Key_0 + n, static_cast<TEditCommand>(first + n),
                      static_cast<char>('0' + n));
}

} // namespace

TKeyTable::TKeyTable(std::string name) : FName(std::move(name)) {}

// Modifiers outside KeyTableModifiers are masked off here, so Ctrl with the keypad flag lands in
// the same slot as plain Ctrl.
TKeyTable::TSlot TKeyTable::slot(int key, Qt::KeyboardModifiers mods, int secondKey)
{
    return {key, (mods & KeyTableModifiers).toInt(), secondKey};
}

// Walks the whole map and erases every sequence whose prefix is key with mods, whatever its second
// key.
void TKeyTable::removePrefixUses(int key, Qt::KeyboardModifiers mods)
{
    const auto [k, m, unused] = slot(key, mods, 0);
    (void)unused;
    for (auto it = FBindings.begin(); it != FBindings.end();) {
        const auto &[bk, bm, second] = it->first;
        if (bk == k && bm == m && second != 0)
            it = FBindings.erase(it);
        else
            ++it;
    }
}

void TKeyTable::Add(int key, Qt::KeyboardModifiers mods, TEditCommand command, char ch)
{
    // Dropping the sequences first keeps a key from being both a single binding and a prefix; the
    // single slot is then overwritten if it was already bound.
    removePrefixUses(key, mods);
    FBindings[slot(key, mods, 0)] = {key, mods & KeyTableModifiers, 0, command, ch};
}

void TKeyTable::AddSequence(int key, Qt::KeyboardModifiers mods, int secondKey,
                            TEditCommand command, char ch)
{
    // A second key of 0 would land in the single slot, so it is handled as a plain Add.
    if (secondKey == 0) {
        Add(key, mods, command, ch);
        return;
    }
    // Erasing the prefix's single binding leaves the key a prefix only; other sequences of the
    // same prefix stay.
    FBindings.erase(slot(key, mods, 0));
    FBindings[slot(key, mods, secondKey)] = {key, mods & KeyTableModifiers, secondKey, command, ch};
}

// Erases only the exact slot: removing a single key leaves its sequences alone, and a sequence is
// removed through its second key.
bool TKeyTable::Remove(int key, Qt::KeyboardModifiers mods, int secondKey)
{
    return FBindings.erase(slot(key, mods, secondKey)) > 0;
}

// Looks only at the single slot, so for a key used as a prefix it returns null.
const TKeyBinding *TKeyTable::Find(int key, Qt::KeyboardModifiers mods) const
{
    const auto it = FBindings.find(slot(key, mods, 0));
    return it == FBindings.end() ? nullptr : &it->second;
}

bool TKeyTable::IsPrefix(int key, Qt::KeyboardModifiers mods) const
{
    const auto [k, m, unused] = slot(key, mods, 0);
    (void)unused;
    // Sequences of one prefix sort right after its (absent) single slot.
    const auto it = FBindings.upper_bound({k, m, 0});
    // Example: with Ctrl+Q S bound, upper_bound of (Q, Ctrl, 0) lands on (Q, Ctrl, S), and the
    // first two parts match. With no sequence of Ctrl+Q it lands on another key or modifier set,
    // or at the end.
    return it != FBindings.end() && std::get<0>(it->first) == k && std::get<1>(it->first) == m;
}

const TKeyBinding *TKeyTable::FindSequence(int key, Qt::KeyboardModifiers mods,
                                           int secondKey) const
{
    // A second key of 0 names the single slot, which this lookup never returns.
    if (secondKey == 0)
        return nullptr;
    const auto it = FBindings.find(slot(key, mods, secondKey));
    return it == FBindings.end() ? nullptr : &it->second;
}

// Copies the bindings in slot order: by key code, then modifiers, then second key, so a prefix's
// sequences come out together.
std::vector<TKeyBinding> TKeyTable::Bindings() const
{
    std::vector<TKeyBinding> all;
    all.reserve(FBindings.size());
    for (const auto &[s, b] : FBindings)
        all.push_back(b);
    return all;
}

TKeyTable DefaultKeyTable()
{
    TKeyTable t("Default");
    t.Add(Qt::Key_Left, None, ccLeft);
    t.Add(Qt::Key_Right, None, ccRight);
    t.Add(Qt::Key_Up, None, ccUp);
    t.Add(Qt::Key_Down, None, ccDown);
    t.Add(Qt::Key_Left, Ctrl, ccWordLeft);
    t.Add(Qt::Key_Right, Ctrl, ccWordRight);
    t.Add(Qt::Key_Home, None, ccHome);
    t.Add(Qt::Key_End, None, ccEnd);
    t.Add(Qt::Key_PageUp, None, ccPrevPage);
    t.Add(Qt::Key_PageDown, None, ccNextPage);
    t.Add(Qt::Key_PageUp, Ctrl, ccTopOfPage);
    t.Add(Qt::Key_PageDown, Ctrl, ccBotOfPage);
    t.Add(Qt::Key_Home, Ctrl, ccFirstPage);
    t.Add(Qt::Key_End, Ctrl, ccLastPage);

    t.Add(Qt::Key_Left, Shift, ccExtendLeft);
    t.Add(Qt::Key_Right, Shift, ccExtendRight);
    t.Add(Qt::Key_Up, Shift, ccExtendUp);
    t.Add(Qt::Key_Down, Shift, ccExtendDown);
    t.Add(Qt::Key_Home, Shift, ccExtendHome);
    t.Add(Qt::Key_End, Shift, ccExtendEnd);
    t.Add(Qt::Key_PageUp, Shift, ccExtendPgUp);
    t.Add(Qt::Key_PageDown, Shift, ccExtendPgDn);
    t.Add(Qt::Key_Left, CtrlShift, ccExtWordLeft);
    t.Add(Qt::Key_Right, CtrlShift, ccExtWordRight);
    t.Add(Qt::Key_Home, CtrlShift, ccExtFirstPage);
    t.Add(Qt::Key_End, CtrlShift, ccExtLastPage);
    t.Add(Qt::Key_PageUp, CtrlShift, ccExtTopOfPage);
    t.Add(Qt::Key_PageDown, CtrlShift, ccExtBotOfPage);

    t.Add(Qt::Key_Delete, None, ccDel);
    t.Add(Qt::Key_Backspace, None, ccBack);
    // Shift+Backspace deletes just as Backspace does, so a Shift still held from typing doesn't
    // leave the key unbound.
    t.Add(Qt::Key_Backspace, Shift, ccBack);
    t.Add(Qt::Key_Backspace, Alt, ccRestore);
    t.Add(Qt::Key_Insert, None, ccIns);
    // Return and keypad Enter both give a new line with Ctrl; plain Return has no binding in this
    // table.
    t.Add(Qt::Key_Return, Ctrl, ccNewLine);
    t.Add(Qt::Key_Enter, Ctrl, ccNewLine);
    t.Add(Qt::Key_Tab, None, ccTab);
    t.Add(Qt::Key_Tab, Ctrl, ccTab);

    t.Add(Qt::Key_Delete, Shift, ccCut);
    t.Add(Qt::Key_X, Ctrl, ccCut);
    t.Add(Qt::Key_Insert, Ctrl, ccCopy);
    t.Add(Qt::Key_C, Ctrl, ccCopy);
    t.Add(Qt::Key_Insert, Shift, ccPaste);
    t.Add(Qt::Key_V, Ctrl, ccPaste);
    t.Add(Qt::Key_Z, Ctrl, ccUndo);
    t.Add(Qt::Key_Z, CtrlShift, ccRedo);

    // Ctrl+digit goes to a marker and Ctrl+Shift+digit sets one; the digit travels as the
    // binding's Ch.
    addDigits(t, Ctrl, ccGotoMarker0);
    addDigits(t, CtrlShift, ccSetMarker0);
    return t;
}

// The classic control-key layout: a diamond of Ctrl+E/S/D/X for the caret, with Ctrl+Q and
// Ctrl+K as prefixes for the longer moves and the markers.
TKeyTable WordStarKeyTable()
{
    TKeyTable t("WordStar");
    t.Add(Qt::Key_E, Ctrl, ccUp);
    t.Add(Qt::Key_X, Ctrl, ccDown);
    t.Add(Qt::Key_S, Ctrl, ccLeft);
    t.Add(Qt::Key_D, Ctrl, ccRight);
    t.Add(Qt::Key_A, Ctrl, ccWordLeft);
    t.Add(Qt::Key_F, Ctrl, ccWordRight);
    t.Add(Qt::Key_R, Ctrl, ccPrevPage);
    t.Add(Qt::Key_C, Ctrl, ccNextPage);
    t.Add(Qt::Key_W, Ctrl, ccScrollUp);
    t.Add(Qt::Key_Z, Ctrl, ccScrollDown);
    t.Add(Qt::Key_G, Ctrl, ccDel);
    t.Add(Qt::Key_H, Ctrl, ccBack);
    t.Add(Qt::Key_T, Ctrl, ccDelWord);
    t.Add(Qt::Key_Y, Ctrl, ccDelLine);
    t.Add(Qt::Key_V, Ctrl, ccIns);
    t.Add(Qt::Key_P, Ctrl, ccCtrlChar);
    t.Add(Qt::Key_U, Ctrl, ccUndo);

    // The plain editing keys stay usable under this table.
    t.Add(Qt::Key_Left, None, ccLeft);
    t.Add(Qt::Key_Right, None, ccRight);
    t.Add(Qt::Key_Up, None, ccUp);
    t.Add(Qt::Key_Down, None, ccDown);
    t.Add(Qt::Key_Home, None, ccHome);
    t.Add(Qt::Key_End, None, ccEnd);
    t.Add(Qt::Key_PageUp, None, ccPrevPage);
    t.Add(Qt::Key_PageDown, None, ccNextPage);
    t.Add(Qt::Key_Delete, None, ccDel);
    t.Add(Qt::Key_Backspace, None, ccBack);
    t.Add(Qt::Key_Insert, None, ccIns);
    t.Add(Qt::Key_Tab, None, ccTab);

    // These calls make Ctrl+Q a prefix: Find gives no command for Ctrl+Q alone, and FindSequence
    // matches S, D, E and the rest after it.
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_S, ccHome);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_D, ccEnd);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_E, ccTopOfPage);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_X, ccBotOfPage);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_R, ccFirstPage);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_C, ccLastPage);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_Y, ccDelEol);
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_H, ccDelBol);
    // H and Backspace both end the Ctrl+Q sequence that deletes back to the line's start.
    t.AddSequence(Qt::Key_Q, Ctrl, Qt::Key_Backspace, ccDelBol);
    // Ctrl+Q digit goes to a marker and Ctrl+K digit sets one, twenty sequences in all.
    addDigitSequences(t, Qt::Key_Q, ccGotoMarker0);
    addDigitSequences(t, Qt::Key_K, ccSetMarker0);
    return t;
}

// For grid-style fields: the cell and page commands that text editing leaves unused.
TKeyTable GridKeyTable()
{
    TKeyTable t("Grid");
    t.Add(Qt::Key_Left, None, ccLeft);
    t.Add(Qt::Key_Right, None, ccRight);
    t.Add(Qt::Key_Up, None, ccUp);
    t.Add(Qt::Key_Down, None, ccDown);
    t.Add(Qt::Key_Home, None, ccHome);
    t.Add(Qt::Key_End, None, ccEnd);
    t.Add(Qt::Key_PageUp, None, ccPrevPage);
    t.Add(Qt::Key_PageDown, None, ccNextPage);
    t.Add(Qt::Key_Left, Ctrl, ccPageLeft);
    t.Add(Qt::Key_Right, Ctrl, ccPageRight);
    t.Add(Qt::Key_Home, Ctrl, ccTopLeftCell);
    t.Add(Qt::Key_End, Ctrl, ccBotRightCell);
    t.Add(Qt::Key_F2, None, ccTableEdit);
    t.Add(Qt::Key_Escape, None, ccRestore);
    t.Add(Qt::Key_Delete, None, ccDel);
    t.Add(Qt::Key_Backspace, None, ccBack);
    t.Add(Qt::Key_Insert, None, ccIns);
    t.Add(Qt::Key_Tab, None, ccTab);
    t.Add(Qt::Key_Up, Ctrl, ccInc);
    t.Add(Qt::Key_Down, Ctrl, ccDec);
    t.Add(Qt::Key_Semicolon, Ctrl, ccCompleteDate);
    // Shift is part of this slot, so Key_Colon arriving with Ctrl alone finds no binding.
    t.Add(Qt::Key_Colon, CtrlShift, ccCompleteTime);
    t.Add(Qt::Key_Z, Ctrl, ccUndo);
    return t;
}

// Returns true for the shift, control, alt, meta, super, hyper, lock and mode-switch keys, and
// false for every other key code.
bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}
