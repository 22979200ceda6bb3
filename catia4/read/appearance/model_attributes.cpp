// User attributes of CATIA V4 elements and the rendering attributes.
#include "catia4/read/appearance/model_attributes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Layout of the attribute table.
constexpr int COUNT_SLOT = 8;
// The text field closes the definition: it starts at 40 and is 80 bytes wide. A change to either
// must be matched here, as this is the step from one definition to the next.
constexpr int DEFINITION_BYTES = 120;
// Offset 16 is shared: a discrete definition has its comment count there, a numeric one its unit,
// so the kind must be known before reading it.
enum {
    DEF_ADDED_BY = 0,
    DEF_NUMBER = 8,
    DEF_COMMENTS = 16,
    DEF_UNIT = 16,
    DEF_IDENT = 24,
    DEF_TEXT = 40
};
// TEXT_WIDTH is the widest field and also sizes the buffer in Table_Bytes::text; a wider field
// needs that buffer enlarged.
enum { ADDED_BY_WIDTH = 8, UNIT_WIDTH = 8, IDENT_WIDTH = 16, TEXT_WIDTH = 80 };
constexpr int COMMENT_HEADER = 8;
// 70 characters of each 72-byte slot are text; the other two are stepped over.
constexpr int COMMENT_WIDTH = 70;
constexpr int COMMENT_SLOT = 72;
// Caps the comment slots read and the comments kept per definition. The stored count itself is
// left as read, so loops over comments must test both.
constexpr int MAX_COMMENTS = 2;
// Where the table starts in the project record's sub-record and in the site file.
constexpr int PROJECT_TABLE_START = 128;
// From its start onwards the table has one layout in both sources, so parse_table needs nothing
// but this offset to tell them apart.
constexpr int SITE_FILE_TABLE_START = 440;
// Offset in the model block of the 4-byte pointer through which project_record_table finds the
// project record.
constexpr int HEADER_WORKSPACE = 648;
// Entries of an element's attribute sub-records.
constexpr int DISCRETE_ENTRY = 8;
// The number is in the first four bytes and the value in the eight bytes from offset 8.
constexpr int NUMERIC_ENTRY = 16;
constexpr int BINARY_ENTRY = 16;
// The attribute number and the text length, four bytes each, ahead of the text.
constexpr int ALPHA_HEADER = 8;
constexpr int NAME_ROOM = 80; // names of the attributes made here, with the terminator

// The table lives in the run state, and its state field tells whether the lists may be used.
Attribute_Table_V4& table()
{
    return read_run_state_v4.attributes;
}

// Bounded reads of the table's bytes.
struct Table_Bytes {
    // A view without ownership: the vector behind it must stay alive and unchanged while the table
    // is parsed.
    const unsigned char* data;
    long long size;

    // word and text do no checks of their own, so a range has to pass here before it is read. The
    // arithmetic is 64-bit, so a large count from the file does not wrap round.
    bool holds(long long at, long long length) const
    {
        return at >= 0 && length >= 0 && at + length <= size;
    }
    int32_t word(long long at) const { return be_int32_v4(data + at); }
    std::string text(long long at, int width) const
    {
        // Room for the widest field and its terminator; width must not exceed TEXT_WIDTH.
        char out[TEXT_WIDTH + 1];
        copy_trimmed_text(width, out, reinterpret_cast<const char*>(data + at));
        return out;
    }
};

// The caller has already checked that all 120 bytes are present. Fields that the kind does not
// have keep their initial values.
Attribute_Definition_V4 parse_definition(const Table_Bytes& b, long long at, int kind)
{
    Attribute_Definition_V4 d;
    d.added_by = b.text(at + DEF_ADDED_BY, ADDED_BY_WIDTH);
    d.number = b.word(at + DEF_NUMBER);
    // Kept as stored, even above MAX_COMMENTS; the comments themselves are filled in later by
    // parse_table.
    if (kind == ATTR_KIND_DISCRETE) d.comment_count = b.word(at + DEF_COMMENTS);
    if (kind == ATTR_KIND_NUMERIC) d.unit = b.text(at + DEF_UNIT, UNIT_WIDTH);
    d.ident = b.text(at + DEF_IDENT, IDENT_WIDTH);
    d.text = b.text(at + DEF_TEXT, TEXT_WIDTH);
    return d;
}

// The four definition lists, then the discrete comments. False when a count
// or a comment block does not fit the bytes: the table is then unusable.
bool parse_table(const Table_Bytes& b, long long at, Attribute_Table_V4* t)
{
    // The kinds follow each other in the bytes in the order of their codes, and each goes to list
    // kind - 1. A list takes 8 bytes for its count and 120 per definition: two definitions move
    // the position by 248.
    for (int kind = ATTR_KIND_DISCRETE; kind <= ATTR_KIND_BINARY; ++kind) {
        if (!b.holds(at, COUNT_SLOT)) return false;
        const int32_t n = b.word(at);
        at += COUNT_SLOT;
        // Checked for the whole list at once, before any definition is created, so a wild count
        // cannot start a long loop.
        if (n < 0 || !b.holds(at, static_cast<long long>(n) * DEFINITION_BYTES)) return false;
        for (int i = 0; i < n; ++i, at += DEFINITION_BYTES)
            t->kinds[kind - 1].push_back(parse_definition(b, at, kind));
    }
    // The comment blocks come after all four lists, in the order of the discrete definitions. A
    // definition without comments has no block, so skipping it must not move the position.
    for (Attribute_Definition_V4& d : t->kinds[0]) {
        if (d.comment_count < 1) continue;
        const int c = d.comment_count < MAX_COMMENTS ? d.comment_count : MAX_COMMENTS;
        // One comment takes 8 + 72 = 80 bytes, two take 152.
        if (!b.holds(at, COMMENT_HEADER + static_cast<long long>(c) * COMMENT_SLOT)) return false;
        for (int q = 0; q < c; ++q)
            d.comments[q] = b.text(at + COMMENT_HEADER + q * COMMENT_SLOT, COMMENT_WIDTH);
        // Must advance by the same c slots that were checked and read, or the next definition's
        // comments would be taken from the wrong place.
        at += COMMENT_HEADER + static_cast<long long>(c) * COMMENT_SLOT;
    }
    return true;
}

// The table from the model's project record; false when there is none.
bool project_record_table(std::vector<unsigned char>* bytes)
{
    unsigned char w[4];
    if (get_block_bytes_v4(MODEL_BLOCK_V4, HEADER_WORKSPACE, 4, w) != 0) return false;
    const long long p = be_int32_v4(w);
    // The pointer is 1-based in units of 8 bytes, so 3 means offset 16. Values below 1 mean no
    // project record, and an offset too large for an int is refused before the cast below.
    if (p < 1 || (p - 1) * 8 > INT32_MAX) return false;
    const int project = get_link6_v4(static_cast<int>((p - 1) * 8));
    // The link must lead to an entity of the project type; otherwise the model counts as having no
    // table and the site file gets its turn.
    if (project < 0 || entity_ptype_at_v4(project) != V4_CODE_PROJECT) return false;
    const int r = get_entity_slot_v4(project);
    int length = 0, ier = 0;
    unsigned char* sub = get_subrecord_v4(r, V4_SUB_ATTRIBUTE_TABLE, 1, &length, &ier);
    if (!sub) return false;
    // The sub-record is copied into the vector and its buffer freed at once, so the caller has
    // nothing to release.
    bytes->assign(sub, sub + length);
    std::free(sub);
    return true;
}

// The whole site file; 0, 1 when missing, -1 when unreadable.
int site_file_table(const char* path, std::vector<unsigned char>* bytes)
{
    struct stat st;
    // Tested apart from the open, because table_bytes gives a missing file and an unreadable one
    // different messages.
    if (stat(path, &st) != 0) return 1;
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    bytes->resize(static_cast<size_t>(st.st_size));
    // A short read counts as unreadable. An empty file passes as read, and parse_table then
    // rejects it because no count fits at the start offset.
    const size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), f);
    std::fclose(f);
    return got == bytes->size() ? 0 : -1;
}

void log_definitions(const char* kind_name, const std::vector<Attribute_Definition_V4>& defs,
                     int kind)
{
    print_info_message("Info: %d %s values\n", static_cast<int>(defs.size()), kind_name);
    int position = 0;
    for (const Attribute_Definition_V4& d : defs) {
        print_info_message("Info: %s Attribute %d Number %d\n", kind_name, ++position, d.number);
        print_info_message("Info: %s Added by %s\n", kind_name, d.added_by.c_str());
        print_info_message("Info: %s Ident %s\n", kind_name, d.ident.c_str());
        // The text field has two roles: for a numeric attribute it is a comment and is logged with
        // the unit, for the other kinds it is the value.
        if (kind == ATTR_KIND_NUMERIC) {
            print_info_message("Info: %s Comment %s\n", kind_name, d.text.c_str());
            print_info_message("Info: %s Unit %s\n", kind_name, d.unit.c_str());
            continue;
        }
        print_info_message("Info: %s Value %s\n", kind_name, d.text.c_str());
        if (kind != ATTR_KIND_DISCRETE) continue;
        print_info_message("Info: Discrete Attribute comments %d\n", d.comment_count);
        // The count is shown as stored, but only the comments that were kept can be listed.
        for (int q = 0; q < d.comment_count && q < MAX_COMMENTS; ++q)
            print_info_message("Info: Discrete Comment %d %s\n", q + 1, d.comments[q].c_str());
    }
}

void log_table(const Attribute_Table_V4& t)
{
    // In the order of the kind codes, indexed by kind - 1 like the lists.
    static const char* const names[4] = {"Discrete", "Numeric", "Alphanumeric", "Binary"};
    print_info_message("Info: Attribute read table\n");
    for (int kind = ATTR_KIND_DISCRETE; kind <= ATTR_KIND_BINARY; ++kind)
        log_definitions(names[kind - 1], t.kinds[kind - 1], kind);
}

// The table's bytes and where it starts: 0 found, 1 no table (messages given),
// 2 a missing site file (its error given; no further error line).
int table_bytes(std::vector<unsigned char>* bytes, long long* start)
{
    // The model's own record has precedence; the site file is considered only when the model gives
    // none.
    if (project_record_table(bytes)) {
        *start = PROJECT_TABLE_START;
        return 0;
    }
    print_info_message("Info: Attribute read failed to locate Proj Model True record\n");
    const std::string& path = catia4_driver_settings.attribute_file;
    if (path.empty()) {
        print_info_message("      and no project site file .Attribute.project defined\n");
        return 1;
    }
    print_info_message(
        "      Getting attribute map from defined project site .Attribute.project file\n%s\n",
        path.c_str());
    // Both failures print their own error, but only the missing file returns 2, which keeps
    // load_attribute_table_v4 from adding its general one.
    const int got = site_file_table(path.c_str(), bytes);
    if (got == 1) {
        print_error_message("Error: Specified attribute file %s doesn't exist\n", path.c_str());
        return 2;
    }
    if (got != 0) {
        print_error_message("Error: Failed to read attribute file %s\n", path.c_str());
        return 1;
    }
    *start = SITE_FILE_TABLE_START;
    return 0;
}

} // namespace

void load_attribute_table_v4()
{
    Attribute_Table_V4& t = table();
    // One attempt is made, whether it succeeds or fails; later calls return here without reading
    // or printing again.
    if (t.state != ATTRIBUTES_NOT_TRIED) return;
    std::vector<unsigned char> bytes;
    long long start = 0;
    const int found = table_bytes(&bytes, &start);
    // Parsing fills a local table, so bytes that turn out bad halfway leave no partial lists in
    // the shared one.
    Attribute_Table_V4 parsed;
    if (found == 0 &&
        parse_table({bytes.data(), static_cast<long long>(bytes.size())}, start, &parsed)) {
        // Set before the move, so the lists and the state that declares them usable arrive
        // together.
        parsed.state = ATTRIBUTES_BUILT;
        t = std::move(parsed);
        log_table(t);
        return;
    }
    if (found != 2) print_error_message("Error: Failed to read attribute table\n");
    // Remembering the failure keeps the read and its messages from being repeated for each
    // element.
    t.state = ATTRIBUTES_FAILED;
}

// ---------------------------------------------------------------- definitions

namespace {

// The first definition with the number wins. The result is null both for an unknown number and
// while no table is built, so callers need no separate test of the state. The pointer refers into
// the shared table and ends with its contents.
const Attribute_Definition_V4* definition(int kind, int number)
{
    if (table().state != ATTRIBUTES_BUILT) return nullptr;
    for (const Attribute_Definition_V4& d : table().kinds[kind - 1])
        if (d.number == number) return &d;
    return nullptr;
}

} // namespace

// For an undefined number the status is set and the three results keep what the caller had in
// them.
void find_discrete_attribute(int number, int* comment_count, std::string* ident, std::string* value,
                             int* status)
{
    const Attribute_Definition_V4* d = definition(ATTR_KIND_DISCRETE, number);
    *status = d ? 0 : V4_ATTRIBUTE_UNDEFINED;
    if (!d) return;
    *comment_count = d->comment_count;
    *ident = d->ident;
    *value = d->text;
}

// The comment handed out is the definition's text field, which the other kinds use as the value.
void find_numeric_attribute(int number, std::string* unit, std::string* ident, std::string* comment,
                            int* status)
{
    const Attribute_Definition_V4* d = definition(ATTR_KIND_NUMERIC, number);
    *status = d ? 0 : V4_ATTRIBUTE_UNDEFINED;
    if (!d) return;
    *unit = d->unit;
    *ident = d->ident;
    *comment = d->text;
}

// The value here is the text of the definition; the text an element carries comes from
// get_alphanumeric_attribute_value_v4.
void find_alphanumeric_attribute(int number, std::string* ident, std::string* value, int* status)
{
    const Attribute_Definition_V4* d = definition(ATTR_KIND_ALPHANUMERIC, number);
    *status = d ? 0 : V4_ATTRIBUTE_UNDEFINED;
    if (!d) return;
    *ident = d->ident;
    *value = d->text;
}

// Takes the same steps as the alphanumeric lookup, but searches the binary list, as numbers are
// looked up separately within each kind.
void find_binary_attribute(int number, std::string* ident, std::string* value, int* status)
{
    const Attribute_Definition_V4* d = definition(ATTR_KIND_BINARY, number);
    *status = d ? 0 : V4_ATTRIBUTE_UNDEFINED;
    if (!d) return;
    *ident = d->ident;
    *value = d->text;
}

void find_discrete_comment(int number, int index, std::string* text, int* status)
{
    const Attribute_Definition_V4* d = definition(ATTR_KIND_DISCRETE, number);
    // index counts from 1 and must lie within both the stored count and the two comments kept:
    // with a count of 5, index 3 is still undefined.
    const bool present = d && index >= 1 && index <= MAX_COMMENTS && index <= d->comment_count;
    *status = present ? 0 : V4_ATTRIBUTE_UNDEFINED;
    if (present) *text = d->comments[index - 1];
}

// ---------------------------------------------------------------- an element's attributes

namespace {

// One form for all four kinds. Value and text keep their empty initial values for the kinds that
// have none, so the number alone says nothing about them.
struct Attribute_Entry {
    int number;
    double value = 0.0; // numeric
    std::string text;   // alphanumeric
};

// Eight zero bytes and eight bytes of all ones both give 0.0 without being decoded; other patterns
// go through the model's number conversion.
double numeric_value(const unsigned char* cell)
{
    const int32_t a = be_int32_v4(cell), b = be_int32_v4(cell + 4);
    if ((a == 0 && b == 0) || (a == -1 && b == -1)) return 0.0;
    return model_double_v4(cell);
}

// The alphanumeric entries; each takes its header and (n + 8) / 8 units, the
// length checked against the sub-record so that no entry reads past it.
void parse_alphanumeric(const unsigned char* data, int length, std::vector<Attribute_Entry>* out)
{
    long long at = 0;
    while (at + ALPHA_HEADER <= length) {
        const int32_t number = be_int32_v4(data + at), n = be_int32_v4(data + at + 4);
        // Rounding up from n + 1 leaves at least one byte after the text: n = 5 takes one unit, n
        // = 8 takes two, so that entry is 8 + 16 = 24 bytes long. The 64-bit sum keeps a huge n
        // from overflowing.
        const long long units = (static_cast<long long>(n) + 8) / 8;
        // A bad length ends the parse, since the start of the next entry depends on it; the
        // entries before it are kept.
        if (n < 0 || at + ALPHA_HEADER + 8 * units > length) return;
        out->push_back(
            {number, 0.0, std::string(reinterpret_cast<const char*>(data + at + ALPHA_HEADER), n)});
        at += ALPHA_HEADER + 8 * units;
    }
}

// The entries of the element's sub-record of a kind, in order; none when the
// element has no such sub-record.
std::vector<Attribute_Entry> attribute_entries(int catia_id, int kind)
{
    std::vector<Attribute_Entry> entries;
    // Tested first, because the id is turned into an offset below.
    if (!valid_catia_id_v4(catia_id)) return entries;
    int length = 0, ier = 0;
    // The sub-record's code is derived from the kind. The buffer belongs to this function and is
    // freed before the return, after the entries have taken their copies.
    unsigned char* data =
        get_subrecord_v4((catia_id - 1) * 8, V4_SUB_ATTR_FIRST + kind, 1, &length, &ier);
    if (!data) return entries;
    if (kind == ATTR_KIND_ALPHANUMERIC) {
        parse_alphanumeric(data, length, &entries);
    } else {
        const int size = kind == ATTR_KIND_DISCRETE  ? DISCRETE_ENTRY
                         : kind == ATTR_KIND_NUMERIC ? NUMERIC_ENTRY
                                                     : BINARY_ENTRY;
        // Only whole entries are taken: 40 bytes of numeric data give two entries, and the last 8
        // bytes are ignored.
        for (long long at = 0; at + size <= length; at += size) {
            Attribute_Entry e{be_int32_v4(data + at), 0.0, std::string()};
            // The number is in the first word for all fixed-size kinds; only a numeric entry has
            // more of its bytes read.
            if (kind == ATTR_KIND_NUMERIC) e.value = numeric_value(data + at + 8);
            entries.push_back(e);
        }
    }
    std::free(data);
    return entries;
}

// The iterator's place: the element, kind and position of the entry last given.
struct Attribute_Cursor {
    int catia_id = 0, kind = 0, position = -1;
};
// A single place shared by all callers. Interleaved walks over different elements or kinds still
// go on, but by searching for the current number.
Attribute_Cursor cursor;

} // namespace

void next_attribute_value_v4(int, int catia_id, int kind, int current, int* next, int* done,
                             int* status)
{
    *status = 0;
    *done = 1;
    // The sub-record is read anew on each call, so the cursor holds a position and no pointer.
    const std::vector<Attribute_Entry> entries = attribute_entries(catia_id, kind);
    int from = 0;
    if (current != 0) {
        // The remembered position counts only if it still holds the current number for the same
        // element and kind. It is what lets a walk pass repeated numbers: in 5, 5, 7 a search by
        // number would give the second 5 again and again.
        const bool same = cursor.catia_id == catia_id && cursor.kind == kind &&
                          cursor.position >= 0 &&
                          cursor.position < static_cast<int>(entries.size()) &&
                          entries[cursor.position].number == current;
        // Without a usable cursor the start is set to the end, so a current number that the
        // element does not have finishes the walk.
        from = same ? cursor.position + 1 : static_cast<int>(entries.size());
        for (int i = 0; !same && i < static_cast<int>(entries.size()); ++i)
            if (entries[i].number == current) {
                from = i + 1;
                break;
            }
    }
    // At the end *next keeps its old value; callers have to test *done.
    if (from >= static_cast<int>(entries.size())) return;
    *next = entries[from].number;
    *done = 0;
    // Moved only when an entry is given, so it always names the entry last returned.
    cursor = {catia_id, kind, from};
}

// The first entry with the number is taken. Absence is told by *present alone: the status stays 0
// and *value is left untouched.
void get_numeric_attribute_value_v4(int, int catia_id, int number, int* present, double* value,
                                    int* status)
{
    *status = 0;
    *present = 0;
    for (const Attribute_Entry& e : attribute_entries(catia_id, ATTR_KIND_NUMERIC))
        if (e.number == number) {
            *present = 1;
            *value = e.value;
            return;
        }
}

// As for numeric values, *text is written only when *present is 1. An entry of length 0 counts as
// present with an empty text.
void get_alphanumeric_attribute_value_v4(int, int catia_id, int number, int* present,
                                         std::string* text, int* status)
{
    *status = 0;
    *present = 0;
    for (const Attribute_Entry& e : attribute_entries(catia_id, ATTR_KIND_ALPHANUMERIC))
        if (e.number == number) {
            *present = 1;
            *text = e.text;
            return;
        }
}

namespace {

std::string named(const std::string& ident, const char* suffix)
{
    return ident + suffix;
}

// For an ident COLOUR with two comments the slot gets COLOUR, "COLOUR : NBVAL" with 2, "COLOUR :
// VALUE 1" and "COLOUR : VALUE 2". NBVAL is the stored count, which can be higher than the number
// of VALUE rows.
void add_discrete(GCO_Data* slot, const std::vector<Attribute_Entry>& entries)
{
    for (const Attribute_Entry& e : entries) {
        const Attribute_Definition_V4* d = definition(ATTR_KIND_DISCRETE, e.number);
        // A number without a definition has no name to be stored under, so the entry is passed
        // over.
        if (!d) continue;
        add_text_attribute_cat(slot, d->ident.c_str(), d->text.c_str());
        add_int_attribute_cat(slot, named(d->ident, " : NBVAL").c_str(), d->comment_count);
        for (int q = 1; q <= d->comment_count && q <= MAX_COMMENTS; ++q) {
            char name[NAME_ROOM + 32];
            std::snprintf(name, sizeof name, "%s : VALUE %d", d->ident.c_str(), q);
            add_text_attribute_cat(slot, name, d->comments[q - 1].c_str());
        }
    }
}

// Gives up to three rows per entry: the definition's comment under the ident, then the unit, then
// the element's value as a real number.
void add_numeric(GCO_Data* slot, int model, int catia_id,
                 const std::vector<Attribute_Entry>& entries)
{
    for (const Attribute_Entry& e : entries) {
        const Attribute_Definition_V4* d = definition(ATTR_KIND_NUMERIC, e.number);
        if (!d) continue;
        add_text_attribute_cat(slot, d->ident.c_str(), d->text.c_str());
        add_text_attribute_cat(slot, named(d->ident, " : UNIT").c_str(), d->unit.c_str());
        int present = 0, status = 0;
        double value = 0.0;
        get_numeric_attribute_value_v4(model, catia_id, e.number, &present, &value, &status);
        if (present) add_real_attribute_cat(slot, named(d->ident, " : VALUE").c_str(), value);
    }
}

// The definition's text goes under the plain ident and the element's own text under " : VALUE".
void add_alphanumeric(GCO_Data* slot, int model, int catia_id,
                      const std::vector<Attribute_Entry>& entries)
{
    for (const Attribute_Entry& e : entries) {
        const Attribute_Definition_V4* d = definition(ATTR_KIND_ALPHANUMERIC, e.number);
        if (!d) continue;
        add_text_attribute_cat(slot, d->ident.c_str(), d->text.c_str());
        int present = 0, status = 0;
        std::string text;
        get_alphanumeric_attribute_value_v4(model, catia_id, e.number, &present, &text, &status);
        // An empty text adds no VALUE row, so a reader of the slot sees the ident without one.
        if (present && !text.empty())
            add_text_attribute_cat(slot, named(d->ident, " : VALUE").c_str(), text.c_str());
    }
}

} // namespace

// The result is 0 on every path, so a caller learns nothing about missing attributes from it. The
// third argument is not used.
int read_model_attributes(int model, int catia_id, int, GCO_Data* slot)
{
    Read_Run_State_V4& run = read_run_state_v4;
    if (catia4_driver_settings.read_attributes == 0 || run.attribute_mapping_off) return 0;
    load_attribute_table_v4();
    if (table().state != ATTRIBUTES_BUILT) {
        // Switches the mapping off for the elements that follow, which then return at the first
        // test.
        run.attribute_mapping_off = true;
        return 0;
    }
    // Tested after the table has been loaded, so a call without a slot can still trigger the load
    // and its messages.
    if (slot == nullptr || slot->header == nullptr) return 0;
    add_discrete(slot, attribute_entries(catia_id, ATTR_KIND_DISCRETE));
    add_numeric(slot, model, catia_id, attribute_entries(catia_id, ATTR_KIND_NUMERIC));
    add_alphanumeric(slot, model, catia_id, attribute_entries(catia_id, ATTR_KIND_ALPHANUMERIC));
    // Binary entries contribute only the definition's ident and text; the element's own bytes are
    // not added.
    for (const Attribute_Entry& e : attribute_entries(catia_id, ATTR_KIND_BINARY)) {
        const Attribute_Definition_V4* d = definition(ATTR_KIND_BINARY, e.number);
        if (d) add_text_attribute_cat(slot, d->ident.c_str(), d->text.c_str());
    }
    return 0;
}

// ---------------------------------------------------------------- adders

namespace {

// Takes over the row: it is added to the slot at index 0 and then freed, so the caller must not
// use it again. A null row adds nothing and still gives 0.
int merge_user_row(GCO_Data* slot, GCO_Attributes* row)
{
    if (row == nullptr) return 0;
    add_attribute_record(slot, 0, row);
    free_attributes(&row);
    return 0;
}

} // namespace

int add_text_attribute_cat(GCO_Data* slot, const char* name, const char* text)
{
    // A missing slot, name or text is passed over with 0, the same result as success.
    if (!slot || !name || !text) return 0;
    if (debug_level == V4_DEBUG_COUNTS)
        print_info_message("INFO: Added Attibute %s %s\n", name, text);
    // The letter tells create_attributes the type of the value after it: 't' for text, 'i' for
    // int, 'd' for double. Letter and argument must be changed together.
    return merge_user_row(slot, create_attributes(GCO_ATTRIBUTES_VALUES, 1, ATTR_CODE_USER,
                                                  ATTR_UNKNOWN, name, 't', 1, text));
}

int add_int_attribute_cat(GCO_Data* slot, const char* name, int value)
{
    if (!slot || !name) return 0;
    if (debug_level == V4_DEBUG_COUNTS)
        print_info_message("INFO: Added Attibute %s %d\n", name, value);
    return merge_user_row(slot, create_attributes(GCO_ATTRIBUTES_VALUES, 1, ATTR_CODE_USER,
                                                  ATTR_UNKNOWN, name, 'i', 1, value));
}

int add_real_attribute_cat(GCO_Data* slot, const char* name, double value)
{
    if (!slot || !name) return 0;
    if (debug_level == V4_DEBUG_COUNTS)
        print_info_message("INFO: Added Attibute %s %g\n", name, value);
    // The value has to be passed as a double to agree with 'd'.
    return merge_user_row(slot, create_attributes(GCO_ATTRIBUTES_VALUES, 1, ATTR_CODE_USER,
                                                  ATTR_UNKNOWN, name, 'd', 1, value));
}

int add_render_attributes_cat(GCO_Data* slots, int gco_id, double first, double second, int type)
{
    static const char* const names[] = {"AMBIENT_COLOUR",  "DIFFUSE_COLOUR", "SPECULAR_COLOUR",
                                        "EMISSIVE_COLOUR", "SHININESS",      "OPACITY"};
    // A type outside the range is passed over with 0. The test also protects the names array,
    // which is indexed by type - 1.
    if (!slots || gco_id < 0 || type < RENDER_AMBIENT || type > RENDER_OPACITY) return 0;
    const int code = ATTR_CODE_RENDER_FIRST + type - 1;
    // An attribute code that the slot already has is not added a second time; the caller gets -2
    // instead.
    if (check_attribute_absent(slots, gco_id, code) != 0) return -2;
    GCO_Attributes* row = nullptr;
    const char* name = names[type - 1];
    // The meaning of the two numbers depends on the type. Colours are cut to whole numbers,
    // shininess ignores the second and stores 0.0, and opacity scales the second from 0..255 to
    // 0..1, so 255 becomes 1.0 and 51 becomes 0.2.
    if (type <= RENDER_EMISSIVE)
        row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_UNKNOWN, name, 'i', 2,
                                static_cast<int>(first), static_cast<int>(second));
    else if (type == RENDER_SHININESS)
        row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_UNKNOWN, name, 'd', 2, first,
                                0.0);
    else
        row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_UNKNOWN, name, 'd', 2, first,
                                second / 255.0);
    if (row == nullptr) return 0;
    add_attribute_record(slots, gco_id, row);
    // The row is released here once it has been added, as merge_user_row does for the user
    // attributes.
    free_attributes(&row);
    return 0;
}

// out needs width + 1 bytes. The input needs no terminator, since at most width characters are
// looked at; an earlier NUL ends the text.
void copy_trimmed_text(int width, char* out, const char* in)
{
    int n = 0;
    while (n < width && in[n] != 0) ++n;
    // Copied first and trimmed in out, so the input stays as it is. With width 8, "MM" and six
    // blanks becomes "MM", and a field of blanks becomes an empty text.
    std::memcpy(out, in, static_cast<size_t>(n));
    while (n > 0 && out[n - 1] == ' ') --n;
    out[n] = 0;
}
