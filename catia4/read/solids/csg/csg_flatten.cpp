// Nested CSG solids spliced into the solid that uses them as operands, in one
// pass: each operation is written out after the operations of the nested
// solids it names, so that the cost grows with the operations written, not
// with the operations times the solids spliced.
#include <cstdlib>
#include <vector>

#include "catia4/read/solids/csg/csg_walk.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"

namespace {

// Operations a flattened solid may reach: a nested solid that would pass it
// is left as an operand.
constexpr size_t MOST_OPERATIONS = 1 << 20;

GCO_Csol* csol_at(GCO_Block* block, int id)
{
    if (id <= 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (!s.header || s.header->entity_type != GCO_CSOL) return nullptr;
    return static_cast<GCO_Csol*>(s.entity);
}

// One solid being written out: its next operation, where each of its
// operations went, and the operation in hand with the operand examined.
struct Frame {
    const GCO_Csol* c;
    int r = 0;
    std::vector<int> written{}; // output index of each operation written
    Csg_Operation op{};
    int32_t value = 0;
    int side = 0; // 0: no operation in hand
};

struct Flattening {
    GCO_Block* block;
    std::vector<Csg_Operation> ops;
    std::vector<int32_t> values;
    std::vector<bool> met; // solids spliced once already (a solid naming itself is left)
    bool changed = false;
};

int& operand(Csg_Operation& o, int side)
{
    return side == 1 ? o.left : o.right;
}

// A step reference of the frame's solid as a reference into the output.
int remapped(const Frame& f, int v)
{
    if (v >= 0 || -static_cast<long long>(v) > static_cast<long long>(f.written.size())) return v;
    return -(f.written[static_cast<size_t>(-v - 1)] + 1);
}

void take_next(Frame& f)
{
    f.op = f.c->ops[f.r];
    f.op.left = remapped(f, f.op.left);
    f.op.right = remapped(f, f.op.right);
    f.value = f.c->op_values ? f.c->op_values[f.r] : 0;
    f.side = f.op.code >= CSG_UNION && f.op.code <= CSG_ASSEMBLE ? 1 : 3;
}

// The nested solid the operand in hand names, once replacing a one-primitive
// solid by its primitive; null when there is none to splice.
const GCO_Csol* nested_of(Flattening& t, Frame& f)
{
    for (; f.side <= 2; ++f.side) {
        for (;;) {
            const int v = operand(f.op, f.side);
            const GCO_Csol* n = csol_at(t.block, v);
            if (!n || t.met[static_cast<size_t>(v)] || n->num_ops < 1 ||
                t.ops.size() + n->num_ops > MOST_OPERATIONS)
                break;
            t.met[static_cast<size_t>(v)] = true;
            t.block->gco_data[v].header->usage = 'g';
            t.changed = true;
            if (n->num_ops == 1 && n->ops[0].code == CSG_NULL) {
                operand(f.op, f.side) = n->ops[0].left;
                continue;
            }
            return n;
        }
    }
    return nullptr;
}

void write_out(Flattening& t, int csol_id)
{
    std::vector<Frame> stack;
    stack.push_back(Frame{csol_at(t.block, csol_id)});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.side == 0) {
            if (f.r >= f.c->num_ops) {
                stack.pop_back();
                if (!stack.empty()) {
                    Frame& parent = stack.back();
                    operand(parent.op, parent.side) = -static_cast<int>(t.ops.size());
                    ++parent.side;
                }
                continue;
            }
            take_next(f);
        }
        if (const GCO_Csol* n = nested_of(t, f)) {
            stack.push_back(Frame{n});
            continue;
        }
        f.written.push_back(static_cast<int>(t.ops.size()));
        t.ops.push_back(f.op);
        t.values.push_back(f.value);
        f.side = 0;
        ++f.r;
    }
}

} // namespace

void flatten_nested_csols(int csol_id, GCO_Block* block, int* status)
{
    *status = 0;
    GCO_Csol* c = csol_at(block, csol_id);
    if (!c) return;
    Flattening t{block, {}, {}, std::vector<bool>(static_cast<size_t>(block->num_ents), false)};
    t.met[static_cast<size_t>(csol_id)] = true;
    write_out(t, csol_id);
    if (!t.changed) return;
    const size_t n = t.ops.size();
    auto* ops = static_cast<Csg_Operation*>(gco_calloc(n + 1, sizeof(Csg_Operation)));
    auto* values = static_cast<int32_t*>(gco_calloc(n + 1, sizeof(int32_t)));
    if (!ops || !values) {
        std::free(ops);
        std::free(values);
        *status = -1;
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        ops[k] = t.ops[k];
        values[k] = t.values[k];
    }
    std::free(c->ops);
    std::free(c->op_values);
    c->ops = ops;
    c->op_values = values;
    c->num_ops = static_cast<int>(n);
}
