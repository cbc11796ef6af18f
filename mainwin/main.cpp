#include <cstdio>

// The main window is not built yet; this entry point only keeps `make run` honest.
int main()
{
    std::puts("Zorvek Edit: the editor's main window is not built yet.");
    return 0;
}
