// The texture-program interpreter: the operand layouts, the per-operation steps (render,
// composite, Texture refresh, map kept, palette not kept) and hostile program bytes.
#include "texgen/generators.h"
#include "texgen/interpreter.h"
#include "texgen/texture_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vesk {
namespace {

class InterpreterTest : public ::testing::Test {
protected:
    std::unique_ptr<LayerSet> layers = std::make_unique<LayerSet>();
    std::unique_ptr<TextureSet> set = std::make_unique<TextureSet>();

    void SetUp() override {
        for (Texture& t : set->textures) t.allocate(256, 256);
    }
    void run(const std::vector<uint8_t>& program) {
        executeTextureProgram(program.data(), static_cast<uint32_t>(program.size()), *layers, *set);
    }
    const Texture& texture(int i) const { return set->textures[static_cast<size_t>(i)]; }
    bool textureIs(int i, uint32_t word) const {
        return std::all_of(texture(i).pixels, texture(i).pixels + 65536, [&](uint32_t p) { return p == word; });
    }
    std::vector<uint32_t> pixelsOf(int i) const { return {texture(i).pixels, texture(i).pixels + 65536}; }
    static uint32_t grey(int v) { return static_cast<uint32_t>(v) * 0x010101u; }
};

TEST(ProgramReader, ReadsBytesWordsStringsAndNibblePairsWithoutRunningPastTheEnd) {
    const uint8_t bytes[] = {0x34, 0x12, 0xAB, 'h', 'i', 0, 9, 'x', 'y'};
    ProgramReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.readU16(), 0x1234);
    EXPECT_EQ(reader.readNibble(), 0xA);
    EXPECT_EQ(reader.readNibble(), 0xB);  // the same byte, not read again
    EXPECT_EQ(reader.position(), 3u);
    EXPECT_EQ(reader.readString(), std::string("hi", 3));
    EXPECT_EQ(reader.readByte(), 9);
    EXPECT_FALSE(reader.overrun());
    EXPECT_EQ(reader.readString(), "xy");  // no zero byte before the end
    EXPECT_TRUE(reader.overrun());
    EXPECT_EQ(reader.readByte(), 0);
    EXPECT_EQ(reader.position(), sizeof bytes);
}

TEST(ProgramReader, StringsStopAfter255BytesWithoutAZero) {
    std::vector<uint8_t> bytes(300, 'a');
    ProgramReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(reader.readString().size(), 255u);
    EXPECT_EQ(reader.position(), 255u);
    EXPECT_FALSE(reader.overrun());
}

// Every opcode's operand layout: the bytes one operation takes, header included.
TEST(ReadOperation, ConsumesTheOperandsOfEachOpcode) {
    struct Case {
        uint8_t opcode;
        uint32_t size;
    };
    const Case cases[] = {
        {0, 5},  {1, 6},  {2, 11}, {3, 5},  {4, 3},  {5, 4},  {6, 5},  {7, 4},  {8, 11}, {9, 7},
        {10, 5}, {25, 6}, {26, 6}, {27, 6}, {28, 3}, {30, 5}, {35, 5}, {36, 5}, {37, 9}, {39, 4},
        {40, 5}, {41, 4}, {42, 3}, {50, 3}, {51, 4}, {100, 4}, {101, 5}, {12, 3}, {29, 3}, {255, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(40, 1);
        bytes[0] = c.opcode;
        ProgramReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        Operation op;
        ASSERT_TRUE(readOperation(reader, op)) << int(c.opcode);
        EXPECT_EQ(reader.position(), c.size) << "opcode " << int(c.opcode);
    }
    // Opcode 11 ends its ignored operands with a string: 8 bytes of words, "ab\0", 3 bytes.
    const uint8_t passThrough11[] = {11, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b', 0, 1, 2, 3};
    ProgramReader reader(passThrough11, sizeof passThrough11);
    Operation op;
    ASSERT_TRUE(readOperation(reader, op));
    EXPECT_EQ(reader.position(), sizeof passThrough11);
}

TEST(ReadOperation, KeepsNibblePairsHighFirst) {
    const uint8_t bytes[] = {10, 2, 3, 77, 0x84};
    ProgramReader reader(bytes, sizeof bytes);
    Operation op;
    ASSERT_TRUE(readOperation(reader, op));
    EXPECT_EQ(op.opcode, 10);
    EXPECT_EQ(op.layer, 2);
    EXPECT_EQ(op.mode, 3);
    EXPECT_EQ(op.operand[0], 77);
    EXPECT_EQ(op.operand[1], 8);
    EXPECT_EQ(op.operand[2], 4);
}

// Opcode, layer and mode of every operation, as the programs are meant to decode.
struct Decoded {
    std::vector<int> opcodes, layers, modes;
};

TEST(EmbeddedPrograms, ParseExactlyToTheirLengthsAndOperations) {
    const uint32_t lengths[] = {32, 56, 84, 122};
    const Decoded expected[] = {
        {{7, 7, 7, 7, 5, 5, 5, 5}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{9, 9, 9, 9, 9, 9, 9, 9}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{3, 10, 3, 5, 3, 10, 10, 3, 5, 3, 10, 3, 3, 3, 5, 5, 5, 7},
         {0, 0, 1, 1, 2, 2, 0, 3, 3, 4, 4, 5, 6, 7, 5, 6, 7, 7},
         {0, 1, 0, 3, 0, 3, 3, 0, 3, 0, 3, 0, 0, 0, 3, 3, 3, 3}},
        {{3, 3, 3, 3, 3, 6, 6, 6, 6, 6, 6, 7, 9, 101, 9, 6, 3, 3, 3, 41, 41, 41, 41, 41, 41},
         {0, 1, 3, 2, 4, 2, 1, 0, 3, 0, 1, 3, 3, 4, 2, 2, 7, 5, 6, 5, 6, 7, 7, 5, 6},
         {0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (int number = 1; number <= 4; ++number) {
        const ProgramBytes program = embeddedTextureProgram(number);
        ASSERT_EQ(program.length, lengths[number - 1]) << "program " << number;
        ProgramReader reader(program.bytes, program.length);
        Decoded decoded;
        while (!reader.atEnd()) {
            Operation op;
            ASSERT_TRUE(readOperation(reader, op)) << "program " << number << " cut short";
            decoded.opcodes.push_back(op.opcode);
            decoded.layers.push_back(op.layer);
            decoded.modes.push_back(op.mode);
        }
        EXPECT_EQ(reader.position(), program.length) << "program " << number;
        EXPECT_EQ(decoded.opcodes, expected[number - 1].opcodes) << "program " << number;
        EXPECT_EQ(decoded.layers, expected[number - 1].layers) << "program " << number;
        EXPECT_EQ(decoded.modes, expected[number - 1].modes) << "program " << number;
    }
    // Program 4's BlendLayer: layer 4, Multiply, from layer 3 at 179.
    const ProgramBytes program4 = embeddedTextureProgram(4);
    ProgramReader reader(program4.bytes + 66, program4.length - 66);
    Operation op;
    ASSERT_TRUE(readOperation(reader, op));
    EXPECT_EQ(op.opcode, 101);
    EXPECT_EQ(op.layer, 4);
    EXPECT_EQ(op.mode, 3);
    EXPECT_EQ(op.operand[0], 3);
    EXPECT_EQ(op.operand[1], 179);
}

TEST_F(InterpreterTest, AnEmptyProgramLeavesTheTexturesOpaqueBlack) {
    run({});
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(textureIs(i, opaqueBlack)) << i;
}

TEST_F(InterpreterTest, APassThroughOnAFreshLayerIsBlackWithAlphaZero) {
    run({3, 5, 0, 200, 10});
    EXPECT_TRUE(textureIs(5, 0));
    for (int i = 0; i < 8; ++i) {
        if (i != 5) {
            EXPECT_TRUE(textureIs(i, opaqueBlack)) << i;
        }
    }
}

TEST_F(InterpreterTest, NormalAtFullAmountStoresTheMapDividedBy256) {
    // SinePlasma with no frequency: every cell is the constant of its phases.
    run({9, 2, 0, 0, 0, 0, 0});  // cells 128
    EXPECT_TRUE(textureIs(2, grey(127)));
    run({9, 2, 0, 0, 0, 1, 2});  // cells 239
    EXPECT_TRUE(textureIs(2, grey(238)));
    EXPECT_TRUE(std::all_of(layers->layers[2].map.cells.begin(), layers->layers[2].map.cells.end(),
                            [](uint8_t v) { return v == 239; }));
    // 255 is stored as 254: a white map from Spots with count 0.
    run({1, 3, 0, 1, 0, 4});
    EXPECT_TRUE(textureIs(3, grey(254)));
}

TEST_F(InterpreterTest, TextureWordsAreRedGreenBlueWithAlphaZero) {
    // ScaleRgb (255, 0, 64) on a map of 128s: red 255, green 0, blue 64, then * 255 >> 8.
    run({9, 1, 0, 0, 0, 0, 0});  // map 128 everywhere
    run({25, 1, 0, 255, 0, 64});
    const uint32_t word = texture(1).pixels[1234];
    EXPECT_EQ(word & 0xFF, 254u);
    EXPECT_EQ((word >> 8) & 0xFF, 0u);
    EXPECT_EQ((word >> 16) & 0xFF, 63u);
    EXPECT_EQ(word >> 24, 0u);
}

TEST_F(InterpreterTest, APaletteChangeColoursOnlyItsOwnOperation) {
    run({9, 0, 0, 0, 0, 0, 0});  // map 128
    run({28, 0, 0});             // Invert: 127, stored as 126
    EXPECT_TRUE(textureIs(0, grey(126)));
    run({3, 0, 0, 0, 0});        // the grey ramp again: 128 -> 127
    EXPECT_TRUE(textureIs(0, grey(127)));
    EXPECT_EQ(layers->layers[0].palette, greyRamp());
}

TEST_F(InterpreterTest, MapsPersistAcrossProgramsAndImagesBlend) {
    run({7, 4, 0, 0});  // Noise seed 0 into layer 4
    ByteMap expected(8, 8);
    noise(expected, 0);
    EXPECT_EQ(layers->layers[4].map.cells, expected.cells);
    EXPECT_EQ(texture(4).pixels[0], grey(0x26 * 255 >> 8));
    // A later program's pass-through with Add sees the same map and adds its picture.
    const auto before = pixelsOf(4);
    run({6, 4, 1, 45, 15});
    const auto after = pixelsOf(4);
    for (size_t i : {size_t{0}, size_t{999}, size_t{65535}}) {
        const int v = expected.cells[i];
        const int d = v * 255 >> 8;
        const int r = std::min(d + v, 255);  // Add: the image so far plus the map's grey
        EXPECT_EQ(after[i], grey(r * 255 >> 8)) << i;
        EXPECT_EQ(before[i], grey(d));
    }
}

TEST_F(InterpreterTest, CopyAndBlendLayerChangeOnlyTheTargetImage) {
    run({7, 1, 0, 3});   // noise in layer 1
    run({9, 2, 0, 0, 0, 0, 0});  // 128s in layer 2
    const auto map1 = layers->layers[1].map.cells;
    const auto map2 = layers->layers[2].map.cells;
    run({100, 2, 0, 1});  // layer 1's picture onto layer 2
    EXPECT_EQ(layers->layers[1].map.cells, map1);
    EXPECT_EQ(layers->layers[2].map.cells, map2);
    const uint32_t n = layers->layers[1].image.cells[500].red;
    EXPECT_EQ(texture(2).pixels[500], grey(static_cast<int>(n) * 255 >> 8));

    // BlendLayer with itself, Normal, 255: one step in 256 darker.
    const auto before = pixelsOf(1);
    run({101, 1, 0, 1, 255});
    const auto after = pixelsOf(1);
    for (size_t i : {size_t{0}, size_t{4242}}) {
        EXPECT_EQ(after[i], grey(static_cast<int>(before[i] & 0xFF) * 255 >> 8)) << i;
    }
    // BlendLayer at amount 0 keeps (255 - 0) / 256 of the destination.
    run({101, 2, 0, 1, 0});
    EXPECT_EQ(texture(2).pixels[500], grey((static_cast<int>(n) * 255 >> 8) * 255 >> 8));
}

TEST_F(InterpreterTest, UnknownOpcodesSkipTheirHeaderAndStillRefreshTheTexture) {
    run({12, 6, 0, 7, 7, 0, 9});  // opcode 12 is unknown; then Noise seed 9 into layer 7
    EXPECT_TRUE(textureIs(6, 0x00000000));  // refreshed from the black image, alpha 0
    ByteMap expected(8, 8);
    noise(expected, 9);
    EXPECT_EQ(layers->layers[7].map.cells, expected.cells);
}

TEST_F(InterpreterTest, DisplaceClampsItsSourceLayer) {
    run({7, 7, 0, 1});                // layer 7: noise
    run({1, 3, 0, 0, 0, 0});          // layer 3: all 255
    run({7, 0, 0, 2});                // layer 0: noise to move
    const auto original = layers->layers[0].map.cells;
    run({35, 0, 0, 200, 255});        // source 200 clamps to layer 7
    const auto byLayer7 = layers->layers[0].map.cells;
    layers->layers[0].map.cells = original;
    run({35, 0, 0, 7, 255});
    EXPECT_EQ(layers->layers[0].map.cells, byLayer7);
    EXPECT_NE(byLayer7, original);
}

// Hostile bytes: out-of-range layers, operations cut short, Tile beyond the map. None may touch
// memory outside a buffer (the sanitizer build runs these), and each has a defined outcome.
TEST_F(InterpreterTest, OperationsNamingALayerOutside0To7AreSkipped) {
    const std::vector<std::vector<uint8_t>> programs = {
        {7, 8, 0, 1},             // target 8
        {7, 255, 0, 1},           // target 255
        {100, 3, 0, 8},           // CopyLayer from 8
        {101, 3, 0, 200, 128},    // BlendLayer from 200
        {12, 9, 0},               // unknown opcode on layer 9
        {28, 128, 0},             // palette operation on layer 128
    };
    for (const auto& program : programs) {
        run(program);
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(textureIs(i, opaqueBlack)) << "program starting " << int(program[0]);
    }
    // The operation after a skipped one still runs.
    run({7, 8, 0, 1, 7, 2, 0, 0});
    ByteMap expected(8, 8);
    noise(expected, 0);
    EXPECT_EQ(layers->layers[2].map.cells, expected.cells);
}

TEST_F(InterpreterTest, AnOperationCutShortIsNotRun) {
    const ProgramBytes program1 = embeddedTextureProgram(1);
    executeTextureProgram(program1.bytes, 31, *layers, *set);  // the last FractalNoise lacks its seed
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(textureIs(i, opaqueBlack)) << i;
    EXPECT_TRUE(textureIs(7, opaqueBlack));

    const std::vector<std::vector<uint8_t>> cutShort = {
        {7}, {7, 1}, {7, 1, 0}, {9, 1, 0, 1, 2, 3}, {2, 1, 0, 1, 2, 3, 4, 5, 6, 7}, {10, 1, 0, 5},
        {11, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b'}, {11, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2},
        {37, 1, 0, 1, 2, 3, 4, 5}, {51, 1, 0}, {101, 1, 0, 2}, {35, 1, 0, 2},
    };
    const auto pixelsBefore = pixelsOf(1);
    const auto mapBefore = layers->layers[1].map.cells;
    for (const auto& program : cutShort) {
        run(program);
        EXPECT_EQ(pixelsOf(1), pixelsBefore) << "program of " << program.size() << " bytes from opcode " << int(program[0]);
        EXPECT_EQ(layers->layers[1].map.cells, mapBefore);
    }
}

// A program cut anywhere gives what it gives cut at the last whole operation before that point.
TEST(InterpreterPrefixes, APrefixRunsItsWholeOperationsOnly) {
    auto outcome = [](const ProgramBytes& program, uint32_t length) {
        auto layers = std::make_unique<LayerSet>();
        auto set = std::make_unique<TextureSet>();
        for (Texture& t : set->textures) t.allocate(256, 256);
        executeTextureProgram(program.bytes, length, *layers, *set);
        std::vector<uint32_t> words;
        for (const Texture& t : set->textures) words.insert(words.end(), t.pixels, t.pixels + 65536);
        for (const Layer& layer : layers->layers) words.insert(words.end(), layer.map.cells.begin(), layer.map.cells.end());
        return words;
    };
    for (int number = 1; number <= 4; ++number) {
        const ProgramBytes program = embeddedTextureProgram(number);
        std::vector<uint32_t> boundaries = {0};
        ProgramReader reader(program.bytes, program.length);
        Operation op;
        while (!reader.atEnd() && readOperation(reader, op)) boundaries.push_back(reader.position());
        for (uint32_t length = 3; length < program.length; length += 13) {
            const uint32_t whole = *(std::upper_bound(boundaries.begin(), boundaries.end(), length) - 1);
            if (whole == length) continue;
            EXPECT_EQ(outcome(program, length), outcome(program, whole)) << "program " << number << " cut at " << length;
        }
    }
}

TEST_F(InterpreterTest, TileBeyondTheMapClampsToOneBlock) {
    run({7, 1, 0, 4});  // noise
    long sum = 0;
    for (uint8_t v : layers->layers[1].map.cells) sum += v;
    run({51, 1, 0, 0xFF});  // 2^15 x 2^15 blocks on a 256 map: one block, the map's average
    const auto average = static_cast<uint8_t>(sum / 65536);
    const auto& cells = layers->layers[1].map.cells;
    EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [&](uint8_t v) { return v == average; }));
    EXPECT_TRUE(textureIs(1, grey(average * 255 >> 8)));
}

TEST_F(InterpreterTest, TexturesOfAnotherSizeAreLeftAlone) {
    TextureSet small;
    for (Texture& t : small.textures) t.allocate(128, 128);
    const std::vector<uint8_t> program = {7, 0, 0, 1};
    executeTextureProgram(program.data(), static_cast<uint32_t>(program.size()), *layers, small);
    EXPECT_TRUE(std::all_of(small.textures[0].pixels, small.textures[0].pixels + 128 * 128,
                            [](uint32_t p) { return p == opaqueBlack; }));
    TextureSet unallocated;
    executeTextureProgram(program.data(), static_cast<uint32_t>(program.size()), *layers, unallocated);
    EXPECT_EQ(unallocated.textures[0].pixels, nullptr);
}

}  // namespace
}  // namespace vesk
