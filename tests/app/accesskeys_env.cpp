// The window tests take access keys as the program does: a button clicked at once by its key, and
// Alt with a letter no control stands for typing nothing.
#include "platform/accesskeys.h"

#include <gtest/gtest.h>

namespace {

class TAccessKeysEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallAccessKeys(); }
};

[[maybe_unused]] ::testing::Environment *const accessKeys =
    ::testing::AddGlobalTestEnvironment(new TAccessKeysEnvironment);

} // namespace
