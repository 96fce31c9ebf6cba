// Bounds-checked reading of texture program bytes.
#include "texgen/program_reader.h"

namespace vesk {

uint8_t ProgramReader::readByte() {
    if (position_ >= length_) {
        // The flag is never cleared, so a caller can read a whole operation and check once at the
        // end.
        overrun_ = true;
        return 0;
    }
    return bytes_[position_++];
}

uint16_t ProgramReader::readU16() {
    // Separate statements fix the read order, which a single expression would leave unspecified.
    const uint8_t low = readByte();
    const uint8_t high = readByte();
    return static_cast<uint16_t>(low | (high << 8));
}

std::string ProgramReader::readString() {
    std::string text;
    for (int i = 0; i < 255; ++i) {
        const uint8_t c = readByte();
        // Checked before appending, so the 0 returned past the end never enters the text.
        if (overrun_) break;
        text.push_back(static_cast<char>(c));
        if (c == 0) break;
    }
    return text;
}

uint8_t ProgramReader::readNibble() {
    if (nibblePending_) {
        nibblePending_ = false;
        return nibbleByte_ & 0x0F;
    }
    nibbleByte_ = readByte();
    nibblePending_ = true;
    return nibbleByte_ >> 4;
}

}  // namespace vesk
