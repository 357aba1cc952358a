#include "model/utf8_cut.h"

namespace {
bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
}  // namespace

std::string_view CutAtCharBoundary(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t cut = maxBytes;
    // A character is at most four bytes: back off over at most three
    // continuation bytes to the byte that starts the split character.
    for (int step = 0; step < 3 && cut > 0 && IsContinuationByte(text[cut]); ++step)
        --cut;
    return text.substr(0, cut);
}
