// Transformed CSG operands moved into dittos: the operand's subtree becomes a new CSG solid
// under a new detail, placed by a ditto that the Transform then transforms.
#include <vector>

#include "gco/store/records.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/strings.h"

namespace {

constexpr int NEW_CSOL_LAYER = 1;
constexpr int NEW_DETAIL_LAYER = 0;
constexpr char NEW_REALM = 'm', NEW_STATUS = 'y', NEW_VISIBLE = 'y', NEW_USAGE = 'g';
constexpr int NEW_SLOTS = 3;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

GCO_Csol* csol_of(GCO_Block* block, int id)
{
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_CSOL) return nullptr;
    return static_cast<GCO_Csol*>(s.entity);
}

// The earlier operation an operand refers to, or -1 when it is a gco id, none, or not earlier
// than limit.
int referenced_op(int operand, int limit)
{
    if (operand >= 0) return -1;
    const int k = -operand - 1;
    return k < limit ? k : -1;
}

// The two solids a Transform splits its solid into.
struct Csg_Split {
    std::vector<Csg_Operation> moved, kept;
    std::vector<int32_t> moved_values, kept_values;
    int transform_at = 0; // the Transform's place in the shortened solid
};

int32_t renumbered(int32_t operand, const std::vector<int>& position)
{
    return operand < 0 ? -position[-operand - 1] : operand;
}

// The marked operations and the others, each renumbered; false when an operation that stays
// refers to one that moves (other than the Transform's own operand), which would leave it
// without its operand.
bool split_operations(const GCO_Csol& s, int t, const std::vector<int>& marks, Csg_Split* out)
{
    const int n = s.num_ops;
    std::vector<int> position(n);
    int moved = 0, kept = 0;
    for (int i = 0; i < n; ++i) position[i] = marks[i] ? ++moved : ++kept;
    for (int i = 0; i < n; ++i) {
        Csg_Operation op = s.ops[i];
        if (!marks[i] && i != t)
            for (int operand : {op.left, op.right}) {
                const int k = referenced_op(operand, i);
                if (k >= 0 && marks[k]) return false;
            }
        op.left = renumbered(op.left, position);
        op.right = renumbered(op.right, position);
        const int32_t value = s.op_values != nullptr ? s.op_values[i] : 0;
        if (marks[i]) {
            out->moved.push_back(op);
        } else {
            if (i == t) out->transform_at = position[i] - 1;
            out->kept.push_back(op);
            out->kept_values.push_back(value);
        }
    }
    for (int i = 0; i < moved; ++i) out->moved_values.push_back(position[i]);
    return true;
}

// Room for the three new slots. 0, or the failure of growing the block.
int make_room(GCO_Block* block)
{
    if (block->max_ents - block->num_ents >= NX_CSG_DITTO_FREE_SLOTS) return 0;
    if (expand_gco_block(block, NX_CSG_DITTO_GROWTH) == 0) return 0;
    print_error_message("ERROR : unable to extend storage - no memory\n");
    return -1;
}

GCO_Header* new_header(int type, int layer)
{
    return create_entity_header(GCO_HEADER_FULL, type, layer, NEW_REALM, NEW_STATUS, NEW_VISIBLE,
                                NEW_USAGE);
}

// The new CSG solid, its detail and the ditto appended; the ditto's gco id, or -1 when memory
// runs out (nothing appended).
int append_ditto(GCO_Block* block, const Csg_Split& split)
{
    const int n_id = block->num_ents, d_id = n_id + 1, ditto_id = n_id + 2;
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    GCO_Csol* n = create_csol(GCO_CSOL_FULL, static_cast<int>(split.moved.size()),
                              split.moved.data(), split.moved_values.data(), 0, nullptr);
    GCO_Detail* d = create_detail(GCO_DETAIL_MEMBERS, 1, &n_id);
    GCO_Ditto* ditto = create_ditto(GCO_DITTO_FULL, d_id, 1.0, placement);
    GCO_Header* headers[NEW_SLOTS] = {new_header(GCO_CSOL, NEW_CSOL_LAYER),
                                      new_header(GCO_DETAIL, NEW_DETAIL_LAYER),
                                      new_header(GCO_DITTO, NEW_DETAIL_LAYER)};
    if (n == nullptr || d == nullptr || ditto == nullptr || headers[0] == nullptr ||
        headers[1] == nullptr || headers[2] == nullptr) {
        if (n != nullptr) free_csol(&n);
        if (d != nullptr) free_detail(&d);
        if (ditto != nullptr) free_ditto(&ditto);
        for (GCO_Header*& h : headers)
            if (h != nullptr) free_entity_header(&h);
        return -1;
    }
    void* records[NEW_SLOTS] = {n, d, ditto};
    for (int k = 0; k < NEW_SLOTS; ++k) {
        GCO_Data& slot = block->gco_data[n_id + k];
        slot.he_id = 0;
        slot.tg_id = -1;
        slot.header = headers[k];
        slot.entity = records[k];
    }
    block->num_ents += NEW_SLOTS;
    return ditto_id;
}

// The Transform at t of solid sid: *next is where the scan of the solid goes on. 0, or the
// failure of growing the block.
int transform_to_ditto(GCO_Block* block, int sid, int t, int* next)
{
    *next = t + 1;
    const GCO_Csol& s = *csol_of(block, sid);
    const int left = s.ops[t].left;
    Csg_Split split;
    if (left > 0) {
        split.moved.push_back(Csg_Operation{CSG_NULL, left, 0});
        split.moved_values.push_back(1);
    } else {
        const int k = referenced_op(left, t);
        if (k < 0) return 0;
        std::vector<int> marks(s.num_ops, 0);
        mark_csg_subtree(block, sid, k, marks.data());
        if (!split_operations(s, t, marks, &split)) return 0;
    }
    if (feat_diags()) print_debug_message("<FEAT> : Transform found - change to ditto\n");
    if (make_room(block) != 0) return -1;
    const int ditto_id = append_ditto(block, split);
    if (ditto_id < 0) return 0;
    GCO_Csol* solid = csol_of(block, sid);
    if (left < 0) {
        for (size_t i = 0; i < split.kept.size(); ++i) {
            solid->ops[i] = split.kept[i];
            if (solid->op_values != nullptr) solid->op_values[i] = split.kept_values[i];
        }
        solid->num_ops = static_cast<int32_t>(split.kept.size());
        t = split.transform_at;
    }
    solid->ops[t].left = ditto_id;
    *next = t + 1;
    if (feat_diags()) {
        print_debug_message("<FEAT> : Transform changed - ditto %d detail %d new CSG %d \n",
                            ditto_id, ditto_id - 1, ditto_id - 2);
        print_csol(block->gco_data, ditto_id - 2, block->num_ents);
    }
    return 0;
}

// Every Transform of the solid. 0, or the failure of growing the block.
int solid_transforms_to_dittos(GCO_Block* block, int sid)
{
    if (feat_diags()) {
        print_debug_message("<FEAT> : CSG found - checking for transforms\n");
        print_csol(block->gco_data, sid, block->num_ents);
    }
    bool changed = false;
    for (int i = 0; csol_of(block, sid) != nullptr && i < csol_of(block, sid)->num_ops;) {
        const Csg_Operation op = csol_of(block, sid)->ops[i];
        if (op.code != NX_CSG_OP_TRANSFORM || op.right <= 0) {
            ++i;
            continue;
        }
        const int before = block->num_ents;
        if (transform_to_ditto(block, sid, i, &i) != 0) return -1;
        changed = changed || block->num_ents != before;
    }
    if (changed && feat_diags()) {
        print_debug_message("<FEAT> : After CSG change to ditto\n");
        print_csol(block->gco_data, sid, block->num_ents);
    }
    return 0;
}

} // namespace

void mark_csg_subtree(GCO_Block* block, int csol_id, int index, int* marks)
{
    const GCO_Csol* s = block != nullptr ? csol_of(block, csol_id) : nullptr;
    if (s == nullptr || marks == nullptr || index < 0 || index >= s->num_ops) return;
    marks[index] = 1;
    for (int operand : {s->ops[index].left, s->ops[index].right}) {
        const int k = referenced_op(operand, index);
        if (k >= 0 && !marks[k]) mark_csg_subtree(block, csol_id, k, marks);
    }
}

int csg_transforms_to_dittos(GCO_Block* block)
{
    if (block == nullptr) return 0;
    if (feat_diags()) {
        print_debug_message("<FEAT> : Begin CSG search for transforms\n");
        print_time_now();
    }
    int result = 0;
    const int count = block->num_ents;
    for (int id = 0; id < count && result == 0; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.he_id < 0 || csol_of(block, id) == nullptr) continue;
        result = solid_transforms_to_dittos(block, id);
    }
    if (feat_diags()) {
        print_debug_message("<FEAT> : After CSG search for transforms\n");
        print_time_now();
    }
    return result;
}
