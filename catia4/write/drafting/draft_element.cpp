/*
 * Creates a draft together with its main view, each as a data record plus an index entry, and
 * later rewrites a stamp inside the newest draft's record on file. create_draft_catia runs the
 * steps: a free name, the record, the entry made from the record's size, the append, then the same
 * for the view. The builders advance counters and lists in the shared catia_output_model, so their
 * order matters. Draft addresses are listed negated, which is how latest_draft_catia finds them
 * again.
 */
#include "catia4/write/drafting/draft_element.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/start_part.h"
#include "runtime/messages.h"

namespace {

constexpr int DRAFT_FIXED_BYTES = 40;
constexpr int DRAFT_ENTRY_FLAGS = 103;
constexpr int SHORT_SUFFIX_DIGITS = 2;
// A counter this large means no name is left within 16 characters.
constexpr int LAST_SUFFIX = 9999999;

// The test is on the prefix: a used DRAFT_01 blocks the candidate DRAFT, while a used DRAFT does
// not block DRAFT_01. An empty candidate therefore clashes as soon as one name is in use.
bool clashes(const std::string& candidate)
{
    for (const std::string& used : catia_output_model.draft_names)
        if (used.compare(0, candidate.size(), candidate) == 0) return true;
    return false;
}

// The main view of a draft: identity axes, the box +-10 model dimensions,
// on the first registered view's plane and current at once.
int append_main_view(int32_t* main_view)
{
    clear_pending_view_name_catia();
    int length = 0;
    char ident[CATIA_PENDING_NAME_BYTES + 1] = {};
    if (make_view_ident_catia(&length, ident) != 0) return CATIA_DRAFTING_RECORD_FAILED;
    // The box limits scale with the model dimension: at 25.4 the last four values of r become
    // -254, 254, -254 and 254.
    const double ten_m = 10.0 * catia_output_model.model_dimension;
    Catia_View_Parameters p;
    const double r[CATIA_VIEW_PARAMETERS] = {0, 1, 0,      0,     1,      0,    0,
                                             1, 0, -ten_m, ten_m, -ten_m, ten_m};
    std::memcpy(p.r, r, sizeof r);
    unsigned char *record = nullptr, *entry = nullptr;
    int bytes = 0, plane = -1;
    if (build_view_data_record_catia(length, ident, p, &record, &bytes) != 0 ||
        build_view_index_entry_catia(bytes, &plane, main_view, &entry) != 0) {
        std::free(record);
        std::free(entry);
        return CATIA_DRAFTING_RECORD_FAILED;
    }
    return append_drafting_element_catia(record, entry);
}

} // namespace

bool free_draft_name_catia(const char* name, int name_length, char out[CATIA_DRAFT_NAME_MAX + 1])
{
    const int n = std::min(std::max(name_length, 0), CATIA_DRAFT_NAME_MAX);
    const std::string given(name, strnlen(name, static_cast<size_t>(n)));
    std::string candidate = given;
    for (int counter = 0; clashes(candidate); ++counter) {
        if (counter > LAST_SUFFIX) return false;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%0*d", SHORT_SUFFIX_DIGITS, counter);
        // The base shrinks as the suffix grows: for a 16-character name _00 leaves room for 13
        // characters, _100 for 12 and _1000 for 11. It is cut from the given name each round, so
        // suffixes do not pile up.
        const int room = CATIA_DRAFT_NAME_MAX - static_cast<int>(std::strlen(suffix));
        const int base = std::min({static_cast<int>(given.size()), CATIA_DRAFT_RENAME_BASE, room});
        candidate = given.substr(0, static_cast<size_t>(base)) + suffix;
    }
    if (candidate != given)
        print_warn_message("Warning: Draft \"%s\" has been used renamed to \"%s\"", given.c_str(),
                           candidate.c_str());
    std::memcpy(out, candidate.c_str(), candidate.size() + 1);
    return true;
}

int build_draft_data_record_catia(int name_length, const char* name, unsigned char** record,
                                  int* bytes)
{
    Catia_Output_Model& m = catia_output_model;
    *record = nullptr;
    char final_name[CATIA_DRAFT_NAME_MAX + 1];
    if (!free_draft_name_catia(name, name_length, final_name)) return -1;
    // Rounded up to whole 8-byte units: a 5-character name gives 8, so the record has 48 bytes and
    // its head gets 8 / 8 + 5 = 6 units. An empty name gives 0 and 40 bytes.
    const int l = (static_cast<int>(std::strlen(final_name)) + 7) / 8 * 8;
    *bytes = l + DRAFT_FIXED_BYTES;
    unsigned char* r = *record =
        static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(*bytes), 1));
    if (r == nullptr) return -1;
    put_record_head(r, m.t5_counter, l / 8 + 5, CATIA_RECORD_FLAG_PLAIN, 2, m.record_number++);
    put_subrecord_header(r, 16, 1, CATIA_SUB_IDENT, l / 8 + 1);
    put_text_at(r, 24, final_name, l, m.mainframe);
    put_subrecord_header(r, 24 + l, 2, CATIA_SUB_DRAFT_STAMP, 2);
    ++m.kind_counters[CATIA_DRAFTS];
    return 0;
}

int build_draft_index_entry_catia(int record_bytes, int32_t* draft, unsigned char** entry)
{
    const Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame f;
    f.type = CATIA_TYPE_DRAFT;
    f.subtype = start_part_loaded() ? CATIA_SUBTYPE_DRAFT_WITH_START_PART : CATIA_SUBTYPE_DRAFT;
    f.layer = m.current_layer;
    f.flags = DRAFT_ENTRY_FLAGS;
    *entry = new_index_entry_catia(f, record_bytes);
    if (*entry == nullptr) return -1;
    *draft = m.t3_counter;
    // The negative sign marks a draft among the list's entries; latest_draft_catia looks for it
    // and would pass over a positive address.
    return add_element_address_catia(CATIA_LIST_DRAFTS, -m.t5_counter);
}

int32_t latest_draft_catia()
{
    const Catia_Address_List& list = catia_output_model.lists[CATIA_LIST_DRAFTS];
    for (int i = list.last; i >= 0; --i)
        if (list.entries[i] < 0) return -list.entries[i];
    return 0;
}

int stamp_latest_draft_catia(int32_t draft_entry)
{
    if (draft_entry <= 0) return 0;
    FILE* t3 = catia_stream(CATIA_T3);
    FILE* t5 = catia_stream(CATIA_T5);
    uint32_t data = 0, length = 0;
    // Addresses count two-byte units, hence the doubling, done in 64 bits so that a large address
    // does not overflow. Entry address 100 puts the word read here at byte 204; it holds the
    // address of the draft's data record.
    if (read_host_word_catia(t5, catia_stream_path(CATIA_T5), 2 * int64_t(draft_entry) + 4,
                             &data) != 0)
        return -2;
    const int64_t d = data;
    if (read_host_word_catia(t3, catia_stream_path(CATIA_T3), 2 * d + 4, &length) != 0) return -3;
    const int64_t at = 2 * d + 2 * int64_t(length) + 5;
    const uint32_t serial = static_cast<uint32_t>(catia_output_model.record_number);
    return write_host_word_catia(t3, catia_stream_path(CATIA_T3), at, serial) == 0 ? 0 : -4;
}

void create_draft_catia(const int* name_length, const char* name, int32_t* draft,
                        int32_t* main_view, int* status)
{
    *status = CATIA_DRAFTING_OK;
    Catia_Output_Model& m = catia_output_model;
    unsigned char *record = nullptr, *entry = nullptr;
    int bytes = 0;
    int32_t element = 0;
    // The entry needs the byte count of the record, so the record comes first. If the entry fails,
    // both buffers are freed, but the record number and the draft counter have already advanced.
    if (build_draft_data_record_catia(*name_length, name, &record, &bytes) != 0 ||
        build_draft_index_entry_catia(bytes, &element, &entry) != 0) {
        std::free(record);
        std::free(entry);
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    // Taken before the append, from the same counter that was registered negated in the draft
    // list. With a start part loaded, current_draft is left alone.
    if (!start_part_loaded()) m.current_draft = m.t5_counter;
    *status = append_drafting_element_catia(record, entry);
    if (*status != 0) return;
    int32_t view = 0;
    *status = append_main_view(&view);
    if (*status != 0) return;
    *draft = element;
    *main_view = view;
}
