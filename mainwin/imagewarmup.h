#pragma once
// The first picture read in a process (the menu bar's own extension arrow, made with the bar)
// loads every image format plugin, each with its libraries, before it is decoded: a few
// milliseconds of the main thread before the window can show. The start-up lets a thread of its
// own load them while the main thread goes on; the first picture read there then finds them
// loaded, or waits for the rest (the plugin loader guards itself). Nothing else changes: the
// same plugins are loaded, only earlier and elsewhere.
#include <thread>

class TImageFormatsWarmUp
{
public:
    // Made once the application object exists (the plugins' folders come from it); starts at once.
    TImageFormatsWarmUp();
    // Waits for the thread. Must come before the application object is destroyed.
    ~TImageFormatsWarmUp();

    TImageFormatsWarmUp(const TImageFormatsWarmUp &) = delete;
    TImageFormatsWarmUp &operator=(const TImageFormatsWarmUp &) = delete;

private:
    std::thread FThread;
};
