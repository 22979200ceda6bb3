#include "store_ops/operations/detail_explosion.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/output_prep.h"
#include "gco/copy/block_copy.h"
#include "gco/copy/block_copy_rules.h"
#include "gco/copy/details.h"
#include "gco/store/records.h"
#include "store_ops/transforms/block_transforms.h"
#include "runtime/messages.h"

namespace {

// One explosion: the live dittos of each detail, counted once and kept as dittos go, so that
// "is there another ditto of d" needs no walk of the block; the details being exploded, so that
// one reaching itself ends.
struct Explosion {
    GCO_Block* block;
    std::unordered_map<int, int> dittos_of;
    std::vector<int> in_progress;
    int cycles = 0;
};

const GCO_Ditto* ditto_at(const GCO_Block* b, long id)
{
    if (id < 0 || id >= b->num_ents) return nullptr;
    const GCO_Data& s = b->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DITTO) return nullptr;
    return static_cast<const GCO_Ditto*>(s.entity);
}

const GCO_Detail* detail_at(const GCO_Block* b, long id)
{
    if (id < 0 || id >= b->num_ents) return nullptr;
    const GCO_Data& s = b->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DETAIL) return nullptr;
    return static_cast<const GCO_Detail*>(s.entity);
}

bool member_valid(const GCO_Block* b, long id)
{
    return id >= 0 && id < b->num_ents && b->gco_data[id].header != nullptr;
}

Explosion start(GCO_Block* block)
{
    Explosion x{block, {}, {}, 0};
    for (int i = 0; i < block->num_ents; ++i)
        if (const GCO_Ditto* d = ditto_at(block, i)) x.dittos_of[d->detail_id] += 1;
    return x;
}

bool has_other_ditto(const Explosion& x, int detail_id)
{
    auto it = x.dittos_of.find(detail_id);
    return it != x.dittos_of.end() && it->second > 1;
}

void remove_ditto(Explosion& x, int id)
{
    if (const GCO_Ditto* d = ditto_at(x.block, id)) x.dittos_of[d->detail_id] -= 1;
    remove_gco_entity(x.block->gco_data, id);
}

// The matrix rows scaled, the offset as translation.
Transform4x3 ditto_transform(const GCO_Ditto& d)
{
    Transform4x3 t{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = d.matrix.m[r][c] * d.scale;
    t.m[3][0] = d.offset.x;
    t.m[3][1] = d.offset.y;
    t.m[3][2] = d.offset.z;
    return t;
}

int explode_nested(Explosion& x, int detail_id);

// The appended copies of detail e for nested ditto x, transformed; each top-level copy joins the
// members. False after the step's message.
bool append_copies(Explosion& x, int xid, int e, const Transform4x3& t, std::vector<int32_t>* list)
{
    GCO_Block copy{};
    if (copy_detail_block(x.block, e, &copy) != 0) {
        print_error_message("Error in processing of detail - gco id %d\n", e);
        return false;
    }
    transform_block(&copy, t);
    const int first = x.block->num_ents;
    const bool copied = copy_gco_block(&copy, x.block) == 0;
    free_gco_block(&copy);
    if (!copied) {
        print_error_message("Error in copying detail - gco id %d\n", e);
        return false;
    }
    for (int k = first; k < x.block->num_ents; ++k) {
        GCO_Header* h = x.block->gco_data[k].header;
        if (h == nullptr || h->usage != GCO_USAGE_STANDALONE) continue;
        list->push_back(k);
        h->usage = GCO_USAGE_USED;
        inherit_instance_appearance(x.block->gco_data, xid, x.block, k);
    }
    return true;
}

// Detail e itself becomes the instance of its last ditto x: its members, transformed, join the
// list and e goes.
void consume_detail(Explosion& x, int xid, int e, const Transform4x3& t, std::vector<int32_t>* list)
{
    if (transform_detail(x.block, e, t) != 0)
        print_error_message("Error in detail transformation - gco id %d\n", e);
    const GCO_Detail* d = detail_at(x.block, e);
    for (int k = 0; d != nullptr && d->ents != nullptr && k < d->num_ents; ++k) {
        const int m = d->ents[k];
        list->push_back(m);
        if (member_valid(x.block, m))
            inherit_instance_appearance(x.block->gco_data, xid, x.block, m);
    }
    remove_gco_entity(x.block->gco_data, e);
}

// One nested ditto: what it contributes to the list, then its removal.
void explode_member_ditto(Explosion& x, int xid, std::vector<int32_t>* list)
{
    const GCO_Ditto ditto = *ditto_at(x.block, xid);
    const int e = ditto.detail_id;
    const bool reaches_back =
        std::find(x.in_progress.begin(), x.in_progress.end(), e) != x.in_progress.end();
    if (reaches_back) {
        x.cycles += 1;
    } else if (detail_at(x.block, e) == nullptr) {
        print_error_message("Error in processing of detail - gco id %d\n", e);
    } else {
        explode_nested(x, e);
        const Transform4x3 t = ditto_transform(ditto);
        if (has_other_ditto(x, e))
            append_copies(x, xid, e, t, list);
        else
            consume_detail(x, xid, e, t, list);
    }
    remove_ditto(x, xid);
}

// The dittos among the members of the detail, exploded into its list in their places. -1 when
// memory runs out or a detail below reaches one being exploded.
int explode_nested(Explosion& x, int detail_id)
{
    const GCO_Detail* d = detail_at(x.block, detail_id);
    if (d == nullptr) return 0;
    const int cycles_before = x.cycles;
    x.in_progress.push_back(detail_id);
    // Phase 1: the members as they stood at the start, each ditto replaced by its instance.
    const std::vector<int32_t> members(d->ents, d->ents + (d->ents != nullptr ? d->num_ents : 0));
    std::vector<int32_t> list;
    list.reserve(members.size());
    bool had_ditto = false;
    for (int32_t m : members) {
        if (ditto_at(x.block, m) == nullptr) {
            list.push_back(m);
            continue;
        }
        had_ditto = true;
        explode_member_ditto(x, m, &list);
    }
    x.in_progress.pop_back();
    // Phase 2: the new list in place of the old one.
    int result = x.cycles > cycles_before ? -1 : 0;
    if (!had_ditto) return result;
    int32_t* ents =
        static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (list.empty() ? 1 : list.size())));
    if (ents == nullptr) return -1;
    std::copy(list.begin(), list.end(), ents);
    GCO_Detail* owner = static_cast<GCO_Detail*>(x.block->gco_data[detail_id].entity);
    std::free(owner->ents);
    owner->ents = ents;
    owner->num_ents = static_cast<int32_t>(list.size());
    return result;
}

// One stand-alone ditto i of detail d. False after a failure with its message.
bool explode_ditto(Explosion& x, int i, int d)
{
    bool ok = true;
    if (explode_nested(x, d) != 0) {
        print_error_message("Error in explosion of detail id %d\n", d);
        ok = false;
    }
    // A model whose detail lists the stand-alone ditto itself has consumed it by now.
    const GCO_Ditto* ditto = ditto_at(x.block, i);
    if (ditto == nullptr) return ok;
    const Transform4x3 t = ditto_transform(*ditto);
    if (has_other_ditto(x, d)) {
        GCO_Block copy{};
        if (copy_detail_block(x.block, d, &copy) != 0) {
            print_error_message("Error in processing copy of detail - gco id %d\n", d);
            remove_ditto(x, i);
            return false;
        }
        transform_block(&copy, t);
        for (int k = 0; k < copy.num_ents; ++k)
            if (copy.gco_data[k].header != nullptr &&
                copy.gco_data[k].header->usage == GCO_USAGE_STANDALONE)
                inherit_instance_appearance(x.block->gco_data, i, &copy, k);
        if (copy_gco_block(&copy, x.block) != 0) {
            print_error_message("Error in return copy detail - gco id %d\n", d);
            ok = false;
        }
        free_gco_block(&copy);
        remove_ditto(x, i);
        return ok;
    }
    // The last ditto of d: d's own members become the instance.
    if (transform_detail(x.block, d, t) != 0) {
        print_error_message("Error in detail transformation - gco id %d\n", d);
        ok = false;
    }
    const GCO_Detail* detail = detail_at(x.block, d);
    for (int k = 0; detail != nullptr && detail->ents != nullptr && k < detail->num_ents; ++k) {
        const int m = detail->ents[k];
        if (!member_valid(x.block, m)) continue;
        x.block->gco_data[m].header->usage = GCO_USAGE_STANDALONE;
        inherit_instance_appearance(x.block->gco_data, i, x.block, m);
    }
    remove_gco_entity(x.block->gco_data, d);
    remove_ditto(x, i);
    return ok;
}

// Every removed slot and every unused one dropped, every reference renumbered.
int compact(GCO_Block* block)
{
    GCO_Block result{nullptr, 0, 0, block->source_system};
    if (move_gco_block(block, &result) != 0) {
        free_gco_block(&result);
        return -1;
    }
    const int mode = block->source_system;
    free_gco_block(block);
    *block = result;
    block->source_system = mode;
    return 0;
}

} // namespace

int explode_detail(GCO_Block* block, int detail_id)
{
    if (block == nullptr || block->gco_data == nullptr) return -1;
    Explosion x = start(block);
    return explode_nested(x, detail_id);
}

int explode_details(GCO_Block* block)
{
    if (block == nullptr || block->gco_data == nullptr || block->num_ents <= 0) return 0;
    Explosion x = start(block);
    int status = 0, exploded = 0;
    const int count = block->num_ents; // slots appended on the way are not visited
    for (int i = 0; i < count; ++i) {
        const GCO_Ditto* ditto = ditto_at(block, i);
        if (ditto == nullptr || block->gco_data[i].header->usage != GCO_USAGE_STANDALONE) continue;
        const int d = ditto->detail_id;
        if (detail_at(block, d) == nullptr) {
            print_error_message("Error in explosion of detail id %d\n", d);
            status = -1;
            continue;
        }
        exploded += 1;
        if (!explode_ditto(x, i, d)) status = -1;
    }
    if (exploded > 0 && compact(block) != 0) return -1;
    return status;
}
