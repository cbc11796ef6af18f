#pragma once
// Start-up timing for the fresh-process benchmarks (bench/bench_fresh.cpp), off unless the
// environment variable ZORVEK_START_TRACE is set. Then the program prints to its standard output
// the monotonic clock in nanoseconds when its main window's first frame has been painted
// ("paint NS": the first paint and its children's drawn and handed to the window system) and when the
// background load of a document ends ("loaded NS WRAP COLUMN", with the wrap the document got),
// and quits after the event that ends what the benchmark waits for: the load when a file was named
// on the command line, else the first paint. Nothing else changes.
#include <QObject>

class QWidget;
class TCustomTextFileEditor;

namespace StartTrace {

bool Enabled();
// Watches the main window for its first paint; `waitForLoad` when a file is being opened.
void Install(QWidget &mainWindow, bool waitForLoad);
// A document's background load ended.
void LoadEnded(const TCustomTextFileEditor &editor);
// The monotonic clock in nanoseconds, the clock the benchmark starts its processes by.
long long NowNs();

} // namespace StartTrace
