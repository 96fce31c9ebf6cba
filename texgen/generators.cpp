// Map generators. Precision is part of the result: 32-bit float coefficients and frequencies,
// truncation toward zero, and the generator's draw order (pinned by the golden texture checksums).
#include "texgen/generators.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

namespace {

constexpr double twoPi = 6.283185307179586;

uint8_t truncateClamped(float v) {
    if (v < 0.0f) v = 0.0f;
    if (v > 255.0f) v = 255.0f;
    return static_cast<uint8_t>(v);
}

}  // namespace

CubicSegment::CubicSegment(float p0, float p1, float p2, float p3, int steps) {
    a0 = (p3 - p2) - (p0 - p1);
    a1 = (p0 - p1) - a0;
    a2 = p2 - p0;
    a3 = p1;
    stepT = 1.0f / static_cast<float>(steps);
}

uint8_t CubicSegment::valueAt(int step) const {
    const float t = static_cast<float>(step) * stepT;
    return truncateClamped(((a0 * t + a1) * t) * t + a2 * t + a3);
}

void noise(ByteMap& map, uint8_t seed) {
    TextureRandom random{seed};
    for (uint32_t i = 0; i < map.cellCount; ++i) map.cells[i] = random.nextByte();
}

void sinePlasma(ByteMap& map, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const float fx = static_cast<float>(twoPi / map.width() * a);
    const float fy = static_cast<float>(twoPi / map.height() * b);
    // Each sine depends on one coordinate only, so a row and a column of them serve every cell.
    std::vector<double> columnSine(static_cast<size_t>(map.width()));
    std::vector<double> rowSine(static_cast<size_t>(map.height()));
    for (int x = 0; x < map.width(); ++x) columnSine[static_cast<size_t>(x)] = std::sin(static_cast<double>(static_cast<float>(x) * fx + static_cast<float>(c)));
    for (int y = 0; y < map.height(); ++y) rowSine[static_cast<size_t>(y)] = std::sin(static_cast<double>(static_cast<float>(y) * fy + static_cast<float>(d)));
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const double v = columnSine[static_cast<size_t>(x)] + rowSine[static_cast<size_t>(y)];
            map.setCell(x, y, static_cast<uint8_t>(static_cast<int>(v * 63.5 + 128.0)));
        }
    }
}

void valueNoise(ByteMap& map, uint32_t seed, uint8_t kx, uint8_t ky) {
    const int width = map.width();
    const int height = map.height();
    const int cx = std::min(2 << std::min<int>(kx, 16), width);
    const int cy = std::min(2 << std::min<int>(ky, 16), height);
    const int stepX = width / cx;
    const int stepY = height / cy;
    TextureRandom random{seed};

    // Control columns: random control points, then cubic segments down each column.
    for (int x = 0; x < width; x += stepX) {
        for (int y = 0; y < height; y += stepY) map.setCell(x, y, random.nextByte());
        for (int y0 = 0; y0 < height; y0 += stepY) {
            const CubicSegment segment(map.at(x, y0 - stepY), map.at(x, y0), map.at(x, y0 + stepY),
                                       map.at(x, y0 + 2 * stepY), stepY);
            for (int i = 0; i < stepY; ++i) map.setCell(x, y0 + i, segment.valueAt(i));
        }
    }
    // Every row: cubic segments between the control columns, which keep their values.
    for (int y = 0; y < height; ++y) {
        for (int x0 = 0; x0 < width; x0 += stepX) {
            const CubicSegment segment(map.at(x0 - stepX, y), map.at(x0, y), map.at(x0 + stepX, y),
                                       map.at(x0 + 2 * stepX, y), stepX);
            for (int i = 1; i < stepX; ++i) map.setCell(x0 + i, y, segment.valueAt(i));
        }
    }
}

void fractalNoise(ByteMap& map, uint8_t seed) {
    ByteMap scratch(map.log2Width, map.log2Height);
    const int octaves = std::min(map.log2Width, map.log2Height) - 1;
    TextureRandom random{seed};
    for (int i = 0; i < octaves; ++i) {
        const uint32_t octaveSeed = random.next15();
        valueNoise(scratch, octaveSeed, static_cast<uint8_t>(map.log2Width - i - 1),
                   static_cast<uint8_t>(map.log2Height - i - 1));
        for (uint32_t c = 0; c < map.cellCount; ++c) {
            map.cells[c] = static_cast<uint8_t>((map.cells[c] + scratch.cells[c]) >> 1);
        }
    }
}

void spots(ByteMap& map, uint8_t seed, uint8_t count, uint8_t size) {
    std::fill(map.cells.begin(), map.cells.end(), uint8_t{255});
    const int d = 6 * size;
    const float r = static_cast<float>(d / 2);
    std::vector<uint8_t> stamp(static_cast<size_t>(d) * static_cast<size_t>(d));
    for (int j = 0; j < d; ++j) {
        for (int k = 0; k < d; ++k) {
            const float dy = (static_cast<float>(j) - r) / r;
            const float dx = (static_cast<float>(k) - r) / r;
            const int v = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) * 255.0);
            stamp[static_cast<size_t>(j * d + k)] = static_cast<uint8_t>(std::min(v, 255));
        }
    }
    TextureRandom random{seed};
    for (int n = 0; n < count; ++n) {
        const int x0 = static_cast<int>(random.next15() & map.widthMask);
        const int y0 = static_cast<int>(random.next15() & map.heightMask);
        for (int j = 0; j < d; ++j) {
            for (int k = 0; k < d; ++k) {
                const uint32_t index = map.wrappedIndex(x0 + k, y0 + j);
                map.cells[index] = std::min(map.cells[index], stamp[static_cast<size_t>(j * d + k)]);
            }
        }
    }
}

}  // namespace vesk
