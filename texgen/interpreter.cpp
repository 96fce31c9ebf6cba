// Decoding and running texture programs.
#include "texgen/interpreter.h"

#include "texgen/blend.h"
#include "texgen/filters.h"
#include "texgen/generators.h"
#include "texgen/palette_ops.h"

#include <array>
#include <cstring>

namespace vesk {

namespace {

enum class Operand { Byte, U16, NibblePair, String };

// Reads one operand; kept ones go to operation.operand[kept...].
void readOperand(ProgramReader& reader, Operand kind, bool keep, Operation& operation, size_t& kept) {
    switch (kind) {
        case Operand::Byte: {
            const uint8_t value = reader.readByte();
            if (keep) operation.operand[kept++] = value;
            break;
        }
        case Operand::U16: reader.readU16(); break;
        case Operand::NibblePair: {
            const uint8_t high = reader.readNibble();
            const uint8_t low = reader.readNibble();
            if (keep) {
                operation.operand[kept++] = high;
                operation.operand[kept++] = low;
            }
            break;
        }
        case Operand::String: reader.readString(); break;
    }
}

void readBytes(ProgramReader& reader, int count, bool keep, Operation& operation, size_t& kept) {
    for (int i = 0; i < count; ++i) readOperand(reader, Operand::Byte, keep, operation, kept);
}

void readU16s(ProgramReader& reader, int count, Operation& operation, size_t& kept) {
    for (int i = 0; i < count; ++i) readOperand(reader, Operand::U16, false, operation, kept);
}

void runMapOperation(const Operation& op, ByteMap& map, const LayerSet& layers) {
    const auto& v = op.operand;
    switch (op.opcode) {
        case 1: spots(map, v[0], v[1], v[2]); break;
        case 5: fractalNoise(map, v[0]); break;
        case 7: noise(map, v[0]); break;
        case 9: sinePlasma(map, v[0], v[1], v[2], v[3]); break;
        case 10: valueNoise(map, v[0], v[1], v[2]); break;
        case 35: {
            // The source is the stored map, so a layer displacing itself reads its map as it
            // was before this operation.
            const int source = v[0] > 7 ? 7 : v[0];
            displace(map, layers.layers[static_cast<size_t>(source)].map, v[1]);
            break;
        }
        case 37: sineDistort(map, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case 39: twirl(map, v[0]); break;
        case 41: sineMap(map, v[0]); break;
        case 42: emboss(map); break;
        case 51: tile(map, v[0], v[1]); break;
        default: break;  // a pass-through leaves the map as it is
    }
}

void runPaletteOperation(const Operation& op, Palette& palette) {
    const auto& v = op.operand;
    switch (op.opcode) {
        case 25: scaleRgb(palette, v[0], v[1], v[2]); break;
        case 26: adjustHsv(palette, v[0], v[1], v[2]); break;
        case 27: scaleYuv(palette, v[0], v[1], v[2]); break;
        case 28: invert(palette); break;
        case 30: brightnessContrast(palette, v[0], v[1]); break;
        default: break;
    }
}

bool validLayer(uint8_t layer) { return layer < LayerSet::size; }

}  // namespace

OperationKind operationKind(uint8_t opcode) {
    switch (opcode) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
        case 35: case 36: case 37: case 39: case 40: case 41: case 42: case 50: case 51:
            return OperationKind::Map;
        case 25: case 26: case 27: case 28: case 30:
            return OperationKind::Palette;
        case 100: return OperationKind::CopyLayer;
        case 101: return OperationKind::BlendLayer;
        default: return OperationKind::Unknown;
    }
}

bool readOperation(ProgramReader& reader, Operation& operation) {
    operation = Operation{};
    operation.opcode = reader.readByte();
    operation.layer = reader.readByte();
    operation.mode = reader.readByte();
    size_t kept = 0;
    switch (operation.opcode) {
        case 0:
            readBytes(reader, 1, false, operation, kept);
            readOperand(reader, Operand::NibblePair, false, operation, kept);
            break;
        case 1: case 25: case 26: case 27: readBytes(reader, 3, true, operation, kept); break;
        case 2: case 8: readU16s(reader, 4, operation, kept); break;
        case 3: case 6: case 36: case 40: readBytes(reader, 2, false, operation, kept); break;
        case 5: case 7: case 39: case 41: case 100: readBytes(reader, 1, true, operation, kept); break;
        case 9: readBytes(reader, 4, true, operation, kept); break;
        case 10:
            readBytes(reader, 1, true, operation, kept);
            readOperand(reader, Operand::NibblePair, true, operation, kept);
            break;
        case 11:
            readU16s(reader, 4, operation, kept);
            readOperand(reader, Operand::String, false, operation, kept);
            readBytes(reader, 3, false, operation, kept);
            break;
        case 30: case 35: case 101: readBytes(reader, 2, true, operation, kept); break;
        case 37: readBytes(reader, 6, true, operation, kept); break;
        case 51: readOperand(reader, Operand::NibblePair, true, operation, kept); break;
        default: break;  // 4, 28, 42, 50 and unknown opcodes have no operands
    }
    return !reader.overrun();
}

// Both copies below run after every operation, so they move whole words: a colour is three
// bytes, and a four-byte access at each colour's offset reaches one byte into the next colour
// (a store's extra byte is overwritten by the next store). The last colour is copied bytewise so
// that nothing past the image is touched. The targets are little-endian.
void renderLayer(Layer& layer) {
    std::array<uint32_t, 256> paletteWords;
    for (size_t v = 0; v < 256; ++v) {
        const Color& c = layer.palette[v];
        paletteWords[v] = static_cast<uint32_t>(c.blue) | static_cast<uint32_t>(c.green) << 8 |
                          static_cast<uint32_t>(c.red) << 16;
    }
    const uint8_t* map = layer.map.cells.data();
    auto* image = reinterpret_cast<uint8_t*>(layer.image.cells.data());
    const uint32_t count = layer.image.cellCount;
    for (uint32_t i = 0; i + 1 < count; ++i) std::memcpy(image + 3 * static_cast<size_t>(i), &paletteWords[map[i]], 4);
    if (count > 0) layer.image.cells[count - 1] = layer.palette[map[count - 1]];
}

void copyImageToTexture(const ColorImage& image, Texture& texture) {
    if (texture.pixels == nullptr || texture.width != image.width() || texture.height != image.height()) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.cells.data());
    uint32_t* pixels = texture.pixels;
    const uint32_t count = image.cellCount;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        uint32_t word;  // blue | green << 8 | red << 16 | (next blue) << 24
        std::memcpy(&word, bytes + 3 * static_cast<size_t>(i), 4);
        pixels[i] = (word >> 16 & 0xFFu) | (word & 0xFF00u) | (word & 0xFFu) << 16;
    }
    if (count > 0) {
        const Color& c = image.cells[count - 1];
        pixels[count - 1] = static_cast<uint32_t>(c.red) | static_cast<uint32_t>(c.green) << 8 |
                            static_cast<uint32_t>(c.blue) << 16;
    }
}

void executeTextureProgram(const uint8_t* program, uint32_t length, LayerSet& layers, TextureSet& set) {
    if (program == nullptr) length = 0;
    ProgramReader reader(program, length);
    const Layer& first = layers.layers[0];
    Layer working(first.map.log2Width, first.map.log2Height);
    std::array<bool, LayerSet::size> refreshed{};
    while (!reader.atEnd()) {
        Operation op;
        if (!readOperation(reader, op)) break;  // cut short by the end of the program: not run
        if (!validLayer(op.layer)) continue;
        const OperationKind kind = operationKind(op.opcode);
        if ((kind == OperationKind::CopyLayer || kind == OperationKind::BlendLayer) && !validLayer(op.operand[0])) {
            continue;
        }
        Layer& target = layers.layers[op.layer];
        working.blendMode = op.mode;
        working.amount = 255;
        working.map.cells = target.map.cells;
        working.palette = target.palette;

        switch (kind) {
            case OperationKind::Map:
            case OperationKind::Palette:
                if (kind == OperationKind::Map) {
                    runMapOperation(op, working.map, layers);
                } else {
                    runPaletteOperation(op, working.palette);
                }
                renderLayer(working);
                composite(working.image, working.blendMode, working.amount, target.image);
                break;
            case OperationKind::CopyLayer:
            case OperationKind::BlendLayer: {
                const uint8_t amount = kind == OperationKind::CopyLayer ? 255 : op.operand[1];
                composite(layers.layers[op.operand[0]].image, op.mode, amount, target.image);
                break;
            }
            case OperationKind::Unknown: break;
        }
        refreshed[op.layer] = true;
        target.map.cells = working.map.cells;
    }
    // Texture L receives layer L's image after every operation on layer L. Nothing reads the
    // Textures while the program runs and only an operation on layer L changes its image, so
    // copying each touched layer's image once, at the end, leaves exactly the same pixels.
    for (size_t layer = 0; layer < refreshed.size(); ++layer) {
        if (refreshed[layer]) copyImageToTexture(layers.layers[layer].image, set.textures[layer]);
    }
}

}  // namespace vesk
