// The window tests show the program's dialogs as the program does: as dialogs of their owners,
// wide enough for their captions, kept at their size when nothing in them scrolls.
#include "components/dialogframe.h"

#include <gtest/gtest.h>

namespace {

class TDialogFramesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallDialogFrames(); }
};

[[maybe_unused]] ::testing::Environment *const dialogFrames =
    ::testing::AddGlobalTestEnvironment(new TDialogFramesEnvironment);

} // namespace
