#pragma once
// The machine's load beside every benchmark row: other programs share the processors, and a
// figure means little without what else ran meanwhile.
#include <QFile>
#include <QString>

#include <thread>

namespace bench {

// "load 1.23 0.98 0.75 of 8 processors" from /proc/loadavg (its one-, five- and fifteen-minute
// averages of runnable tasks), or empty where the system has none.
inline QString MachineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = f.readLine().simplified().split(' ');
    if (fields.size() < 3)
        return {};
    return QStringLiteral("load %1 %2 %3 of %4 processors")
        .arg(QString::fromLatin1(fields[0]), QString::fromLatin1(fields[1]), QString::fromLatin1(fields[2]))
        .arg(std::thread::hardware_concurrency());
}

} // namespace bench
