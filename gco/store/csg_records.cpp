// The CSG solid record: creator, copy, free and the dump of its operation history.
#include "gco/store/csg_records.h"

#include <cstdio>
#include <string>

#include "gco/store/feature_build.h"
#include "runtime/messages.h"

GCO_Csol* create_csol(int mode, int num_ops, const Csg_Operation* ops, const int32_t* op_values,
                      int num_breps, const int32_t* brep_ids)
{
    GCO_Csol* r = feature_alloc<GCO_Csol>("create_csol");
    if (r == nullptr) return nullptr;
    // Set before the mode is looked at, so that an empty record carries its type too.
    r->record_type = GCO_CSOL;
    if (!feature_mode_fills(mode, GCO_CSOL_FULL, "create_csol")) return r;
    Feature_Build b{"create_csol"};
    // A negative count is stored as 0, which keeps the size computed below valid.
    r->num_ops = num_ops > 0 ? num_ops : 0;
    // Room for one operation more than given.
    size_t room = static_cast<size_t>(r->num_ops) + 1;
    // The extra entry stays zeroed. With 3 operations there is room for 4, and with none there is
    // still one, so a null array here can only mean a failed allocation.
    r->ops = static_cast<Csg_Operation*>(gco_calloc(room, sizeof(Csg_Operation)));
    r->op_values = static_cast<int32_t*>(gco_calloc(room, sizeof(int32_t)));
    if (r->ops == nullptr || r->op_values == nullptr) b.fail(GCO_ERR_ALLOC);
    // The sources are required only when there is something to copy; with no operations both may
    // be null.
    if (r->num_ops > 0 && b.require(ops) && b.require(op_values)) {
        std::memcpy(r->ops, ops, (size_t)r->num_ops * sizeof(Csg_Operation));
        std::memcpy(r->op_values, op_values, (size_t)r->num_ops * sizeof(int32_t));
    }
    r->num_breps = num_breps;
    r->brep_ids = b.array(brep_ids, num_breps);
    return b.finish(r);
}

GCO_Csol* copy_csol(GCO_Csol* const* holder)
{
    if (holder == nullptr || *holder == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_csol");
        return nullptr;
    }
    const GCO_Csol* s = *holder;
    // A source without operations takes the empty mode, which reads none of its arrays.
    if (s->num_ops <= 0) return create_csol(GCO_MODE_EMPTY);
    GCO_Csol* copy =
        create_csol(GCO_CSOL_FULL, s->num_ops, s->ops, s->op_values, s->num_breps, s->brep_ids);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, "copy_csol");
    return copy;
}

void free_csol(GCO_Csol** holder)
{
    gco_free_record(GCO_CSOL, holder, "free_csol", Gco_Guard::quiet_null);
}

// ---- the dump

namespace {

// One row of the dump's vocabulary: name opens the operation, word stands between its two
// operands.
struct Op_Words {
    int code;
    const char* name;
    const char* word;
};

// Searched from the top by code, so the order of rows is free as long as codes are distinct. The
// positive and negative forms of split and sew share their words and read the same in the dump.
const Op_Words kOpWords[] = {
    {CSG_NULL, "Null", ""},
    {CSG_UNION, "Union", "with"},
    {CSG_INTERSECT, "Intersect", "with"},
    {CSG_SUBTRACT, "Subtract", "from"},
    {CSG_SPLIT_POSITIVE, "Split", "using"},
    {CSG_SPLIT_NEGATIVE, "Split", "using"},
    {CSG_ASSEMBLE, "Assemble", "with"},
    {CSG_FILLET, "Fillet", "using"},
    {CSG_DRAFT, "Draft", "using"},
    {CSG_CHAMFER, "Chamfer", "using"},
    {CSG_SHELL, "Shell", "using"},
    {CSG_SEW_POSITIVE, "Sew", "into"},
    {CSG_SEW_NEGATIVE, "Sew", "into"},
    {CSG_UNTIL, "Until", ""},
    {CSG_THICK, "Thick", "using"},
    {CSG_TRANSFORM, "Transform", "using"},
    {CSG_ADD_HOLE, "Add Hole Feature to", "using"},
    {CSG_ADD_SLOT, "Add Slot Feature to", "using"},
    {CSG_ADD_GROOVE, "Add Groove Feature to", "using"},
    {CSG_ADD_POCKET, "Add Pocket Feature to", "using"},
    {CSG_ADD_BOSS, "Add Boss Feature to", "using"},
    {CSG_ADD_PAD, "Add Pad Feature to", "using"},
    {CSG_ADD_USER, "Add User Defined Feature to", "using"},
    {CSG_INSTANCE, "Instance", "using"},
};

const Op_Words* op_words(int code)
{
    for (const Op_Words& w : kOpWords)
        if (w.code == code) return &w;
    return nullptr;
}

const GCO_Header* live_header(const GCO_Data* slots, int id, int num_slots)
{
    // Ids come from stored operands and may lie outside the block. A null result covers both a bad
    // id and a slot without a header.
    if (slots == nullptr || id < 0 || id >= num_slots) return nullptr;
    return slots[id].header;
}

// What an entity operand is, as the dump names it; its id (a volume or isol psol names its
// solid).
const char* operand_kind(const GCO_Data* slots, int* id, int num_slots)
{
    const GCO_Header* hd = live_header(slots, *id, num_slots);
    if (hd == nullptr || slots[*id].entity == nullptr) return "unknown";
    switch (hd->entity_type) {
    case GCO_PSURFACE: return "surface";
    case GCO_PLANE: return "plane";
    case GCO_FACE: return "face";
    case GCO_OPEN_SOLID: {
        const GCO_Brep* b = static_cast<const GCO_Brep*>(slots[*id].entity);
        // Only the first shell's face count decides: 1 gives "trimmed surface", 4 gives "linked
        // surfaces". A brep with no shells or no count array also falls to the latter.
        bool one_face = b->nshells >= 1 && b->nfaces != nullptr && b->nfaces[0] == 1;
        return one_face ? "trimmed surface" : "linked surfaces";
    }
    case GCO_PSOL: {
        const GCO_Psol* p = static_cast<const GCO_Psol*>(slots[*id].entity);
        // The caller's id is replaced while the word still describes the psol. A volume psol in
        // slot 20 with solid_id 7 is printed with gco id 7.
        if (p->prim_type == PSOL_VOLUME || p->prim_type == PSOL_ISOL) *id = p->prim.solid_id;
        return psol_dump_word(p->prim_type);
    }
    case GCO_CYLINDER: return "cylinder";
    case GCO_CONE: return "cone";
    case GCO_SPHERE: return "sphere";
    case GCO_TORUS: return "torus";
    case GCO_DITTO: return "macro";
    default: return "unknown";
    }
}

// The sign of an operand tells its kind: negative is the result of an earlier operation, 0 is no
// operand, positive is a slot id. So -2 reads "result of operation 2", matching the numbers that
// start at 1 in the dump.
std::string operand_text(const GCO_Data* slots, int operand, int num_slots)
{
    char buf[96];
    if (operand < 0) {
        std::snprintf(buf, sizeof buf, "result of operation %d", -operand);
        return buf;
    }
    if (operand == 0) return "";
    // A local copy, because operand_kind may change it and the text must show the changed id.
    int id = operand;
    const char* kind = operand_kind(slots, &id, num_slots);
    std::snprintf(buf, sizeof buf, "gco id %d %s", id, kind);
    return buf;
}

void print_operation(const GCO_Data* slots, const Csg_Operation& op, int number, int num_slots)
{
    int code = op.code;
    std::string left = operand_text(slots, op.left, num_slots);
    std::string right = operand_text(slots, op.right, num_slots);
    // Subtract and split name the right operand first: "B from A".
    bool right_first =
        code == CSG_SUBTRACT || code == CSG_SPLIT_POSITIVE || code == CSG_SPLIT_NEGATIVE;
    char label[32];
    // The number is padded to three places, so "Oper 1" fills exactly the 8 columns of the format
    // below and lines stay aligned up to operation 999.
    std::snprintf(label, sizeof label, "Oper %-3d", number);
    print_info_message("%8s %s %s %s %s\n", label, csg_op_name(code),
                       (right_first ? right : left).c_str(), csg_op_word(code),
                       (right_first ? left : right).c_str());
}

} // namespace

const char* csg_op_name(int code)
{
    const Op_Words* w = op_words(code);
    // A code outside the table still prints: the name becomes "Unknown" and the joining word "and
    // ", so the dump goes on.
    return w != nullptr ? w->name : "Unknown";
}

const char* csg_op_word(int code)
{
    const Op_Words* w = op_words(code);
    return w != nullptr ? w->word : "and ";
}

void print_csol(const GCO_Data* slots, int id, int num_slots)
{
    const GCO_Header* hd = live_header(slots, id, num_slots);
    // The type is checked before the cast below, since the slot's record pointer is untyped.
    if (hd == nullptr || hd->entity_type != GCO_CSOL || slots[id].entity == nullptr) {
        print_error_message("Error - entity is not a CSG solid\n");
        return;
    }
    const GCO_Csol* csol = static_cast<const GCO_Csol*>(slots[id].entity);
    print_info_message("----------- CSG Solid history definition -----------\n");
    if (csol->num_ops > 1) print_info_message("There are %d operations\n", csol->num_ops);
    for (int i = 0; csol->ops != nullptr && i < csol->num_ops; ++i) {
        const Csg_Operation& op = csol->ops[i];
        // A lone null operation stands for a solid that is just one primitive, so only its left
        // operand is shown. A null operation among several is printed as an ordinary numbered
        // line.
        if (csol->num_ops == 1 && op.code == CSG_NULL)
            print_info_message("Single primitive %s\n",
                               operand_text(slots, op.left, num_slots).c_str());
        else
            print_operation(slots, op, i + 1, num_slots);
    }
    print_info_message("----------- CSG Solid history end ------------------\n \n");
    print_info_message("Number of corresponding BREP solids : %d : IDS : ", csol->num_breps);
    // The count above is printed even when there is no id array; the list is then empty.
    for (int i = 0; csol->brep_ids != nullptr && i < csol->num_breps; ++i)
        print_info_message("%d ", csol->brep_ids[i]);
    print_info_message("\n");
}
