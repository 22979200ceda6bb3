/*
 * Fills and empties block slots, finds a slot again by its he_id, and moves kernel lists into
 * vectors. Searches share two file-level indexes, one for edges and one for the other types; each
 * is extended from where its last search stopped and checked against the block before its answer
 * is used. The list readers need the item count beforehand and use up the list even when the read
 * fails.
 */
#include "parasolid/readback/readback_support.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr int READBACK_LAYER = 1;
constexpr char READBACK_REALM = 'm';
constexpr char READBACK_YES = 'y';
// The fields of the surface tag: after the uv curve mark's two.
constexpr int SURFACE_TAG_LOW = 3;
constexpr int SURFACE_TAG_HIGH = 4;
constexpr uint32_t HALF = 65536;

} // namespace

int place_readback_slot(GCO_Data* slots, int id, int entity_type, void* record, char usage,
                        int he_id)
{
    GCO_Header* h = create_entity_header(GCO_HEADER_FULL, entity_type, READBACK_LAYER,
                                         READBACK_REALM, READBACK_YES, READBACK_YES, usage);
    // Nothing in the slot is written before this point, and on -1 the record is neither stored nor
    // freed, so it stays with the caller.
    if (h == nullptr) return -1;
    slots[id].header = h;
    slots[id].entity = record;
    slots[id].he_id = he_id;
    return 0;
}

void release_readback_slot(GCO_Data* slots, int id)
{
    // The record goes first, while the header that gives its entity type is still in the slot.
    if (slots[id].header != nullptr && slots[id].entity != nullptr) free_gco_entity(slots, id);
    free_entity_header(&slots[id].header);
    if (slots[id].attributes != nullptr) free_attributes(&slots[id].attributes);
    slots[id].entity = nullptr;
    slots[id].he_id = GCO_ID_NONE;
    slots[id].tg_id = GCO_ID_NONE;
}

void set_readback_usage(GCO_Data* slots, int id, char usage)
{
    if (slots[id].header != nullptr) slots[id].header->usage = usage;
}

namespace {

struct Slot_Index {
    GCO_Data* slots = nullptr;
    // first is kept as the caller passed it, negative or not; scanned is the next slot to index,
    // so by_key covers max(first, 0) up to scanned - 1.
    int first = 0, scanned = 0;
    const GCO_Header* first_header = nullptr; // the slots at both ends, to tell a block reused
    const GCO_Header* last_header = nullptr;
    std::unordered_map<int, int> by_key;
};

Slot_Index edge_index, vertex_index;

bool holds(const GCO_Data& s, int type, int key)
{
    return s.header != nullptr && s.entity != nullptr && s.header->entity_type == type &&
           s.he_id == key;
}

void rebuild_if_stale(Slot_Index* x, GCO_Data* slots, int first, int next)
{
    const int start = std::max(first, 0);
    // Headers are compared by address at both ends of the indexed range. With scanned at 40, a
    // call with next 30 means slots were given back, so the index starts over; a call with next 45
    // keeps it and adds slots 40 to 44.
    const bool stale = x->slots != slots || x->first != first || next < x->scanned ||
                       (x->scanned > start && (slots[start].header != x->first_header ||
                                               slots[x->scanned - 1].header != x->last_header));
    if (!stale) return;
    x->slots = slots;
    x->first = first;
    x->scanned = start;
    x->by_key.clear();
}

} // namespace

int find_readback_slot(GCO_Data* slots, int first, int next, int entity_type, int key)
{
    Slot_Index* x = entity_type == GCO_EDGE ? &edge_index : &vertex_index;
    rebuild_if_stale(x, slots, first, next);
    // A slot is looked at once, so its header, record and he_id must be in place before the first
    // search whose next lies beyond it.
    for (; x->scanned < next; ++x->scanned) {
        const GCO_Data& s = slots[x->scanned];
        if (s.header != nullptr && s.entity != nullptr && s.header->entity_type == entity_type)
            x->by_key.emplace(s.he_id, x->scanned); // the first slot of a key stays
    }
    const int start = std::max(first, 0);
    // Noted after the scan, so that the next call compares the ends of what is indexed now. With
    // nothing indexed there is no last slot to note.
    if (x->scanned > start) {
        x->first_header = slots[start].header;
        x->last_header = slots[x->scanned - 1].header;
    }
    const auto it = x->by_key.find(key);
    if (it == x->by_key.end()) return -1;
    // The map may hold an he_id that the slot has since lost, for instance through
    // release_readback_slot, so the slot itself is asked again.
    if (holds(slots[it->second], entity_type, key)) return it->second;
    // The slot changed since it was indexed: the plain search answers.
    x->slots = nullptr;
    // With slots cleared above, the next search finds the index stale and builds it again.
    for (int i = start; i < next; ++i)
        if (holds(slots[i], entity_type, key)) return i;
    return -1;
}

int ps_identifier_of(int tag)
{
    int identifier = 0, ifail = 0;
    if (ps_call(OUIDEN, &tag, &identifier, &ifail) != 0) return tag;
    return identifier;
}

int take_real_list(int list, int count, std::vector<double>* values)
{
    // A count of 0 or less gives an empty vector and ifail 0 without a read. After a failed read
    // the vector still has count elements, so the ifail, not the size, tells whether they count.
    values->assign(count > 0 ? count : 0, 0.0);
    int ifail = 0, first = 1;
    if (count > 0) ps_call(GTRLLI, &list, &first, &count, values->data(), &ifail);
    drop_kernel_entity(list);
    return ifail;
}

int take_int_list(int list, int count, std::vector<int>* values)
{
    values->assign(count > 0 ? count : 0, 0);
    int ifail = 0, first = 1;
    if (count > 0) ps_call(GTINLI, &list, &first, &count, values->data(), &ifail);
    drop_kernel_entity(list);
    return ifail;
}

int take_tag_list(int list, int count, std::vector<int>* values)
{
    values->assign(count > 0 ? count : 0, 0);
    int ifail = 0, first = 1;
    if (count > 0) ps_call(GTTGLI, &list, &first, &count, values->data(), &ifail);
    drop_kernel_entity(list);
    return ifail;
}

int count_list(int list, int* count)
{
    int ifail = 0;
    *count = 0;
    return ps_call(COLIST, &list, count, &ifail);
}

void log_ps_entity_read(int gco_id, const char* kind, int tag)
{
    if (!read_diags) return;
    int identifier = 0, ifail = 0;
    if (ps_call(OUIDEN, &tag, &identifier, &ifail) == 0)
        print_read_message("Parasolid id %d  %s entity  gco id %d\n", identifier, kind, gco_id);
    else
        print_read_message("Parasolid tag %d  %s entity  gco id %d\n", tag, kind, gco_id);
}

void set_pcurve_kernel_surface(GCO_Pcurve* pcurve, int surface_tag)
{
    // A tag of 0 or less is stored as 0, meaning none. Tag 100000 splits into low 34464 and high
    // 1; the low half is kept in its signed field as -31072.
    const uint32_t v = surface_tag > 0 ? static_cast<uint32_t>(surface_tag) : 0;
    pcurve->spare_flags[SURFACE_TAG_LOW] = static_cast<int16_t>(static_cast<uint16_t>(v % HALF));
    pcurve->spare_flags[SURFACE_TAG_HIGH] = static_cast<int16_t>(static_cast<uint16_t>(v / HALF));
}

int pcurve_kernel_surface(const GCO_Pcurve* pcurve)
{
    // Going through uint16_t undoes the sign: -31072 becomes 34464 again, and 34464 + 65536 * 1
    // gives 100000.
    const uint32_t low = static_cast<uint16_t>(pcurve->spare_flags[SURFACE_TAG_LOW]);
    const uint32_t high = static_cast<uint16_t>(pcurve->spare_flags[SURFACE_TAG_HIGH]);
    return static_cast<int>(low + HALF * high);
}
