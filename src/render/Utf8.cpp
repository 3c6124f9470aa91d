/*
 * Turns UTF-8 bytes into code points, one sequence at a time: the lead byte gives the length, the
 * following bytes add six bits each, and the result is checked before it is kept.
 */
#include "render/Utf8.hpp"

namespace render {
namespace {

// Bytes after the lead have the form 10xxxxxx.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        char32_t least = 0; // overlong forms are malformed
        if (c < 0x80) {
            length = 1;
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
            least = 0x10000;
        }
        // A byte that cannot lead leaves length at 0, and a sequence cut off by the end of the
        // text fails before it is read.
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = continuation(next);
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogates and values past U+10FFFF are refused too. The bytes C0 80 give 0, below the
        // least 0x80, and so count as malformed.
        ok = ok && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        out.push_back(ok ? code : kReplacementCharacter);
        i += ok ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

} // namespace render
