/*
 * Turns integer drafting codes into fixed display names. Each public function hands its code to
 * name_in with one table and the code that the table's first entry stands for, and name_in yields
 * a shared fallback when the code falls outside the table. Variants need a second step: the kind
 * picks the table, then the variant code picks the entry. A few functions replace the fallback
 * with wording of their own. The results are string literals, so callers must not free or modify
 * them, and nothing here holds changing state, so calls may come in any order.
 */
#include "gco/store/drafting_dumps/drafting_names.h"

#include <iterator>

#include "gco/store/tables/drafting_codes.h"

namespace {

// name_in returns this very pointer for a code outside its table, and dim2_dual_value_show_name
// compares against it by address. Returning a separate "unknown" literal from name_in could make
// that comparison fail even though the text is the same.
const char* const kUnknown = "unknown";

// The name of value in a table whose first entry names the value first.
template <size_t N>
const char* name_in(const char* const (&names)[N], int first, int value)
{
    // Rebases the code so that first lands on index 0. With kFrames and first = -1, the code 7
    // becomes index 8, "Circle". Widening to long before subtracting keeps extreme int values from
    // overflowing where long is wider than int.
    long i = static_cast<long>(value) - first;
    // Both ends are tested because callers pass a plain int that may hold anything. N is deduced
    // from the array, so adding a name at the end of a table extends the accepted range without
    // touching any other line.
    return i >= 0 && i < static_cast<long>(N) ? names[i] : kUnknown;
}

// In this and the tables below, position is meaning: inserting, removing or reordering an entry
// renames every later code. A dropped comma does the same silently, because adjacent literals join
// into one string and the table becomes one entry shorter.
const char* const kKinds[] = {"undefined",
                              "linear",
                              "radius / diameter",
                              "angular",
                              "arc length",
                              "folded",
                              "slope",
                              "chamfer",
                              "thickness",
                              "ordinate",
                              "text",
                              "gdt",
                              "datum feature",
                              "datum target",
                              "balloon",
                              "roughness",
                              "weld",
                              "assorted parts",
                              "pattern",
                              "centre line",
                              "bolt circle",
                              "point",
                              "arrow",
                              "section line",
                              "rendered text/sym",
                              "rendered dim",
                              "splice",
                              "weld line",
                              "noa",
                              "locator_designator",
                              "symbol",
                              "CuttingPlaneSymbol",
                              "restricted area",
                              "Edge Of Undefined Shape (V5 specific)",
                              "datum reference frame"};

// The variant tables from here to kPoint are indexed from 0 by the variant code, and each one
// applies to a single kind. The same number therefore means different things: variant 1 is
// "vertical" for a linear dimension but "conical" for a slope.
const char* const kLinear[] = {"horizontal",
                               "vertical",
                               "pnt to pnt",
                               "variable axis",
                               "parallel / length (1 datum)",
                               "perpendicular / distance (2 datums)"};
// Codes run across each row, not down the columns: 0 is "Radial outer", 3 is "Diameter inner", 10
// is "Radius Hole" and 14 is "Radius Edge". Reflowing the rows is harmless as long as the sequence
// stays the same.
const char* const kRadial[] = {
    "Radial outer",      "Diameter outer",      "Radial inner",
    "Diameter inner",    "Diameter Hole",       "Diameter Concentric circles",
    "Diameter Cylinder", "Diameter Tangential", "Diameter Cone",
    "Diameter Edge",     "Radius Hole",         "Radius Concentric circles",
    "Radius Cylinder",   "Radius Tangential",   "Radius Edge"};
const char* const kSlope[] = {"slope", "conical"};
const char* const kChamfer[] = {"C1 type (distance)", "2 X 4 type (distance / distance)",
                                "2 X 45* type (distance / angle)",
                                "45* X 2 type (angle / distance)"};
const char* const kOrdinate[] = {"horizontal", "vertical", "origin"};
const char* const kDatumFeature[] = {"iso", "ansi"};
const char* const kPattern[] = {"cross hatching", "area fill", "solid fill"};
const char* const kCentreLine[] = {"centre line", "linear",   "full circle",
                                   "part circle", "cylinder", "symmetrical"};
const char* const kBoltCircle[] = {"full circle", "part circle"};
// The first entry holds the place of code 0, so that "intersection point" is 1 and "draft point"
// is 4. Deleting it would shift every point name down by one.
const char* const kPoint[] = {"", "intersection point", "target point", "offset centre point",
                              "draft point"};

// Kind codes of the variant lists.
enum {
    // These codes must stay in step with kKinds. Each is one less than the position of its kind
    // there: "slope" is entry 6 and its code is 5, "point" is entry 21 and its code is 20. Moving
    // a kind in that table means changing the number here too, or the wrong variant list is used.
    KIND_SLOPE = 5,
    KIND_CHAMFER = 6,
    KIND_ORDINATE = 8,
    KIND_PATTERN = 17,
    KIND_CENTRE_LINE = 18,
    KIND_BOLT_CIRCLE = 19,
    KIND_POINT = 20,
};

// The padding inside these strings is part of the returned text, as it is in kWelds. Trimming it
// changes what callers receive.
const char* const kStandards[] = {"ISO  (International Standard)",
                                  "JIS  (Japanese Standard)",
                                  "ANSI (American Standard)",
                                  "     (Structural Standard)",
                                  "DIN",
                                  "ASME"};
const char* const kDualDisplay[] = {"Do not display", "Display dual dimensions",
                                    "Bracket secondary", "Primary / secondary"};
const char* const kDualPosition[] = {"Do not display", "Below", "Above", "After", "Before"};
const char* const kPresentation[] = {"single value", "chained", "stacked", "cumulative"};
const char* const kFolded[] = {"none", "Parallel", "Converging"};
const char* const kTextPos[] = {"AB", "CD"};
const char* const kValueShow[] = {"", "Decimal", "2/3 fraction", "3/4 fraction", "fraction"};
// Unlike kValueShow, this table has no entry for code 0; its first name belongs to code 1. The
// leading space belongs to each name.
const char* const kDualValueShow[] = {" Decimal", " Displayed 2/3 size", " Displayed 3/4 size",
                                      " Displayed full size"};
// Code 0 gives "Unknown" with a capital, while a code beyond the last entry, 17, gives the
// lower-case fallback. The two spellings keep a stored zero distinguishable from a code outside
// the table.
const char* const kToleranceTypes[] = {"Unknown",
                                       "(-LIM +LIM)",
                                       "(+LIM -LIM)",
                                       "(+LIM / -LIM)",
                                       "(-LIM / +LIM)",
                                       "(+-TOL)",
                                       "(+TOL / -TOL)",
                                       "(+TOL / -.000)",
                                       "(+.000 / -TOL)",
                                       "Basic",
                                       "Ref",
                                       "+TOL / Blank",
                                       "Blank / -Tol",
                                       "+TOL +LIM / blank -LIM",
                                       "Blank + LIM / -TOL -LIM",
                                       "+TOL + LIM / -TOL -LIM",
                                       "+LIM / Blank",
                                       "Blank / -LIM"};
const char* const kToleranceSite[] = {"", "Below", "After", "Above"};
// There is no single offset between a plain type and its dual form. Dimension value and the two
// tolerances sit 11 apart (1 and 12), Suffix to Fake sit 10 apart (5 and 15), and Prefix is 4
// while Dual Prefix is 26. Code that needs the pair can't compute it by adding a constant.
const char* const kTextTypes[] = {"Simple",
                                  "Dimension value",
                                  "Upper tolerance",
                                  "Lower tolerance",
                                  "Prefix",
                                  "Suffix",
                                  "Before",
                                  "After",
                                  "Insert",
                                  "Above",
                                  "Below",
                                  "Fake",
                                  "Dual Dimension value",
                                  "Dual Upper tolerance",
                                  "Dual Lower tolerance",
                                  "Dual Suffix",
                                  "Dual Before",
                                  "Dual After",
                                  "Dual Insert",
                                  "Dual Above",
                                  "Dual Below",
                                  "Dual Fake",
                                  "Upper Limit",
                                  "Lower Limit",
                                  "Dual Upper Limit",
                                  "Dual Lower Limit",
                                  "Dual Prefix"};
const char* const kOrientationRef[] = {"", "View", "Screen", "Dim line"};
const char* const kTextOrientation[] = {"", "Horizontal / Aligned", "Vertical / Perpendicular",
                                        "By angle"};
const char* const kOriginUse[] = {"relative", "absolute", "upper", "lower"};
// The first entry stands for code -1, so the names cover -1 to 21: "Rectangular" is 0 and
// "Ellipse" is 21. kScores below is shifted in the same way, with "Under" at 0 and "Over" at 2.
const char* const kFrames[] = {"Use graphics",   "Rectangular",
                               "Pointed front",  "Pointed both",
                               "Pointed back",   "Round front",
                               "Round both",     "Round back",
                               "Circle",         "Triangle up",
                               "Triangle down",  "Triangle left",
                               "Triangle right", "Square",
                               "Rhombus",        "Hexagon",
                               "Split Circle",   "Split Square",
                               "Split Hexagon",  "Qtr circle",
                               "Qtr square",     "Rectangular Composite",
                               "Ellipse"};
const char* const kScores[] = {"Undefined", "Under", "Through", "Over"};
const char* const kRoles[] = {"unknown", "dimension", "extension", "leader",       "symbol",
                              "frame",   "score",     "separator", "dual bracket", "basic tol",
                              "iso",     "added",     "render",    "render txt"};
const char* const kGeometry[] = {"line", "arc", "conic", "pcurve", "fsol", "3D Fsol"};
// Codes 1 to 8 carry the same names here as in kViewFonts, but this table also names code 0. An
// edit to a shared name has to be made in both places to keep them alike.
const char* const kFonts[] = {"undefined", "solid",       "dashed",        "phantom", "centre line",
                              "dotted",    "long dashed", "dotted dashed", "break"};
const char* const kDensities[] = {"Specified", "Normal", "Heavy", "Thin"};
const char* const kSymbols[] = {"Undefined", "None",     "Arrow", "Cross", "Dot",
                                "Circle",    "Triangle", "X",     "/"};
const char* const kVariants[] = {"None",   "Open",    "Closed / Empty",
                                 "Filled", "Clipped", "Cross in circle"};
// The families are not contiguous, so a range test on the code can't identify one. The "Other"
// names fill 10 to 18, then resume at 22 and 23 after the three "On Line" names. The last code is
// 38.
const char* const kWelds[] = {"None",
                              "Groove - V",
                              "Groove - Bevel",
                              "Groove - U",
                              "Groove - J",
                              "Groove - Flare V (Edge)",
                              "Groove - Flare Bevel (Corner)",
                              "Groove - V (Broad Root Face)",
                              "Groove - Bevel (Broad Root Face)",
                              "Groove - Square",
                              "Other  - Fillet",
                              "Other  - Plug or Slot",
                              "Other  - Spot",
                              "Other  - Seam",
                              "Other  - Backing (Sealing)",
                              "Other  - Melt-Through",
                              "Other  - Flange (Edge)",
                              "Other  - Flange (Corner)",
                              "Other  - Surfacing",
                              "On Line - Spot",
                              "On Line - Seam ",
                              "On Line - Stud",
                              "Other  - Scarf",
                              "Other  - Stud",
                              "Combination - V + Fillet",
                              "Combination - Bevel + Fillet",
                              "Combination - V (Broad Root Face) + Fillet",
                              "Combination - Bevel (Broad Root Face) + Fillet",
                              "Combination - Flare Bevel + Fillet",
                              "V (Steep-flanked)         (DIN only)",
                              "Bevel (Steep-flanked)     (DIN only)",
                              "Edge                      (DIN only)",
                              "Joint - Surface           (DIN only)",
                              "Joint - Inclined          (DIN only)",
                              "Joint - Folded            (DIN only)",
                              "Contour - Flat",
                              "Contour - Convex",
                              "Contour - Concave",
                              "Contour - Toes Notch-Free (DIN only)"};
const char* const kWeldVariants[] = {"", "above", "below"};
const char* const kLocations[] = {"Undefined", "Start", "End"};
const char* const kSymbolIn[] = {"in", "out"};
// The entries at 0 and 4 hold places in the numbering: "line" is 3 and "arc" is 5. Removing either
// one would shift all the names after it.
const char* const kDatums[] = {"",    "tangent point", "point",  "line", "",
                               "arc", "conic",         "spline", "edge", "face"};
const char* const kHatches[] = {"Unknown",
                                "Iron/General Use",
                                "Steel",
                                "Copper/Brass",
                                "Rubber/Plastic",
                                "Titanm/Refractory",
                                "Marble/Slate/Glass",
                                "Lead",
                                "Al/Magnesium",
                                "Electrical Windings",
                                "Thermal Insulation",
                                "Aluminium 2",
                                "Brick",
                                "Herringbone",
                                "Hexagon",
                                "Ply",
                                "Soil",
                                "Dashed",
                                "Solid",
                                "Dot"};
const char* const kViewFonts[] = {"solid",  "dashed",      "phantom",       "centre line",
                                  "dotted", "long dashed", "dotted dashed", "break"};
// Starts at code 1, so "Normal", "Heavy" and "Thin" keep the codes 1 to 3 that they have in
// kDensities. "undefined" comes last, at 4, and has no counterpart in that table.
const char* const kViewDensities[] = {"Normal", "Heavy", "Thin", "undefined"};

} // namespace

const char* dim2_kind_name(int dim_type)
{
    // The offset comes from the header's constant, so the "undefined" entry must remain first in
    // kKinds for the two to agree.
    return name_in(kKinds, DIM2_UNDEFINED, dim_type);
}

// Variant codes have no meaning without their kind, so both are needed. The two special variant
// codes are settled first because they apply whatever the kind is; past them, the kind selects a
// list and name_in checks the variant against that list's length.
const char* dim2_variant_name(int dim_type, int sub_type)
{
    // Tested before the switch, so even a kind with no list of its own reports a rendered variant
    // by name.
    if (sub_type == DIM2_SUB_RENDERED) return "Rendered";
    // The capital letter depends on the kind: an undefined variant of an undefined kind reads
    // "Undefined", and one of any other kind reads "undefined". Callers that compare this text
    // must allow for both.
    if (sub_type == DIM2_SUB_UNDEFINED)
        return dim_type == DIM2_UNDEFINED ? "Undefined" : "undefined";
    switch (dim_type) {
    case DIM2_LINEAR: return name_in(kLinear, 0, sub_type);
    case DIM2_RADIAL: return name_in(kRadial, 0, sub_type);
    case KIND_SLOPE: return name_in(kSlope, 0, sub_type);
    case KIND_CHAMFER: return name_in(kChamfer, 0, sub_type);
    case KIND_ORDINATE: return name_in(kOrdinate, 0, sub_type);
    case DIM2_DATUM_FEATURE: return name_in(kDatumFeature, 0, sub_type);
    case KIND_PATTERN: return name_in(kPattern, 0, sub_type);
    case KIND_CENTRE_LINE: return name_in(kCentreLine, 0, sub_type);
    case KIND_BOLT_CIRCLE: return name_in(kBoltCircle, 0, sub_type);
    case KIND_POINT: return name_in(kPoint, 0, sub_type);
    // Kinds with no variant list end here whatever their variant code, so an angular or a balloon
    // dimension with variant 0 yields "unknown". A new list needs its own case above, or its names
    // are never reached.
    default: return kUnknown;
    }
}

const char* dim2_standard_name(int v)
{
    return name_in(kStandards, 0, v);
}
const char* dim2_dual_display_name(int v)
{
    return name_in(kDualDisplay, 0, v);
}
const char* dim2_dual_position_name(int v)
{
    return name_in(kDualPosition, 0, v);
}
const char* dim2_presentation_name(int v)
{
    return name_in(kPresentation, 0, v);
}
const char* dim2_folded_name(int v)
{
    return name_in(kFolded, 0, v);
}
const char* dim2_text_pos_name(int v)
{
    return name_in(kTextPos, 0, v);
}
const char* dim2_value_show_name(int v)
{
    return name_in(kValueShow, 0, v);
}
const char* dim2_dual_value_show_name(int v)
{
    // Codes 1 to 4 are named, so 1 maps to index 0, " Decimal", and 0 falls outside the table.
    const char* name = name_in(kDualValueShow, 1, v);
    // Swaps the shared fallback for one with a leading space, matching the spacing of the table's
    // own names. Comparing addresses is enough because name_in returns kUnknown itself.
    return name == kUnknown ? " Unknown" : name;
}
const char* dim2_tolerance_type_name(int v)
{
    return name_in(kToleranceTypes, 0, v);
}
const char* dim2_tolerance_site_name(int v)
{
    return name_in(kToleranceSite, 0, v);
}
const char* dim2_text_type_name(int v)
{
    return name_in(kTextTypes, 0, v);
}
const char* dim2_orientation_ref_name(int v)
{
    return name_in(kOrientationRef, 0, v);
}
const char* dim2_text_orientation_name(int v)
{
    return name_in(kTextOrientation, 0, v);
}
const char* dim2_origin_use_name(int v)
{
    return name_in(kOriginUse, 0, v);
}
const char* text_frame_name(int v)
{
    // The -1 makes "Use graphics" reachable: code -1 becomes index 0, while 22 becomes index 23,
    // one past the end, and gives the fallback.
    return name_in(kFrames, -1, v);
}
const char* text_score_name(int v)
{
    return name_in(kScores, -1, v);
}
const char* dim2_role_name(int v)
{
    // The table starts at the header's constant, not at a literal 0, so the first name must stay
    // the one for that constant. The geometry, terminator symbol and terminator variant lookups
    // depend on their first entries in the same way.
    return name_in(kRoles, DIM2_ROLE_UNKNOWN, v);
}
const char* dim2_geometry_name(int v)
{
    return name_in(kGeometry, DIM2_GEOM_LINE, v);
}
const char* line_font_name(int v)
{
    return name_in(kFonts, 0, v);
}
const char* line_density_name(int v)
{
    return name_in(kDensities, 0, v);
}
const char* term_symbol_name(int v)
{
    return name_in(kSymbols, TERM_UNDEFINED, v);
}
const char* term_variant_name(int v)
{
    return name_in(kVariants, TERM_VARIANT_NONE, v);
}
const char* weld_symbol_name(int v)
{
    return name_in(kWelds, 0, v);
}
const char* weld_variant_name(int v)
{
    return name_in(kWeldVariants, 0, v);
}
const char* term_location_name(int v)
{
    return name_in(kLocations, 0, v);
}
const char* term_symbol_in_name(int v)
{
    return name_in(kSymbolIn, 0, v);
}
const char* datum_kind_name(int v)
{
    return name_in(kDatums, 0, v);
}
const char* hatch_type_name(int v)
{
    return name_in(kHatches, 0, v);
}
const char* view_line_font_name(int v)
{
    // Codes below 1 get their own wording before the lookup, whereas codes above the table still
    // get the plain fallback: 0 gives "unknown style", 1 gives "solid", 8 gives "break" and 9
    // gives "unknown".
    return v < 1 ? "unknown style" : name_in(kViewFonts, 1, v);
}
const char* view_line_density_name(int v)
{
    // Splits the two ends in the same way: 0 gives "unknown density", 4 gives "undefined" and 5
    // gives "unknown". Dropping the test would turn the first of these into the plain fallback.
    return v < 1 ? "unknown density" : name_in(kViewDensities, 1, v);
}
