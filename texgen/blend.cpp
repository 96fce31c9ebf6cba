// The compositor: one loop per blend mode, so the mode is chosen once per picture, not per pixel.
#include "texgen/blend.h"

#include <array>
#include <utility>

namespace vesk {

namespace {

using Mixer = void (*)(const ColorImage&, uint8_t, ColorImage&);

// Every channel of every pixel is blended the same way and on its own, so the images are
// walked as flat byte arrays (a Color is three bytes), which lets the compiler vectorize.
template <int Mode>
void mixWith(const ColorImage& source, uint8_t amount, ColorImage& destination) {
    const auto* src = reinterpret_cast<const uint8_t*>(source.cells.data());
    auto* dst = reinterpret_cast<uint8_t*>(destination.cells.data());
    const int a = amount;
    const size_t count = static_cast<size_t>(destination.cellCount) * sizeof(Color);
    for (size_t i = 0; i < count; ++i) {
        // Read both before writing: the source may be the destination itself.
        const int s = src[i];
        const int d = dst[i];
        dst[i] = mixChannel(blendResult(Mode, d, s), d, a);
    }
}

template <size_t... Modes>
constexpr std::array<Mixer, sizeof...(Modes)> makeMixers(std::index_sequence<Modes...>) {
    return {&mixWith<static_cast<int>(Modes)>...};
}

constexpr auto mixers = makeMixers(std::make_index_sequence<blendModeCount>{});

}  // namespace

void composite(const ColorImage& source, uint8_t mode, uint8_t amount, ColorImage& destination) {
    if (mode >= blendModeCount) return;
    if (!(source == destination) || source.cells.size() != destination.cells.size()) return;
    mixers[mode](source, amount, destination);
}

}  // namespace vesk
