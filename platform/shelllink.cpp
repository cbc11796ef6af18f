/*
 * Builds the text of a freedesktop desktop entry from a shortcut's fields and writes it to disk.
 * Every command word goes through QuoteExecArgument, which refuses control characters and then
 * quotes and escapes; BuildExecLine joins the words, and Contents also refuses the other fields
 * when they hold a control character before it composes the entry. SetFileName and SetShellFolder
 * keep the name inside the chosen special folder and ending in ".desktop". Save creates the folder
 * and writes the UTF-8 text with mode 0755.
 */
#include "platform/shelllink.h"

#include "platform/safewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString Extension = QStringLiteral(".desktop");

// True for any character below U+0020 or equal to U+007F, so tabs and line breaks are refused as
// well.
bool hasControl(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// The key file's string escape: "\" is written "\\".
QString escapeValue(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

QString fileNamePart(const QString &path)
{
    // The text after the last '/', or all of path when it has none; a path ending in '/' gives an
    // empty part.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

QString ShellFolderPath(TShellFolder folder)
{
    switch (folder) {
    case TShellFolder::sfNone: return {};
    case TShellFolder::sfDesktop: return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case TShellFolder::sfPrograms: return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case TShellFolder::sfStartup:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    }
    // Reached only for a value outside the enum's named ones.
    return {};
}

std::optional<QString> QuoteExecArgument(const QString &arg)
{
    if (hasControl(arg))
        return std::nullopt;
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    // An empty argument is quoted as well, so it is written as "" and stays one argument.
    bool quote = arg.isEmpty();
    for (QChar c : arg)
        if (reserved.contains(c))
            quote = true;
    QString out;
    if (quote) {
        out += QLatin1Char('"');
        for (QChar c : arg) {
            // Inside double quotes only these four characters take a backslash.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = arg;
    }
    // A field code begins with "%": a literal one is doubled, inside quotes too.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The key-file escape comes last, so it also doubles the backslashes added above: the argument
    // a"b becomes "a\"b" and then "a\\"b".
    return escapeValue(out);
}

std::optional<QString> BuildExecLine(const QString &target, const QStringList &arguments)
{
    QStringList parts;
    // The target is the first word; a single refused word fails the whole line.
    for (const QString &a : QStringList{target} + arguments) {
        const auto q = QuoteExecArgument(a);
        if (!q)
            return std::nullopt;
        parts << *q;
    }
    return parts.join(QLatin1Char(' '));
}

void TZQShellLink::SetFileName(const QString &name)
{
    // The comparison is with the stored, already completed name, so setting FileName() again
    // changes nothing.
    if (name == FFileName)
        return;
    QString text = name;
    // Only the file-name part is kept: with sfDesktop, "/tmp/x" becomes the desktop path + "/x",
    // then "/x.desktop".
    if (FShellFolder != TShellFolder::sfNone)
        text = ShellFolderPath(FShellFolder) + QLatin1Char('/') + fileNamePart(text);
    if (!text.endsWith(Extension, Qt::CaseInsensitive))
        text += Extension;
    // An empty name becomes ".desktop" above; that name, like "/dir/.desktop", ends up as no name
    // at all.
    if (fileNamePart(text).compare(Extension, Qt::CaseInsensitive) == 0)
        text.clear();
    FFileName = text;
}

void TZQShellLink::SetShellFolder(TShellFolder folder)
{
    if (folder == FShellFolder)
        return;
    FShellFolder = folder;
    // Going back to sfNone leaves the name in the folder it was in.
    if (folder != TShellFolder::sfNone && !FFileName.isEmpty())
        FFileName = ShellFolderPath(folder) + QLatin1Char('/') + fileNamePart(FFileName);
}

QByteArray TZQShellLink::Contents() const
{
    const auto exec = BuildExecLine(Target, Arguments);
    if (!exec)
        throw EZQShellLink("The shortcut's command holds a character that cannot be written.");
    // Target and Arguments were already checked by BuildExecLine.
    for (const QString *field : {&Description, &IconFile, &WorkingDir})
        if (hasControl(*field))
            throw EZQShellLink("The shortcut holds a character that cannot be written.");
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(Description) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + *exec + QLatin1Char('\n');
    if (!WorkingDir.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(WorkingDir) + QLatin1Char('\n');
    if (!IconFile.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(IconFile) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

void TZQShellLink::Save() const
{
    if (FFileName.isEmpty())
        throw EZQShellLink("The shortcut has no file name.");
    const QByteArray data = Contents();
    // Creates the missing folders of the path first, such as an autostart folder that does not
    // exist yet.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    QString error;
    // The mode is 0755: read and execute for all, write for the owner only.
    if (!WriteFileSafely(FFileName, data, &error,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                             | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                             | QFileDevice::ExeOther))
        throw EZQShellLink(error.toStdString());
}
