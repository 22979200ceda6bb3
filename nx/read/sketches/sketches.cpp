// NX sketches into sketch entities: every sketch of the display part, or one sketch read into the
// slot reserved for it ahead of its features' ids, its geometry, dimensions and constraints. A
// sketch that cannot be read whole is given back whole: its slots are emptied and the block's
// count set back, so no part of it stays behind for a reader to trust.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/sketches/sketch_slots.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The sketch slot's layer and the sketch's log colour.
constexpr int SKETCH_LAYER = 0;
constexpr int SKETCH_LOG_COLOUR = 0;

const char* sketch_status_text(int status)
{
    switch (status) {
    case UF_SKET_not_evaluated: return "Not evaluated";
    case UF_SKET_under_constrained: return "Under constrained";
    case UF_SKET_well_constrained: return "Well constrained";
    case UF_SKET_over_constrained: return "Over constrained";
    case UF_SKET_inconsistent: return "Inconsistently constrained";
    default: return "Unknown";
    }
}

// An id list a reader handed out (malloc'ed), freed when the holder goes.
struct Id_List {
    int count = 0;
    int* ids = nullptr;
    Id_List() = default;
    Id_List(const Id_List&) = delete;
    Id_List& operator=(const Id_List&) = delete;
    ~Id_List() { std::free(ids); }
};

// What one sketch read holds: the block, the sketch, its plane and the lists its readers gave.
struct Sketch_Read {
    Sketch_Read(GCO_Data* s, int c, int* n, tag_t t, char* buffer)
        : slots(s), capacity(c), num_ents(n), sketch(t), name(buffer)
    {}
    Sketch_Read(const Sketch_Read&) = delete;
    Sketch_Read& operator=(const Sketch_Read&) = delete;
    GCO_Data* slots;
    int capacity;
    int* num_ents;
    tag_t sketch;
    char* name;
    int reserved = -1;
    bool opened = false;   // initialized: it must be terminated
    bool rejected = false; // not a current sketch: not read, yet no failure
    double cpln[SKETCH_PLANE_VALUES] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    Id_List prims, geoms, dims, exps, cons;
    tag_t* geom_tags = nullptr; // NX's
    tag_t* exp_tags = nullptr;  // the dimension reader's (malloc'ed)
    ~Sketch_Read()
    {
        UF_free(geom_tags);
        std::free(exp_tags);
    }
};

// Steps 2-3: a sketch of the current kind, named into the buffer; SKETCH_NOT_TAKEN otherwise.
int check_sketch_kind(Sketch_Read& r)
{
    int type = 0, subtype = 0;
    int status = report_uf_failure("Failure to ask sketch type",
                                   UF_OBJ_ask_type_and_subtype(r.sketch, &type, &subtype));
    if (status != 0) return status;
    r.name[0] = '\0';
    status = report_uf_failure("Failure to ask sketch name", UF_OBJ_ask_name(r.sketch, r.name));
    if (status != 0) return status;
    if (type == UF_sketch_type && subtype == UF_v13_sketch_subtype) return 0;
    if (type == UF_sketch_type && subtype == NX_pre_v13_sketch_subtype)
        print_debug_message("<FEAT> SKETCH INFO : name %s : Pre-V13 Sketch REJECTED\n", r.name);
    if (type == UF_sketch_type && subtype == NX_extracted_sketch_subtype)
        print_debug_message("<FEAT> SKETCH INFO : name %s : Extracted Sketch REJECTED\n", r.name);
    r.rejected = true;
    return SKETCH_NOT_TAKEN;
}

void trace_sketch_info(const UF_SKET_info_t& info)
{
    FEAT_TRACE("<FEAT> SKETCH INFO : sub_type %d : name %s : csys_tag %d\n", info.subtype,
               info.name, as_int(info.csys_tag));
    for (int row = 0; row < NX_SKET_CSYS_VALUES; row += 3)
        FEAT_TRACE("<FEAT> SKETCH INFO : csys : %f : %f : %f\n", info.csys[row], info.csys[row + 1],
                   info.csys[row + 2]);
}

// Steps 4-7: the sketch made current, its information and status asked, its plane taken from
// the coordinate system (origin, then the x and y rows; not converted for units).
int open_sketch(Sketch_Read& r)
{
    tag_t opened = r.sketch;
    int status = report_uf_failure("Failure to initialize sketch",
                                   UF_SKET_initialize_sketch(r.name, &opened));
    if (status != 0) return status;
    r.opened = true;
    FEAT_TRACE("<FEAT> SKETCH : (Type %d,%d) Tag = %d Name = %s\n", UF_sketch_type,
               UF_v13_sketch_subtype, as_int(r.sketch), r.name);
    UF_SKET_info_t info;
    status =
        report_uf_failure("Failure to ask sketch info", UF_SKET_ask_sketch_info(r.sketch, &info));
    if (status != 0) return status;
    trace_sketch_info(info);
    UF_SKET_status_t state = 0;
    int degrees = 0;
    status = report_uf_failure("Failure to ask sketch status",
                               UF_SKET_ask_sketch_status(r.sketch, &state, &degrees));
    if (status != 0) return status;
    print_info_message("SKETCH %s STATUS : %s - %d constraints required\n", r.name,
                       sketch_status_text(state), degrees);
    std::memcpy(r.cpln, info.csys + NX_SKET_CSYS_ORIGIN, 3 * sizeof(double));
    std::memcpy(r.cpln + 3, info.csys, 6 * sizeof(double));
    return 0;
}

// Step 8: features, geometry, dimensions with their expressions, constraints; the first failure
// ends the read (a later success must not hide it).
int read_members(Sketch_Read& r)
{
    int status =
        read_sketch_features_ug(r.slots, *r.num_ents, r.sketch, &r.prims.count, &r.prims.ids);
    if (status != 0) return status;
    status = read_sketch_geometry_ug(r.slots, r.capacity, r.num_ents, r.sketch, &r.geoms.count,
                                     &r.geom_tags, &r.geoms.ids);
    if (status != 0) return status;
    const Sketch_Geometry_List geometry{r.geoms.count, r.geom_tags, r.geoms.ids};
    status = read_sketch_dimensions_ug(r.slots, r.capacity, r.num_ents, r.sketch, geometry,
                                       &r.dims.count, &r.dims.ids, &r.exp_tags);
    if (status != 0) return status;
    if (r.dims.count > 0) {
        r.exps.ids =
            static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(r.dims.count)));
        if (r.exps.ids == nullptr) return SKETCH_NOT_MADE;
        r.exps.count = r.dims.count;
        find_sketch_expressions_ug(r.slots, *r.num_ents, r.dims.count, r.exp_tags, r.exps.ids);
    }
    return read_sketch_constraints_ug(r.slots, r.capacity, r.num_ents, r.sketch, geometry,
                                      &r.cons.count, &r.cons.ids);
}

// The entries that were read (an object not taken, a dimension or constraint not read is -1),
// a dimension's expression kept beside it.
void keep_read(const Id_List& list, const Id_List* beside, std::vector<int>* kept,
               std::vector<int>* kept_beside)
{
    for (int i = 0; list.ids != nullptr && i < list.count; ++i) {
        if (list.ids[i] < 0) continue;
        kept->push_back(list.ids[i]);
        if (beside != nullptr) kept_beside->push_back(beside->ids[i]);
    }
}

// Step 9: the sketch record into the reserved slot's entity.
int make_sketch_record(Sketch_Read& r)
{
    std::vector<int> geoms, dims, exps, cons, none;
    keep_read(r.geoms, nullptr, &geoms, &none);
    keep_read(r.dims, r.exps.count > 0 ? &r.exps : nullptr, &dims, &exps);
    keep_read(r.cons, nullptr, &cons, &none);
    const Sketch_Lists lists{r.prims.count,
                             r.prims.ids,
                             static_cast<int>(geoms.size()),
                             geoms.data(),
                             static_cast<int>(dims.size()),
                             dims.data(),
                             exps.data(),
                             static_cast<int>(cons.size()),
                             cons.data()};
    GCO_Sketch* record = create_sketch(GCO_SKETCH_FULL, r.cpln, &lists);
    if (record == nullptr) return SKETCH_NOT_MADE;
    r.slots[r.reserved].entity = record;
    if (nx_reader_environment.debug) print_sketch(record);
    return 0;
}

// Steps 10-11: a sketch opened is terminated whatever the outcome; one not read gives its slots
// back.
int finish_sketch(Sketch_Read& r, int status)
{
    if (r.opened) report_uf_failure("Failure to terminate sketch", UF_SKET_terminate_sketch());
    if (status == 0) return 0;
    empty_sketch_slots(r.slots, r.reserved, *r.num_ents);
    *r.num_ents = r.reserved;
    if (r.rejected) return status;
    // A sketch dropped is data lost: the run must not end as a success.
    print_error_message("ERROR : SKETCH %s not read - status %d\n", r.name, status);
    run_status.read_status = RUN_STATUS_FAILED;
    return status;
}

// The continuation of a trace line begun with FEAT_TRACE: the gco id, or the line's end.
void trace_more_id(int id)
{
    if (nx_reader_environment.debug) print_message_continuation("%d", id);
}
void trace_line_end()
{
    if (nx_reader_environment.debug) print_message_continuation("\n");
}

// The first slot below num_ents holding a sweep primitive of the feature, or -1.
int sweep_primitive_slot(const GCO_Data* slots, int num_ents, tag_t feature)
{
    for (int id = 0; id < num_ents; ++id) {
        const GCO_Data& s = slots[id];
        if (s.he_id != as_int(feature) || s.header == nullptr ||
            s.header->entity_type != GCO_PSOL || s.entity == nullptr)
            continue;
        const int kind = static_cast<const GCO_Psol*>(s.entity)->prim_type;
        if (kind == PSOL_VASE || kind == PSOL_PRISM || kind == PSOL_SWEEP) return id;
    }
    return -1;
}

// One feature of the sketch's list, traced; the sweep primitive made from it joins the ids.
int add_sketch_feature(const GCO_Data* slots, int num_ents, uf_list_p_t list, int index, int* count,
                       int* ids)
{
    tag_t feature = NULL_TAG;
    int status = report_uf_failure("Failure to ask sketch feature tag",
                                   UF_MODL_ask_list_item(list, index, &feature));
    if (status != 0) return status;
    char* name = nullptr;
    char* type = nullptr;
    status = report_uf_failure("Failure to ask sketch feature name",
                               UF_MODL_ask_feat_name(feature, &name));
    if (status == 0)
        status = report_uf_failure("Failure to ask sketch feature type",
                                   UF_MODL_ask_feat_type(feature, &type));
    if (status == 0) {
        FEAT_TRACE("<FEAT> SKETCH FEAT : Tag = %d Name = %s Type = %s ZID id ", as_int(feature),
                   name, type);
        const int id = sweep_primitive_slot(slots, num_ents, feature);
        if (id >= 0) {
            ids[(*count)++] = id;
            trace_more_id(id);
        }
        trace_line_end();
    }
    UF_free(name);
    UF_free(type);
    return status;
}

// A sketch read: its slot given the sketch header, identifiers, name and log line.
void take_sketch(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int id = *num_ents;
    if (read_sketch_ug(slots, capacity, num_ents, sketch, name) != 0) return;
    GCO_Data& slot = slots[id];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_SKETCH, SKETCH_LAYER, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    if (slot.header == nullptr) {
        auto* record = static_cast<GCO_Sketch*>(slot.entity);
        free_sketch(&record);
        empty_sketch_slots(slots, id, *num_ents);
        *num_ents = id;
        print_error_message("ERROR : SKETCH %s not read - status %d\n", name, SKETCH_NOT_MADE);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    slot.he_id = as_int(sketch);
    slot.tg_id = 0;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    add_tag_attribute(slots, id, name);
    log_entity_processed_ug(sketch, SKETCH_LAYER, "sketch", id, SKETCH_LOG_COLOUR);
}

} // namespace

int cycle_sketches_ug(GCO_Data* slots, int capacity, int* num_ents)
{
    const tag_t part = UF_PART_ask_display_part();
    if (part == NULL_TAG) return 0;
    tag_t sketch = NULL_TAG;
    while (true) {
        const int status = report_uf_failure(
            "Failure to cycle sketches", UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &sketch));
        if (status != 0) {
            // The sketches after it are lost.
            run_status.read_status = RUN_STATUS_FAILED;
            return status;
        }
        if (sketch == NULL_TAG) return 0;
        // With dittos a component's sketch is its own part's, read with that part.
        if (ditto != 0 && UF_ASSEM_is_occurrence(sketch)) continue;
        take_sketch(slots, capacity, num_ents, sketch);
    }
}

int read_sketch_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch, char* name)
{
    if (slots == nullptr || num_ents == nullptr || name == nullptr) return SKETCH_NOT_MADE;
    name[0] = '\0';
    if (!sketch_slot_free(capacity, *num_ents, "sketch", sketch)) return SKETCH_NO_ROOM;
    Sketch_Read r(slots, capacity, num_ents, sketch, name);
    r.reserved = (*num_ents)++;
    // A free slot's content is nobody's: it is overwritten, never freed.
    slots[r.reserved] = GCO_Data{};
    int status = check_sketch_kind(r);
    if (status == 0) status = open_sketch(r);
    if (status == 0) status = read_members(r);
    if (status == 0) status = make_sketch_record(r);
    return finish_sketch(r, status);
}

int read_sketch_features_ug(GCO_Data* slots, int num_ents, tag_t sketch, int* count, int** ids)
{
    *count = 0;
    *ids = nullptr;
    uf_list_p_t list = nullptr;
    int status = report_uf_failure("Failure to ask sketch features",
                                   UF_SKET_ask_sketch_features(sketch, &list));
    if (status != 0) return status;
    int n = 0;
    status =
        report_uf_failure("Failure to ask sketch feature count", UF_MODL_ask_list_count(list, &n));
    if (status == 0 && n > 0) {
        *ids = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
        if (*ids == nullptr) status = SKETCH_NOT_MADE;
    }
    for (int i = 0; status == 0 && i < n; ++i)
        status = add_sketch_feature(slots, num_ents, list, i, count, *ids);
    UF_MODL_delete_list(&list);
    return status;
}
