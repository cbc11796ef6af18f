#include "platform/accesskeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>

namespace {

class TAccessKeys : public QObject
{
public:
    explicit TAccessKeys(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Shortcut:
            return shortcut(widget, static_cast<QShortcutEvent &>(*event));
        case QEvent::KeyPress:
            return keyPress(widget, static_cast<QKeyEvent &>(*event));
        default:
            return false;
        }
    }

private:
    // A button's own access key (Alt and its letter). Keys that stand for more than one control
    // only move the focus between them, as Qt does.
    static bool shortcut(QWidget *widget, const QShortcutEvent &e)
    {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (!button || e.isAmbiguous() || e.key() != button->shortcut() || !button->isEnabled())
            return false;
        clickNow(*button);
        return true;
    }

    static bool keyPress(QWidget *widget, QKeyEvent &e)
    {
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            return messageBoxLetter(*box, e);
        if (takesLetters(widget))
            return unusedAltLetter(e);
        return false;
    }

    // A message box takes a button's letter without Alt too (the key reaches the box from the
    // button with the focus, which has no use for it).
    static bool messageBoxLetter(QMessageBox &box, QKeyEvent &e)
    {
        if (e.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;
        const int key = e.key() & ~Qt::KeyboardModifierMask;
        if (!key)
            return false;
        for (QAbstractButton *button : box.buttons()) {
            const QKeySequence access = button->shortcut();
            if (!access.isEmpty() && access[0].key() == key && button->isEnabled() && button->isVisible()) {
                clickNow(*button);
                e.accept();
                return true;
            }
        }
        return false;
    }

    // The controls that take a letter as text or as the start of an item's name. (An editable
    // combo box hands its keys to its line edit directly, past the application's filters.)
    static bool takesLetters(const QWidget *widget)
    {
        return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
               || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
               || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget);
    }

    // A key press reaches a control only when no access key took it: Alt with a letter here
    // stands for nothing. (AltGr, which types letters on many keyboards, is not Alt; Ctrl+Alt is
    // left to the box.)
    static bool unusedAltLetter(QKeyEvent &e)
    {
        const Qt::KeyboardModifiers mods = e.modifiers();
        if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        const QString text = e.text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        QApplication::beep();
        e.accept();
        return true;
    }

    // As Qt's pressing of the button through its key, less the wait: a check box or radio button
    // takes the focus as it would.
    static void clickNow(QAbstractButton &button)
    {
        if (button.isCheckable() && (button.focusPolicy() & Qt::ClickFocus))
            button.setFocus(Qt::ShortcutFocusReason);
        button.click();
    }
};

} // namespace

void InstallAccessKeys()
{
    // Owned by the application: a later application (tests make several) gets its own.
    static QPointer<TAccessKeys> installed;
    if (installed || !qApp)
        return;
    installed = new TAccessKeys(qApp);
    qApp->installEventFilter(installed);
}
