/*
 * Converts between the editor's 8-bit text and the clipboard's Unicode text on each call, and
 * every entry point first checks that a GUI application exists.
 */
#include "engine/clipboard.h"

#include "engine/ansi.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard *systemClipboard()
{
    // A core-only application has no clipboard, so callers get null and report false or empty
    // text.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool TAnsiClipboard::SetText(const QByteArray &text)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return false;
    clipboard->setText(AnsiToQString(text));
    return true;
}

QByteArray TAnsiClipboard::Text()
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return {};
    QString text = clipboard->text();
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    if (zero >= 0)
        text.truncate(zero);
    return QStringToAnsi(text, '?');
}

bool TAnsiClipboard::HasText()
{
    QClipboard *clipboard = systemClipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}
