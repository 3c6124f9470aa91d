#pragma once
// FNV-1a, 64 bits: enough to tell a changed byte from what was written, and to name a text by its
// contents the same way at every start.

#include <cstdint>
#include <string_view>

namespace core {

class Fnv1a {
public:
    Fnv1a& add(std::string_view bytes) {
        for (const char c : bytes)
            addByte(static_cast<unsigned char>(c));
        return *this;
    }
    // The number's eight bytes, lowest first.
    Fnv1a& addNumber(std::uint64_t value) {
        for (int i = 0; i < 8; ++i)
            addByte((value >> (8 * i)) & 0xff);
        return *this;
    }
    std::uint64_t value() const { return hash_; }

private:
    void addByte(std::uint64_t byte) {
        hash_ ^= byte;
        hash_ *= kPrime;
    }
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace core
