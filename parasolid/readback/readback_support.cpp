#include "parasolid/readback/readback_support.h"

#include <cstdint>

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
    if (h == nullptr) return -1;
    slots[id].header = h;
    slots[id].entity = record;
    slots[id].he_id = he_id;
    return 0;
}

void release_readback_slot(GCO_Data* slots, int id)
{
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

int ps_identifier_of(int tag)
{
    int identifier = 0, ifail = 0;
    if (ps_call(OUIDEN, &tag, &identifier, &ifail) != 0) return tag;
    return identifier;
}

void drop_kernel_entity(int tag)
{
    if (tag == 0) return;
    int ifail = 0;
    ps_call(DELENT, &tag, &ifail);
}

int take_real_list(int list, int count, std::vector<double>* values)
{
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
    const uint32_t v = surface_tag > 0 ? static_cast<uint32_t>(surface_tag) : 0;
    pcurve->spare_flags[SURFACE_TAG_LOW] = static_cast<int16_t>(static_cast<uint16_t>(v % HALF));
    pcurve->spare_flags[SURFACE_TAG_HIGH] = static_cast<int16_t>(static_cast<uint16_t>(v / HALF));
}

int pcurve_kernel_surface(const GCO_Pcurve* pcurve)
{
    const uint32_t low = static_cast<uint16_t>(pcurve->spare_flags[SURFACE_TAG_LOW]);
    const uint32_t high = static_cast<uint16_t>(pcurve->spare_flags[SURFACE_TAG_HIGH]);
    return static_cast<int>(low + HALF * high);
}
