// The threads the frame's computation is split across follow the processors this process may run
// on, not the machine's count: one allowed processor gives one thread, more give more, at most 8.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>

namespace vesk {
namespace {

TEST(ComputeThreads, FollowTheProcessorsTheProcessMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(platform::computeThreads(), std::min(8, CPU_COUNT(&allowed)));

    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int onOne = platform::computeThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(onOne, 1);
}

}  // namespace
}  // namespace vesk
