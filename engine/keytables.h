// Key tables: which key, with which modifiers, gives which editor command. A table may hold
// two-key sequences (a prefix key followed by a second key) besides single keys.
#pragma once

#include "engine/editcommands.h"

#include <Qt>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// Modifiers a table distinguishes; keypad, group switch and the rest are ignored.
inline constexpr Qt::KeyboardModifiers KeyTableModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A key pressed on the way to a combination (Shift, Ctrl, Alt, the locks...): it gives no command
// of its own, the key that follows does.
bool IsModifierKey(int key);

struct TKeyBinding {
    int Key = 0;                       // Qt::Key of the (first) key
    Qt::KeyboardModifiers Modifiers;   // its modifiers, within KeyTableModifiers
    int SecondKey = 0;                 // Qt::Key of the second key of a sequence; 0 for a single key
    TEditCommand Command = ccNone;
    char Ch = 0;                       // character sent with the command (the digit of marker keys)
};

class TKeyTable {
public:
    explicit TKeyTable(std::string name);

    const std::string &Name() const { return FName; }

    // Binds a single key. Replaces a binding of the same key and drops sequences that use it as
    // their prefix, so the last binding made for a key always wins.
    void Add(int key, Qt::KeyboardModifiers mods, TEditCommand command, char ch = 0);
    // Binds a prefix key followed by a second key. The second key is matched by its key code
    // alone (Ctrl and Shift held or not), so Ctrl+Q S and Ctrl+Q Ctrl+S are the same sequence.
    // Replaces a single binding of the prefix key.
    void AddSequence(int key, Qt::KeyboardModifiers mods, int secondKey, TEditCommand command,
                     char ch = 0);
    bool Remove(int key, Qt::KeyboardModifiers mods, int secondKey = 0);

    const TKeyBinding *Find(int key, Qt::KeyboardModifiers mods) const;
    bool IsPrefix(int key, Qt::KeyboardModifiers mods) const;
    const TKeyBinding *FindSequence(int key, Qt::KeyboardModifiers mods, int secondKey) const;

    std::vector<TKeyBinding> Bindings() const;
    bool IsEmpty() const { return FBindings.empty(); }

private:
    using TSlot = std::tuple<int, int, int>;  // key, modifiers, second key
    static TSlot slot(int key, Qt::KeyboardModifiers mods, int secondKey);
    void removePrefixUses(int key, Qt::KeyboardModifiers mods);

    std::string FName;
    std::map<TSlot, TKeyBinding> FBindings;
};

// The stock tables every controller starts with.
TKeyTable DefaultKeyTable();
TKeyTable WordStarKeyTable();
TKeyTable GridKeyTable();
