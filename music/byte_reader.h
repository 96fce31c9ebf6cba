// A little-endian reader over a byte buffer that cannot run past the end: reads beyond it fail and
// leave the destination zero, and the reader remembers that it ran short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vesk {

// Unaligned little-endian fields for on-disk structs, whatever the host's byte order.
struct Le16 {
    uint8_t bytes[2];
    uint16_t value() const { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
};
struct Le32 {
    uint8_t bytes[4];
    uint32_t value() const {
        return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
               (uint32_t{bytes[3]} << 24);
    }
};
static_assert(sizeof(Le16) == 2 && sizeof(Le32) == 4, "on-disk fields carry no padding");

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t sizeBytes) : data_(data), size_(sizeBytes) {}

    size_t position() const { return position_; }
    size_t size() const { return size_; }
    size_t remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    // True once any read or seek asked for bytes the buffer does not have.
    bool ranShort() const { return ranShort_; }

    // Moves to an absolute offset, stopping at the end; only a read that then finds too few bytes
    // counts as running short.
    void seek(uint64_t offset) { position_ = offset > size_ ? size_ : static_cast<size_t>(offset); }
    void skip(uint64_t bytes) { seek(uint64_t{position_} + bytes); }

    // Copies `bytes` bytes; when fewer are left, copies none, zero-fills and marks the reader short.
    bool read(void* destination, size_t bytes) {
        if (bytes > remaining()) {
            std::memset(destination, 0, bytes);
            ranShort_ = true;
            position_ = size_;
            return false;
        }
        std::memcpy(destination, data_ + position_, bytes);
        position_ += bytes;
        return true;
    }

    template <typename T>
    bool readStruct(T& record) {
        return read(&record, sizeof(T));
    }

    uint8_t u8() {
        uint8_t value = 0;
        read(&value, 1);
        return value;
    }
    uint16_t u16() {
        Le16 field{};
        read(&field, sizeof field);
        return field.value();
    }
    uint32_t u32() {
        Le32 field{};
        read(&field, sizeof field);
        return field.value();
    }

    // Direct view of the next `bytes` bytes, or null when fewer are left.
    const uint8_t* view(size_t bytes) const { return bytes <= remaining() ? data_ + position_ : nullptr; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool ranShort_ = false;
};

}  // namespace vesk
