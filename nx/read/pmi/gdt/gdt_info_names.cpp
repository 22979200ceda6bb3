// The names the semantic GD&T reader writes into its messages: NX's tolerance types and feature
// types.
#include <cstdio>
#include <string>

#include "nx/read/pmi/gdt/gdt_info_names.h"
#include "nx/read/pmi/gdt/gdt_readers.h"

namespace {

// One NX type number with its message text. The texts begin with a space, and
// gdt_tolerance_type_name returns them unchanged, so its unknown text begins with one too.
struct Type_Name {
    int type;
    const char* name;
};
const Type_Name kToleranceTypes[] = {
    {0, " UF_GDT_DATUM_TARGET_POINT_TYPE"},
    {1, " UF_GDT_DATUM_TARGET_LINE_TYPE"},
    {3, " UF_GDT_DATUM_IDENTIFIER_TYPE"},
    {4, " UF_GDT_DATUM_MULTIPLE_TYPE"},
    {5, " UF_GDT_GEOMETRIC_TOLERANCE_TYPE"},
    {6, " UF_GDT_SIZE_TOLERANCE_TYPE"},
    {7, " UF_GDT_DATUM_TARGET_DIA_TYPE"},
    {8, " UF_GDT_DATUM_TARGET_RECT_TYPE"},
    {9, " UF_GDT_DIRECTED_DIMENSION_TYPE"},
    {10, " UF_GDT_DATUM_TARGET_CYL_TYPE"},
    {11, " UF_GDT_WALL_THICKNESS_TYPE"},
    {12, " UF_GDT_DEPTH_TOLERANCE_TYPE"},
    {13, " UF_GDT_LIMITS_AND_FITS_TOLERANCE_TYPE"},
    {14, " UF_GDT_THREAD_TOLERANCE_TYPE"},
    {15, " UF_GDT_DATUM_TARGET_USER_DEFINED_TYPE"},
};

// NX's feature types 0 .. 32 in order.
const char* const kFeatureTypes[] = {
    "GENERAL",
    "SLOT",
    "TAB",
    "HOLE",
    "PIN",
    "SOCKET",
    "BALL",
    "ELONGATED_HOLE",
    "PLANE",
    "BOUNDED",
    "TAPERED_HOLE",
    "TAPERED_PIN",
    "HOLLOW_TORUS",
    "SOLID_TORUS",
    "HOLLOW_REVOLVED",
    "SOLID_REVOLVED",
    "COUNTERBORE_HOLE",
    "COUNTERSINK_HOLE",
    "EDGE_BLEND",
    "THICKNESS_GAP",
    "STEPPED_SHAFT",
    "STEPPED_HOLE",
    "COMPLEX_ELONGATED_HOLE",
    "OPPOSED_POINT",
    "OPPOSED_LINE",
    "THREAD",
    "MODEL_AXIS",
    "MODEL_PLANE",
    "SPLINE",
    "GEAR",
    "CIRCULAR_TOOTH_THICKNESS",
    "CIRCULAR_SPACE_WIDTH",
    "PIN_MEASUREMENT",
};
// gdt_feature_type_message indexes the table with any value up to UF_GDT_FEATURE_TYPE_MAX, so a
// shorter table would be read past its end. Only the number of names is checked here, not their
// order: two names swapped would still build.
static_assert(sizeof(kFeatureTypes) / sizeof(kFeatureTypes[0]) == UF_GDT_FEATURE_TYPE_MAX + 1,
              "a name for every feature type");

} // namespace

std::string gdt_tolerance_type_name(int type)
{
    // The numbers skip 2, so an entry's place is not its type: type 3 stands at index 2. The
    // search therefore compares numbers, and type 2 falls through to the unknown text.
    for (const Type_Name& t : kToleranceTypes)
        if (t.type == type) return t.name;
    char text[48];
    // The fixed text takes 24 characters and an int at most 11, so with the terminator 36 of the
    // 48 bytes are enough.
    std::snprintf(text, sizeof text, " Unknown tolerance type %d", type);
    return text;
}

std::string gdt_feature_type_message(int tolerance, int feature_type)
{
    char text[96];
    // Both ends are tested before the table is indexed. Feature type 3 of tolerance 5 gives "tol 5
    // feature type UF_GDT_HOLE_FEATURE", while -1 or 33 gives the unknown line with the number
    // itself.
    if (feature_type < 0 || feature_type > UF_GDT_FEATURE_TYPE_MAX)
        std::snprintf(text, sizeof text, "tol %d unknown feature type %d\n", tolerance,
                      feature_type);
    else
        std::snprintf(text, sizeof text, "tol %d feature type UF_GDT_%s_FEATURE\n", tolerance,
                      kFeatureTypes[feature_type]);
    return text;
}
