/*
 * Turns Qt key events into editor command codes through named key tables, one of them active, and
 * shares one insert mode among attached editors. Translate keeps the first key of a two-key
 * sequence between calls, so that the next call completes it. The insert mode and its listeners
 * live in a block the controller owns through a shared_ptr. Each TControllerLink holds that block
 * weakly and erases its listener when reset or destroyed, doing nothing once the controller is
 * gone.
 */
#include "engine/editcontroller.h"

#include "engine/ansi.h"

#include <algorithm>
#include <map>
#include <utility>

// NextId starts at 1 because id 0 marks a link that is detached or moved from.
struct TControllerLink::TShared {
    bool InsertMode = true;
    int NextId = 1;
    std::map<int, std::function<void(bool)>> Listeners;
};

namespace {

// With Shift held the key code is the shifted symbol of the digit row ("%" for Ctrl+Shift+5), so
// the digit keys of the tables are found through the common layout's digit row.
int digitOfShiftedSymbol(int key)
{
    switch (key) {
    case Qt::Key_ParenRight: return Qt::Key_0;
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    default: return 0;
    }
}

// Names compare case-insensitively for ASCII letters only and must be of equal length, so "grid"
// finds "Grid".
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return fold(x) == fold(y);
    });
}

// Only typed characters carry bytes; a command from a table binding has empty text.
TKeyCommand commandOf(const TKeyBinding &b)
{
    return {b.Command, b.Ch, {}};
}

} // namespace

// All or nothing: one control character, or one with no 8-bit form, empties the whole result, so
// no part of the text is typed.
QByteArray TypedCharacters(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters (C0, DEL, C1) are keys, not text.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return {};
        const int b = UnicodeToAnsi(u);
        if (b < 0)
            return {};
        bytes.append(char(b));
    }
    return bytes;
}

// --- TControllerLink ---

TControllerLink::TControllerLink(std::weak_ptr<TShared> shared, int id)
    : FShared(std::move(shared)), FId(id)
{
}

// The source keeps an empty weak pointer and id 0, so its destructor erases no listener.
TControllerLink::TControllerLink(TControllerLink &&other) noexcept
    : FShared(std::move(other.FShared)), FId(std::exchange(other.FId, 0))
{
}

TControllerLink &TControllerLink::operator=(TControllerLink &&other) noexcept
{
    if (this != &other) {
        // This link's own listener is detached before it takes over the other's.
        Reset();
        FShared = std::move(other.FShared);
        FId = std::exchange(other.FId, 0);
    }
    return *this;
}

TControllerLink::~TControllerLink()
{
    Reset();
}

void TControllerLink::Reset()
{
    // A listener is erased only while the controller still exists; afterwards there is nothing to
    // remove.
    if (const auto shared = FShared.lock())
        shared->Listeners.erase(FId);
    FShared.reset();
    FId = 0;
}

bool TControllerLink::IsAttached() const
{
    const auto shared = FShared.lock();
    return shared && shared->Listeners.count(FId) > 0;
}

// --- TEditController ---

TEditController::TEditController() : FShared(std::make_shared<TControllerLink::TShared>())
{
    FTables.push_back(DefaultKeyTable());
    FTables.push_back(WordStarKeyTable());
    FTables.push_back(GridKeyTable());
    FActive = "Default";
}

TEditController::~TEditController() = default;

std::vector<std::string> TEditController::TableNames() const
{
    std::vector<std::string> names;
    for (const auto &t : FTables)
        names.push_back(t.Name());
    return names;
}

const TKeyTable *TEditController::Table(std::string_view name) const
{
    for (const auto &t : FTables)
        if (sameName(t.Name(), name))
            return &t;
    return nullptr;
}

TKeyTable *TEditController::Table(std::string_view name)
{
    return const_cast<TKeyTable *>(std::as_const(*this).Table(name));
}

void TEditController::AddTable(TKeyTable table)
{
    // A table whose name matches an existing one, ignoring case, replaces it in place. If that
    // table was active, the active name takes the new spelling and any pending prefix key is
    // dropped.
    if (TKeyTable *existing = Table(table.Name())) {
        const bool wasActive = sameName(existing->Name(), FActive);
        *existing = std::move(table);
        if (wasActive) {
            FActive = existing->Name();
            FPrefixKey = 0;
        }
        return;
    }
    FTables.push_back(std::move(table));
}

bool TEditController::RemoveTable(std::string_view name)
{
    const auto it = std::find_if(FTables.begin(), FTables.end(),
                                 [&](const TKeyTable &t) { return sameName(t.Name(), name); });
    if (it == FTables.end())
        return false;
    if (sameName(it->Name(), FActive)) {
        // Removing the active table leaves none active, so Translate then yields only typed
        // characters.
        FActive.clear();
        FPrefixKey = 0;
    }
    FTables.erase(it);
    return true;
}

bool TEditController::SetActiveTable(std::string_view name)
{
    const TKeyTable *t = Table(name);
    if (!t)
        return false;
    FActive = t->Name();
    FPrefixKey = 0;
    return true;
}

TKeyTable *TEditController::activeTable()
{
    // The active table is looked up by name on each use, so no pointer into FTables is kept across
    // changes to it.
    return FActive.empty() ? nullptr : Table(FActive);
}

TKeyCommand TEditController::Translate(int qtKey, Qt::KeyboardModifiers mods, const QString &text)
{
    if (IsModifierKey(qtKey))
        return {};
    mods &= KeyTableModifiers;
    const TKeyTable *table = activeTable();

    if (FPrefixKey != 0) {
        // The stored prefix is consumed at once, so the sequence ends with whatever the second key
        // is.
        const int prefix = std::exchange(FPrefixKey, 0);
        // The second key counts by its code alone; a second key with Alt matches nothing.
        const TKeyBinding *b = (table && !(mods & (Qt::AltModifier | Qt::MetaModifier)))
                                   ? table->FindSequence(prefix, FPrefixMods, qtKey)
                                   : nullptr;
        // With Shift, a symbol of the digit row also matches its digit: a second key of "#"
        // (Shift+3) is looked up as 3.
        if (!b && (mods & Qt::ShiftModifier) && table)
            if (const int digit = digitOfShiftedSymbol(qtKey))
                b = table->FindSequence(prefix, FPrefixMods, digit);
        // An unknown second key ends the sequence without typing anything.
        return b ? commandOf(*b) : TKeyCommand{ccSwallow, 0, {}};
    }

    // Alt+Tab belongs to the window system.
    if (qtKey == Qt::Key_Tab && (mods & Qt::AltModifier))
        return {};

    if (table) {
        // A prefix key only records itself and its modifiers and is swallowed; the command comes
        // with the next key.
        if (table->IsPrefix(qtKey, mods)) {
            FPrefixKey = qtKey;
            FPrefixMods = mods;
            return {ccSwallow, 0, {}};
        }
        const TKeyBinding *b = table->Find(qtKey, mods);
        if (!b && (mods & Qt::ShiftModifier))
            if (const int digit = digitOfShiftedSymbol(qtKey))
                b = table->Find(digit, mods);
        if (b)
            return commandOf(*b);
    }

    // Backspace never types (its character would be DEL or BS).
    if (qtKey == Qt::Key_Backspace)
        return {};
    // Ctrl or Alt alone make shortcuts, not text; both together stand for AltGr.
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    if (ctrl != alt || mods.testFlag(Qt::MetaModifier))
        return {};
    const QByteArray chars = TypedCharacters(text);
    if (chars.isEmpty())
        return {};
    // ch carries the first byte, and the whole byte string travels along for input that produces
    // several characters at once.
    return {ccChar, chars.front(), chars};
}

bool TEditController::InsertMode() const
{
    return FShared->InsertMode;
}

void TEditController::SetInsertMode(bool on)
{
    if (FShared->InsertMode == on)
        return;
    FShared->InsertMode = on;
    // A listener may attach or detach editors while being told; call only those still attached.
    std::vector<int> ids;
    // The ids are copied before any call, and keep holds the shared block, so listeners may
    // attach, detach or even destroy the controller while being told.
    for (const auto &[id, fn] : FShared->Listeners)
        ids.push_back(id);
    const auto keep = FShared;
    for (const int id : ids) {
        const auto it = keep->Listeners.find(id);
        if (it == keep->Listeners.end() || !it->second)
            continue;
        const auto fn = it->second;  // the listener may detach itself while running
        fn(on);
    }
}

TControllerLink TEditController::Attach(std::function<void(bool insertMode)> onInsertModeChanged)
{
    // Ids only increase, so none is reused within a controller and a stale link cannot erase a
    // newer listener.
    const int id = FShared->NextId++;
    FShared->Listeners[id] = std::move(onInsertModeChanged);
    return TControllerLink(FShared, id);
}

int TEditController::AttachedCount() const
{
    return static_cast<int>(FShared->Listeners.size());
}

// The main controller has no grid table, and its default table also binds Ctrl+Y to deleting the
// line and Ctrl+B to deleting to the line's start; the lookup of "Default" finds the table the
// constructor created.
std::unique_ptr<TEditController> CreateMainController()
{
    auto c = std::make_unique<TEditController>();
    c->RemoveTable("Grid");
    TKeyTable *def = c->Table("Default");
    def->Add(Qt::Key_Y, Qt::ControlModifier, ccDelLine);
    def->Add(Qt::Key_B, Qt::ControlModifier, ccDelBol);
    return c;
}
