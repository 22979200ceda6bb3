// The solid and facet routes of read_ug_gco: the feature pre-pass that queues the solid bodies,
// a body through its features, through the kernel read-back or both, and facet models with the
// bodies they belong to.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/bodies/facetted_bodies.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/bodies/solid_checks.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/body_history/body_feature_checks.h"
#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/entities/feature_route.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/assemblies/ref_set_names.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_facets.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int FEATURE_TAGS_PER_LINE = 10;
constexpr int CSG_ZID_TYPE = GCO_CSOL;
constexpr int BREP_ZID_TYPE = GCO_BREP;
constexpr const char* SOLID_TAG_NAME = "SOLID_TAG";
constexpr int SOLID_TAG_CODE = 0;
constexpr char CSG_LINKED_USAGE = 'g';
// Bound for the strnlen in part_name_without_extension: a longer name is cut at this many
// characters, and the scan stops there even when no terminator has been met.
constexpr size_t PART_NAME_MOST = 3468;
constexpr const char* PART_EXTENSION = ".prt";

// Clearing the flag matters as much as the result: parasolid_route and the loop may have set it,
// and a result of skipped with the flag still up would count as a failure.
void skip(Nx_Entity_Object* o)
{
    o->result = ENTITY_SKIPPED;
    o->failed = false;
}

// The id must lie inside the block, as it is not tested here; callers bound their loops by the
// counter or the capacity. A slot without a header gives -1, so callers compare types without
// testing the header first.
int slot_type(const Nx_Entity_Read* read, int id)
{
    const GCO_Header* h = read->slots[id].header;
    return h != nullptr ? h->entity_type : -1;
}
// An open solid counts as a B-rep here, so find_brep and the facet associations accept both types.
// link_csg_to_brep compares with GCO_BREP alone and is therefore stricter.
bool is_brep_slot(const Nx_Entity_Read* read, int id)
{
    const int t = slot_type(read, id);
    return t == GCO_BREP || t == GCO_OPEN_SOLID;
}

// ---- The feature pre-pass ----

// The absolute coordinate system, or NULL_TAG when a request of the chain fails.
tag_t make_abs_csys()
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, origin[3] = {0, 0, 0};
    double m[9] = {};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    // The requests are chained by || so that each one sees what the one before it made: the matrix
    // values give the matrix object, and that with the origin gives the system. The first failure
    // ends the chain.
    if (report_uf_failure("calling UF_MTX3_initialize", UF_MTX3_initialize(x, y, m)) != 0 ||
        report_uf_failure("calling UF_CSYS_create_matrix", UF_CSYS_create_matrix(m, &matrix)) !=
            0 ||
        report_uf_failure("calling UF_CSYS_create_csys",
                          UF_CSYS_create_csys(origin, matrix, &csys)) != 0)
        return NULL_TAG; // none made: the mass-property requests see no system
    if (nx_read_debugging()) {
        print_debug_message(" Abs CSYS created - Tag %d\n", csys);
        for (int i = 0; i < 9; ++i) {
            if (i % 3 == 0) print_message_continuation("\n");
            print_message_continuation(" %f", m[i]);
        }
    }
    return csys;
}

// A body is queued when it is a solid and not a sheet, and when check_solid answers 0, the same
// answer that read_solid_route_ug needs to go on with a body. The body type is asked only once the
// object is known to be of the solid type.
bool queues_body(Nx_Entity_Read* read, tag_t tag)
{
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(tag, &type, &subtype, &layer, &take_it, &colour, &font, &width);
    if (type != UF_solid_type) return false;
    int body_type = 0;
    UF_MODL_ask_body_type(tag, &body_type);
    return body_type == NX_BODY_TYPE_SOLID &&
           nx_solid_route_readers.check_solid(tag, read->slots, read->counter) == 0;
}

void print_feature_tags(const Feature_Process_Entry& e)
{
    // The tag may have been turned negative by the preprocessing, which marks a body with
    // EXTRACT_BODY features, so its absolute value is printed.
    print_debug_message("<FEAT>   Feature tags for body %d :\n", std::abs(e.body_tag));
    print_debug_message("<FEAT>       ");
    for (size_t i = 0; i < e.feat_tags.size(); ++i) {
        print_message_continuation("%d ", e.feat_tags[i]);
        if ((i + 1) % FEATURE_TAGS_PER_LINE == 0) {
            print_message_continuation("\n");
            print_debug_message("<FEAT>       ");
        }
    }
    print_message_continuation("\n");
}

// Adds one body to the two lists that the pre-pass keeps. Positions are appended to solid_ent_ids
// while entries go to the front of feature_list, so the two run in opposite orders and an index
// into one must not be used for the other.
void queue_body(Nx_Entity_Read* read, int position)
{
    const tag_t tag = read->tags[position];
    read->solid_ent_ids.push_back(position);
    Feature_Process_Entry entry;
    entry.body_tag = static_cast<int>(tag);
    if (read->settings.mprops) {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
        double v[5] = {};
        // The values are copied only when the request succeeds; otherwise the entry keeps the mass
        // properties it was constructed with. The identity matrix and zero origin go along with
        // the system from make_abs_csys, which may be NULL_TAG.
        if (ask_body_mass_props_ug(tag, read->abs_csys, m, origin, v) == 0) {
            for (int i = 0; i < 5; ++i) entry.mprops[i] = v[i];
        }
    }
    read->feature_list.insert(read->feature_list.begin(), entry);
    ++read->queued_bodies;
    // insert copied the local entry, so the preprocessing must work on the record in the list. The
    // reference is taken after the insertion because inserting could move the records.
    Feature_Process_Entry& e = read->feature_list.front();
    nx_solid_route_readers.preprocess(&e);
    const bool debug = nx_read_debugging();
    if (debug) {
        print_debug_message("<FEAT> - RD_preprocess_features_UG returns - \n");
        print_debug_message("<FEAT>   num_feat = %d, num_prim = %d, num_bool = %d, num_oper = %d\n",
                            e.num_feat, e.num_prim, e.num_bool, e.num_oper);
        print_debug_message("<FEAT>   num_unsupported = %d, num_suppressed = %d\n",
                            e.num_unsupported, e.num_suppressed);
    }
    // The preprocessing reports EXTRACT_BODY features through the sign of the tag it was given.
    // The count raised here is what makes reorder_extract_bodies do its work.
    if (e.body_tag < 0) {
        print_read_message("<FEAT>   INFO >>> Body %d contains EXTRACT_BODY() features\n",
                           e.body_tag);
        ++nx_reader_state.num_extract_body_solids;
        read->solid_ent_ids.back() = -read->solid_ent_ids.back();
    }
    if (debug) print_feature_tags(e);
    // One unsupported feature is enough to mark the whole run as failed, and this happens in the
    // pre-pass, before the solid route has tried the body.
    if (e.num_unsupported > 0) run_status.read_status = RUN_STATUS_FAILED;
}

// A body with EXTRACT_BODY features is read before the body queued ahead of it.
void reorder_extract_bodies(Nx_Entity_Read* read)
{
    if (nx_reader_state.num_extract_body_solids <= 0 || read->solid_ent_ids.size() < 2) return;
    // The tags are swapped, not the positions in solid_ent_ids. With positions 2, -5, -7 holding
    // bodies A, B, C, the step at i = 1 gives B, A, C and the step at i = 2 gives B, C, A: both
    // marked bodies move ahead of A and keep their own order. The first entry has none ahead of
    // it, so the loop starts at 1.
    for (size_t i = 1; i < read->solid_ent_ids.size(); ++i) {
        if (read->solid_ent_ids[i] >= 0) continue;
        const int a = std::abs(read->solid_ent_ids[i - 1]), b = std::abs(read->solid_ent_ids[i]);
        std::swap(read->tags[a], read->tags[b]);
    }
}

// The MPROPS of a body read through its features: on its detail's first gco id when the part
// structure holds one for the body, else on the route's own range.
void add_feature_mprops(Nx_Entity_Read* read, tag_t body, int start)
{
    // The end is one past the last id. By default the range covers what the feature route stored;
    // a usable detail narrows it to one id, so a detail whose first entity is 40 gives 40 to 41.
    int first = start, end = *read->counter;
    for (const Part_Struc& p : nx_reader_state.part_struc) {
        if (p.body_tag != static_cast<int>(body)) continue;
        // A detail id that is not a detail read so far names no range.
        if (p.gco_detail_id >= 0 && p.gco_detail_id < *read->counter &&
            slot_type(read, p.gco_detail_id) == GCO_DETAIL) {
            const auto* record =
                static_cast<const GCO_Detail*>(read->slots[p.gco_detail_id].entity);
            if (record != nullptr && record->num_ents > 0) {
                first = record->ents[0];
                end = first + 1;
            }
        }
        // The first entry of the part structure with this body decides. When it names no usable
        // detail, later entries for the same body are not tried and the default range stands.
        break;
    }
    print_debug_message("<FEAT> - adding mprops for body '%d' - gco range %d - %d\n", body, first,
                        end);
    add_csol_mprops_ug(body, first, end, read->slots, read->feature_list);
}

// ---- The solid route ----

// Step 3, a body the route takes: read through its features; given up (-99), its slots lose the
// body's tag and it goes on to the kernel read-back.
void read_by_features(Nx_Entity_Read* read, Nx_Entity_Object* o, bool* by_features, int* start,
                      int* csg_id)
{
    const int tag = static_cast<int>(o->tag);
    *start = *read->counter;
    print_read_message("\n");
    print_read_message("\n");
    print_read_message("<FEAT> - Feature processing on solid %d\n", tag);
    print_screen_message("<FEAT> - Feature processing on solid %d\n", tag);
    o->zid_type = CSG_ZID_TYPE;
    // The reader writes from the counter on and moves it, which is why start was taken before the
    // call. Its return value is tested only for the abandon code; how well the features were read
    // is asked for separately through set_feature_route_status_ug.
    const int r = nx_solid_route_readers.read_solid_features(
        o->tag, o->layer, read->slots, read->capacity, read->counter, &read->merge_status, 0,
        &read->feature_list, read->part_name);
    if (r == FEATURE_HISTORY_ABANDON) {
        mark_feature_route_failed_ug(o->tag, &read->feature_list);
        print_read_message("\n");
        print_read_message("<FEAT> - Feature processing failed for solid %d\n", tag);
        print_read_message("<FEAT> - Processing solid (%d) via Parasolid\n", tag);
        print_screen_message("\n<FEAT> - Feature processing failed for solid %d\n", tag);
        print_screen_message("<FEAT> - Processing solid (%d) via Parasolid\n", tag);
        // The counter is not set back, so the abandoned slots stay in the block. Were they to keep
        // the body's tag, the already-read test in feature_route would find them and skip the
        // body, and it would then be read by neither route.
        for (int id = *start; id < *read->counter; ++id) read->slots[id].he_id = -1;
        --read->queued_bodies;
        *csg_id = -1;
        return;
    }
    int status = 0;
    set_feature_route_status_ug(o->tag, &status, &read->feature_list);
    // The route completed its own slots: a body read whole is not post-processed as a B-rep, one
    // whose features failed or were partly read is reported.
    o->result = status;
    // With any other status the result just stored stays and the failed flag is left as it was, so
    // that the loop can report the body.
    if (status == ENTITY_READ) skip(o);
    *by_features = true;
    // The loop ends at the first CSG solid of the range, since csg_id is then no longer negative.
    // If the features gave none it stays -1, and parasolid_route makes no link to the B-rep.
    for (int id = *start; id < *read->counter && *csg_id < 0; ++id)
        if (slot_type(read, id) == GCO_CSOL) *csg_id = id;
    if (read->settings.mprops) add_feature_mprops(read, o->tag, *start);
}

// Steps 3 and 4: the feature route and the already-read test. True when the body goes on to
// the kernel read-back.
bool feature_route(Nx_Entity_Read* read, Nx_Entity_Object* o, bool* by_features, int* start,
                   int* csg_id)
{
    // Without the smart setting, or for a body that is not a solid, no decision is asked and the
    // body goes straight to the kernel read-back. Otherwise a decision of 1 tries the features, 0
    // leaves them out, and any other value drops the body from both routes.
    const Nx_Entity_Settings& s = read->settings;
    int body_type = 0;
    UF_MODL_ask_body_type(o->tag, &body_type);
    const int tag = static_cast<int>(o->tag);
    if (s.smart && body_type == NX_BODY_TYPE_SOLID) {
        const int decision = is_feature_route_ug(o->tag, read->feature_list);
        if (decision == 1) {
            read_by_features(read, o, by_features, start, csg_id);
        } else if (decision == 0) {
            print_read_message("\n");
            print_read_message("\n");
            print_read_message("<FEAT> - Feature processing NOT attempted on solid %d\n", tag);
            print_read_message("<FEAT> - Processing solid (%d) via Parasolid\n", tag);
            print_screen_message("<FEAT> - Feature processing NOT attempted on solid %d\n", tag);
            print_screen_message("<FEAT> - Processing solid (%d) via Parasolid\n", tag);
            // Read through the kernel, not by its features: the closing table must not count it
            // a success of the feature route.
            mark_feature_route_failed_ug(o->tag, &read->feature_list);
            --read->queued_bodies;
        } else {
            skip(o);
            print_debug_message("<FEAT> - ignoring body '%d'\n", tag);
            return false;
        }
        // Reached after a decision of 1 or 0, whether or not the features could be read; a body
        // that is ignored has already returned.
        if (!nx_reader_state.promote_bodies.empty()) restore_promoted_parent_features(o->tag);
    }
    if (!*by_features) {
        *start = *read->counter;
        // The search runs from slot 0, not from first_id, so it also finds a body stored before
        // this read began. It relies on read_by_features having wiped the tag from the slots of an
        // abandoned attempt.
        for (int id = 0; s.smart && id < *read->counter; ++id)
            if (read->slots[id].he_id == tag) {
                print_read_message("<FEAT> - solid (%d) already processed via features\n", tag);
                skip(o);
                return false;
            }
    }
    // A body read by its features goes on to the kernel only when CSG and B-rep are both wanted;
    // start then still points at its first feature slot, so the range recorded later covers both
    // forms.
    return !*by_features || s.csg_brep;
}

// Item 2 of a live body: with facets for failed solids, whether a feature makes it convergent.
bool convergent_body(Nx_Entity_Read* read, tag_t body)
{
    // The feature list is allocated by the request and must be deleted here on the way out. A
    // failed request answers false, so such a body gets no substitute facet model.
    uf_list_s* features = nullptr;
    if (report_uf_failure("Error checking for convergent body",
                          UF_MODL_ask_body_feats(body, &features)) != 0)
        return false;
    int count = 0;
    UF_MODL_ask_list_count(features, &count);
    bool convergent = false;
    // One convergent feature settles the question and ends the loop, so the two counts below rise
    // by one for a body, however many such features it has.
    for (int i = 0; i < count && !convergent; ++i) {
        tag_t feature = NULL_TAG;
        UF_MODL_ask_list_item(features, i, &feature);
        char* type = nullptr;
        report_uf_failure("UF_MODL_ask_feat_name", UF_MODL_ask_feat_type(feature, &type));
        UF_free(type);
        convergent = nx_solid_route_readers.convergent(feature) == 1;
    }
    UF_MODL_delete_list(&features);
    if (convergent) {
        ++read->convergent_bodies;
        ++nx_reader_state.num_convergent_bodies; // the run's count, which the group readers ask
    }
    return convergent;
}

// NULL_TAG stands for no model, which make_solid_model tests for before it goes on. The model made
// is a new object in the part and still has to be read into the block.
tag_t facet_solid(const Nx_Entity_Read* read, tag_t body)
{
    tag_t model = NULL_TAG;
    if (report_uf_failure("calling UF_FACET_facet_solid",
                          UF_FACET_facet_solid(body, &read->facet_parameters, &model)) != 0)
        return NULL_TAG;
    return model;
}

// Item 5: a convergent body whose read gave no faces gets a facet model.
void facet_failed_body(Nx_Entity_Read* read, Nx_Entity_Object* o, int brep_start)
{
    const int tag = static_cast<int>(o->tag);
    // The slot at the counter is looked at too, because a reader may leave the counter standing on
    // its record until finish_read_entity steps past it. The capacity bound is needed as the
    // counter can equal the capacity.
    for (int id = brep_start; id <= *read->counter && id < read->capacity; ++id) {
        if (!is_brep_slot(read, id) || (read->slots[id].he_id != tag && read->slots[id].he_id >= 0))
            continue;
        // The first B-rep that carries this body's tag or a negative one decides. A first shell
        // without faces asks for a facet model, and a shell with faces leaves the body as read;
        // either way the search ends.
        const auto* brep = static_cast<const GCO_Brep*>(read->slots[id].entity);
        if (brep != nullptr && brep->nshells > 0 && brep->nfaces[0] == 0)
            o->facet_model = facet_solid(read, o->tag);
        return;
    }
    // No B-rep was found and the counter has not moved, so the kernel stored nothing to keep. If
    // it did move, the slots hold something else and no model is made.
    if (*read->counter == brep_start) o->facet_model = facet_solid(read, o->tag);
}

// Item 8: the body's B-rep gco id, or -1 when the read gave none.
int find_brep(const Nx_Entity_Read* read, int tag, int brep_start)
{
    // With a capacity of 100 and a counter of 100, the last slot looked at is 99. A B-rep with the
    // body's own tag is preferred, searched from the front; failing that, the last B-rep of the
    // range is taken whatever its tag.
    const int last = std::min(*read->counter, read->capacity - 1);
    for (int id = brep_start; id <= last; ++id)
        if (is_brep_slot(read, id) && read->slots[id].he_id == tag) return id;
    for (int id = last; id >= brep_start; --id)
        if (is_brep_slot(read, id)) return id;
    return -1;
}

std::string part_name_without_extension(const char* name)
{
    std::string s(name, strnlen(name, PART_NAME_MOST));
    const size_t n = std::strlen(PART_EXTENSION);
    // The comparison is case sensitive and needs at least one character before the extension:
    // gear.prt becomes gear, while gear.PRT and a bare .prt are left as they are.
    if (s.size() > n && s.compare(s.size() - n, n, PART_EXTENSION) == 0) s.resize(s.size() - n);
    return s;
}

// Items 9 to 11: the reference sets that hold the body, the part structure told of it, and the
// gco range of the records that hold it in those sets.
void record_body_range(Nx_Entity_Read* read, tag_t body, int start, const std::string& bare)
{
    int n = 0;
    tag_t* sets = nullptr;
    char** names = nullptr;
    ask_ref_set_names_ug(body, &n, &sets, &names);
    if (nx_read_debugging()) {
        print_debug_message("Body %d is a refset member of %d refsets\n", body, n);
        for (int i = 0; i < n; ++i) print_debug_message("refset name %d = %s\n", i + 1, names[i]);
    }
    print_debug_message("<INFO> - read_ug_gco before update_part_struc\n");
    int detail = -1, entry = -1;
    nx_reader_state.current_part_name = read->part_name;
    // Called ahead of the loop below, so that entries it adds or changes for this body can still
    // take their range there. The set names must stay allocated until that loop is done with them.
    update_part_struc(read->part_name, body, *read->counter, n, names, &detail, &entry);
    print_debug_message("<INFO> - read_ug_gco after update_part_struc\n");
    for (Part_Struc& p : nx_reader_state.part_struc) {
        // The part structure may hold the name with or without its extension, so both spellings
        // are accepted.
        if (p.part_name != read->part_name && p.part_name != bare) continue;
        if (p.body_tag != static_cast<int>(body)) continue;
        for (int i = 0; i < n; ++i)
            if (names[i] != nullptr && p.refset_name == names[i]) {
                // The start is the one of the whole route, not of the B-rep: a body stored by
                // features from 20 and as a B-rep from 35 gets a range that begins at 20.
                p.start_ngco = start;
                p.end_ngco = *read->counter;
                break;
            }
    }
    print_debug_message("<INFO> - read_ug_gco after body process\n");
    free_ref_set_names(n, sets, names);
}

// Item 12: the CSG solid of the feature route lists the body's B-rep as its one B-rep.
void link_csg_to_brep(Nx_Entity_Read* read, int csg_id, int tag, int brep_start)
{
    auto* csol = static_cast<GCO_Csol*>(read->slots[csg_id].entity);
    if (csol == nullptr) return;
    for (int id = brep_start; id < *read->counter; ++id) {
        if (slot_type(read, id) != GCO_BREP || read->slots[id].he_id != tag) continue;
        // The array is resized to a single id, whatever it held before. The new pointer goes to a
        // local first, so that the solid keeps its old array when no memory is given.
        auto* ids = static_cast<int32_t*>(gco_realloc(csol->brep_ids, sizeof(int32_t)));
        if (ids == nullptr) return;
        csol->brep_ids = ids;
        csol->num_breps = 1;
        csol->brep_ids[0] = id;
        read->slots[id].header->usage = CSG_LINKED_USAGE;
        break;
    }
    if (nx_read_debugging()) {
        print_debug_message("<FEAT> - CSG after body process\n");
        print_csol(read->slots, csg_id, *read->counter);
    }
}

void handle_solid_facets(Nx_Entity_Read* read, Nx_Entity_Object* o);

// Steps 6 and 7: the body through the kernel read-back.
void parasolid_route(Nx_Entity_Read* read, Nx_Entity_Object* o, int start, int csg_id)
{
    const Nx_Entity_Settings& s = read->settings;
    const int tag = static_cast<int>(o->tag);
    o->failed = true; // the read-back answers for the body now, whatever its features gave
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    UF_OBJ_ask_name(o->tag, name);
    print_read_message("Processing solid (%d) '%s' via Parasolid\n", tag, name);
    int status = UF_OBJ_ask_status(o->tag);
    int body_type = 0;
    // A body that is not alive gets a second opinion from its features under the smart setting,
    // and the status returned there replaces the first one.
    if (s.smart && status != UF_OBJ_ALIVE)
        status = check_body_feature_suppression_ug(o->tag, &read->feature_list, &body_type);
    if (status != UF_OBJ_ALIVE) {
        print_read_message("<FEAT> - body (%d) is NOT alive (status = %d)\n", tag, status);
        // The failed flag set above stays up on this path, so the body is reported and nothing is
        // stored for it here.
        o->result = 1;
        return;
    }
    // Taken after the feature route, so slots the features filled lie below it and the B-rep
    // searches that start here do not see them.
    const int brep_start = *read->counter;
    if (s.create_facet == CREATE_FACET_FAILED_SOLID) o->convergent = convergent_body(read, o->tag);
    // The cleanup runs at most once in a read, just before the first body that gets this far; the
    // flag is set even if the cleanup reports a failure, so it is not tried again.
    if (s.part_cleanup && !read->part_cleaned_up) {
        report_uf_failure("UF_PART_cleanup", UF_PART_cleanup(NX_PART_CLEANUP_READ));
        read->part_cleaned_up = true;
    }
    o->zid_type = BREP_ZID_TYPE;
    const int rc = nx_solid_route_readers.ps_solid(o->tag, o->layer, read->slots, read->capacity,
                                                   read->counter, &read->merge_status, 0);
    o->result = rc;
    print_debug_message("INFO : rc  = %d from RD_ps_solid_UG, brep_start = %d, *ngco = %d\n", rc,
                        brep_start, *read->counter);
    if (s.create_facet == CREATE_FACET_FAILED_SOLID && o->convergent)
        facet_failed_body(read, o, brep_start);
    // This answer is no failure: the flag is lowered, the result kept, and no B-rep is searched
    // for, so the reference set range and the CSG link are left out as well.
    if (rc == ENTITY_KERNEL_GAVE_NOTHING) {
        o->failed = false;
    } else {
        o->brep_gco_id = find_brep(read, tag, brep_start);
        if (o->brep_gco_id < 0) {
            // The stored slots take the negated tag, so a later search for the body's tag does not
            // match them. They stay in the block, and the body is skipped rather than reported.
            for (int id = std::min(*read->counter, read->capacity - 1); id >= brep_start; --id)
                if (read->slots[id].header != nullptr) read->slots[id].he_id = -tag;
            if (*read->counter > brep_start)
                print_info_message("INFO : Body tag %d is a minimal or wireframe body - ignored\n",
                                   tag);
            skip(o);
            return;
        }
        record_body_range(read, o->tag, start, part_name_without_extension(read->part_name));
        if (s.csg_brep && csg_id >= 0) link_csg_to_brep(read, csg_id, tag, brep_start);
        // This has to follow find_brep, because the facet models are tied to the B-rep id it gave.
        if (s.create_facet == CREATE_FACET_ALL) handle_solid_facets(read, o);
    }
    if (s.tag_solids && o->brep_gco_id >= 0) {
        const int ier = add_named_int_attribute(read->slots, o->brep_gco_id, SOLID_TAG_CODE,
                                                SOLID_TAG_NAME, tag);
        print_debug_message(
            "INFO : ier = %d, from adding int attribute at gco_id (%d) attr SOLID_TAG %d\n", ier,
            o->brep_gco_id, tag);
    }
    if (o->brep_gco_id >= 0) copy_linked_body_attributes(read->slots, o->brep_gco_id, o->tag);
}

// ---- Facets ----

int read_model(Nx_Entity_Read* read, tag_t model, int layer)
{
    // Both readers take the same arguments and store from the counter on. read->fsol_type is the
    // type given to the results, so it has to agree with this setting.
    return read->settings.fsol2 ? nx_solid_route_readers.facetted_body(
                                      model, layer, read->slots, read->capacity, read->counter)
                                : nx_solid_route_readers.facet_model(model, layer, read->slots,
                                                                     read->capacity, read->counter);
}

// A facet model already read as a facetted solid of this read: its gco ids, each tied to the B-rep.
bool model_read_already(Nx_Entity_Read* read, const Nx_Entity_Object* o, tag_t model)
{
    bool found = false;
    // The search does not stop at the first hit: each slot that holds the model is tied to the
    // B-rep, under the type found in the slot and not the type the settings ask for. Slots with a
    // negative tag are passed over.
    for (int id = read->first_id; id < *read->counter; ++id) {
        const int t = slot_type(read, id);
        if ((t != GCO_FSOL && t != GCO_FSOL2) || read->slots[id].he_id < 0 ||
            read->slots[id].he_id != static_cast<int>(model))
            continue;
        found = true;
        print_info_message("INFO :     ... which is gco id %d\n", id);
        if (o->brep_gco_id > 0)
            put_body_facet_association_attr(read->slots, o->brep_gco_id, GCO_BREP, t,
                                            static_cast<int>(model));
    }
    return found;
}

void read_model_of_solid(Nx_Entity_Read* read, Nx_Entity_Object* o, tag_t model)
{
    // The model's record goes into the slot at the counter. The id is kept because the counter
    // moves on when the record is finished, and the associations below still need it.
    const int target = *read->counter;
    ++read->rows[ROW_FSOLS];
    if (read_model(read, model, o->layer) != ENTITY_READ) return;
    // The post-processing needs the model's tag, kind and type. A copy carries them, so that the
    // body's own record still describes the body when the caller goes on with it.
    Nx_Entity_Object f = *o;
    f.tag = model;
    f.kind = read->settings.fsol2 ? "fsol2" : "fsol";
    f.zid_type = read->fsol_type;
    finish_read_entity(read, &f, target, read->fsol_type, f.kind);
    if (o->brep_gco_id > 0)
        put_body_facet_association_attr(read->slots, o->brep_gco_id, GCO_BREP, read->fsol_type,
                                        static_cast<int>(model));
    put_body_facet_association_attr(read->slots, target, read->fsol_type, GCO_BREP,
                                    static_cast<int>(o->tag));
    if (read->settings.read_groups) read->slots[target].tg_id = -static_cast<int>(o->tag);
}

void make_solid_model(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    print_info_message("INFO : Solid tag %d, has no facetted representation - creating one\n",
                       o->tag);
    o->facet_model = facet_solid(read, o->tag);
    if (o->facet_model == NULL_TAG) return;
    tag_t solid = NULL_TAG;
    // The model is asked for its solid, and the solid for its models, to confirm that they are
    // attached to each other. The outcome is only logged; the model stays in facet_model either
    // way.
    report_uf_failure("calling UF_FACET_ask_solid_of_model",
                      UF_FACET_ask_solid_of_model(o->facet_model, &solid));
    if (solid != o->tag) print_error_message("ERROR: Failed to find solid from facet model\n");
    int n = 0;
    tag_t* models = nullptr;
    report_uf_failure("calling UF_FACET_ask_models_of_solid",
                      UF_FACET_ask_models_of_solid(o->tag, &n, &models));
    for (int i = 0; i < n; ++i) {
        if (models[i] == o->facet_model)
            print_info_message("INFO : Created faceted model (tag %d) is attached to solid (%d)\n",
                               models[i], o->tag);
        else
            print_debug_message("ERROR: solid (tag %d) has facetted model (tag %d)\n", o->tag,
                                models[i]);
    }
    UF_free(models);
}

// The facets of a body read with create facets 1: its models read and tied to its B-rep, or one
// made for it (read by the loop's post-processing).
void handle_solid_facets(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    int n = 0;
    tag_t* models = nullptr;
    const int status = report_uf_failure("calling UF_FACET_ask_models_of_solid",
                                         UF_FACET_ask_models_of_solid(o->tag, &n, &models));
    // A model is made only when the request succeeded and found none. If it failed, the count is
    // still 0 and the loop below does nothing.
    if (status == 0 && n == 0) {
        UF_free(models);
        make_solid_model(read, o);
        return;
    }
    print_info_message("INFO : Solid (tag %d) has %d facet models\n", o->tag, n);
    for (int i = 0; i < n; ++i) {
        print_info_message("     : Facet tag %d\n", models[i]);
        // The already-read test comes first, so models stored earlier are tied to the B-rep even
        // when the block is full; only a new read needs a free slot.
        if (!model_read_already(read, o, models[i]) && *read->counter < read->capacity)
            read_model_of_solid(read, o, models[i]);
    }
    UF_free(models);
}

} // namespace

Nx_Solid_Route_Readers default_solid_route_readers()
{
    // The values fill the members by position, so their order must follow the declaration of the
    // struct.
    return {RD_preprocess_features_UG, read_solid_features_ug, RD_ps_solid_UG,
            read_facet_model_ug,       read_facetted_body_ug,  check_solid_processed_ug,
            is_convergent_body};
}
// The routes call their readers through this table, so changing an entry redirects the calls made
// after it.
Nx_Solid_Route_Readers nx_solid_route_readers = default_solid_route_readers();

int preprocess_solid_features_ug(Nx_Entity_Read* read)
{
    if (!read->settings.smart) return 0;
    // The system has to exist before the first body is queued, since queue_body passes it on with
    // the mass-property request.
    if (read->settings.mprops) read->abs_csys = make_abs_csys();
    read->solid_ent_ids.clear();
    if (read->count > 0) read->solid_ent_ids.reserve(static_cast<size_t>(read->count));
    for (int position = 0; position < read->count; ++position)
        if (queues_body(read, read->tags[position])) queue_body(read, position);
    if (!read->feature_list.empty()) print_feature_summary(read->feature_list, FEATURE_SUMMARY_PRE);
    // Runs once all bodies are queued, as it compares neighbours in the finished list of
    // positions.
    reorder_extract_bodies(read);
    return 0;
}

// The closing summary must be printed before the list is emptied. Clearing list and count together
// keeps entries of this read out of the next one.
void finish_solid_features_ug(Nx_Entity_Read* read)
{
    if (!read->feature_list.empty())
        print_feature_summary(read->feature_list, FEATURE_SUMMARY_POST);
    read->feature_list.clear();
    read->queued_bodies = 0;
}

void read_solid_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    if (nx_solid_route_readers.check_solid(o->tag, read->slots, read->counter) != 0) {
        skip(o);
        return;
    }
    print_debug_message("ptype = %d, stype = %d\n", o->type, o->subtype);
    bool by_features = false;
    // These are starting values: feature_route sets start again to the counter at which the body's
    // first slot is written, and csg_id stays -1 unless the features gave a CSG solid.
    int start = *read->counter, csg_id = -1;
    if (!feature_route(read, o, &by_features, &start, &csg_id)) return;
    parasolid_route(read, o, start, csg_id);
}

void read_solid_faces_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    o->result = read_solid_faces_ug(o->tag, o->layer, read->slots, read->capacity, read->counter,
                                    &read->merge_status);
    // A kernel that gave nothing is not counted as a failure; with any other result the flag stays
    // as the caller set it.
    if (o->result == ENTITY_READ || o->result == ENTITY_KERNEL_GAVE_NOTHING) o->failed = false;
}

void read_facet_model_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    const Nx_Entity_Settings& s = read->settings;
    if (s.read_facet == READ_FACET_NONE && s.create_facet == CREATE_FACET_NONE) return skip(o);
    if (s.read_facet == READ_FACET_STANDALONE) {
        tag_t solid = NULL_TAG;
        report_uf_failure("UF_FACET_ask_available_solid",
                          UF_FACET_ask_available_solid(o->tag, &solid));
        if (solid != NULL_TAG) {
            // A model that has a solid is not standalone, so it is skipped and taken back out of
            // the count of facetted solids.
            --read->rows[ROW_FSOLS];
            return skip(o);
        }
    }
    if (nx_solid_route_readers.check_solid(o->tag, read->slots, read->counter) != 0) return skip(o);
    if (s.create_facet != CREATE_FACET_NONE) {
        tag_t solid = NULL_TAG;
        report_uf_failure("calling UF_FACET_ask_solid_of_model",
                          UF_FACET_ask_solid_of_model(o->tag, &solid));
        // A solid for which check_solid answers 0 has not been read yet. Its model is left alone
        // here, since with create facets 1 handle_solid_facets reads a body's models together with
        // the body.
        if (solid != NULL_TAG &&
            nx_solid_route_readers.check_solid(solid, read->slots, read->counter) == 0)
            return skip(o);
    }
    o->result = read_model(read, o->tag, o->layer);
    if (o->result == ENTITY_READ || o->result == ENTITY_KERNEL_GAVE_NOTHING) o->failed = false;
}

// The B-reps of the model's solid below the counter tied to the facetted solid at target, and it
// to them.
void associate_facet_model_ug(Nx_Entity_Read* read, tag_t model, int target)
{
    tag_t solid = NULL_TAG;
    report_uf_failure("calling UF_FACET_ask_solid_of_model",
                      UF_FACET_ask_solid_of_model(model, &solid));
    if (solid == NULL_TAG) return;
    print_info_message("INFO : Facetted solid (tag %d) is of Brep (tag %d)\n", model, solid);
    // The whole block below the counter is searched, so a B-rep stored before the current read is
    // tied as well. With no match, the association at the target is still written and names the
    // solid by its tag.
    for (int id = 0; id < *read->counter; ++id) {
        if (!is_brep_slot(read, id) || read->slots[id].he_id != static_cast<int>(solid)) continue;
        print_info_message("INFO :     ... which is gco id %d\n", id);
        put_body_facet_association_attr(read->slots, id, GCO_BREP, read->fsol_type,
                                        static_cast<int>(model));
    }
    put_body_facet_association_attr(read->slots, target, read->fsol_type, GCO_BREP,
                                    static_cast<int>(solid));
}

void read_made_facet_model_ug(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    const Nx_Entity_Settings& s = read->settings;
    const tag_t model = o->facet_model;
    if (o->brep_gco_id > 0) {
        GCO_Data& brep = read->slots[o->brep_gco_id];
        if (s.create_facet == CREATE_FACET_FAILED_SOLID) {
            // The facet model takes the place of the failed B-rep. With a tag of 512 and a model
            // of 900, the slot ends with he_id -512 and tg_id -900, so a search for body 512 no
            // longer matches it. A tag that is already negative is left alone.
            if (brep.he_id > 0) brep.he_id = -brep.he_id;
            brep.tg_id = -static_cast<int>(model);
        } else if (s.facet_solid_read) {
            put_body_facet_association_attr(read->slots, o->brep_gco_id, GCO_BREP, read->fsol_type,
                                            static_cast<int>(model));
        }
    }
    const int target = *read->counter;
    // In a full block the model is neither read nor counted, but the two fields at the end are
    // still reset.
    if (target < read->capacity) {
        const int r = read_model(read, model, o->layer);
        ++read->rows[ROW_FSOLS];
        if (r == ENTITY_READ || r == ENTITY_KERNEL_GAVE_NOTHING) {
            o->failed = false;
            Nx_Entity_Object f = *o;
            f.tag = model;
            f.kind = s.fsol2 ? "fsol2" : "fsol";
            finish_read_entity(read, &f, target, read->fsol_type, f.kind);
            // Done after the record is finished, with the id kept from before the read, because
            // the counter has moved on by then.
            if (s.create_facet == CREATE_FACET_ALL) associate_facet_model_ug(read, model, target);
        }
    }
    // Both fields are reset whatever the outcome, so the same model is not taken up again and no
    // stale B-rep id is left on the object.
    o->facet_model = NULL_TAG;
    o->brep_gco_id = -1;
}
