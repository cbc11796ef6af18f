// Three buttons of the caption bar (QJDsgFrm.h, QJCapItm.h):
// - TQJCaptionBarSystemButton: close, maximize/restore, minimize or system menu, with pictures
//   from the resource bundle ("SBK_<KIND>_95" or "_31") and a system menu of its own;
// - TQJCaptionBarOnTopButton: a toggle that keeps the window above the program's main window
//   (the main window becomes its transient parent) and lets it go again; never above other
//   programs;
// - TQJCaptionBarRollupButton: a toggle that rolls the window up to its caption bar (the form's
//   client area hidden, its height fixed) and back down to the height it had.
// Made and owned by their bar; user-interface thread only.
#pragma once

#include "components/QJCapItm.h"

#include <QList>
#include <QString>

#include <memory>

enum TQJSystemButtonKind { sbkSystemClose, sbkMaximize, sbkMinimize, sbkSystemMenu };
enum TQJSystemButtonStyle { sbsOwnerGlyph, sbsAutoDetect, sbsWin31, sbsNew };

// One entry of a system menu.
struct TSystemMenuEntry
{
    QString Caption; // "-" for the separator
    bool Enabled = false;
    bool Default = false;
    TSysCommand Command = SC_CLOSE;
};

// What the system menu is built from.
struct TSystemMenuState
{
    TFormBorderStyle BorderStyle = TFormBorderStyle::Sizeable;
    bool Minimized = false;
    bool Maximized = false;
    bool HasMaximizeBox = true;
    bool HasVisibleMinimizeButton = false;
};
QList<TSystemMenuEntry> SystemMenuEntries(const TSystemMenuState &state);

// The bundle's picture name for a kind: "SBK_SYSTEMCLOSE", "SBK_RESTORE" (maximize while the
// form is maximized) or "SBK_MAXIMIZE", "SBK_MINIMIZE", "SBK_SYSTEMMENU", with "_95" or "_31".
QString SystemGlyphResourceName(TQJSystemButtonKind kind, bool maximized, bool look95);

// The 32 by 32 icon (drawn over light grey) halved to 16 by 16 as the system-menu button shows it
// in the newer look; its top-left pixel then serves as its transparent colour.
QImage IconGlyph(const QImage &icon32);

class TQJCaptionBarSystemButton : public TQJCaptionBarButtonBase
{
public:
    explicit TQJCaptionBarSystemButton(TQJCaptionBar &bar);
    ~TQJCaptionBarSystemButton() override;

    TQJSystemButtonKind Kind() const { return FKind; }
    void setKind(TQJSystemButtonKind v);
    TQJSystemButtonStyle Style() const { return FStyle; }
    void setStyle(TQJSystemButtonStyle v);
    // The newer look: always with sbsOwnerGlyph, sbsAutoDetect and sbsNew (this system is newer
    // than 3.2), never with sbsWin31.
    bool Look95() const;
    // Loads the kind's picture (not for sbsOwnerGlyph).
    void LoadGlyph();

    void SetDefaults() override;
    void Click() override;
    bool WantsDoubleClicks() const override { return FKind == sbkSystemMenu; }
    void DblClick() override;
    bool HasPopup() const override { return FKind == sbkSystemMenu; }
    void ShowPopup() override;
    // The system menu as it was last opened.
    QMenu *SystemMenu() const { return FSystemMenu.get(); }

private:
    void loadPreferences();

    TQJSystemButtonKind FKind = sbkMinimize;
    TQJSystemButtonStyle FStyle = sbsAutoDetect;
    std::unique_ptr<QMenu> FSystemMenu;
};

class TQJCaptionBarOnTopButton : public TQJCaptionBarButtonBase
{
public:
    using TQJCaptionBarButtonBase::TQJCaptionBarButtonBase;

    bool OnTop() const { return Down(); }
    void setOnTop(bool v) { Apply(v); }
    // The down state becomes the value; the form's transient parent becomes the main window
    // (true) or none (false). The main window itself is left alone.
    void Apply(bool value);

    void SetDefaults() override;
    void Click() override;
    bool WantsDoubleClicks() const override { return false; }
    void BeforeRemove() override;
};

class TQJCaptionBarRollupButton : public TQJCaptionBarButtonBase
{
public:
    using TQJCaptionBarButtonBase::TQJCaptionBarButtonBase;

    bool RolledUp() const { return Down(); }
    void setRolledUp(bool v)
    {
        if (v != RolledUp())
            Apply(v);
    }
    // Rolling up keeps the form's height, hides its client area and fixes its height to the
    // frame and bar; rolling down gives the height back. The events run around each move.
    void Apply(bool value);
    int HeightBeforeRollUp() const { return FOldHeight; }

    std::function<void(TQJCaptionBarComponent *Sender)> OnBeforeRollUp;
    std::function<void(TQJCaptionBarComponent *Sender)> OnAfterRollUp;
    std::function<void(TQJCaptionBarComponent *Sender)> OnBeforeRollDown;
    std::function<void(TQJCaptionBarComponent *Sender)> OnAfterRollDown;

    void SetDefaults() override;
    void Click() override;
    bool WantsDoubleClicks() const override { return false; }
    void BeforeRemove() override;

private:
    int FOldHeight = 0;
};
