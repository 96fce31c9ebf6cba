// CardsScene and the placement it shares with the discs: where the shapes sit, the two crand draws
// of each card in their order, the drift and its sign rule, the texture coordinates, the texture
// choice; on Mesa the card's texture corners, its white outline and the state left; the lab's picture.
#include "scenes/flat/cards_scene.h"

#include "platform/crand.h"
#include "tests/scenes/flat_scene_fixture.h"
#include "tests/support/lab_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk {
namespace {

using namespace vesk::test;

TEST(ShapePlacementTest, WorkedPlacementsAndTheLargestProducts) {
    struct Case {
        ShapeSeeds seeds;
        int32_t i;
        float x, y;
    };
    const Case cases[] = {
        {shapeSeeds(1, 0, 0, 0), 0, -10, -10},
        {shapeSeeds(0, 4135, 8802, 16716), 1, 692, 101},      // 8802 mod 810 - 10, (16716 + 4135) mod 610 - 10
        {shapeSeeds(0, 4321, 12345, 999), 17, 455, 428},
        // The largest products: 32767 * 39 * 39 and (32767 * 39 + 32767) * 39 stay below 2^31.
        {shapeSeeds(32767, 32767, 32767, 32767), 39, 107, 340},
    };
    for (const Case& c : cases) {
        const ShapePlace place = placeShape(c.i, c.seeds);
        EXPECT_EQ(place.x, c.x) << "shape " << c.i;
        EXPECT_EQ(place.y, c.y) << "shape " << c.i;
    }
}

TEST(ShapePlacementTest, EveryShapeStartsInsideTheSpaceAndSeed3ZeroPutsEveryCentreAtMinusTen) {
    csrand(2024);
    for (int trial = 0; trial < 200; ++trial) {
        const ShapeSeeds s = shapeSeeds(crand(), crand(), trial == 0 ? 0 : crand(), crand());
        for (int32_t i = 0; i < kShapeCount; ++i) {
            const ShapePlace place = placeShape(i, s);
            EXPECT_GE(place.x, -10);
            EXPECT_LE(place.x, 799);
            EXPECT_GE(place.y, -10);
            EXPECT_LE(place.y, 599);
            if (s.order3 == 0) {
                EXPECT_EQ(place.x, -10) << "shape " << i;
            }
        }
    }
}

TEST(DriftSignTest, OddIsPlusEvenIsMinus) {
    EXPECT_EQ(driftSign(0), -1);
    EXPECT_EQ(driftSign(1), 1);
    EXPECT_EQ(driftSign(32766 + 39), 1);
    EXPECT_EQ(driftSign(65534), -1);
}

// Half-width from the first draw, half-height from the second, card after card.
TEST(CardLayoutTest, TwoDrawsACardWidthThenHeight) {
    const ShapeSeeds s = shapeSeeds(11, 4135, 8802, 16716);
    csrand(555);
    int32_t draws[2 * kShapeCount];
    for (int32_t& d : draws) d = crand();
    csrand(555);
    for (int32_t i = 0; i < kShapeCount; ++i) {
        const CardsScene::Card card = CardsScene::layoutCard(i, 0.0f, s);
        EXPECT_EQ(card.halfWidth, draws[2 * i] % 6 + (8802 * i) % 30 + 10) << "card " << i;
        EXPECT_EQ(card.halfHeight, draws[2 * i + 1] % 7 + (4135 * i) % 30 + 15) << "card " << i;
    }
}

TEST(CardLayoutTest, NothingDriftsAtTheStart) {
    const ShapeSeeds s = shapeSeeds(3, 77, 0, 12);
    for (int32_t i = 0; i < kShapeCount; ++i) {
        const CardsScene::Card card = CardsScene::layoutCard(i, 0.0f, s);
        EXPECT_EQ(card.x, -10.0f) << "card " << i;
        EXPECT_EQ(card.y, placeShape(i, s).y) << "card " << i;
    }
}

// Cards with i mod 3 = 0 move sideways by sign(orderSeed1 + i) 60 w p; the others up or down by
// sign(orderSeed2 + i) (orderSeed3 mod 285 + 80) w p or sign(orderSeed3 + i) (orderSeed3 mod 185 + 34) w p.
TEST(CardLayoutTest, DriftDirectionAndDistance) {
    struct Case {
        ShapeSeeds seeds;
        int32_t i;
        float p;
        float dxPerWidth, dyPerWidth;
    };
    const Case cases[] = {
        {shapeSeeds(2, 0, 0, 0), 0, 1.0f, -60, 0},       // 2 + 0 even: left
        {shapeSeeds(4, 0, 0, 0), 3, 1.0f, 60, 0},        // 4 + 3 odd: right
        {shapeSeeds(0, 3, 284, 0), 1, 1.0f, 0, -364},    // 3 + 1 even: down, by 284 + 80
        {shapeSeeds(0, 2, 284, 0), 1, 0.5f, 0, 364},     // 2 + 1 odd: up, half way
        {shapeSeeds(0, 0, 184, 0), 2, 1.0f, 0, -218},    // 184 + 2 even: down, by 184 + 34
        {shapeSeeds(0, 0, 188, 0), 5, 1.0f, 0, 37},      // 188 + 5 odd: up, by 188 mod 185 + 34
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.i);
        const CardsScene::Card card = CardsScene::layoutCard(c.i, c.p, c.seeds);
        const ShapePlace place = placeShape(c.i, c.seeds);
        const float w = static_cast<float>(card.halfWidth);
        EXPECT_FLOAT_EQ(card.x - place.x, c.dxPerWidth * w * c.p);
        EXPECT_FLOAT_EQ(card.y - place.y, c.dyPerWidth * w * c.p);
    }
}

// The longest drifts at p = 1 over every orderSeed3 residue: 364 * 44 = 16,016 up or down (i mod 3
// = 1, orderSeed3 mod 285 = 284, (orderSeed3 i) mod 30 = 29 and a draw of 5 mod 6). Sideways the
// card with i mod 3 = 0 has (orderSeed3 i) mod 30 a multiple of 3, so w is at most 42 and the drift
// 60 * 42 = 2,520, short of 60 * 44.
TEST(CardLayoutTest, TheLongestDriftsAtTheEnd) {
    uint32_t widest = 0;  // a generator state whose next draw is 5 mod 6
    for (csrand(widest); crand() % 6 != 5; csrand(++widest)) {
    }
    float longestSideways = 0, longestUpDown = 0;
    for (int32_t order3 = 0; order3 < 600; ++order3)
        for (int32_t i = 0; i < kShapeCount; ++i) {
            csrand(widest);
            const ShapeSeeds s = shapeSeeds(1, 0, order3, 0);
            const CardsScene::Card card = CardsScene::layoutCard(i, 1.0f, s);
            const ShapePlace place = placeShape(i, s);
            longestSideways = std::fmax(longestSideways, std::fabs(card.x - place.x));
            longestUpDown = std::fmax(longestUpDown, std::fabs(card.y - place.y));
        }
    EXPECT_EQ(longestSideways, 2520.0f);
    EXPECT_EQ(longestUpDown, 16016.0f);
}

TEST(CardLayoutTest, TextureCoordinatesBySignAndTens) {
    struct Case {
        int32_t i;
        float a, b;
    };
    // k = i mod 10, sign +1 for odd i: a = sign (0.05 k + 0.35), b = sign (0.5 k + 0.35).
    const Case cases[] = {{0, -0.35f, -0.35f}, {1, 0.4f, 0.85f}, {9, 0.8f, 4.85f},
                          {10, -0.35f, -0.35f}, {13, 0.5f, 1.85f}, {24, -0.55f, -2.35f}};
    for (const Case& c : cases) {
        const CardsScene::Card card = CardsScene::layoutCard(c.i, 0.0f, shapeSeeds(0, 0, 0, 0));
        EXPECT_FLOAT_EQ(card.texA, c.a) << "card " << c.i;
        EXPECT_FLOAT_EQ(card.texB, c.b) << "card " << c.i;
    }
}

// orderSeed3 mod 6: pictures 4 and 7 of set 2 with no draw, 3 or 4 and 1 or 2 with one draw, and
// the scene target with no draw.
TEST(CardTextureTest, ChoiceAndItsDraws) {
    for (int32_t order3 = 0; order3 < 12; ++order3) {
        SCOPED_TRACE(testing::Message() << "orderSeed3 " << order3);
        csrand(8);
        const int32_t draw = crand() % 2;
        csrand(8);
        const ShapeTexture choice = CardsScene::chooseTexture(order3);
        const int32_t mod6 = order3 % 6;
        EXPECT_EQ(crandState() != 8u, mod6 == 2 || mod6 == 3) << "draws taken";
        EXPECT_EQ(choice.sceneTarget, mod6 >= 4);
        const int32_t expected[4] = {4, 7, 3 + draw, 1 + draw};
        if (mod6 < 4) {
            EXPECT_EQ(choice.index, expected[mod6]);
        }
    }
}

class CardsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openFlatSceneGL()) << "no headless GL context on Mesa";
        glViewport(0, 0, kWindowWidth, kWindowHeight);  // one pixel a unit of the 800 x 600 space
        glLineWidth(1.0f);
        glEnable(GL_TEXTURE_2D);
        appState.orderSeed1 = 7727;
        appState.orderSeed2 = 4135;
        appState.orderSeed3 = 8802;  // mod 6 = 0: picture 4 of set 2, no draw
        appState.runSeed1 = 16716;
    }
};

// With these seeds card 1 lies inside the window and no later card comes near it. Its quad carries
// (a, a) at the bottom left, (0, b) at the bottom right, (0, 0) at the top right and (a, 0) at the
// top left, with a = 0.4 and b = 0.85; its outline is white around it.
TEST_F(CardsSceneTest, CardCornersCarryTheirTextureCoordinatesInsideAWhiteOutline) {
    const ShapeSeeds s = currentShapeSeeds();
    csrand(1234);
    CardsScene::Card cards[kShapeCount];
    for (int32_t i = 0; i < kShapeCount; ++i) cards[i] = CardsScene::layoutCard(i, 0.0f, s);
    const CardsScene::Card& card = cards[1];
    const int left = static_cast<int>(card.x) - card.halfWidth, right = static_cast<int>(card.x) + card.halfWidth;
    const int bottom = static_cast<int>(card.y) - card.halfHeight, top = static_cast<int>(card.y) + card.halfHeight;
    ASSERT_TRUE(left > 3 && right < kWindowWidth - 3 && bottom > 3 && top < kWindowHeight - 3);
    for (int32_t j = 2; j < kShapeCount; ++j) {
        const CardsScene::Card& other = cards[j];
        const bool apart = other.x + other.halfWidth < left - 3 || other.x - other.halfWidth > right + 3 ||
                           other.y + other.halfHeight < bottom - 3 || other.y - other.halfHeight > top + 3;
        ASSERT_TRUE(apart) << "card " << j << " covers card 1";
    }

    clearWindow(0.0f);
    setUpFrameMatrices();
    csrand(1234);
    CardsScene::draw(0.0f);

    // The pixels just inside each corner (clear of the outline) sample within a few texels of the
    // corner's coordinate; where a corner's coordinate is 0 only the wrap-free side is read.
    const Colour bottomLeft = pixelAt(left + 1, bottom + 1);
    EXPECT_NEAR(bottomLeft.r, sampledTexel(0.4f), 12.0f);
    EXPECT_NEAR(bottomLeft.g, sampledTexel(0.4f), 12.0f);
    EXPECT_NEAR(pixelAt(right - 2, bottom + 1).g, sampledTexel(0.85f), 12.0f);
    EXPECT_NEAR(pixelAt(left + 1, top - 2).r, sampledTexel(0.4f), 12.0f);
    const Colour topRight = pixelAt(right - 2, top - 2);
    EXPECT_LT(topRight.r, 12.0f);
    EXPECT_LT(topRight.g, 12.0f);
    const int midX = static_cast<int>(card.x), midY = static_cast<int>(card.y);
    EXPECT_NEAR(pixelAt(midX, midY).b, standInBlue(2, 4), 1.0f);

    // The outline: white on the card's edge, whichever of the two pixel rows or columns the line
    // rasterises into.
    auto white = [](Colour c) { return c.r == 255 && c.g == 255 && c.b == 255; };
    EXPECT_TRUE(white(pixelAt(midX, bottom)) || white(pixelAt(midX, bottom - 1))) << "bottom edge";
    EXPECT_TRUE(white(pixelAt(midX, top)) || white(pixelAt(midX, top - 1))) << "top edge";
    EXPECT_TRUE(white(pixelAt(left, midY)) || white(pixelAt(left - 1, midY))) << "left edge";
    EXPECT_TRUE(white(pixelAt(right, midY)) || white(pixelAt(right - 1, midY))) << "right edge";
    EXPECT_FALSE(white(pixelAt(midX, midY)));
    const Colour outside = pixelAt(right + 2, midY);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0.0f);
}

// Case 4 and 5 texture the cards with the scene target itself.
TEST_F(CardsSceneTest, SeedCasesFourAndFiveUseTheSceneTarget) {
    appState.orderSeed3 = 8802 + 4;
    clearWindow(0.0f);
    setUpFrameMatrices();
    CardsScene::draw(0.0f);
    const ShapePlace place = placeShape(1, currentShapeSeeds());
    EXPECT_NEAR(pixelAt(static_cast<int>(place.x), static_cast<int>(place.y)).b, kSceneTargetBlue, 1.0f);
}

// Blending off, texturing on, both matrices as found (a modelview that is not the identity too).
TEST_F(CardsSceneTest, LeavesBlendingOffTexturingOnAndTheMatricesAsFound) {
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    expectMatricesAsFound([] { CardsScene::draw(0.5f); });
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_TRUE(enabled(GL_TEXTURE_2D));
}

// The lab with the real textures at 1024 x 1024 (1.28 pixels a unit across, 1.71 up): card 1 of
// the seeds above is textured inside and the white target shows around it.
TEST(CardsSceneLabTest, TheIsolatedCardIsTexturedWhereTheLayoutPutsIt) {
    const LabRun run = runSceneLab("cards", {"--progress", "0", "--order-seeds", "7727,4135,8802", "--run-seeds",
                                             "16716,1,1", "--rand-seed", "1234"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    const LabPicture& picture = run.frames[0];
    csrand(1234);
    CardsScene::layoutCard(0, 0.0f, shapeSeeds(7727, 4135, 8802, 16716));
    const CardsScene::Card card = CardsScene::layoutCard(1, 0.0f, shapeSeeds(7727, 4135, 8802, 16716));
    auto column = [&](float x) { return static_cast<int>(x * picture.width / 800); };
    auto row = [&](float y) { return picture.height - 1 - static_cast<int>(y * picture.height / 600); };
    const int left = column(card.x - card.halfWidth), right = column(card.x + card.halfWidth);
    const int top = row(card.y + card.halfHeight), bottom = row(card.y - card.halfHeight);
    auto white = [&](int x, int y) {
        const uint8_t* p = picture.at(x, y);
        return isWhite(p);
    };
    int inside = 0, whiteInside = 0;
    for (int y = top + 4; y <= bottom - 4; ++y)
        for (int x = left + 4; x <= right - 4; ++x, ++inside) whiteInside += white(x, y);
    EXPECT_LT(whiteInside, inside / 10) << "card 1 is not textured";
    for (int x = left; x <= right; ++x) {
        EXPECT_TRUE(white(x, top - 3)) << x;
        EXPECT_TRUE(white(x, bottom + 3)) << x;
    }
}

}  // namespace
}  // namespace vesk
