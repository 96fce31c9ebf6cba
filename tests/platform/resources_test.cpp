// The Linux executable's resource table: found by numeric id and type, empty when absent.
#include "platform/embedded_resources.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// A braced char list adds no terminating zero, so sizeof gives 8.
const uint8_t kSong[] = {'E', 'x', 't', 'e', 'n', 'd', 'e', 'd'};
const uint8_t kOther[] = {1, 2, 3};
// Runs during static initialisation, before the tests; && stops at the first refusal, leaving
// registered false. The last entry passes 2 of the 3 bytes, so its size can't be mistaken for the
// array's.
const bool registered = platform::registerResource(143, "XM", kSong, sizeof kSong) &&
                        platform::registerResource(143, "WAV", kOther, sizeof kOther) &&
                        platform::registerResource(144, "XM", kOther, 2);

TEST(Resources, FoundByIdAndType) {
    ASSERT_TRUE(registered);
    platform::Resource song = platform::findResource(143, "XM");
    // Compares addresses: the table must return the registered array itself, not a copy.
    EXPECT_EQ(song.data, kSong);
    EXPECT_EQ(song.size, sizeof kSong);
    EXPECT_EQ(platform::findResource(143, "WAV").data, kOther);
    EXPECT_EQ(platform::findResource(144, "XM").size, 2u);
}

TEST(Resources, MissingIsEmpty) {
    // 145 was never registered; 143 was, but "xm" must not match "XM".
    for (auto [id, type] : {std::pair{145, "XM"}, std::pair{143, "xm"}, std::pair{143, ""}}) {
        platform::Resource r = platform::findResource(id, type);
        EXPECT_EQ(r.data, nullptr) << id << type;
        EXPECT_EQ(r.size, 0u) << id << type;
    }
}

}  // namespace
}  // namespace vesk
