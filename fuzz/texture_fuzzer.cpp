// libFuzzer target for texture programs: arbitrary bytes run as a program on a fresh layer set into
// a fresh texture set, as the interpreter runs a program file. The first byte picks the layer size:
// 0 gives the presentation's 256 (the seeds use it), any other value 8, 16 or 32, so that most runs
// are cheap (a run at 256 costs about as much as three hundred at 8); the operations work on any
// power-of-two size, and 8 and 16 are smaller than most operands. The rest is the program.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "texgen/interpreter.h"
#include "texgen/layers.h"
#include "texgen/texture.h"

namespace {

// A fresh layer set of the given size, built by copying one kept per size: constructing a set always
// builds the presentation's 256 x 256 layers first, which would cost more than most programs here.
std::unique_ptr<vesk::LayerSet> freshLayers(uint16_t log2Size) {
    static std::unique_ptr<vesk::LayerSet> pristine[vesk::layerLog2Size + 1];
    std::unique_ptr<vesk::LayerSet>& kept = pristine[log2Size];
    if (!kept) {
        kept = std::make_unique<vesk::LayerSet>();
        if (log2Size != vesk::layerLog2Size) {
            for (vesk::Layer& layer : kept->layers) layer = vesk::Layer(log2Size, log2Size);
        }
    }
    return std::make_unique<vesk::LayerSet>(*kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint16_t log2Size = data[0] == 0 ? vesk::layerLog2Size : static_cast<uint16_t>(3 + data[0] % 3);
    std::unique_ptr<vesk::LayerSet> layers = freshLayers(log2Size);
    auto set = std::make_unique<vesk::TextureSet>();
    for (vesk::Texture& texture : set->textures) texture.allocate(1 << log2Size, 1 << log2Size);
    vesk::executeTextureProgram(data + 1, static_cast<uint32_t>(size - 1), *layers, *set);
    return 0;
}
