/*
 * Works out, in 4-byte words from the block's start, where a dimension's values and upper
 * tolerances begin. Both queries take the class from the secondary type, let area_base measure
 * what comes first and then add the areas in between, so a change to area_base moves both results
 * together. A class other than distance, angle or radius, or a block that reads short there, gives
 * -1.
 */
#include "catia4/read/dimensions/dimension_layout.h"

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"

namespace {

bool bent_radius(int stype)
{
    const int k = stype - DIM_STYPE_RADIUS_BASE;
    return k == DIM_DIAMETER_BENT || k == DIM_RADIUS_BENT;
}

int angle_base(int stype)
{
    return stype == DIM_STYPE_ANGLE_PLAIN ? DIM_ANGLE_WORD_BASE_PLAIN : DIM_ANGLE_WORD_BASE;
}

// The word after the fixed part and the areas before the values.
long long area_base(Dim_Block& b, int stype, int dim_class)
{
    const int nbtxt = b.u8(DIM_NBFREE);
    switch (dim_class) {
    case DIM_CLASS_DISTANCE: return DIM_DISTANCE_WORD_BASE + 2LL * distance_groups_v4(b, stype);
    case DIM_CLASS_ANGLE: return angle_base(stype);
    case DIM_CLASS_RADIUS:
        return 2LL * nbtxt +
               (bent_radius(stype) ? DIM_RADIUS_WORD_BASE_BENT : DIM_RADIUS_WORD_BASE) +
               (dim_is_dual(b) ? DIM_DUAL_WORDS : 0);
    default: return -1;
    }
}

} // namespace

bool dim_is_dual(Dim_Block& b)
{
    return b.u8(DIM_LAYOUT) == DIM_DUAL_MARK;
}

int tolerance_byte_of(int dim_class)
{
    switch (dim_class) {
    case DIM_CLASS_DISTANCE: return DIM_DISTANCE_TOLERANCE;
    case DIM_CLASS_ANGLE: return DIM_ANGLE_TOLERANCE;
    case DIM_CLASS_RADIUS: return DIM_RADIUS_TOLERANCE;
    default: return -1;
    }
}

int distance_groups_v4(Dim_Block& b, int stype)
{
    // A plain distance expects 0 groups. With nbval 4 a dual one expects 4 / 2 + 1 = 3 and any
    // other 5.
    const int nbval = b.u8(DIM_NBVAL);
    const int expected = stype == DIM_STYPE_DISTANCE_PLAIN ? 0
                         : dim_is_dual(b)                  ? nbval / 2 + 1
                                                           : nbval + 1;
    return walk_witness_cells(b, expected, Witness_Walk::SIGNED, nullptr);
}

long long value_word_v4(Dim_Block& b, int stype, int i)
{
    const int cls = dim_class_of(stype);
    const long long base = area_base(b, stype, cls);
    if (base < 0 || b.short_read) return -1;
    const long long nbtxt = b.u8(DIM_NBFREE), nbval = b.u8(DIM_NBVAL);
    // The radius base already steps over the free texts.
    const long long texts = cls == DIM_CLASS_RADIUS ? 0 : 2 * (nbtxt + nbval);
    return base + texts + 2LL * (i - 1);
}

long long tolerance_word_v4(Dim_Block& b, int stype)
{
    const int cls = dim_class_of(stype);
    const long long base = area_base(b, stype, cls);
    if (base < 0 || b.short_read) return -1;
    const long long nbtxt = b.u8(DIM_NBFREE), nbval = b.u8(DIM_NBVAL);
    if (cls == DIM_CLASS_RADIUS) return base + DIM_RADIUS_TOLERANCE_WORDS;
    // Two words per free text, then for each value 2 words ahead of the values and 2 for the value
    // itself. With nbtxt 1 and nbval 2 the values lie at base + 6 and base + 8, the tolerances at
    // base + 10.
    return base + 2 * nbtxt + 4 * nbval;
}
