// The session file's access layer.
#include "catia4/read/structure/session_file.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/reader_settings.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Finds one structure in a CATIA V4 file and reads its parts by file offset, keeping what it
// learns in one global state. ses_open leads: it walks the sections by their pointer records to
// the wanted structure, notes where the Model, Data and Index sections lie, then loads the header
// records, whose words fill the IRA heads. Later reads start from such a head or a pointer, go
// through an Index entry or straight to a Data record, and are held inside the section's stated
// length. They therefore need a ses_open that returned 0, and they give nothing once ses_close has
// run.
Session_State session_state;

namespace {

// Functions without a Session_State parameter work on this global through the alias. Those that
// take one can also serve a state filled elsewhere, so they must not touch the alias.
Session_State& state = session_state;

// Where the first structure's name fields and first pointer record lie.
enum {
    NAME1_OFFSET = 80,
    NAME2_OFFSET = 136,
    NAME3_OFFSET = 320,
    FIRST_POINTER_RECORD = 240,
    TRACE_WORD_OFFSET = 480,
    NAME_BYTES = 8,
    COMPARED_BYTES = 6,
    IDENT_TO_POINTER = 160, // from an identification record to the first pointer record
};
// The structure's title record lies this far before its first data record.
constexpr int TITLE_TO_FIRST_DATA = 320;
constexpr int HEADER_RECORDS_MODEL = 25;
constexpr int HEADER_RECORDS_SESSION = 27;
// Header records h holding SES_IRA words and the checks.
enum { HEADER_IRA_A = 12, HEADER_IRA_B = 13, HEADER_CHECKS = 14, HEADER_IRA_C = 15 };
// An Index entry's fixed bytes and where its extra word count lies.
enum {
    ENTRY_FIXED_BYTES = 40,
    ENTRY_DATA_WORD_BYTE = 20, // word 5: the pointer word of its Data record
    ENTRY_COUNT_HALFWORD = 32,
    ENTRY_COUNT_BYTE = 33
};
constexpr int UNIT_BYTES = 8;
constexpr int RECORD_HEAD_BYTES = 16;
constexpr int RECORD_LENGTH_WORD = 4;
constexpr int POINTER_BITS = 24;
constexpr int POINTER_MASK = 0xFFFFFF;
// The one model number the program asks for, named in two messages.
constexpr int FIRST_MODEL = 1;

// Equality, not a threshold: any other debug level, higher or lower, leaves this trace silent.
bool tracing()
{
    return debug_level == STRUCTURE_DEBUG_SESSION_OPEN;
}

// One line of the session file's trace, on the standard output.
void trace(const char* format, ...) QUILLON_PRINTF(1, 2);
void trace(const char* format, ...)
{
    if (!tracing()) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

// A name field shown as text: its 8 bytes, '.' for what cannot be printed.
std::string shown(const unsigned char* name, int length = NAME_BYTES)
{
    std::string s;
    for (int i = 0; i < length; ++i) s += (name[i] >= 32 && name[i] < 127) ? char(name[i]) : '.';
    return s;
}

void trace_bytes(const unsigned char* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        trace("ses_read_cat_file 5 byte %d %d %c\n", i, bytes[i],
              bytes[i] >= 32 && bytes[i] < 127 ? bytes[i] : '.');
}

// The word is written only on success, so a caller keeps its earlier value after a failed read.
int read_word(const Session_State& s, long long offset, int* word)
{
    unsigned char bytes[4];
    const int status = ses_read_cat_file(s, offset, 4, bytes);
    if (status == SES_OK) *word = be_int32_v4(bytes);
    return status;
}

// The end of a section: its length from its start, taken at the end of the file.
long long section_end(const Session_State& s, int start, int bytes)
{
    // The sum is made in 64 bits, since start plus a length taken from the file can pass the int
    // range. Cutting at the file size makes a section that claims more than the file holds end
    // where the file does.
    return std::min(static_cast<long long>(start) + bytes, s.file_size);
}

// An export's own leading section is not located, so it does not use up a number: the first model
// inside an export file is still structure 1.
bool is_located_kind(int kind)
{
    return kind == SES_KIND_MODEL || kind == SES_KIND_MVS_MODEL || kind == SES_KIND_SESSION;
}

} // namespace

// Adding 159 before the division rounds the length up to whole 80-byte records and adds one more
// for the pointer record. Length 0 gives 80, length 80 gives 160, length 81 gives 240.
bool ses_section_span(int length, long long position, int* span)
{
    if (length < 0) return false;
    const long long s = (static_cast<long long>(length) + 159) / 80 * 80;
    // Offsets are kept as int, so a section whose end would pass INT_MAX is refused here, before
    // the narrowing cast and before callers add the span to their position.
    if (position + s > INT_MAX) return false;
    *span = static_cast<int>(s);
    return true;
}

// ---------------------------------------------------------------- file access

int ses_read_cat_file(const Session_State& s, long long offset, int count, void* buffer)
{
    trace("ses_read_cat_file 0 addr %lld nbytes %d\n", offset, count);
    if (!s.file || offset < 0 || count < 0) return SES_READ_ERROR;
    // The LONG_MAX test matters where long has 32 bits: the cast would otherwise seek to a wrong
    // place.
    if (offset > LONG_MAX || std::fseek(s.file, static_cast<long>(offset), SEEK_SET) != 0) {
        trace("ses_read_cat_file 2 %lld\n", offset);
        return SES_READ_ERROR;
    }
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), s.file);
    if (got < static_cast<size_t>(count)) {
        // Seeking past the end succeeds, so an offset beyond the file is only noticed here, as a
        // short read. The buffer may then be partly filled and must not be used.
        if (std::feof(s.file)) {
            trace("ses_read_cat_file 3 end of file %lld\n", offset);
            return SES_END_OF_FILE;
        }
        if (std::ferror(s.file)) {
            trace("ses_read_cat_file 4 file error %lld\n", offset);
            return SES_READ_ERROR;
        }
    }
    trace("ses_read_cat_file 1 addr %lld nbytes %d ier %d\n", offset, count, SES_OK);
    // Tested here as well as in trace, so that an ordinary read does not loop over its bytes for
    // nothing.
    if (tracing()) trace_bytes(static_cast<const unsigned char*>(buffer), count);
    return SES_OK;
}

// ---------------------------------------------------------------- classification

namespace {

struct Name_Flags {
    bool catia, ebcdic_catia, blanks, ebcdic_blanks, modses;
};

// Compares two bytes at a time over the first six. A name 1 of zero bytes leaves every pattern at
// the first pair, so modses then stays true for any name 3 that starts with MO.
Name_Flags compare_names(const unsigned char* name1, const unsigned char* name3)
{
    static const unsigned char catia[] = "CATIA ";
    static const unsigned char ebcdic_catia[] = {0xC3, 0xC1, 0xE3, 0xC9, 0xC1, 0x40};
    static const unsigned char blanks[] = "      ";
    static const unsigned char ebcdic_blanks[] = {0x40, 0x40, 0x40, 0x40, 0x40, 0x40};
    static const unsigned char modses[] = "MODSES";
    Name_Flags f{true, true, true, true, true};
    // Pair by pair, stopping after the pair where name 1 has left every pattern:
    // the MODSES test then reflects only the pairs compared.
    for (int k = 0; k < COMPARED_BYTES; k += 2) {
        f.catia = f.catia && std::memcmp(name1 + k, catia + k, 2) == 0;
        f.ebcdic_catia = f.ebcdic_catia && std::memcmp(name1 + k, ebcdic_catia + k, 2) == 0;
        f.blanks = f.blanks && std::memcmp(name1 + k, blanks + k, 2) == 0;
        f.ebcdic_blanks = f.ebcdic_blanks && std::memcmp(name1 + k, ebcdic_blanks + k, 2) == 0;
        f.modses = f.modses && std::memcmp(name3 + k, modses + k, 2) == 0;
        // EBCDIC blanks select no kind by themselves; their flag only keeps the loop going, so
        // that name 3 is compared in full.
        if (!f.catia && !f.ebcdic_catia && !f.blanks && !f.ebcdic_blanks) break;
    }
    return f;
}

// Runs on every classification, so a set name also replaces the kind of the later sections
// find_model_block walks over, not just the first. A name outside the table changes nothing.
int file_type_override(int kind)
{
    const Catia4_Read_Environment& env = catia4_read_environment;
    if (!env.file_type_set) return kind;
    static const struct {
        const char* name;
        int kind;
    } names[] = {{"model", SES_KIND_MODEL},
                 {"mvs_model", SES_KIND_MVS_MODEL},
                 {"session", SES_KIND_SESSION},
                 {"export", SES_KIND_EXPORT}};
    for (const auto& n : names)
        if (env.file_type == n.name) return n.kind;
    return kind;
}

} // namespace

// The order of the tests decides. CATIA in name 1 together with MODSES in name 3 skips both model
// branches and ends as a session. With a blank name 1, MODSES is not enough: name 2 must say SPOOL
// too, while PROJEC there makes an export.
int get_cat_file_type(const unsigned char* name1, const unsigned char* name2,
                      const unsigned char* name3)
{
    const Name_Flags f = compare_names(name1, name3);
    int kind = SES_KIND_UNKNOWN;
    if (f.catia && !f.modses) {
        kind = SES_KIND_MODEL;
    } else if (f.ebcdic_catia && !f.modses) {
        kind = SES_KIND_MVS_MODEL;
    } else if (f.blanks) {
        const bool spool = std::memcmp(name2, "SPOOL ", COMPARED_BYTES) == 0;
        const bool project = std::memcmp(name2, "PROJEC", COMPARED_BYTES) == 0;
        if (f.modses && spool)
            kind = SES_KIND_SESSION;
        else if (project)
            kind = SES_KIND_EXPORT;
    } else if (f.modses) {
        kind = SES_KIND_SESSION;
    }
    return file_type_override(kind);
}

// ---------------------------------------------------------------- finding a structure

namespace {

// State of one walk through the sections. Both counters start at 1 because they number the
// structure and section being looked at, not those already passed.
struct Structure_Search {
    unsigned char name1[NAME_BYTES] = {}, name2[NAME_BYTES] = {}, name3[NAME_BYTES] = {};
    int wanted = 1;
    int met = 1;      // structures of kind 1, 3 or 5 met (i)
    int sections = 1; // sections visited (j)
};

int read_first_names(Structure_Search& s, int* position)
{
    *position = NAME1_OFFSET;
    // The three statuses are added up. Failures are all negative and cannot cancel out, so the sum
    // is 0 only when all three names were read.
    const int status = ses_read_cat_file(state, NAME1_OFFSET, NAME_BYTES, s.name1) +
                       ses_read_cat_file(state, NAME2_OFFSET, NAME_BYTES, s.name2) +
                       ses_read_cat_file(state, NAME3_OFFSET, NAME_BYTES, s.name3);
    trace("find_model_block 1 %d %d %s\n", *position, status, shown(s.name1).c_str());
    trace("find_model_block 2 %d %d %s %s\n", *position, status, shown(s.name2).c_str(),
          shown(s.name3).c_str());
    return status;
}

// The section at position belongs to the wanted structure: its kind kept.
bool found_here(Structure_Search& s, int kind)
{
    // Only a structure found in the file's very first section keeps its kind as it is. A model met
    // later is stored as an export, and an MVS model as the later MVS kind, which
    // ses_locate_blocks and the record reads then go by.
    if (s.met != s.wanted || !is_located_kind(kind)) return false;
    if (s.met == 1 && s.sections == 1)
        state.kind = kind;
    else if (kind == SES_KIND_MODEL)
        state.kind = SES_KIND_EXPORT;
    else if (kind == SES_KIND_MVS_MODEL)
        state.kind = SES_KIND_LATER_MVS_MODEL;
    return true;
}

// After a closing record: the next structure's first names and first section,
// or the file's end marker.
int next_structure(Structure_Search& s, int* position, int* length)
{
    int word = 0;
    *position += SES_RECORD_BYTES;
    if (read_word(state, *position, &word) != SES_OK) {
        // The failure shows at the next read of a section length.
        *length = 0;
        trace("find_model_block 5 %d %d\n", *position, *length);
        return SES_OK;
    }
    trace("find_model_block 6 %d %d %s\n", *position, word, shown(s.name1, COMPARED_BYTES).c_str());
    // A first word of -1 where the next structure's title record would be means that no further
    // structure follows.
    if (word == -1) return SES_END_MARKER;
    *position += SES_RECORD_BYTES;
    // Only six bytes of name 1 are renewed; names 2 and 3 stay those read at the start of the
    // file. The steps repeat the first structure's layout: name 1 lies 80 bytes and the first
    // pointer record 240 bytes after the title record.
    int status = ses_read_cat_file(state, *position, COMPARED_BYTES, s.name1);
    if (status != SES_OK) return status;
    *position += IDENT_TO_POINTER;
    status = read_word(state, *position, length);
    trace("find_model_block 7 %d %d\n", *position, *length);
    return status;
}

} // namespace

// Goes from pointer record to pointer record. While it searches, the position is that of a pointer
// record; on success it is moved 80 bytes on, to the section's first data record, which is what
// ses_section_at expects.
int find_model_block(int wanted, int* position, int* length)
{
    Structure_Search s;
    s.wanted = wanted;
    int status = read_first_names(s, position);
    if (status != SES_OK) return status;
    *position = FIRST_POINTER_RECORD;
    status = read_word(state, *position, length);
    if (tracing()) {
        int later = 0;
        read_word(state, TRACE_WORD_OFFSET, &later);
        trace("find_model_block 3 %d %d\n", *length, later);
    }
    // Each turn moves at least 80 bytes forward, even for a length of 0, so the walk ends at the
    // end of the file at the latest.
    while (status == SES_OK) {
        int span = 0;
        if (!ses_section_span(*length, *position, &span)) {
            status = SES_READ_ERROR;
            break;
        }
        const int kind = get_cat_file_type(s.name1, s.name2, s.name3);
        trace("find_model_block 14 %d %d %d %d %s %s %s\n", *position, span, s.met, wanted,
              shown(s.name1).c_str(), shown(s.name2).c_str(), shown(s.name3).c_str());
        if (found_here(s, kind)) {
            *position += SES_RECORD_BYTES;
            *length = span;
            trace("found_model_block %d\n", *position);
            return SES_OK;
        }
        // The names describe the structure's first section. Clearing name 1 keeps the sections
        // after it from matching the CATIA or blank patterns again.
        std::memset(s.name1, 0, sizeof s.name1);
        if (is_located_kind(kind)) s.met += 1;
        s.sections += 1;
        *position += span;
        status = read_word(state, *position, length);
        trace("find_model_block 4 %d %d %d\n", *position, *length, status);
        // A length of -1 marks the closing record and has to be handled before the next turn,
        // where ses_section_span would refuse it as negative.
        if (status == SES_OK && *length == -1) status = next_structure(s, position, length);
    }
    // When the count differs from the wanted number this replaces whatever stopped the walk. If
    // one model is counted in a file, the count ends at 2: wanting 2 returns the status that ended
    // the walk, wanting 3 returns SES_NO_STRUCTURE.
    if (s.met != wanted) status = SES_NO_STRUCTURE;
    trace("find_model_block 18 %d %d %d\n", *position, status, s.met);
    return status;
}

int ses_section_at(const Session_State& s, int position, int* length, int* bytes)
{
    trace("ses_get_block_length 1 %d\n", position);
    trace("ses_get_block_length 1 %d\n", position - SES_RECORD_BYTES);
    int word = 0;
    // A section's length stands in the record just before its first data record, hence the step
    // back.
    const int status = read_word(s, static_cast<long long>(position) - SES_RECORD_BYTES, &word);
    trace("ses_get_block_length 2 %d\n", status);
    if (status != SES_OK) return status;
    int span = 0;
    if (!ses_section_span(word, position, &span)) return SES_READ_ERROR;
    trace("ses_get_block_length 7 %d\n", span);
    *length = span;
    *bytes = word;
    return SES_OK;
}

int ses_get_block_length(int position, int* length)
{
    int bytes = 0;
    return ses_section_at(state, position, length, &bytes);
}

// Since a span covers the data records plus one pointer record, adding it to one section's first
// data record gives the next section's. With a first pointer record at 240 and a length of 200,
// the Model section starts at 320 and its span is 320, so the Data section starts at 640 and its
// pointer record lies at 560.
int ses_locate_blocks(int wanted)
{
    int p = 0, length = 0;
    int status = find_model_block(wanted, &p, &length);
    if (status != SES_OK) return status;
    state.model_length = 0;
    // For other kinds model_start keeps the -1 set by forget_structure, and
    // ses_read_header_records then stops with SES_NO_MODEL_START.
    if (state.kind >= SES_KIND_MODEL && state.kind <= SES_KIND_SESSION)
        state.model_start = p - TITLE_TO_FIRST_DATA;
    if (state.kind == SES_KIND_SESSION) {
        // The MODSES section and the Model section make up the model span.
        state.model_length = length;
        p += length;
        status = ses_get_block_length(p, &length);
        if (status != SES_OK) return status;
    }
    state.model_length += length;
    p += length;
    state.data_start = p;
    // Two sizes are kept: the span, rounded to whole records, for stepping on, and the exact byte
    // length, which bounds the record reads so that padding is never taken for data.
    status = ses_section_at(state, p, &length, &state.data_bytes);
    trace("data block length %d %d\n", p, length);
    if (status != SES_OK) return status;
    state.data_length = length;
    p += length;
    state.index_start = p;
    status = ses_section_at(state, p, &length, &state.index_bytes);
    trace("index block length %d %d\n", p, length);
    if (status == SES_OK) state.index_length = length;
    return status;
}

// ---------------------------------------------------------------- header records

namespace {

int header_word(const Session_Record& r, int w)
{
    return be_int32_v4(r.data() + 4 * w);
}

// A check line when the stored entry differs from the header word: the
// entry's value, the word, and the entry compared, so that every %d of the
// line has its value.
void check_entry(const Session_State& s, const char* name, const char* table, int entry, int word)
{
    if (s.ses_ira[entry] != word)
        std::printf("Error %s %s %d %d %d\n", name, table, s.ses_ira[entry], word, entry);
}

// Record 12 must be taken before 13 and 14, because their checks compare against the entries it
// stores. A mismatch only prints a line; the stored value stays and reading goes on.
void take_header_words(Session_State& s, const Session_Record& r, int h, const char* table)
{
    int* ira = s.ses_ira;
    if (h == HEADER_IRA_A) {
        ira[0] = header_word(r, 6);
        ira[3] = header_word(r, 8);
        ira[4] = header_word(r, 13);
        ira[5] = header_word(r, 17);
        ira[6] = header_word(r, 10);
        ira[7] = header_word(r, 11);
    } else if (h == HEADER_IRA_B) {
        ira[2] = header_word(r, 2);
        ira[8] = header_word(r, 15);
        if (ira[2] != header_word(r, 14))
            std::printf("Error master work space %s %d %d\n", table, ira[2], header_word(r, 14));
        if (ira[3] != header_word(r, 4) || ira[3] != header_word(r, 16))
            std::printf("Error draft %s %d %d %d\n", table, ira[3], header_word(r, 4),
                        header_word(r, 16));
        check_entry(s, "axis", table, 6, header_word(r, 18));
        check_entry(s, "misc 2", table, 7, header_word(r, 19));
    } else if (h == HEADER_CHECKS) {
        check_entry(s, "view", table, 4, header_word(r, 1));
        check_entry(s, "set", table, 5, header_word(r, 5));
    } else if (h == HEADER_IRA_C) {
        ira[9] = header_word(r, 10);
        ira[1] = header_word(r, 18);
    }
}

} // namespace

int ses_read_header_cards(Session_State& s, int count, int first_h, const char* table)
{
    s.header_records.clear();
    for (int i = 0; i < count; ++i) {
        Session_Record r;
        const long long at = s.model_start + static_cast<long long>(SES_RECORD_BYTES) * i;
        if (ses_read_cat_file(s, at, SES_RECORD_BYTES, r.data()) != SES_OK) {
            // Dropping the records already read means ses_get_header_record gives null instead of
            // part of a header. IRA heads taken from earlier records are not undone.
            s.header_records.clear();
            return SES_HEADER_FAILED + i;
        }
        s.header_records.push_back(r);
        take_header_words(s, r, first_h + i, table);
    }
    return SES_OK;
}

int ses_read_header_records()
{
    const bool session = state.kind == SES_KIND_SESSION;
    state.header_count = session ? HEADER_RECORDS_SESSION : HEADER_RECORDS_MODEL;
    if (!state.file) return SES_NOT_OPENED;
    if (state.model_start < 0) return SES_NO_MODEL_START;
    // Header record h holds the same data for a session and a model.
    return ses_read_header_cards(state, state.header_count, session ? -1 : 1, "SES_IRA");
}

// The pointer leads into header_records, so it is valid only until the records are read again or
// the file is closed. The first number is derived from the kind and must agree with the first_h
// the records were read with.
const unsigned char* ses_get_header_record(const Session_State& s, int card)
{
    const int first_h = s.kind == SES_KIND_SESSION ? -1 : 1;
    const int i = card - first_h;
    if (i < 0 || i >= static_cast<int>(s.header_records.size())) return nullptr;
    return s.header_records[static_cast<size_t>(i)].data();
}

// ---------------------------------------------------------------- opening

namespace {

// Clears what was learnt about a structure but leaves file and file_size alone, so another
// structure of the open file can be looked up.
void forget_structure()
{
    state.kind = SES_KIND_UNKNOWN;
    state.header_count = 0;
    state.header_records.clear();
    state.model_start = -1;
    state.data_start = state.index_start = 0;
    state.model_length = state.data_length = state.index_length = 0;
    state.data_bytes = state.index_bytes = 0;
    std::fill(std::begin(state.ses_ira), std::end(state.ses_ira), 0);
}

bool open_file(const char* path)
{
    state.file = open_regular_file(path, "rb");
    if (!state.file) return false;
    struct stat st;
    // If the size cannot be had it becomes 0, which puts every section's end at 0, and all reads
    // by pointer come back empty.
    state.file_size = fstat(fileno(state.file), &st) == 0 ? st.st_size : 0;
    return true;
}

} // namespace

// With a file already open the path is ignored and the wanted structure is looked up in that file.
// A failed lookup does not close it: the caller still has to call ses_close.
int ses_open(const char* path, int model_number)
{
    if (path && !state.file) open_file(path);
    int status = SES_NOT_OPENED;
    if (state.file) {
        forget_structure();
        status =
            ses_locate_blocks(model_number) != SES_OK ? SES_NOT_FOUND : ses_read_header_records();
    }
    // The trace covers one opening.
    if (debug_level == STRUCTURE_DEBUG_SESSION_OPEN) debug_level = 0;
    return status;
}

// Offsets, lengths and kind stay as they were until the next ses_open resets them; it is the null
// file that makes later reads fail.
int ses_close()
{
    if (!state.file) return SES_NOTHING_OPEN;
    std::fclose(state.file);
    state.file = nullptr;
    state.file_size = 0;
    state.header_records.clear();
    return SES_CLOSED;
}

void report_session_open_failure(int status, const char* path)
{
    const char* p = path ? path : "";
    char text[FORMAT_BUFFER_SIZE];
    if (status == SES_NOT_OPENED)
        std::snprintf(text, sizeof text, "Error failed to open CATIA session %s\n", p);
    else if (status == SES_NOT_FOUND)
        std::snprintf(text, sizeof text, "Error failed to read CATIA session %s\n", p);
    else if (status == SES_TITLE_FAILED)
        std::snprintf(text, sizeof text, "Error failed to read CATIA session %d from %s\n",
                      FIRST_MODEL, p);
    else if (status == SES_IDENT_FAILED)
        std::snprintf(text, sizeof text, "Error CATIA session not valid option\n");
    else if (status == SES_THIRD_FAILED)
        std::snprintf(text, sizeof text, "Error CATIA session number %d not valid\n", FIRST_MODEL);
    else if (path)
        std::snprintf(text, sizeof text, "Error reading CATIA session %s\n", path);
    else
        std::snprintf(text, sizeof text, "Error reading CATIA session\n");
    // The text is passed through %s because it holds the path, and a percent sign there must not
    // be read as a format.
    print_screen_message("\n%s", text);
    print_error_message("\n");
    print_error_message("%s", text);
}

// Returns 0 both for a failure and for a file that opened well but is not a session; messages
// appear only for the failure. In the second case the file is still open.
int open_cat_session(const char* path)
{
    const int status = ses_open(path, FIRST_MODEL);
    if (status != SES_OK) {
        report_session_open_failure(status, path);
        return 0;
    }
    return state.kind == SES_KIND_SESSION ? 1 : 0;
}

void ses_get_state(int* kind, int* header_count, int* model_start, int* index_start,
                   int* data_start, int* model_length, int* index_length, int* data_length)
{
    *kind = state.kind;
    *header_count = state.header_count;
    *model_start = state.model_start;
    *index_start = state.index_start;
    *data_start = state.data_start;
    *model_length = state.model_length;
    *index_length = state.index_length;
    *data_length = state.data_length;
}

// ---------------------------------------------------------------- records

void split_ses_pointer(int* word, int* type)
{
    *type = *word >> POINTER_BITS;
    *word &= POINTER_MASK;
}

namespace {

// The bytes at the pointer's place in a section, when all of them lie inside it.
std::vector<unsigned char> read_in_section(const Session_State& s, int start, int length,
                                           int pointer, long long count)
{
    // Pointers count 8-byte units from 1: pointer 1 is the section's first byte and pointer 6 lies
    // 40 bytes in.
    const long long at = start + static_cast<long long>(pointer - 1) * UNIT_BYTES;
    // Checked before the buffer is made, so a huge size from a damaged record costs no memory. It
    // also keeps count within int for the cast below, as no section is longer than an int can say.
    if (count <= 0 || at + count > section_end(s, start, length)) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(count));
    if (ses_read_cat_file(s, at, static_cast<int>(count), bytes.data()) != SES_OK) return {};
    return bytes;
}

} // namespace

// Reads the entry twice: first the fixed 40 bytes, to learn how many extra words follow, then the
// whole entry from its start. If the extra words do not fit in the section, the result is empty
// rather than the fixed part alone.
std::vector<unsigned char> ses_read_record(const Session_State& s, int pointer)
{
    if (!s.file || s.index_start < 0 || pointer <= 0) return {};
    std::vector<unsigned char> entry =
        read_in_section(s, s.index_start, s.index_bytes, pointer, ENTRY_FIXED_BYTES);
    if (entry.empty()) return entry;
    // A session holds the count in one byte, so at most 255 extra words; the other kinds use the
    // halfword that begins one byte earlier.
    const int extra = s.kind == SES_KIND_SESSION ? entry[ENTRY_COUNT_BYTE]
                                                 : be_int16_v4(&entry[ENTRY_COUNT_HALFWORD]);
    if (extra <= 0) return entry;
    // The 4-byte extra words are stored in pairs, so an odd count is rounded up: 3 extra words
    // take 16 bytes and make an entry of 56.
    const long long size = ENTRY_FIXED_BYTES + static_cast<long long>((extra + 1) / 2) * UNIT_BYTES;
    return read_in_section(s, s.index_start, s.index_bytes, pointer, size);
}

bool ses_read_record_head(const Session_State& s, int pointer,
                          unsigned char head[RECORD_HEAD_BYTES])
{
    if (!s.file || s.data_start < 0 || pointer <= 0) return false;
    const std::vector<unsigned char> bytes =
        read_in_section(s, s.data_start, s.data_bytes, pointer, RECORD_HEAD_BYTES);
    if (bytes.empty()) return false;
    std::memcpy(head, bytes.data(), RECORD_HEAD_BYTES);
    return true;
}

// The type in the top 8 bits is split off and dropped: the word 0x05000010 reads the record at
// pointer 16, which is 120 bytes into the Data section.
std::vector<unsigned char> ses_read_word_list(const Session_State& s, int pointer_word)
{
    int pointer = pointer_word, type = 0;
    split_ses_pointer(&pointer, &type);
    return ses_read_data_record(s, pointer);
}

std::vector<unsigned char> ses_read_data_record(const Session_State& s, int pointer)
{
    unsigned char head[RECORD_HEAD_BYTES];
    if (!ses_read_record_head(s, pointer, head)) return {};
    // A record shorter than its own head, or running out of the section, gives none.
    const long long size =
        static_cast<long long>(be_int32_v4(head + RECORD_LENGTH_WORD)) * UNIT_BYTES;
    // The length word counts 8-byte units including the head, so 2 is the smallest value accepted,
    // and 5 gives a record of 40 bytes. Zero and negative lengths are turned away here too.
    if (size < RECORD_HEAD_BYTES) return {};
    return read_in_section(s, s.data_start, s.data_bytes, pointer, size);
}

std::vector<unsigned char> ses_read_ira_record(const Session_State& s, int entry)
{
    if (entry < 0 || entry >= SES_IRA_ENTRIES) return {};
    return ses_read_record(s, s.ses_ira[entry]);
}

// Goes from IRA head to Index entry to Data record, and is empty as soon as one step is.
std::vector<unsigned char> ses_read_ira_list(const Session_State& s, int entry)
{
    const std::vector<unsigned char> e = ses_read_ira_record(s, entry);
    if (e.empty()) return e;
    // An entry that is not empty has at least its 40 fixed bytes, so the word at byte 20 can be
    // read without a further check.
    return ses_read_word_list(s, be_int32_v4(e.data() + ENTRY_DATA_WORD_BYTE));
}
