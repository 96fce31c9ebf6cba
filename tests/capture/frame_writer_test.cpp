// The capture's writer threads: every frame handed over comes out once, in its own file and in
// frame order down the pipe, with the bytes writing it on the frame loop would give, although
// the buffers are recycled while later frames are still being encoded.
#include "tools/capture/frame_png.h"
#include "tools/capture/frame_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vesk::capture {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A picture of its own for every frame: a gradient shifted by the frame number.
std::vector<uint8_t> framePixels(int64_t frame, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 / 5 + frame * 13 + (i >> 9));
    return rgba;
}

class FrameWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vesk-frame-writer-XXXXXX";
        dir = mkdtemp(pattern);
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "frames");
        fs::create_directories(dir / "serial");
        // An ffmpeg that keeps what it is sent, to compare with the frames.
        std::ofstream(dir / "bin" / "ffmpeg") << "#!/bin/sh\nexec cat > \"$VESK_TEST_PIPE_COPY\"\n";
        fs::permissions(dir / "bin" / "ffmpeg", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
        setenv("VESK_TEST_PIPE_COPY", (dir / "pipe.raw").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("VESK_TEST_PIPE_COPY");
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string oldPath;
};

TEST_F(FrameWriterTest, EveryFrameOnceInOrderWithTheBytesOfWritingItInTurn) {
    constexpr int width = 48, height = 36, frames = 40;
    struct Case {
        int pngThreads, framesInFlight;
    };
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{4, 6}}) {
        SCOPED_TRACE("threads " + std::to_string(c.pngThreads) + ", in flight " + std::to_string(c.framesInFlight));
        fs::remove_all(dir / "frames");
        fs::create_directories(dir / "frames");
        FfmpegPipe ffmpeg;
        std::string error;
        ASSERT_TRUE(ffmpeg.start((dir / "a.mp4").string(), "unused.wav", width, height, 60, 0, &error)) << error;
        FrameWriterSetup setup;
        setup.outDir = (dir / "frames").string();
        setup.ffmpeg = &ffmpeg;
        setup.width = width;
        setup.height = height;
        setup.pngThreads = c.pngThreads;
        setup.framesInFlight = c.framesInFlight;
        {
            FrameWriter writer(setup);
            for (int64_t f = 0; f < frames; ++f) {
                std::vector<uint8_t>* buffer = writer.takeBuffer();
                *buffer = framePixels(f, width, height);
                writer.write(f, buffer);
            }
            EXPECT_FALSE(writer.finish().has_value());
        }
        ASSERT_TRUE(ffmpeg.finish(&error)) << error;

        std::string expectedPipe;
        for (int64_t f = 0; f < frames; ++f) {
            const std::vector<uint8_t> pixels = framePixels(f, width, height);
            expectedPipe.append(pixels.begin(), pixels.end());
            const std::string serial = framePath((dir / "serial").string(), f);
            ASSERT_TRUE(writeFramePng(serial, pixels, width, height));
            EXPECT_EQ(readBytes(framePath((dir / "frames").string(), f)), readBytes(serial)) << f;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "frames"), fs::directory_iterator{}), frames);
        EXPECT_TRUE(readBytes(dir / "pipe.raw") == expectedPipe) << "the pipe got the frames out of order or incomplete";
    }
}

}  // namespace
}  // namespace vesk::capture
