// The master Data records taken from a start part: its records with their
// addresses and numbers renewed, the identification of the model root
// record made this run's, and the settings the root and display records
// carry handed to the run.
#include <cstdlib>
#include <cstring>

#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/master_records.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

namespace {

enum {
    SUB_DISPLAY = 46,
    SUB_DRAW_DISPLAY = 47,
    SUB_DISPLAY_VIEW = 107,
    SUB_IDENTIFICATION = 117,
};
// What a sub-record must hold for the fields taken from or put into it.
enum {
    IDENTIFICATION_BYTES = 32, // user name at 8, date stamp at 18
    DISPLAY_BYTES = 24,        // settings bytes 8-23
    DRAW_DISPLAY_BYTES = 13,   // settings bytes 9-12
    DISPLAY_VIEW_BYTES = 80,   // the zoom at 28, the centre at 68
};
enum { USER_NAME_BYTE = 8, DATE_STAMP_BYTE = 18 };
// The default view of a display record: its modes, zoom and centre.
constexpr int view_modes[3] = {257, 265, 2561};
enum { VIEW_MODES_BYTE = 16, VIEW_ZOOM_BYTE = 28, VIEW_CENTRE_BYTE = 68 };

// The numbers the default records carry, by slot.
constexpr int32_t default_record_numbers[CATIA_IRA_SOLIDE_CHAIN] = {1, 1, 2, 3, 1, 1, 2, 3, 2};

bool mainframe()
{
    return catia_output_model.mainframe;
}

// The identification texts become this run's; the settings of sub-records
// 46 and 47 the run's settings.
void renew_root_record(unsigned char* r, int bytes)
{
    const Catia_Output_Model& m = catia_output_model;
    walk_subrecords(r, bytes, subrecord_count_of(r), [&](int at, int n) {
        const int type = subrecord_type_at(r, at);
        if (type == SUB_IDENTIFICATION && n >= IDENTIFICATION_BYTES) {
            put_text_at(r, at + USER_NAME_BYTE, m.user_name, CATIA_USER_NAME_BYTES, mainframe());
            put_text_at(r, at + DATE_STAMP_BYTE, m.date_stamp_plain, CATIA_DATE_STAMP_BYTES,
                        mainframe());
        } else if (type == SUB_DISPLAY && n >= DISPLAY_BYTES) {
            take_display_subrecord_catia(r + at);
        } else if (type == SUB_DRAW_DISPLAY && n >= DRAW_DISPLAY_BYTES) {
            take_draw_display_subrecord_catia(r + at);
        }
        return false;
    });
}

double single_at(const unsigned char* r, int byte)
{
    return mainframe() ? ibm_to_ieee_single(r + byte) : read_be_float(r + byte);
}

// The default view's zoom and centre from the first view sub-record of its
// modes: the zoom as stored, which the built record writes as 1.22 × Z.
void take_display_view(const unsigned char* r, int bytes)
{
    const int at = walk_subrecords(r, bytes, subrecord_count_of(r), [&](int s, int n) {
        return subrecord_type_at(r, s) == SUB_DISPLAY_VIEW && n >= DISPLAY_VIEW_BYTES &&
               be16_at(r, s + VIEW_MODES_BYTE) == view_modes[0] &&
               be16_at(r, s + VIEW_MODES_BYTE + 2) == view_modes[1] &&
               be16_at(r, s + VIEW_MODES_BYTE + 4) == view_modes[2];
    });
    if (at < 0) return;
    Catia_Output_Model& m = catia_output_model;
    m.view_zoom = single_at(r, at + VIEW_ZOOM_BYTE);
    for (int i = 0; i < 3; ++i) m.view_centre[i] = single_at(r, at + VIEW_CENTRE_BYTE + 4 * i);
}

} // namespace

bool master_record_from_start_part_catia(int slot)
{
    if (!start_part_loaded()) return false;
    switch (slot) {
    case CATIA_IRA_ROOT:
    case CATIA_IRA_MISC1:
    case CATIA_IRA_MASTER_WORK_SPACE:
    case CATIA_IRA_DRAFT:
    case CATIA_IRA_SET:
    case CATIA_IRA_DISPLAY: return true;
    case CATIA_IRA_VIEW: return !catia_drafting_on();
    default: return false;
    }
}

int copy_master_record_catia(int slot, unsigned char** record, int* size)
{
    const Start_Part_Bytes read = read_start_part_ira_record(slot);
    if (read.empty()) return CATIA_MASTER_NOT_COPIED;
    const int bytes = static_cast<int>(read.size());
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(1, read.size()));
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    std::memcpy(r, read.data(), read.size());
    Catia_Output_Model& m = catia_output_model;
    put_be32_at(r, 0, static_cast<uint32_t>(m.t5_counter));
    put_be32_at(r, 12, static_cast<uint32_t>(default_record_numbers[slot]));
    *record = r;
    *size = bytes;
    if (slot == CATIA_IRA_ROOT) renew_root_record(r, bytes);
    if (slot == CATIA_IRA_DISPLAY) take_display_view(r, bytes);
    if (slot == CATIA_IRA_MASTER_WORK_SPACE) {
        std::free(m.master_work_space);
        m.master_work_space = r;
        m.master_work_space_bytes = bytes;
        m.view_list_position = 0;
        *record = nullptr;
        // A slot that cannot be opened leaves the record as read.
        insert_first_view_slot_catia();
        if (catia_drafting_on()) put_first_view_slot_catia();
        *size = m.master_work_space_bytes;
    }
    return CATIA_OK;
}

int start_part_master_number_catia(int slot, int32_t* address)
{
    *address = 0;
    if (!start_part_loaded() || catia_drafting_on()) return -1;
    const Start_Part_Bytes entry = read_start_part_ira_entry(slot);
    if (entry.empty()) return -1;
    *address = start_part_ira(slot);
    return be16_at(entry.data(), 6);
}
