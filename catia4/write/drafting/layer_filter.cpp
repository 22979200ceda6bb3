/*
 * Builds a layer filter element from layer flags and copies a filter's layer bits into a view's
 * record. Creation packs the flags into a data record, builds an Index entry sized for it and
 * appends both; the two builders read the shared output model's counters, so they run before the
 * append. Copying works on T3 itself: find_subrecord locates the bits in the source and their
 * place in the target, and the words move across unchanged.
 */
#include "catia4/write/drafting/layer_filter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "runtime/messages.h"

namespace {

constexpr int FILTER_FIXED_BYTES = 64;
constexpr int FILTER_RECORD_FLAG = 0x8001; // bytes 8, 9 = 128, 1
constexpr int FILTER_ENTRY_FLAGS_UNUSED = 0;
constexpr int FILTER_WORDS = CATIA_FILTER_BYTES / 4;
constexpr int COPY_SKIPPED = 1;

enum Copy_Status {
    SOURCE_HEAD_UNREAD = 901,
    SOURCE_SUB_UNREAD = 902,
    FILTER_UNREAD = 903,
    TARGET_HEAD_UNREAD = 904,
    TARGET_SUB_UNREAD = 905,
    FILTER_UNWRITTEN = 906
};

// Walks record n's sub-records for the type; gives the word address of its
// first data word (0 when not found). The statuses for an unread head.
int find_subrecord(int32_t n, int type, int head_unread, int sub_unread, int64_t* data)
{
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    *data = 0;
    uint32_t length = 0;
    // Record addresses and lengths count 8-byte units while the reader counts 4-byte words, hence
    // the factors of 2. For n = 100 the length is at word 200 and the first sub-record head at
    // 203; a sub-record of 5 units puts the next head at 213.
    const int64_t start = 2 * int64_t(n);
    if (read_host_word_catia(t3, path, start, &length) != 0) return head_unread;
    const int64_t end = start + 2 * int64_t(static_cast<int32_t>(length));
    for (int64_t p = start + 3; p < end;) {
        uint32_t first = 0, units = 0;
        // A failed read of this word ends the walk as not found, with status 0; sub_unread comes
        // from the second head word.
        if (read_host_word_catia(t3, path, p, &first) != 0) return 0;
        if (read_host_word_catia(t3, path, p + 1, &units) != 0) return sub_unread;
        if (static_cast<int>(first & 0xFFFFu) == type) {
            *data = p + 2;
            return 0;
        }
        if (static_cast<int32_t>(units) <= 0) return 0; // a length that would never move on
        p += 2 * int64_t(units);
    }
    return 0;
}

} // namespace

int build_layer_filter_data_record_catia(int name_length, const char* name,
                                         const int flags[CATIA_FILTER_LAYERS],
                                         unsigned char** record, int* bytes)
{
    Catia_Output_Model& m = catia_output_model;
    name_length = std::clamp(name_length, 0, CATIA_PENDING_NAME_BYTES);
    // The name is padded to whole 8-byte units. For 10 characters a = 2, and head 16, name
    // sub-record 8 + 16 and bits sub-record 8 + 32 make 80 bytes, with b = 40 and the bits at 48.
    const int a = (name_length + 7) / 8;
    *bytes = 8 * a + FILTER_FIXED_BYTES;
    unsigned char* r = *record =
        static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(*bytes), 1));
    if (r == nullptr) return -1;
    put_record_head(r, m.t5_counter, a + 8, FILTER_RECORD_FLAG, 2, m.record_number++);
    put_subrecord_header(r, 16, 1, CATIA_SUB_IDENT, a + 1);
    char padded[CATIA_PENDING_NAME_BYTES + 8];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, name, static_cast<size_t>(std::min(name_length, 8 * a)));
    put_text_at(r, 24, padded, 8 * a, m.mainframe);
    const int b = 24 + 8 * a;
    put_subrecord_header(r, b, 2, CATIA_SUB_VALUES, 5);
    unsigned char* bits = r + b + 8;
    // Starts with every layer hidden and clears one bit per non-zero flag: layer 10 is byte 1,
    // mask 0x80 >> 2 = 0x20. The flags end at layer 254, so the last bit needs its own line.
    std::memset(bits, 0xFF, CATIA_FILTER_BYTES);
    for (int layer = 0; layer < CATIA_FILTER_LAYERS; ++layer)
        if (flags[layer] != 0)
            bits[layer / 8] &= static_cast<unsigned char>(~(0x80 >> (layer % 8)));
    bits[CATIA_FILTER_BYTES - 1] &= 0xFE; // layer 255
    return 0;
}

int build_layer_filter_index_entry_catia(unsigned char** entry, int record_bytes, int,
                                         int32_t* filter)
{
    const Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame f;
    f.type = CATIA_TYPE_LAYER_FILTER;
    f.number = FILTER_ENTRY_FLAGS_UNUSED; // no background plane
    f.layer = m.current_layer;
    f.flags = current_flag_byte_catia();
    *entry = new_index_entry_catia(f, record_bytes);
    if (*entry == nullptr) return -1;
    *filter = m.t3_counter;
    // When this add fails the entry is already allocated; create_layer_filter_catia frees it.
    return add_element_address_catia(CATIA_LIST_ROOT, m.t5_counter);
}

void create_layer_filter_catia(int, const int* name_length, const char* name,
                               const int flags[CATIA_FILTER_LAYERS], int32_t* filter, int* status)
{
    unsigned char *record = nullptr, *entry = nullptr;
    int bytes = 0;
    int32_t element = 0;
    // The record comes first because the entry needs its byte count. Pointers not yet built are
    // null, so both can be freed whichever step failed; after the append call neither is freed
    // here.
    if (build_layer_filter_data_record_catia(*name_length, name, flags, &record, &bytes) != 0 ||
        build_layer_filter_index_entry_catia(&entry, bytes, 0, &element) != 0) {
        std::free(record);
        std::free(entry);
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    *status = append_drafting_element_catia(record, entry);
    if (*status == 0) *filter = element;
}

void copy_layer_filter_catia(int32_t source, int skip, int32_t target, int* status)
{
    *status = 0;
    if (skip != 0) return;
    int64_t from = 0, to = 0;
    *status =
        find_subrecord(source, CATIA_SUB_VALUES, SOURCE_HEAD_UNREAD, SOURCE_SUB_UNREAD, &from);
    if (*status != 0 || from == 0) return;
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    unsigned char words[CATIA_FILTER_BYTES];
    // The source bits are in memory before the target is searched, so a failure before the write
    // leaves the target as it was.
    if (read_words_catia(t3, path, from, FILTER_WORDS, words) != 0) {
        *status = FILTER_UNREAD;
        return;
    }
    *status =
        find_subrecord(target, CATIA_SUB_VIEW_LAYERS, TARGET_HEAD_UNREAD, TARGET_SUB_UNREAD, &to);
    if (*status != 0 || to == 0) return;
    if (write_words_catia(t3, path, to, FILTER_WORDS, words) != 0) *status = FILTER_UNWRITTEN;
}

void apply_layer_filter_catia(int, const int32_t* filter, const int* mode, const int32_t* view,
                              int* status)
{
    *status = 0;
    if (*mode != 0) return;
    copy_layer_filter_catia(*filter, 0, *view, status);
}

void apply_layer_filter_catia(int, int filter, int workspace)
{
    // Plain int arguments select this form, pointers the one above.
    int status = 0;
    copy_layer_filter_catia(filter, COPY_SKIPPED, workspace, &status);
    if (status != 0)
        print_error_message("ERROR %d Failed to apply layer filter %d\n", status, filter);
}
