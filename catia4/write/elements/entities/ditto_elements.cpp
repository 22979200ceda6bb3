/*
 * Writes dittos and chain headers, each as a Data record with an index entry, then rewrites words
 * of the owner's entry that already stands in T5. The two ditto entry points, one for a GCO ditto
 * and one for the identity placement, reduce their input to twelve values and share
 * wr_ditto_element_catia. Both kinds of element read the owner's count word first, write the new
 * element next and store the raised count last of these, so a full or unreadable owner is refused
 * before anything is appended. Addresses, record numbers and the last model chain header live in
 * the global catia_output_model, so the order of calls shapes the result.
 */
#include "catia4/write/elements/entities/ditto_elements.h"

#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/element_parts.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/store/structure_records.h"

std::string catia_pending_ditto_name;

namespace {

constexpr int DITTO_VALUES = 12;
constexpr int DITTO_FILL_BYTES = 32; // four fields of all ones after the values
// Counted in 8-byte units: 8 bytes of header, 12 values of 8 bytes and 32 fill bytes make 136
// bytes, which is 17 units. It must be changed together with the two constants above.
constexpr int DITTO_VALUE_UNITS = 17;
constexpr int DITTO_ENTRY_UNITS = 6;
constexpr int DITTO_TYPE = 28;
constexpr int DITTO_LAYER = 255;
constexpr int ENTRY_THICKNESS = 2;
constexpr int CHAIN_ENTRY_UNITS = 7;
constexpr int CHAIN_MODEL_SUBTYPE = 0x99;
constexpr int CHAIN_DETAIL_SUBTYPE = 0x19;
constexpr int CHAIN_RECORD_UNITS = 2;
constexpr int COUNT_BYTE = 32; // the owner's link count and member count
constexpr int FORWARD_LINK_BYTE = 40;
constexpr int BACK_LINK_BYTE = 44;
constexpr uint32_t MEMBER_COUNT_MAX = 0xFFFF;

const char* t5_path()
{
    return catia_stream_path(CATIA_T5);
}

// Reads the owner's count word and checks that one more member fits.
int read_member_count(int32_t owner, uint32_t* word)
{
    if (read_host_word_catia(catia_stream(CATIA_T5), t5_path(),
                             catia_word_address(owner, COUNT_BYTE), word) != 0)
        return CATIA_OWNER_UNREAD;
    // The member count is the low half of the word. Adding one to a full half would carry into the
    // upper half: 0x0003FFFF + 1 is 0x00040000.
    return (*word & MEMBER_COUNT_MAX) == MEMBER_COUNT_MAX ? static_cast<int>(CATIA_OWNER_COUNT_FULL)
                                                          : static_cast<int>(CATIA_OK);
}

int write_t5_word(int32_t address, int byte, uint32_t value, int code)
{
    return write_host_word_catia(catia_stream(CATIA_T5), t5_path(),
                                 catia_word_address(address, byte), value) == 0
               ? CATIA_OK
               : code;
}

// Takes the pending name if one is set and generates an identifier otherwise. The text is heap
// memory held by ident, which the caller releases with free_element_ident_catia.
int ditto_ident(Catia_Element_Ident* ident)
{
    const std::string& name = catia_pending_ditto_name;
    if (name.empty()) {
        const int status = make_element_ident_catia(CATIA_DITTOS, "*DIT", ident);
        return status == CATIA_IDENT_NOT_MADE ? CATIA_DITTO_NO_IDENT : status;
    }
    // Rounded up to whole 8-byte units and padded with blanks: 5 characters take 8 bytes, 16 take
    // 16 and 17 take 24. The extra byte allocated stays zero and ends the string.
    const int length = (static_cast<int>(name.size()) + 7) / 8 * 8;
    ident->text = static_cast<char*>(catia_calloc(static_cast<size_t>(length) + 1, 1));
    if (ident->text == nullptr) return CATIA_IDENT_NO_MEMORY;
    std::memset(ident->text, ' ', static_cast<size_t>(length));
    std::memcpy(ident->text, name.data(), name.size());
    ident->length = length;
    ++catia_output_model.kind_counters[CATIA_DITTOS];
    return CATIA_OK;
}

unsigned char* ditto_record(Catia_Element_Build* build, const Catia_Element_Ident& ident,
                            const double* values)
{
    // Two units of record head, the identifier with one unit of header, and the values: a
    // 16-character identifier gives 2 + 2 + 1 + 17 = 22 units. The identifier length must be a
    // multiple of 8, or the division would lose its tail.
    unsigned char* record = new_part_record_catia(
        build, 2 + ident.length / 8 + 1 + DITTO_VALUE_UNITS, CATIA_RECORD_FLAG_PLAIN, 2);
    if (record == nullptr) return nullptr;
    const int at = put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, ident);
    put_subrecord_header(record, at, 2, CATIA_SUB_VALUES, DITTO_VALUE_UNITS);
    std::memcpy(record + at + 8, values, 8 * DITTO_VALUES);
    // Begins 104 bytes into the sub-record, after header and values, and ends exactly at its byte
    // 136.
    std::memset(record + at + 8 + 8 * DITTO_VALUES, 0xFF, DITTO_FILL_BYTES);
    return record;
}

} // namespace

void wr_ditto_element_catia(const double values[12], int32_t detail_entry, int32_t* element,
                            int* status)
{
    // The values are converted in a local copy because the caller's array is const.
    double model[DITTO_VALUES];
    std::memcpy(model, values, sizeof model);
    model_element_values_catia(model, DITTO_VALUES);
    Catia_Element_Ident ident;
    *status = ditto_ident(&ident);
    uint32_t count = 0;
    if (*status == CATIA_OK) *status = read_member_count(detail_entry, &count);
    Catia_Element_Build build;
    // Started whatever the status is, since the release at the end of the function runs on failed
    // paths too.
    start_element_build_catia(&build);
    if (*status == CATIA_OK && ditto_record(&build, ident, model) == nullptr)
        *status = CATIA_RECORD_NO_MEMORY;
    if (*status == CATIA_OK) {
        const Catia_Display_Bytes display = element_display_bytes_catia(false);
        // Ties the ditto to the detail it places. The frame holds just a pointer to this local, so
        // it must stay in scope until the entry has been added.
        const uint32_t link = link_word_catia(0, detail_entry);
        Catia_Entry_Frame f;
        f.units = DITTO_ENTRY_UNITS;
        f.type = DITTO_TYPE;
        f.layer = DITTO_LAYER;
        f.flags = display.flags;
        f.colour_byte = display.colour;
        f.thickness_code = ENTRY_THICKNESS;
        f.extra_count = 1;
        f.extras = &link;
        *status = add_part_entry_catia(&build, f, CATIA_LIST_SET);
    }
    if (*status == CATIA_OK) *status = append_element_build_catia(&build);
    // The owner's count goes up after the append has succeeded, so a ditto that was not appended
    // is never counted. The whole word is written back, with its upper half as it was read.
    if (*status == CATIA_OK)
        *status = write_t5_word(detail_entry, COUNT_BYTE, count + 1, CATIA_WORD_UNWRITTEN);
    if (*status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    free_element_ident_catia(&ident);
}

int wr_ditto_catia(const GCO_Ditto* ditto, int32_t detail_entry, int32_t* element)
{
    double values[DITTO_VALUES];
    // The scale is folded into the matrix but not into the offset: an identity matrix with scale 2
    // stores 2 at positions 0, 4 and 8, and the translation stays as given.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) values[3 * r + c] = ditto->matrix.m[r][c] * ditto->scale;
    values[9] = ditto->offset.x;
    values[10] = ditto->offset.y;
    values[11] = ditto->offset.z;
    int status = CATIA_OK;
    wr_ditto_element_catia(values, detail_entry, element, &status);
    return status;
}

int wr_identity_ditto_catia(int32_t detail_entry, int32_t* element)
{
    const double values[DITTO_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int status = CATIA_OK;
    wr_ditto_element_catia(values, detail_entry, element, &status);
    return status;
}

// ---------------------------------------------------------------- chain header

unsigned char* build_empty_record_catia()
{
    // The head takes the current T5 counter as the entry's address, so no other entry may be
    // written to T5 between building this record and writing its entry. Each successful call uses
    // up one record number.
    auto* record = static_cast<unsigned char*>(catia_calloc(CHAIN_RECORD_UNITS, 8));
    if (record == nullptr) return nullptr;
    put_record_head(record, catia_output_model.t5_counter, CHAIN_RECORD_UNITS,
                    CATIA_RECORD_FLAG_PLAIN, 0, catia_output_model.record_number++);
    return record;
}

namespace {

unsigned char* build_chain_header_index_catia(int kind, int32_t predecessor, int32_t owner)
{
    const Catia_Output_Model& m = catia_output_model;
    const uint32_t links[3] = {link_word_catia(CATIA_LINK_HEADER, owner),
                               link_word_catia(CATIA_LINK_HEADER, predecessor),
                               link_word_catia(0, owner)};
    Catia_Entry_Frame f;
    f.units = CHAIN_ENTRY_UNITS;
    f.subtype = kind == CATIA_CHAIN_MODEL ? CHAIN_MODEL_SUBTYPE : CHAIN_DETAIL_SUBTYPE;
    f.layer = m.current_layer;
    f.flags = CATIA_FLAG_BASE + (m.current_pick == 1 ? CATIA_FLAG_PICK : 0);
    f.thickness_code = ENTRY_THICKNESS;
    f.extra_count = 3;
    f.extras = links;
    return new_index_entry_catia(f, 8 * CHAIN_RECORD_UNITS);
}

} // namespace

int wr_chain_header_catia(int kind, int32_t predecessor, int32_t owner)
{
    Catia_Output_Model& m = catia_output_model;
    // For the model's chain the arguments are ignored. The first header follows the master work
    // space, and a later one follows the header that the previous call stored in the master table.
    if (kind == CATIA_CHAIN_MODEL) {
        owner = m.ira[CATIA_IRA_SET];
        predecessor = m.ira[CATIA_IRA_SOLIDE_CHAIN] > 0 ? m.ira[CATIA_IRA_SOLIDE_CHAIN]
                                                        : m.ira[CATIA_IRA_MASTER_WORK_SPACE];
    }
    uint32_t count = 0;
    int status = read_member_count(owner, &count);
    if (status != CATIA_OK) return status;
    // Taken before the streams are written, so that it equals the address put in the record's head
    // and can serve for the links below.
    const int32_t own = m.t5_counter;
    unsigned char* record = build_empty_record_catia();
    unsigned char* entry =
        record != nullptr ? build_chain_header_index_catia(kind, predecessor, owner) : nullptr;
    if (record == nullptr)
        status = CATIA_RECORD_NO_MEMORY;
    else if (entry == nullptr)
        status = CATIA_ENTRY_NO_MEMORY;
    if (status == CATIA_OK) status = put_long_record_catia(catia_stream(CATIA_T3), record);
    if (status == CATIA_OK) status = put_short_record_catia(catia_stream(CATIA_T5), entry);
    std::free(record);
    std::free(entry);
    if (status != CATIA_OK) return status;
    // Closes the ring around the new entry, whose own links were written with it. If W precedes
    // owner S, inserting A sets W's forward link and S's back link to A; inserting B after A then
    // sets A's forward link and S's back link to B.
    const uint32_t link = link_word_catia(CATIA_LINK_HEADER, own);
    status = write_t5_word(predecessor, FORWARD_LINK_BYTE, link, CATIA_WORD_UNWRITTEN);
    if (status == CATIA_OK)
        status = write_t5_word(owner, COUNT_BYTE, count + 1, CATIA_WORD_UNWRITTEN);
    if (status == CATIA_OK)
        status = write_t5_word(owner, BACK_LINK_BYTE, link, CATIA_BACK_LINK_UNWRITTEN);
    if (status == CATIA_OK) status = add_element_address_catia(CATIA_LIST_SOLIDE, own);
    // Remembered as the predecessor of the next model chain header, and set after all the writes
    // have succeeded.
    if (status == CATIA_OK && kind == CATIA_CHAIN_MODEL) m.ira[CATIA_IRA_SOLIDE_CHAIN] = own;
    return status;
}
