// A surface finish symbol (a dimension2 of dim_type DIM2_KIND_ROUGHNESS): its V, circles and
// extension bar drawn as symbol lines in the plane of its first text, its seven text slots
// placed around them, and the codes its reader takes from NX's surface finish builder.
#pragma once

#include <string>

struct GCO_Data;
struct GCO_Dimension2;

// ---- the roughness code (sub_type): tens digit T, units digit U

// U: what the V carries.
constexpr int ROUGHNESS_V_PLAIN = 1;             // nothing
constexpr int ROUGHNESS_V_REMOVAL_BAR = 2;       // a bar: material removal required
constexpr int ROUGHNESS_V_NO_REMOVAL_CIRCLE = 3; // a circle: material removal prohibited
// T: what tops the long leg.
constexpr int ROUGHNESS_TOP_CIRCLE_ONLY = 0; // the small (all around) circle
constexpr int ROUGHNESS_TOP_BAR = 1;         // the extension bar
constexpr int ROUGHNESS_TOP_BAR_AND_CIRCLE = 2;
constexpr int ROUGHNESS_TOP_NOTHING = 3;
// The shapes get_roughness_symbol_index gives: 3 per tens digit 1..3, then the three of tens
// digit 0.
constexpr int ROUGHNESS_SHAPES = 12;

// The shape of the record's code: 3 (T - 1) + (U - 1) for T 1..3, 9 + (U - 1) for T 0, with U
// 1..3; -1 for any other code (negative ones too) or a null record.
int get_roughness_symbol_index(const GCO_Dimension2* record);

// ---- the symbol's geometry, in symbol units (x W and x H of the first sub-text)

// The points of each circle: 30 degrees apart, the last repeating the first.
constexpr int SURFACE_FINISH_CIRCLE_POINTS = 13;
// The step between them, in radians, and the unit lengths the bar's end is found with: with no
// box, the box is this many widths wide, and the bar ends at the box width / (2.828 W).
constexpr double SURFACE_FINISH_CIRCLE_STEP = 0.523598829905192;
constexpr double SURFACE_FINISH_DEFAULT_BOX_WIDTHS = 6.0;
constexpr double SURFACE_FINISH_BAR_DIVISOR = 2.828;

// ---- the text slots: sub-texts 0..6 of the first text

constexpr int SURFACE_FINISH_SLOTS = 7;
// A slot's placing width and height: its sub-text's width and height times this.
constexpr double SURFACE_FINISH_SLOT_SCALE = 1.414;

// The slot's text: the low byte of each character code (the UTF-8 bytes themselves for a
// sub-text of font DIM2_FONT_UTF8), up to the first zero, of any length.
std::string surface_finish_slot_text(const GCO_Dimension2* record, int slot);

// out[0] = the text's length (its bytes up to the first zero; none for null) times width, formed
// in single precision; out[1] = height.
void get_text_extent(const char* text, float width, float height, double out[2]);

// Places the non-empty slots of the first text (those of its first seven sub-texts it has) in
// the order 1, 0, 2, 4, 5, 6, 3 around its origin: origin.x and origin.y set, origin_in_use
// DIM2_ORIGIN_ABSOLUTE, each logged "INFO : creating text <k> '%s' at (%f %f %f)\n" on the debug
// channel. Empty slots, and sub-texts beyond the seventh, keep their origin. 0; -1, nothing
// placed, for a record without a first text.
int place_surface_finish_texts(GCO_Dimension2* record);

// Draws the symbol of the dimension2 of slot gco_id as symbol line graphics (grow_graphics_arrays_ug,
// styled like its first graphic) and places its text slots. 0 when drawn; -1, the record
// unchanged: a slot without a roughness dimension2 ("INFO : Gco id %d is not a dim2 roughness
// symbol\n" on the error channel), one without a first text or first sub-text ("INFO : Gco id %d
// (dim2 roughness symbol) has no text\n" the same way), a code without a symbol, or memory
// running out (an error line, the read status set).
int get_surface_finish_graphics(GCO_Data* slots, int gco_id);

// ---- what the reader takes from NX's surface finish builder

// The finish types (SurfaceFinishBuilder::Finish) of a material modifier: their E text carries
// the symbol's value.
constexpr int SURFACE_FINISH_MODIFIER_FIRST = 3;
constexpr int SURFACE_FINISH_MODIFIER_LAST = 5;
constexpr int SURFACE_FINISH_NO_TOLERANCE = 0;

// NX's tolerance types of a surface finish (SurfaceFinishBuilder::ToleranceType) and the
// dimension2 tolerance type (Dim2_Tolerance_Type) each is shown with; 0 is none.
enum Surface_Finish_Tolerance : int {
    SURFACE_FINISH_TOL_BILATERAL_ONE_LINE = 1,  // "(+-TOL)"
    SURFACE_FINISH_TOL_BILATERAL_TWO_LINES = 2, // "(+TOL / -TOL)"
    SURFACE_FINISH_TOL_UNILATERAL_ABOVE = 3,    // "(+TOL / -.000)"
    SURFACE_FINISH_TOL_UNILATERAL_BELOW = 4,    // "(+.000 / -TOL)"
    SURFACE_FINISH_TOL_LIMIT_LARGER_ABOVE = 5,  // "(+LIM / -LIM)"
    SURFACE_FINISH_TOL_LIMIT_LARGER_BELOW = 6,  // "(-LIM / +LIM)"
    SURFACE_FINISH_TOL_LIMIT_LARGER_FIRST = 7,  // "(+LIM -LIM)"
    SURFACE_FINISH_TOL_LIMIT_ONE_LINE = 8,      // "(-LIM +LIM)"
};
// The dimension2 tolerance type of NX's, or -1 for one the reader does not show.
int surface_finish_tolerance_type(int nx_type);

// The value format fields the reader writes: the value shown as a decimal (or not at all for a
// tolerance type it cannot show), the tolerance after it.
constexpr int DIM2_VALUE_SHOW_NONE = 0;
constexpr int DIM2_VALUE_SHOW_DECIMAL = 1;
constexpr int DIM2_TOLERANCE_SITE_AFTER = 2;

// The leading decimal number of an E text ("0.8 Ra" -> 0.8): 0 for none, for a null text, and
// for one beyond a double's range.
double surface_finish_e_value(const char* text);
