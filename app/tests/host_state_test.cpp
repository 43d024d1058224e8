#include "host/host_state.h"

#include <gtest/gtest.h>

TEST(HostState, placeholder) { EXPECT_FALSE(halvek::HostState::decode("{}")); }
