#include <benchmark/benchmark.h>

#include "platform/heap.h"

#include <QApplication>

#include <cstdio>

namespace {

// The off-screen platform says so each time a window asks it for what only a real display does
// (raise, size hints): hundreds of lines between the results, none of them about the run.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

// The benchmarks that show windows draw off-screen unless a platform is chosen.
int main(int argc, char **argv)
{
    FixHeapThresholds(); // as the editor does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
