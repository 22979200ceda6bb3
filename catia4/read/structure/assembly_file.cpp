// Assembly files and their product structure.
#include "catia4/read/structure/assembly_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_codes.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Token bytes of the record area.
enum : int {
    TOKEN_REAL_ARRAY = 23,
    TOKEN_SKIPPED = 24,
    TOKEN_NAME = 25,
    TOKEN_BYTES = 26,
    TOKEN_PAIR = 27,
    TOKEN_ESCAPE = 28,
    TOKEN_FOUR = 33,
    TOKEN_REFERENCE = 34,
};
// Record offsets count from here beyond D; the scan begins beyond D too.
constexpr long long RECORD_OFFSET_BASE = 56;
constexpr long long SCAN_START = 117;
constexpr long long TABLE_ENTRY_BYTES = 16;
constexpr int NAME_HEAD = 5; // a name token's bytes before the name
constexpr int REAL_ELEMENT_BYTES = 9;
constexpr int TRANSFORM_ROWS = 4;

// Fields of the interpreted records, from the record's first byte (n its name length).
enum : int {
    TRANSFORM_COUNT = 20,       // + n
    TRANSFORM_FIRST_REAL = 23,  // + n
    USAGE_FIRST_LENGTH = 10,    // + n
    USAGE_SECOND_LENGTH = 16,   // + n + L1
    USAGE_SECOND_TEXT = 18,     // + n + L1
    PRODUCT_ID_LENGTH = 17,     // fixed
    PRODUCT_ID_TEXT = 19,       // fixed
    FIRST_PRODUCT_LENGTH = 4,   // from after the name
    FIRST_PRODUCT_TEXT = 6,     // from after the name
    LOCATION_SPAN = 4,          // from after the name: S
    LOCATION_FORM1_LENGTH = 12, // from after the name
    LOCATION_FORM1_TEXT = 14,   // from after the name
    LOCATION_FORM2_TEXT = 39,   // from after the name
};

const char* const CONTEXT_SHAPE = "context_dependent_shape_representation";
const char* const RELATIONSHIP = "representation_relationship_with_transformation";
const char* const TRANSFORMATION = "transformation";
const char* const USAGE = "next_assembly_usage_occurrence";
const char* const DEFINITION = "product_definition_with_associated_documents";
const char* const FORMATION = "product_definition_formation_with_specified_source";
const char* const PRODUCT = "product";
const char* const LOCATION = "DS_ExternalLocation";
const char* const SHAPE = "shape_representation";
const char* const SHAPE_PART = "shape_part";

// ---- bounded reads of the file

int byte_at(const Assembly_View& v, long long p)
{
    return p >= 0 && p < v.size ? v.bytes[p] : -1;
}

bool inside(const Assembly_View& v, long long p, long long count)
{
    return p >= 0 && count >= 0 && p + count <= v.size;
}

// A signed 16-bit value; false outside the file.
bool int16_at(const Assembly_View& v, long long p, int* value)
{
    if (!inside(v, p, 2)) return false;
    *value = read_be_int16_at(v.bytes + p);
    return true;
}

// A 16-bit length: false outside the file or below 0.
bool length_at(const Assembly_View& v, long long p, int* value)
{
    return int16_at(v, p, value) && *value >= 0;
}

// A text of exactly its length, cut at a NUL byte; none outside the file.
std::optional<std::string> text_at(const Assembly_View& v, long long p, long long length)
{
    if (!inside(v, p, length)) return std::nullopt;
    const char* s = reinterpret_cast<const char*>(v.bytes + p);
    return std::string(s, strnlen(s, static_cast<size_t>(length)));
}

// A text whose 16-bit length stands at p and whose bytes follow at t.
std::optional<std::string> counted_text(const Assembly_View& v, long long p, long long t)
{
    int n = 0;
    if (!length_at(v, p, &n)) return std::nullopt;
    return text_at(v, t, n);
}

} // namespace

// ---------------------------------------------------------------- loading

int read_be_int32_at(const unsigned char* a)
{
    return static_cast<int>((static_cast<uint32_t>(a[0]) << 24) |
                            (static_cast<uint32_t>(a[1]) << 16) |
                            (static_cast<uint32_t>(a[2]) << 8) | a[3]);
}

int read_be_int16_at(const unsigned char* a)
{
    return static_cast<int16_t>((a[0] << 8) | a[1]);
}

double read_assembly_double(const unsigned char* a)
{
    return mainframe_model == 1 ? ibm_to_ieee_double(a) : read_be_double(a);
}

namespace {

// The file's size; only a regular file is read whole (a device or a pipe
// named by a file would never end).
bool regular_size(FILE* f, long long* size)
{
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = st.st_size;
    return true;
}

} // namespace

bool load_whole_file(const char* path, int messages, std::vector<unsigned char>* buffer,
                     int* status)
{
    if (identify_cat_file(path, messages) == CATIA_INPUT_UNUSABLE) return false;
    FILE* f = std::fopen(path, "rb");
    long long size = 0;
    if (!f || !regular_size(f, &size)) {
        if (f) std::fclose(f);
        print_error_message("Error failed to open file %s\n", path);
        *status = ASM_NOT_OPENED;
        return false;
    }
    try {
        buffer->assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        print_error_message("Error failed to allocate buffer memory for %s\n", path);
        *status = ASM_NO_MEMORY;
        return false;
    }
    const size_t got = size > 0 ? std::fread(buffer->data(), 1, buffer->size(), f) : 0;
    const bool at_end = std::feof(f) != 0;
    std::fclose(f);
    if (got == buffer->size()) return true;
    print_error_message(at_end ? "Error unexpected end of file occured reading %s\n"
                               : "Error unknown file error occured reading %s\n",
                        path);
    *status = at_end ? ASM_UNEXPECTED_END : ASM_READ_ERROR;
    buffer->clear();
    return false;
}

int read_offset_table(Assembly_View* v)
{
    v->table.clear();
    if (v->table_start < 0 || v->table_start > v->size) return 0;
    const long long count = (v->size - v->table_start) / TABLE_ENTRY_BYTES;
    try {
        v->table.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (long long i = 0; i < count; ++i) {
        const long long at = v->table_start + TABLE_ENTRY_BYTES * i;
        Record_Offset e;
        std::memcpy(e.key, v->bytes + at, 4);
        e.offset = read_be_int32_at(v->bytes + at + 4);
        v->table.push_back(e);
        if (debug_level == STRUCTURE_DEBUG_TOKENS)
            print_debug_message("(b %lld) %3d %3d %3d %3d\n", at, e.key[0], e.key[1], e.key[2],
                                e.key[3]);
    }
    return 0;
}

// ---------------------------------------------------------------- records and references

int assembly_record_name_length(const Assembly_View& v, long long r)
{
    int n = 0;
    if (byte_at(v, r) != TOKEN_NAME || byte_at(v, r + 1) != 0 || byte_at(v, r + 2) != 0 ||
        !length_at(v, r + 3, &n) || !inside(v, r + NAME_HEAD, n))
        return -1;
    return n;
}

bool assembly_record_named(const Assembly_View& v, long long r, const char* keyword)
{
    const int n = assembly_record_name_length(v, r);
    return n >= 0 && static_cast<size_t>(n) <= std::strlen(keyword) &&
           std::memcmp(v.bytes + r + NAME_HEAD, keyword, static_cast<size_t>(n)) == 0;
}

namespace {

// The record of the table entry whose keys stand at p: its position, or 0.
long long lookup_keys(const Assembly_View& v, long long p)
{
    if (!inside(v, p, 4)) return 0;
    for (const Record_Offset& e : v.table) {
        if (std::memcmp(e.key, v.bytes + p, 4) != 0) continue;
        // The first entry with these keys counts, even when it leads out of the file.
        const long long at = v.record_base + e.offset + RECORD_OFFSET_BASE;
        return at > 0 && at < v.size ? at : 0;
    }
    return -1;
}

// The step over one parameter token of a record; 0 ends the search.
long long parameter_step(const Assembly_View& v, long long p)
{
    if (byte_at(v, p) == TOKEN_PAIR) return 1;
    const int b1 = byte_at(v, p + 1);
    int n = 0;
    if (b1 == TOKEN_NAME || b1 == TOKEN_BYTES) return length_at(v, p + 4, &n) ? 6 + n : 0;
    if (b1 == TOKEN_FOUR || b1 == TOKEN_REFERENCE) return 6;
    if (b1 == TOKEN_PAIR) {
        // Only a pair followed by a string is stepped over whole.
        if (byte_at(v, p + 2) != TOKEN_NAME) return 2;
        return length_at(v, p + 5, &n) ? 17 + n : 0;
    }
    return 1;
}

} // namespace

long long find_record_reference(const Assembly_View& v, int n, long long record)
{
    const int name = assembly_record_name_length(v, record);
    if (name < 0 || n < 1) return 0;
    long long p = record + NAME_HEAD + name;
    int i = 0;
    for (int b = byte_at(v, p); b == TOKEN_PAIR || b == TOKEN_ESCAPE; b = byte_at(v, p)) {
        if (b == TOKEN_ESCAPE && byte_at(v, p + 1) == TOKEN_REFERENCE) {
            if (++i == n) {
                const long long found = lookup_keys(v, p + 2);
                if (found >= 0) return found;
                p += 2;
                continue;
            }
        }
        const long long step = parameter_step(v, p);
        if (step <= 0) return 0;
        p += step;
    }
    return 0;
}

int read_transformation(const Assembly_View& v, long long relationship, Part_Reference* ref)
{
    const long long r = find_record_reference(v, 3, relationship);
    if (r <= 0) {
        print_error_message("Error failed to get offset for rrwt\n");
        return ASM_NO_REFERENCE;
    }
    const int n = assembly_record_name_length(v, r);
    int count = 0;
    // At most the transform's four rows; every real inside the file.
    if (!assembly_record_named(v, r, TRANSFORMATION) ||
        !int16_at(v, r + n + TRANSFORM_COUNT, &count) ||
        !inside(v, r + n + TRANSFORM_FIRST_REAL,
                static_cast<long long>(count > 0 ? count : 0) * REAL_ELEMENT_BYTES)) {
        print_error_message("Error offset returned is not for transformation\n");
        return ASM_WRONG_RECORD;
    }
    int rows = count / 3;
    if (rows > TRANSFORM_ROWS) rows = TRANSFORM_ROWS;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 3; ++j)
            ref->transform[i][j] = read_assembly_double(v.bytes + r + n + TRANSFORM_FIRST_REAL +
                                                        REAL_ELEMENT_BYTES * (3 * i + j));
    return ASM_OK;
}

int read_product_id(const Assembly_View& v, long long definition,
                    std::optional<std::string>* product)
{
    const long long f = find_record_reference(v, 1, definition);
    if (f <= 0) return ASM_NO_REFERENCE;
    if (!assembly_record_named(v, f, FORMATION)) return ASM_WRONG_RECORD;
    const long long q = find_record_reference(v, 1, f);
    if (q <= 0) return ASM_NO_PRODUCT;
    if (!assembly_record_named(v, q, PRODUCT)) return ASM_NOT_PRODUCT;
    std::optional<std::string> id = counted_text(v, q + PRODUCT_ID_LENGTH, q + PRODUCT_ID_TEXT);
    if (!id) return ASM_NOT_PRODUCT;
    *product = std::move(id);
    return ASM_OK;
}

namespace {

// The text from `from` up to the byte c, before `end`; none without it.
std::optional<std::string> text_before(const Assembly_View& v, long long from, long long end,
                                       char c, long long* at)
{
    if (end > v.size) end = v.size;
    for (long long p = from; p >= 0 && p < end; ++p)
        if (v.bytes[p] == static_cast<unsigned char>(c)) {
            *at = p;
            return text_at(v, from, p - from);
        }
    return std::nullopt;
}

} // namespace

int read_external_location(const Assembly_View& v, int form, long long record, Part_Reference* ref)
{
    const long long e = find_record_reference(v, form, record);
    if (e <= 0) return ASM_NO_LOCATION_REF;
    if (!assembly_record_named(v, e, LOCATION)) return ASM_WRONG_RECORD;
    const long long p = e + NAME_HEAD + assembly_record_name_length(v, e);
    if (form == LOCATION_MODEL_FILE) {
        std::optional<std::string> location =
            counted_text(v, p + LOCATION_FORM1_LENGTH, p + LOCATION_FORM1_TEXT);
        if (!location) return ASM_WRONG_RECORD;
        ref->location = std::move(location);
        ref->code.reset();
        return ASM_OK;
    }
    int span = 0;
    if (!int16_at(v, p + LOCATION_SPAN, &span)) return ASM_WRONG_RECORD;
    long long semicolon = 0, colon = 0;
    std::optional<std::string> location =
        text_before(v, p + LOCATION_FORM2_TEXT, p + span, ';', &semicolon);
    if (!location) return ASM_NO_SEMICOLON;
    ref->location = std::move(location);
    std::optional<std::string> code = text_before(v, semicolon + 1, p + span, ':', &colon);
    if (!code) return ASM_NO_COLON;
    ref->code = std::move(code);
    return ASM_OK;
}

int read_related_product(const Assembly_View& v, long long usage, Part_Reference* ref)
{
    const long long p = find_record_reference(v, 2, usage);
    if (p <= 0) return ASM_NO_REFERENCE;
    if (!assembly_record_named(v, p, DEFINITION)) return ASM_WRONG_RECORD;
    const int status = read_product_id(v, p, &ref->product);
    if (status != ASM_OK) return status;
    return read_external_location(v, LOCATION_PRODUCT, p, ref);
}

// ---------------------------------------------------------------- the scan

namespace {

enum Token_Kind {
    TK_NAME,
    TK_SKIPPED,
    TK_STRING,
    TK_REALS,
    TK_BYTES,
    TK_FOUR,
    TK_REFERENCE,
    TK_SINGLE, // 27 or 0
    TK_PAIR,
    TK_OTHER,
};

struct Token {
    Token_Kind kind = TK_OTHER;
    long long length = 1;
    int n = 0; // name, string or bytes length; real count
};

bool bytes_are(const Assembly_View& v, long long p, std::initializer_list<int> expected)
{
    for (int b : expected)
        if (byte_at(v, p++) != b) return false;
    return true;
}

// The token at p, by the first match in token order. A length or count below
// 0 leaves a one-byte token, so that the scan always moves on.
Token token_at(const Assembly_View& v, long long p)
{
    const bool after_escape = byte_at(v, p - 1) == TOKEN_ESCAPE;
    Token t;
    if (!after_escape && bytes_are(v, p, {TOKEN_NAME, 0, 0}) && length_at(v, p + 3, &t.n))
        return {TK_NAME, NAME_HEAD + t.n, t.n};
    if (bytes_are(v, p, {TOKEN_ESCAPE, TOKEN_SKIPPED, 0, 0})) return {TK_SKIPPED, 10, 0};
    if (bytes_are(v, p, {TOKEN_ESCAPE, TOKEN_NAME, 0, 0}) && length_at(v, p + 4, &t.n))
        return {TK_STRING, 6 + t.n, t.n};
    if (!after_escape && bytes_are(v, p, {TOKEN_REAL_ARRAY, 0, 0}) && length_at(v, p + 3, &t.n))
        return {TK_REALS, 5 + static_cast<long long>(REAL_ELEMENT_BYTES) * t.n, t.n};
    if (bytes_are(v, p, {TOKEN_ESCAPE, TOKEN_BYTES, 0, 0}) && length_at(v, p + 4, &t.n))
        return {TK_BYTES, 6 + t.n, t.n};
    if (bytes_are(v, p, {TOKEN_ESCAPE, TOKEN_FOUR})) return {TK_FOUR, 6, 0};
    if (bytes_are(v, p, {TOKEN_ESCAPE, TOKEN_REFERENCE})) return {TK_REFERENCE, 6, 0};
    if (byte_at(v, p) == TOKEN_PAIR || byte_at(v, p) == 0) return {TK_SINGLE, 1, 0};
    if (bytes_are(v, p, {TOKEN_ESCAPE, TOKEN_PAIR})) return {TK_PAIR, 2, 0};
    return t;
}

void trace_bytes(const Assembly_View& v, long long from, long long count)
{
    for (long long i = 0; i < count; ++i) print_message_continuation(" %3d", byte_at(v, from + i));
    print_message_continuation("\n");
}

void trace_token(const Assembly_View& v, long long p, const Token& t)
{
    const std::string text = text_at(v, p + (t.kind == TK_NAME ? NAME_HEAD : 6), t.n).value_or("");
    switch (t.kind) {
    case TK_NAME: print_debug_message("%lld - 25 0 0 %d %s\n", p, t.n, text.c_str()); break;
    case TK_STRING: print_debug_message("%lld - 28 25 0 0 %d %s\n", p, t.n, text.c_str()); break;
    case TK_REALS: print_debug_message("%lld -  23   0   0  %d %s\n", p, t.n, ""); break;
    case TK_BYTES:
        print_debug_message("%lld -  28  26   0   0 %d", p, t.n);
        trace_bytes(v, p + 6, t.n);
        break;
    case TK_FOUR:
    case TK_REFERENCE:
        print_debug_message(t.kind == TK_FOUR ? "%lld -  28  33" : "%lld -  28  34", p);
        trace_bytes(v, p + 2, 4);
        break;
    case TK_SINGLE: print_debug_message("%lld -  27\n", p); break;
    case TK_PAIR: print_debug_message("%lld -  28  27\n", p); break;
    default: break;
    }
}

// The instance name: the usage occurrence's second string parameter.
std::optional<std::string> instance_name(const Assembly_View& v, long long u)
{
    const int n = assembly_record_name_length(v, u);
    int first = 0;
    if (!length_at(v, u + n + USAGE_FIRST_LENGTH, &first)) return std::nullopt;
    return counted_text(v, u + n + first + USAGE_SECOND_LENGTH, u + n + first + USAGE_SECOND_TEXT);
}

// The placement of one instance: the status of its transformation.
int read_placement(const Assembly_View& v, long long record, Part_Reference* ref)
{
    const long long t = find_record_reference(v, 1, record);
    if (t <= 0) {
        print_error_message("Error failed to find transformation block offset\n");
        return ASM_NO_REFERENCE;
    }
    if (!assembly_record_named(v, t, RELATIONSHIP)) {
        print_error_message("Error failed to find transformation block\n");
        return ASM_WRONG_RECORD;
    }
    return read_transformation(v, t, ref);
}

// One instance record; its status decides whether it is kept (the placement's
// status is replaced by the usage occurrence's).
int read_instance(const Assembly_View& v, long long record, Part_Reference* ref)
{
    read_placement(v, record, ref);
    const long long u = find_record_reference(v, 2, record);
    if (u <= 0) {
        print_error_message("Error failed to find next_assembly_usage_occurrence offset\n");
        return ASM_NO_REFERENCE;
    }
    if (!assembly_record_named(v, u, USAGE)) {
        print_error_message("Error failed to find next_assembly_usage_occurrence\n");
        return ASM_WRONG_RECORD;
    }
    ref->identifier = instance_name(v, u);
    return read_related_product(v, u, ref);
}

struct Scan_State {
    std::vector<Part_Reference> references;
    long long first_shape = 0;   // the first "shape_representation"
    long long first_product = 0; // after the first "product" name
};

// Acts on a record by its name; false when the scan ends there.
bool take_record(const Assembly_View& v, long long p, const Token& t, Scan_State& s, int* status)
{
    if (assembly_record_named(v, p, CONTEXT_SHAPE)) {
        Part_Reference ref;
        *status = read_instance(v, p, &ref);
        if (*status == ASM_OK) s.references.push_back(std::move(ref));
    } else if (assembly_record_named(v, p, SHAPE) && s.first_shape == 0) {
        s.first_shape = p;
    } else if (assembly_record_named(v, p, PRODUCT) && s.first_product == 0) {
        s.first_product = p + NAME_HEAD + t.n;
    } else if (assembly_record_named(v, p, SHAPE_PART)) {
        return false;
    }
    return true;
}

// A part file: one record naming its model file. Without a "product" record
// it has no product id.
void take_part_file(const Assembly_View& v, Scan_State& s, int* status)
{
    Part_Reference ref;
    if (s.first_product > 0)
        ref.product = counted_text(v, s.first_product + FIRST_PRODUCT_LENGTH,
                                   s.first_product + FIRST_PRODUCT_TEXT);
    *status = read_external_location(v, LOCATION_MODEL_FILE, s.first_shape, &ref);
    if (*status == ASM_OK) s.references.push_back(std::move(ref));
}

} // namespace

std::vector<Part_Reference> parse_product_structure(const Assembly_View& v, int* status)
{
    Scan_State s;
    const bool tracing = debug_level == STRUCTURE_DEBUG_TOKENS;
    for (long long p = v.record_base + SCAN_START; p < v.table_start;) {
        const Token t = token_at(v, p);
        if (tracing) trace_token(v, p, t);
        if (t.kind == TK_NAME && !take_record(v, p, t, s, status)) break;
        p += t.length;
    }
    if (tracing) print_debug_message("\n");
    if (s.references.empty() && s.first_shape > 0) take_part_file(v, s, status);
    return std::move(s.references);
}
