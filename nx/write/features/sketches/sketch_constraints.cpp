// The sketch constraint pass: when a primitive is written, each of its sketches not yet
// constrained is reopened by name, moved to the end of the history, dimensioned and constrained,
// and its tag recorded, which marks it done.
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_sket.h"
#include "runtime/messages.h"

namespace {

// A ZID constraint code's text and NX type; coincidence NX infers itself, so it is counted
// without being sent.
struct Constraint_Kind {
    // Read only by the feat_diags trace in create_constraint, so its spelling has no effect on
    // what NX is sent.
    const char* text;
    int nx_type;
    // True makes create_constraint return success before it gathers any geometry or calls NX, so
    // nx_type is never used in such a row.
    bool inferred;
};

// The NX type of a code that is never sent.
constexpr int NOT_SENT = 0;

// Indexed by the ZID code, CONS_NONE to CONS_ASSOC_OFFSET.
constexpr Constraint_Kind CONSTRAINT_KINDS[] = {
    {"None", NOT_SENT, false},
    {"Fixed", UF_SKET_fixed, false},
    {"Horizontal", UF_SKET_horizontal, false},
    {"Vertical", UF_SKET_vertical, false},
    {"Parallel", UF_SKET_parallel, false},
    {"Perpendicular", UF_SKET_perpendicular, false},
    {"Collinear", UF_SKET_collinear, false},
    {"Equal_length", UF_SKET_equal_length, false},
    {"Equal_radius", UF_SKET_equal_radius, false},
    {"Constant_length", UF_SKET_constant_length, false},
    {"Constant_angle", UF_SKET_constant_angle, false},
    {"Coincident", UF_SKET_coincident, true},
    {"Concentric", UF_SKET_concentric, false},
    {"Mirror", UF_SKET_mirror, false},
    {"Point_on_curve", UF_SKET_point_on_curve, false},
    {"Midpoint", UF_SKET_midpoint, false},
    {"Tangent", UF_SKET_tangent, false},
    {"Point_on_string", UF_SKET_point_on_string, false},
    {"Slope", UF_SKET_slope, false},
    {"Uniform_scaled", UF_SKET_uniform_scaled, false},
    {"Non_uniform_scaled", UF_SKET_non_uniform_scaled, false},
    {"Assoc_trim", UF_SKET_assoc_trim, false},
    {"Assoc_offset", UF_SKET_assoc_offset, false},
};
// create_constraint indexes the table directly by the ZID code, so a missing row would be read
// past its end. The 23 rows fit codes 0 to 22. The assertion checks the length only: two rows
// swapped would still compile and send the wrong NX type, so a new row must stand at the position
// of its code.
static_assert(sizeof CONSTRAINT_KINDS / sizeof CONSTRAINT_KINDS[0] == CONS_ASSOC_OFFSET + 1);

// Read at each call, not cached, so a change of the setting takes effect at the next trace.
bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// The NX record of one constrained entity; NULL_TAG in geom when it has no NX object.
UF_SKET_con_geom_t constraint_geometry(GCO_Data* slots, int count, int con_id,
                                       const Constraint_geometry& g, int body_count,
                                       const tag_t* bodies)
{
    // Zeroed at the start, so each early return below leaves geom_tag at NULL_TAG, which is how
    // create_constraint learns that the geometry is unusable.
    UF_SKET_con_geom_t r{};
    if (g.geom_id <= 0) {
        print_error_message("ERROR : Constraint %d datum has ZID entity unset\n", con_id);
        return r;
    }
    // Edges of the written bodies can be constrained too, which is why the bodies are handed down
    // through every call to this lookup.
    r.geom_tag = sketch_member_tag(slots, count, g.geom_id, con_id, body_count, bodies);
    if (r.geom_tag == NULL_TAG) {
        print_error_message("ERROR : ZID entity %d has no target id - cannot be used by sketch "
                            "constraint \n",
                            g.geom_id);
        return r;
    }
    r.vertex_type = g.vertex_type;
    // An unknown vertex type costs only the vertex hint: the record falls back to VERTEX_NONE and
    // the constraint is still attempted. The use_help code below is treated the same way.
    if (g.vertex_type < VERTEX_NONE || g.vertex_type > VERTEX_ANCHOR) {
        print_warn_message("WARNING : unsupported constraint vertex type %d \n", g.vertex_type);
        r.vertex_type = VERTEX_NONE;
    }
    r.vertex_index = g.vertex_index;
    r.use_help = g.use_help;
    if (g.use_help < CONSTRAINT_NO_HELP || g.use_help > CONSTRAINT_HELP_PARM) {
        print_warn_message("WARNING : unsupported constraint use_help type %d \n", g.use_help);
        r.use_help = CONSTRAINT_NO_HELP;
    }
    // The help fields are filled only when the checked r.use_help selects them. After a fallback
    // to CONSTRAINT_NO_HELP, both stay zero whatever the ZID record holds.
    if (r.use_help == CONSTRAINT_HELP_POINT)
        for (int i = 0; i < 3; ++i) r.help_point[i] = g.help_point[i];
    if (r.use_help == CONSTRAINT_HELP_PARM) r.help_param = g.help_parm;
    return r;
}

// One constraint: true when it counts as created; its NX tag into *tag.
bool create_constraint(GCO_Data* slots, int count, int con_id, tag_t sketch, int body_count,
                       const tag_t* bodies, tag_t* tag, int* status)
{
    *tag = NULL_TAG;
    // The id comes straight from the sketch's con_ids, so it may name a slot of another type. That
    // costs this one constraint, and the caller goes on with the next.
    const GCO_Constraint* c = constraint_of(slots, count, con_id);
    if (c == nullptr) {
        print_error_message("ERROR : gco id %d is not a sketch constraint\n", con_id);
        return false;
    }
    print_sketch_member_line(slots, con_id);
    // This test must stay ahead of the table access below, which has no bounds check of its own.
    if (c->type < CONS_NONE || c->type > CONS_ASSOC_OFFSET) {
        print_warn_message("WARNING : unsupported constraint type %d \n", c->type);
        return false;
    }
    const Constraint_Kind& kind = CONSTRAINT_KINDS[c->type];
    // An inferred constraint counts as created, yet *tag stays NULL_TAG and *status keeps the
    // value of an earlier constraint, since NX was not called.
    if (kind.inferred) {
        print_warn_message(
            "WARNING : constraint type COINCIDENT is inferred by UG - not created \n");
        return true;
    }
    // CONS_NONE passes the range test because it has a row in the table. It stops here without a
    // message and is not counted.
    if (c->type == CONS_NONE) return false;
    std::vector<UF_SKET_con_geom_t> geoms;
    for (int i = 0; i < c->no_of_geoms && c->con_geoms != nullptr; ++i) {
        // One geometry that is null or has no NX object abandons the whole constraint, because a
        // relation such as parallel means nothing with a side missing. *status is left alone, so
        // such a loss shows in the messages and in the created count, not in the returned status.
        if (c->con_geoms[i] == nullptr) return false;
        geoms.push_back(
            constraint_geometry(slots, count, con_id, *c->con_geoms[i], body_count, bodies));
        if (geoms.back().geom_tag == NULL_TAG) return false;
    }
    if (feat_diags()) print_debug_message("<FEAT> : Creating constraint type %s \n", kind.text);
    *status = report_uf_failure("Failure to create geometric constraint",
                                UF_SKET_create_geometric_constraint(sketch, kind.nx_type,
                                                                    static_cast<int>(geoms.size()),
                                                                    geoms.data(), tag));
    // The tag is cleared so that the caller's array never holds a value from a failed call.
    if (*status != 0) {
        *tag = NULL_TAG;
        return false;
    }
    report_entity_write_ug(con_id, *tag, *status, "Sketch Constraint");
    return true;
}

// The children of a feature that cannot move, traced under feat_diags.
void trace_children(int count, const tag_t* children)
{
    // children[0] is read without a test below, so count must be at least 1. The caller keeps to
    // this by coming here only when child_count is above 0.
    if (!feat_diags()) return;
    print_debug_message("<FEAT> : Warning - cannot reorder feature\n");
    print_debug_message("<FEAT> : Child tags : %d ", static_cast<int>(children[0]));
    for (int i = 1; i < count; ++i)
        print_message_continuation(", %d", static_cast<int>(children[i]));
    print_message_continuation("\n");
}

// Moves one feature to just behind last. NX takes the features to move as a list, so a list of one
// is built and then deleted whether or not adding or reordering worked. Only a failed creation
// returns early, as there is no list to delete then.
int move_after(tag_t feature, tag_t last)
{
    uf_list_p_t list = nullptr;
    int status = report_uf_failure("Failure to create feature list", UF_MODL_create_list(&list));
    if (status != 0) return status;
    status =
        report_uf_failure("Failure to add to feature list", UF_MODL_put_list_item(list, feature));
    if (status == 0)
        status = report_uf_failure("Failure to reorder sketch feature",
                                   UF_MODL_reorder_feature(last, list, UF_MODL_REORDER_AFTER));
    UF_MODL_delete_list(&list);
    return status;
}

// Phase 2 of a sketch: dimensions and constraints while it is open, then solved and reported.
int constrain_open_sketch(GCO_Data* slots, int count, int id, tag_t sketch, int body_count,
                          const tag_t* bodies, const std::string& name)
{
    // The move comes first, because an NX feature can refer only to what precedes it in the
    // history, and the steps below tie the sketch to other objects. The result is dropped: a
    // sketch that cannot move is still constrained where it stands.
    reorder_sketch_feature_ug(sketch);
    // Dereferenced without a test: constrain_sketch_ug has already refused an id that is not a
    // sketch.
    const GCO_Sketch& sk = *sketch_of(slots, count, id);
    const double size = sketch_char_size(slots, count, id);
    // A negative count is taken as zero, since cast to size_t it would ask for an enormous vector.
    // For an empty vector data() may be null, which both create functions accept as an absent tag
    // array.
    std::vector<tag_t> dims(static_cast<size_t>(sk.no_of_dim2s > 0 ? sk.no_of_dim2s : 0));
    create_sketch_dimensions_ug(slots, count, id, sketch, body_count, bodies, size, dims.data());
    std::vector<tag_t> cons(static_cast<size_t>(sk.no_of_cons > 0 ? sk.no_of_cons : 0));
    // The results of this call and of the dimension step are not looked at. A lost dimension or
    // constraint is reported by its own step, and the sketch as a whole fails only on the update
    // or the status query below.
    create_sketch_constraints_ug(slots, count, id, sketch, body_count, bodies, cons.data());
    int status = report_uf_failure("Failure to update sketch", UF_SKET_update_sketch(sketch));
    // An unsolved sketch is a failed write, as it is when first written.
    if (status != 0) {
        report_entity_write_ug(id, sketch, status, "Sketch");
        return status;
    }
    // After a successful query dof is the number of degrees of freedom left, printed below as the
    // constraints still required: 0 for a fully constrained sketch.
    int state = 0, dof = 0;
    status = report_uf_failure("Failure to ask sketch status",
                               UF_SKET_ask_sketch_status(sketch, &state, &dof));
    print_info_message("SKETCH %s STATUS (2) : %s - %d constraints required\n", name.c_str(),
                       sketch_status_text(state), dof);
    report_entity_write_ug(id, sketch, status, "Sketch");
    return status;
}

} // namespace

// Scans the whole block for sketches that list prim_id, as the link is stored on the sketch and
// not on the primitive. The result is 0 even when a sketch fails: constrain_sketch_ug has reported
// it, and one bad sketch must not stop the others.
int constrain_primitive_sketches_ug(GCO_Data* slots, int count, int prim_id, int body_count,
                                    const tag_t* bodies)
{
    for (int i = 0; i < count; ++i) {
        const GCO_Sketch* sk = sketch_of(slots, count, i);
        if (sk == nullptr || sk->prim_ids == nullptr) continue;
        // With prim_ids {7, 7} and prim_id 7, the first match constrains the sketch and stores its
        // tag in tg_id, so the second is skipped. If the sketch could not be opened, tg_id stays
        // below 1 and the second match tries again.
        for (int p = 0; p < sk->no_of_prims; ++p) {
            // A primitive listed twice must not constrain the sketch twice: the first pass sets
            // tg_id, so it is tested again before each call.
            if (sk->prim_ids[p] != prim_id || slots[i].tg_id >= 1) continue;
            tag_t sketch = NULL_TAG;
            constrain_sketch_ug(slots, count, i, body_count, bodies, &sketch);
        }
    }
    return 0;
}

// Constrains one existing sketch inside a fixed bracket: keep the work coordinate system, open the
// sketch by name, do the work, close it, restore the coordinate system. A step added here must not
// return between opening and closing, or the sketch would stay active in NX.
int constrain_sketch_ug(GCO_Data* slots, int count, int id, int body_count, const tag_t* bodies,
                        tag_t* sketch)
{
    *sketch = NULL_TAG;
    // This check guards the code further on, which indexes slots by id and dereferences the sketch
    // without testing again.
    if (sketch_of(slots, count, id) == nullptr) {
        print_error_message("ERROR : gco id %d is not a sketch - not constrained\n", id);
        return -1;
    }
    const std::string name = sketch_name_ug(slots, id);
    // Opening a name the part does not hold would make a new, unplaced sketch.
    if (sketch_of_name(name) == NULL_TAG) {
        print_error_message("ERROR : Sketch %s of gco id %d not found - not constrained\n",
                            name.c_str(), id);
        return -1;
    }
    // Asked before the sketch is opened, because opening one can move the work coordinate system.
    // It is put back below even when the opening fails.
    tag_t wcs = NULL_TAG;
    report_uf_failure("Failure to ask current CSYS", UF_CSYS_ask_wcs(&wcs));
    // std::string::copy writes no terminator. The zero fill of the array supplies it, as at most
    // size - 1 characters are copied.
    char buffer[UF_OBJ_NAME_BUFSIZE] = "";
    name.copy(buffer, sizeof buffer - 1);
    tag_t opened = NULL_TAG;
    int status = report_uf_failure("Failure to initialise sketch",
                                   UF_SKET_initialize_sketch(buffer, &opened));
    // The tag is cleared so that the working block is skipped and the slot does not look
    // constrained.
    if (status != 0) {
        opened = NULL_TAG;
        report_entity_write_ug(id, NULL_TAG, status, "Sketch");
    }
    if (opened != NULL_TAG) {
        status = constrain_open_sketch(slots, count, id, opened, body_count, bodies, name);
        // Closed on every path, a failed update included, so that no later writer adds to it.
        const int closed =
            report_uf_failure("Failure to terminate sketch", UF_SKET_terminate_sketch());
        // A sketch left open is a failed write; a failure met before is reported already.
        if (status == 0 && closed != 0) {
            status = closed;
            report_entity_write_ug(id, opened, status, "Sketch");
        }
    }
    const int reset = report_uf_failure("Failure to reset CSYS", UF_CSYS_set_wcs(wcs));
    // A sketch that opened is marked done even if its update or closing failed, so the pass does
    // not constrain it a second time. One that did not open gets NULL_TAG and stays eligible.
    slots[id].tg_id = static_cast<int32_t>(opened);
    *sketch = opened;
    // The sketch's own failure wins over that of the reset: 3 and 5 give 3, while 0 and 5 give 5.
    return status != 0 ? status : reset;
}

// Moves the sketch's feature to the end of the history. It also returns 0 when the feature is last
// already or has children that hold it in place, so 0 does not prove a move.
int reorder_sketch_feature_ug(tag_t sketch)
{
    tag_t feature = NULL_TAG;
    int status = report_uf_failure("Failure to ask sketch feature tag",
                                   UF_MODL_ask_object_feat(sketch, &feature));
    if (status != 0) return status;
    tag_t last = feature;
    // Walks forward from the sketch's own feature. With the history A, S, B, C and S the sketch,
    // last goes from S to B to C, and the move gives A, B, C, S. The test next == last ends the
    // walk should NX answer with the same feature, which would otherwise loop for ever.
    for (;;) {
        tag_t next = NULL_TAG;
        status =
            report_uf_failure("Failure to ask next feature", UF_MODL_ask_next_feature(last, &next));
        if (status != 0) return status;
        if (next == NULL_TAG || next == last) break;
        last = next;
    }
    if (last == feature) return 0;
    int parent_count = 0, child_count = 0;
    tag_t *parents = nullptr, *children = nullptr;
    status = report_uf_failure(
        "Failure to ask children of feature",
        UF_MODL_ask_feat_relatives(feature, &parent_count, &parents, &child_count, &children));
    if (status == 0) {
        // A child must come after its parent, so a feature with children cannot go to the end of
        // the history without them.
        if (child_count > 0)
            trace_children(child_count, children);
        else
            status = move_after(feature, last);
    }
    // NX allocates both arrays and leaves them to the caller. They are freed only here, after
    // trace_children has read the children.
    UF_free(parents);
    UF_free(children);
    return status;
}

// Creates the constraints in stored order and goes on after a failure. con_tags may be null, else
// it must hold no_of_cons entries. The result is the status of the last constraint that reached
// NX, or -1 when id is not a sketch.
int create_sketch_constraints_ug(GCO_Data* slots, int count, int id, tag_t sketch, int body_count,
                                 const tag_t* bodies, tag_t* con_tags)
{
    const GCO_Sketch* sk = sketch_of(slots, count, id);
    if (sk == nullptr) return -1;
    int status = 0, created = 0;
    for (int i = 0; i < sk->no_of_cons && sk->con_ids != nullptr; ++i) {
        tag_t tag = NULL_TAG;
        if (create_constraint(slots, count, sk->con_ids[i], sketch, body_count, bodies, &tag,
                              &status))
            ++created;
        // Written for failed and inferred constraints too, as NULL_TAG, so that entry i always
        // belongs to con_ids[i].
        if (con_tags != nullptr) con_tags[i] = tag;
    }
    print_info_message("INFO : %d Sketch Constraints out of %d successfully created \n", created,
                       sk->no_of_cons);
    return status;
}
