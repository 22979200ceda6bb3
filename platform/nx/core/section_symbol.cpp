// The rules of a lightweight section's symbol values (section_symbol.h).
#include "platform/nx/core/section_symbol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nx {

// Each field is compared exactly with a newly built symbol. A field added to Section_Symbol must
// be added here too, or a symbol that differs only in it still counts as a new section's.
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
    // The finite test is there for infinity, which is above 0; a NaN would already fail the
    // comparison.
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    // The limit counts bytes, not characters. An empty text passes, since a search over 0 bytes
    // finds no NUL.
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
    // SECTION_LISTING_NONE lands here with the unknown values, so callers must expect null for a
    // valid symbol too.
    default: return nullptr;
    }
}

bool is_default_section_shape(const Section_Shape& s)
{
    const Section_Shape fresh;
    const auto same = [](const double* a, const double* b, int n) {
        return std::equal(a, a + n, b);
    };
    // The two rows of origins and normals lie one after the other, so 6 values from the first row
    // cover both planes.
    return s.type == fresh.type && s.clip_type == fresh.clip_type && s.show_cap == fresh.show_cap &&
           same(s.cap_rgb, fresh.cap_rgb, 3) && same(s.thickness, fresh.thickness, 3) &&
           same(s.origins[0], fresh.origins[0], 6) && same(s.normals[0], fresh.normals[0], 6);
}

bool valid_section_shape(const Section_Shape& s)
{
    const auto finite = [](const double* v, int n) {
        return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
    };
    // A NaN fails both comparisons, so the colour needs no finite test of its own.
    const auto unit_range = [](double v) { return v >= 0 && v <= 1; };
    const auto non_zero = [](const double* n) { return n[0] != 0 || n[1] != 0 || n[2] != 0; };
    // The types form a range, so 1 is accepted between the two named ones.
    if (s.type < SECTION_TYPE_ONE_PLANE || s.type > SECTION_TYPE_BOX || s.clip_type < 0 ||
        s.clip_type > SECTION_CLIP_SLICE || !std::all_of(s.cap_rgb, s.cap_rgb + 3, unit_range) ||
        !finite(s.thickness, 3) || !finite(s.origins[0], 6) || !finite(s.normals[0], 6))
        return false;
    if (!std::all_of(s.thickness, s.thickness + 3, [](double t) { return t >= 0; })) return false;
    // The all-zero normals of a new shape are valid for one plane, but the same shape turned into
    // a box is refused until both normals are set.
    return s.type != SECTION_TYPE_BOX || (non_zero(s.normals[0]) && non_zero(s.normals[1]));
}

} // namespace nx
