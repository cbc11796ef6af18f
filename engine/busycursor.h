// The hourglass for the length of a scope: searches, synchronous loads and saves show it while
// they run. Only where there is a screen (a plain core application has no cursor); nests, each
// guard restoring what it set. User-interface thread only.
#pragma once

class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    bool FShown;
};
