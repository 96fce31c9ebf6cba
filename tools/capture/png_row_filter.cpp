/*
 * Filters one RGB row in all five PNG ways in a single pass and picks the cheapest permitted
 * result. filterPngRow points five output buffers into the caller's candidates, lets filterVectors
 * take the whole blocks of sixteen bytes and filterBytes the rest, and both add to the same five
 * sums. The two paths must agree byte for byte, since the split between them depends on the row's
 * length and on whether SSE2 is there.
 */
#include "tools/capture/png_row_filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vesk::capture {
namespace {

// A filtered byte's weight in the choice: its magnitude read as a signed byte.
inline uint32_t magnitude(uint8_t v) { return v < 128 ? v : 256u - v; }

// The distances are worked out without p itself. With a = 50, b = 60, c = 50 they are pa = 10, pb
// = 0, pc = 10, so b is returned. The order of the tests settles ties: a before b before c.
inline uint8_t paethPredictor(int a, int b, int c) {
    const int pa = b > c ? b - c : c - b;            // |p - a| for p = a + b - c
    const int pb = a > c ? a - c : c - a;            // |p - b|
    const int pc = (a + b - 2 * c) < 0 ? 2 * c - a - b : a + b - 2 * c;  // |p - c|
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Bytes [from, to) of the row, one at a time: the tail the vector loop leaves, or the whole row.
void filterBytes(const uint8_t* row, const uint8_t* prev, size_t from, size_t to, uint8_t* out[kPngFilterCount],
                 uint64_t sums[kPngFilterCount]) {
    for (size_t i = from; i < to; ++i) {
        const uint8_t x = row[i], a = row[i - kRgbBytesPerPixel], b = prev[i], c = prev[i - kRgbBytesPerPixel];
        // Differences wrap modulo 256: x = 5 with a = 10 gives 251, which magnitude() counts as 5.
        const uint8_t filtered[kPngFilterCount] = {
            x,
            static_cast<uint8_t>(x - a),
            static_cast<uint8_t>(x - b),
            static_cast<uint8_t>(x - ((a + b) >> 1)),
            static_cast<uint8_t>(x - paethPredictor(a, b, c)),
        };
        for (int f = 0; f < kPngFilterCount; ++f) {
            out[f][i] = filtered[f];
            sums[f] += magnitude(filtered[f]);
        }
    }
}

#if defined(__SSE2__)
// Sixteen bytes at a time; the Paeth predictor is worked in 16-bit lanes, eight at a time.
size_t filterVectors(const uint8_t* row, const uint8_t* prev, size_t rowBytes, uint8_t* out[kPngFilterCount],
                     uint64_t sums[kPngFilterCount]) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    __m128i acc[kPngFilterCount] = {zero, zero, zero, zero, zero};
    // The inputs are bytes widened to 16 bits, because b - c and a - c run from -255 to 255 and
    // their sum from -510 to 510. SSE2 has no 16-bit absolute value, so the larger of v and -v
    // stands in for it.
    auto paeth8 = [&](__m128i a, __m128i b, __m128i c) {
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
        const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
        const __m128i sum = _mm_add_epi16(bc, ac);
        const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
        // a where pa <= pb and pa <= pc; else b where pb <= pc; else c.
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i notB = _mm_cmpgt_epi16(pb, pc);
        const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
        return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
    };
    size_t i = 0;
    // Only whole blocks are taken, so no load or store runs past the row's end: 300 bytes give 18
    // blocks, and 12 bytes are left for filterBytes. The loads are unaligned, as the left
    // neighbours start three bytes earlier.
    for (; i + 16 <= rowBytes; i += 16) {
        const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i x = load(row + i), a = load(row + i - kRgbBytesPerPixel);
        const __m128i b = load(prev + i), c = load(prev + i - kRgbBytesPerPixel);
        // The rounded-up average less the carry bit is (a + b) >> 1.
        const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        // Packing saturates, but each lane holds one of a, b or c, so its 0 to 255 passes
        // unchanged.
        const __m128i predictor =
            _mm_packus_epi16(paeth8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero)),
                             paeth8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero)));
        const __m128i filtered[kPngFilterCount] = {x, _mm_sub_epi8(x, a), _mm_sub_epi8(x, b),
                                                   _mm_sub_epi8(x, average), _mm_sub_epi8(x, predictor)};
        for (int f = 0; f < kPngFilterCount; ++f) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[f] + i), filtered[f]);
            // The unsigned smaller of v and 256 - v equals magnitude(): 251 gives 5, and 128 stays
            // 128.
            const __m128i weight = _mm_min_epu8(filtered[f], _mm_sub_epi8(zero, filtered[f]));
            // The sum of absolute differences against zero adds up eight weights into each 64-bit
            // half; the halves are joined after the loop.
            acc[f] = _mm_add_epi64(acc[f], _mm_sad_epu8(weight, zero));
        }
    }
    for (int f = 0; f < kPngFilterCount; ++f) {
        alignas(16) uint64_t halves[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(halves), acc[f]);
        sums[f] += halves[0] + halves[1];
    }
    return i;
}
#else
// Zero bytes done leaves the whole row to filterBytes.
size_t filterVectors(const uint8_t*, const uint8_t*, size_t, uint8_t*[kPngFilterCount], uint64_t[kPngFilterCount]) {
    return 0;
}
#endif

constexpr PngFilterSet bit(PngFilter f) { return static_cast<PngFilterSet>(1u << static_cast<int>(f)); }

}  // namespace

// Starts from all five bits and clears those without a neighbour: a single row keeps 0x03 (None,
// Sub), a single column 0x05 (None, Up).
PngFilterSet pngFiltersFor(int width, int height) {
    PngFilterSet filters = 0x1f;
    if (height == 1) filters &= ~(bit(PngFilter::Up) | bit(PngFilter::Average) | bit(PngFilter::Paeth));
    if (width == 1) filters &= ~(bit(PngFilter::Sub) | bit(PngFilter::Average) | bit(PngFilter::Paeth));
    return filters;
}

// The result refers into `candidates`, so it holds only until the next call with the same one.
// `allowed` limits the choice, not the work: all five versions are still computed.
const std::vector<uint8_t>& filterPngRow(const uint8_t* row, const uint8_t* prev, size_t rowBytes,
                                         PngFilterSet allowed, PngRowCandidates* candidates) {
    uint8_t* out[kPngFilterCount];
    for (int f = 0; f < kPngFilterCount; ++f) {
        std::vector<uint8_t>& candidate = candidates->rows[f];
        candidate.resize(rowBytes + 1);
        candidate[0] = static_cast<uint8_t>(f);
        out[f] = candidate.data() + 1;
    }
    uint64_t sums[kPngFilterCount] = {};
    const size_t vectorBytes = filterVectors(row, prev, rowBytes, out, sums);
    filterBytes(row, prev, vectorBytes, rowBytes, out, sums);
    // No filter chosen yet; the first allowed one is taken whatever its sum, and later ones must
    // be strictly smaller.
    int best = -1;
    for (int f = 0; f < kPngFilterCount; ++f)
        if ((allowed >> f & 1) && (best < 0 || sums[f] < sums[best])) best = f;
    if (best < 0) best = static_cast<int>(PngFilter::None);
    return candidates->rows[best];
}

}  // namespace vesk::capture
