// libFuzzer target for texture programs: arbitrary bytes run as a program on a fresh layer set into
// a fresh texture set, as the interpreter runs a program file. The first byte picks the layer size:
// 0 gives the presentation's 256 (the seeds use it), any other value 8, 16, 32 or 64, so that most
// runs are cheap; the operations work on any power-of-two size. The rest is the program.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "texgen/interpreter.h"
#include "texgen/layers.h"
#include "texgen/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint16_t log2Size = data[0] == 0 ? vesk::layerLog2Size : static_cast<uint16_t>(3 + data[0] % 4);
    auto layers = std::make_unique<vesk::LayerSet>();
    if (log2Size != vesk::layerLog2Size) {
        for (vesk::Layer& layer : layers->layers) layer = vesk::Layer(log2Size, log2Size);
    }
    auto set = std::make_unique<vesk::TextureSet>();
    for (vesk::Texture& texture : set->textures) texture.allocate(1 << log2Size, 1 << log2Size);
    vesk::executeTextureProgram(data + 1, static_cast<uint32_t>(size - 1), *layers, *set);
    return 0;
}
