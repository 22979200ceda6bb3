#include "catia4/write/model/dim_std.h"

#include <cstring>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "runtime/messages.h"

namespace {

constexpr int DRAFTING_MASTER_TYPE = 202;
enum { SUBTYPE_2DP = 1, SUBTYPE_DIM_STD = 2 };
// Ring pointers as first written: between the display record and misc 1.
constexpr uint32_t FIRST_BACK = 44;
constexpr uint32_t FIRST_FORWARD = 6;
constexpr uint32_t COPIED_DIM_STD_NUMBER = 1;
// A draw-symbol record's first sub-record, and the number word behind it.
constexpr int FIRST_SUBRECORD_BYTE = 16;
constexpr int NUMBER_WORD_AFTER = 12; // header of the second sub-record, then its word

unsigned char* new_image(int bytes)
{
    return static_cast<unsigned char*>(catia_calloc(1, static_cast<size_t>(bytes)));
}

// Stamps word 0 (the T5 counter) and word 3 (the record number counter,
// which rises).
void stamp(unsigned char* record)
{
    Catia_Output_Model& m = catia_output_model;
    put_be32_at(record, 0, static_cast<uint32_t>(m.t5_counter));
    put_be32_at(record, 12, static_cast<uint32_t>(m.record_number++));
}

// The start part's DIM STD record: the first entry of type 202/2 met
// walking the root record's ring backwards. Empty when it is not to be
// copied, or cannot be found or read (then, unless no walk was made, the
// warning).
Start_Part_Bytes start_part_dim_std()
{
    if (catia_output_model.environment.dont_copy_dim_std || !start_part_loaded()) return {};
    const int32_t root = start_part_ira(CATIA_IRA_ROOT);
    const Start_Part_Bytes root_entry = read_start_part_ira_entry(CATIA_IRA_ROOT);
    if (root_entry.empty()) return {};
    Start_Part_Walk walk;
    walk.visit(root);
    int32_t found_pointer = 0;
    bool found = false;
    for (int32_t at = start_part_entry_previous(root_entry); at != root && walk.visit(at);) {
        const Start_Part_Bytes e = read_start_part_entry(at);
        if (e.empty()) break;
        int type = 0, subtype = 0;
        start_part_entry_type(e, &type, &subtype);
        if (type == DRAFTING_MASTER_TYPE && subtype == SUBTYPE_DIM_STD) {
            found = true;
            found_pointer = start_part_entry_data_address(e);
            break;
        }
        at = start_part_entry_previous(e);
    }
    if (!found || found_pointer == 0) {
        print_warn_message("Warn: Failed to locate DIM STD record\n");
        return {};
    }
    return read_start_part_record(static_cast<uint32_t>(found_pointer));
}

// A copy of the start part's record: word 0 the T5 counter, word 3 1; the
// record number counter is left as it is.
int copy_dim_std(const Start_Part_Bytes& copied, unsigned char** record, int* length)
{
    unsigned char* r = new_image(static_cast<int>(copied.size()));
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    std::memcpy(r, copied.data(), copied.size());
    put_be32_at(r, 0, static_cast<uint32_t>(catia_output_model.t5_counter));
    put_be32_at(r, 12, COPIED_DIM_STD_NUMBER);
    *record = r;
    *length = static_cast<int>(copied.size());
    return CATIA_OK;
}

int make_entry(int subtype, unsigned char** entry, int record_length)
{
    Catia_Entry_Frame f;
    f.type = DRAFTING_MASTER_TYPE;
    f.subtype = subtype;
    f.back = FIRST_BACK;
    f.forward = FIRST_FORWARD;
    *entry = new_index_entry_catia(f, record_length);
    if (*entry == nullptr) return CATIA_ENTRY_NO_MEMORY;
    return add_element_address_catia(CATIA_LIST_ROOT, catia_output_model.t5_counter);
}

} // namespace

int make_dim_std_record_catia(unsigned char** record, int* length)
{
    const Start_Part_Bytes copied = start_part_dim_std();
    if (!copied.empty()) return copy_dim_std(copied, record, length);
    unsigned char* r = new_image(CATIA_DIM_STD_BYTES);
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    fill_dim_std_image_catia(r);
    stamp(r);
    *record = r;
    *length = CATIA_DIM_STD_BYTES;
    return CATIA_OK;
}

int make_dim_std_index_entry_catia(unsigned char** entry, int record_length)
{
    return make_entry(SUBTYPE_DIM_STD, entry, record_length);
}

int make_2dp_record_catia(unsigned char** record, int* length)
{
    unsigned char* r = new_image(CATIA_2DP_BYTES);
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    const Catia_Output_Model& m = catia_output_model;
    fill_2dp_image_catia(r, m.unit_factor, m.mainframe);
    stamp(r);
    *record = r;
    *length = CATIA_2DP_BYTES;
    return CATIA_OK;
}

int make_2dp_index_entry_catia(unsigned char** entry, int record_length)
{
    return make_entry(SUBTYPE_2DP, entry, record_length);
}

int put_symbol_record_number_catia()
{
    const Catia_Output_Model& m = catia_output_model;
    const Catia_Address_List& list = m.lists[CATIA_LIST_DRAW_SYMBOLS];
    if (list.last < 0) return CATIA_OK;
    const int32_t a = list.entries[0] < 0 ? -list.entries[0] : list.entries[0];
    uint32_t d = 0, c = 0;
    if (read_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                             catia_word_address(a, 20), &d) != 0)
        return CATIA_SYMBOL_ENTRY_UNREAD;
    FILE* t3 = catia_stream(CATIA_T3);
    const char* t3_path = catia_stream_path(CATIA_T3);
    // Word 2d+4: the length of the record's first sub-record.
    const int64_t first_length = catia_word_address(static_cast<int32_t>(d), 20);
    uint32_t units = 0;
    if (read_host_word_catia(t3, t3_path, catia_word_address(static_cast<int32_t>(d), 4), &units) !=
            0 ||
        read_host_word_catia(t3, t3_path, first_length, &c) != 0)
        return CATIA_SYMBOL_LENGTH_UNREAD;
    // A record copied from a start part may say anything: the number word
    // must lie inside the record, behind a first sub-record of some length.
    const int64_t c_bytes = 8 * static_cast<int64_t>(static_cast<int32_t>(c));
    if (c_bytes <= 0 ||
        FIRST_SUBRECORD_BYTE + c_bytes + NUMBER_WORD_AFTER > 8 * static_cast<int64_t>(units))
        return CATIA_SYMBOL_LENGTH_UNREAD;
    const int64_t number = first_length + 2 * static_cast<int64_t>(static_cast<int32_t>(c)) + 1;
    if (write_host_word_catia(t3, t3_path, number, static_cast<uint32_t>(m.record_number)) != 0)
        return CATIA_SYMBOL_NUMBER_UNWRITTEN;
    return CATIA_OK;
}
