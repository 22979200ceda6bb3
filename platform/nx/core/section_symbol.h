// What a lightweight section shows beyond its plane: whether its clip is shown, its cutting
// plane symbol (text, lettering, arrows) and which label its view's information listing gives
// it. Kept by the section object, edited through its builder, saved with the part; the builder,
// the listing and the part loader share these rules.
#pragma once

#include <string>

namespace nx {

// The label a section's view lists ("<label>: <section name>").
enum Section_Listing_Label : int {
    SECTION_LISTING_NONE = 0,
    SECTION_LISTING_LIGHTWEIGHT = 1, // "Lightweight Section View"
    SECTION_LISTING_INPUT = 2,       // "SECTION VIEW INPUT"
};
constexpr const char* SECTION_LISTING_LIGHTWEIGHT_TEXT = "Lightweight Section View";
constexpr const char* SECTION_LISTING_INPUT_TEXT = "SECTION VIEW INPUT";

// The arrows point at the plane (0) or away from it, against its normal (1).
constexpr int SECTION_ARROW_TOWARD_PLANE = 0;
constexpr int SECTION_ARROW_AWAY_FROM_PLANE = 1;
// The longest symbol text kept (ours: a file's text stays within memory).
constexpr std::size_t SECTION_SYMBOL_TEXT_MAX = 1024;

struct Section_Symbol {
    bool show_clip = true;
    bool displayed = false; // the cutting plane symbol is shown
    std::string text;
    double text_size = 3.5;
    int text_font = 1;
    double arrow_length = 5;
    int arrow_direction = SECTION_ARROW_TOWARD_PLANE;
    bool two_arrows = false;
    int listing = SECTION_LISTING_LIGHTWEIGHT;
};

// A new section's values (nothing of them is saved).
bool is_default_section_symbol(const Section_Symbol& s);
// Text of at most SECTION_SYMBOL_TEXT_MAX bytes without a NUL, size and arrow length finite
// above 0, font 0 or more, a known direction and listing label.
bool valid_section_symbol(const Section_Symbol& s);
// The listing label's text, or null for none (or an unknown one).
const char* section_listing_text(int listing);

// A section's kind and planes beyond its first plane's origin and normal (the section object's
// values): LightweightSectionBuilder's Types and ClipTypes, the cap shown and its colour
// (components 0..1), each plane's thickness, and the near origins and normals of a box's Y and Z
// planes (its X plane is the first). Kept by the section object, saved when not a new section's.
constexpr int SECTION_TYPE_ONE_PLANE = 0;
constexpr int SECTION_TYPE_BOX = 2;
constexpr int SECTION_CLIP_SLICE = 1;
struct Section_Shape {
    int type = SECTION_TYPE_ONE_PLANE;
    int clip_type = 0;
    bool show_cap = false;
    double cap_rgb[3] = {0, 0, 0};
    double thickness[3] = {0, 0, 0};
    double origins[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double normals[2][3] = {{0, 0, 0}, {0, 0, 0}};
};
bool is_default_section_shape(const Section_Shape& s);
// A known type and clip type, cap components within 0..1, thicknesses finite and 0 or more,
// origins and normals finite; a box's Y and Z normals not zero.
bool valid_section_shape(const Section_Shape& s);

} // namespace nx
