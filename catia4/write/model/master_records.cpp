#include "catia4/write/model/master_records.h"

#include <cstdlib>

#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

using Record_Builder = int (*)(unsigned char** record, int* size);
using Entry_Builder = int (*)(unsigned char** entry, int record_size);

// The start part view entry whose number the view entry took.
int32_t view_source = 0;

int make_view_entry(unsigned char** entry, int record_size)
{
    return make_view_index_entry_catia(entry, record_size, &view_source);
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

// The slot's record from the start part when it gives one, else built.
int make_record(const Master_Step& step, int slot, unsigned char** record, int* size)
{
    if (slot >= 0 && master_record_from_start_part_catia(slot)) {
        const int status = copy_master_record_catia(slot, record, size);
        if (status != CATIA_MASTER_NOT_COPIED) return status;
    }
    return step.record(record, size);
}

// Builds a record and its entry and appends them (a held record only its
// entry). The IRA slot (-1: none) takes the entry's address. The first
// positive code, else 0.
int write_record_pair(FILE* t3, FILE* t5, const Master_Step& step, int slot)
{
    Catia_Output_Model& m = catia_output_model;
    unsigned char* record = nullptr;
    unsigned char* entry = nullptr;
    int size = 0;
    int status = make_record(step, slot, &record, &size);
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
    m.draw_symbol_addresses.clear();
    const bool copying = start_part_loaded();
    Catia_Address_Map map;
    for (int slot = 0; slot < CATIA_IRA_SOLIDE_CHAIN; ++slot) {
        view_source = 0;
        const int status = write_record_pair(t3, t5, master_steps[slot], slot);
        if (status > 0) return status + CATIA_MASTER_BASE + CATIA_MASTER_STEP * slot;
        // Address 0 is no entry: a null pointer must not map to the view.
        if (copying && slot == CATIA_IRA_VIEW && view_source > 0)
            add_address_pair_catia(map, view_source, m.ira[CATIA_IRA_VIEW]);
    }
    if (copying) {
        const int status = copy_start_part_chains_catia(t3, t5, map);
        if (status != CATIA_OK) return status;
    }
    // Symbols of named entities are draw symbols too: the close numbers the
    // head of their ring, which must then be this record and not a symbol.
    const bool symbols = catia_write_settings.draw_symbols != 0 || catia_write_settings.draw_nfigs;
    if (symbols && m.draw_symbol_addresses.empty()) {
        const Master_Step draw_symbol = {make_draw_symbol_record_catia,
                                         make_draw_symbol_index_entry_catia};
        const int status = write_record_pair(t3, t5, draw_symbol, -1);
        if (status > 0) return status + CATIA_DRAW_SYMBOL_BASE;
    }
    return CATIA_OK;
}
