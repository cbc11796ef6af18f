#include "mainwin/tbbinder.h"

#include "components/toolglyphs.h"
#include "mainwin/menustate.h"
#include "mainwin/tbcommands.h"

#include <QAbstractButton>
#include <QPointer>

namespace {

// Dynamic properties of a bound button: the binder it is connected to, and whether a click runs
// its command (palette buttons show glyphs only).
constexpr const char *HintProperty = "Hint";
constexpr const char *ConnectedProperty = "zorToolbarBinder";
constexpr const char *RunsProperty = "zorRunsCommand";

} // namespace

TToolbarBinder::TToolbarBinder(TRunner runner, QObject *parent) : QObject(parent), FRunner(std::move(runner)) {}

QString TToolbarBinder::HintOf(const QAbstractButton *button)
{
    return button ? button->property(HintProperty).toString() : QString();
}

void TToolbarBinder::SetHint(QAbstractButton *button, const QString &hint)
{
    button->setProperty(HintProperty, hint);
    // The tool tip shows the short text before a "|", the status line the long one after it.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    button->setToolTip(bar < 0 ? hint : hint.left(bar));
    button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void TToolbarBinder::AssignOnClick(QAbstractButton *button, QChar glyphMode, bool palette, const TResourceLib *lib)
{
    if (!button)
        return;
    const TToolbarCommand *row = findToolbarCommand(HintOf(button));
    if (!row)
        return;
    if (!palette || row->BindsOnPalette()) {
        button->setProperty(RunsProperty, true);
        // One connection per button and binder, whatever the number of bindings.
        if (button->property(ConnectedProperty).value<QObject *>() != this) {
            button->setProperty(ConnectedProperty, QVariant::fromValue<QObject *>(this));
            QPointer<QAbstractButton> guard(button);
            connect(button, &QAbstractButton::clicked, this, [this, guard] {
                if (guard && guard->property(ConnectedProperty).value<QObject *>() == this)
                    Dispatch(guard);
            });
        }
    }
    button->setIcon(glyphFor(row->GlyphText(), glyphMode, lib));
}

void TToolbarBinder::ApplyRule(QAbstractButton *button, const TMenuDocState &state)
{
    if (!button)
        return;
    if (const std::optional<bool> on = toolbarButtonEnabled(HintOf(button), state))
        button->setEnabled(*on);
}

void TToolbarBinder::Dispatch(const QAbstractButton *button)
{
    if (!button || !button->property(RunsProperty).toBool())
        return;
    const TToolbarCommand *row = findToolbarCommand(HintOf(button));
    if (!row || !*row->Handler || !FRunner)
        return;
    FRunner(row->HandlerText());
}
