/*
 * Reads single facts about an annotation straight from its sub-records and Index links, each query
 * opening the sub-records it needs by entity position and handing back a status beside its output.
 * The simple queries feed the harder ones: the type decides how a value count is read, dual mode
 * settles a chamfer's measure, and the standard sets entry sizes in the description stack. Group
 * queries follow continuation links from member to member until the group's annotation is reached.
 * The stack scan is the one costly step, so its last result, failures included, stays in the
 * shared reader state under the annotation's position.
 */
#include "catia4/read/dimension2/access/annotation_accessors.h"

#include <bit>

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dim_values.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"

namespace {

// The _AT offsets here are in bytes, so halfword h lies at 2 * h: halfword 14 is byte 28 and
// halfword 30 is byte 60.
constexpr int STANDARD_AT = 1;
constexpr int VALUE_COUNT_AT = 2;             // halfword 1 of sub-record 164
constexpr int UNIT_1_AT = 28, UNIT_2_AT = 60; // halfwords 14 and 30
constexpr int GROUP_KIND_AT = 4;
constexpr int SECOND_LINK = 2, FIRST_LINK = 1;
// The numbers have meaning only per function: -3 is a wrong type from the chamfer query but a
// broken link from the group queries, and -4 is likewise used twice.
enum { BAD_TYPE = -3, NOT_CHAMFER_COUNT = -4, NO_ENTRY = -2, BROKEN_LINK = -3 };
enum { ENTRY_OF_OTHER_TYPE = -4, NO_HEAD_SLOT = -5, NO_GROUP_RECORD = -6 };

} // namespace

// The sub-record is read even when the setting will replace its byte, so an annotation without one
// fails whatever the setting says.
int annotation_dim_standard_v4(int position, int* standard)
{
    Ann_Subrecord general(position, ANN_SUB_GENERAL);
    if (!general.u8(STANDARD_AT, standard)) {
        *standard = DIM_STD_UNREAD;
        return ANN_UNREADABLE;
    }
    const Catia4_Drafting_Settings& s = catia4_drafting_settings;
    if (s.dim_standard_set) *standard = s.dim_standard;
    return ANN_OK;
}

int annotation_dual_mode_v4(int position, int* dual)
{
    Ann_Subrecord values(position, ANN_SUB_VALUES);
    int count = 0;
    if (!values.i16(VALUE_COUNT_AT, &count)) return ANN_UNREADABLE;
    int type = 0, sub_type = 0;
    const int status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status;
    // Outside chamfers a second value can only be the dual one, so the count alone decides.
    if (type != ANN_CHAMFER) {
        *dual = count == 2 ? 1 : 0;
        return ANN_OK;
    }
    // A chamfer may need two values for its measure, so one value is plainly not dual and four are
    // two values, each with its dual.
    if (count == 1 || count == 4) {
        *dual = count == 4 ? 1 : 0;
        return ANN_OK;
    }
    if (count != 2) return NOT_CHAMFER_COUNT;
    // Two chamfer values are either two measures or one measure in two units. An angle on either
    // side means two measures; otherwise differing units mean dual, and equal units mean two
    // distances.
    int u1 = 0, u2 = 0;
    if (!values.i16(UNIT_1_AT, &u1) || !values.i16(UNIT_2_AT, &u2)) return ANN_UNREADABLE;
    *dual = format_is_angle(u1) || format_is_angle(u2) ? 0 : (u1 != u2 ? 1 : 0);
    return ANN_OK;
}

int chamfer_measure_type_v4(int position, int* measure)
{
    int type = 0, sub_type = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return ANN_UNREADABLE;
    if (type != ANN_CHAMFER) return BAD_TYPE;
    Annotation_Values_V4 v;
    int status = annotation_values_v4(position, &v);
    // Taking a step off the inner status keeps its cause readable: -2 from the values query comes
    // out as -12, and from the dual query below as -22.
    if (status != 0) return status - STEP_1;
    int count = v.count;
    if (count == 2) {
        int dual = 0;
        status = annotation_dual_mode_v4(position, &dual);
        if (status != 0) return status - STEP_2;
        // Two values that are one distance in two units count as a single measure.
        if (dual == 1) count = 1;
    }
    if (count == 1) {
        *measure = 1;
    } else if (count == 2 || count == 4) {
        // With four values each dual follows its main value, so the second measure's format is at
        // index 2; with two values it is at index 1.
        const int second = count == 2 ? 1 : 2;
        *measure = format_is_angle(v.format[0]) ? 4 : (format_is_angle(v.format[second]) ? 3 : 2);
    }
    return ANN_OK;
}

int text_kind_flags_v4(int position, int flags[TEXT_KIND_FLAGS])
{
    static const int kinds[TEXT_KIND_FLAGS] = {
        TEXT_PREFIX,     TEXT_SUFFIX,      TEXT_AFTER,        TEXT_UPPER,
        TEXT_LOWER,      TEXT_DUAL_PREFIX, TEXT_DUAL_SUFFIX,  TEXT_DUAL_AFTER,
        TEXT_DUAL_UPPER, TEXT_DUAL_LOWER,  TEXT_EXTRA_BEFORE, TEXT_EXTRA_SECOND};
    // Cleared before the first read, so the flags are defined even when the sub-record turns out
    // to be unreadable.
    for (int i = 0; i < TEXT_KIND_FLAGS; ++i) flags[i] = FLAG_ABSENT;
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    int announced = 0;
    // A sub-record too short for its entry count cannot be read.
    if (!texts.u16(TEXTS_COUNT_AT, &announced)) return ANN_UNREADABLE;
    Text_Entry_Walk walk(texts);
    Text_Entry_V4 e;
    // Flags tell presence, not number: a second entry of the same kind sets the same flag again.
    while (walk.next(&e))
        for (int i = 0; i < TEXT_KIND_FLAGS; ++i)
            if (kinds[i] == e.kind) flags[i] = FLAG_PRESENT;
    return ANN_OK;
}

namespace {

// The place of a member entry (type -123) among its group: 3 when its second
// link holds the group's annotation, 1 when its first does, else 2.
int member_place(int e, int* place)
{
    // The second link is tested first, so the sole member of a group, with the annotation on both
    // links, counts as last and not as first.
    const int second = find_nth_link_v4(e, V4_LINK_CONTINUATION, SECOND_LINK);
    if (second < 0) return BROKEN_LINK;
    if (entity_ptype_at_v4(second) == V4_CODE_ANNOTATION) {
        *place = PLACE_LAST;
        return ANN_OK;
    }
    const int first = find_nth_link_v4(e, V4_LINK_CONTINUATION, FIRST_LINK);
    if (first < 0) return BROKEN_LINK;
    *place = entity_ptype_at_v4(first) == V4_CODE_ANNOTATION ? PLACE_FIRST : PLACE_MIDDLE;
    return ANN_OK;
}

} // namespace

int annotation_link_position_v4(int position, int* place)
{
    *place = PLACE_NONE;
    int linked = 0;
    const int status = annotation_is_linked_v4(position, &linked);
    if (status != 0) return status - STEP_1;
    if (linked == 0) return ANN_OK;
    const int e = get_index_entry_offset_v4(position);
    if (e <= 0) return NO_ENTRY;
    const int type = entity_ptype_at_v4(e);
    // A linked entry that is itself an annotation is the group's own element, so no links need to
    // be followed.
    if (type == V4_CODE_ANNOTATION) {
        *place = PLACE_HEAD;
        return ANN_OK;
    }
    if (type != V4_CODE_LINKED_ANNOTATION) return ENTRY_OF_OTHER_TYPE;
    return member_place(e, place);
}

int annotation_group_position_v4(int position, int* place)
{
    *place = PLACE_NONE;
    const int e = get_index_entry_offset_v4(position);
    if (e <= 0) return NO_ENTRY;
    // Unlike the linked query above, an entry of any other type is not an error here; it leaves
    // the place at none with status 0.
    if (entity_ptype_at_v4(e) != V4_CODE_LINKED_ANNOTATION) return ANN_OK;
    return member_place(e, place);
}

// The walk starts only from a member entry. The group's own annotation therefore also answers 0,
// without its group sub-record being read.
int group_head_kind_v4(int position, int* kind)
{
    int e = get_index_entry_offset_v4(position);
    if (e <= 0) return NO_ENTRY;
    if (entity_ptype_at_v4(e) != V4_CODE_LINKED_ANNOTATION) {
        *kind = 0;
        return ANN_OK;
    }
    // Members lead to their head by their second links; a chain of members
    // that never reaches an annotation is cut after as many steps as entries.
    const int bound = reader_state_v4.index_count + 1;
    int steps = 0;
    while (entity_ptype_at_v4(e) == V4_CODE_LINKED_ANNOTATION) {
        e = find_nth_link_v4(e, V4_LINK_CONTINUATION, SECOND_LINK);
        if (e < 0 || ++steps > bound) return BROKEN_LINK;
    }
    if (entity_ptype_at_v4(e) != V4_CODE_ANNOTATION) return ENTRY_OF_OTHER_TYPE;
    // Links give entry offsets, while sub-records are opened by entity position, so the head has
    // to be turned back into its slot first.
    const int head = get_entity_slot_v4(e);
    if (head <= 0) return NO_HEAD_SLOT;
    Ann_Subrecord group(head, ANN_SUB_GROUP);
    if (!group.u8(GROUP_KIND_AT, kind)) return NO_GROUP_RECORD;
    return ANN_OK;
}

// ---------------------------------------------------------------- the description stack

namespace {

constexpr int STACK_COUNT_AT = 3;
constexpr int STACK_MASK_AT = 6;
constexpr int STACK_FIRST_HALF = 5;
constexpr int MASK_BITS = 0xFFF, FIELD_BITS = 0x1F, SECOND_FIELD_SHIFT = 5;
constexpr int ROW_FLAG_2 = 1 << 2;
constexpr int CLASS_FRAMED = 8;
constexpr int CLASS_STEP_DIVISOR = 4;
constexpr int FIRST_CLASS_BACK = 3; // the first class byte: halfword (index - 3)
enum { UNKNOWN_CODE = -4, STANDARD_FAILED = -5 };

// What the entry-size table depends on besides the entry itself.
struct Walk_Sizes {
    int type, sub_type, dual, standard, value_count;
    int t, u1, u2;
};

// Rounds the number of set bits up to even and adds t; bit 2 in an odd set takes 2 off again. With
// t = 4, field 00011 gives 2 + 4 = 6, and 00111 gives 3 + 1 + 4 - 2 = 6.
int row_size(int field, int t)
{
    const int c = std::popcount(static_cast<unsigned>(field));
    return c + (c % 2) + t - ((field & ROW_FLAG_2) && (c % 2) ? 2 : 0);
}

Walk_Sizes walk_sizes(int type, int sub_type, int dual, int standard, int value_count, int mask)
{
    // The base size t is 4 halfwords without dual values and 8 with them; both row sizes build on
    // it, so it must be set before them. Bits 0 to 4 of the mask give u1 and bits 5 to 9 give u2.
    Walk_Sizes w{type, sub_type, dual, standard, value_count, 4 * dual + 4, 0, 0};
    const int m = mask & MASK_BITS;
    w.u1 = row_size(m & FIELD_BITS, w.t);
    w.u2 = row_size((m >> SECOND_FIELD_SHIFT) & FIELD_BITS, w.t);
    return w;
}

int size_of_code_6(const Walk_Sizes& w, int n)
{
    const int T = w.type;
    if (T != ANN_RADIUS && T != ANN_DIAMETER && T != ANN_CHAMFER) return 12;
    const bool ansi_short =
        w.standard == DIM_STD_ANSI &&
        ((T == ANN_RADIUS && w.sub_type == SUB_EDGE_ON) || (T == ANN_CHAMFER && n == 2));
    // A chamfer entry with n = 2 takes 12 - 2 = 10 halfwords under ANSI and 12 under other
    // standards.
    return (n == 0 ? 8 : 12) - (ansi_short ? 2 : 0);
}

// The order of the tests matters: each one takes its cases away from those below, and u1 is what
// remains. A chamfer with n = 1 gets t only when neither the two-value nor the dual test has
// caught it.
int size_of_code_19(const Walk_Sizes& w, int n)
{
    const int T = w.type;
    if (w.dual && T == ANN_LENGTH && w.sub_type == SUB_CURVILINEAR) return 10;
    if ((T == ANN_RADIUS && n == 3) || (T == ANN_CHAMFER && w.value_count == 2 && w.dual == 0))
        return 6;
    if (T == ANN_CHAMFER && w.dual == 1) return w.value_count == 2 ? 8 : 10;
    if (T == ANN_CHAMFER && n == 1) return w.t;
    return w.u1;
}

// The halfwords an entry takes besides X / 4 (*with_class false: not added);
// -1 for a code that is not known.
int entry_size(const Walk_Sizes& w, int code, int n, bool* with_class)
{
    const int T = w.type;
    const bool note = annotation_is_note(T);
    *with_class = true;
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 20:
    case 23: return 8;
    case 5:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 24:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    // Notes grow by two halfwords for each full pair in n, so n = 5 gives 8 + 4 = 12.
    case 37: *with_class = false; return 8 + (note ? 2 * (n / 2) : 0);
    case 6: return size_of_code_6(w, n);
    case 7: {
        const bool longer =
            (T == ANN_RADIUS &&
             (w.sub_type == SUB_LINEAR_EXTENSION || w.sub_type == SUB_CURVILINEAR)) ||
            (T == ANN_DIAMETER && w.sub_type == SUB_LINEAR_EXTENSION) || T == ANN_ANGULAR;
        return 8 + (longer ? 4 : 0);
    }
    case 8: return 10;
    case 9: return T == ANN_CHAMFER ? (n == 5 ? 12 : (n == 1 ? 8 : 10)) : 8;
    case 10:
    case 29: return 10 + (n == 4 ? 2 : 0);
    case 19: return size_of_code_19(w, n);
    case 28: return n == 5 ? 12 : 8;
    case 38: return T == ANN_CHAMFER ? 8 + (n == 2 ? 2 : 0) : w.u2;
    // For a note the size is n + 3 rounded up to even: n = 4 and n = 5 both give 8.
    case 39: return note ? n + 3 + (n % 2 == 0 ? 1 : 0) : 6;
    default: return -1;
    }
}

bool is_mark(int type, int kind)
{
    if (annotation_is_note(type)) return kind == 1 || kind == 2 || kind == 4;
    return kind == 9 || kind == 10 || kind == 12;
}

// Notes and dimensions use different mark numbers for the same three kinds. A mark of 0, meaning
// none was met, falls to the default and keeps the earlier kind.
int mark_kind_of(int mark, int previous)
{
    switch (mark) {
    case 1:
    case 9: return 3;
    case 2:
    case 10: return 2;
    case 4:
    case 12: return 1;
    default: return previous;
    }
}

// The walk itself over the entries of sub-record 166.
int walk_stack(const Ann_Subrecord& stack, const Walk_Sizes& w, Stack_Flags_V4* f)
{
    int entries = 0;
    if (!stack.u8(STACK_COUNT_AT, &entries)) return ANN_UNREADABLE;
    long long k = STACK_FIRST_HALF;
    int mark = 0;
    // Once all three answers are known the walk stops, so an unknown code further on cannot fail
    // it.
    auto done = [&] { return f->marked && f->framed && f->first_class != 0; };
    for (int i = 0; i < entries && !done(); ++i) {
        int code = 0, a = 0, n = 0;
        if (!stack.s8(2 * k, &code) || !stack.u8(2 * k + 1, &a) || !stack.u8(2 * k + 3, &n))
            return ANN_UNREADABLE;
        // One byte holds two fields: 137 splits into class 8 and mark 9, which for a dimension
        // sets both framed and marked.
        const int x = a / 16, y = a % 16;
        if (x == CLASS_FRAMED) f->framed = 1;
        if (is_mark(w.type, y)) {
            f->marked = 1;
            mark = y;
        }
        if (!done()) {
            bool with_class = true;
            const int size = entry_size(w, code, n, &with_class);
            if (size < 0) {
                f->mark_kind = mark_kind_of(mark, f->mark_kind);
                return UNKNOWN_CODE;
            }
            k += size + (with_class ? x / CLASS_STEP_DIVISOR : 0);
        }
        // Must follow the step of k, since the byte is found backwards from the next entry: with k
        // now 15 it is byte 2 * 12 + 1 = 25. A byte of 0 leaves the answer open for the next entry
        // with a class.
        if (x != 0 && f->first_class == 0 &&
            !stack.u8(2 * (k - FIRST_CLASS_BACK) + 1, &f->first_class))
            return ANN_UNREADABLE;
    }
    f->mark_kind = mark_kind_of(mark, f->mark_kind);
    return ANN_OK;
}

void remember(int position, int status, const Stack_Flags_V4& f)
{
    Dimension2_State_V4& s = reader_state_v4.dimension2;
    s.stack_cached = true;
    s.stack_position = position;
    s.stack_status = status;
    s.stack_answers[0] = f.marked;
    s.stack_answers[1] = f.mark_kind;
    s.stack_answers[2] = f.framed;
    s.stack_answers[3] = f.first_class;
}

} // namespace

int description_stack_flags_v4(int position, int type, int sub_type, int dual,
                               Stack_Flags_V4* flags)
{
    const Dimension2_State_V4& s = reader_state_v4.dimension2;
    if (s.stack_cached && s.stack_position == position) {
        *flags = Stack_Flags_V4{s.stack_answers[0], s.stack_answers[1], s.stack_answers[2],
                                s.stack_answers[3]};
        // A walk that failed fails again: its answers are not whole.
        return s.stack_status;
    }
    Ann_Subrecord values(position, ANN_SUB_VALUES);
    Ann_Subrecord stack(position, ANN_SUB_STACK);
    int mask = 0, value_count = 0;
    if (!values.ok() || !stack.i16(STACK_MASK_AT, &mask)) return ANN_UNREADABLE;
    int standard = 0;
    if (annotation_dim_standard_v4(position, &standard) != 0) return STANDARD_FAILED;
    // The value count affects only chamfer sizes, so for other types it stays 0 and is not read.
    if (type == ANN_CHAMFER && !values.i16(VALUE_COUNT_AT, &value_count)) return ANN_UNREADABLE;
    const Walk_Sizes w = walk_sizes(type, sub_type, dual, standard, value_count, mask);
    // Starts from the caller's flags so that its mark_kind survives a walk without marks; the
    // other three answers start at 0.
    Stack_Flags_V4 f = *flags;
    f.marked = f.framed = f.first_class = 0;
    const int status = walk_stack(stack, w, &f);
    *flags = f;
    remember(position, status, f);
    return status;
}
