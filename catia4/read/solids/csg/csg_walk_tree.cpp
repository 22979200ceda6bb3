// The tree form of the CSG history walk: the history laid out as details and
// dittos, one of each per primitive and per step, named after the primitive
// kinds and the operations, so that a solid's structure can be looked at.
#include <cstdio>
#include <vector>

#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/solids/csg/csg_walk.h"
#include "catia4/read/solids/csg/csg_walk_shared.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
// A 256-character identifier, a blank and a signed int of up to 11 characters take 269 bytes with
// the terminator, so 273 are enough.
constexpr int NAME_BUFFER = IDENT_BUFFER + 16;

// The pattern is handed to snprintf as the format with a single int, so a new row must hold
// exactly one %d and no other conversion.
struct Tree_Name {
    int kind;
    const char* pattern;
};
const Tree_Name TREE_NAMES[] = {
    {PRIM_ISOLATE, "isolate %d"},
    {PRIM_SPLIT_PLANE, "split_plane %d"},
    {PRIM_SKIN, "skin %d"},
    {PRIM_CUBOID, "cuboid %d"},
    {PRIM_SPHERE, "sphere %d"},
    {PRIM_CYLINDER, "cylinder %d"},
    {PRIM_CONE, "cone %d"},
    {PRIM_TORUS, "torus %d"},
    {PRIM_SWEEP, "sweep %d"},
    {PRIM_PRISM, "prism %d"},
    {PRIM_PYRAMID, "pyramid %d"},
    {PRIM_FILLET, "fillet %d"},
    {PRIM_DRAFT, "draft %d"},
    {PRIM_CHAMFER, "chamfer %d"},
    {PRIM_SHELL, "shell %d"},
    {PRIM_UNTIL, "until %d"},
    {PRIM_PIPE, "pipe %d"},
    {PRIM_THICKNESS, "thickness %d"},
    {PRIM_TRANSFORM, "transform %d"},
    {PRIM_IMPORT, "import %d"},
    {PRIM_VASE, "vase %d"},
    {PRIM_LIMIT_TRIM, "limit trim %d"},
    {PRIM_VOLUME, "volume %d"},
    {PRIM_POLY_SURFACE, "polyhedral_surface_face %d"},
    {PRIM_PLANAR_FACE, "planar face %d"},
    {PRIM_OFFSET, "offset %d"},
    {PRIM_PROJECT, "project %d"},
    {PRIM_CLOSE, "close %d"},
    {PRIM_MACRO, "macro %d"},
};

// Three unit axes followed by a zero translation: the dittos leave their details where they are.
const double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// A new slot of the type with its record; the gco id, or -1.
int append(Csg_Walk_V4& w, int type, int usage, int he_id, void* record)
{
    // Refuses a null record, so callers can pass a create result unchecked. After -1 the slot
    // count is unchanged and the record is still the caller's to free.
    if (!record || !csg_walk_room(w)) return -1;
    const int id = *w.num_ents;
    // Taken after csg_walk_room, since that call may grow the block.
    GCO_Data& s = w.block->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', usage);
    if (!s.header) return -1;
    s.entity = record;
    s.he_id = he_id;
    ++*w.num_ents;
    return id;
}

// A detail of the members named by the text, and a ditto of it: the ditto's gco id, or 0.
int detail_and_ditto(Csg_Walk_V4& w, int n, const int* members, int he_id, const char* name)
{
    GCO_Detail* d = create_detail(GCO_DETAIL_MEMBERS, n, members);
    const int detail = append(w, GCO_DETAIL, 'g', he_id, d);
    if (detail < 0) {
        free_detail(&d);
        return 0;
    }
    // The name goes on the detail, not on the ditto that places it.
    add_tag_attribute(w.block->gco_data, detail, name);
    GCO_Ditto* t = create_ditto(GCO_DITTO_FULL, detail, 1.0, IDENTITY);
    // A ditto starts with usage 'n'. tree_step changes it to 'g' when a step takes it as a member,
    // so the ditto of the last step keeps 'n'.
    const int ditto = append(w, GCO_DITTO, 'n', he_id, t);
    if (ditto < 0) {
        free_ditto(&t);
        return 0;
    }
    return ditto;
}

// Rewrites operand word j (1 or 2) in place. A primitive element becomes the id of a new ditto, a
// reference becomes the ditto id of the step it names, and 0 stays 0. Steps must run in ascending
// order, because a reference picks up what tree_step stored for the earlier step.
void tree_operand(Csg_Walk_V4& w, int k, int j)
{
    const int b = 3 * k;
    int* s = &w.history[static_cast<size_t>(b)];
    const int operand = s[j];
    if (operand > 0) {
        if (debug_level == PRIMITIVE_FEATURE_DEBUG)
            print_debug_message("<FEAT> : prim %d no ident\n", operand);
        int kind = -1, colour = 0, ier = 0;
        unsigned char trasfc[96], traspa[96];
        get_primitive_data_v4(&w.model, nullptr, &operand, &kind, &colour, trasfc, traspa, &ier);
        char name[NAME_BUFFER];
        // A cuboid with local solid 5 is named "cuboid 5". Without a map the number is 0.
        std::snprintf(name, sizeof name, csg_tree_name_v4(kind), csg_walk_local_solid(w, b + j));
        s[j] = detail_and_ditto(w, 0, nullptr, operand, name);
    } else if (operand < 0) {
        const int m = -operand;
        if (!csg_step_reference_ok(w, k, m)) {
            // A bad reference counts as an empty operand, and the step is still laid out with what
            // remains.
            s[j] = 0;
            return;
        }
        csg_walk_map_reference(w, b, j, m);
        // The code word of a finished step holds its ditto's id: if step 1 ended in slot 7, an
        // operand of -1 becomes 7.
        s[j] = w.history[3 * static_cast<size_t>(m - 1)];
    }
}

void tree_step(Csg_Walk_V4& w, int k)
{
    const int b = 3 * k;
    // Traced first, while the words are still those of the table.
    csg_walk_trace_step(w, k);
    for (int j = 1; j <= 2; ++j) {
        // The second pass changes nothing, since plain codes map to themselves.
        w.history[static_cast<size_t>(b)] = csg_plain_operation_v4(w.history[b]);
        tree_operand(w, k, j);
    }
    int* s = &w.history[static_cast<size_t>(b)];
    int members[2], count = 0;
    for (int j = 1; j <= 2; ++j) {
        if (s[j] == 0) continue;
        // Both words hold gco ids by now. The range and header tests keep the usage change to
        // slots that are filled.
        if (s[j] > 0 && s[j] < *w.num_ents && w.block->gco_data[s[j]].header)
            w.block->gco_data[s[j]].header->usage = 'g';
        members[count++] = s[j];
    }
    char name[NAME_BUFFER];
    // Looked up before s[0] is replaced by the ditto's id below.
    const char* op = csg_operation_name_v4(s[0]);
    if (debug_level == PRIMITIVE_FEATURE_DEBUG)
        print_debug_message("<FEAT> : hist %s %4d %4d %4d\n", op, s[0], s[1], s[2]);
    char ident[IDENT_BUFFER] = "";
    // The last step stands for the whole solid, so it carries the solid's identifier instead of an
    // operation name.
    if (k == w.n - 1) {
        element_identifier(w.model, w.solid, ident, IDENT_BUFFER);
        op = ident;
    }
    std::snprintf(name, sizeof name, "%s %d", op, csg_walk_local_solid(w, b));
    // Later steps find the ditto's id here. A failure stores 0, which they treat as no operand.
    s[0] = detail_and_ditto(w, count, members, s[0], name);
    csg_walk_trace_local_solids(w, b);
}

} // namespace

const char* csg_tree_name_v4(int kind)
{
    for (const Tree_Name& t : TREE_NAMES)
        if (t.kind == kind) return t.pattern;
    return "unknown %d";
}

int read_csg_history_tree(int model, int solid, int layer, int workspace, const int* saved_mask,
                          int* gco_ids, GCO_Block* block, int* num_ents)
{
    Csg_Walk_V4 w =
        csg_walk_begin(model, solid, layer, workspace, saved_mask, gco_ids, block, num_ents);
    if (!csg_walk_start(w)) return 0;
    csg_walk_read_table(w);
    csg_walk_build_map(w);
    if (!w.table_read) {
        print_error_message("ERROR  : in csg solid read - entity %d\n", solid);
        report_entity_error(model, solid, V4_CODE_SOLID);
    } else {
        // tree_step overwrites the table with gco ids, so the file's words are copied first.
        // csg_walk_start has ensured at least one step, so word 0 exists.
        std::vector<int> original = w.history;
        original[0] = csg_plain_operation_v4(original[0]);
        for (int k = 0; k < w.n; ++k) tree_step(w, k);
        // The single-step checks look at the steps as the file gave them.
        w.history = original;
        // When this rejects the solid, the details and dittos just made are removed again. The
        // result is not needed, as the tree form returns 0 either way.
        csg_walk_single_step_rejected(w);
    }
    // Reached after a failed table read too, because the map is built before that test.
    csg_walk_free(w);
    return 0;
}
