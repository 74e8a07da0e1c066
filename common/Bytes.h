#pragma once
// Little-endian field-by-field encoding of the two binary files. A reader past the end of
// the bytes yields zeros, so a missing or short file reads as zeros for its missing fields.

#include <cstdint>
#include <cstring>
#include <vector>

namespace common {

class ByteWriter {
  public:
    void I16(int16_t v) { Unsigned(static_cast<uint16_t>(v), 2); }
    void I32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Unsigned(u, 4);
    }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        Unsigned(u, 8);
    }
    // The field's form by its type, for records written from a list of fields.
    void Put(int16_t v) { I16(v); }
    void Put(int32_t v) { I32(v); }
    void Put(float v) { F32(v); }
    void Put(double v) { F64(v); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    void Unsigned(uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

class ByteReader {
  public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    int16_t I16() { return static_cast<int16_t>(Unsigned(2)); }
    int32_t I32() { return static_cast<int32_t>(Unsigned(4)); }
    float F32() {
        uint32_t u = static_cast<uint32_t>(Unsigned(4));
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    double F64() {
        uint64_t u = Unsigned(8);
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    void Get(int16_t& v) { v = I16(); }
    void Get(int32_t& v) { v = I32(); }
    void Get(float& v) { v = F32(); }
    void Get(double& v) { v = F64(); }

  private:
    // A field only partly present reads as 0, like a field wholly missing.
    uint64_t Unsigned(int width) {
        uint64_t v = 0;
        bool complete = offset_ + static_cast<size_t>(width) <= bytes_.size();
        for (int i = 0; i < width; ++i, ++offset_) {
            if (complete) v |= static_cast<uint64_t>(bytes_[offset_]) << (8 * i);
        }
        return v;
    }
    const std::vector<uint8_t>& bytes_;
    size_t offset_ = 0;
};

}  // namespace common
