// The Index entries of the master records and of the default draw-symbol record.
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/master_records.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

// The base bit 0x01 and the pick bits 0x22, without the show bits 0x44.
constexpr int HIDDEN_AXIS_FLAGS = 0x23; // pickable, not shown
// Exactly 1, the value that later show and colour requests leave alone.
constexpr int VIEW_FLAGS = 0x01;
constexpr int VIEW_THICKNESS_CODE = 0x82;
// Line style 3 by the style formula: (3 - 1) × 16 = 0x20.
constexpr int VIEW_STYLE_CODE = 0x20;

// How an entry joins its element address list.
enum Join { JOIN_HEAD, JOIN_ADD, JOIN_ADD_IGNORED };

// units has to agree with extra_count: 5 without extra pointers, 6 with one or two, because a
// single pointer is followed by a zero word.
struct Master_Entry {
    int units;
    int type, subtype;
    uint32_t back, forward; // the ring pointers as first written (the close relinks them)
    int extra_count;
    uint32_t extras[2];
    // Index into the output model's address lists.
    int row;
    Join join;
};

// By IRA slot. The ring pointers name the fixed entry addresses 1, 6, 11,
// 17, 22, 28, 34, 39, 44; only the tag 7 of the master work space's forward
// pointer survives the close.
constexpr Master_Entry master_entries[CATIA_IRA_SOLIDE_CHAIN] = {
    {5, 0, 32, 44, 6, 0, {0, 0}, CATIA_LIST_ROOT, JOIN_HEAD},
    {5, 202, 0, 1, 44, 0, {0, 0}, CATIA_LIST_ROOT, JOIN_ADD},
    {6,
     0,
     35,
     39,
     0x07000022,
     2,
     {0x7A00001C, 0x7A00001C},
     CATIA_LIST_MASTER_WORK_SPACE,
     JOIN_HEAD},
    {5, 0, 161, 22, 22, 0, {0, 0}, CATIA_LIST_DRAFTS, JOIN_HEAD},
    {6, 30, 128, 17, 17, 1, {0x5000000B, 0}, CATIA_LIST_DRAFTS, JOIN_ADD},
    {6, 0, 128, 0, 0, 2, {0x7A00000B, 0x7A00000B}, CATIA_LIST_SET, JOIN_HEAD},
    {5, 8, 131, 11, 39, 0, {0, 0}, CATIA_LIST_MASTER_WORK_SPACE, JOIN_ADD},
    {5, 83, 129, 34, 11, 0, {0, 0}, CATIA_LIST_MASTER_WORK_SPACE, JOIN_ADD_IGNORED},
    {5, 201, 0, 6, 1, 0, {0, 0}, CATIA_LIST_ROOT, JOIN_ADD},
};

// Not tied to an IRA slot. Its ring pointers start as 0.
constexpr Master_Entry draw_symbol_entry = {
    5, 0, 38, 0, 0, 0, {0, 0}, CATIA_LIST_DRAW_SYMBOLS, JOIN_ADD};

// Fields not set here keep the frame's defaults: layer 0, shown and pickable, thickness code 2.
// The frame points at the extras inside e, so e must outlive it; the constant tables do.
Catia_Entry_Frame frame_of(const Master_Entry& e)
{
    Catia_Entry_Frame f;
    f.units = e.units;
    f.type = e.type;
    f.subtype = e.subtype;
    f.back = e.back;
    f.forward = e.forward;
    f.extra_count = e.extra_count;
    f.extras = e.extras;
    return f;
}

// Puts the entry's address into its list; the status the builder returns.
int join_list(const Master_Entry& e)
{
    // Still the address of the entry just built, so this must run before the T5 counter moves on.
    const int32_t address = catia_output_model.t5_counter;
    if (e.join == JOIN_HEAD) {
        Catia_Address_List& list = catia_output_model.lists[e.row];
        // A head is written over the slot at the list's last index, and that index does not move;
        // members go through add_element_address_catia instead.
        list.entries[list.last] = address;
        return CATIA_OK;
    }
    const int status = add_element_address_catia(e.row, address);
    // A failure to join is dropped for the one table entry marked so, the type 83 one; the others
    // report it.
    return e.join == JOIN_ADD_IGNORED ? CATIA_OK : status;
}

// On a lack of memory *entry is null and no list is touched. If only the joining fails, *entry is
// still set beside the error status, so a caller must free it in that case too.
int make_entry(const Master_Entry& e, const Catia_Entry_Frame& frame, unsigned char** entry,
               int record_size, int no_memory = CATIA_ENTRY_NO_MEMORY)
{
    *entry = new_index_entry_catia(frame, record_size);
    if (*entry == nullptr) return no_memory;
    return join_list(e);
}

int make_master_entry(int slot, unsigned char** entry, int record_size)
{
    const Master_Entry& e = master_entries[slot];
    return make_entry(e, frame_of(e), entry, record_size);
}

// The number of the view and misc 2 entries: the start part's own (drafting
// off), else 1.
int number_of(int slot, int32_t* start_part_address)
{
    // A negative result means that there is no number to take over. A stored 0 is a real number
    // and is kept.
    const int number = start_part_master_number_catia(slot, start_part_address);
    return number >= 0 ? number : 1;
}

} // namespace

int make_root_index_entry_catia(unsigned char** entry, int record_size)
{
    return make_master_entry(CATIA_IRA_ROOT, entry, record_size);
}

int make_misc1_index_entry_catia(unsigned char** entry, int record_size)
{
    return make_master_entry(CATIA_IRA_MISC1, entry, record_size);
}

int make_master_work_space_index_entry_catia(unsigned char** entry, int record_size)
{
    const Master_Entry& e = master_entries[CATIA_IRA_MASTER_WORK_SPACE];
    Catia_Entry_Frame f = frame_of(e);
    // The record is held in the output model instead of being handed to the caller, so the T3
    // counter would not be its address here.
    f.no_data_address = true;
    return make_entry(e, f, entry, record_size);
}

int make_draft_index_entry_catia(unsigned char** entry, int record_size)
{
    return make_master_entry(CATIA_IRA_DRAFT, entry, record_size);
}

// *start_part_address tells the caller which start part entry the number came from; it stays 0
// when the number is the default 1.
int make_view_index_entry_catia(unsigned char** entry, int record_size, int32_t* start_part_address)
{
    Catia_Output_Model& m = catia_output_model;
    *start_part_address = 0;
    const Master_Entry& e = master_entries[CATIA_IRA_VIEW];
    Catia_Entry_Frame f = frame_of(e);
    f.flags = VIEW_FLAGS;
    f.thickness_code = VIEW_THICKNESS_CODE;
    f.style_code = VIEW_STYLE_CODE;
    // Must come before make_entry, which writes the number into the entry's bytes 6-7.
    f.number = number_of(CATIA_IRA_VIEW, start_part_address);
    const int status = make_entry(e, f, entry, record_size);
    // Without an entry there is no view: neither the pair nor the current view is changed.
    if (*entry == nullptr) return status;
    // Pairs the view's Data record address in T3 with its number.
    const int pair = add_view_pair_catia(m.t3_counter, f.number);
    // The current view is set even when the list or the pair reported a failure, since the entry
    // exists by now.
    m.current_view_number = f.number;
    m.current_view_entry = m.t5_counter;
    m.current_view_element = m.t3_counter;
    // When both fail, the list's status is the one returned.
    return status != CATIA_OK ? status : pair;
}

int make_set_index_entry_catia(unsigned char** entry, int record_size)
{
    return make_master_entry(CATIA_IRA_SET, entry, record_size);
}

int make_axis_index_entry_catia(unsigned char** entry, int record_size)
{
    static const char* const axis_prefixes[2] = {"AXI", "*AXS"};
    const Master_Entry& e = master_entries[CATIA_IRA_AXIS];
    Catia_Entry_Frame f = frame_of(e);
    // With the axis switched off by its no-show setting, the entry is still made and can be
    // picked; only the show bits are missing.
    if (catia_noshow_value(axis_prefixes, 2) == CATIA_NOSHOW_OFF) f.flags = HIDDEN_AXIS_FLAGS;
    return make_entry(e, f, entry, record_size);
}

int make_misc2_index_entry_catia(unsigned char** entry, int record_size)
{
    const Master_Entry& e = master_entries[CATIA_IRA_MISC2];
    Catia_Entry_Frame f = frame_of(e);
    // Needed only for the call: unlike the view, the address found is not passed on.
    int32_t start_part_address = 0;
    f.number = number_of(CATIA_IRA_MISC2, &start_part_address);
    return make_entry(e, f, entry, record_size);
}

int make_display_index_entry_catia(unsigned char** entry, int record_size)
{
    const Master_Entry& e = master_entries[CATIA_IRA_DISPLAY];
    // A lack of memory is reported here with the Data record's code, not the entry code that the
    // other builders use.
    return make_entry(e, frame_of(e), entry, record_size, CATIA_RECORD_NO_MEMORY);
}

int make_draw_symbol_index_entry_catia(unsigned char** entry, int record_size)
{
    return make_entry(draw_symbol_entry, frame_of(draw_symbol_entry), entry, record_size);
}
