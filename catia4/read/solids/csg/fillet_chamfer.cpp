// Fillet and chamfer features: their values kept for the post-processing,
// their psols, and their parent edges from the picks.
#include <cstdint>
#include <string>
#include <vector>

#include "catia4/read/model/queries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/csg/edge_picking.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/stack_store.h"

namespace {

// Byte positions in the sub-record: the number of groups is at 20, and the groups follow from 24,
// each opening with 8 bytes of header.
constexpr int CONSTRAINT_COUNT = 20, FIRST_GROUP = 24, GROUP_HEADER = 8;
// Byte positions counted from the start of a fillet record.
constexpr int RECORD_CODE = 2, RECORD_FLAG = 4, RECORD_FIRST = 24, RECORD_SECOND = 32,
              RECORD_INTEGER = 40, RECORD_THIRD = 48;
// A record takes 32 bytes, or 56 when its code is 9.
constexpr int RECORD_BYTES = 32, RECORD_BYTES_9 = 56;
constexpr int CODE_WITH_MORE = 9, SKIPPED_FLAG = 2, SKIPPED_CODE = 1;
// Size of one chamfer value set and the byte positions inside it.
constexpr int CHAMFER_SET_BYTES = 40, CHAMFER_TYPE = 16, CHAMFER_FIRST = 24, CHAMFER_SECOND = 32;
constexpr int CHAMFER_EQUAL_CODE = 22;
constexpr int CHAMFER_SINGLE = 1, CHAMFER_DOUBLE = 2, CHAMFER_ANGLE = 3;
constexpr int FILLET_FEATURE = 26, CHAMFER_FEATURE = 30;
constexpr int IDENT_SIZE = 80;

bool trace()
{
    return debug_level == CSG_DEBUG_FEATURES;
}

struct Fillet_Record {
    int code = 0;
    // second, third and integer stay 0 unless the record's code is 9.
    double first = 0, second = 0, third = 0;
    int integer = 0;
};

// The constraints of a fillet sub-record; false when a count reaches past it.
bool walk_fillet(const Csg_Subrecord_V4& s, std::vector<Fillet_Record>* records,
                 std::vector<int>* numbers)
{
    // A group with one plain record and one of code 9 has its header at 24 and its records at 32
    // and 64, and ends at 120. Each range is tested before it is read, so a wrong count stops the
    // walk; what was collected until then is for the caller to discard.
    if (!s.holds(CONSTRAINT_COUNT, 4)) return false;
    const int C = s.i32(CONSTRAINT_COUNT);
    long long at = FIRST_GROUP;
    for (int c = 0; c < C; ++c) {
        if (!s.holds(at, GROUP_HEADER)) return false;
        const int n = s.i16(at + 2);
        // The group's count as stored, which includes records that are skipped below.
        numbers->push_back(n);
        at += GROUP_HEADER;
        for (int k = 0; k < n; ++k) {
            if (!s.holds(at, RECORD_BYTES)) return false;
            Fillet_Record r;
            r.code = s.i16(at + RECORD_CODE);
            // A record of flag 2 and code 1 is not kept; its 32 bytes are
            // passed over so that the next record is read from its start.
            if (s.i16(at + RECORD_FLAG) == SKIPPED_FLAG && r.code == SKIPPED_CODE) {
                at += RECORD_BYTES;
                continue;
            }
            r.first = s.real(at + RECORD_FIRST);
            if (r.code == CODE_WITH_MORE) {
                // The test above covered 32 bytes, which reach just past the first value; the
                // other three values need the longer range.
                if (!s.holds(at, RECORD_BYTES_9)) return false;
                r.second = s.real(at + RECORD_SECOND);
                r.integer = s.i32(at + RECORD_INTEGER);
                r.third = s.real(at + RECORD_THIRD);
            }
            records->push_back(r);
            at += r.code == CODE_WITH_MORE ? RECORD_BYTES_9 : RECORD_BYTES;
        }
    }
    return true;
}

void push_double(int* stack, double v)
{
    stack_push(sizeof v, stack, &v);
}
void push_int(int* stack, int v)
{
    // Copied to a fixed 4-byte type, because the item length is stored with the stack and
    // read_stack compares it with the size it expects.
    const int32_t x = v;
    stack_push(sizeof x, stack, &x);
}

} // namespace

void get_fillet_values_v4(int, int primitive, int* radius_stack, int* number_stack, int* edge_stack,
                          int* status)
{
    *status = 0;
    *radius_stack = *number_stack = *edge_stack = 0;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    std::vector<Fillet_Record> records;
    std::vector<int> numbers;
    // Nothing is pushed before the whole sub-record has been walked, so on status 1 the three
    // handles are still 0.
    if (!walk_fillet(s, &records, &numbers)) {
        *status = 1;
        return;
    }
    bool more = false;
    for (const Fillet_Record& r : records) {
        push_double(radius_stack, r.first);
        more = more || r.code == CODE_WITH_MORE;
    }
    // One record of code 9 makes the radius stack four times as long: the first values of the
    // records, then their second values, their integers (as doubles) and their third values. Two
    // records give eight items, with zeros for a record that has no such values.
    if (more) {
        for (const Fillet_Record& r : records) push_double(radius_stack, r.second);
        for (const Fillet_Record& r : records) push_double(radius_stack, r.integer);
        for (const Fillet_Record& r : records) push_double(radius_stack, r.third);
    }
    for (int n : numbers) push_int(number_stack, n);
    // One code per constraint at most, taken from the records in order: three records in two
    // groups give the codes of the first two.
    for (size_t i = 0; i < records.size() && i < numbers.size(); ++i)
        push_int(edge_stack, records[i].code);
}

namespace {

// A stack's items into values; false after the reader's message.
template <typename T, typename Out>
bool read_stack(int stack, std::vector<Out>* values, const char* what, int primitive, int* status)
{
    // A stack that was never made counts as an empty list and is no error.
    if (stack == 0) return true;
    int length = 0, count = 0;
    stack_ask_ptr(&stack, &length, &count, status);
    // The item length must match T, because stack_get_ptr writes an item into a variable of that
    // type.
    if (*status != 0 || length != static_cast<int>(sizeof(T))) {
        if (*status == 0) *status = STACK_BAD_LENGTH;
        print_error_message("ERROR  : %d - reading fillet %s stack for fillet %d\n", *status, what,
                            primitive);
        return false;
    }
    // Stack items are numbered from 1.
    for (int i = 1; i <= count; ++i) {
        T item{};
        stack_get_ptr(&stack, &i, &item, status);
        if (*status != 0) {
            print_error_message("ERROR  : %d - reading fillet %s values for fillet %d\n", *status,
                                what, primitive);
            return false;
        }
        values->push_back(static_cast<Out>(item));
    }
    return true;
}

template <typename T>
void trace_values(const char* label, const std::vector<T>& v, const char* f)
{
    if (!trace()) return;
    print_debug_message("%s", label);
    for (const T& x : v) print_message_continuation(f, x);
    print_message_continuation("\n");
}

// Stops at the first stack that fails, keeping the lists read before it. The stacks are not
// deleted here; the caller does that on success and on failure.
bool fillet_values(int primitive, int stacks[3], Fillet_Chamfer_Values* v, int* status)
{
    if (!read_stack<double>(stacks[0], &v->radii, "radius", primitive, status)) return false;
    v->value_count = static_cast<int>(v->radii.size());
    trace_values("<FEAT> : Fillet Radius Values :", v->radii, " %f ");
    if (!read_stack<int32_t>(stacks[1], &v->numbers, "number", primitive, status)) return false;
    trace_values("<FEAT> : Fillet Number Values :", v->numbers, " %d ");
    if (!read_stack<int32_t>(stacks[2], &v->edge_values, "edge", primitive, status)) return false;
    trace_values("<FEAT> : Fillet Edge Values   :", v->edge_values, " %d ");
    return true;
}

} // namespace

// The gco id is fixed before the psol exists, as the next free slot, and place_feature_psol then
// fills that same slot. Nothing else may be added to the block in between, or the value record
// would name the wrong entity.
void read_fillet_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    // The record joins the list before its values are read, so it stays there when the reading
    // fails.
    csg_read_state_v4.fillet_chamfer_list.emplace_back();
    Fillet_Chamfer_Values& v = csg_read_state_v4.fillet_chamfer_list.back();
    v.kind = FEATURE_VALUES_FILLET;
    v.gco_id = *gco_id;
    int stacks[3] = {0, 0, 0};
    get_fillet_values_v4(r.model, r.primitive, &stacks[0], &stacks[1], &stacks[2], status);
    if (*status != 0) {
        print_error_message("ERROR  : %d - reading fillet values for fillet %d\n", *status,
                            r.primitive);
    } else if (fillet_values(r.primitive, stacks, &v, status)) {
        // A fillet without radii keeps a radius of 0.
        const double radius = v.radii.empty() ? 0.0 : v.radii[0];
        const std::string text = feature_text("%.16g", radius);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Pfill* f = fi ? create_pfill(GCO_FEATURE_FULL, fi, {radius, text.c_str()}) : nullptr;
        free_feature_info(&fi);
        *status = 0;
        if (!f || place_feature_psol(r.block, PSOL_FILLET, f, r.solid, 'n') < 0)
            *status = -1;
        else
            read_feature_edges_gco(r.model, FILLET_FEATURE, r.primitive, &v, r.gco_ids, r.block,
                                   *gco_id, status);
    }
    // Reached on the failing paths too, so stacks that were made are deleted whatever the outcome.
    for (int s : stacks)
        if (s > 0) stack_delete(s);
}

void get_chamfer_values_v4(int, int primitive, int* count, std::vector<int>* types,
                           std::vector<double>* first, std::vector<double>* second, int* status)
{
    *status = 0;
    *count = 0;
    // The sets of the first group start at 32, after its header: type at 48, values at 56 and 64,
    // next set at 72. On a failure count stays 0, though the lists may already hold the sets read
    // before it.
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    if (!s.holds(CONSTRAINT_COUNT, 4)) {
        *status = 1;
        return;
    }
    const int C = s.i32(CONSTRAINT_COUNT);
    long long at = FIRST_GROUP;
    for (int c = 0; c < C; ++c) {
        if (!s.holds(at, GROUP_HEADER)) {
            *status = 1;
            return;
        }
        const int n = s.i16(at + 2);
        at += GROUP_HEADER;
        for (int k = 0; k < n; ++k, at += CHAMFER_SET_BYTES) {
            if (!s.holds(at, CHAMFER_SET_BYTES)) {
                *status = 1;
                return;
            }
            types->push_back(s.i16(at + CHAMFER_TYPE));
            first->push_back(s.real(at + CHAMFER_FIRST));
            second->push_back(s.real(at + CHAMFER_SECOND));
        }
    }
    *count = static_cast<int>(types->size());
}

void read_chamfer_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    csg_read_state_v4.fillet_chamfer_list.emplace_back();
    Fillet_Chamfer_Values& v = csg_read_state_v4.fillet_chamfer_list.back();
    v.kind = FEATURE_VALUES_CHAMFER;
    v.gco_id = *gco_id;
    int length = 0;
    char ident[IDENT_SIZE];
    get_primitive_ident_stub(&r.model, &r.solid, &r.primitive, &length, ident, status);
    // A failure here is only reported: reading goes on, and the next call sets the status anew.
    if (*status != 0)
        print_error_message("ERROR  : %d - getting primitive %d ident\n", *status, r.primitive);
    int n = 0;
    std::vector<int> types;
    std::vector<double> first, second;
    get_chamfer_values_v4(r.model, r.primitive, &n, &types, &first, &second, status);
    if (*status != 0 || n == 0) {
        if (*status == 0) *status = 1; // no value set: nothing to make a chamfer of
        print_error_message("ERROR  : %d - reading chamfer values for chamfer %d\n", *status,
                            r.primitive);
        return;
    }
    int type = CHAMFER_ANGLE;
    for (int i = 0; i < n; ++i) {
        // The code decides what the second number means. Code 22 with 2 and 3 gives offsets 2 and
        // 3 and angle 0; another code with 2 and 45 gives offset 2 twice and angle 45.
        const bool equal_kind = types[i] == CHAMFER_EQUAL_CODE;
        v.offsets1.push_back(first[i]);
        v.offsets2.push_back(equal_kind ? second[i] : first[i]);
        v.angles.push_back(equal_kind ? 0.0 : second[i]);
        // A number of 1 per value set is what the later division asks for before it splits a
        // feature.
        v.numbers.push_back(1);
        type =
            !equal_kind ? CHAMFER_ANGLE : (first[i] == second[i] ? CHAMFER_SINGLE : CHAMFER_DOUBLE);
        if (trace())
            print_debug_message(type == CHAMFER_SINGLE ? "<FEAT> : Chamfer single offset %g %g %g\n"
                                : type == CHAMFER_DOUBLE
                                    ? "<FEAT> : Chamfer double offset %g %g %g\n"
                                    : "<FEAT> : Chamfer offset angle %g %g %g\n",
                                v.offsets1[i], v.offsets2[i], v.angles[i]);
    }
    v.value_count = n;
    // Named strings, because create_pchmf is handed pointers into them. Index 0 exists, as n = 0
    // was turned away above.
    const std::string t1 = feature_text("%.16g", v.offsets1[0]),
                      t2 = feature_text("%.16g", v.offsets2[0]),
                      t3 = feature_text("%.16g", v.angles[0]);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pchmf* c = fi ? create_pchmf(GCO_FEATURE_FULL, fi, type, {v.offsets1[0], t1.c_str()},
                                     {v.offsets2[0], t2.c_str()}, {v.angles[0], t3.c_str()})
                      : nullptr;
    free_feature_info(&fi);
    if (!c || place_feature_psol(r.block, PSOL_CHAMFER, c, r.solid, 'n') < 0) {
        *status = -1;
        return;
    }
    // The psol must be in its slot by now, because the edges are read for the entity at *gco_id.
    read_feature_edges_gco(r.model, CHAMFER_FEATURE, r.primitive, &v, r.gco_ids, r.block, *gco_id,
                           status);
}
