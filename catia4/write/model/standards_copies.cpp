// The start part's standards carried into the model: the standards ring
// between the set master (28) and the master work space (11), each
// standard's member ring, and the visualisation options of the active
// standard's members read into the run's visualisation settings table.
#include <unordered_set>
#include <vector>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/copy_steps.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "runtime/messages.h"

namespace {

enum { TYPE_STANDARD = 0, SUBTYPE_STANDARD = 30, SUBTYPE_STANDARD_WIDE = 158 };
// The new model's two ends of the standards ring.
constexpr int32_t SET_MASTER_ENTRY = 28;
constexpr int32_t MASTER_WORK_SPACE_ENTRY = 11;
// Extra pointer 1 leads back along the ring, extra pointer 2 forward.
enum { BACK_POINTER = 1, FORWARD_POINTER = 2 };
// T5 word addresses: the master work space's extra pointer 1, and the
// previous entry's extra pointer 2 at 2p + 10.
constexpr int64_t MASTER_WORK_SPACE_BACK_WORD = 31;
constexpr int FORWARD_POINTER_WORD = 10;

bool is_standard(const Start_Part_Bytes& entry)
{
    const int subtype = copy_subtype_of(entry);
    return copy_type_of(entry) == TYPE_STANDARD &&
           (subtype == SUBTYPE_STANDARD || subtype == SUBTYPE_STANDARD_WIDE);
}

int32_t pointer_address(uint32_t word)
{
    return static_cast<int32_t>(word & COPY_ADDRESS_MASK);
}

// The T5 word's address replaced by the T5 counter, its tag kept.
int link_word(int64_t word_address)
{
    FILE* t5 = catia_stream(CATIA_T5);
    const char* path = catia_stream_path(CATIA_T5);
    uint32_t word = 0;
    if (read_host_word_catia(t5, path, word_address, &word) != 0)
        return CATIA_STANDARDS_WORD_UNREAD;
    const uint32_t linked =
        (word & ~COPY_ADDRESS_MASK) |
        (static_cast<uint32_t>(catia_output_model.t5_counter) & COPY_ADDRESS_MASK);
    if (write_host_word_catia(t5, path, word_address, linked) != 0)
        return CATIA_STANDARDS_WORD_UNWRITTEN;
    return CATIA_OK;
}

// The member ring's start part addresses in ring order.
std::vector<int32_t> member_list(int32_t first_member, int32_t standard)
{
    std::vector<int32_t> members;
    Start_Part_Walk walk;
    walk.visit(standard);
    for (int32_t at = first_member; at != standard && walk.visit(at);) {
        const Start_Part_Bytes e = read_start_part_entry(at);
        if (e.empty()) break;
        members.push_back(at);
        at = start_part_entry_next(e);
    }
    return members;
}

// A member's pointers before its copy: to itself and to other members they
// wait for its address; to a set copied they take the set's new address;
// anything else cannot be followed.
bool remap_to_sets(Start_Part_Bytes& entry, int32_t at, const std::unordered_set<int32_t>& members,
                   const Copy_Lookup& sets)
{
    const int n = start_part_entry_extra_count(entry);
    for (int i = 1; i <= n; ++i) {
        const int32_t target = pointer_address(extra_pointer_at(entry.data(), i));
        int32_t copy = 0;
        // Address 0 is no pointer.
        if (target == 0 || target == at || members.count(target) != 0) continue;
        if (!sets.find(target, &copy)) return false;
        set_extra_pointer_address(entry.data(), i, copy);
    }
    return true;
}

// After the stamp: members are appended in ring order, so a member m lies
// as far from this one as it did in the start part.
void remap_to_members(Start_Part_Bytes& entry, int32_t at,
                      const std::unordered_set<int32_t>& members)
{
    const int32_t address = catia_output_model.t5_counter;
    const int n = start_part_entry_extra_count(entry);
    for (int i = 1; i <= n; ++i) {
        const int32_t target = pointer_address(extra_pointer_at(entry.data(), i));
        if (target == at)
            set_extra_pointer_address(entry.data(), i, address);
        else if (target != 0 && members.count(target) != 0)
            set_extra_pointer_address(entry.data(), i, address + (target - at));
    }
}

// One standard: stamped, spliced into the new ring after the previous one
// (its extra pointers, the previous entry's extra pointer 2 and the master
// work space's extra pointer 1), listed starting a ring, appended.
int copy_standard(FILE* t3, FILE* t5, Start_Part_Bytes& entry, Start_Part_Bytes& record,
                  int32_t* previous)
{
    Catia_Output_Model& m = catia_output_model;
    stamp_copy_catia(entry, record, true);
    set_extra_pointer_address(entry.data(), BACK_POINTER, *previous);
    set_extra_pointer_address(entry.data(), FORWARD_POINTER, MASTER_WORK_SPACE_ENTRY);
    int status = link_word(MASTER_WORK_SPACE_BACK_WORD);
    if (status == CATIA_OK)
        status = link_word(2 * static_cast<int64_t>(*previous) + FORWARD_POINTER_WORD);
    if (status != CATIA_OK) return status;
    *previous = m.t5_counter;
    if (add_element_address_catia(CATIA_LIST_STANDARDS, -m.t5_counter) > 0)
        return CATIA_APPEND_FAILED;
    return append_copy_catia(t3, t5, entry, record);
}

} // namespace

int copy_standard_members_catia(FILE* t3, FILE* t5, int* read_options, int32_t first_member,
                                int32_t standard, const std::vector<Catia_Address_Pair>& sets)
{
    const std::vector<int32_t> list = member_list(first_member, standard);
    const std::unordered_set<int32_t> members(list.begin(), list.end());
    const Copy_Lookup set_copies(sets);
    // The ring walked again, as far as the list reached.
    for (const int32_t at : list) {
        Start_Part_Bytes entry = read_start_part_entry(at);
        Start_Part_Bytes record = read_start_part_record(start_part_entry_data_address(entry));
        if (entry.empty() || record.empty()) break;
        if (*read_options == 1)
            *read_options -=
                read_visu_options_catia(record.data(), static_cast<int>(record.size()));
        if (!remap_to_sets(entry, at, members, set_copies)) {
            print_error_message("Error found unknown extra pointer on standard chain\n");
            return CATIA_STANDARDS_UNKNOWN_POINTER;
        }
        stamp_copy_catia(entry, record, true);
        remap_to_members(entry, at, members);
        if (add_element_address_catia(CATIA_LIST_STANDARDS, catia_output_model.t5_counter) > 0)
            return CATIA_APPEND_FAILED;
        const int status = append_copy_catia(t3, t5, entry, record);
        if (status != CATIA_OK) return status;
    }
    return CATIA_OK;
}

int copy_standards_chain_catia(FILE* t3, FILE* t5, const std::vector<Catia_Address_Pair>& sets,
                               int32_t first_standard)
{
    const Start_Part_Bytes set = read_start_part_ira_entry(CATIA_IRA_SET);
    if (start_part_entry_extra_count(set) < FORWARD_POINTER) return CATIA_OK;
    const int32_t end = start_part_entry_own_address(set);
    const Start_Part_Bytes space = read_start_part_ira_entry(CATIA_IRA_MASTER_WORK_SPACE);
    int32_t at = pointer_address(start_part_extra_pointer(set, FORWARD_POINTER));
    if (at == end || (!space.empty() && at == start_part_entry_own_address(space))) return CATIA_OK;
    int32_t previous = SET_MASTER_ENTRY;
    int read_options = 0;
    int status = CATIA_OK;
    Start_Part_Walk walk;
    walk.visit(end);
    while (at != end && walk.visit(at)) {
        Start_Part_Bytes entry = read_start_part_entry(at);
        // The ring goes on through extra pointer 2; without it, it ends here.
        if (start_part_entry_extra_count(entry) < FORWARD_POINTER) break;
        const int32_t next = pointer_address(start_part_extra_pointer(entry, FORWARD_POINTER));
        if (is_standard(entry)) {
            Start_Part_Bytes record = read_start_part_record(start_part_entry_data_address(entry));
            if (record.empty()) break;
            if (at == first_standard) {
                read_options = 1;
                catia_output_model.active_standard = catia_output_model.t5_counter;
            }
            const int32_t first_member = start_part_entry_next(entry);
            status = copy_standard(t3, t5, entry, record, &previous);
            if (status == CATIA_OK)
                status = copy_standard_members_catia(t3, t5, &read_options, first_member, at, sets);
            if (status != CATIA_OK) break;
        }
        at = next;
    }
    return status;
}
