/*
 * Makes a registered view the current one, and walks a table of views to ask that erased entities
 * be hidden in them. A switch looks the view up in the registry, reads the Index addresses of the
 * old and new views from T3, rewrites their marks in T5 and only then updates the current-view
 * fields of catia_output_model. The walk repeats this for each row before handing that view's
 * erased entities to the no-show interface. A switch needs a readable old view as well, because
 * its mark is cleared first.
 */
#include "catia4/write/drafting/current_view.h"

#include <cstdio>

#include "catia4/read/model/queries.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/tgid_map.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"

namespace {

constexpr int SWITCH_UNREAD = -3;
constexpr int SWITCH_UNWRITTEN = -4;
constexpr int NO_SHOW_MODE = 0;

// The Index address of a view (word 0 of its Data record); false when unread.
bool entry_of_view(int32_t view, uint32_t* entry)
{
    return read_host_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3),
                                catia_word_address(view, 0), entry) == 0;
}

// Sets bytes 4-5 of the entry at the address to the view type and the mark.
int mark_entry(uint32_t entry, int mark)
{
    FILE* t5 = catia_stream(CATIA_T5);
    const char* path = catia_stream_path(CATIA_T5);
    const int64_t word = catia_word_address(entry, 4);
    uint32_t value = 0;
    if (read_host_word_catia(t5, path, word, &value) != 0) return SWITCH_UNREAD;
    // Only the upper two bytes change and the low half is kept. With type 30 and mark 128,
    // 0x1E000007 becomes 0x1E800007.
    value = (uint32_t(CATIA_TYPE_VIEW) << 24) | (uint32_t(mark) << 16) | (value & 0xFFFFu);
    return write_host_word_catia(t5, path, word, value) == 0 ? 0 : SWITCH_UNWRITTEN;
}

// The no-show of one element in the current view: the interface leaves it
// as it is; a refusal is reported and the walk goes on.
void no_show(int mnum, int gco_id, int jele)
{
    int mode = NO_SHOW_MODE, status = 0;
    is_detail_external_stub(&mnum, &jele, &mode, &status);
    // Without a progress file a refusal passes silently; the caller gets no status either way.
    if (status == 0 || progress_log.progress_file == nullptr) return;
    FILE* f = progress_log.progress_file;
    if (status == CATIA_NOSHOW_NOT_IN_PLANE)
        std::fprintf(f, "Warning element not in current background plane\n");
    else if (status == CATIA_NOSHOW_NOT_IN_WORKSPACE)
        std::fprintf(f, "Warning element not in current workspace\n");
    else
        std::fprintf(f, "ERROR : %d no show error on element id %d jele %i\n", status, gco_id,
                     jele);
}

} // namespace

int find_view_pair_catia(int32_t view_element)
{
    const Catia_Output_Model& m = catia_output_model;
    for (int i = 0; i < m.view_pairs; ++i)
        if (m.view_table[i].data_address == view_element) return i;
    return -1;
}

int switch_current_view_catia(int32_t old_view, int32_t new_view, int32_t* new_entry)
{
    uint32_t old_entry = 0, entry = 0;
    // Both addresses are read before either mark is written, so an unreadable view leaves T5 as it
    // was.
    if (!entry_of_view(old_view, &old_entry) || !entry_of_view(new_view, &entry))
        return SWITCH_UNREAD;
    *new_entry = static_cast<int32_t>(entry);
    // Clearing comes first, so switching to the view that is already current still ends with it
    // marked. If the second write fails, neither view is marked.
    int status = mark_entry(old_entry, CATIA_SUBTYPE_VIEW_NEW_PLANE);
    if (status != 0) return status;
    return mark_entry(entry, CATIA_SUBTYPE_VIEW_CURRENT);
}

void set_current_view_catia(const int32_t* view_element, int* status)
{
    *status = CATIA_DRAFTING_OK;
    const int pair = find_view_pair_catia(*view_element);
    if (pair < 0) {
        *status = CATIA_NOT_A_VIEW;
        return;
    }
    Catia_Output_Model& m = catia_output_model;
    int32_t entry = 0;
    if (switch_current_view_catia(m.current_view_element, *view_element, &entry) != 0) {
        *status = CATIA_NOT_A_VIEW;
        return;
    }
    // Reached only after both marks are written, so the three fields change together and a failed
    // switch leaves them on the old view.
    m.current_view_element = *view_element;
    m.current_view_number = m.view_table[pair].view_number;
    m.current_view_entry = entry;
}

int view_display(int mnum, const GCO_Data* slots, const Drawing_View_Entry* table, int n, int count)
{
    // Rows count from 1. The switch comes before the look at the attributes, so a view with
    // nothing erased still becomes current.
    for (int w = 1; w <= n; ++w) {
        int status = 0;
        set_current_view_catia(&table[w].view_element, &status);
        if (status != 0) {
            if (progress_log.progress_file != nullptr)
                std::fprintf(progress_log.progress_file,
                             "ERROR : %d changing view in view_display\n", status);
            trace_cat_error(&status);
            return status;
        }
        const GCO_Attributes* erased = slots[table[w].gco_id].attributes;
        if (erased == nullptr) continue; // no row can erase anything
        for (int k = 0; k < count; ++k) {
            if (is_ent_erased_in_view(erased, k) == 0) continue;
            const int jele = get_tgid_jele(slots[k].tg_id);
            // An entity without a positive element number has nothing in the model to hide.
            if (jele > 0) no_show(mnum, k, jele);
        }
    }
    return 0;
}
