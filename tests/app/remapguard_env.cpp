// The window tests show, hide and show again as the program does, so they run with the program's
// guard that waits for the window manager before a window is shown again.
#include "platform/windowremap.h"

#include <gtest/gtest.h>

namespace {

class TRemapGuardEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallWindowRemapGuard(); }
};

[[maybe_unused]] ::testing::Environment *const remapGuard = ::testing::AddGlobalTestEnvironment(new TRemapGuardEnvironment);

} // namespace
