// What the blend readers share: their situation, the expressions and references they ask, the
// edge reads and the fillet primitive's slot.
#include "nx/read/features/blend_reading.h"

#include <cmath>
#include <cstring>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

// Fills *r and settles at the start whether the blend can be read at all. *result is written only
// when the answer is false, and the caller can then return it as it stands; on true it keeps
// whatever it held.
bool start_blend_read(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* num_ents, Blend_Read* r, int* result)
{
    if (!init_feature_read(r, "blend", feature, layer, idx, feat, count, slots, capacity,
                           num_ents)) {
        *result = FEATURE_READ_FAILED;
        return false;
    }
    if (room_for_read_primitive(*r)) return true;
    print_error_message("<FEAT> - Error - no room for the fillet primitive of feature %d\n",
                        as_int(feature));
    *result = blend_skipped(*r);
    return false;
}

int blend_skipped(const Blend_Read& r)
{
    // The null test on r.rec has to come before child_tags is looked at. A record with two
    // children, read as part of a history, gives FEATURE_HISTORY_ABANDON; the same blend read
    // alone gives FEATURE_READ_FAILED.
    if (r.alone || r.rec == nullptr || r.rec->child_tags.empty()) return FEATURE_READ_FAILED;
    return FEATURE_HISTORY_ABANDON;
}

// With a capacity of 100 the edge read is told 99, so id 98 is the last it may fill and 99 is left
// for place_blend_primitive.
int read_blend_edge(const Blend_Read& r, tag_t edge, int* gco_id)
{
    // One slot stays for the primitive the edges belong to.
    return get_alive_edge_gco_id(edge, r.slots, r.capacity - 1, r.num_ents, gco_id);
}

Edge_Blend_Data::~Edge_Blend_Data()
{
    // The point arrays go first, because their pointers are stored in the edge array freed after
    // the loop. Without an edge array edge_count() is 0 and the loop does not run.
    for (int k = 0; k < edge_count(); ++k) UF_free(data.edges[k].points);
    UF_free(data.edges);
}

int Edge_Blend_Data::edge_count() const
{
    // A null array or a negative count becomes 0, so callers can loop on the result without
    // testing the pointer.
    return data.edges != nullptr && data.edge_count > 0 ? data.edge_count : 0;
}

int Edge_Blend_Data::point_count(const UF_MODL_edge_blend_edge_s& edge)
{
    return edge.points != nullptr && edge.point_count > 0 ? edge.point_count : 0;
}

int ask_edge_blend_data(tag_t feature, Edge_Blend_Data* blend)
{
    return report_uf_failure("Error calling UF_MODL_ask_edge_blend",
                             UF_MODL_ask_edge_blend(feature, &blend->data));
}

std::string blend_buffer_text(const char* buffer)
{
    // A text that fills the whole buffer has no terminator; strnlen then stops at
    // NX_EXPRESSION_TEXT_SIZE.
    return std::string(buffer, strnlen(buffer, NX_EXPRESSION_TEXT_SIZE));
}

void write_no_blend_edges()
{
    print_debug_message("\n");
    print_debug_message("<FEAT> - Error - unable to get any edge details for blend\n");
    print_debug_message("\n");
    print_debug_message("<FEAT> - Error - blend will NOT be processed\n\n");
}

void ask_blend_expressions(tag_t feature, Nx_Array<tag_t>* expressions)
{
    const int status =
        UF_MODL_ask_exps_of_feature(feature, &expressions->count, &expressions->data);
    // A failed call, a null array and a negative count all end as count 0, so a loop over the
    // expressions needs no status.
    if (report_uf_failure("Failure to ask expressions of feature", status) != 0 ||
        expressions->data == nullptr || expressions->count < 0)
        expressions->count = 0;
    else
        FEAT_TRACE("<FEAT> -   num_exps = %d\n", expressions->count);
}

void check_blend_expression(tag_t expression, const Expression_Check& check, std::string* text)
{
    char* string = nullptr;
    // A missing string does not end the check: the value is still compared, and the messages print
    // what *text held before.
    if (report_uf_failure(check.string_failure, UF_MODL_ask_exp_tag_string(expression, &string)) ==
            0 &&
        string != nullptr)
        *text = string;
    // Freed only now, since *text has taken its own copy.
    UF_free(string);
    double value = 0.0;
    if (report_uf_failure(check.value_failure, UF_MODL_ask_exp_tag_value(expression, &value)) != 0)
        return;
    // Against 5.0, a value of 5.00002 is 2e-5 away and reported; 5.000005 is within the tolerance
    // and only traced.
    if (std::fabs(value - check.value) > BLEND_EXPRESSION_TOLERANCE)
        print_error_message("<ERROR> -     exp[%d] (%s) string = %s value = %f != %f \n",
                            check.index, check.role, text->c_str(), value, check.value);
    else
        FEAT_TRACE("<FEAT> -     exp[%d] (%s) string = %s value = %f\n", check.index, check.role,
                   text->c_str(), value);
}

int ask_blend_references(tag_t feature, Blend_References* refs)
{
    const int status = UF_MODL_ask_references_of_features(&feature, 1, &refs->tags.data,
                                                          &refs->names.data, &refs->tags.count);
    // Corrected before the names take over the count, so a negative number reaches neither list.
    if (refs->tags.data == nullptr || refs->tags.count < 0) refs->tags.count = 0;
    refs->names.count = refs->tags.count;
    // The tags keep their count here, so the two counts can differ: check names.count before
    // pairing a text with a tag.
    if (refs->names.data == nullptr) refs->names.count = 0;
    return report_uf_failure("Failure to ask references_of_features", status);
}

bool is_edge_reference(const char* name)
{
    const int type = get_parent_type_from_string(name);
    return type == BLEND_DEF_EDGE || type == EDGE_REF;
}

Blend_Info::Blend_Info() : info(create_feature_info(GCO_MODE_DEFAULT)) {}

Blend_Info::~Blend_Info()
{
    // The record may be null after construction, which is why the lend methods test it too.
    if (info == nullptr) return;
    // The lists are the reader's: given back before the record goes.
    info->num_edges = info->num_faces = 0;
    // These point into the callers' vectors, which free that storage themselves, so
    // free_feature_info must not see them.
    info->edge_ids = info->face_ids = info->face_flags = nullptr;
    free_feature_info(&info);
}

// The record points straight at the vector's storage: the vector must outlive the use of the
// record and not grow meanwhile.
void Blend_Info::lend_edges(std::vector<int>& edges)
{
    if (info == nullptr) return;
    info->num_edges = static_cast<int32_t>(edges.size());
    info->edge_ids = edges.empty() ? nullptr : edges.data();
}

void Blend_Info::lend_faces(std::vector<int>& faces, std::vector<int>& found)
{
    if (info == nullptr) return;
    // The lists are read in parallel, so the shorter one sets the count: 5 faces with 4 flags lend
    // 4.
    const size_t n = faces.size() < found.size() ? faces.size() : found.size();
    info->num_faces = static_cast<int32_t>(n);
    info->face_ids = n == 0 ? nullptr : faces.data();
    info->face_flags = n == 0 ? nullptr : found.data();
}

bool place_blend_primitive(const Blend_Read& r, int kind, void* record,
                           void (*free_record)(void* record))
{
    return place_read_primitive(r, {kind, "fillet"}, record, free_record);
}

// Prints the current *r.num_ents, so it names the right slot only after the edge reads and before
// the primitive is placed.
void trace_creating_fillet(const Blend_Read& r)
{
    FEAT_TRACE("<FEAT> -    creating fillet prim at gco id %d\n", *r.num_ents);
}
