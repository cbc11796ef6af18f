/*
 * Implements the caption-bar buttons. System buttons (close, maximize or restore, minimize, system
 * menu) choose their glyph by kind and style and send window commands through the bar. Two toggle
 * buttons keep a window above the main form or roll it up to its caption bar. Free helpers build
 * the system menu's entries from a window state, name the glyph resources and halve a 32-pixel
 * icon into a 16-pixel glyph, first along the rows and then down the columns. Kind and roll-up
 * changes run under a TQJBarLock, with Changed or UpdateFrame called after it is released.
 */
#include "components/QJCapBtn.h"

#include "components/zorres.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibrary>
#include <QMenu>
#include <QPainter>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <cstdint>

namespace {

// The window system reads a window's owner (WM_TRANSIENT_FOR on X11) when the window is mapped,
// so Qt passes a new transient parent on only at the next show. A window already on screen is
// told at once here; the X protocol library is the one the platform plugin has loaded already.
void tellMappedOwner(QWindow &own, QWindow *owner)
{
#if QT_CONFIG(xcb)
    // Outside xcb, or for a hidden window, the setTransientParent call alone takes effect at the
    // next show.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !own.isVisible())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    struct Cookie { unsigned int sequence; };
    using ChangeProperty = Cookie (*)(xcb_connection_t *, std::uint8_t mode, std::uint32_t window,
                                      std::uint32_t property, std::uint32_t type, std::uint8_t format,
                                      std::uint32_t length, const void *data);
    using DeleteProperty = Cookie (*)(xcb_connection_t *, std::uint32_t window, std::uint32_t property);
    using Flush = int (*)(xcb_connection_t *);
    // Static, so the library is loaded once; version 1 selects the "libxcb.so.1" name on Unix.
    static QLibrary xcb(QStringLiteral("xcb"), 1);
    const auto change = reinterpret_cast<ChangeProperty>(xcb.resolve("xcb_change_property"));
    const auto remove = reinterpret_cast<DeleteProperty>(xcb.resolve("xcb_delete_property"));
    const auto flush = reinterpret_cast<Flush>(xcb.resolve("xcb_flush"));
    // If any function cannot be found, the property is left as Qt set it.
    if (!change || !remove || !flush)
        return;
    constexpr std::uint32_t AtomWindow = 33, AtomTransientFor = 68; // predefined atoms
    constexpr std::uint8_t Replace = 0;
    // X window ids are 32-bit values.
    const auto window = std::uint32_t(own.winId());
    if (owner) {
        const auto ownerId = std::uint32_t(owner->winId());
        // Format 32 with length 1: the property holds one 32-bit window id, the owner's.
        change(x11->connection(), Replace, window, AtomTransientFor, AtomWindow, 32, 1, &ownerId);
    } else {
        // With no owner the property is removed, which frees the window from the main form.
        remove(x11->connection(), window, AtomTransientFor);
    }
    // Sends the buffered request now rather than with later traffic.
    flush(x11->connection());
#else
    (void)own;
    (void)owner;
#endif
}

} // namespace

// ---- system menu ------------------------------------------------------------------------------

QList<TSystemMenuEntry> SystemMenuEntries(const TSystemMenuState &s)
{
    QList<TSystemMenuEntry> entries;
    // A dialog gets only Move and Close.
    if (s.BorderStyle == TFormBorderStyle::Dialog) {
        entries << TSystemMenuEntry{QStringLiteral("&Move"), true, false, SC_MOVE};
    } else {
        const bool normal = !s.Minimized && !s.Maximized;
        // For example, a normal, sizeable window with a maximize button gets Restore disabled;
        // Move, Size and Maximize enabled; Minimize as its flag says; then a separator and Close.
        entries << TSystemMenuEntry{QStringLiteral("&Restore"), s.HasMaximizeBox && s.Maximized, false, SC_RESTORE}
                << TSystemMenuEntry{QStringLiteral("&Move"), normal && s.BorderStyle != TFormBorderStyle::None, false,
                                    SC_MOVE}
                << TSystemMenuEntry{QStringLiteral("&Size"), normal && s.BorderStyle == TFormBorderStyle::Sizeable,
                                    false, SC_SIZE}
                << TSystemMenuEntry{QStringLiteral("Mi&nimize"), s.HasVisibleMinimizeButton, false, SC_MINIMIZE}
                << TSystemMenuEntry{QStringLiteral("Ma&ximize"), s.HasMaximizeBox && !s.Maximized, false, SC_MAXIMIZE}
                << TSystemMenuEntry{QStringLiteral("-"), false, false, SC_CLOSE};
    }
    // Close is always enabled and is the default entry; ShowPopup treats the "-" entry above as a
    // separator, whatever its command.
    entries << TSystemMenuEntry{QStringLiteral("&Close"), true, true, SC_CLOSE};
    return entries;
}

// For example, sbkMaximize on a maximized window with the 95 look gives "SBK_RESTORE_95"; a kind
// outside the switch shows a message and returns an empty name.
QString SystemGlyphResourceName(TQJSystemButtonKind kind, bool maximized, bool look95)
{
    QString name;
    switch (kind) {
    case sbkSystemClose: name = QStringLiteral("SBK_SYSTEMCLOSE"); break;
    case sbkMaximize: name = maximized ? QStringLiteral("SBK_RESTORE") : QStringLiteral("SBK_MAXIMIZE"); break;
    case sbkMinimize: name = QStringLiteral("SBK_MINIMIZE"); break;
    case sbkSystemMenu: name = QStringLiteral("SBK_SYSTEMMENU"); break;
    default:
        Prompts().messageBox(DefaultCaption(mtCustom),
                             QStringLiteral("Undefined system button kind in \"GetSystemGlyphResourceName\"."),
                             mtCustom, mbOK);
        return {};
    }
    return name + (look95 ? QStringLiteral("_95") : QStringLiteral("_31"));
}

// ---- the icon halved --------------------------------------------------------------------------

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Silver = qRgb(192, 192, 192);
const QRgb White = qRgb(255, 255, 255);

// For example, half(2, 3) = 2 and half(3, 4) = 4, since 2.5 and 3.5 both go to the even neighbour.
int half(int u, int v)
{
    // Nearest whole number, an exact half going to the even neighbour.
    return int(std::nearbyint((u + v) * 0.5));
}

QRgb average(QRgb a, QRgb b)
{
    return qRgb(half(qRed(a), qRed(b)), half(qGreen(a), qGreen(b)), half(qBlue(a), qBlue(b)));
}

bool pairIs(QRgb a, QRgb b, QRgb x, QRgb y)
{
    return (a == x && b == y) || (a == y && b == x);
}

// One output pixel for the pair a, b; `edge` for the first and last pair of a line.
QRgb combine(QRgb a, QRgb b, bool edge, bool vertical)
{
    // Alpha is forced to opaque so that the comparisons with the opaque colours above match.
    a |= 0xff000000u;
    b |= 0xff000000u;
    // The first and last pairs keep black, then grey, so the icon's outline survives at the
    // glyph's border.
    if (edge) {
        if (a == Black || b == Black)
            return Black;
        if (a == Grey || b == Grey)
            return Grey;
    }
    if (pairIs(a, b, Silver, Grey))
        return Grey;
    if (pairIs(a, b, White, Silver))
        return Silver;
    // Across a row black wins; down a column grey wins. For example, white over black in a column
    // averages to (128, 128, 128), the same as Grey.
    if (!vertical) {
        if (a == Black || b == Black)
            return Black;
    } else {
        if (pairIs(a, b, Black, Grey) || a == Grey || b == Grey)
            return Grey;
    }
    return average(a, b);
}

// Halves one line of 32 pixels into 16: a pair repeated by the next pair stays as two pixels
// (four in, two out), any other pair becomes one.
void halveLine(const std::function<QRgb(int)> &in, const std::function<void(int, QRgb)> &out, bool vertical)
{
    // Each step consumes two inputs per output, so o stays x / 2 and the loop ends with exactly 16
    // outputs.
    int x = 0, o = 0;
    while (x < 32 && o < 16) {
        const QRgb a = in(x), b = in(x + 1);
        // The first and last pairs never take this path, and o + 1 < 16 keeps room for two
        // outputs; with x = 28 the read at x + 3 is 31, still inside the line.
        if (x > 0 && x < 30 && in(x + 2) == a && in(x + 3) == b && o + 1 < 16) {
            out(o++, a);
            out(o++, b);
            x += 4;
        } else {
            out(o++, combine(a, b, x == 0 || x == 30, vertical));
            x += 2;
        }
    }
}

} // namespace

QImage IconGlyph(const QImage &icon32)
{
    // The icon is scaled to 32 by 32 over silver, so its transparent parts become the background
    // colour.
    QImage source(32, 32, QImage::Format_RGB32);
    source.fill(QColor(Silver));
    {
        QPainter p(&source);
        p.drawImage(QRect(0, 0, 32, 32), icon32);
    }
    QImage work(16, 32, QImage::Format_RGB32);
    work.fill(QColor(Silver));
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(Silver));
    // Rows are halved into a 16 by 32 image, then its columns into the 16 by 16 glyph.
    for (int y = 0; y < 32; ++y)
        halveLine([&](int x) { return source.pixel(x, y); }, [&](int x, QRgb c) { work.setPixel(x, y, c); }, false);
    for (int x = 0; x < 16; ++x)
        halveLine([&](int y) { return work.pixel(x, y); }, [&](int y, QRgb c) { glyph.setPixel(x, y, c); }, true);
    return glyph;
}

// ---- system button ----------------------------------------------------------------------------

TQJCaptionBarSystemButton::TQJCaptionBarSystemButton(TQJCaptionBar &bar) : TQJCaptionBarButtonBase(bar) {}

TQJCaptionBarSystemButton::~TQJCaptionBarSystemButton() = default;

// Only sbsWin31 gives the older look; the message after the switch is reached only for a value
// outside the enum.
bool TQJCaptionBarSystemButton::Look95() const
{
    switch (FStyle) {
    case sbsOwnerGlyph:
    case sbsAutoDetect:
    case sbsNew:
        return true;
    case sbsWin31:
        return false;
    }
    Prompts().messageBox(DefaultCaption(mtCustom), QStringLiteral("Bad system button type"), mtCustom, mbOK);
    return true;
}

void TQJCaptionBarSystemButton::SetDefaults()
{
    TQJCaptionBarButtonBase::SetDefaults();
    FKind = sbkMinimize;
    Engine().setSpacing(0);
    Engine().setLayout(blGlyphBottom);
    FAlign = taRightJustify;
    FStyle = sbsAutoDetect;
    FHorzGap = 1;
    // Each new system button takes the kind after the last one's: close, maximize, minimize,
    // system menu.
    TQJCaptionBarSystemButton *last = nullptr;
    TQJCaptionBar &bar = CaptionBar();
    for (int i = 0; i < bar.ItemCount(); ++i)
        if (auto *b = dynamic_cast<TQJCaptionBarSystemButton *>(bar.Item(i)); b && b != this)
            last = b;
    // The first system button on a bar becomes close; after a system-menu button the order starts
    // again at close.
    setKind(last ? TQJSystemButtonKind((last->Kind() + 1) % 4) : sbkSystemClose);
    // Called after setKind because the gap and alignment depend on the kind; it replaces the
    // FHorzGap of 1 set above.
    loadPreferences();
}

void TQJCaptionBarSystemButton::setKind(TQJSystemButtonKind v)
{
    {
        TQJBarLock lock(CaptionBar());
        FKind = v;
        if (v == sbkSystemMenu) {
            // In the 95 look the system menu is a static picture without bevel or margin, showing
            // the window icon; in the older look it is a push button like the others. Only this
            // kind turns dragging off.
            const bool face = !Look95();
            Engine().setButton(face);
            Engine().setMargin(face ? 2 : 0);
            Engine().setBevelWidth(face ? 2 : 0);
            setButtonType(face ? cctPushButton : cctStaticButton);
            setAllowDragging(false);
        } else {
            Engine().setButton(true);
            Engine().setBevelWidth(2);
            Engine().setMargin(2);
            setButtonType(cctPushButton);
        }
        LoadGlyph();
    }
    Changed();
}

void TQJCaptionBarSystemButton::setStyle(TQJSystemButtonStyle v)
{
    if (v == FStyle)
        return;
    FStyle = v;
    LoadGlyph();
    // The older look has no close picture of its own size: its close button stays hidden.
    if (FKind == sbkSystemClose && !Look95())
        setVisible(false);
    // Also reached for a close button in the 95 look, which is left visible.
    CaptionBar().UpdateFrame();
}

void TQJCaptionBarSystemButton::loadPreferences()
{
    switch (FKind) {
    case sbkSystemClose: FHorzGap = 2; break;
    case sbkMaximize: FHorzGap = 1; break;
    case sbkMinimize: FHorzGap = Look95() ? 0 : -1; break;
    case sbkSystemMenu:
        FHorzGap = 2;
        FAlign = taLeftJustify;
        break;
    default:
        Prompts().messageBox(DefaultCaption(mtCustom),
                             QStringLiteral("Undefined system button kind in \"LoadSystemPreferences\"."), mtCustom,
                             mbOK);
        break;
    }
}

void TQJCaptionBarSystemButton::LoadGlyph()
{
    // With sbsOwnerGlyph the glyph is whatever the caller set.
    if (FStyle == sbsOwnerGlyph)
        return;
    QWidget *form = Form();
    // A maximized form makes the maximize kind show the restore picture.
    const bool maximized = form && form->isMaximized();
    if (FKind == sbkSystemMenu && Look95()) {
        QIcon icon = form ? form->windowIcon() : QIcon();
        // A form without its own icon shows the application's icon.
        if (icon.isNull())
            icon = QApplication::windowIcon();
        setGlyph(IconGlyph(icon.pixmap(32, 32).toImage()));
        return;
    }
    const QString name = SystemGlyphResourceName(FKind, maximized, Look95());
    TResourceLib lib;
    setGlyph(lib.Bitmap(name));
}

void TQJCaptionBarSystemButton::Click()
{
    TQJCaptionBar &bar = CaptionBar();
    QWidget *form = Form();
    switch (FKind) {
    case sbkSystemClose: bar.SendSysCommand(SC_CLOSE); break;
    case sbkMaximize: bar.SendSysCommand(form && form->isMaximized() ? SC_RESTORE : SC_MAXIMIZE); break;
    case sbkMinimize: {
        // The host's main form is minimized directly; any other form gets SC_MINIMIZE through the
        // bar.
        QWidget *main = bar.Host() ? bar.Host()->MainForm() : nullptr;
        if (main && main == form)
            main->showMinimized();
        else
            bar.SendSysCommand(SC_MINIMIZE);
        break;
    }
    // A click on the system-menu button does nothing; its menu comes from ShowPopup.
    case sbkSystemMenu: break;
    default:
        Prompts().messageBox(DefaultCaption(mtCustom), QStringLiteral("Undefined system button kind in \"Click\"."),
                             mtCustom, mbOK);
        break;
    }
}

void TQJCaptionBarSystemButton::DblClick()
{
    TQJCaptionBarButtonBase::DblClick();
    // Double-clicking the system-menu button closes the window; on any other kind it acts as a
    // further click.
    if (FKind == sbkSystemMenu)
        CaptionBar().SendSysCommand(SC_CLOSE);
    else
        Click();
}

void TQJCaptionBarSystemButton::ShowPopup()
{
    QWidget *form = Form();
    if (FKind != sbkSystemMenu || !form) {
        TQJCaptionBarButtonBase::ShowPopup();
        return;
    }
    TQJCaptionBar &bar = CaptionBar();
    // The menu opens below the bar, at the button's x in form coordinates.
    const QPoint at = form->mapToGlobal(QPoint(X(), bar.TopFrame() + bar.Height()));
    // An assigned popup menu replaces the built system menu.
    if (PopupMenu()) {
        PopupMenu()->popup(at);
        return;
    }
    TSystemMenuState state;
    state.BorderStyle = bar.BorderStyle();
    state.Minimized = form->isMinimized();
    state.Maximized = form->isMaximized();
    // Any maximize button counts, visible or not; a minimize button counts only while visible.
    state.HasMaximizeBox = false;
    for (int i = 0; i < bar.ItemCount(); ++i)
        if (auto *b = dynamic_cast<TQJCaptionBarSystemButton *>(bar.Item(i))) {
            if (b->Kind() == sbkMaximize)
                state.HasMaximizeBox = true;
            if (b->Kind() == sbkMinimize && b->Visible())
                state.HasVisibleMinimizeButton = true;
        }
    // Assigning a new menu deletes the one built at the previous popup.
    FSystemMenu = std::make_unique<QMenu>();
    for (const TSystemMenuEntry &entry : SystemMenuEntries(state)) {
        if (entry.Caption == QLatin1String("-")) {
            FSystemMenu->addSeparator();
            continue;
        }
        QAction *action = FSystemMenu->addAction(entry.Caption);
        action->setEnabled(entry.Enabled);
        if (entry.Default) {
            FSystemMenu->setDefaultAction(action);
            // The shortcut shows Alt+F4 beside the default entry, which is Close.
            action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        }
        const TSysCommand command = entry.Command;
        // The bar is the connection's context, so the connection ends if the bar is destroyed
        // before the action.
        QObject::connect(action, &QAction::triggered, &bar, [&bar, command] { bar.SendSysCommand(command); });
    }
    FSystemMenu->popup(at);
}

// ---- on-top button ----------------------------------------------------------------------------

void TQJCaptionBarOnTopButton::SetDefaults()
{
    TQJCaptionBarButtonBase::SetDefaults();
    FAlign = taRightJustify;
    setButtonType(cctToggleButton);
    TResourceLib lib;
    setGlyph(lib.Bitmap(QStringLiteral("QJCAPTIONBAR_ONTOPBUTTONGLYPH")));
}

void TQJCaptionBarOnTopButton::Apply(bool value)
{
    // The toggle state is set and repainted first, even when the form turns out to be left alone.
    SetState(value ? gsDown : gsUp);
    Repaint();
    TQJCaptionBar &bar = CaptionBar();
    QWidget *form = Form();
    QWidget *main = bar.Host() ? bar.Host()->MainForm() : nullptr;
    // The main form itself cannot be put above the main form.
    if (!form || form == main)
        return;
    // The window's native window is made when missing, so that a window put on top before it is
    // first shown keeps that.
    form->winId();
    QWindow *own = form->windowHandle();
    if (!own)
        return;
    QWindow *above = nullptr;
    // When turned on, the owner is the main form's top-level window; when turned off, the owner is
    // cleared.
    if (value && main) {
        main->window()->winId();
        above = main->window()->windowHandle();
    }
    // With no change of owner, nothing is sent and the window is not raised.
    if (own->transientParent() == above)
        return;
    own->setTransientParent(above);
    tellMappedOwner(*own, above);
    // Raising brings the window above the main form at once instead of at its next activation.
    if (above && form->isVisible())
        form->raise();
}

void TQJCaptionBarOnTopButton::Click()
{
    // Applies the state that Down() reports, then runs the base click.
    Apply(Down());
    TQJCaptionBarButtonBase::Click();
}

void TQJCaptionBarOnTopButton::BeforeRemove()
{
    // A pressed on-top button that is removed first frees its window from the main form.
    if (Down())
        Apply(false);
}

// ---- roll-up button ---------------------------------------------------------------------------

void TQJCaptionBarRollupButton::SetDefaults()
{
    TQJCaptionBarButtonBase::SetDefaults();
    FAlign = taRightJustify;
    setButtonType(cctToggleButton);
    Engine().setSpacing(0);
    FHorzGap = 1;
    TResourceLib lib;
    setGlyph(lib.Bitmap(QStringLiteral("QJCAPTIONBAR_ROLLUPBUTTONGLYPH")));
}

void TQJCaptionBarRollupButton::Apply(bool value)
{
    SetState(value ? gsDown : gsUp);
    TQJCaptionBar &bar = CaptionBar();
    QWidget *form = Form();
    if (!form)
        return;
    QWidget *client = bar.Host() ? bar.Host()->ClientArea() : nullptr;
    {
        TQJBarLock lock(bar);
        if (value) {
            // The height is saved so that rolling down restores it.
            FOldHeight = form->height();
            if (OnBeforeRollUp)
                OnBeforeRollUp(this);
            if (client)
                client->hide();
            // The fixed height is the bar plus the top frame twice; for example, frame 4 and bar
            // 18 give 26.
            form->setFixedHeight(2 * bar.TopFrame() + bar.Height());
            if (OnAfterRollUp)
                OnAfterRollUp(this);
        } else {
            if (OnBeforeRollDown)
                OnBeforeRollDown(this);
            // Lifts the fixed height: the minimum comes from the bar's minimum track size and the
            // maximum is unbounded.
            form->setMinimumHeight(bar.MinTrackSize().height());
            form->setMaximumHeight(QWIDGETSIZE_MAX);
            if (client)
                client->show();
            // The old height is restored only when a roll-up has saved one.
            if (FOldHeight > 0)
                form->resize(form->width(), FOldHeight);
            if (OnAfterRollDown)
                OnAfterRollDown(this);
        }
    }
    // Called after the lock is released, so the frame is updated for the final height.
    bar.UpdateFrame();
}

void TQJCaptionBarRollupButton::Click()
{
    Apply(Down());
    TQJCaptionBarButtonBase::Click();
}

void TQJCaptionBarRollupButton::BeforeRemove()
{
    if (Down())
        Apply(false);
}
