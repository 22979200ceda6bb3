/*
 * Ends the model being written: finishes the temporary streams T1 to T5 and joins them into the
 * file the driver opened. close_model_catia runs two halves: finish_model_streams_catia appends to
 * and patches the open streams, then closes them, and assemble_model_file_catia reopens them,
 * copies them across and clears up. Both work on catia_output_model, whose T3 and T5 counters must
 * be final before the trailers are written. Steps are chained on their status, so a step runs when
 * the one before it gave CATIA_OK.
 */
#include "catia4/write/model/model_close.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/colour_table.h"
#include "catia4/write/model/dim_std.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

namespace {

constexpr int BLOCK_WORDS = CATIA_BLOCK_BYTES / 4;
constexpr uint32_t END_BLOCK_MARK = 0xFFFFFFFFu;
constexpr int NUMBER_SUBRECORD_TYPE = 108;
// The colour table image lands on byte 456 of the misc 1 record: word 2B + 113.
constexpr int COLOUR_IMAGE_WORD = 113;
// The order in which the lists are linked in each block of T5.
constexpr int link_order[CATIA_ADDRESS_LISTS] = {1, 0, 2, 3, 4, 5, 6, 7};
// Blocks copied into the model file at a time.
constexpr size_t COPY_RUN_BLOCKS = 800;

// The blank filler word, two copies of the blank pair.
uint32_t filler_word()
{
    // The bytes lie b0 b1 b0 b1, so the stored word repeats the pair in order. set_texts must have
    // filled the pair first.
    const unsigned char* b = catia_output_model.blank_pair;
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[0]) << 8) | b[1];
}

// words[from..to) = filler.
void fill(unsigned char* bytes, int from, int to)
{
    for (int w = from; w < to; ++w) put_be32_at(bytes, 4 * w, filler_word());
}

int write_all(FILE* stream, const unsigned char* bytes, int length)
{
    return catia_fwrite(bytes, static_cast<size_t>(length), 1, stream) == 1 ? 0 : -1;
}

// The 2DP record goes with DIM STD unless the drafting option set or the
// environment leaves it out.
bool include_2dp()
{
    // The two flags are not opposites: with dreva_options on, the record needs KW_INCLUDE_2DP to
    // be set; otherwise it goes in unless KW_DONT_INCLUDE_2DP is set.
    const Catia_Write_Environment& env = catia_output_model.environment;
    if (catia_write_settings.dreva_options) return env.include_2dp;
    return !env.dont_include_2dp;
}

using Record_Builder = int (*)(unsigned char** record, int* length);
using Entry_Builder = int (*)(unsigned char** entry, int record_length);

// Builds both parts before appending either, so a failed builder leaves no half pair in T3 and T5.
// The entry needs the record's length and so comes second. Both pointers start null, so they can
// be freed on each path.
int write_drafting_record(FILE* t3, FILE* t5, Record_Builder make_record, Entry_Builder make_entry)
{
    unsigned char* record = nullptr;
    unsigned char* entry = nullptr;
    int length = 0;
    int status = make_record(&record, &length);
    if (status == CATIA_OK) status = make_entry(&entry, length);
    if (status == CATIA_OK) status = put_long_record_catia(t3, record);
    if (status == CATIA_OK) status = put_short_record_catia(t5, entry);
    std::free(record);
    std::free(entry);
    return status;
}

int write_drafting_records(FILE* t3, FILE* t5)
{
    const Catia_Write_Settings& s = catia_write_settings;
    // The same condition as in write_master_records_catia, which sees to it that a draw symbol
    // record exists, so the ring has a head to number here.
    if (s.draw_symbols != 0 || s.draw_nfigs) put_symbol_record_number_catia();
    int status =
        write_drafting_record(t3, t5, make_dim_std_record_catia, make_dim_std_index_entry_catia);
    if (status == CATIA_OK && include_2dp())
        status = write_drafting_record(t3, t5, make_2dp_record_catia, make_2dp_index_entry_catia);
    return status;
}

// Stores the record number counter into the record's type-108 sub-record,
// visiting only sub-records that lie inside it.
void number_master_work_space(unsigned char* record, int bytes)
{
    const int at = walk_subrecords(record, bytes, subrecord_count_of(record), [&](int s, int) {
        return subrecord_type_at(record, s) == NUMBER_SUBRECORD_TYPE;
    });
    // Its first content word, when the sub-record has one.
    if (at >= 0 && subrecord_bytes_at(record, at) >= 12)
        put_be32_at(record, at + 8, static_cast<uint32_t>(catia_output_model.record_number));
}

// Appends the held master work space record and completes its Index entry.
int append_master_work_space(FILE* t3, FILE* t5)
{
    Catia_Output_Model& m = catia_output_model;
    unsigned char* record = m.master_work_space;
    if (record == nullptr) return CATIA_APPEND_FAILED;
    // Read before the append moves the counter on: this is the address the record gets in T3.
    // Words 0 and 1 of the record give its Index entry's address and its length.
    const int32_t a = m.t3_counter;
    const uint32_t length = be32_at(record, 4);
    const int32_t e = static_cast<int32_t>(be32_at(record, 0));
    number_master_work_space(record, m.master_work_space_bytes);
    int status = put_long_record_catia(t3, record);
    const char* t5_path = catia_stream_path(CATIA_T5);
    // The entry has been in T5 since the masters were written, with Data address 0, so it is
    // patched in place: the tagged length at byte 16, then the address at byte 20.
    if (status == CATIA_OK)
        status = write_host_word_catia(t5, t5_path, catia_word_address(e, 16),
                                       CATIA_RECORD_LENGTH_TAG + length);
    if (status == CATIA_OK)
        status =
            write_host_word_catia(t5, t5_path, catia_word_address(e, 20), static_cast<uint32_t>(a));
    // Released whatever the status; the null pointer keeps free_model_state_catia from freeing it
    // again.
    std::free(record);
    m.master_work_space = nullptr;
    m.master_work_space_bytes = 0;
    return status;
}

// The colour table image over the misc 1 record's stored table.
int write_colour_image(FILE* t3)
{
    unsigned char* image = nullptr;
    int size = 0;
    int status = make_colour_table_catia(&image, &size);
    if (status != CATIA_OK) return status;
    // Addresses count doublewords from 1, and words count from 1 too. With misc 1 at address 24
    // the record starts at byte 23 × 8 = 184 and the table at 184 + 456 = 640, which is word 161 =
    // 2 × 24 + 113.
    const int64_t word =
        2 * static_cast<int64_t>(catia_output_model.misc1_address) + COLOUR_IMAGE_WORD;
    status = write_words_catia(t3, catia_stream_path(CATIA_T3), word, size / 4, image);
    std::free(image);
    return status;
}

// Must run last, as nothing may be appended to T3 or T5 after their padding. A head stands in
// front of its section but holds the section's final counter, hence a stream of its own: T2 for
// T3, T4 for T5. The T5 padding brings the end blocks onto a block boundary.
int write_trailers(FILE* t2, FILE* t3, FILE* t4, FILE* t5)
{
    const Catia_Output_Model& m = catia_output_model;
    if (pad_section_catia(t3, m.t3_counter) != 0) return CATIA_PAD_FAILED;
    if (put_section_head_catia(t2, m.t3_counter) != 0) return CATIA_DATA_HEAD_FAILED;
    if (pad_section_catia(t5, m.t5_counter) != 0) return CATIA_PAD_FAILED;
    if (put_section_head_catia(t4, m.t5_counter) != 0) return CATIA_INDEX_HEAD_FAILED;
    if (put_index_end_blocks_catia(t5) != 0) return CATIA_END_BLOCKS_FAILED;
    return CATIA_OK;
}

// Copies a stream to its end in runs of whole blocks (T5: each block's rings
// linked first); a piece shorter than a block at the end is left out. Its read
// code when a read fails, 801 when a write does.
int copy_blocks(FILE* stream, FILE* model_file, int read_code, bool link)
{
    std::vector<unsigned char> run(static_cast<size_t>(COPY_RUN_BLOCKS) * CATIA_BLOCK_BYTES);
    for (int64_t k = 1;;) {
        // Items are whole blocks, so n leaves out a partial one at the end. A short count can mean
        // the end or an error; catia_ferror tells them apart.
        const size_t n = catia_fread(run.data(), CATIA_BLOCK_BYTES, COPY_RUN_BLOCKS, stream);
        if (n < COPY_RUN_BLOCKS && catia_ferror(stream)) return read_code;
        for (size_t b = 0; link && b < n; ++b)
            for (int row : link_order)
                if (link_list_rings_catia(run.data() + b * CATIA_BLOCK_BYTES,
                                          k + static_cast<int64_t>(b), row) != 0)
                    return read_code;
        // A stream of exactly 800 blocks brings a second read with n = 0; write_all would report
        // zero bytes as a failure.
        if (n > 0 &&
            write_all(model_file, run.data(), static_cast<int>(n) * CATIA_BLOCK_BYTES) != 0)
            return CATIA_COPY_WRITE_FAILED;
        if (n < COPY_RUN_BLOCKS) return CATIA_OK;
        k += static_cast<int64_t>(n);
    }
}

int copy_one_block(FILE* stream, FILE* model_file, int read_code)
{
    unsigned char block[CATIA_BLOCK_BYTES];
    if (read_block_catia(block, CATIA_BLOCK_BYTES, stream) != CATIA_BLOCK_OK) return read_code;
    return write_all(model_file, block, CATIA_BLOCK_BYTES) == 0 ? CATIA_OK
                                                                : CATIA_COPY_WRITE_FAILED;
}

} // namespace

// A block holds 10 doublewords and the counter is the next free one, from 1. Counter 219 means 218
// in use, 8 of them in the last block: 16 words are taken and 4 written, 2 zero and 2 filler. At
// most 18 words can be taken, so the two zero words always fit.
int pad_section_catia(FILE* stream, int counter)
{
    unsigned char padding[CATIA_BLOCK_BYTES] = {};
    const int used = 2 * ((counter - 1) % 10);
    const int words = BLOCK_WORDS - used;
    fill(padding, 2, words);
    return write_all(stream, padding, 4 * words);
}

// Counter 219 gives 1752, the 1744 bytes of records plus 8. The unsigned product fits 32 bits up
// to counter 536870911.
int put_section_head_catia(FILE* stream, int counter)
{
    unsigned char head[CATIA_BLOCK_BYTES];
    put_be32_at(head, 0, 8u * static_cast<uint32_t>(counter));
    fill(head, 1, BLOCK_WORDS);
    return write_all(stream, head, CATIA_BLOCK_BYTES);
}

int put_index_end_blocks_catia(FILE* stream)
{
    unsigned char blocks[2 * CATIA_BLOCK_BYTES];
    for (int b = 0; b < 2; ++b) {
        put_be32_at(blocks, b * CATIA_BLOCK_BYTES, END_BLOCK_MARK);
        fill(blocks + b * CATIA_BLOCK_BYTES, 1, BLOCK_WORDS);
    }
    return write_all(stream, blocks, 2 * CATIA_BLOCK_BYTES);
}

int finish_sections_catia(FILE* t2, FILE* t3, FILE* t4, FILE* t5)
{
    int status = CATIA_OK;
    if (catia_drafting_on()) {
        status = write_drafting_records(t3, t5);
        if (status != CATIA_OK) return status;
    }
    status = append_master_work_space(t3, t5);
    if (status != CATIA_OK) return status;
    if (catia_write_settings.override_colours) {
        // A colour table that does not reach the model is a failed close,
        // not a quiet fallback to the default colours.
        status = write_colour_image(t3);
        if (status != CATIA_OK) return status;
    }
    return write_trailers(t2, t3, t4, t5);
}

int finish_model_streams_catia()
{
    int status = finish_sections_catia(catia_stream(CATIA_T2), catia_stream(CATIA_T3),
                                       catia_stream(CATIA_T4), catia_stream(CATIA_T5));
    if (status == CATIA_OK) status = write_header_cards_catia(catia_stream(CATIA_T1));
    if (status == CATIA_OK) status = close_temp_streams_catia();
    return status;
}

int copy_streams_to_model_catia(FILE* model_file)
{
    if (model_file == nullptr) return CATIA_COPY_WRITE_FAILED; // the driver opened none
    int status = CATIA_OK;
    if (catia_write_settings.catia_file_type == CATIA_FILE_EXPORT)
        status = start_part_loaded() ? put_start_part_export_header_catia(model_file)
                                     : put_export_header_catia(model_file);
    if (status == CATIA_OK)
        status = copy_blocks(catia_stream(CATIA_T1), model_file, CATIA_COPY_READ_BASE + 1, false);
    if (status == CATIA_OK)
        status = copy_one_block(catia_stream(CATIA_T2), model_file, CATIA_COPY_READ_BASE + 2);
    if (status == CATIA_OK)
        status = copy_blocks(catia_stream(CATIA_T3), model_file, CATIA_COPY_READ_BASE + 3, false);
    if (status == CATIA_OK)
        status = copy_one_block(catia_stream(CATIA_T4), model_file, CATIA_COPY_READ_BASE + 4);
    if (status == CATIA_OK)
        status = copy_blocks(catia_stream(CATIA_T5), model_file, CATIA_COPY_READ_BASE + 5, true);
    return status;
}

int close_model_file_catia()
{
    Catia_Output_Model& m = catia_output_model;
    if (m.model_file == nullptr) return CATIA_CLOSE_FAILED;
    const int closed = catia_fclose(m.model_file);
    // A stream cannot be used after fclose even when that failed, so the pointer is dropped before
    // the result is tested.
    m.model_file = nullptr;
    if (closed != 0) return CATIA_CLOSE_FAILED;
    free_model_state_catia();
    return CATIA_OK;
}

// model_file must be the stream held in catia_output_model, since the last step closes that one.
// The temporary files go only after the whole copy has succeeded.
int assemble_model_file_catia(FILE* model_file)
{
    int status = reopen_temp_streams_catia();
    if (status == CATIA_OK) status = copy_streams_to_model_catia(model_file);
    if (status == CATIA_OK) status = close_temp_streams_catia();
    if (status == CATIA_OK) status = remove_model_temp_files_catia();
    if (status == CATIA_OK) status = close_model_file_catia();
    return status;
}

int close_model_catia(const char* title)
{
    Catia_Output_Model& m = catia_output_model;
    // Reads at most 80 characters, so the title needs no terminator at that length. The padding
    // goes in before the conversion, so the blanks are converted with the text.
    const size_t n = strnlen(title, CATIA_TITLE_BYTES);
    std::memset(m.title, ' ', CATIA_TITLE_BYTES);
    std::memcpy(m.title, title, n);
    convert_ebcdic_ascii(m.title, CATIA_TITLE_BYTES, 1);
    const int status = finish_model_streams_catia();
    if (status != CATIA_OK) return status;
    return assemble_model_file_catia(m.model_file);
}
