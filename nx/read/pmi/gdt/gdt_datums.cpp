// The datum of a GD&T object: a datum identifier read by the note readers into a datum feature,
// or a compound datum (NX's datum multiple) as a group entity naming its datum features.
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/gdt/gdt_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"

namespace {

constexpr int kCompoundDatumLayer = 0;

// The last datum identifier or datum multiple among the object's types; -1 for neither.
int datum_kind_of(tag_t tag)
{
    int count = 0;
    int* types = nullptr;
    if (report_uf_failure("UF_GDT_ask_tolerance_types",
                          UF_GDT_ask_tolerance_types(tag, &count, &types)) != 0)
        return -1;
    int kind = -1;
    for (int k = 0; types != nullptr && k < count; ++k)
        if (types[k] == UF_GDT_DATUM_IDENTIFIER_TYPE || types[k] == UF_GDT_DATUM_MULTIPLE_TYPE)
            kind = types[k];
    UF_free(types);
    return kind;
}

// The gco ids of the members, each found among the slots read or read now. A member the note
// readers cannot read has no entity to name: it is left out (its reader has told the run).
std::vector<int> member_ids(const UF_GDT_multiple_s& m, GCO_Data* slots, int* gco_id)
{
    std::vector<int> ids;
    const int count =
        m.count < 0 ? 0 : (m.count > UF_GDT_MULTIPLE_MAX ? UF_GDT_MULTIPLE_MAX : m.count);
    for (int k = 0; k < count; ++k) {
        int id = gdt_find_datum_slot(slots, 0, *gco_id, m.datums[k], false);
        if (id < 0) id = RD_GDT_datum_targets_UG(m.datums[k], slots, gco_id);
        if (id >= 0) ids.push_back(id);
    }
    return ids;
}

// The compound datum entity at *gco_id naming the ids; its gco id, or -1 with nothing stored.
int store_compound(tag_t tag, GCO_Data* slots, int* gco_id, const std::vector<int>& ids)
{
    if (!gdt_slot_in_block(*gco_id, "compound datum", tag)) return -1;
    GCO_Detail* detail = create_detail(GCO_GROUP_MEMBERS, static_cast<int>(ids.size()), ids.data());
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_GROUP, kCompoundDatumLayer, GCO_REALM_MODEL,
                             DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (detail == nullptr || header == nullptr) {
        if (detail != nullptr) free_detail(&detail);
        if (header != nullptr) free_entity_header(&header);
        print_error_message("ERROR : no memory for compound datum of GDT tag %d\n",
                            static_cast<int>(tag));
        return -1;
    }
    const int id = *gco_id;
    slots[id].he_id = static_cast<int>(tag);
    slots[id].header = header;
    slots[id].entity = detail;
    ++*gco_id;
    return id;
}

int read_compound(tag_t tag, GCO_Data* slots, int* gco_id)
{
    UF_GDT_multiple_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_datum_multiple_parms",
                          UF_GDT_ask_datum_multiple_parms(tag, &parms)) != 0 ||
        parms == nullptr)
        return -1;
    const std::vector<int> ids = member_ids(*parms, slots, gco_id);
    UF_GDT_free(UF_GDT_MULTIPLE_KIND, parms);
    // A compound datum none of whose members could be read names nothing.
    if (ids.empty()) return -1;
    return store_compound(tag, slots, gco_id, ids);
}

} // namespace

int RD_GDT_datum_UG(tag_t tag, GCO_Data* slots, int* gco_id)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin RD_GDT_datum_UG\n");
    const int kind = slots == nullptr || gco_id == nullptr ? -1 : datum_kind_of(tag);
    if (kind < 0) {
        if (tracing) print_info_message("DEBG : End RD_GDT_datum_UG [-1]\n");
        return -1;
    }
    const int id = kind == UF_GDT_DATUM_IDENTIFIER_TYPE
                       ? RD_GDT_datum_targets_UG(tag, slots, gco_id)
                       : read_compound(tag, slots, gco_id);
    if (tracing) print_info_message("DEBG : End RD_GDT_datum_UG [0]\n");
    return id;
}
