// The compositor: one loop per blend mode, so the mode is chosen once per picture, not per pixel.
#include "texgen/blend.h"

#include <array>
#include <utility>

namespace vesk {

namespace {

using Mixer = void (*)(const ColorImage&, uint8_t, ColorImage&);

template <int Mode>
void mixWith(const ColorImage& source, uint8_t amount, ColorImage& destination) {
    const Color* src = source.cells.data();
    Color* dst = destination.cells.data();
    const int a = amount;
    for (uint32_t i = 0; i < destination.cellCount; ++i) {
        // Read both before writing: the source may be the destination itself.
        const Color s = src[i];
        Color& d = dst[i];
        d.blue = mixChannel(blendResult(Mode, d.blue, s.blue), d.blue, a);
        d.green = mixChannel(blendResult(Mode, d.green, s.green), d.green, a);
        d.red = mixChannel(blendResult(Mode, d.red, s.red), d.red, a);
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
