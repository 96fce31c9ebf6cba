// renderModule: plain renders that end on the exact frame at which the song ends (not on the next
// segment boundary, where the song has already started again), pieces and positions as mixSegment
// makes them, where the sink and maxSeconds stop it, and the show's two generators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "music_test_support.h"
#include "platform/crand.h"

namespace vesk {
namespace {

struct Piece {
    std::vector<int16_t> pcm;
    SegmentPosition position;
};

struct Render {
    uint64_t returned = 0;
    std::vector<Piece> pieces;

    std::vector<int16_t> pcm() const {
        std::vector<int16_t> all;
        for (const Piece& piece : pieces) all.insert(all.end(), piece.pcm.begin(), piece.pcm.end());
        return all;
    }
};

Render render(Module& module, const RenderOptions& options, size_t refuseAfterPieces = SIZE_MAX) {
    Render out;
    out.returned = renderModule(
        module, options,
        [&](const int16_t* frames, size_t frameCount, SegmentPosition position) {
            out.pieces.push_back({std::vector<int16_t>(frames, frames + 2 * frameCount), position});
            return out.pieces.size() < refuseAfterPieces;
        },
        [](double, int, int) {});
    return out;
}

// Whole segments through a one-segment ring, as the device path mixes them.
struct Segments {
    std::vector<int16_t> pcm;
    std::vector<SegmentPosition> positions;
};

// Mixes `count` segments from the start (or until the arrangement ends when `untilEnd`); in the show,
// the generator is reseeded with `laterState` before segment RING_SEGMENTS, and `callingThreadState`
// receives the generator's state just before that.
Segments mixSegments(Module& module, int count, bool untilEnd, uint32_t laterState = 0,
                     uint32_t* callingThreadState = nullptr) {
    Segments out;
    std::vector<int16_t> segment(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{segment.data(), &position, 1, 0};
    for (int s = 0; s < count && !(untilEnd && module.endReached); ++s) {
        if (s == RING_SEGMENTS && module.arrangement == ArrangementMode::Show) {
            if (callingThreadState) *callingThreadState = crandState();
            csrand(laterState);
        }
        mixSegment(module, ring);
        out.pcm.insert(out.pcm.end(), segment.begin(), segment.end());
        out.positions.push_back(position);
    }
    return out;
}

bool silent(std::vector<int16_t>::const_iterator begin, std::vector<int16_t>::const_iterator end) {
    return std::all_of(begin, end, [](int16_t v) { return v == 0; });
}

// [plain: the exact end]

struct EndCase {
    const char* name;
    int bpm;
    int speed;
    bool jumpBack;    // a second order whose row 2 jumps back to order 0
    bool tempoChange; // speed 3 from row 4 of the first pattern on
    uint64_t frames;  // the sum of the song's tick lengths
};

// A note on the first row of order 0, released (no envelope: silent at once) on the last row heard,
// so the song ends in silence and any sound after its end is the first row come round again.
xmw::XmSong endingSong(const EndCase& c) {
    xmw::XmSong song = test::basicSong(2, 8);
    song.bpm = c.bpm;
    song.speed = c.speed;
    song.cell(0, 0, 0) = {xmw::C4, 1, 0, 0, 0};
    song.cell(0, 6, 0) = {xmw::KEY_OFF_NOTE, 0, 0, 0, 0};
    if (c.tempoChange) song.cell(0, 4, 1) = {0, 0, 0, EFFECT_SPEED_TEMPO, 3};
    if (c.jumpBack) {
        song.addPattern(8);
        song.orders = {0, 1};
        song.cell(1, 0, 0) = {xmw::C4 + 7, 1, 0, 0, 0};
        song.cell(1, 1, 0) = {xmw::KEY_OFF_NOTE, 0, 0, 0, 0};
        song.cell(1, 2, 1) = {0, 0, 0, EFFECT_POSITION_JUMP, 0};
    }
    return song;
}

TEST(OfflineRender, PlainRendersEndOnTheLastFrameOfTheSongsLastTick) {
    const EndCase cases[] = {
        {"8 rows at speed 6, 882 frames a tick: the end falls inside a segment", 125, 6, false, false, 8 * 6 * 882},
        {"8 rows at speed 1, 442 frames a tick: the end falls on a segment boundary", 249, 1, false, false, 8 * 442},
        {"speed 6 then 3 from row 4", 125, 6, false, true, (4 * 6 + 4 * 3) * 882},
        {"a jump back from row 2 of the second order", 125, 6, true, false, (8 + 3) * 6 * 882},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = test::playable(endingSong(c));
        const Render out = render(*module, RenderOptions{});
        auto reference = test::playable(endingSong(c));
        const Segments whole = mixSegments(*reference, 1000, true);
        ASSERT_TRUE(reference->endReached);

        EXPECT_EQ(out.returned, c.frames);
        const std::vector<int16_t> pcm = out.pcm();
        ASSERT_EQ(pcm.size(), 2 * c.frames);
        const bool onBoundary = c.frames % SEGMENT_FRAMES == 0;
        EXPECT_EQ(onBoundary, c.bpm == 249);
        ASSERT_EQ(out.pieces.size(), (c.frames + SEGMENT_FRAMES - 1) / SEGMENT_FRAMES);
        for (size_t i = 0; i + 1 < out.pieces.size(); ++i) {
            ASSERT_EQ(out.pieces[i].pcm.size(), size_t{SEGMENT_FRAMES} * 2) << "piece " << i;
        }
        EXPECT_EQ(out.pieces.back().pcm.size() / 2, onBoundary ? SEGMENT_FRAMES : c.frames % SEGMENT_FRAMES);

        // The same frames and positions as whole segments, cut short.
        ASSERT_GT(whole.pcm.size(), pcm.size());
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), whole.pcm.begin()));
        for (size_t i = 0; i < out.pieces.size(); ++i) {
            EXPECT_EQ(out.pieces[i].position.order, whole.positions[i].order) << "piece " << i;
            EXPECT_EQ(out.pieces[i].position.row, whole.positions[i].row) << "piece " << i;
        }
        // The song ends in silence; whole segments go on into the first row's note, the render does not.
        EXPECT_TRUE(silent(pcm.end() - 2 * 400, pcm.end()));
        EXPECT_FALSE(silent(whole.pcm.begin() + static_cast<ptrdiff_t>(pcm.size()), whole.pcm.end()))
            << "the fixture's first row does not sound again after the end";
    }
}

TEST(OfflineRender, StopsWhereTheSinkRefusesOrAtTheSegmentReachingMaxSeconds) {
    const EndCase longSong{"", 125, 6, false, false, 0};
    auto refused = test::playable(endingSong(longSong));
    const Render three = render(*refused, RenderOptions{}, 3);
    EXPECT_EQ(three.pieces.size(), 3u);
    EXPECT_EQ(three.returned, 3u * SEGMENT_FRAMES) << "the refused piece was handed over";

    // The show never ends this song of one short pattern within a second: it stops on the first
    // segment boundary at or past one second (50 segments, 44200 frames), without cutting that segment.
    auto endless = test::playable(endingSong(longSong));
    RenderOptions options;
    options.mode = ArrangementMode::Show;
    options.maxSeconds = 1.0;
    const Render second = render(*endless, options);
    EXPECT_EQ(second.returned, 50u * SEGMENT_FRAMES);
    EXPECT_EQ(second.pieces.size(), 50u);
    EXPECT_FALSE(endless->endReached);

    // No time at all, or a limit that is no time: the one segment that reaches it.
    for (const double seconds : {0.0, -5.0, std::nan("")}) {
        SCOPED_TRACE(seconds);
        auto module = test::playable(endingSong(longSong));
        options.maxSeconds = seconds;
        const Render out = render(*module, options);
        EXPECT_EQ(out.returned, uint64_t{SEGMENT_FRAMES});
        EXPECT_EQ(out.pieces.size(), 1u);
    }
}

// [show: the two generators]

// Twelve order entries over twelve patterns of 4 to 8 rows, speed 1: the arrangement's choice shows
// in the positions within a few segments.
xmw::XmSong arrangedSong() {
    xmw::XmSong song = test::basicSong(2, 4);
    song.speed = 1;
    song.bpm = 165;
    song.orders.clear();
    for (int p = 0; p < 12; ++p) {
        if (p > 0) song.addPattern(4 + p % 5);
        song.orders.push_back(static_cast<uint8_t>(p));
        song.cell(p, 0, 0) = {static_cast<uint8_t>(40 + p), 1, 0, 0, 0};
        song.cell(p, 1, 1) = {static_cast<uint8_t>(52 + p), 1, 0x30, 0, 0};
    }
    return song;
}

TEST(OfflineRender, TheShowDrawsFromTheSeededGeneratorThenFromTheMixingThreadsOwn) {
    constexpr int64_t SEED = 1734000000;
    constexpr double SECONDS = 6.0;
    const int segments = static_cast<int>(SECONDS * OUTPUT_RATE) / SEGMENT_FRAMES + 1;
    RenderOptions options;
    options.mode = ArrangementMode::Show;
    options.seed = SEED;
    options.maxSeconds = SECONDS;

    csrand(555);
    auto module = test::playable(arrangedSong());
    const Render out = render(*module, options);
    const uint32_t callingStateAfter = crandState();
    ASSERT_EQ(out.pieces.size(), static_cast<size_t>(segments));

    // By the rule: the first row reseeds with the seed; after the first filling of the ring the
    // draws come from a generator seeded with the seed plus one.
    auto byRule = test::playable(arrangedSong(), ArrangementMode::Show);
    byRule->calendarSeconds = [] { return SEED; };
    uint32_t callingStateByRule = 0;
    const Segments expected =
        mixSegments(*byRule, segments, false, static_cast<uint32_t>(SEED) + 1, &callingStateByRule);
    EXPECT_EQ(out.pcm(), expected.pcm);
    EXPECT_EQ(callingStateAfter, callingStateByRule)
        << "the calling thread's generator is left after the first filling, untouched by the later draws";

    // A fresh generator after the first filling (every run alike from there) gives other music.
    auto fresh = test::playable(arrangedSong(), ArrangementMode::Show);
    fresh->calendarSeconds = [] { return SEED; };
    const Segments freshThread = mixSegments(*fresh, segments, false, 1);
    EXPECT_NE(freshThread.pcm, expected.pcm) << "the fixture does not tell the generators apart";

    // The same seed again: the same bytes. Another seed: another arrangement after the first filling.
    auto again = test::playable(arrangedSong());
    EXPECT_EQ(render(*again, options).pcm(), out.pcm());
    auto other = test::playable(arrangedSong());
    options.seed = SEED + 1;
    const Render otherSeed = render(*other, options);
    auto laterOrders = [](const Render& r) {
        std::vector<int> orders;
        for (size_t i = RING_SEGMENTS; i < r.pieces.size(); ++i) orders.push_back(r.pieces[i].position.order);
        return orders;
    };
    EXPECT_NE(laterOrders(otherSeed), laterOrders(out));
}

TEST(OfflineRender, LeavesTheCallersEndHookInPlaceButNeverCallsIt) {
    static int calls = 0;
    calls = 0;
    setArrangementEndHook([](Module&) { ++calls; });
    auto module = test::playable(endingSong({"", 125, 6, false, false, 0}));
    const Render out = render(*module, RenderOptions{});
    EXPECT_TRUE(module->endReached);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(arrangementEndHook(), nullptr);
    setArrangementEndHook(nullptr);
}

}  // namespace
}  // namespace vesk
