// The start part's rings copied after the master records: the root ring,
// the master work space ring, the draw symbols, the records of type 0/45 and
// the sets; and the steps every copy shares.
#include "catia4/write/model/chain_copies.h"

#include <initializer_list>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/copy_steps.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"

namespace {

// Types and subtypes of the records the copies take.
enum {
    TYPE_MASTER = 0,
    SUBTYPE_DRAW_SYMBOL_HEAD = 38,
    SUBTYPE_TYPE45_HEAD = 45,
    TYPE_ROOT_RECORD = 251,
    TYPE_DISPLAY_RECORD = 201,
    TYPE_DRAFTING_MASTER = 202,
    SUBTYPE_DIM_STD = 2,
    TYPE_MISC2 = 83,
    SUBTYPE_MISC2 = 129,
    TYPE_MASTER_WORK_SPACE_RECORD = 143,
    TYPE_SET_RECORD = 98,
    TYPE_SET_MEMBER = 96,
    TYPE_SET_SYMBOL = 95
};
// The set master's extra pointer that starts the standards ring.
constexpr int STANDARDS_POINTER = 2;

bool one_of(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value) return true;
    return false;
}

// The common copy step: the entry's Data record read (passed over when it
// cannot be), stamped, edited (edit(entry, new address) before the appends),
// listed on the row and appended. *copied tells whether it was.
template <class Edit>
int copy_record(FILE* t3, FILE* t5, Start_Part_Bytes& entry, int row, bool numbered, Edit edit,
                bool* copied = nullptr)
{
    if (copied != nullptr) *copied = false;
    // An unreadable record returns CATIA_OK with *copied still false, before any counter has
    // moved.
    Start_Part_Bytes record = read_start_part_record(start_part_entry_data_address(entry));
    if (record.empty()) return CATIA_OK;
    // The T5 counter is the address the copy's entry will get. It has to be read before the
    // append, and stamping, the edit and the list all rely on the same value.
    const int32_t address = catia_output_model.t5_counter;
    stamp_copy_catia(entry, record, numbered);
    edit(entry, address);
    // The address is listed first, so when the list cannot grow nothing of this copy has been
    // written to T3 or T5.
    if (add_element_address_catia(row, address) > 0) return CATIA_APPEND_FAILED;
    if (copied != nullptr) *copied = true;
    return append_copy_catia(t3, t5, entry, record);
}

void no_edit(Start_Part_Bytes&, int32_t) {}

bool copied_on_root_ring(int type, int subtype)
{
    if (type == TYPE_ROOT_RECORD) return one_of(subtype, {0, 128});
    if (type == TYPE_DISPLAY_RECORD) return one_of(subtype, {1, 129, 2, 130, 65});
    if (type != TYPE_DRAFTING_MASTER) return false;
    // With drawings the close writes its own DIM STD record.
    return one_of(subtype, {1, 3, 4, 5}) || (subtype == SUBTYPE_DIM_STD && !catia_drafting_on());
}

// The first entry of type 0 and the subtype in file order; 0 when none.
int32_t first_head(int subtype)
{
    int32_t head = 0;
    // The scan goes in file order rather than along a ring, since the ring can only be entered
    // once its head is known.
    scan_start_part_file_order([&](const Start_Part_Bytes& e, int32_t at) {
        if (copy_type_of(e) != TYPE_MASTER || copy_subtype_of(e) != subtype) return COPY_WALK_ON;
        head = at;
        return COPY_WALK_STOP;
    });
    return head;
}

// A head and the members of its ring, on the list row; a member's entry or
// record that cannot be read ends the ring. on_member(address, new address)
// for each member copied.
template <class On_Member>
int copy_headed_ring(FILE* t3, FILE* t5, int subtype, int row, bool members_numbered,
                     On_Member on_member)
{
    const int32_t head = first_head(subtype);
    Start_Part_Bytes entry = read_start_part_entry(head);
    // A head whose next entry is itself has no members, and then the head is not copied either.
    if (entry.empty() || start_part_entry_next(entry) == head) return CATIA_OK;
    bool copied = false;
    int status = copy_record(t3, t5, entry, row, true, no_edit, &copied);
    // Without its head the ring is left out altogether, and this is not an error.
    if (status != CATIA_OK || !copied) return status;
    return walk_start_part_ring(head, head, [&](Start_Part_Bytes& e, int32_t at) {
        // Taken before copy_record, because afterwards the counter no longer gives this member's
        // address.
        const int32_t address = catia_output_model.t5_counter;
        bool member_copied = false;
        const int s = copy_record(t3, t5, e, row, members_numbered, no_edit, &member_copied);
        if (s != CATIA_OK) return s;
        // Here an unreadable record ends the walk, while the root, work space and set copies pass
        // over one and go on.
        if (!member_copied) return COPY_WALK_STOP;
        on_member(at, address);
        return COPY_WALK_ON;
    });
}

// The set copy's edit of one record's extra pointers: itself, a draw symbol
// (type 95) or a view; any other is reported (type 95: kept silently).
struct Set_Pointer_Edit {
    // Both lookups are held by reference and must outlive the walk that uses this edit.
    const Copy_Lookup& views;
    const Copy_Lookup& symbols;

    void operator()(Start_Part_Bytes& entry, int32_t self, int32_t address) const
    {
        const bool symbol = copy_type_of(entry) == TYPE_SET_SYMBOL;
        const int n = start_part_entry_extra_count(entry);
        for (int i = 1; i <= n; ++i) {
            // The mask leaves the bare address, which is the form the lookups are keyed by.
            const int32_t target =
                static_cast<int32_t>(extra_pointer_at(entry.data(), i) & COPY_ADDRESS_MASK);
            int32_t copy = 0;
            // Address 0 is no pointer: nothing to follow, nothing to report.
            if (target == 0) continue;
            // The record's own address is tested first, since the entry being copied is not looked
            // up among the views or symbols. A ring of sets thus keeps its pointers to itself.
            if (target == self)
                set_extra_pointer_address(entry.data(), i, address);
            else if ((symbol ? symbols : views).find(target, &copy))
                set_extra_pointer_address(entry.data(), i, copy);
            else if (!symbol)
                print_error_message("Error: found unknown extra pointer in set chain\n");
        }
    }
};

// The first standard: the set master's extra pointer 2, read again after the
// walk came back to it; 0 when it did not or the master has fewer than two.
int32_t first_standard(bool came_back)
{
    // A walk that broke off gives no starting point, so the standards ring is then not entered.
    if (!came_back) return 0;
    const Start_Part_Bytes set = read_start_part_ira_entry(CATIA_IRA_SET);
    if (start_part_entry_extra_count(set) < STANDARDS_POINTER) return 0;
    return static_cast<int32_t>(start_part_extra_pointer(set, STANDARDS_POINTER) &
                                COPY_ADDRESS_MASK);
}

} // namespace

void add_address_pair_catia(Catia_Address_Map& map, int32_t start_part, int32_t copy)
{
    // capacity is a figure of the map's own, raised by one step when the pairs reach it; the
    // vector manages its memory by itself.
    if (static_cast<int>(map.pairs.size()) >= map.capacity) map.capacity += CATIA_ADDRESS_MAP_STEP;
    map.pairs.push_back({start_part, copy});
}

int copy_root_chain_catia(FILE* t3, FILE* t5)
{
    const int32_t root = start_part_ira(CATIA_IRA_ROOT);
    return walk_start_part_ring(root, root, [&](Start_Part_Bytes& e, int32_t at) {
        if (!copied_on_root_ring(copy_type_of(e), copy_subtype_of(e))) return COPY_WALK_ON;
        // The CATIA_OK of copy_record goes straight back to the walk and lets it go on. Only extra
        // pointers that refer to the entry itself are changed; others keep the address they had.
        return copy_record(t3, t5, e, CATIA_LIST_ROOT, true, [&](Start_Part_Bytes& c, int32_t a) {
            remap_extra_pointers_catia(c, at, a);
        });
    });
}

int copy_master_work_space_chain_catia(FILE* t3, FILE* t5)
{
    const int32_t space = start_part_ira(CATIA_IRA_MASTER_WORK_SPACE);
    const int32_t misc2 = start_part_ira(CATIA_IRA_MISC2);
    const bool drafting = catia_drafting_on();
    return walk_start_part_ring(space, space, [&](Start_Part_Bytes& e, int32_t at) {
        const int type = copy_type_of(e), subtype = copy_subtype_of(e);
        // Without drawings the model's own misc 2 entry takes its number.
        const bool misc2_record =
            type == TYPE_MISC2 && subtype == SUBTYPE_MISC2 && (drafting || at != misc2);
        // Everything else on the ring is passed over, and the walk goes on behind it.
        if (!misc2_record && !(type == TYPE_MASTER_WORK_SPACE_RECORD && subtype == 0))
            return COPY_WALK_ON;
        return copy_record(t3, t5, e, CATIA_LIST_MASTER_WORK_SPACE, true,
                           [&](Start_Part_Bytes& c, int32_t) {
                               // With drawings each copied entry's number goes up by one; without
                               // them it stays as read.
                               if (drafting) raise_copy_number_catia(c);
                           });
    });
}

int copy_draw_symbol_chain_catia(FILE* t3, FILE* t5)
{
    Catia_Output_Model& m = catia_output_model;
    // Pairs left from an earlier write would send the set copy to wrong addresses, so the list
    // starts empty.
    m.draw_symbol_addresses.clear();
    return copy_headed_ring(t3, t5, SUBTYPE_DRAW_SYMBOL_HEAD, CATIA_LIST_DRAW_SYMBOLS, true,
                            [&](int32_t at, int32_t address) {
                                // Only members are noted here; the head is copied without a pair.
                                // copy_set_chain_catia reads these pairs to redirect the pointers
                                // of its type 95 records.
                                m.draw_symbol_addresses.push_back({at, address});
                            });
}

int copy_type45_chain_catia(FILE* t3, FILE* t5)
{
    // The head takes a new record number, but the members keep the number in their records and do
    // not move the counter.
    return copy_headed_ring(t3, t5, SUBTYPE_TYPE45_HEAD, CATIA_LIST_TYPE45, false,
                            [](int32_t, int32_t) {});
}

int copy_set_chain_catia(FILE* t3, FILE* t5, const Catia_Address_Map& map)
{
    std::vector<Catia_Address_Pair> sets;
    // The lookups are built once from the pairs as they stand now. The drafts and draw symbol
    // copies must therefore have run before, or pointers to views and symbols would not be found.
    const Copy_Lookup views(map.pairs);
    const Copy_Lookup symbols(catia_output_model.draw_symbol_addresses);
    const Set_Pointer_Edit pointers{views, symbols};
    const bool drafting = catia_drafting_on();
    const int32_t set = start_part_ira(CATIA_IRA_SET);
    bool came_back = false;
    const int status = walk_start_part_ring(
        set, set,
        [&](Start_Part_Bytes& e, int32_t at) {
            const int type = copy_type_of(e), subtype = copy_subtype_of(e);
            if (!(type == TYPE_SET_RECORD && subtype == 1) &&
                !((type == TYPE_SET_MEMBER || type == TYPE_SET_SYMBOL) && subtype == 0))
                return COPY_WALK_ON;
            return copy_record(t3, t5, e, CATIA_LIST_SET, true,
                               [&](Start_Part_Bytes& c, int32_t address) {
                                   if (drafting) raise_copy_number_catia(c);
                                   // The edit runs only for a record that could be read, so sets
                                   // gets no pair for a skipped one. The pairs are handed to the
                                   // standards copy below.
                                   sets.push_back({at, address});
                                   pointers(c, at, address);
                               });
        },
        &came_back);
    // The standards copy is called even after a failed walk, but the status of the set walk is the
    // one reported in that case.
    const int standards = copy_standards_chain_catia(t3, t5, sets, first_standard(came_back));
    return status != CATIA_OK ? status : standards;
}

int copy_start_part_chains_catia(FILE* t3, FILE* t5, Catia_Address_Map& map)
{
    // The order matters: the drafts step receives map before the set copy reads it, and the draw
    // symbol copy fills the model's own list for the same reader. Each step adds its base to a
    // failing status, so the caller can tell where it came from: a list that cannot grow in the
    // root copy gives CATIA_ROOT_CHAIN_BASE + 4.
    int status = copy_root_chain_catia(t3, t5);
    if (status != CATIA_OK) return status + CATIA_ROOT_CHAIN_BASE;
    status = copy_start_part_drafts_catia(t3, t5, map);
    if (status != CATIA_OK) return status + CATIA_DRAFTS_BASE;
    status = copy_master_work_space_chain_catia(t3, t5);
    if (status != CATIA_OK) return status + CATIA_MASTER_WORK_SPACE_CHAIN_BASE;
    status = copy_draw_symbol_chain_catia(t3, t5);
    if (status != CATIA_OK) return status + CATIA_DRAW_SYMBOL_CHAIN_BASE;
    status = copy_type45_chain_catia(t3, t5);
    if (status != CATIA_OK) return status + CATIA_TYPE45_CHAIN_BASE;
    status = copy_set_chain_catia(t3, t5, map);
    if (status != CATIA_OK) return status + CATIA_SET_CHAIN_BASE;
    return CATIA_OK;
}

// ---------------------------------------------------------------- shared steps

void stamp_copy_catia(Start_Part_Bytes& entry, Start_Part_Bytes& record, bool numbered)
{
    // Entry and record are tied to each other here: the entry gets the address of its record in T3
    // and its own in T5, and the record's first word points back to the entry. Both counters must
    // still stand where the pair will be appended, so nothing may be written between this and
    // append_copy_catia.
    Catia_Output_Model& m = catia_output_model;
    put_be32_at(entry.data(), COPY_DATA_ADDRESS_BYTE, static_cast<uint32_t>(m.t3_counter));
    put_be32_at(entry.data(), COPY_OWN_ADDRESS_BYTE, static_cast<uint32_t>(m.t5_counter));
    put_be32_at(record.data(), 0, static_cast<uint32_t>(m.t5_counter));
    // The number is used and then raised: with the counter at 57 the record gets 57 and the next
    // one 58. An unnumbered record keeps what the start part had there.
    if (numbered)
        put_be32_at(record.data(), COPY_RECORD_NUMBER_BYTE,
                    static_cast<uint32_t>(m.record_number++));
}

int append_copy_catia(FILE* t3, FILE* t5, const Start_Part_Bytes& entry,
                      const Start_Part_Bytes& record)
{
    // The Data record goes out first; if that fails, no Index entry is written that would point to
    // it.
    const int status = put_long_record_catia(t3, record.data());
    return status != CATIA_OK ? status : put_short_record_catia(t5, entry.data());
}

void raise_copy_number_catia(Start_Part_Bytes& entry)
{
    put_be16_at(entry.data(), COPY_NUMBER_BYTE, be16_at(entry.data(), COPY_NUMBER_BYTE) + 1);
}

void remap_extra_pointers_catia(Start_Part_Bytes& entry, int32_t from, int32_t to)
{
    const int n = start_part_entry_extra_count(entry);
    // Extra pointers are numbered from 1. All that match are changed, not just the first.
    for (int i = 1; i <= n; ++i)
        if (static_cast<int32_t>(extra_pointer_at(entry.data(), i) & COPY_ADDRESS_MASK) == from)
            set_extra_pointer_address(entry.data(), i, to);
}

int copy_type_of(const Start_Part_Bytes& entry)
{
    // Both values start at -1, so an entry whose type is not filled in matches none of the types
    // copied here.
    int type = -1, subtype = -1;
    start_part_entry_type(entry, &type, &subtype);
    return type;
}

int copy_subtype_of(const Start_Part_Bytes& entry)
{
    int type = -1, subtype = -1;
    start_part_entry_type(entry, &type, &subtype);
    return subtype;
}

Copy_Lookup::Copy_Lookup(const std::vector<Catia_Address_Pair>& pairs)
{
    map_.reserve(pairs.size());
    // When a start part address occurs twice, the first pair wins: (8, 100) followed by (8, 200)
    // gives 100.
    for (const Catia_Address_Pair& p : pairs) map_.emplace(p.start_part, p.copy);
}

bool Copy_Lookup::find(int32_t start_part, int32_t* copy) const
{
    const auto found = map_.find(start_part);
    // On a miss *copy is left untouched, so callers have to go by the return value.
    if (found == map_.end()) return false;
    *copy = found->second;
    return true;
}
