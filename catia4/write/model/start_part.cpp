// The start part reader: the walk to the model inside the file, its
// sections, header cards and STP_IRA, and the reads the copies make.
#include "catia4/write/model/start_part.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"
#include "runtime/files.h"
#include "runtime/settings.h"

Start_Part_State start_part_state;

namespace {

Start_Part_State& state = start_part_state;

// Where the first structure's marker card and first section length lie.
enum {
    MARKER_OFFSET = 80,
    SECOND_MARKER_OFFSET = 136, // the marker card's byte 56
    FIRST_LENGTH_OFFSET = 240,
    CARD_BYTES = 80,
    MARKER_BYTES = 8,
    COMPARED_BYTES = 6,
};
// A model's first data record lies this far after its title card; a spool
// file's model this much further.
constexpr long long TITLE_TO_FIRST_DATA = 320;
constexpr long long SPOOL_TITLE_TO_FIRST_DATA = 560;
constexpr int HEADER_CARDS = 25;
constexpr int END_OF_MODEL = -1;
// The walk's own statuses beside the reads' -1 and -2.
constexpr int WALK_NO_FURTHER_MODEL = -3;
constexpr int WALK_BAD_LENGTH = -4;
// Header card 20: the model's unit and dimension.
enum { UNIT_CARD = 20, UNIT_BYTE = 8, DIMENSION_BYTE = 16 };
constexpr double UNIT_TOLERANCE = 1e-7;
constexpr double INCH_MM = 25.4;

// Index entry fields.
enum {
    ENTRY_BYTES = 40,
    ENTRY_TYPE_BYTE = 4,
    ENTRY_SUBTYPE_BYTE = 5,
    ENTRY_DATA_BYTE = 20,
    ENTRY_BACK_BYTE = 24,
    ENTRY_FORWARD_BYTE = 28,
    ENTRY_COUNT_BYTE = 32,
    ENTRY_OWN_BYTE = 36,
};
constexpr uint32_t ADDRESS_MASK = 0xFFFFFF;
constexpr int UNIT_BYTES = 8;

uint32_t word_at(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int read_word(long long offset, int* value)
{
    unsigned char bytes[4];
    const int status = read_start_part_bytes(offset, 4, bytes);
    if (status == SES_OK) *value = static_cast<int32_t>(word_at(bytes));
    return status;
}

// The kind a marker card names (its first 6 bytes, and its byte 56 when they
// are blanks), byte for byte; 0 for anything else.
int identify_start_part_block(const unsigned char* marker, const unsigned char* second)
{
    static const unsigned char ebcdic_catia[COMPARED_BYTES] = {0xC3, 0xC1, 0xE3, 0xC9, 0xC1, 0x40};
    if (std::memcmp(marker, "CATIA ", COMPARED_BYTES) == 0) return START_PART_MODEL;
    if (std::memcmp(marker, ebcdic_catia, COMPARED_BYTES) == 0) return START_PART_MVS_MODEL;
    if (std::memcmp(marker, "      ", COMPARED_BYTES) != 0) return START_PART_NONE;
    if (std::memcmp(second, "SPOOL ", COMPARED_BYTES) == 0) return START_PART_SPOOL;
    if (std::memcmp(second, "PROJEC", COMPARED_BYTES) == 0) return START_PART_EXPORT;
    return START_PART_NONE;
}

// A section's rounded size from its length: the length card and the
// section's whole cards. The end-of-model mark -1 rounds to one card; any
// other negative length names no section (it would stop the walk or send it
// back), nor does one the 32-bit offsets cannot reach.
bool rounded_size(int length, long long position, int* size)
{
    if (length == END_OF_MODEL) {
        *size = CARD_BYTES;
        return true;
    }
    return ses_section_span(length, position, size);
}

// After the end-of-model mark at *p: the next structure's marker and first
// section length, or the file's end mark. A failed read of the word after
// the mark is left for the next length read to meet.
int next_structure(long long* p, unsigned char* marker, int* length)
{
    *p += CARD_BYTES;
    int word = 0;
    if (read_word(*p, &word) != SES_OK) {
        *length = END_OF_MODEL;
        return SES_OK;
    }
    if (word == END_OF_MODEL) return WALK_NO_FURTHER_MODEL;
    *p += CARD_BYTES;
    int status = read_start_part_bytes(*p, COMPARED_BYTES, marker);
    if (status != SES_OK) return status;
    *p += FIRST_LENGTH_OFFSET - CARD_BYTES;
    return read_word(*p, length);
}

// Walks the file section by section to the first model: 0 with *p its first
// data record and *size its first section's rounded size, the kind in the
// state; else a read status, -3 (no further model) or -4 (a length that
// names no section).
int find_start_part_model(long long* p, int* size)
{
    unsigned char marker[MARKER_BYTES], second[MARKER_BYTES];
    int status = read_start_part_bytes(MARKER_OFFSET, MARKER_BYTES, marker) +
                 read_start_part_bytes(SECOND_MARKER_OFFSET, MARKER_BYTES, second);
    if (status != SES_OK) return status;
    *p = FIRST_LENGTH_OFFSET;
    int length = 0;
    status = read_word(*p, &length);
    for (bool first = true; status == SES_OK; first = false) {
        if (!rounded_size(length, *p, size)) return WALK_BAD_LENGTH;
        const int kind = identify_start_part_block(marker, second);
        if (kind == START_PART_MODEL || kind == START_PART_MVS_MODEL || kind == START_PART_SPOOL) {
            if (first)
                state.kind = kind;
            else if (kind == START_PART_MODEL)
                state.kind = START_PART_EXPORT;
            else if (kind == START_PART_MVS_MODEL)
                state.kind = START_PART_MVS_EXPORT;
            *p += CARD_BYTES;
            return SES_OK;
        }
        std::memset(marker, 0, sizeof marker);
        *p += *size;
        status = read_word(*p, &length);
        if (status == SES_OK && length == END_OF_MODEL) status = next_structure(p, marker, &length);
    }
    return status;
}

int locate_start_part_sections()
{
    long long p = 0;
    int size = 0;
    int status = find_start_part_model(&p, &size);
    if (status != SES_OK) return status;
    Session_State& f = state.file;
    if (state.kind == START_PART_SPOOL)
        f.model_start = static_cast<int>(p - SPOOL_TITLE_TO_FIRST_DATA);
    else if (state.kind != START_PART_NONE)
        f.model_start = static_cast<int>(p - TITLE_TO_FIRST_DATA);
    f.model_length = size;
    if (p + size > INT_MAX) return SES_READ_ERROR;
    f.data_start = static_cast<int>(p + size);
    status = ses_section_at(f, f.data_start, &f.data_length, &f.data_bytes);
    if (status != SES_OK) return status;
    if (static_cast<long long>(f.data_start) + f.data_length > INT_MAX) return SES_READ_ERROR;
    f.index_start = f.data_start + f.data_length;
    return ses_section_at(f, f.index_start, &f.index_length, &f.index_bytes);
}

double card_double(const unsigned char* card, int byte)
{
    return start_part_mainframe() ? ibm_to_ieee_double(card + byte) : read_be_double(card + byte);
}

// The model's unit and dimension (card 20) become the writer's model
// dimension settings: the value, the units it is in when the unit is the
// millimetre or the inch, and the mark of a start part's dimension.
void take_model_dimension()
{
    const unsigned char* card = start_part_header_card(UNIT_CARD);
    if (card == nullptr) return;
    const double unit = card_double(card, UNIT_BYTE);
    Catia_Model_Dimension& d = catia_write_settings.model_dimension;
    d.value = card_double(card, DIMENSION_BYTE);
    d.marker = CATIA_DIMENSION_FROM_START_PART;
    d.start_part_unit = unit;
    if (std::fabs(unit - 1.0) < UNIT_TOLERANCE)
        d.unit = CATIA_DIMENSION_MM;
    else if (std::fabs(unit - INCH_MM) < UNIT_TOLERANCE)
        d.unit = CATIA_DIMENSION_INCH;
}

int read_start_part_header()
{
    Session_State& f = state.file;
    if (f.file == nullptr) return START_PART_NOT_OPENED;
    if (f.model_start < 0) return START_PART_NEGATIVE_OFFSET;
    const int status = ses_read_header_cards(f, HEADER_CARDS, 1, "STP_IRA");
    // Card 15's solide chain word is a head of the session's table only.
    f.ses_ira[SES_IRA_ENTRIES - 1] = 0;
    if (status != SES_OK) return status;
    take_model_dimension();
    return START_PART_OK;
}

// A structure of nothing found yet, over the file just opened.
void forget_structure()
{
    Session_State& f = state.file;
    state.kind = START_PART_NONE;
    // Read as a model structure: extra pointer counts are halfwords and the
    // header cards are numbered from 1.
    f.kind = SES_KIND_MODEL;
    f.header_count = HEADER_CARDS;
    f.header_records.clear();
    f.model_start = -1;
    f.data_start = f.index_start = 0;
    f.model_length = f.data_length = f.index_length = 0;
    f.data_bytes = f.index_bytes = 0;
    std::fill(std::begin(f.ses_ira), std::end(f.ses_ira), 0);
}

bool flavour_differs()
{
    const int k = state.kind;
    if (mainframe_model != 0)
        return k == START_PART_MODEL || k == START_PART_EXPORT || k == START_PART_SPOOL;
    return k == START_PART_MVS_MODEL || k == START_PART_MVS_EXPORT;
}

int32_t entry_word(const Start_Part_Bytes& entry, int byte)
{
    return entry.size() >= ENTRY_BYTES ? static_cast<int32_t>(word_at(entry.data() + byte)) : 0;
}

} // namespace

int read_start_part(const char* path)
{
    close_start_part();
    if (path == nullptr || *path == '\0') return START_PART_NO_PATH;
    Session_State& f = state.file;
    f.file = open_regular_file(path, "rb");
    if (f.file == nullptr) return START_PART_NOT_OPENED;
    struct stat st;
    f.file_size = fstat(fileno(f.file), &st) == 0 ? st.st_size : 0;
    forget_structure();
    if (locate_start_part_sections() != SES_OK) {
        close_start_part();
        return START_PART_NO_MODEL;
    }
    const int status = read_start_part_header();
    if (status != START_PART_OK) {
        close_start_part();
        return status;
    }
    return flavour_differs() ? START_PART_WRONG_FLAVOUR : START_PART_OK;
}

int close_start_part()
{
    Session_State& f = state.file;
    if (f.file == nullptr) return START_PART_NOTHING_OPEN;
    std::fclose(f.file);
    f.file = nullptr;
    f.file_size = 0;
    f.header_records.clear();
    return START_PART_CLOSED;
}

bool start_part_loaded()
{
    return state.file.file != nullptr && !state.file.header_records.empty();
}

int read_start_part_bytes(long long offset, int length, void* buffer)
{
    return ses_read_cat_file(state.file, offset, length, buffer);
}

Start_Part_Bytes read_start_part_entry(int32_t address)
{
    Start_Part_Bytes entry = ses_read_record(state.file, address);
    if (entry.empty()) return entry;
    // Appending the copy takes its length from this halfword.
    const int n = start_part_entry_extra_count(entry);
    const int units = ENTRY_BYTES / UNIT_BYTES + (n + 1) / 2;
    if ((entry[0] << 8 | entry[1]) != units) entry.clear();
    return entry;
}

Start_Part_Bytes read_start_part_record(uint32_t pointer_word)
{
    return ses_read_word_list(state.file, static_cast<int>(pointer_word));
}

Start_Part_Bytes read_start_part_ira_entry(int slot)
{
    return ses_read_ira_record(state.file, slot);
}

Start_Part_Bytes read_start_part_ira_record(int slot)
{
    return ses_read_ira_list(state.file, slot);
}

const unsigned char* start_part_header_card(int card)
{
    return ses_get_header_record(state.file, card);
}

int32_t start_part_ira(int slot)
{
    return slot >= 0 && slot < SES_IRA_ENTRIES ? state.file.ses_ira[slot] : 0;
}

bool start_part_mainframe()
{
    return state.kind == START_PART_MVS_MODEL || state.kind == START_PART_MVS_EXPORT;
}

int32_t start_part_entry_data_address(const Start_Part_Bytes& entry)
{
    return entry_word(entry, ENTRY_DATA_BYTE) & static_cast<int32_t>(ADDRESS_MASK);
}

int32_t start_part_entry_previous(const Start_Part_Bytes& entry)
{
    return entry_word(entry, ENTRY_BACK_BYTE) & static_cast<int32_t>(ADDRESS_MASK);
}

int32_t start_part_entry_next(const Start_Part_Bytes& entry)
{
    return entry_word(entry, ENTRY_FORWARD_BYTE) & static_cast<int32_t>(ADDRESS_MASK);
}

int32_t start_part_entry_own_address(const Start_Part_Bytes& entry)
{
    return entry_word(entry, ENTRY_OWN_BYTE);
}

int start_part_entry_extra_count(const Start_Part_Bytes& entry)
{
    if (entry.size() < ENTRY_BYTES) return 0;
    const int n = static_cast<int16_t>(entry[ENTRY_COUNT_BYTE] << 8 | entry[ENTRY_COUNT_BYTE + 1]);
    return n > 0 ? n : 0;
}

uint32_t start_part_extra_pointer(const Start_Part_Bytes& entry, int i)
{
    if (i < 1 || i > start_part_entry_extra_count(entry)) return 0;
    const size_t at = ENTRY_BYTES + 4 * static_cast<size_t>(i - 1);
    return at + 4 <= entry.size() ? word_at(entry.data() + at) : 0;
}

void start_part_entry_type(const Start_Part_Bytes& entry, int* type, int* subtype)
{
    if (entry.size() < ENTRY_BYTES) return;
    *type = entry[ENTRY_TYPE_BYTE];
    *subtype = entry[ENTRY_SUBTYPE_BYTE];
}

int32_t start_part_next_entry_address(const Start_Part_Bytes& entry)
{
    if (entry.size() < ENTRY_BYTES) return 0;
    // Both words come from the file: an address past what a word holds is no entry of it.
    const int64_t next =
        static_cast<int64_t>(start_part_entry_own_address(entry)) + (entry[0] << 8 | entry[1]);
    return next > INT32_MAX ? 0 : static_cast<int32_t>(next);
}

int copy_start_part_export_header(FILE* output)
{
    if (output == nullptr) return START_PART_EXPORT_NO_OUTPUT;
    if (state.kind != START_PART_EXPORT && state.kind != START_PART_MVS_EXPORT)
        return START_PART_EXPORT_NOT_EXPORT;
    const size_t bytes = static_cast<size_t>(state.file.model_start);
    void* head = catia_calloc(1, bytes);
    if (head == nullptr) return START_PART_EXPORT_NO_MEMORY;
    int status = START_PART_EXPORT_COPIED;
    if (read_start_part_bytes(0, static_cast<int>(bytes), head) != SES_OK)
        status = START_PART_EXPORT_READ_FAILED;
    else if (catia_fwrite(head, bytes, 1, output) != 1)
        status = START_PART_EXPORT_WRITE_FAILED;
    std::free(head);
    return status;
}

Start_Part_Walk::Start_Part_Walk()
{
    const Session_State& f = state.file;
    const long long held = std::min<long long>(f.index_bytes, f.file_size - f.index_start);
    last_ = held > 0 ? held / UNIT_BYTES : 0;
}

bool Start_Part_Walk::visit(int32_t address)
{
    return address > 0 && address <= last_ && seen_.insert(address).second;
}
