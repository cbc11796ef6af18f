/*
 * Parses the editor's arguments. The first configuration switch is found on its own, "-C" sets the
 * system-files flag, and the arguments that are not switches form the file name. HandOverFileName
 * builds on ParseCommandLine for a second start.
 */
#include "config/cmdline.h"

#include <QDir>

QString ConfigSwitchArgument(const QString &name, const std::optional<QString> &password)
{
    QString arg = QChar(SwitchChar) + QStringLiteral("i:") + name;
    if (password)
        arg += QLatin1Char(':') + *password;
    return arg;
}

bool IsSwitchArgument(const QString &arg)
{
    return arg.size() >= 2 && arg.at(0) == QChar(SwitchChar);
}

std::optional<TConfigSwitch> FindConfigSwitch(const QStringList &args)
{
    for (const QString &arg : args) {
        // Example: "-i:WORK:pw:1" gives Name "WORK" and Password "pw:1", because only the first
        // colon after the name splits. "-i:" alone is too short and is skipped.
        if (arg.size() <= 3 || arg.at(0) != QChar(SwitchChar) || arg.at(1).toLower() != QLatin1Char('i'))
            continue;
        const QString value = arg.mid(3);
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return TConfigSwitch{value, std::nullopt};
        return TConfigSwitch{value.left(colon), value.mid(colon + 1)};
    }
    return std::nullopt;
}

TCommandLine ParseCommandLine(const QStringList &args)
{
    TCommandLine result;
    result.ConfigSwitch = FindConfigSwitch(args);
    QStringList parts;
    for (const QString &arg : args) {
        // Every switch, the configuration switch included, is kept out of the file name. Any
        // switch whose second character is c or C counts as "-C".
        if (!IsSwitchArgument(arg))
            parts << arg;
        else if (arg.at(1).toLower() == QLatin1Char('c'))
            result.LoadSystemFiles = true;
    }
    // Blanks only between the parts: a switch after the name must not leave one at its end.
    result.FileName = parts.join(QLatin1Char(' '));
    return result;
}

QString JoinedArguments(const QStringList &args)
{
    return args.join(QLatin1Char(' '));
}

QString HandOverFileName(const QStringList &args, const QString &currentDir)
{
    // A command line that starts with a switch hands over nothing, even when a file name follows.
    if (IsSwitchArgument(JoinedArguments(args)))
        return {};
    const QString name = ParseCommandLine(args).FileName;
    if (name.isEmpty())
        return {};
    return QDir(currentDir).absoluteFilePath(name);
}
