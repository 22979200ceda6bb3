/*
 * Answers what an annotation is and how many parts it has: lines, texts, symbols, frames and
 * masks. The type query comes first in most paths, because type, sub-type and geometry mode decide
 * where later fields lie in the geometry sub-record. Counts are then read from those shifted
 * places or built from other queries, and corrected for the annotation's place in a linked group.
 * Errors go up as negative statuses, either renumbered or lowered by a step that names the failing
 * stage. The classification at the end gathers these answers for an entity number, and a last
 * function steps through a group's members.
 */
#include "catia4/read/dimension2/access/annotation_queries.h"

#include <cmath>
#include <cstdio>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/value_text_layout.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

constexpr int TYPE_AT = 4, SUB_TYPE_AT = 5, LINK_MODE_AT = 19;
constexpr int REFERENCE_SELECTOR_AT = 1, VARIANT_AT = 2, MODE_AT = 4, LINE_COUNT_AT = 5;
constexpr int CHAMFER_LINE_RULE_AT = 69; // 2: the count of byte 5 applies
constexpr int LINE_RULE_APPLIES = 2;
constexpr int SECOND_LINK = 2;
constexpr int LINE_MODE_2 = 2, LINE_MODE_3 = 3; // first byte of a linked dimension's layout

// The types the reader reads; any other is reported and answered 0.
bool supported(int type)
{
    return annotation_is_dimension(type) || annotation_is_note(type);
}

const char* unsupported_name(int type)
{
    switch (type) {
    case ANN_SLOPE: return "slope";
    case ANN_GDT: return "GDT";
    case ANN_DATUM_FEATURE: return "datum feature";
    case ANN_DATUM_TARGET: return "datum target";
    case ANN_BALLOON: return "balloon";
    default: return "";
    }
}

// Written straight into the progress file, once for an annotation; in an XML
// file as an element of its own, so that the file stays well formed.
void warn_unsupported(int position, int type)
{
    int& warned = reader_state_v4.dimension2.warned_position;
    if (warned == position) return;
    warned = position;
    FILE* file = progress_log.progress_file;
    if (file == nullptr) return;
    char line[128];
    std::snprintf(line, sizeof line, "Warning: Annotation type %d - %s not currently supported\n",
                  type, unsupported_name(type));
    if (progress_log.xml_mode)
        write_progress_element("warn", line);
    else
        std::fputs(line, file);
    std::fflush(file);
}

} // namespace

void annotation_access_begin_v4() {}
void annotation_access_end_v4() {}

// An unsupported type is not a failure: the status is 0, the type becomes ANN_UNSUPPORTED and the
// sub-type is still given. Callers that need a supported type must test for it themselves.
int annotation_type_v4(int position, int* type, int* sub_type)
{
    Ann_Subrecord general(position, ANN_SUB_GENERAL);
    int t = 0, s = 0;
    if (!general.u8(TYPE_AT, &t) || !general.u8(SUB_TYPE_AT, &s)) return ANN_UNREADABLE;
    *sub_type = s;
    if (!supported(t)) {
        warn_unsupported(position, t);
        t = ANN_UNSUPPORTED;
    }
    *type = t;
    return ANN_OK;
}

int annotation_is_linked_v4(int position, int* flag)
{
    Ann_Subrecord general(position, ANN_SUB_GENERAL);
    int mode = 0;
    if (!general.u8(LINK_MODE_AT, &mode)) return ANN_UNREADABLE;
    *flag = mode == LINK_MODE_MEMBER ? 1 : 0;
    return ANN_OK;
}

int annotation_geometry_variant_v4(int position, int* flag)
{
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    int v = 0;
    if (!geometry.u8(VARIANT_AT, &v)) return ANN_UNREADABLE;
    *flag = v == GEOMETRY_VARIANT ? 1 : 0;
    return ANN_OK;
}

int single_extension_line_v4(int position, int* flag)
{
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    int mode = 0;
    if (!geometry.u8(MODE_AT, &mode)) return ANN_UNREADABLE;
    int type = 0, sub_type = 0;
    int status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status - STEP_1;
    // k counts halfwords and grows with each optional block stored before the flag. A radius in
    // block mode with the variant set gives 24 + 12 + 8 = 44, which is byte 88.
    long long k = type == ANN_ANGULAR ? 32 : 24;
    if (type != ANN_CHAMFER && mode == GEOMETRY_MODE_BLOCK) k += 12;
    if (type == ANN_RADIUS) {
        int variant = 0;
        status = annotation_geometry_variant_v4(position, &variant);
        if (status != 0) return status - STEP_2;
        if (variant) k += 8;
    }
    int half = 0;
    if (!geometry.i16(2 * k, &half)) return ANN_UNREADABLE;
    *flag = half == 1 ? 1 : 0;
    return ANN_OK;
}

int annotation_symbol_count_v4(int position, int* count)
{
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    int mode = 0;
    if (!geometry.u8(MODE_AT, &mode)) return ANN_UNREADABLE;
    int type = 0, sub_type = 0;
    int status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status - STEP_1;
    // A text with leader takes its count from the leader points, so it must leave before the
    // dimension offsets below are applied.
    if (type == ANN_TEXT_WITH_LEADER)
        return leader_point_total_v4(geometry, count) ? ANN_OK : ANN_UNREADABLE;
    int single = 0;
    status = single_extension_line_v4(position, &single);
    if (status != 0) return status - STEP_2;
    // The count lies behind the extension line data, so it sits 20 halfwords earlier when there is
    // one line. A curvilinear diameter with two lines, not in block mode, gives 68 + 16 = 84,
    // which is byte 168.
    long long k = single ? 48 : 68;
    if (type == ANN_ANGULAR) k += 8;
    if (mode == GEOMETRY_MODE_BLOCK && type != ANN_CHAMFER) k += 12;
    if (type == ANN_LENGTH && sub_type == SUB_CURVILINEAR) k += 8;
    // This extra block comes once per extension line: 8 halfwords for one, 16 for two.
    if ((type == ANN_RADIUS || type == ANN_DIAMETER) && sub_type == SUB_CURVILINEAR)
        k += single ? 8 : 16;
    if (type == ANN_RADIUS) {
        int variant = 0;
        status = annotation_geometry_variant_v4(position, &variant);
        if (status != 0) return status - STEP_3;
        if (variant) k += 8;
    }
    return geometry.i16(2 * k, count) ? ANN_OK : ANN_UNREADABLE;
}

namespace {

// One component less for a distance or angular member of a group whose
// layout drops its first component.
int dropped_component(int position, int type, int* drop)
{
    *drop = 0;
    if (type != ANN_DISTANCE && type != ANN_ANGULAR) return ANN_OK;
    int place = PLACE_NONE;
    const int status = annotation_link_position_v4(position, &place);
    if (status != 0) return status - STEP_1;
    Link_Params_V4 p;
    // A failing parameter query is not passed on; the member just keeps all its components. The
    // test order also keeps p from being looked at unless the query has filled it.
    if (place != PLACE_NONE && linked_dimension_params_v4(position, &p) == 0 &&
        (p.mode == LINE_MODE_2 || p.mode == LINE_MODE_3) && p.shortened == 1)
        *drop = 1;
    return ANN_OK;
}

} // namespace

int dimension_line_count_v4(int position, int* count)
{
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    if (!geometry.ok()) return ANN_UNREADABLE;
    Ann_Subrecord general(position, ANN_SUB_GENERAL);
    int type = 0, sub_type = 0;
    // Takes the raw type byte instead of the type query, so counting lines neither reports an
    // unsupported type nor replaces its number.
    if (!general.u8(TYPE_AT, &type) || !general.u8(SUB_TYPE_AT, &sub_type)) return -4;
    int drop = 0;
    const int status = dropped_component(position, type, &drop);
    if (status != 0) return status;
    int n = 0, mode = 0;
    if (type == ANN_TEXT_WITH_LEADER) {
        int points = 0;
        // A text with leader has no dimension lines, but its points are still read so that a
        // broken geometry sub-record gives an error and not a count of 0.
        if (!leader_point_total_v4(geometry, &points)) return ANN_UNREADABLE;
        *count = 0;
        return ANN_OK;
    }
    if (type == ANN_CHAMFER) {
        int rule = 0;
        if (!geometry.u8(CHAMFER_LINE_RULE_AT, &rule)) return ANN_UNREADABLE;
        // A chamfer has one line unless its rule byte says that the stored count applies.
        n = 1;
        if (rule == LINE_RULE_APPLIES && !geometry.u8(LINE_COUNT_AT, &n)) return ANN_UNREADABLE;
    } else {
        if (!geometry.u8(MODE_AT, &mode) || !geometry.u8(LINE_COUNT_AT, &n)) return ANN_UNREADABLE;
        if (mode == GEOMETRY_MODE_BLOCK) {
            // In block mode the count comes from the block, at byte 42, or at byte 58 when the 8
            // extra halfwords come before it. The stored number is one less than the count: 2
            // means 3 lines, or 2 after a dropped component.
            const int j =
                type == ANN_ANGULAR || (type == ANN_LENGTH && sub_type == SUB_CURVILINEAR) ? 8 : 0;
            if (!geometry.u8(2 * (21 + j), &n)) return ANN_UNREADABLE;
            n += 1;
        }
    }
    *count = n - drop;
    return ANN_OK;
}

int annotation_text_count_v4(int position, int* count)
{
    Value_Text_Layout_V4 layout;
    int status = value_text_layout_v4(position, &layout);
    if (status != 0) return status - STEP_1;
    int flags[TEXT_KIND_FLAGS];
    status = text_kind_flags_v4(position, flags);
    if (status != 0) return status - STEP_2;
    // Adds every value group, every tolerance group and one for each text kind present. Value
    // groups of 2 and 1, one tolerance group of 1, a prefix and a suffix give 6.
    int n = 0;
    for (int i = 0; i < layout.value_count; ++i) n += layout.value_groups[i];
    for (int i = 0; i < layout.tolerance_count; ++i) n += layout.tolerance_groups[i];
    for (int f : flags) n += f == FLAG_PRESENT ? 1 : 0;
    *count = n;
    return ANN_OK;
}

// ---------------------------------------------------------------- extension lines

namespace {

enum {
    EXT_NO_GEOMETRY = -2,
    EXT_TYPE_FAILED = -4,
    EXT_BAD_TYPE = -5,
    EXT_SINGLE_FAILED = -6,
    EXT_PLACE_FAILED = -7,
    EXT_PARAMS_FAILED = -8,
    EXT_HEAD_FAILED = -9,
};
enum { HEAD_FIRST_TWO = 1, HEAD_SECOND = 2, HEAD_LAST_TWO = 3 };

// The owning group can force a single extension line.
int group_adjustment(int position, int* count)
{
    int head = 0;
    if (group_head_kind_v4(position, &head) != 0) return EXT_HEAD_FAILED;
    if (head != HEAD_FIRST_TWO && head != HEAD_SECOND && head != HEAD_LAST_TWO) return ANN_OK;
    int place = 0;
    if (annotation_group_position_v4(position, &place) != 0) return EXT_PLACE_FAILED;
    const bool forced = head == HEAD_LAST_TWO ? (place == PLACE_MIDDLE || place == PLACE_LAST)
                                              : (place == PLACE_FIRST || place == PLACE_MIDDLE);
    Link_Params_V4 p;
    // The parameters are fetched only when the place has not settled the matter, and a failure
    // there counts as no request.
    if (forced || (linked_dimension_params_v4(position, &p) == 0 && p.extra_extension == 1))
        *count = 1;
    return ANN_OK;
}

double distance(const double a[2], const double b[2])
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Lines whose reference point lies nearer its foot than the gap are not drawn.
int drop_short_lines(int position, const Ann_Subrecord& g, int type, int sub_type, int* count)
{
    Extension_Params_V4 p;
    if (extension_line_params_v4(position, 0, &p) != 0) return EXT_PARAMS_FAILED;
    int mode = 0, selector = 0;
    if (!g.u8(MODE_AT, &mode) || !g.u8(REFERENCE_SELECTOR_AT, &selector)) return EXT_NO_GEOMETRY;
    // d counts doubles, four halfwords each, so 2 and 3 are the same shifts as the 8 and 12
    // halfwords used elsewhere. An angular dimension in block mode has d = 5 and its first foot at
    // bytes 120 and 128.
    long long d =
        type == ANN_ANGULAR || (type == ANN_LENGTH && sub_type == SUB_CURVILINEAR) ? 2 : 0;
    if (mode == GEOMETRY_MODE_BLOCK && type != ANN_CHAMFER) d += 3;
    double ref[2][2], foot[2][2];
    const bool ok = g.f64(8 * 1, &ref[0][0]) && g.f64(8 * 2, &ref[0][1]) &&
                    g.f64(8 * 3, &ref[1][0]) && g.f64(8 * 4, &ref[1][1]) &&
                    g.f64(8 * (d + 10), &foot[0][0]) && g.f64(8 * (d + 11), &foot[0][1]) &&
                    g.f64(8 * (d + 15), &foot[1][0]) && g.f64(8 * (d + 16), &foot[1][1]);
    // All four points must be readable, even when a single line needs just two of them.
    if (!ok) return EXT_NO_GEOMETRY;
    if (*count == 1) {
        // The selector picks the reference point of a single line, while its foot is in the first
        // foot's place either way.
        const double* r = selector == 1 ? ref[0] : ref[1];
        if (distance(r, foot[0]) < p.gap) *count = 0;
    } else if (*count == 2) {
        *count -= (distance(ref[0], foot[0]) < p.gap ? 1 : 0) +
                  (distance(ref[1], foot[1]) < p.gap ? 1 : 0);
    }
    return ANN_OK;
}

} // namespace

int extension_line_count_v4(int position, int* count)
{
    int type = 0, sub_type = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return EXT_TYPE_FAILED;
    if (!annotation_is_dimension(type) && type != ANN_TEXT_WITH_LEADER) return EXT_BAD_TYPE;
    int n = 0;
    // A curvilinear radius or diameter starts with no extension lines; the others start with one
    // or two.
    if (!((type == ANN_RADIUS || type == ANN_DIAMETER) && sub_type == SUB_CURVILINEAR)) {
        int single = 0;
        if (single_extension_line_v4(position, &single) != 0) return EXT_SINGLE_FAILED;
        n = single ? 1 : 2;
    }
    // The group rule must run before short lines are dropped, because the drop step compares
    // different points for one line than for two.
    int status = group_adjustment(position, &n);
    if (status != 0) return status;
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    if (!geometry.ok()) return EXT_NO_GEOMETRY;
    if (type == ANN_TEXT_WITH_LEADER) {
        // The point total replaces whatever was counted so far, but a text with leader can still
        // fail in the steps above.
        if (!leader_point_total_v4(geometry, &n)) return EXT_NO_GEOMETRY;
    } else {
        status = drop_short_lines(position, geometry, type, sub_type, &n);
        if (status != 0) return status;
    }
    *count = n;
    return ANN_OK;
}

// ---------------------------------------------------------------- frames, components, masks

namespace {

enum { FRAME_TYPE_FAILED = -2, FRAME_DUAL_FAILED = -3, FRAME_STACK_FAILED = -10 };
constexpr int VALUE_COUNT_AT = 2;
constexpr int FRAME_DOUBLE = 2, FRAME_NONE = 1, FRAME_BOX = 3, FRAME_TRIPLE_RULE = 1;

} // namespace

int annotation_frame_count_v4(int position, int* count)
{
    int type = 0, sub_type = 0, dual = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return FRAME_TYPE_FAILED;
    if (annotation_dual_mode_v4(position, &dual) != 0) return FRAME_DUAL_FAILED;
    Stack_Flags_V4 f;
    if (description_stack_flags_v4(position, type, sub_type, dual, &f) != 0)
        return FRAME_STACK_FAILED;
    // Without an entry of the framed class there is nothing to count, so the frame parameters are
    // not asked for.
    if (!f.framed) {
        *count = 0;
        return ANN_OK;
    }
    Frame_Params_V4 p;
    const int status = frame_params_v4(position, &p);
    if (status != 0) return status;
    int n = p.k1 == FRAME_DOUBLE ? 2 : 1;
    if (type == ANN_CHAMFER) {
        Ann_Subrecord values(position, ANN_SUB_VALUES);
        int values_count = 0;
        if (!values.i16(VALUE_COUNT_AT, &values_count)) return ANN_UNREADABLE;
        // Only a chamfer with two separate measures multiplies its frames. Four values with k1 =
        // 2, k2 = 1 and k0 = 0 give 2 * 3 = 6; with k0 = 3 instead they give 2 * 2 = 4.
        if (values_count == 4 || (values_count == 2 && p.k1 == 0)) {
            if (p.k2 == FRAME_TRIPLE_RULE)
                n *= p.k0 != FRAME_BOX ? 3 : (p.k1 != FRAME_NONE ? 2 : 1);
            else if (p.k0 != FRAME_BOX)
                n *= 2;
        }
    }
    *count = n;
    return ANN_OK;
}

int leader_text_count_v4(int position, int* count)
{
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    if (!texts.ok()) return ANN_UNREADABLE;
    Text_Entry_Walk walk(texts);
    Text_Entry_V4 e;
    int n = 0;
    while (walk.next(&e)) n += e.kind == TEXT_NOTE ? 1 : 0;
    // A walk that stopped before the end may have missed notes, so no count is given then.
    if (!walk.whole()) return -4;
    *count = n;
    return ANN_OK;
}

// Follows the effective standard, so a standard forced by the settings decides the mask for every
// annotation that can be read.
int annotation_mask_count_v4(int position, int* count)
{
    int standard = 0;
    const int status = annotation_dim_standard_v4(position, &standard);
    if (status != 0) return status;
    *count = standard == DIM_STD_ANSI ? 1 : 0;
    return ANN_OK;
}

// ---------------------------------------------------------------- classification

namespace {

constexpr int SYMBOLS_MAX = 2; // a chamfer of 0 to 2 symbols has variant 3 - symbols
constexpr int VARIANT_OF_RADIUS = 2;
constexpr int MODE_SINGLE = 2, MODE_LINKED = 3;

// Steps 3 to 7 of the classification, once the entry is known.
int classify(int position, Annotation_Class_V4* out)
{
    int linked = 0;
    if (annotation_is_linked_v4(position, &linked) != 0) return ANN_FAILED;
    if (linked) out->extension_mode = MODE_LINKED;
    if (annotation_type_v4(position, &out->type, &out->sub_type) != 0) return ANN_FAILED;
    if (out->type == ANN_UNSUPPORTED) out->kind = 0;
    // A simple text leaves here because the remaining steps read extension line geometry.
    if (out->type == ANN_SIMPLE_TEXT) return ANN_OK;
    int single = 0;
    if (single_extension_line_v4(position, &single) != 0) return ANN_FAILED;
    if (single) out->extension_mode = MODE_SINGLE;
    if (out->type == ANN_RADIUS) {
        int variant = 0;
        if (annotation_geometry_variant_v4(position, &variant) != 0) return ANN_FAILED;
        if (variant) out->variant = VARIANT_OF_RADIUS;
    }
    if (out->type == ANN_CHAMFER) {
        int symbols = 0;
        if (annotation_symbol_count_v4(position, &symbols) != 0) return ANN_FAILED;
        // 0, 1 and 2 symbols give variants 3, 2 and 1; any other number gives 0.
        out->variant = symbols >= 0 && symbols <= SYMBOLS_MAX ? SYMBOLS_MAX + 1 - symbols : 0;
    }
    return ANN_OK;
}

} // namespace

void gyratp(int entity, Annotation_Class_V4* out, int* status)
{
    // The defaults are set before the entry is looked up, so these three fields are filled even on
    // failure, while kind and stype are not.
    out->constant = 1;
    out->extension_mode = 1;
    out->variant = 1;
    *status = ANN_OK;
    // Entity numbers start at 1 and positions go in steps of 8: entity 5 is at position 32. The
    // number is checked before the position is used for a lookup.
    const int position = (entity - 1) * 8;
    const int e = valid_catia_id_v4(entity) ? get_index_entry_offset_v4(position) : -1;
    const int ptype = e >= 0 ? entity_ptype_at_v4(e) : V4_CODE_NONE;
    if (ptype == V4_CODE_ANNOTATION) {
        out->kind = V4_CODE_ANNOTATION;
        out->stype = entity_stype_at_v4(e);
    } else if (ptype == V4_CODE_DRAW_SYMBOL || ptype == V4_CODE_LINKED_ANNOTATION) {
        out->kind = 0;
        out->stype = 0;
    } else {
        *status = ANN_FAILED;
        return;
    }
    *status = classify(position, out);
}

// Steps along second links from previous, or from first when previous is 0. In a ring 5, 9, 7 with
// first = 5, passing 0, 9 and 7 in turn gives 9, then 7, then done. done is written only at the
// end, so the caller must clear it beforehand.
void next_linked_annotation_v4(int first, int previous, int* next, int* done, int* status)
{
    *next = 0;
    *status = ANN_OK;
    const int from = previous != 0 ? previous : first;
    const int e = valid_catia_id_v4(from) ? get_index_entry_offset_v4((from - 1) * 8) : -1;
    const int link = e > 0 ? find_nth_link_v4(e, V4_LINK_CONTINUATION, SECOND_LINK) : -1;
    const int slot = link >= 0 ? get_entity_slot_v4(link) : -1;
    if (slot < 0 || !valid_catia_id_v4(slot / 8 + 1)) {
        *status = ANN_FAILED;
        return;
    }
    // Turns a position back into an entity number, the reverse of (id - 1) * 8: slot 32 is entity
    // 5.
    const int member = slot / 8 + 1;
    if (member == first) {
        *done = 1;
        return;
    }
    *next = member;
}
