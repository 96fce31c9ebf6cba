// The texture programs' layers: each holds a grey map, a colour image, a palette and the blend mode
// and opacity used when it is composited. A LayerSet is the persistent stack of eight.
#pragma once

#include "texgen/image.h"

#include <array>
#include <cstdint>

namespace vesk {

constexpr uint16_t layerLog2Size = 8;  // every layer is 256 x 256

struct Layer {
    Palette palette = greyRamp();
    ByteMap map;
    ColorImage image;
    uint8_t blendMode = 0;
    uint8_t amount = 255;  // 255 = full opacity

    Layer() : Layer(layerLog2Size, layerLog2Size) {}
    Layer(uint16_t log2Width, uint16_t log2Height) : map(log2Width, log2Height), image(log2Width, log2Height) {}
};

// Created once and never reset: every program starts from what the previous ones left.
struct LayerSet {
    static constexpr int size = 8;
    std::array<Layer, size> layers;
};

}  // namespace vesk
