// Variable fillets (through the emulated reads, which this system answers
// with "no data") and macros, the dittos of workspaces inside a solid.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/walk/workspaces.h"
#include "gco/store/csg_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Positive, so the feature reader passes it on to trace_solid_error.
constexpr int NO_VARIABLE_DATA = 1;
// Status for a fillet in which no constraint has a varying type. It is negative, which keeps it
// out of the closing error trace.
constexpr int ALL_CONSTANT = -99;
constexpr int COUNT_BOUND = 1 << 16; // more blocks or constraints than a fillet holds

// An exact match, not a threshold: a higher debug level does not turn this trace on.
bool trace()
{
    return debug_level == CSG_DEBUG_FEATURES;
}

} // namespace

void get_var_fillet_stub(int, int, int* blocks, int* status)
{
    *blocks = 0;
    *status = NO_VARIABLE_DATA;
}

void get_var_fillet_block_stub(int, int, int, int* constraints, int* propagation, int* status)
{
    *constraints = *propagation = 0;
    *status = NO_VARIABLE_DATA;
}

// The stack outputs are left as they were; the caller's Var_Constraint has already set them to 0,
// meaning no stack.
void get_var_fillet_constraint_stub(int, int, int, int, int* type, int*, int* radii, int*, int*,
                                    int*, int*, int* status)
{
    *type = 0;
    *radii = 0;
    *status = NO_VARIABLE_DATA;
}

// The feature reader looks these functions up on each call, so assigning another set here
// redirects its reads. With the stubs in place the first call already fails with status 1.
Var_Fillet_Source var_fillet_source = {get_var_fillet_stub, get_var_fillet_block_stub,
                                       get_var_fillet_constraint_stub};

namespace {

// The kind of a fillet edge by its constraint type; types 5-9 vary.
int edge_kind(int type)
{
    // Types 5 and 9 share kind 2, and a type outside 5-9, even an unknown one, counts as constant,
    // kind 1.
    switch (type) {
    case 5:
    case 9: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    default: return 1;
    }
}

// Appends the items of a stack to out, counting from 1. Stack 0 means no values and succeeds with
// out unchanged. T must be the type the stack holds, since the item is written through a bare
// pointer. False means that the message is printed and *status is set.
template <typename T>
bool stack_values(int stack, std::vector<T>* out, const char* stack_error, const char* value_error,
                  int primitive, int* status)
{
    if (stack == 0) return true;
    int length = 0, count = 0;
    stack_ask_ptr(&stack, &length, &count, status);
    if (*status != 0) {
        print_error_message(stack_error, *status, primitive);
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        T item{};
        stack_get_ptr(&stack, &i, &item, status);
        if (*status != 0) {
            print_error_message(value_error, *status, primitive);
            return false;
        }
        out->push_back(item);
    }
    return true;
}

// definition, radius, lambda, tangency_type and tangent are stack handles, 0 for none. radii is a
// count, used only in the trace; the number of points comes from the radius stack itself.
struct Var_Constraint {
    int type = 0, definition = 0, radii = 0, radius = 0, lambda = 0, tangency_type = 0, tangent = 0;
};

// One fillet edge from the constraint's stacks; null after a message.
GCO_Fillet_Edge* fillet_edge(int primitive, const Var_Constraint& c, int* status)
{
    // The reads are chained with ||, so the first that fails ends the chain and its status is the
    // one the caller sees.
    std::vector<int32_t> definition, types;
    std::vector<double> radii, lambdas, tangents;
    if (!stack_values(c.definition, &definition,
                      "ERROR  : %d - reading fillet definition stack for fillet %d\n",
                      "ERROR  : %d - reading definition stack for fillet %d\n", primitive,
                      status) ||
        !stack_values(c.radius, &radii, "ERROR  : %d - reading fillet radius stack for fillet %d\n",
                      "ERROR  : %d - reading fillet radius values for fillet %d\n", primitive,
                      status) ||
        !stack_values(
            c.lambda, &lambdas, "ERROR  : %d - reading fillet lambda stack for fillet %d\n",
            "ERROR  : %d - reading fillet lambda values for fillet %d\n", primitive, status) ||
        !stack_values(c.tangency_type, &types,
                      "ERROR  : %d - reading fillet tangency type stack for fillet %d\n",
                      "ERROR  : %d - reading fillet tangency type  values for fillet %d\n",
                      primitive, status) ||
        !stack_values(
            c.tangent, &tangents, "ERROR  : %d - reading fillet tangency stack for fillet %d\n",
            "ERROR  : %d - reading fillet tangency values for fillet %d\n", primitive, status))
        return nullptr;
    // The radii set the number of points, and shorter lists are filled with zeros: with three
    // radii and two lambdas the third point gets lambda 0.0. No radii gives an edge without
    // points.
    std::vector<GCO_Fillet_Point*> points;
    for (size_t i = 0; i < radii.size(); ++i) {
        const std::string text = feature_text("%.16g", radii[i]);
        // Values past the radii have no point of their own.
        points.push_back(create_fillet_point(
            GCO_FEATURE_FULL, radii[i], text.c_str(), i < lambdas.size() ? lambdas[i] : 0.0,
            i < types.size() ? types[i] : 0, i < tangents.size() ? tangents[i] : 0.0));
    }
    GCO_Fillet_Edge* e =
        create_fillet_edge(GCO_FEATURE_FULL, edge_kind(c.type), 0, 0, {0, ""}, {0, ""},
                           static_cast<int>(points.size()), points.data());
    for (GCO_Fillet_Point*& p : points) free_fillet_point(&p);
    return e;
}

} // namespace

// Collects one edge per constraint over all blocks, then builds a single feature from them.
// *gco_id is set to the next free slot before anything is read, so it means something only when
// *status comes back 0.
void read_var_fillet_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    const Var_Fillet_Source& src = var_fillet_source;
    int blocks = 0;
    src.fillet(r.model, r.primitive, &blocks, status);
    // A count out of range may come with status 0; it is turned into 1 so that the caller sees a
    // failure.
    if (*status != 0 || blocks < 0 || blocks > COUNT_BOUND) {
        if (*status == 0) *status = 1;
        print_error_message("ERROR  : %d - reading fillet values for fillet %d\n", *status,
                            r.primitive);
        return;
    }
    if (trace()) print_debug_message("<FEAT> : Fillet No. of Blocks : %d\n", blocks);
    std::vector<GCO_Fillet_Edge*> edges;
    // Stays true for a fillet with no blocks or no constraints, which therefore ends as
    // ALL_CONSTANT.
    bool constant = true;
    for (int b = 1; b <= blocks && *status == 0; ++b) {
        int constraints = 0, propagation = 0;
        src.block(r.model, r.primitive, b, &constraints, &propagation, status);
        if (*status != 0 || constraints < 0 || constraints > COUNT_BOUND) {
            if (*status == 0) *status = 1;
            print_error_message("ERROR  : %d - reading fillet block %d for fillet %d\n", *status, b,
                                r.primitive);
            // Leaves the loop instead of returning, because edges from earlier blocks still have
            // to be freed below.
            break;
        }
        if (trace())
            print_debug_message(
                "<FEAT> : Fillet Block %d : No. of Constraints %d : Propagation %d\n", b,
                constraints, propagation);
        for (int k = 1; k <= constraints && *status == 0; ++k) {
            Var_Constraint c;
            src.constraint(r.model, r.primitive, b, k, &c.type, &c.definition, &c.radii, &c.radius,
                           &c.lambda, &c.tangency_type, &c.tangent, status);
            if (*status != 0) {
                print_error_message("ERROR  : %d - reading fillet values for fillet %d\n", *status,
                                    r.primitive);
                break;
            }
            if (trace()) {
                print_debug_message("<FEAT> : Fillet Constraint %d : Type %d : Def Stack %d : No. "
                                    "of Radii %d\n",
                                    k, c.type, c.definition, c.radii);
                print_debug_message("<FEAT> : Fillet Constraint %d : Radii Stack %d : Lambda stack "
                                    "%d : Tangency type stack %d : Tangent stack %d\n",
                                    k, c.radius, c.lambda, c.tangency_type, c.tangent);
            }
            // One varying constraint is enough: types 1, 1, 6 make a variable fillet, and the
            // constant ones stay in it as edges of kind 1.
            if (c.type >= 5 && c.type <= 9) constant = false;
            GCO_Fillet_Edge* e = fillet_edge(r.primitive, c, status);
            if (e) edges.push_back(e);
        }
    }
    // Set only when nothing failed, so a read error is not hidden by it.
    if (*status == 0 && constant) *status = ALL_CONSTANT;
    if (*status == 0) {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        const int32_t flags[PVFLL_BLEND_FLAGS] = {0, 0, 0, 0, 0};
        // The length 0.01 is divided by the units factor: a factor of 10 gives 0.001. A zero or
        // negative factor counts as 1.
        GCO_Pvfll* v = fi ? create_pvfll(GCO_FEATURE_FULL, fi, flags,
                                         0.01 / (units_factor > 0 ? units_factor : 1.0),
                                         static_cast<int>(edges.size()), edges.data())
                          : nullptr;
        free_feature_info(&fi);
        // Without v nothing is placed. Either failure gives -1, which the trace below passes over.
        if (!v || place_feature_psol(r.block, PSOL_VAR_FILLET, v, r.solid, 'n') < 0) *status = -1;
    }
    // Reached after success, a constant fillet and a failed read alike, so the edges are released
    // here once for all of them.
    for (GCO_Fillet_Edge*& e : edges) free_fillet_edge(&e);
    if (*status > 0) trace_solid_error(status);
}

namespace {
constexpr int MACRO_NOT_READ = 1;
} // namespace

// Returns the slot that stands for all solids added from first on. A return of -1 has two
// meanings: with *status untouched there was no solid, with *status -1 the union could not be
// made. The caller tells them apart by setting *status to 0 beforehand.
int unite_macro_solids_gco(GCO_Block* block, int first, int* status)
{
    std::vector<int> solids;
    for (int id = first; id < block->num_ents; ++id)
        if (brep_slot_type(block, id) == GCO_CSOL && block->gco_data[id].he_id > 0)
            solids.push_back(id);
    if (solids.empty()) return -1;
    // Done before the single-solid return, so a lone solid gets usage 'g' just as the operands of
    // a union do.
    for (int s : solids) set_slot_usage(block, s, 'g');
    if (solids.size() == 1) return solids[0];
    const int m = static_cast<int>(solids.size());
    std::vector<Csg_Operation> ops;
    // The first operation takes two solids; each later one joins the result before it, written as
    // a negative operation number, to the next solid. Slots 10, 11, 12, 13 give (10, 11), (-1,
    // 12), (-2, 13): three operations for four solids.
    ops.push_back({CSG_UNION, solids[0], solids[1]});
    for (int k = 2; k < m; ++k) ops.push_back({CSG_UNION, -(k - 1), solids[k]});
    const std::vector<int32_t> values(ops.size(), 1);
    GCO_Csol* c = create_csol(GCO_CSOL_FULL, m - 1, ops.data(), values.data());
    const int id = block->num_ents;
    // Room is asked for before the slot is written. On failure the new solid belongs to no block
    // yet, so it is freed here.
    if (!c || !brep_room(block, id, 1)) {
        free_csol(&c);
        *status = -1;
        return -1;
    }
    // The union takes its layer and he_id from the first solid.
    const int layer = block->gco_data[solids[0]].header->layer_number;
    block->gco_data[id].entity = c;
    block->gco_data[id].header = brep_header(GCO_CSOL, layer, 'g');
    block->gco_data[id].he_id = block->gco_data[solids[0]].he_id;
    block->gco_data[id].tg_id = -1;
    // Raised last, once the slot is filled.
    block->num_ents = id + 1;
    return id;
}

// Reads the ditto into the same block, so the macro's entities are those from the old num_ents on;
// first must be taken before the read.
void read_macro_feature_cat(const Feature_Read& r, int workspace, const int* entity_mask,
                            int* gco_id, int* status)
{
    if (trace()) print_debug_message("<FEAT> : macro start \n");
    const int first = r.block->num_ents;
    double matrix[12];
    // Flattens the transform three values at a time: i = 7 takes m[2][1].
    for (int i = 0; i < 12; ++i) matrix[i] = r.trasfc.m[i / 3][i % 3];
    const int read = read_ditto_through_driver_v4(r.model, r.primitive, workspace, entity_mask,
                                                  r.solid, matrix, r.block, r.gco_ids, 0, nullptr);
    *status = 0;
    // With the ditto structure kept, the last entity added stands for the macro, and 0 with status
    // 0 means that nothing came in. Otherwise the reader's return value is not consulted: the
    // solids found in the block decide.
    if (catia4_driver_settings.ditto_structure) {
        *gco_id = read == 0 && r.block->num_ents > first ? r.block->num_ents - 1 : 0;
    } else {
        *gco_id = unite_macro_solids_gco(r.block, first, status);
        // A macro that brings no CSG solid has no entity to stand for it.
        if (*gco_id < 0 && *status == 0) {
            *status = MACRO_NOT_READ;
            print_error_message("Error: macro %d brings no CSG solid\n", r.primitive);
        }
    }
    if (trace()) print_debug_message("<FEAT> : macro complete \n");
}
