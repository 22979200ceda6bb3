/*
 * Builds the parts that solid-related elements share and appends them to the T3 and T5 streams of
 * the output model. A record comes from new_solid_record_catia, its links can be gathered with
 * member_links_catia, and append_solid_element_catia writes record, entry and address list row in
 * that order. What is already written is not undone when a later step fails, which is why use
 * counts are raised by a separate call.
 */
#include "catia4/write/solids/bodies/solid_records.h"

#include <cstdio>
#include <cstdlib>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"

// Kind 0x16 with address 300 (0x12C) gives 0x1600012C. The mask keeps the address out of the kind
// byte, so an address must fit in 24 bits.
uint32_t solid_link_catia(int kind, int32_t address)
{
    return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(address) & 0xFFFFFF);
}

namespace {
// The entry is read and written a word at a time. The use count is the low half of the word at
// bytes 32-35, so adding one to the word raises the count.
constexpr int USE_COUNT_WORD = 32;
FILE* t5()
{
    return catia_stream(CATIA_T5);
}
} // namespace

// The Index address of an element: the first word of its Data record.
int element_entry_address_catia(int32_t element, int32_t* address)
{
    uint32_t word = 0;
    if (read_host_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3),
                             catia_word_address(element, 0), &word) != 0)
        return CATIA_SOLID_WORD_UNREAD;
    *address = static_cast<int32_t>(word);
    return CATIA_OK;
}

int raise_use_count_catia(int32_t address)
{
    const int64_t word = catia_word_address(address, USE_COUNT_WORD);
    uint32_t value = 0;
    if (read_host_word_catia(t5(), catia_stream_path(CATIA_T5), word, &value) != 0)
        return CATIA_SOLID_ENTRY_UNREAD;
    if (write_host_word_catia(t5(), catia_stream_path(CATIA_T5), word, value + 1) != 0)
        return CATIA_SOLID_ENTRY_UNWRITTEN;
    return CATIA_OK;
}

int member_links_catia(const int32_t* elements, int n, std::vector<uint32_t>* links,
                       std::vector<int32_t>* addresses)
{
    for (int k = 0; k < n; ++k) {
        int32_t address = 0;
        const int status = element_entry_address_catia(elements[k], &address);
        if (status != CATIA_OK) return status;
        links->push_back(solid_link_catia(CATIA_LINK_NONE, address));
        addresses->push_back(address);
    }
    return CATIA_OK;
}

// Stops at the first failure, with the earlier counts already raised. An address listed twice is
// raised twice.
int raise_use_counts_catia(const std::vector<int32_t>& addresses)
{
    for (int32_t address : addresses) {
        const int status = raise_use_count_catia(address);
        if (status != CATIA_OK) return status;
    }
    return CATIA_OK;
}

int put_link_word_catia(int32_t entry, int byte, uint32_t value)
{
    if (write_host_word_catia(t5(), catia_stream_path(CATIA_T5), catia_word_address(entry, byte),
                              value) != 0)
        return CATIA_SOLID_ENTRY_UNWRITTEN;
    return CATIA_OK;
}

// A record image of `units` doublewords with its head, or null.
unsigned char* new_solid_record_catia(int units, int flag, int subrecords)
{
    auto* r = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(units), 8));
    if (r == nullptr) return nullptr;
    // The head takes t5_counter as the address of an entry not yet written, so no other entry may
    // be appended before this record's own. The serial is used up even if that append fails.
    Catia_Output_Model& m = catia_output_model;
    put_record_head(r, m.t5_counter, units, flag, subrecords, m.record_number++);
    return r;
}

// Appends the record and its entry (built here), frees the record; the
// element number and Index address in *element / *address.
int append_solid_element_catia(unsigned char* record, const Catia_Solid_Entry& spec,
                               int32_t* element, int32_t* address)
{
    if (record == nullptr) return CATIA_RECORD_NO_MEMORY;
    const int count = static_cast<int>(spec.links.size());
    Catia_Entry_Frame frame;
    // Three links need 40 + 12 = 52 bytes and round up to 7 doublewords; two need 48, exactly 6.
    frame.units = (CATIA_ENTRY_LINKS_BYTE + 4 * count + 7) / 8; // a zero word after an odd count
    frame.type = spec.type;
    frame.subtype = spec.subtype;
    frame.layer = catia_output_model.current_layer;
    frame.flags = spec.flags;
    frame.colour_byte = spec.colour;
    frame.thickness_code = 2;
    frame.extra_count = count;
    frame.extras = spec.links.data();
    unsigned char* entry = new_index_entry_catia(frame, 8 * static_cast<int>(be32_at(record, 4)));
    if (entry != nullptr) put_be16_at(entry, 34, spec.use_count);
    int status = entry == nullptr ? CATIA_ENTRY_NO_MEMORY : CATIA_OK;
    // Both counters are read before the appends and handed out only when the whole chain succeeds;
    // on failure *element and *address stay untouched.
    const int32_t number = catia_output_model.t3_counter;
    const int32_t at = catia_output_model.t5_counter;
    if (status == CATIA_OK) status = put_long_record_catia(catia_stream(CATIA_T3), record);
    if (status == CATIA_OK) status = put_short_record_catia(t5(), entry);
    if (status == CATIA_OK) status = add_element_address_catia(spec.row, at);
    if (status == CATIA_OK) {
        *element = number;
        *address = at;
    }
    std::free(record);
    std::free(entry);
    return status;
}

void put_display_group_catia(unsigned char* r, int at, int pick, int show, int type)
{
    // Pick and show together give 1 + 0x22 + 0x44 = 0x67, the value of CATIA_FIXED_FLAGS. Byte at
    // + 1 is not written here and relies on the zero-filled record.
    r[at] = static_cast<unsigned char>(CATIA_FLAG_BASE + (pick ? CATIA_FLAG_PICK : 0) +
                                       (show ? CATIA_FLAG_SHOW : 0));
    r[at + 2] = 2;
    r[at + 3] = static_cast<unsigned char>(display_type_byte_catia(type));
}
