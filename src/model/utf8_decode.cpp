#include "model/utf8_decode.h"

#include <cstdint>
#include <cstring>

std::size_t NextNonAscii(std::string_view text, std::size_t from)
{
    // Eight bytes at a time while they are all ASCII.
    constexpr std::uint64_t kTopBits = 0x8080'8080'8080'8080ULL;
    for (; from + sizeof kTopBits <= text.size(); from += sizeof kTopBits) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + from, sizeof word);
        if (word & kTopBits)
            break;
    }
    for (; from < text.size(); ++from) {
        if (static_cast<unsigned char>(text[from]) >= 0x80)
            return from;
    }
    return text.size();
}

char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byteAt = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The sequence's length, the bits of its lead byte that belong to the
    // code point, and the smallest code point it may encode.
    struct Sequence {
        std::size_t length = 0;
        unsigned char leadBits = 0;
        char32_t smallest = 0;
    } sequence;
    if (lead >= 0xC2 && lead <= 0xDF)
        sequence = {2, 0x1F, 0x80};
    else if (lead >= 0xE0 && lead <= 0xEF)
        sequence = {3, 0x0F, 0x800};
    else if (lead >= 0xF0 && lead <= 0xF4)
        sequence = {4, 0x07, 0x10000};
    const std::size_t length = sequence.length;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacementCharacter;
    }
    char32_t codePoint = lead & sequence.leadBits;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byteAt(at + k);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacementCharacter;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < sequence.smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++at;
        return kReplacementCharacter;
    }
    at += length;
    return codePoint;
}

std::size_t EncodeUtf8(char32_t codePoint, char* out)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) {
        out[0] = byte(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = byte(0xC0 | (codePoint >> 6));
        out[1] = byte(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = byte(0xE0 | (codePoint >> 12));
        out[1] = byte(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = byte(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (codePoint >> 18));
    out[1] = byte(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = byte(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = byte(0x80 | (codePoint & 0x3F));
    return 4;
}
