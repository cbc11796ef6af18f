#pragma once
// Binds toolbar buttons to the main window's commands by their hint (the command key kept in the
// button's "Hint" property), gives them their glyph for a button-size mode, and applies the
// enable rules of the command table (tbcommands.h).
//
// A button is connected once, to this binder; a click looks the button's hint up at that moment
// and runs the row's handler through the runner. Binding again (a new mode, a drop, a reload)
// only changes the glyph and whether the button runs commands, so a click never runs twice.
// UI thread. The binder does not own the buttons.

#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class TResourceLib;
struct TMenuDocState;

class TToolbarBinder : public QObject
{
    Q_OBJECT
public:
    // Runs a main-window handler by its name (TMainForm::RunHandler).
    using TRunner = std::function<void(const QString &handlerName)>;

    explicit TToolbarBinder(TRunner runner, QObject *parent = nullptr);

    // The command key of a button.
    static QString HintOf(const QAbstractButton *button);
    static void SetHint(QAbstractButton *button, const QString &hint);

    // AssignOnClick: for the row of the button's hint, the glyph "S_" or "M_" + key (glyphMode
    // 'S' or 'M') from lib, or an empty glyph when the bundle lacks it; unless palette is set (a
    // builder's palette button) the button also runs the row's command, and the one palette
    // button that runs its command on the palette does so too. A hint without a row leaves the
    // button as it is.
    void AssignOnClick(QAbstractButton *button, QChar glyphMode, bool palette, const TResourceLib *lib);

    // Applies the enable rules to a button; rows that keep their state, spacers and unknown
    // hints are left alone.
    static void ApplyRule(QAbstractButton *button, const TMenuDocState &state);

    // What a click on a button with this hint runs (public for the buttons' one connection).
    void Dispatch(const QAbstractButton *button);

private:
    TRunner FRunner;
};
