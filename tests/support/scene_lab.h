// Running the scene lab (vesk-capture --scene) from a test and reading back the pictures it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::test {

// One PNG the lab wrote, as RGBA bytes, top row first (as the picture is seen).
struct LabPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at column x, row y counted from the top.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct LabRun {
    int exitStatus = -1;
    std::string output;                 // what the lab printed on stdout and stderr
    std::vector<LabPicture> frames;     // frame_000000.png, frame_000001.png, ... in order
};

// Runs `vesk-capture --scene <scene> <args...> --out <fresh temporary folder>` on Mesa with no
// display and reads every frame it wrote.
LabRun runSceneLab(const std::string& scene, const std::vector<std::string>& args = {});

// Reads a PNG file; false when it cannot be read.
bool readPng(const std::string& path, LabPicture* picture);

}  // namespace vesk::test
