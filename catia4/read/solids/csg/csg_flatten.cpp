// Nested CSG solids spliced into the solid that uses them as operands.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/read/solids/csg/csg_walk.h"
#include "gco/csg_records.h"
#include "gco/gco_block.h"
#include "gco/gco_header.h"
#include "gco/store_memory.h"

namespace {

// Operations a flattened solid may reach: nesting that would pass it (a
// cycle of solids naming each other) is left as it is.
constexpr long long MOST_OPERATIONS = 1 << 20;

GCO_Csol* csol_at(GCO_Block* block, int id)
{
    if (id <= 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (!s.header || s.header->entity_type != GCO_CSOL) return nullptr;
    return static_cast<GCO_Csol*>(s.entity);
}

int shifted(int operand, int above, int by)
{
    return operand < 0 && -operand > above ? operand - by : operand;
}

// The m operations of the nested solid put in front of operation j, its
// operand `side` (1 or 2) naming the last of them. False when memory runs out.
bool splice(GCO_Csol* c, int j, int side, const GCO_Csol* nested)
{
    const int n = c->num_ops, m = nested->num_ops;
    auto* ops = static_cast<Csg_Operation*>(
        gco_calloc(static_cast<size_t>(n + m) + 1, sizeof(Csg_Operation)));
    auto* values =
        static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n + m) + 1, sizeof(int32_t)));
    if (!ops || !values) {
        std::free(ops);
        std::free(values);
        return false;
    }
    std::memcpy(ops, c->ops, sizeof(Csg_Operation) * static_cast<size_t>(j));
    std::memcpy(values, c->op_values, sizeof(int32_t) * static_cast<size_t>(j));
    for (int r = 0; r < m; ++r) {
        Csg_Operation o = nested->ops[r];
        if (o.left < 0) o.left -= j;
        if (o.right < 0) o.right -= j;
        ops[j + r] = o;
        values[j + r] = nested->op_values ? nested->op_values[r] : 0;
    }
    for (int r = j; r < n; ++r) {
        Csg_Operation o = c->ops[r];
        o.left = shifted(o.left, j, m);
        o.right = shifted(o.right, j, m);
        ops[m + r] = o;
        values[m + r] = c->op_values[r];
    }
    (side == 1 ? ops[m + j].left : ops[m + j].right) = -(j + m);
    std::free(c->ops);
    std::free(c->op_values);
    c->ops = ops;
    c->op_values = values;
    c->num_ops = n + m;
    return true;
}

} // namespace

void flatten_nested_csols(int csol_id, GCO_Block* block, int* status)
{
    *status = 0;
    GCO_Csol* c = csol_at(block, csol_id);
    if (!c) return;
    std::vector<bool> nested_met(static_cast<size_t>(block->num_ents), false);
    nested_met[static_cast<size_t>(csol_id)] = true;
    for (int j = 0; j < c->num_ops; ++j) {
        const int code = c->ops[j].code;
        if (code < CSG_UNION || code > CSG_ASSEMBLE) continue;
        for (int side = 1; side <= 2; ++side) {
            const int operand = side == 1 ? c->ops[j].left : c->ops[j].right;
            const GCO_Csol* nested = csol_at(block, operand);
            if (!nested || nested_met[static_cast<size_t>(operand)] || nested->num_ops < 1)
                continue;
            if (static_cast<long long>(c->num_ops) + nested->num_ops > MOST_OPERATIONS) continue;
            nested_met[static_cast<size_t>(operand)] = true;
            if (nested->num_ops == 1 && nested->ops[0].code == CSG_NULL) {
                (side == 1 ? c->ops[j].left : c->ops[j].right) = nested->ops[0].left;
            } else if (!splice(c, j, side, nested)) {
                *status = -1;
                return;
            }
            block->gco_data[operand].header->usage = 'g';
            --j; // the operation in place now is examined again
            break;
        }
    }
}
