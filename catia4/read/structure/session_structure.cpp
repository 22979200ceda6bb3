// Session structure: the master workspace walk, the model references and the
// models read as details with their instances as dittos.
#include "catia4/read/structure/session_structure.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "catia4/read/driver_settings.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/structure/part_models.h"
#include "catia4/read/structure/session_file.h"
#include "gco/attributes/file_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "store_ops/operations/detail_explosion.h"
#include "gco/store/gco_block.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

Catia4_Driver_Settings& settings = catia4_driver_settings;

using Bytes = std::vector<unsigned char>;

// Fields of a session Index entry.
enum : size_t {
    STEP_HIGH = 1,
    STEP_LOW = 2,
    DATA_HIGH = 22,
    DATA_LOW = 24,
    RING_FIELD = 30,
    RING_LOW_NO_ID = 32,
    EXTRA_HIGH = 33,
    EXTRA_LOW = 34,
    ELEMENT_ID = 36,
    NEXT_FIELD = 42,
};
constexpr int BYTE_RANGE = 256;
// Bytes of a Data record and of its sub-records.
constexpr size_t RECORD_HEAD = 16;
constexpr size_t SUBRECORD_COUNT = 10;
constexpr size_t SUBRECORD_HEAD = 8;
constexpr size_t UNIT = 8;
constexpr size_t TRANSFORM_AT = 48; // from the sub-record's first byte
constexpr int TRANSFORM_VALUES = 12;
// The id map's room beyond the Index span.
constexpr int MAP_SLACK = 100;
// Model names in a location: blanks and '/' become these bytes.
constexpr char BLANK_IN_NAME = static_cast<char>(0xB1);
constexpr char SLASH_IN_NAME = static_cast<char>(0xB4);
constexpr const char* MODEL_EXTENSION = ".model";
// The code read_cat_part is given: the model's entities become members.
constexpr const char* SESSION_PART_CODE = "dummy";

// ---- Index entry fields

int combined(const Bytes& e, size_t high, size_t low)
{
    return std::abs(e[high] - e[low]) * BYTE_RANGE + e[low];
}

int entry_step(const Bytes& e)
{
    return combined(e, STEP_HIGH, STEP_LOW);
}

int entry_extra_pointers(const Bytes& e)
{
    return combined(e, EXTRA_HIGH, EXTRA_LOW);
}

int entry_id(const Bytes& e)
{
    return be_int32_v4(&e[ELEMENT_ID]);
}

int entry_ring(const Bytes& e, bool no_id)
{
    return no_id ? e[RING_FIELD] * BYTE_RANGE + e[RING_LOW_NO_ID] : be_int16_v4(&e[RING_FIELD]);
}

int entry_data_pointer(const Bytes& e)
{
    return e[DATA_HIGH] * BYTE_RANGE + e[DATA_LOW];
}

// The first extra pointer; false when the entry does not hold it.
bool entry_next(const Bytes& e, bool no_id, int* next)
{
    if (e.size() < NEXT_FIELD + 2) return false;
    const int value = be_int16_v4(&e[NEXT_FIELD]);
    *next = no_id ? value + e[NEXT_FIELD] : value;
    return true;
}

// ---- Data records

// The element's Data record: through its entry in no-id mode, otherwise the
// first record from pointer 1 whose owner word is the entry's pointer.
Bytes element_record(const Session_Map& map, int id)
{
    const int p = map.pointer_of(id);
    if (p <= 0) return {};
    if (map.no_id) {
        const Bytes e = ses_read_record(p);
        return e.empty() ? e : ses_read_data_record(entry_data_pointer(e));
    }
    const auto found = map.record_of_owner.find(p);
    return found == map.record_of_owner.end() ? Bytes{} : ses_read_data_record(found->second);
}

// The Data records from pointer 1, one after another, each owner word with the
// first record that carries it: what a scan from pointer 1 for one element
// finds, for every element at once.
void map_data_records(Session_Map* map)
{
    unsigned char head[RECORD_HEAD];
    for (long long q = 1; q <= INT_MAX && ses_read_record_head(static_cast<int>(q), head);) {
        map->record_of_owner.emplace(be_int32_v4(head), static_cast<int32_t>(q));
        const int units = be_int32_v4(head + 4);
        if (units < 2) break; // a record shorter than its head ends the scan
        q += units;
    }
}

// A sub-record's length in bytes from its head at s (8-byte units, head included).
long long subrecord_bytes(const Bytes& r, size_t s)
{
    return static_cast<long long>(be_int32_v4(&r[s + 4])) * static_cast<long long>(UNIT);
}

// The sub-record of the type among the record's sub-records, inside the record.
bool find_subrecord(const Bytes& r, int type, size_t* at, size_t* length)
{
    if (r.size() < RECORD_HEAD) return false;
    const int count = be_int16_v4(&r[SUBRECORD_COUNT]);
    const long long size = static_cast<long long>(r.size());
    size_t s = RECORD_HEAD;
    for (int k = 0; k < count; ++k) {
        if (static_cast<long long>(s + SUBRECORD_HEAD) > size) return false;
        const long long bytes = subrecord_bytes(r, s);
        if (bytes < static_cast<long long>(SUBRECORD_HEAD) ||
            static_cast<long long>(s) + bytes > size)
            return false;
        if (be_int16_v4(&r[s + 2]) == type) {
            *at = s;
            *length = static_cast<size_t>(bytes);
            return true;
        }
        s += static_cast<size_t>(bytes);
    }
    return false;
}

std::string trimmed(const unsigned char* bytes, size_t length)
{
    const char* s = reinterpret_cast<const char*>(bytes);
    size_t n = strnlen(s, length);
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s, n);
}

// The text of the record's first sub-record, without trailing blanks and NULs.
std::optional<std::string> record_identifier(const Bytes& r)
{
    if (r.size() < RECORD_HEAD + SUBRECORD_HEAD) return std::nullopt;
    const long long bytes = subrecord_bytes(r, RECORD_HEAD);
    if (bytes < static_cast<long long>(SUBRECORD_HEAD) ||
        static_cast<long long>(RECORD_HEAD) + bytes > static_cast<long long>(r.size()))
        return std::nullopt;
    return trimmed(&r[RECORD_HEAD + SUBRECORD_HEAD], static_cast<size_t>(bytes) - SUBRECORD_HEAD);
}

// ---- the model reference sub-record

struct Model_Name {
    std::optional<std::string> name, folder;
    bool unnamed_spool = false; // "TYPEC1" "SPOL" without a nickname
};

struct Token_Data {
    const unsigned char* d;
    long long size;
    bool is(long long o, const char* text) const
    {
        const long long n = static_cast<long long>(std::strlen(text));
        return o >= 0 && o + n <= size && std::memcmp(d + o, text, static_cast<size_t>(n)) == 0;
    }
    // A 16-bit length at o: false outside the data or below 0.
    bool length(long long o, int* n) const
    {
        if (o < 0 || o + 2 > size) return false;
        *n = be_int16_v4(d + o);
        return *n >= 0;
    }
    // A text whose 16-bit length stands at o, its bytes at t, without trailing blanks.
    std::optional<std::string> text(long long o, long long t) const
    {
        int n = 0;
        if (!length(o, &n) || t < 0 || t + n > size) return std::nullopt;
        return trimmed(d + t, static_cast<size_t>(n));
    }
};

void read_file_token(const Token_Data& t, long long f, Model_Name* m)
{
    int l1 = 0, l2 = 0;
    if (!t.length(f + 14, &l1) || !t.length(f + 22 + l1, &l2)) return;
    m->name = t.text(f + 22 + l1, f + 24 + l1);
    if (!m->name) return;
    m->folder = t.text(f + 30 + l1 + l2, f + 32 + l1 + l2);
    // A folder of blanks names no folder (joined, it would stand for the root).
    if (m->folder && m->folder->empty()) m->folder.reset();
}

Model_Name scan_model_reference(const Token_Data& t)
{
    Model_Name m;
    long long file_at = -1, nick_at = -1;
    const long long e = t.size;
    for (long long o = 0; o < e;) {
        if (o < e - 6 && t.is(o, "TYPEC1")) {
            if (o + 8 < e - 4 && t.is(o + 8, "FILE")) {
                file_at = o + 8;
                break;
            }
            if (o + 8 < e - 4 && t.is(o + 8, "SPOL")) {
                m.unnamed_spool = true;
                if (nick_at >= 0) break;
                o += 12;
                continue;
            }
            o += 4;
        } else if (o < e - 4 && t.is(o, "NICK")) {
            nick_at = o + 4;
            o += 8;
        } else {
            o += 4;
        }
    }
    if (file_at >= 0) read_file_token(t, file_at, &m);
    if (nick_at >= 0) {
        // The nickname names the model; it has no folder.
        m.name = t.text(nick_at + 2, nick_at + 4);
        m.folder.reset();
    }
    if (m.name) m.unnamed_spool = false;
    return m;
}

// The model name as a location: blanks and '/' replaced.
std::string session_location(const std::string& name)
{
    std::string location = name;
    for (char& c : location) {
        if (c == ' ') c = BLANK_IN_NAME;
        if (c == '/') c = SLASH_IN_NAME;
    }
    return location;
}

} // namespace

// ---------------------------------------------------------------- the walk

Session_Map map_session_ids()
{
    int kind, headers, model_start, index_start, data_start, model_length, index_length,
        data_length;
    ses_get_state(&kind, &headers, &model_start, &index_start, &data_start, &model_length,
                  &index_length, &data_length);
    // The map is sized by the Index span as the file holds it: a length from
    // the file never sizes more than the file.
    const long long span = std::min<long long>(index_length, session_state.file_size);
    Session_Map map;
    map.pointers.assign(static_cast<size_t>(span > 0 ? span : 0) + MAP_SLACK, 0);
    for (long long p = 1; p <= INT_MAX;) {
        const Bytes e = ses_read_record(static_cast<int>(p));
        if (e.empty()) break;
        map.entries += 1;
        const int id = entry_id(e);
        if (id == 0) map.no_id = true;
        const long long key = map.no_id ? p : id;
        // Ids the map cannot hold are passed over.
        if (key >= 0 && key < static_cast<long long>(map.pointers.size()))
            map.pointers[static_cast<size_t>(key)] = static_cast<int32_t>(p);
        const int step = entry_step(e);
        if (step <= 0) break;
        p += step;
    }
    if (!map.no_id) map_data_records(&map);
    return map;
}

int read_session_instance(const Session_Map& map, int member, Part_Reference* ref)
{
    const Bytes record = element_record(map, member);
    const Bytes e = ses_read_record(map.pointer_of(member));
    const int next = e.empty() ? -1 : entry_ring(e, map.no_id);
    ref->identifier = record_identifier(record);
    size_t at = 0, length = 0;
    if (find_subrecord(record, SES_SUB_TRANSFORMATION, &at, &length) &&
        length >= TRANSFORM_AT + UNIT * TRANSFORM_VALUES)
        for (int i = 0; i < TRANSFORM_VALUES; ++i)
            ref->transform[i / 3][i % 3] =
                read_assembly_double(&record[at + TRANSFORM_AT + UNIT * i]);
    return next;
}

void locate_session_model(const Session_Map& map, int id, int first,
                          std::vector<Part_Reference>* references)
{
    const Bytes record = element_record(map, id);
    size_t at = 0, length = 0;
    if (!find_subrecord(record, SES_SUB_MODEL_REFERENCE, &at, &length)) return;
    const Model_Name m = scan_model_reference(
        {&record[at + SUBRECORD_HEAD], static_cast<long long>(length - SUBRECORD_HEAD)});
    if (!m.name) {
        if (m.unnamed_spool) print_error_message("Error: Failed to locate filename in session\n");
        return;
    }
    const std::string location = session_location(*m.name);
    const std::optional<std::string> product = record_identifier(record);
    // The ring is bounded by the entries and ends at an id outside the map.
    int member = first;
    for (int steps = 0; member != id && steps < map.entries; ++steps) {
        if (map.pointer_of(member) <= 0) break;
        Part_Reference ref;
        ref.location = location;
        ref.code = m.folder;
        ref.product = product;
        member = read_session_instance(map, member, &ref);
        references->push_back(std::move(ref));
    }
}

namespace {

void walk_master_workspace(const Session_Map& map, std::vector<Part_Reference>* references)
{
    const Bytes workspace = ses_read_ira_record(SES_IRA_MASTER_WORKSPACE);
    if (workspace.empty()) {
        print_error_message("Error failed to read master work space record\n");
        return;
    }
    int next = 0;
    if (entry_extra_pointers(workspace) < 2 || !entry_next(workspace, map.no_id, &next)) {
        print_error_message("Error < 2 extra ptrs on mwsp record\n");
        return;
    }
    const int end = session_state.ses_ira[SES_IRA_MASTER_WORKSPACE];
    for (int steps = 0; next != end; ++steps) {
        if (steps > map.entries) {
            print_error_message("Error master work space chain does not return to its start\n");
            return;
        }
        const Bytes e = ses_read_record(map.pointer_of(next));
        if (e.empty()) {
            print_error_message("Error failed to read record\n");
            return;
        }
        locate_session_model(map, next, entry_ring(e, map.no_id), references);
        if (entry_extra_pointers(e) < 2) print_error_message("Error < 2 extra ptrs on record\n");
        if (!entry_next(e, map.no_id, &next)) return;
    }
}

// The component modes change the read's ditto and structure settings.
void take_component_mode()
{
    if (settings.component_mode == COMPONENT_ONLY ||
        settings.component_mode == COMPONENT_EXPLODED) {
        settings.ditto_structure = 0;
        settings.struct_read = 0;
    } else if (settings.component_mode == COMPONENT_SUBASSY) {
        settings.ditto_structure = 1;
        settings.struct_read = 1;
    }
}

} // namespace

std::vector<Part_Reference> collect_session_references(const char* path)
{
    std::vector<Part_Reference> references;
    if (open_cat_session(path)) {
        take_component_mode();
        ensure_structure_search_path();
        const Session_Map map = map_session_ids();
        walk_master_workspace(map, &references);
    }
    ses_close();
    return references;
}

// ---------------------------------------------------------------- the models

namespace {

// The model along its candidate paths: true when one read; *tried the last
// path tried (none when no path could be built).
bool read_session_model(const Part_Reference& ref, std::vector<int>* members, GCO_Block* block,
                        std::optional<std::string>* tried)
{
    const std::string& location = *ref.location;
    print_info_message(" Leaf node %s %s%s%s\n", location.c_str(),
                       ref.code ? ref.code->c_str() : "", PLATFORM_SEPARATOR_TEXT,
                       location.c_str());
    const std::string file = location + MODEL_EXTENSION;
    std::vector<std::string> paths;
    if (stays_in_folder(file)) {
        if (ref.code && !only_use_search_path) paths.push_back(join_search_folder(*ref.code, file));
        const Search_Path_List& list = structure_read_state.search_path;
        for (int k = 0; k < list.count; ++k)
            paths.push_back(join_search_folder(list.entries[k], file));
        if (!only_use_search_path) paths.push_back(file);
    }
    for (std::string& path : paths) {
        const int mode = settings.component_mode;
        settings.component_mode = COMPONENT_NONE;
        const int result = read_cat_part(SESSION_PART_CODE, &path, members, block);
        settings.component_mode = mode;
        *tried = path;
        if (result == 0) return true;
    }
    print_error_message("Error: Failed to locate catia model\n");
    print_error_message("%s\n", location.c_str());
    print_screen_message("    Error Locating: %s\n", location.c_str());
    return false;
}

// The model's detail: its gco id, or -1 when the block cannot take it.
int make_session_detail(GCO_Block* block, const Part_Reference& ref,
                        const std::vector<int>& members, int first_new,
                        const std::optional<std::string>& tried)
{
    const std::string& location = *ref.location;
    print_info_message("Add detail %d %s\n", block->num_ents, location.c_str());
    print_info_message("   containing %d dittos ", static_cast<int>(members.size()));
    for (int m : members) print_message_continuation("%d ", m);
    print_message_continuation("\n");
    if (!ensure_structure_room(block, SESSION_SLOT_MARGIN + 1)) return -1;
    const int id = add_structure_detail(block, members, first_new + 1);
    if (id < 0) return -1;
    add_tag_attribute(block->gco_data, id, location.c_str());
    if (tried) {
        add_file_attributes(tried->c_str(), block, id);
        if (add_structure_text_attribute(block, id, REFASSYNAME_ATTRIBUTE_CODE, "REFASSYNAME",
                                         *tried) != 0)
            print_error_message("Error creating REFASSYNAME attribute for detail %s\n",
                                tried->c_str());
    }
    if (add_structure_text_attribute(block, id, MPARTNAME_ATTRIBUTE_CODE, "MPARTNAME", location) !=
        0)
        print_error_message("Error creating MPARTNAME attribute for detail %s\n", location.c_str());
    return id;
}

// The instance's ditto: false when the block cannot take it.
bool make_session_ditto(GCO_Block* block, const Part_Reference& ref, int detail, int first_new)
{
    const std::string identifier = ref.identifier.value_or("");
    print_info_message("Add ditto %d %s inst detail %d %s in file %s\n", block->num_ents,
                       identifier.c_str(), detail, ref.product.value_or("").c_str(),
                       ref.location->c_str());
    if (debug_level != 0) debug_transform(ref);
    double scale = 0.0;
    if (!instance_scale(ref, &scale)) return true;
    if (!ensure_structure_room(block, SESSION_SLOT_MARGIN + 1)) return false;
    const int id = add_structure_ditto(block, detail, ref, scale, first_new + 1, 'n');
    if (id < 0) return false;
    add_tag_attribute(block->gco_data, id, identifier.c_str());
    return true;
}

// One reference: its model read and its detail made when not yet done, then its
// ditto. False when the block cannot grow.
bool add_session_model(const Part_Reference& ref, GCO_Block* block, bool component)
{
    std::vector<int> members;
    const int first_new = block->num_ents;
    int detail = find_detail_by_tag(block, ref.location->c_str());
    if (detail == -1) {
        std::optional<std::string> tried;
        read_session_model(ref, &members, block, &tried);
        if (component) return true;
        detail = make_session_detail(block, ref, members, first_new, tried);
        if (detail < 0) return false;
    }
    return component || make_session_ditto(block, ref, detail, first_new);
}

} // namespace

int add_session_models(std::vector<Part_Reference>& references, GCO_Block* block)
{
    const bool component = settings.component_mode != COMPONENT_NONE;
    int result = 1;
    for (Part_Reference& ref : references) {
        if (!ref.location) ref.location = "";
        // In component mode only the named model is read, once, as it stands.
        if (component && *ref.location != settings.component_name) continue;
        if (!add_session_model(ref, block, component)) {
            result = 0;
            break;
        }
        if (component) break;
    }
    references.clear();
    return result;
}

void read_cat_session(const char* path, GCO_Block* block)
{
    std::vector<Part_Reference> references = collect_session_references(path);
    if (references.empty()) return;
    if (add_session_models(references, block) == 0)
        print_error_message("Error failed to malloc enough memory for gco block\n");
}

int get_catses_gco(const char* path, GCO_Block* block)
{
    const int saved_ditto = settings.ditto_structure;
    if (!start_structure_block(block)) {
        print_error_message("Error in memory allocation for CATSES read - insufficient memory\n");
        return 0;
    }
    reset_structure_search_path();
    settings.ditto_structure = 1;
    read_cat_session(path, block);
    settings.ditto_structure = saved_ditto;
    if (saved_ditto == 0 && explode_details(block) != 0)
        print_error_message("Error in Exploding structure\n");
    return 0;
}
