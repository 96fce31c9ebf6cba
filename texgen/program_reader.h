// ProgramReader: reads a texture program's bytes and can never run past their end; a read beyond
// the end yields 0 and marks the reader as overrun, which the interpreter treats as a cut-short
// operation.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

class ProgramReader {
public:
    ProgramReader(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(length) {}

    uint8_t readByte();
    // Little-endian.
    uint16_t readU16();
    // Bytes up to and including a zero byte, or 255 bytes when no zero byte comes first.
    std::string readString();
    // Nibbles come in pairs stored in one byte: the first call reads the byte and returns its
    // high nibble, the second returns the low nibble of that byte without reading.
    uint8_t readNibble();

    uint32_t position() const { return position_; }
    uint32_t length() const { return length_; }
    bool atEnd() const { return position_ >= length_; }
    bool overrun() const { return overrun_; }

private:
    const uint8_t* bytes_;
    uint32_t length_;
    uint32_t position_ = 0;
    bool overrun_ = false;
    bool nibblePending_ = false;
    uint8_t nibbleByte_ = 0;
};

}  // namespace vesk
