// Datums of the dimension2s read from NX annotations, turned from NX tags into gco ids once the
// whole part has been read.
//
// A part holds thousands of annotations with a few datums each and a hundred thousand slots: a
// search of the slots per datum would be datums x slots. The slots are indexed once per call
// instead (he_id and |tg_id| to the slots holding them, each list in slot order), so that each
// datum sees only the slots that can match it, in the order a search from slot 0 would.
#include "nx/read/pmi/datum_attributes.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr int NO_SLOT = -1;
constexpr int AT_TYPE_TEXT_SIZE = 32; // the longest kind, a comma and an int32

// The kinds a datum's entity is described as, by the slot's entity type.
struct Datum_Entity_Kind {
    int entity_type;
    const char* format;
};
constexpr Datum_Entity_Kind DATUM_ENTITY_KINDS[] = {
    {GCO_POINT, "VERTEX,%d"}, {GCO_CONIC, "EDGE,%d"},
    {GCO_STRING, "EDGE,%d"},  {GCO_EDGE, "EDGE,%d"},
    {GCO_FACE, "FACE,%d"},    {GCO_BREP, "BREPSOL,%d"},
    {GCO_DITTO, "DITTO,%d"},  {GCO_DIMENSION2, "DIMENSION2,%d"},
};

const char* datum_entity_format(int entity_type)
{
    for (const Datum_Entity_Kind& k : DATUM_ENTITY_KINDS)
        if (k.entity_type == entity_type) return k.format;
    return nullptr;
}

bool searchable(const GCO_Data& slot)
{
    return slot.he_id > 0 && slot.header != nullptr;
}

int64_t tg_key(int32_t tg_id)
{
    return tg_id < 0 ? -static_cast<int64_t>(tg_id) : tg_id;
}

// The searchable slots by one key (he_id or |tg_id|): an open-addressed table of keys to the
// first and last slot of each key, and per slot the next one of the same key.
class Slot_Index {
public:
    void build(const GCO_Data* slots, int end, bool by_tg)
    {
        next_.assign(static_cast<size_t>(end), NO_SLOT);
        size_t capacity = 16;
        while (capacity < 2 * static_cast<size_t>(end)) capacity *= 2;
        entries_.assign(capacity, Entry{});
        mask_ = capacity - 1;
        for (int id = 0; id < end; ++id) {
            if (!searchable(slots[id])) continue;
            const int64_t key = by_tg ? tg_key(slots[id].tg_id) : slots[id].he_id;
            Entry& e = entries_[position(key)];
            e.key = key;
            if (e.head == NO_SLOT)
                e.head = id;
            else
                next_[static_cast<size_t>(e.tail)] = id;
            e.tail = id;
        }
        built_ = true;
    }
    bool built() const { return built_; }
    int first(int64_t key) const { return entries_[position(key)].head; }
    int next(int id) const { return next_[static_cast<size_t>(id)]; }

private:
    struct Entry {
        int64_t key = 0;
        int head = NO_SLOT;
        int tail = NO_SLOT;
    };
    // Where the key's entry is, or the free entry where it would go (the table is never more
    // than half full).
    size_t position(int64_t key) const
    {
        const uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        size_t at = static_cast<size_t>(h >> 32) & mask_;
        while (entries_[at].head != NO_SLOT && entries_[at].key != key) at = (at + 1) & mask_;
        return at;
    }
    std::vector<Entry> entries_;
    std::vector<int> next_;
    size_t mask_ = 0;
    bool built_ = false;
};

struct Datum_Search {
    GCO_Data* slots;
    int end;
    bool pmi_read; // PMI are read: an unmatched datum is warned of
    Slot_Index by_he;
    Slot_Index by_tg;
};

// The candidates of both lists in slot order, a slot on both once.
class Candidates {
public:
    Candidates(const Datum_Search& s, int32_t tag, bool component)
        : s_(s), he_(s.by_he.first(tag)), tg_(component ? s.by_tg.first(tag) : NO_SLOT)
    {}
    int take()
    {
        if (he_ == NO_SLOT && tg_ == NO_SLOT) return NO_SLOT;
        int id = 0;
        if (tg_ == NO_SLOT || (he_ != NO_SLOT && he_ < tg_)) {
            id = he_;
            he_ = s_.by_he.next(he_);
        } else {
            id = tg_;
            if (he_ == tg_) he_ = s_.by_he.next(he_);
            tg_ = s_.by_tg.next(tg_);
        }
        return id;
    }

private:
    const Datum_Search& s_;
    int he_;
    int tg_;
};

struct Datum_Match {
    int gco_id = NO_SLOT;
    bool unsupported_met = false;
};

// The first candidate of a kind a datum can name; the others are logged and passed over.
Datum_Match find_datum_entity(Datum_Search& s, const GCO_Dim2_Datum& datum, int dim2_id, char* text)
{
    const bool component = datum.type == DATUM_COMPONENT;
    if (!s.by_he.built()) s.by_he.build(s.slots, s.end, false);
    if (component && !s.by_tg.built()) s.by_tg.build(s.slots, s.end, true);
    Datum_Match match;
    Candidates candidates(s, datum.he_id, component);
    for (int id = candidates.take(); id != NO_SLOT; id = candidates.take()) {
        const GCO_Data& slot = s.slots[id];
        const char* format = datum_entity_format(slot.header->entity_type);
        if (format == nullptr) {
            print_debug_message("Unsupported type (%d) for dim2 datum he_id %d (gco id %d)\n",
                                slot.header->entity_type, datum.he_id, dim2_id);
            match.unsupported_met = true;
            continue;
        }
        std::snprintf(text, AT_TYPE_TEXT_SIZE, format, slot.he_id);
        match.gco_id = id;
        return match;
    }
    return match;
}

void warn_unmatched(const GCO_Dim2_Datum& datum, int32_t pmi_tag)
{
    int type = 0, subtype = 0;
    const tag_t tag = static_cast<tag_t>(datum.he_id);
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &type, &subtype)) == 0)
        print_debug_message("Warning - No ZID associativity found for datum id (NX tag %d, type "
                            "[%d, %d]) for PMI %d\n",
                            datum.he_id, type, subtype, pmi_tag);
    else
        print_debug_message(
            "Warning - No ZID associativity found for datum id (NX tag %d) for PMI %d\n",
            datum.he_id, pmi_tag);
}

// Each datum of one dimension2 to the gco id of its entity, or removed: 0, -1 when an AT-TYPE
// row could not be added (the datum is converted all the same).
int convert_datums(Datum_Search& s, int dim2_id, GCO_Dimension2* d)
{
    int status = 0, kept = 0;
    for (int k = 0; k < d->ndatum; ++k) {
        GCO_Dim2_Datum* datum = d->datum[k];
        Datum_Match match;
        char text[AT_TYPE_TEXT_SIZE] = "";
        if (datum != nullptr) match = find_datum_entity(s, *datum, dim2_id, text);
        if (match.gco_id == NO_SLOT) {
            if (datum != nullptr && s.pmi_read && !match.unsupported_met)
                warn_unmatched(*datum, s.slots[dim2_id].he_id);
            gco_free(datum);
            continue;
        }
        print_debug_message("INFO : Adding AT-TYPE attr '%s' to gco id %d\n", text, dim2_id);
        if (add_text_attribute_k_u(s.slots, dim2_id, GCO_ATTR_AT_TYPE_CODE, GCO_ATTR_AT_TYPE_NAME,
                                   text, ATTR_KNOWN) != 0) {
            print_error_message("ERROR : unable to add AT-TYPE attr to gco id %d\n", dim2_id);
            status = -1;
        }
        datum->he_id = match.gco_id;
        d->datum[kept++] = datum;
    }
    for (int k = kept; k < d->ndatum; ++k) d->datum[k] = nullptr;
    d->ndatum = kept;
    return status;
}

GCO_Dimension2* dimension2_of(const GCO_Data& slot)
{
    if (slot.he_id < 0 || slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2)
        return nullptr;
    return static_cast<GCO_Dimension2*>(slot.entity);
}

} // namespace

int add_pmi_datum_attributes(GCO_Data* slots, int first, int end)
{
    print_debug_message("DEBG : Begin add_pmi_datum_attributes\n");
    int status = 0;
    if (slots != nullptr && first >= 0 && first < end) {
        Datum_Search search{slots, end, addin_options.view.read_pmi > PMI_READ_NONE, {}, {}};
        for (int id = first; id < end; ++id) {
            GCO_Dimension2* d = dimension2_of(slots[id]);
            // A datum target's datums already name its own point entities by gco id.
            if (d != nullptr && d->dim_type == DIM2_DATUM_TARGET) continue;
            if (d != nullptr && d->datum != nullptr && d->ndatum > 0)
                if (convert_datums(search, id, d) != 0) status = -1;
        }
    }
    print_debug_message("DEBG : End add_pmi_datum_attributes [%d]\n", status);
    return status;
}
