// The rules of a lightweight section's symbol values (section_symbol.h).
#include "platform/nx/core/section_symbol.h"

#include <cmath>
#include <cstring>

namespace nx {

bool is_default_section_symbol(const Section_Symbol& s)
{
    const Section_Symbol fresh;
    return s.show_clip == fresh.show_clip && s.displayed == fresh.displayed &&
           s.text == fresh.text && s.text_size == fresh.text_size &&
           s.text_font == fresh.text_font && s.arrow_length == fresh.arrow_length &&
           s.arrow_direction == fresh.arrow_direction && s.two_arrows == fresh.two_arrows &&
           s.listing == fresh.listing;
}

bool valid_section_symbol(const Section_Symbol& s)
{
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    return s.text.size() <= SECTION_SYMBOL_TEXT_MAX &&
           std::memchr(s.text.data(), '\0', s.text.size()) == nullptr && positive(s.text_size) &&
           positive(s.arrow_length) && s.text_font >= 0 &&
           (s.arrow_direction == SECTION_ARROW_TOWARD_PLANE ||
            s.arrow_direction == SECTION_ARROW_AWAY_FROM_PLANE) &&
           s.listing >= SECTION_LISTING_NONE && s.listing <= SECTION_LISTING_INPUT;
}

const char* section_listing_text(int listing)
{
    switch (listing) {
    case SECTION_LISTING_LIGHTWEIGHT: return SECTION_LISTING_LIGHTWEIGHT_TEXT;
    case SECTION_LISTING_INPUT: return SECTION_LISTING_INPUT_TEXT;
    default: return nullptr;
    }
}

} // namespace nx
