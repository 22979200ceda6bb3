/*
 * Fills one slot per text kind from the entries of a dimension's texts sub-record, sizing each
 * text from the sub-record's common character height H. Slots filled before a bad entry keep their
 * contents when the call returns ANN_UNREADABLE.
 */
#include "catia4/read/dimension2/access/text_parts.h"

#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"

namespace {

constexpr float CHAMFER_SIGN_SIZE = 1.75f;

bool is_part_kind(int kind)
{
    switch (kind) {
    case TEXT_UPPER:
    case TEXT_PREFIX:
    case TEXT_SUFFIX:
    case TEXT_LOWER:
    case TEXT_AFTER:
    case TEXT_EXTRA_BEFORE:
    case TEXT_EXTRA_SECOND:
    case TEXT_DUAL_UPPER:
    case TEXT_DUAL_PREFIX:
    case TEXT_DUAL_SUFFIX:
    case TEXT_DUAL_LOWER:
    case TEXT_DUAL_AFTER: return true;
    default: return false;
    }
}

} // namespace

int dr_cat_dim_text_part_strings_v4(int position, Text_Parts_V4* parts)
{
    *parts = Text_Parts_V4{};
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    if (!texts.ok()) return ANN_UNREADABLE;
    float H = 0.0f;
    texts.f32(TEXTS_HEIGHT_AT, &H);
    const float width = static_cast<float>(CHAR_WIDTH_FACTOR) * H;
    const float gap = static_cast<float>(CHAR_GAP_FACTOR) * H;
    Text_Entry_Walk walk(texts);
    Text_Entry_V4 e;
    while (walk.next(&e)) {
        // Filtering first keeps e.kind a valid index of part[] and lets an entry of another kind
        // have its characters outside the sub-record without failing the call.
        if (!is_part_kind(e.kind)) continue;
        if (!e.chars_inside) return ANN_UNREADABLE;
        Text_Part_V4& p = parts->part[e.kind];
        p.count = e.count;
        p.font = e.font;
        // With H = 10, factor 1 and 3 characters: 3 * 7.285714 + 2 * 2 = 25.857.
        p.width =
            static_cast<float>(e.count) * e.factor * width + static_cast<float>(e.count - 1) * gap;
        p.height = e.factor * H;
        p.chars.assign(reinterpret_cast<const char*>(texts.bytes() + e.at + TEXT_ENTRY_CHARS),
                       static_cast<size_t>(e.count));
    }
    return ANN_OK;
}

int dr_cat_dim_chamfer_sign_size_v4(int, float* size)
{
    *size = CHAMFER_SIGN_SIZE;
    return ANN_OK;
}
