#include "model/visible_address.h"

#include "model/utf8_decode.h"

#include <cstdio>
#include <vector>

namespace {

bool HidesOrReorders(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x061C || codePoint == 0x200E
           || codePoint == 0x200F || codePoint == 0x2028 || codePoint == 0x2029
           || (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// One character of the address and how it shows: as its bytes, or as an
// escape of its code point or of its one byte that is no UTF-8.
struct Shown {
    std::string_view bytes;
    enum class Form { AsIs, CodePointEscape, ByteEscape } form;
    char32_t codePoint;

    std::size_t Width() const { return form == Form::AsIs ? 1 : form == Form::CodePointEscape ? 6 : 4; }

    void AppendTo(std::string& out) const
    {
        char escape[16];
        switch (form) {
        case Form::AsIs:
            out += bytes;
            return;
        case Form::CodePointEscape:
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(codePoint));
            break;
        case Form::ByteEscape:
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[0]));
            break;
        }
        out += escape;
    }
};

std::vector<Shown> ShownCharacters(std::string_view address)
{
    std::vector<Shown> shown;
    for (std::size_t at = 0; at < address.size();) {
        const std::size_t start = at;
        const char32_t codePoint = NextCodePoint(address, at);
        const std::string_view bytes = address.substr(start, at - start);
        if (codePoint == kReplacementCharacter && bytes.size() == 1)
            shown.push_back({bytes, Shown::Form::ByteEscape, codePoint});
        else if (HidesOrReorders(codePoint))
            shown.push_back({bytes, Shown::Form::CodePointEscape, codePoint});
        else
            shown.push_back({bytes, Shown::Form::AsIs, codePoint});
    }
    return shown;
}

}  // namespace

std::string VisibleAddress(std::string_view address)
{
    const std::vector<Shown> shown = ShownCharacters(address);
    std::size_t width = 0;
    for (const Shown& character : shown)
        width += character.Width();
    std::string visible;
    if (width <= kVisibleAddressLength) {
        for (const Shown& character : shown)
            character.AppendTo(visible);
        return visible;
    }
    // Both ends stay: the scheme and host at the front, the last path
    // segment at the back. An escape is kept whole or not at all.
    const std::size_t frontWidth = (kVisibleAddressLength - 1) / 2;
    const std::size_t backWidth = kVisibleAddressLength - 1 - frontWidth;
    std::size_t front = 0;
    for (std::size_t used = 0; used + shown[front].Width() <= frontWidth; ++front)
        used += shown[front].Width();
    std::size_t back = shown.size();
    for (std::size_t used = 0; used + shown[back - 1].Width() <= backWidth; --back)
        used += shown[back - 1].Width();
    for (std::size_t k = 0; k < front; ++k)
        shown[k].AppendTo(visible);
    visible += "…";
    for (std::size_t k = back; k < shown.size(); ++k)
        shown[k].AppendTo(visible);
    return visible;
}
