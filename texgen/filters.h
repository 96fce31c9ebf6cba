// Map filters: bilinear distortions with wrap-around (SineDistort, Displace, Twirl), a sine value
// fold (SineMap), a relief kernel (Emboss) and a shrink-and-repeat (Tile).
#pragma once

#include "texgen/image.h"

#include <cstdint>

namespace vesk {

// Bilinear sample at real coordinates down to -width and -height, wrapping around the edges.
// At integer coordinates it returns the cell itself.
uint8_t sampleBilinear(const ByteMap& map, float x, float y);

void sineDistort(ByteMap& map, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f);
// `source` is the map whose cells move the others (same size as `map`; may be a copy of it).
void displace(ByteMap& map, const ByteMap& source, uint8_t amount);
void twirl(ByteMap& map, uint8_t strength);
void sineMap(ByteMap& map, uint8_t frequency);
void emboss(ByteMap& map);
// kx and ky beyond the map's log2 sizes are clamped to them (one block spanning the whole side).
void tile(ByteMap& map, uint8_t kx, uint8_t ky);

}  // namespace vesk
