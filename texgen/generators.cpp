// Map generators. Precision is part of the result: 32-bit float coefficients and frequencies,
// truncation toward zero, and the generator's draw order (pinned by the golden texture checksums).
#include "texgen/generators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vesk {

namespace {

constexpr double twoPi = 6.283185307179586;

// The cubic segment's value: ((a0 t + a1) t) t + a2 t + a3 in 32-bit floats, clamped to 0..255
// and truncated.
inline uint8_t cubicValue(float a0, float a1, float a2, float a3, float t) {
    float v = ((a0 * t + a1) * t) * t + a2 * t + a3;
    v = std::min(std::max(v, 0.0f), 255.0f);
    return static_cast<uint8_t>(static_cast<int>(v));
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
    return cubicValue(a0, a1, a2, a3, static_cast<float>(step) * stepT);
}

void TextureRandom::nextBytes(uint8_t* out, size_t count) {
    // Four interleaved runs of the same sequence, each jumping four draws at a time
    // (s <- s * a^4 + c * (a^3 + a^2 + a + 1)), so that consecutive draws do not wait for each other.
    constexpr uint32_t a = 214013u, c = 2531011u;
    constexpr uint32_t a4 = a * a * a * a;
    constexpr uint32_t c4 = c * (a * a * a + a * a + a + 1u);
    size_t i = 0;
    if (count >= 4) {
        uint32_t s0 = state * a + c;
        uint32_t s1 = s0 * a + c;
        uint32_t s2 = s1 * a + c;
        uint32_t s3 = s2 * a + c;
        for (; i + 4 <= count; i += 4) {
            out[i] = static_cast<uint8_t>(s0 >> 16);
            out[i + 1] = static_cast<uint8_t>(s1 >> 16);
            out[i + 2] = static_cast<uint8_t>(s2 >> 16);
            out[i + 3] = static_cast<uint8_t>(s3 >> 16);
            state = s3;
            s0 = s0 * a4 + c4;
            s1 = s1 * a4 + c4;
            s2 = s2 * a4 + c4;
            s3 = s3 * a4 + c4;
        }
    }
    for (; i < count; ++i) out[i] = nextByte();
}

void noise(ByteMap& map, uint8_t seed) {
    TextureRandom random{seed};
    random.nextBytes(map.cells.data(), map.cells.size());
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

namespace {

// The cubic segments between consecutive control values of one line: the control values as
// floats, padded so that segment k reads padded[k .. k + 3] = c[k - 1], c[k], c[k + 1], c[k + 2]
// with wrap-around, and the four coefficients of each segment.
struct SegmentRow {
    std::vector<float> padded, a0, a1, a2, a3;
    std::vector<uint8_t> values;

    explicit SegmentRow(int count)
        : padded(static_cast<size_t>(count) + 3), a0(static_cast<size_t>(count)), a1(a0.size()), a2(a0.size()),
          a3(a0.size()), values(a0.size()) {}

    int count() const { return static_cast<int>(a0.size()); }

    // `control(k)` gives control value k of the line.
    template <typename Control>
    void setControls(Control control) {
        const int n = count();
        padded[0] = control(n - 1);
        for (int k = 0; k < n; ++k) padded[static_cast<size_t>(k) + 1] = control(k);
        padded[static_cast<size_t>(n) + 1] = control(0);
        padded[static_cast<size_t>(n) + 2] = control(1 % n);
        for (size_t k = 0; k < a0.size(); ++k) setSegment(k, padded[k], padded[k + 1], padded[k + 2], padded[k + 3]);
    }

    // The coefficients of segment k, as CubicSegment computes them.
    void setSegment(size_t k, float p0, float p1, float p2, float p3) {
        a0[k] = (p3 - p2) - (p0 - p1);
        a1[k] = (p0 - p1) - a0[k];
        a2[k] = p2 - p0;
        a3[k] = p1;
    }

    // Every segment's value at position t, into `values`: the float operations of
    // CubicSegment::valueAt, done for all segments of the line at once.
    void evaluate(float t) {
        const size_t n = a0.size();
        for (size_t k = 0; k < n; ++k) values[k] = cubicValue(a0[k], a1[k], a2[k], a3[k], t);
    }

    // Segment k at steps 1 .. steps - 1 into out[1 ..].
    void evaluateAlong(int k, const float* t, int steps, uint8_t* out) const {
        const auto kk = static_cast<size_t>(k);
        const float c0 = a0[kk], c1 = a1[kk], c2 = a2[kk], c3 = a3[kk];
        for (int i = 1; i < steps; ++i) out[i] = cubicValue(c0, c1, c2, c3, t[i]);
    }
};

std::vector<float> stepPositions(int steps) {
    const float stepT = 1.0f / static_cast<float>(steps);
    std::vector<float> t(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) t[static_cast<size_t>(i)] = static_cast<float>(i) * stepT;
    return t;
}

}  // namespace

void valueNoise(ByteMap& map, uint32_t seed, uint8_t kx, uint8_t ky) {
    const int width = map.width();
    const int height = map.height();
    const int cx = std::min(2 << std::min<int>(kx, 16), width);
    const int cy = std::min(2 << std::min<int>(ky, 16), height);
    const int stepX = width / cx;
    const int stepY = height / cy;
    // Byte stores may alias anything: the cell pointer and the shift are kept in locals.
    uint8_t* const cells = map.cells.data();
    const unsigned log2Width = map.log2Width;
    const int heightMask = map.heightMask;
    auto cell = [cells, log2Width](int x, int y) -> uint8_t& {
        return cells[(static_cast<size_t>(y) << log2Width) + static_cast<size_t>(x)];
    };

    // The control points, drawn down each control column in turn.
    TextureRandom random{seed};
    std::vector<uint8_t> draws(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    random.nextBytes(draws.data(), draws.size());
    const uint8_t* draw = draws.data();
    for (int x = 0; x < width; x += stepX) {
        for (int y = 0; y < height; y += stepY) cell(x, y) = *draw++;
    }
    // Step 0 of a segment is p1 itself, the control point already in place, so only steps from 1
    // on are written; a spacing of 1 writes nothing between the control points. Segments only
    // read control points, so the order in which they are written does not matter.

    // Down the control columns: the segments of one control row, all control columns at once.
    if (stepY > 1) {
        const std::vector<float> t = stepPositions(stepY);
        SegmentRow segments(cx);
        for (int j = 0; j < cy; ++j) {
            const int y0 = j * stepY;
            // Coefficients per control column from the control rows j - 1 .. j + 2, wrapped.
            for (int k = 0; k < cx; ++k) {
                const int x = k * stepX;
                segments.setSegment(static_cast<size_t>(k), cell(x, (y0 - stepY) & heightMask), cell(x, y0),
                                    cell(x, (y0 + stepY) & heightMask), cell(x, (y0 + 2 * stepY) & heightMask));
            }
            for (int i = 1; i < stepY; ++i) {
                segments.evaluate(t[static_cast<size_t>(i)]);
                for (int k = 0; k < cx; ++k) cell(k * stepX, y0 + i) = segments.values[static_cast<size_t>(k)];
            }
        }
    }
    // Along every row: the segments between the control columns, which keep their values.
    if (stepX > 1) {
        const std::vector<float> t = stepPositions(stepX);
        SegmentRow segments(cx);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = &cell(0, y);
            segments.setControls([&](int k) { return static_cast<float>(row[k * stepX]); });
            if (stepX > cx) {
                // Long segments: one segment at a time, its cells side by side.
                for (int k = 0; k < cx; ++k) segments.evaluateAlong(k, t.data(), stepX, row + k * stepX);
            } else {
                // Short segments: one step of every segment at a time.
                for (int i = 1; i < stepX; ++i) {
                    segments.evaluate(t[static_cast<size_t>(i)]);
                    for (int k = 0; k < cx; ++k) row[k * stepX + i] = segments.values[static_cast<size_t>(k)];
                }
            }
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
        // Byte stores may alias anything: keep the pointers and count in locals.
        uint8_t* cells = map.cells.data();
        const uint8_t* octave = scratch.cells.data();
        const uint32_t count = map.cellCount;
        for (uint32_t c = 0; c < count; ++c) cells[c] = static_cast<uint8_t>((cells[c] + octave[c]) >> 1);
    }
}

namespace {

// The spot's cone at stamp cell (k, j) of a d x d stamp centred on (r, r): 0 at the centre, 255 at
// the rim and beyond.
uint8_t coneValue(int j, int k, float r) {
    const float dy = (static_cast<float>(j) - r) / r;
    const float dx = (static_cast<float>(k) - r) / r;
    const int v = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) * 255.0);
    return static_cast<uint8_t>(std::min(v, 255));
}

// Of the stamp coordinates 0..d-1 that wrap onto `cell` of a row `period` cells long, the one nearest
// the centre r.
int nearestToCentre(int cell, int period, int d, int r) {
    int best = cell;
    for (int c = cell; c < d; c += period) {
        if (std::abs(c - r) < std::abs(best - r)) best = c;
    }
    return best;
}

}  // namespace

void spots(ByteMap& map, uint8_t seed, uint8_t count, uint8_t size) {
    std::fill(map.cells.begin(), map.cells.end(), uint8_t{255});
    const int d = 6 * size;
    const int r = d / 2;
    // A stamp wider or taller than the map wraps onto itself: it is folded to the map's size first,
    // each folded cell keeping the smallest stamp cell that lands on it, as stamping all of them would
    // leave it. The cone only grows away from its centre in each axis (every step of coneValue is
    // monotonic, the float ones included), so that smallest cell is the one whose row and column are
    // nearest the centre. A stamp of any size then costs one value per map cell. Pinned by the
    // folded-stamp test against stamping every cell.
    const int foldWidth = std::min(d, static_cast<int>(map.width()));
    const int foldHeight = std::min(d, static_cast<int>(map.height()));
    std::vector<int> stampColumn(static_cast<size_t>(foldWidth));
    for (int k = 0; k < foldWidth; ++k) stampColumn[static_cast<size_t>(k)] = nearestToCentre(k, foldWidth, d, r);
    std::vector<uint8_t> stamp(static_cast<size_t>(foldWidth) * static_cast<size_t>(foldHeight));
    for (int j = 0; j < foldHeight; ++j) {
        const int stampRow = nearestToCentre(j, foldHeight, d, r);
        for (int k = 0; k < foldWidth; ++k) {
            stamp[static_cast<size_t>(j * foldWidth + k)] =
                coneValue(stampRow, stampColumn[static_cast<size_t>(k)], static_cast<float>(r));
        }
    }
    TextureRandom random{seed};
    for (int n = 0; n < count; ++n) {
        const int x0 = static_cast<int>(random.next15() & map.widthMask);
        const int y0 = static_cast<int>(random.next15() & map.heightMask);
        for (int j = 0; j < foldHeight; ++j) {
            for (int k = 0; k < foldWidth; ++k) {
                const uint32_t index = map.wrappedIndex(x0 + k, y0 + j);
                map.cells[index] = std::min(map.cells[index], stamp[static_cast<size_t>(j * foldWidth + k)]);
            }
        }
    }
}

}  // namespace vesk
