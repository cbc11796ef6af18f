// The controller that editors share: it turns keys into editor commands through its active key
// table and holds the insert/overwrite mode the attached editors have in common. No widgets here;
// the editor widget only forwards its key events to Translate.
#pragma once

#include "engine/editcommands.h"
#include "engine/keytables.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a key press means to the editor.
struct TKeyCommand {
    TEditCommand Command = ccNone;  // ccNone: nothing for the editor; ccSwallow: eat the key
    char Ch = 0;                    // the character for ccChar, the digit for marker commands
    QByteArray Chars;               // for ccChar: every typed byte (Ch is the first); else empty

    bool operator==(const TKeyCommand &) const = default;
};

class TEditController;

// An editor's registration with a controller. Detaches when destroyed or reset; harmless when the
// controller has gone first.
class TControllerLink {
public:
    TControllerLink() = default;
    TControllerLink(TControllerLink &&other) noexcept;
    TControllerLink &operator=(TControllerLink &&other) noexcept;
    TControllerLink(const TControllerLink &) = delete;
    TControllerLink &operator=(const TControllerLink &) = delete;
    ~TControllerLink();

    void Reset();
    bool IsAttached() const;

private:
    friend class TEditController;
    struct TShared;
    TControllerLink(std::weak_ptr<TShared> shared, int id);

    std::weak_ptr<TShared> FShared;
    int FId = 0;
};

class TEditController {
public:
    // Starts with the stock tables "Default" (active), "WordStar" and "Grid".
    TEditController();
    ~TEditController();
    TEditController(const TEditController &) = delete;
    TEditController &operator=(const TEditController &) = delete;

    // A key press with its modifiers and the text it produces. Table keys come first (two-key
    // sequences swallow their prefix with ccSwallow); otherwise a printable text becomes ccChar
    // with its Windows-1252 bytes. Modifier keys alone give ccNone and leave a pending prefix.
    TKeyCommand Translate(int qtKey, Qt::KeyboardModifiers mods, const QString &text);

    // The prefix of a two-key sequence has been pressed and the second key is awaited.
    bool PrefixPending() const { return FPrefixKey != 0; }
    void CancelPrefix() { FPrefixKey = 0; }

    // Tables, looked up by name without regard to case.
    std::vector<std::string> TableNames() const;
    TKeyTable *Table(std::string_view name);
    const TKeyTable *Table(std::string_view name) const;
    void AddTable(TKeyTable table);  // replaces a table of the same name
    bool RemoveTable(std::string_view name);
    // Name of the active table; empty when none is active (keys then only type characters).
    const std::string &ActiveTable() const { return FActive; }
    bool SetActiveTable(std::string_view name);

    // Insert (true) or overwrite mode, shared by every attached editor.
    bool InsertMode() const;
    void SetInsertMode(bool on);
    void ToggleInsertMode() { SetInsertMode(!InsertMode()); }
    // Registers an editor; onInsertModeChanged runs after each change of the mode.
    [[nodiscard]] TControllerLink Attach(std::function<void(bool insertMode)> onInsertModeChanged);
    int AttachedCount() const;

    // A click on an editor without the focus is discarded instead of activating it.
    bool EatActivationClick = false;

private:
    TKeyTable *activeTable();

    std::vector<TKeyTable> FTables;
    std::string FActive;
    int FPrefixKey = 0;
    Qt::KeyboardModifiers FPrefixMods;
    std::shared_ptr<TControllerLink::TShared> FShared;
};

// The main window's controller: "Default" (active) with Ctrl+Y for ccDelLine and Ctrl+B for
// ccDelBol added, and "WordStar".
std::unique_ptr<TEditController> CreateMainController();

// Windows-1252 bytes of a typed text; empty when any character is a control character or has no
// Windows-1252 form.
QByteArray TypedCharacters(const QString &text);
