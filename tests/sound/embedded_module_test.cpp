// loadModule over the executable's resource table: refused (with the loader's reason) while resource
// 143 of type "XM" is missing, whatever else is there; loaded once it is registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/embedded_module.h"
#include "music/music.h"
#include "music/xm_writer.h"
#include "platform/embedded_resources.h"

namespace vesk {
namespace {

TEST(EmbeddedModule, LoadsResource143OfTypeXmOnly) {
    xmw::XmSong song;
    song.channels = 5;
    song.addPattern(16);
    song.addInstrument(xmw::squareSample(32, 8, 5000));
    static const std::vector<uint8_t> bytes = xmw::writeXm(song);

    Module stale;
    Module* module = &stale;  // a failed load must leave null here
    std::string reason;
    EXPECT_FALSE(loadModule(&module, &reason));
    EXPECT_EQ(module, nullptr);
    EXPECT_FALSE(reason.empty());

    // The right bytes under another type or another id do not count.
    platform::registerResource(143, "MOD", bytes.data(), bytes.size());
    platform::registerResource(142, "XM", bytes.data(), bytes.size());
    EXPECT_FALSE(loadModule(&module, &reason));

    platform::registerResource(143, "XM", bytes.data(), bytes.size());
    reason.clear();
    ASSERT_TRUE(loadModule(&module, &reason)) << reason;
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->channelCount, 5);
    EXPECT_EQ(module->patterns[0].rows, 16);
    EXPECT_TRUE(moduleSourceInstalled()) << "playback needs the source left installed";
    destroyModule(module);
}

}  // namespace
}  // namespace vesk
