#include <benchmark/benchmark.h>

#include "bench/machineload.h"
#include "platform/heap.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

// The off-screen platform says so each time a window asks it for what only a real display does
// (raise, size hints): hundreds of lines between the results, none of them about the run.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The console's rows, each with the machine's load when it ended in its label.
class TLoadReporter : public benchmark::ConsoleReporter
{
public:
    using benchmark::ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run> &reports) override
    {
        std::vector<Run> runs = reports;
        const std::string load = bench::MachineLoad().toStdString();
        for (Run &run : runs)
            run.report_label += (run.report_label.empty() ? "" : "; ") + load;
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The benchmarks that show windows draw off-screen unless a platform is chosen.
int main(int argc, char **argv)
{
    FixHeapThresholds(); // as the editor does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // The console (the default output) gets the load beside each row; another format is left as
    // the library writes it. Read before the library takes its options out of the arguments.
    bool console = true;
    int options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            console = false;
        if (std::strcmp(argv[i], "--benchmark_counters_tabular=true") == 0)
            options |= benchmark::ConsoleReporter::OO_Tabular;
    }
    TLoadReporter reporter{benchmark::ConsoleReporter::OutputOptions(options)};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (console)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
