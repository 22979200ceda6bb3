#include "catia4/write/model/master_records.h"

#include <cstdlib>

#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

using Record_Builder = int (*)(unsigned char** record, int* size);
using Entry_Builder = int (*)(unsigned char** entry, int record_size);

int make_view_entry(unsigned char** entry, int record_size)
{
    int32_t start_part_address = 0;
    return make_view_index_entry_catia(entry, record_size, &start_part_address);
}

// The held master work space record is built into the writer state.
int make_held_master_work_space(unsigned char** record, int* size)
{
    *record = nullptr;
    return make_master_work_space_record_catia(size);
}

struct Master_Step {
    Record_Builder record;
    Entry_Builder entry;
};

// By IRA slot, in the order written.
const Master_Step master_steps[CATIA_IRA_SOLIDE_CHAIN] = {
    {make_root_record_catia, make_root_index_entry_catia},
    {make_misc1_record_catia, make_misc1_index_entry_catia},
    {make_held_master_work_space, make_master_work_space_index_entry_catia},
    {make_draft_record_catia, make_draft_index_entry_catia},
    {make_view_record_catia, make_view_entry},
    {make_set_record_catia, make_set_index_entry_catia},
    {make_axis_record_catia, make_axis_index_entry_catia},
    {make_misc2_record_catia, make_misc2_index_entry_catia},
    {make_display_record_catia, make_display_index_entry_catia},
};

// Builds a record and its entry and appends them (a held record only its
// entry). The IRA slot (-1: none) takes the entry's address. The first
// positive code, else 0.
int write_record_pair(FILE* t3, FILE* t5, const Master_Step& step, int slot)
{
    Catia_Output_Model& m = catia_output_model;
    unsigned char* record = nullptr;
    unsigned char* entry = nullptr;
    int size = 0;
    int status = step.record(&record, &size);
    if (status > 0) return status;
    status = step.entry(&entry, size);
    if (status <= 0) {
        status = CATIA_OK;
        if (slot >= 0) m.ira[slot] = m.t5_counter;
        if (slot == CATIA_IRA_MISC1) m.misc1_address = m.t3_counter;
        if (record != nullptr) status = put_long_record_catia(t3, record);
        if (status == CATIA_OK) status = put_short_record_catia(t5, entry);
    }
    std::free(record);
    std::free(entry);
    return status;
}

} // namespace

int write_master_records_catia(FILE* t3, FILE* t5)
{
    Catia_Output_Model& m = catia_output_model;
    m.active_standard = -1;
    for (int slot = 0; slot < CATIA_IRA_SOLIDE_CHAIN; ++slot) {
        const int status = write_record_pair(t3, t5, master_steps[slot], slot);
        if (status > 0) return status + CATIA_MASTER_BASE + CATIA_MASTER_STEP * slot;
    }
    if (catia_write_settings.draw_symbols != 0 && m.draw_symbol_addresses.empty()) {
        const Master_Step draw_symbol = {make_draw_symbol_record_catia,
                                         make_draw_symbol_index_entry_catia};
        const int status = write_record_pair(t3, t5, draw_symbol, -1);
        if (status > 0) return status + CATIA_DRAW_SYMBOL_BASE;
    }
    return CATIA_OK;
}
