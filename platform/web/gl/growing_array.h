// A growing array of plain records for the layer's per-vertex paths: append() hands out the next
// element uninitialised (the caller writes every field), and clearing keeps the storage, so a frame's
// batch reuses the memory of the last one without a size check and a zero-fill per vertex.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace vesk::webgl {

template <typename T>
class GrowingArray {
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");

public:
    T& append() {
        if (count_ == capacity_) grow(count_ + 1);
        return data_[count_++];
    }
    T* appendMany(size_t n) {  // n elements at the end, uninitialised
        if (count_ + n > capacity_) grow(count_ + n);
        T* first = data_.get() + count_;
        count_ += n;
        return first;
    }
    void push_back(const T& value) { append() = value; }
    void clear() { count_ = 0; }
    // Drops the first n elements, moving the rest to the front.
    void dropFront(size_t n) {
        std::memmove(data_.get(), data_.get() + n, (count_ - n) * sizeof(T));
        count_ -= n;
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + count_; }

private:
    void grow(size_t needed) {
        size_t capacity = capacity_ ? capacity_ * 2 : 1024;
        while (capacity < needed) capacity *= 2;
        std::unique_ptr<T[]> bigger(new T[capacity]);
        if (count_) std::memcpy(bigger.get(), data_.get(), count_ * sizeof(T));
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> data_;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

}  // namespace vesk::webgl
