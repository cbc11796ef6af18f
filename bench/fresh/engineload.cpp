// zor_fresh_engineload FILE WRAP COLUMN: a fresh process that only loads a file with the engine,
// as the editor's document would get it (word wrap on or off, the wrap column), for the start-up
// benchmark. Prints the monotonic clock in nanoseconds once the application object exists
// ("ready NS"; the engine's fonts need one) and once the load has ended ("loaded NS").
#include "engine/textfileeditor.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE WRAP COLUMN\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    std::printf("ready %lld\n", nowNs());
    TTextFileEditor editor;
    editor.SetTrimWhiteSpace(false);
    editor.SetWrapColumn(std::atoi(argv[3]));
    editor.SetWordWrap(std::atoi(argv[2]) != 0);
    try {
        editor.LoadFromFile(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("loaded %lld %d\n", nowNs(), editor.ParaCount());
    std::fflush(stdout);
    return 0;
}
