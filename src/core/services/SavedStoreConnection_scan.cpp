// Finding sealed values in the raw bytes of a file whose pages SQLite can no longer read: every
// record of three columns (a key, a value, its seal) whose seal matches, wherever it lies.

#include <cstdint>

#include "core/services/SavedStoreConnection.hpp"

namespace core {
namespace {

using Byte = unsigned char;

// Longer keys and texts than the game writes are not values of ours.
constexpr std::uint64_t kLongestKey = 256;
constexpr std::uint64_t kLongestText = 1 << 16;
// A record header of three columns: its own length and three serial types of 1 to 9 bytes each.
constexpr std::uint64_t kShortestHeader = 4;
constexpr std::uint64_t kLongestHeader = 28;
// SQLite's serial types: integers of 1, 2, 3, 4, 6 or 8 bytes, the constants 0 and 1, and texts of
// (type - 13) / 2 bytes.
constexpr std::uint64_t kZero = 8;
constexpr std::uint64_t kOne = 9;
constexpr std::uint64_t kFirstText = 13;

// SQLite's variable-length integer: 1 to 9 bytes, 7 bits from each but the ninth, which gives 8.
bool varint(const Byte*& p, const Byte* end, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const Byte b = *p++;
        if (i == 8) {
            out = (out << 8) | b;
            return true;
        }
        out = (out << 7) | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return true;
}

// The bytes an integer of serial type `type` takes, or -1 when it is not an integer.
int integerBytes(std::uint64_t type) {
    switch (type) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 5: return 6;
    case 6: return 8;
    case kZero:
    case kOne: return 0;
    default: return -1;
    }
}

bool isText(std::uint64_t type) { return type >= kFirstText && type % 2 == 1; }
std::uint64_t textBytes(std::uint64_t type) { return (type - kFirstText) / 2; }

std::int64_t integerAt(const Byte* p, std::uint64_t type) {
    if (type == kZero) return 0;
    if (type == kOne) return 1;
    const int n = integerBytes(type);
    std::uint64_t v = (p[0] & 0x80) ? ~std::uint64_t{0} : 0; // sign-extended, big-endian
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return static_cast<std::int64_t>(v);
}

} // namespace

std::vector<SavedRow> SavedStoreConnection::sealedRowsIn(std::string_view bytes) {
    std::vector<SavedRow> rows;
    const Byte* const begin = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = begin + bytes.size();
    for (const Byte* at = begin; at < end; ++at) {
        const Byte* p = at;
        std::uint64_t header = 0, keyType = 0, valueType = 0, sealType = 0;
        if (!varint(p, end, header) || header < kShortestHeader || header > kLongestHeader) continue;
        const Byte* const body = at + header;
        if (body > end || !varint(p, body, keyType) || !varint(p, body, valueType) || !varint(p, body, sealType) ||
            p != body)
            continue;
        if (!isText(keyType) || textBytes(keyType) > kLongestKey || integerBytes(sealType) < 0) continue;
        const bool textValue = isText(valueType);
        if (!textValue && integerBytes(valueType) < 0) continue;
        if (textValue && textBytes(valueType) > kLongestText) continue;
        const std::uint64_t keyLength = textBytes(keyType);
        const std::uint64_t valueLength = textValue ? textBytes(valueType) : integerBytes(valueType);
        const std::uint64_t sealLength = integerBytes(sealType);
        if (static_cast<std::uint64_t>(end - body) < keyLength + valueLength + sealLength) continue;
        SavedRow row;
        row.key.assign(reinterpret_cast<const char*>(body), keyLength);
        const Byte* value = body + keyLength;
        row.isText = textValue;
        if (textValue)
            row.text.assign(reinterpret_cast<const char*>(value), valueLength);
        else
            row.number = integerAt(value, valueType);
        if (integerAt(value + valueLength, sealType) == seal(row)) rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace core
