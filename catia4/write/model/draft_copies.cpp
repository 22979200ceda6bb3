// The start part's drafts and their views carried into the model, and the
// first view slot opened in the master work space's view list when the
// model's own view master takes view number 1.
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/copy_steps.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

namespace {

enum { TYPE_DRAFT = 0, SUBTYPE_DRAFT = 33, SUBTYPE_DRAFT_MASTER = 161, TYPE_VIEW = 30 };
enum { SUBTYPE_VIEW = 0, SUBTYPE_VIEW_MASTER = 128 };
// The new model's master work space entry.
constexpr int32_t MASTER_WORK_SPACE_ENTRY = 11;
constexpr int SUB_VIEW_LIST = 9;
constexpr int VIEW_SLOT_BYTES = 80;
constexpr int VIEW_SLOT_UNITS = VIEW_SLOT_BYTES / 8;
constexpr int EBCDIC_TO_ASCII = 0;

// The text of the draft record's first sub-record, without trailing blanks
// and NULs (and up to a NUL, as the name list holds C texts); only bytes
// inside the sub-record and the record count.
std::string draft_name(const Start_Part_Bytes& record)
{
    std::string name;
    walk_subrecords(record.data(), static_cast<int64_t>(record.size()), 1, [&](int at, int n) {
        name.assign(record.begin() + at + CATIA_SUBRECORD_HEADER_BYTES, record.begin() + at + n);
        return true;
    });
    if (start_part_mainframe() && !name.empty())
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(name.data()),
                             static_cast<int>(name.size()), EBCDIC_TO_ASCII);
    name.resize(std::strlen(name.c_str()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

struct Draft {
    int32_t address = 0;
    int subtype = 0;
};

bool view_copied(const Start_Part_Bytes& view, int32_t at)
{
    if (copy_type_of(view) != TYPE_VIEW) return false;
    const int subtype = copy_subtype_of(view);
    if (subtype == SUBTYPE_VIEW) return true;
    return subtype == SUBTYPE_VIEW_MASTER &&
           (at != start_part_ira(CATIA_IRA_VIEW) || catia_drafting_on());
}

// One view of the draft's ring: renumbered when the model's view master
// takes number 1, mapped, stamped, put in the view table, on the draft's
// ring and appended.
int copy_view(FILE* t3, FILE* t5, Start_Part_Bytes& view, int32_t at, const Draft& draft,
              Catia_Address_Map& map)
{
    Start_Part_Bytes record = read_start_part_record(start_part_entry_data_address(view));
    if (record.empty() || !view_copied(view, at)) return COPY_WALK_ON;
    if (copy_subtype_of(view) == SUBTYPE_VIEW_MASTER && draft.subtype == SUBTYPE_DRAFT_MASTER)
        view[COPY_SUBTYPE_BYTE] = SUBTYPE_VIEW;
    if (catia_drafting_on()) raise_copy_number_catia(view);
    Catia_Output_Model& m = catia_output_model;
    add_address_pair_catia(map, at, m.t5_counter);
    // Views of a subtype-33 draft keep their record numbers.
    stamp_copy_catia(view, record, draft.subtype == SUBTYPE_DRAFT_MASTER);
    remap_extra_pointers_catia(view, start_part_ira(CATIA_IRA_MASTER_WORK_SPACE),
                               MASTER_WORK_SPACE_ENTRY);
    if (add_view_pair_catia(m.t3_counter, be16_at(view.data(), COPY_NUMBER_BYTE)) != CATIA_OK ||
        add_element_address_catia(CATIA_LIST_DRAFTS, m.t5_counter) > 0)
        return CATIA_APPEND_FAILED;
    return append_copy_catia(t3, t5, view, record);
}

// The draft's own entry, starting a ring of list 3 for its views.
int copy_draft_entry(FILE* t3, FILE* t5, Start_Part_Bytes& entry, Start_Part_Bytes& record)
{
    const int32_t address = catia_output_model.t5_counter;
    stamp_copy_catia(entry, record, true);
    remap_extra_pointers_catia(entry, start_part_ira(CATIA_IRA_MASTER_WORK_SPACE),
                               MASTER_WORK_SPACE_ENTRY);
    if (add_element_address_catia(CATIA_LIST_DRAFTS, -address) > 0) return CATIA_APPEND_FAILED;
    return append_copy_catia(t3, t5, entry, record);
}

// The view list's position in the held master work space record, found
// once: the first sub-record of type 9.
int view_list_position()
{
    Catia_Output_Model& m = catia_output_model;
    if (m.view_list_position <= 0) {
        const int at =
            walk_subrecords(m.master_work_space, m.master_work_space_bytes, -1, [&](int s, int) {
                return subrecord_type_at(m.master_work_space, s) == SUB_VIEW_LIST;
            });
        m.view_list_position = at > 0 ? at : 0;
    }
    return m.view_list_position;
}

} // namespace

int copy_start_part_draft_catia(FILE* t3, FILE* t5, int32_t address, Catia_Address_Map& map)
{
    Start_Part_Bytes entry = read_start_part_entry(address);
    Start_Part_Bytes record = read_start_part_record(start_part_entry_data_address(entry));
    const Draft draft{address, copy_subtype_of(entry)};
    if (record.empty() || copy_type_of(entry) != TYPE_DRAFT ||
        (draft.subtype != SUBTYPE_DRAFT && draft.subtype != SUBTYPE_DRAFT_MASTER))
        return CATIA_OK;
    catia_output_model.draft_names.push_back(draft_name(record));
    const int32_t end = start_part_entry_own_address(entry);
    if (draft.subtype == SUBTYPE_DRAFT && address != start_part_ira(CATIA_IRA_DRAFT)) {
        const int status = copy_draft_entry(t3, t5, entry, record);
        if (status != CATIA_OK) return status;
    }
    return walk_start_part_ring(address, end, [&](Start_Part_Bytes& view, int32_t at) {
        return copy_view(t3, t5, view, at, draft, map);
    });
}

int copy_start_part_drafts_catia(FILE* t3, FILE* t5, Catia_Address_Map& map)
{
    const int32_t master = start_part_ira(CATIA_IRA_DRAFT);
    const int status = copy_start_part_draft_catia(t3, t5, master, map);
    if (status != CATIA_OK) return status;
    return scan_start_part_file_order([&](const Start_Part_Bytes& e, int32_t at) {
        // The draft master's views are copied once, with it.
        if (at == master || copy_type_of(e) != TYPE_DRAFT || copy_subtype_of(e) != SUBTYPE_DRAFT)
            return COPY_WALK_ON;
        return copy_start_part_draft_catia(t3, t5, at, map);
    });
}

int insert_first_view_slot_catia()
{
    Catia_Output_Model& m = catia_output_model;
    if (m.master_work_space == nullptr) return CATIA_OK;
    const int list = view_list_position();
    if (!catia_drafting_on() || list <= 0) return CATIA_OK;
    const int old_bytes = m.master_work_space_bytes;
    void* grown =
        catia_realloc(m.master_work_space, static_cast<size_t>(old_bytes) + VIEW_SLOT_BYTES);
    if (grown == nullptr) return -1;
    unsigned char* r = static_cast<unsigned char*>(grown);
    m.master_work_space = r;
    const int first = list + CATIA_SUBRECORD_HEADER_BYTES;
    const int list_end = list + static_cast<int>(subrecord_bytes_at(r, list));
    // The elements of the list move up one slot, renumbered; what follows
    // the list moves unchanged.
    std::memmove(r + first + VIEW_SLOT_BYTES, r + first, static_cast<size_t>(old_bytes - first));
    // The open slot holds no view until the master record builder fills it.
    std::memset(r + first, 0, VIEW_SLOT_BYTES);
    for (int e = first; e + VIEW_SLOT_BYTES <= list_end; e += VIEW_SLOT_BYTES) {
        const int moved = e + VIEW_SLOT_BYTES;
        const int number = static_cast<int16_t>(be16_at(r, moved));
        if (number > 0) put_be16_at(r, moved, number + 1);
    }
    put_be32_at(r, 4, be32_at(r, 4) + VIEW_SLOT_UNITS);
    put_be16_at(r, list + 6, (be16_at(r, list + 6) + VIEW_SLOT_UNITS) & 0xFFFF);
    m.master_work_space_bytes = old_bytes + VIEW_SLOT_BYTES;
    return CATIA_OK;
}
