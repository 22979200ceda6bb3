#include "nx/read/views/view_marking.h"

#include <cstdint>
#include <unordered_set>

#include "addin/options/addin_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace {

constexpr char kShown = 'y'; // a header's visible flag

// What one marking call shares down its steps and nested dittos.
struct Marking {
    GCO_Data* slots;
    int count;
    int view_id;
    const char* view_name;
    View_Bits bits;
    const int* layer_flags;
    int layer_count;
    // Dittos whose members this call has marked: a ditto met again (a detail placed twice, or a
    // loop of dittos in a damaged model) is not walked again.
    std::unordered_set<int> walked;
};

const GCO_Header* header_in_use(const Marking& m, int id)
{
    return id >= 0 && id < m.count ? m.slots[id].header : nullptr;
}

int type_in_use(const Marking& m, int id)
{
    const GCO_Header* h = header_in_use(m, id);
    return h != nullptr ? h->entity_type : -1;
}

// Sets the bit, with the line the caller gives; an id past the mask is said so and left.
template <class... Args>
void mark_bit(const Marking& m, int id, const char* format, Args... args)
{
    if (set_view_bit(m.bits, id))
        print_debug_message(format, args...);
    else if (id >= m.bits.nbits)
        print_debug_message("INFO : gco id %d is past the %d bits of the mask of view %d: not "
                            "marked\n",
                            id, m.bits.nbits, m.view_id);
}

void mark_shown_entity(const Marking& m, int id, int type)
{
    print_debug_message("INFO : gco id %d (type %d) is visible in view (%d) '%s'\n", id, type,
                        m.view_id, m.view_name);
    print_debug_message("ZID id %d ZID type %d\n", id, type);
    mark_bit(m, id, "ZID id %d (type %d) enabled in view %s \n", id, type, m.view_name);
}

// An edge is drawn by its curve: the curve's bit goes with it.
void mark_edge_curve(const Marking& m, int edge_id)
{
    const auto* edge = static_cast<const GCO_Edge*>(m.slots[edge_id].entity);
    if (edge == nullptr || header_in_use(m, edge->curvid) == nullptr) return;
    const int curve = edge->curvid;
    if (addin_options.run.rddim_diags != 0)
        mark_bit(m, curve,
                 "UG curve entity ZID id %d (for edge %d) ZID id %d enabled in view %s \n",
                 m.slots[curve].he_id, edge_id, curve, m.view_name);
    else
        set_view_bit(m.bits, curve);
}

void mark_cutting_plane_group(const Marking& m, int id)
{
    const GCO_Detail* group = cutting_plane_group_of(m.count, m.slots, id);
    if (group == nullptr) return;
    const int group_id = m.slots[id].tg_id;
    mark_bit(m, group_id, "ZID id %d (DETAIL group from dimension) enabled in view %s\n", group_id,
             m.view_name);
    for (int i = 0; i < group->num_ents; ++i) {
        const int member = group->ents[i];
        if (member >= 0 && member < m.count)
            mark_bit(m, member, "ZID id %d (member of group %d) enabled in view %s\n", member,
                     group_id, m.view_name);
    }
}

// Whether the member's view rows let the view show it: its row for this view decides; without
// one, a row that shows it in another view hides it here.
bool shown_by_view_rows(const Marking& m, int member)
{
    bool shown = true;
    int row = -1;
    int32_t v[VIEW_VIS_VALUE_COUNT];
    while (find_next_attribute(m.slots, member, GCO_ATTR_3D_VIEW_VIS_CODE, &row) == 0) {
        if (!read_view_vis_row(m.slots, member, row, v)) continue;
        if (type_in_use(m, v[0]) != GCO_VIEW_3D) {
            print_debug_message("INFO : KW_GCO_OBJ_3D_VIEW_VIS attr gco_id = %d is not a view\n",
                                v[0]);
            continue;
        }
        // A row naming this view's slot under another tag is a stale one: it decides nothing.
        if (v[0] == m.view_id) {
            if (v[1] == m.slots[m.view_id].he_id) return v[2] > VIEW_VIS_HIDDEN;
            continue;
        }
        if (v[2] > VIEW_VIS_HIDDEN) shown = false;
    }
    return shown;
}

bool on_visible_layer(const Marking& m, int layer)
{
    return m.layer_flags != nullptr && layer >= 1 && layer <= m.layer_count &&
           m.layer_flags[layer - 1] == 1;
}

// The record of the ditto's detail (type 35 or 45) when both are slots in use, else null.
const GCO_Detail* placed_detail(const Marking& m, int ditto_id)
{
    if (type_in_use(m, ditto_id) != GCO_DITTO || m.slots[ditto_id].entity == nullptr)
        return nullptr;
    const int detail = static_cast<const GCO_Ditto*>(m.slots[ditto_id].entity)->detail_id;
    const int type = type_in_use(m, detail);
    if (type != GCO_DETAIL && type != GCO_GROUP) return nullptr;
    const auto* record = static_cast<const GCO_Detail*>(m.slots[detail].entity);
    return record != nullptr && record->ents != nullptr ? record : nullptr;
}

void mark_ditto_members(Marking* m, int ditto_id);

void mark_member(Marking* m, int member)
{
    const GCO_Header* h = header_in_use(*m, member);
    if (h == nullptr || h->realm != GCO_REALM_MODEL || h->visible != kShown ||
        h->entity_type == GCO_VIEW_3D)
        return;
    if (!shown_by_view_rows(*m, member) || !on_visible_layer(*m, h->layer_number)) return;
    mark_shown_entity(*m, member, h->entity_type);
    if (h->entity_type == GCO_DITTO) mark_ditto_members(m, member);
    if (h->entity_type == GCO_EDGE) mark_edge_curve(*m, member);
}

void mark_ditto_members(Marking* m, int ditto_id)
{
    const GCO_Detail* detail = placed_detail(*m, ditto_id);
    if (detail == nullptr || !m->walked.insert(ditto_id).second) return;
    for (int i = 0; i < detail->num_ents; ++i) mark_member(m, detail->ents[i]);
}

Marking marking_of(GCO_Data* slots, int count, int view_id, const char* view_name, View_Bits bits,
                   const int* layer_flags, int layer_count)
{
    return Marking{slots, count,       view_id,     view_name != nullptr ? view_name : "",
                   bits,  layer_flags, layer_count, {}};
}

} // namespace

int mark_entity_visible_in_view(GCO_Data* slots, int count, int id, int view_id,
                                const char* view_name, View_Bits bits, const int* layer_flags,
                                int layer_count)
{
    if (slots == nullptr) return -1;
    Marking m = marking_of(slots, count, view_id, view_name, bits, layer_flags, layer_count);
    const int type = type_in_use(m, id);
    if (type < 0) return -1;
    mark_shown_entity(m, id, type);
    if (type == GCO_DIMENSION2) mark_cutting_plane_group(m, id);
    if (type == GCO_DITTO) mark_ditto_members(&m, id);
    if (type == GCO_EDGE) mark_edge_curve(m, id);
    return 0;
}

int mark_ditto_members_visible_in_view(GCO_Data* slots, int count, int ditto_id, int view_id,
                                       const char* view_name, View_Bits bits,
                                       const int* layer_flags, int layer_count)
{
    if (slots == nullptr) return -1;
    Marking m = marking_of(slots, count, view_id, view_name, bits, layer_flags, layer_count);
    if (type_in_use(m, ditto_id) != GCO_DITTO) return -1;
    mark_ditto_members(&m, ditto_id);
    return 0;
}
