// A body's feature history put into a detail of its own: the CSG solid the history driver makes,
// the part's expressions and sketches made after it, the detail last, named after the body and
// recorded in the part structure so that the dittos of extract and promotion features find it.
#include "nx/read/body_history/body_details.h"

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/assemblies/ref_set_names.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* PROMOTION_PREFIX = "PROMOTION";
constexpr int NO_ENTRY = -1;

// The arguments both entry points take.
struct Detail_Run {
    tag_t body;
    tag_t result_body;
    Extract_Body* extract;
    GCO_Data* slots;
    int capacity;
    int* next_id;
    int layer;
    int colour;
    uf_list_s* features;
    Feature_Process_List* list;
    int* merge_status;
    const char* part_name;
    int first = 0;        // the body's first gco id
    int csg_id = -1;      // the CSG solid the history driver made
    int entry = NO_ENTRY; // the part structure entry update_part_struc gave
};

// A body's reference sets, freed with the holder.
struct Refsets {
    int count = 0;
    tag_t* sets = nullptr;
    char** names = nullptr;
    explicit Refsets(tag_t body) { ask_ref_set_names_ug(body, &count, &sets, &names); }
    Refsets(const Refsets&) = delete;
    Refsets& operator=(const Refsets&) = delete;
    ~Refsets() { release(); }
    bool member() const { return sets != nullptr; }
    void release()
    {
        free_ref_set_names(count, sets, names);
        count = 0;
        sets = nullptr;
        names = nullptr;
    }
};

void print_part_structure()
{
    if (nx_read_debugging()) print_part_struc_ug();
}

int feature_count(uf_list_s* features)
{
    int n = 0;
    if (report_uf_failure("calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(features, &n)) !=
        0)
        return 0;
    return n;
}

// The history driver on the run's features, the CSG solid standing for the result body.
int translate_history(Detail_Run* r)
{
    int csg = -1;
    const int result = feature_history_calls.process_features_into_csg(
        r->body, static_cast<int>(r->result_body), r->slots, r->capacity, r->next_id, r->layer,
        r->colour, feature_count(r->features), r->features, r->list, r->merge_status, &csg);
    if (result == 0) r->csg_id = csg;
    return result;
}

// The part's expressions and, with smart_sketch, its sketches after the history, one slot kept
// for the detail. What could not be read is reported and fails the read; what was read stays.
void make_part_entities(Detail_Run* r)
{
    const int status = read_part_expressions(r->slots, r->capacity - 1, r->next_id);
    if (status != 0) {
        print_error_message("ERROR : part expressions not read - status %d\n", status);
        run_status.read_status = RUN_STATUS_FAILED;
    }
    // The sketch reader reports its own failure and sets the read status.
    if (addin_options.body.smart_sketch) cycle_sketches_ug(r->slots, r->capacity - 1, r->next_id);
}

// The CSG solid, then what the part's entities added that is still of usage 'n', each made 'g'.
std::vector<int> collect_members(const Detail_Run& r, int after_history)
{
    std::vector<int> members{r.csg_id};
    for (int id = after_history; id < *r.next_id; ++id) {
        GCO_Header* h = r.slots[id].header;
        if (h == nullptr || h->usage != DRAFT_USAGE_NORMAL) continue;
        h->usage = DRAFT_USAGE_SERVING;
        members.push_back(id);
    }
    return members;
}

// The detail record and header at the next free id; false when it could not be made.
bool place_detail(const Detail_Run& r, const std::vector<int>& members, tag_t he_id)
{
    const int id = *r.next_id;
    GCO_Data& slot = r.slots[id];
    slot.entity =
        create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data());
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, r.layer, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (slot.entity == nullptr || slot.header == nullptr) {
        free_gco_entity(r.slots, id);
        slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        return false;
    }
    slot.he_id = static_cast<int>(he_id);
    slot.tg_id = 0;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    return true;
}

// After the history: the part's entities, the members and the detail. The detail's gco id, or
// BODY_DETAIL_NO_ROOM when the block has no slot for it (reported, the read failed).
int make_detail(Detail_Run* r, tag_t he_id, bool extracted)
{
    const int after_history = *r->next_id;
    make_part_entities(r);
    if (*r->next_id < 0 || *r->next_id >= r->capacity) {
        print_error_message("<FEAT> - ERROR - no room for the detail of body %d at gco id %d\n",
                            static_cast<int>(he_id), *r->next_id);
        run_status.read_status = RUN_STATUS_FAILED;
        return BODY_DETAIL_NO_ROOM;
    }
    const std::vector<int> members = collect_members(*r, after_history);
    if (extracted) {
        if (nx_read_debugging())
            print_debug_message("<FEAT> - setting CSG '%d' to ENTITY_USAGE_GENERATOR\n", r->csg_id);
        r->slots[r->csg_id].header->usage = DRAFT_USAGE_SERVING;
    }
    if (nx_reader_environment.debug) print_csol(r->slots, r->csg_id, *r->next_id);
    if (!place_detail(*r, members, he_id)) {
        print_error_message("<FEAT> - ERROR - no memory for the detail of body %d\n",
                            static_cast<int>(he_id));
        run_status.read_status = RUN_STATUS_FAILED;
        return BODY_DETAIL_NO_ROOM;
    }
    return *r->next_id;
}

// The detail's name attributes from its part name; a name too long for the part structure is
// an error (reported, the read failed) and the detail goes without them.
void name_detail(const Detail_Run& r, int detail, tag_t named_body, bool extracted)
{
    std::string name;
    if (body_detail_part_name(r.part_name, named_body, extracted, &name) != 0) {
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (nx_read_debugging())
        print_debug_message(extracted ? "<FEAT> - extract body det_part_name = %s\n"
                                      : "<FEAT> - det_part_name = %s\n",
                            name.c_str());
    set_detail_name_ug(name.c_str(), nx_reader_state.current_part_name.c_str(), r.slots, detail);
}

// The entry update_part_struc gave takes the detail (none when the part structure left the
// body out).
void record_detail(const Detail_Run& r, int detail, tag_t body, bool with_start)
{
    std::vector<Part_Struc>& list = nx_reader_state.part_struc;
    if (r.entry < 0 || r.entry >= static_cast<int>(list.size())) return;
    Part_Struc& p = list[static_cast<size_t>(r.entry)];
    p.gco_detail_id = detail;
    p.body_tag = static_cast<int>(body);
    if (with_start) p.start_ngco = r.first;
    p.end_ngco = detail;
}

// Step 2: a detail made already for the copied body (-1 none).
int detail_made_for(tag_t body)
{
    for (const Part_Struc& p : nx_reader_state.part_struc)
        if (p.body_tag == static_cast<int>(body) && p.gco_detail_id != -1) return p.gco_detail_id;
    return -1;
}

// Steps 4 and 5: the copied body's sets into the part structure. True to go on and translate.
bool enter_copied_body(Detail_Run* r)
{
    Refsets sets(r->result_body);
    const int copied = static_cast<int>(r->result_body);
    if (!sets.member()) {
        print_debug_message("<FEAT> - warning - Body tag %d is NOT a refset member\n", copied);
        return false;
    }
    if (nx_read_debugging()) {
        print_debug_message(" Body tag %d is a refset member", copied);
        print_message_continuation(" of %d refsets\n", sets.count);
        for (int i = 0; i < sets.count; ++i)
            print_debug_message("Refset name = %s\n", sets.names[i]);
    }
    int detail = -1;
    update_part_struc(r->part_name, r->result_body, r->first, sets.count, sets.names, &detail,
                      &r->entry);
    return detail == -1;
}

} // namespace

int process_extract_body_into_detail(tag_t body, tag_t result_body, Extract_Body* extract,
                                     GCO_Data* slots, int capacity, int* next_id, int layer,
                                     int colour, uf_list_s* features, Feature_Process_List* list,
                                     int* merge_status, int* csg_id, const char* part_name)
{
    if (slots == nullptr || next_id == nullptr) return FEATURE_HISTORY_ABANDON;
    Detail_Run r{body,  result_body, extract,  slots, capacity,     next_id,
                 layer, colour,      features, list,  merge_status, part_name};
    r.first = *next_id;
    if (nx_read_debugging())
        print_debug_message("<FEAT> - Part struc @ 'process_extract_body_into_detail'\n");
    print_part_structure();
    const int made = detail_made_for(result_body);
    if (made != -1) {
        if (nx_read_debugging())
            print_debug_message("<FEAT> - Body '%d' already processed - detail = %d\n",
                                static_cast<int>(result_body), made);
        if (extract != nullptr) extract->detail_id = made;
        return 0;
    }
    if (result_body == body || !enter_copied_body(&r)) return 0;
    if (nx_read_debugging())
        print_debug_message("<FEAT> - no. of features in extract_feature_list = %d\n",
                            feature_count(features));
    const int result = translate_history(&r);
    if (result != 0) return result;
    if (csg_id != nullptr) *csg_id = r.csg_id;
    const int detail = make_detail(&r, result_body, true);
    if (detail < 0) return detail;
    name_detail(r, detail, result_body, true);
    record_detail(r, detail, result_body, false);
    if (nx_read_debugging())
        print_debug_message("<FEAT> - detail gco id %d created for CSG id %d\n", detail, r.csg_id);
    if (extract != nullptr) extract->detail_id = detail;
    ++*next_id;
    return 0;
}

namespace {

// Steps 2 to 4: the body's sets, into the part structure unless it holds a promotion. False
// when the body is in no reference set (nothing to translate).
bool enter_body(Detail_Run* r, bool promotion)
{
    Refsets sets(r->body);
    const int body = static_cast<int>(r->body);
    if (!sets.member()) {
        print_debug_message("<FEAT> - warning - Body Tag %d is NOT a refset member\n", body);
        return false;
    }
    if (nx_read_debugging()) {
        print_debug_message("<FEAT> - Body Tag %d is a refset member", body);
        print_message_continuation(" of %d refsets\n", sets.count);
        for (int i = 0; i < sets.count; ++i)
            print_debug_message("<FEAT> - refset name = %s\n", sets.names[i]);
    }
    if (!promotion) {
        int detail = -1;
        update_part_struc(r->part_name, r->body, r->first, sets.count, sets.names, &detail,
                          &r->entry);
    }
    return true;
}

bool is_promotion(const Extract_Body* extract)
{
    return extract != nullptr && extract->extract_name.rfind(PROMOTION_PREFIX, 0) == 0;
}

// Step 7: the body's detail. 0, or BODY_DETAIL_NO_ROOM.
int body_detail(Detail_Run* r)
{
    const int detail = make_detail(r, r->body, false);
    if (detail < 0) return detail;
    name_detail(*r, detail, r->body, false);
    record_detail(*r, detail, r->body, true);
    if (nx_read_debugging()) {
        print_debug_message("<FEAT> - Detail gco id %d created for ref CSG id %d\n", detail,
                            r->csg_id);
        print_debug_message("<FEAT> - NOT setting CSG '%d' to ENTITY_USAGE_GENERATOR\n", r->csg_id);
    }
    ++*r->next_id;
    return 0;
}

} // namespace

int process_body_into_csg(tag_t body, tag_t result_body, Extract_Body* extract, GCO_Data* slots,
                          int capacity, int* next_id, int layer, int colour, uf_list_s* features,
                          Feature_Process_List* list, int* merge_status, int* csg_id,
                          const char* part_name)
{
    if (slots == nullptr || next_id == nullptr) return FEATURE_HISTORY_ABANDON;
    Detail_Run r{body,  result_body, extract,  slots, capacity,     next_id,
                 layer, colour,      features, list,  merge_status, part_name};
    r.first = *next_id;
    if (nx_read_debugging()) print_debug_message("<FEAT> - 'process_body_into_csg'\n");
    print_part_structure();
    const bool promotion = is_promotion(extract);
    if (!enter_body(&r, promotion)) return 0;
    if (nx_read_debugging())
        print_debug_message("<FEAT> - No. of features in extract_feature_list = %d\n",
                            feature_count(features));
    int result = translate_history(&r);
    if (result != 0) return result;
    if (csg_id != nullptr) *csg_id = r.csg_id;
    if (promotion) {
        if (nx_read_debugging())
            print_debug_message("<FEAT> - Detail NOT created - PROMOTIONS/LINKED_BODY in body\n");
    } else {
        result = body_detail(&r);
    }
    if (nx_read_debugging()) print_debug_message("<FEAT> - feat struc after detail create\n");
    print_part_structure();
    return result;
}
