/*
 * Writes the assembly tree of a model as a numbered text file named _ps, in a folder that carries
 * the output's name. build_ps_detail_table must run first: it gives each pair of detail and mirror
 * flag found among the dittos one entry with names and instance counters. write_ps_file then
 * writes the root, an optional geometry node and a branch for each top ditto, which
 * write_ps_branch follows depth first through the nested dittos. The walk shares one Ps_File_State
 * and advances the counters in the table, so a second walk needs a fresh table.
 */
#include "catia4/write/driver/ps_structure_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/entity_types.h"
#include "maths/vecmath.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/paths.h"
#include "runtime/settings.h"
#include "runtime/strings.h"
#include "store_ops/neutral_file/neutral_writer.h"

namespace {

constexpr char DEFAULT_REPLACEMENT = '+';
constexpr const char* ITEM_KEPT = "#$%&+-@";
constexpr const char* CLASS_KEPT = "%_.-+#$@";
constexpr const char* PS_FILE_NAME = "_ps";
constexpr const char* MIRROR_NODE_FORM = "psmirror-";
constexpr const char* MIRROR_ITEM_FORM = "psm-";
constexpr const char* GEOMETRY_NODE_FORM = "geom-";
constexpr size_t GEOMETRY_ITEM_LIMIT = 20;
constexpr int32_t INSTANCE_FIRST = 1;
// The geometry node stands for one model, as a detail with own members does.
constexpr int GEOMETRY_ITEM_KIND = 1;
constexpr int TRANSLATION_VALUES = 3;
constexpr int LEVEL_INDENT = 3;
constexpr double CM_PER_MM = 0.1;
// Half the last digit of the orientation's translations (8 decimals) and angles (10).
constexpr double HALF_TRANSLATION_DIGIT = 0.5e-8;
constexpr double HALF_ANGLE_DIGIT = 0.5e-10;

// Plain ASCII ranges, so the result does not depend on the locale and a byte of an accented letter
// goes on to the replacement.
bool is_ascii_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An inner '/' becomes '.', so a '.' of the name itself has to move to '@', and '_' moves to '&'.
// "/AB_C.D" becomes "=AB&C@D".
char item_character(char c, size_t position, char replacement)
{
    if (is_ascii_alnum(c)) return c;
    if (c == '/') return position == 0 ? '=' : '.';
    if (c == '_') return '&';
    if (c == '.') return '@';
    if (std::strchr(ITEM_KEPT, c) != nullptr) return c;
    return replacement;
}

// Turns a leading '=', '&' and '@' back into what item_character made them from: "=ab&c@d" becomes
// "/ab_c.d". A '/' of the source is not kept but replaced. The '@' test has to stand before the
// list, which holds '@' too.
char class_character(char c, size_t position, char replacement)
{
    if (is_ascii_alnum(c)) return c;
    if (c == '=' && position == 0) return '/';
    if (c == '&') return '_';
    if (c == '@') return '.';
    if (std::strchr(CLASS_KEPT, c) != nullptr) return c;
    return replacement;
}

// Trailing and leading blanks off.
std::string trimmed(const char* text)
{
    std::string s = text != nullptr ? text : "";
    const size_t last = s.find_last_not_of(' ');
    if (last == std::string::npos) return {};
    const size_t first = s.find_first_not_of(' ');
    return s.substr(first, last + 1 - first);
}

void trim_trailing(std::string* text)
{
    const size_t last = text->find_last_not_of(' ');
    text->erase(last == std::string::npos ? 0 : last + 1);
}

// Null stands alike for a missing block, an id outside the model and a slot without header, so ids
// read from dittos and details can be passed unchecked.
const GCO_Header* header_of(const GCO_Block* block, int id)
{
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->num_ents)
        return nullptr;
    return block->gco_data[id].header;
}

// Type and entity pointer are tested together: a non-null result of ditto_at or detail_at also
// proves that the slot has a header.
bool is_kind(const GCO_Block* block, int id, int kind)
{
    const GCO_Header* h = header_of(block, id);
    return h != nullptr && h->entity_type == kind && block->gco_data[id].entity != nullptr;
}

const GCO_Ditto* ditto_at(const GCO_Block* block, int id)
{
    return is_kind(block, id, GCO_DITTO) ? static_cast<const GCO_Ditto*>(block->gco_data[id].entity)
                                         : nullptr;
}

const GCO_Detail* detail_at(const GCO_Block* block, int id)
{
    return is_kind(block, id, GCO_DETAIL)
               ? static_cast<const GCO_Detail*>(block->gco_data[id].entity)
               : nullptr;
}

int32_t mirror_of(const GCO_Ditto& ditto)
{
    // The triple product of the rows is the determinant, negative for a placement that swaps
    // handedness. A diagonal of -1, 1, 1 gives -1 and so mirror 1; a product of zero counts as not
    // mirrored.
    double t = 0.0;
    triple_product(ditto.matrix, &t);
    return t < 0.0 ? 1 : 0;
}

// The whole first text of the slot's MPARTNAME; false when it has none.
bool mpartname_of(const GCO_Data& slot, std::string* text)
{
    const GCO_Attributes* list = slot.attributes;
    if (list == nullptr || list->rows == nullptr) return false;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != MPARTNAME_ATTRIBUTE_CODE || row.value_type != 't') continue;
        // The first text row with this code decides: if it holds no text the search ends, even
        // when a later row has one.
        if (row.nvalues < 1 || row.values == nullptr || row.values[0].t == nullptr) return false;
        *text = row.values[0].t;
        return true;
    }
    return false;
}

// The file name of a path without folder and extension.
std::string file_stem(const std::string& path)
{
    std::string copy = path;
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    if (split_path(copy.data(), &dir, &name, &ext) != 0 || name == nullptr) return {};
    return name;
}

// The item name of a detail and whether it is the MPARTNAME's.
void item_name_of(const GCO_Data& slot, const std::string& tag, Ps_Detail_Entry* e)
{
    // Without an MPARTNAME the TAG is cleaned as a class name; with one that starts with '#' the
    // TAG is cleaned as an item name. Any other MPARTNAME is read as a path, so "/lib/bolt.model"
    // gives "bolt", not cleaned further, and marks the kind.
    std::string reference;
    if (!mpartname_of(slot, &reference)) {
        clean_ps_name(tag.c_str(), &e->item_name, PS_CLASS_NAME);
    } else if (!reference.empty() && reference[0] == '#') {
        clean_ps_name(tag.c_str(), &e->item_name, PS_ITEM_NAME);
    } else {
        e->item_name = file_stem(reference);
        e->item_kind = PS_ITEM_FROM_MPARTNAME;
    }
}

// The entry of a ditto's placement; false (reported) when its detail has no TAG.
bool entry_of(const GCO_Block* block, int32_t detail_id, int32_t mirror, Ps_Detail_Entry* e)
{
    e->detail_id = detail_id;
    e->mirror = mirror;
    char* tag_text = dup_tag_attribute(block->gco_data, detail_id);
    if (tag_text == nullptr) {
        print_error_message("Error in accessing tag for detail id %d\n", detail_id);
        return false;
    }
    std::string tag = tag_text;
    std::free(tag_text);
    item_name_of(block->gco_data[detail_id], tag, e);
    trim_trailing(&tag);
    trim_trailing(&e->item_name);
    e->tag_name = tag;
    clean_ps_name(tag.c_str(), &e->node_name, PS_CLASS_NAME);
    // Both forms of a detail come from the same TAG, and only the prefix keeps them apart: "BOLT"
    // gives the nodes "bolt" and "psmirror-bolt".
    if (mirror != 0) {
        e->node_name = MIRROR_NODE_FORM + e->node_name;
        e->item_name = MIRROR_ITEM_FORM + e->item_name;
    }
    // The cleaning has already lowered the letters of the TAG; what can still change here is a
    // capital replacement character, which was put in after that.
    str_to_lower(e->node_name.data());
    return true;
}

bool listed(const std::vector<Ps_Detail_Entry>& table, int32_t detail_id, int32_t mirror)
{
    return std::any_of(table.begin(), table.end(), [&](const Ps_Detail_Entry& e) {
        return e.detail_id == detail_id && e.mirror == mirror;
    });
}

// Takes the dittos of the whole block whatever their usage, so that nested ones find their entry
// during the walk too. Two plain dittos and one mirrored ditto of the same detail give two
// entries.
int add_entries(GCO_Block* block, std::vector<Ps_Detail_Entry>* table)
{
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Ditto* ditto = ditto_at(block, id);
        if (ditto == nullptr) continue;
        // Must come before entry_of, which indexes the block with the detail id without a check of
        // its own.
        if (detail_at(block, ditto->detail_id) == nullptr) {
            print_error_message("Error - ditto %d places gco id %d, which is no detail\n", id,
                                ditto->detail_id);
            return -1;
        }
        const int32_t mirror = mirror_of(*ditto);
        if (listed(*table, ditto->detail_id, mirror)) continue;
        Ps_Detail_Entry e;
        if (!entry_of(block, ditto->detail_id, mirror, &e)) return -1;
        table->push_back(std::move(e));
    }
    return 0;
}

// Rotation rows (the first negated for a mirroring placement) into the node's three angles, the
// translation into centimetres of the structure: false when the rotation gives no angles.
bool orientation_of(const GCO_Ditto& ditto, int32_t mirror, double* o)
{
    // A mirroring matrix is no rotation and has no angles. Negating one row makes the determinant
    // positive: a diagonal of -1, 1, 1 becomes the identity. The mirroring itself is then told
    // only by the prefixes of the node and item names.
    Mat3 rotation = ditto.matrix;
    if (mirror != 0)
        for (double& v : rotation.m[0]) v = -v;
    Vec3 angles{};
    if (matrix_to_euler_angles(rotation, &angles) != 0) return false;
    const Vec3& t = ditto.offset;
    // With units_factor 1 an offset of 250 is written as 25.00000000.
    const double f = units_factor * CM_PER_MM;
    o[0] = t.x * f;
    o[1] = t.y * f;
    o[2] = t.z * f;
    o[3] = angles.x;
    o[4] = angles.y;
    o[5] = angles.z;
    return true;
}

// The pointer leads into the vector, and write_ps_branch holds it while it recurses, so the table
// must not grow during the walk.
Ps_Detail_Entry* find_entry(std::vector<Ps_Detail_Entry>* table, int32_t detail_id, int32_t mirror)
{
    for (Ps_Detail_Entry& e : *table)
        if (e.detail_id == detail_id && e.mirror == mirror) return &e;
    return nullptr;
}

// The member ids of the detail, each checked against the block: false (reported) for one that
// is outside it.
bool members_in_block(const GCO_Block* block, int32_t detail_id, const GCO_Detail& detail)
{
    // An empty detail needs no list. An id outside the block is an error here because header_of
    // would answer null for it and the member would drop out of the structure unnoticed.
    if (detail.num_ents > 0 && detail.ents == nullptr) {
        print_error_message("Error - detail %d has no member list\n", detail_id);
        return false;
    }
    for (int i = 0; i < detail.num_ents; ++i) {
        const int32_t m = detail.ents[i];
        if (m < 0 || m >= block->num_ents) {
            print_error_message("Error - detail %d lists gco id %d, which is not in the model\n",
                                detail_id, m);
            return false;
        }
    }
    return true;
}

// The first node of an entry counts the detail's own members: neither dittos nor the design.
void count_own_members(const GCO_Block* block, const GCO_Detail& detail, Ps_Detail_Entry* e)
{
    for (int i = 0; i < detail.num_ents; ++i) {
        const GCO_Header* h = header_of(block, detail.ents[i]);
        if (h == nullptr || h->entity_type == GCO_DITTO || h->entity_type == GCO_DESIGN) continue;
        // A negative kind gives way to the plain count at the first own member. With no own member
        // it stays, and being nonzero it still makes the node a TYPE P with an item name.
        if (e->item_kind < 0) e->item_kind = 0;
        ++e->item_kind;
    }
}

// COMPONENT-NAME and the PARENT-NAME of the children must agree letter for letter, so both are
// built here: "bolt" and 2 give "bolt_2".
std::string component_name(const std::string& stem, int instance)
{
    return stem + "_" + std::to_string(instance);
}

// The nested dittos of the detail, in member order; the first failure ends them.
int write_nested(Ps_File_State* state, GCO_Block* block, std::vector<Ps_Detail_Entry>* table,
                 const GCO_Detail& detail, const std::string& parent)
{
    for (int i = 0; i < detail.num_ents; ++i) {
        if (ditto_at(block, detail.ents[i]) == nullptr) continue;
        const int rc = write_ps_branch(state, block, table, detail.ents[i], parent);
        if (rc != 0) return rc;
    }
    return 0;
}

// The entry, detail and orientation of a ditto; -1 (reported) when any cannot be had.
int placement_of(const Ps_File_State& state, GCO_Block* block, std::vector<Ps_Detail_Entry>* table,
                 const GCO_Ditto& ditto, Ps_Detail_Entry** entry, const GCO_Detail** detail,
                 double* orientation)
{
    const int32_t mirror = mirror_of(ditto);
    *entry = find_entry(table, ditto.detail_id, mirror);
    *detail = detail_at(block, ditto.detail_id);
    if (*entry == nullptr || *detail == nullptr) {
        print_error_message("Error in scan for detail %d\n", ditto.detail_id);
        return -1;
    }
    // The list holds the details from the top ditto down to the current one; placing one of them
    // again would recurse without end. Only the id is compared, so a mirrored placement inside
    // itself is refused too, while the same detail twice side by side is accepted.
    const auto& open = state.open_details;
    if (std::find(open.begin(), open.end(), ditto.detail_id) != open.end()) {
        print_error_message("Error - detail %d is placed inside itself\n", ditto.detail_id);
        return -1;
    }
    if (!members_in_block(block, ditto.detail_id, **detail)) return -1;
    if (!orientation_of(ditto, mirror, orientation)) {
        print_error_message("Error in angles calculation for detail %d\n", ditto.detail_id);
        return -1;
    }
    return 0;
}

char replacement_of_run()
{
    Catia_Write_Run_Environment& env = catia_write_run_environment;
    if (!env.cadds_rep_char_set || env.cadds_rep_char.empty()) return DEFAULT_REPLACEMENT;
    // Unsigned, since with a signed char a byte above 127 would compare as less than a blank and
    // be given up for the default.
    const unsigned char c = static_cast<unsigned char>(env.cadds_rep_char[0]);
    // A control character would break the line form of the file.
    if (c < ' ' || c == 127) return DEFAULT_REPLACEMENT;
    // The character is asked for again with each cleaned name; the flag in the run environment
    // keeps the warning to one.
    if (env.cadds_rep_char.size() > 1 && !env.cadds_rep_char_reported) {
        env.cadds_rep_char_reported = true;
        print_progress_raw("Warning - replacement character provided too long\n");
        print_progress_raw("          Truncated to %c %c %c\n", '"', static_cast<char>(c), '"');
    }
    return static_cast<char>(c);
}

// A value that prints as zero at the precision is written as 0, never as "-0.0...": the angles
// of an identity come out of the angle search as -0.
double printed_value(double v, double half_last_digit)
{
    // With 8 decimals -0.000000004 would print as -0.00000000; it lies below half the last digit
    // and becomes 0.
    return std::fabs(v) < half_last_digit ? 0.0 : v;
}

// The leading number is that of the node, not of the text line: write_ps_node raises it once, so
// all lines of a node begin with the same number.
void line(Ps_File_State* s, const std::string& text)
{
    write_text_line(s->file, (std::to_string(s->line) + " " + text).c_str());
}

std::string item_value(const Ps_File_State& s, const Ps_Node& n)
{
    if (n.parent_name == PS_NULL_NAME && n.item_name == PS_NULL_NAME) return s.root_item;
    // With concat_assy a root item "ASM@MODEL" and an item "BOLT" give "ASM@MODEL/BOLT".
    if (s.concat_assy && n.parent_name != PS_NULL_NAME) return s.root_item + "/" + n.item_name;
    return n.item_name;
}

int open_ps_file(const char* folder, FILE** file, std::string* path)
{
    // No result is looked at here: a folder that could not be made shows up as the failed open
    // below.
    make_dir(folder);
    *path = std::string(folder) + "/" + PS_FILE_NAME;
    if (open_confirm_file(path->c_str(), file) == 0) return 0;
    print_error_message("Error - failure to open _ps file for write access\n");
    print_error_message("File name %s\n", path->c_str());
    return -1;
}

// The root's class name: the output's file name with its extension, cleaned as a class name.
std::string root_class_name(const char* catia_file_name)
{
    std::string copy = catia_file_name;
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    split_path(copy.data(), &dir, &name, &ext);
    std::string root = name != nullptr ? name : "";
    // The extension stays part of the name: "Part_A.model" gives the class name "part_a.model".
    if (ext != nullptr) root += std::string(".") + ext;
    std::string cleaned;
    clean_ps_name(root.c_str(), &cleaned, PS_CLASS_NAME);
    return cleaned;
}

void write_top_nodes(Ps_File_State* s, const std::string& root, int geometry_count,
                     std::string* geometry_item)
{
    Ps_Node r;
    r.class_name = root;
    r.item_name = PS_NULL_NAME;
    // The null parent name is what makes write_ps_node treat this node as the root.
    r.parent_name = PS_NULL_NAME;
    write_ps_node(s, r);
    print_info_message("Root node output as %s_1\n", root.c_str());
    if (geometry_count <= 0) return;
    Ps_Node g;
    g.class_name = GEOMETRY_NODE_FORM + root;
    // Only the item name is cut, prefix included: for the root "bracket_left.model" it is
    // "geom-bracket_left.mo", while the class name stays whole.
    g.item_name = g.class_name.substr(0, GEOMETRY_ITEM_LIMIT);
    g.parent_name = component_name(root, INSTANCE_FIRST);
    g.item_kind = GEOMETRY_ITEM_KIND;
    // The caller gets the name without the root prefix that concat_assy puts before it in the
    // file.
    if (geometry_item != nullptr) *geometry_item = g.item_name;
    write_ps_node(s, g);
    print_info_message("Root Node Geometry Present... Added Node %s_1 to contain it\n",
                       g.class_name.c_str());
}

int write_top_branches(Ps_File_State* s, GCO_Block* block, std::vector<Ps_Detail_Entry>* table,
                       const std::string& root)
{
    const std::string parent = component_name(root, INSTANCE_FIRST);
    for (int id = 0; id < block->num_ents; ++id) {
        // Other dittos are reached as members of their details; starting them here as well would
        // write their branches a second time. A non-null ditto_at also proves the header read in
        // this test.
        if (ditto_at(block, id) == nullptr || block->gco_data[id].header->usage != GCO_USAGE_TOP)
            continue;
        const int rc = write_ps_branch(s, block, table, id, parent);
        if (rc != 0) return rc;
    }
    return 0;
}

} // namespace

char ps_replacement_character()
{
    return replacement_of_run();
}

void clean_ps_name(const char* source, std::string* destination, int mode)
{
    // Trimmed first, because the position counts: a '/' behind leading blanks is still the first
    // character.
    std::string s = trimmed(source);
    if (mode == PS_ITEM_NAME)
        str_to_upper(s.data());
    else
        str_to_lower(s.data());
    // Used after the change of case, so the replacement character keeps the case in which it was
    // given.
    const char replacement = ps_replacement_character();
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = mode == PS_ITEM_NAME ? item_character(s[i], i, replacement)
                                    : class_character(s[i], i, replacement);
    *destination = s;
}

int build_ps_detail_table(GCO_Block* block, std::vector<Ps_Detail_Entry>* table)
{
    if (block == nullptr || block->gco_data == nullptr || table == nullptr) return -1;
    table->clear();
    try {
        if (add_entries(block, table) == 0) return 0;
    } catch (const std::bad_alloc&) {
        // Running out of memory also marks the run as failed; a fault in the model only returns
        // -1. Both leave the table empty, not half filled.
        print_error_message("Error - out of memory processing Structure\n");
        run_status.write_status = RUN_STATUS_FAILED;
    }
    table->clear();
    return -1;
}

void write_ps_node(Ps_File_State* s, const Ps_Node& n)
{
    ++s->line;
    char orientation[512];
    double o[PS_ORIENTATION_VALUES];
    for (int i = 0; i < PS_ORIENTATION_VALUES; ++i)
        o[i] = printed_value(n.orientation[i],
                             i < TRANSLATION_VALUES ? HALF_TRANSLATION_DIGIT : HALF_ANGLE_DIGIT);
    // The two half-digit constants belong to these 8 and 10 decimals and have to change with them.
    std::snprintf(orientation, sizeof orientation, "ORIENTATION %.8f %.8f %.8f %.10f %.10f %.10f",
                  o[0], o[1], o[2], o[3], o[4], o[5]);
    line(s, "COMPONENT-NAME " + component_name(n.class_name, n.instance));
    line(s, "CLASS-NAME " + n.class_name);
    line(s, "INSTANCE " + std::to_string(n.instance));
    line(s, "PARENT-NAME " + n.parent_name);
    if (n.parent_name == PS_NULL_NAME) {
        line(s, "ITEM-NAME " + item_value(*s, n));
        line(s, "TYPE T PS Y");
    } else if (n.item_kind != 0) {
        // A node of nonzero kind has an item of its own; one of kind 0 merely groups its nested
        // dittos and gets no ITEM-NAME line.
        line(s, "ITEM-NAME " + item_value(*s, n));
        line(s, "TYPE P CATMODEL N");
    } else {
        line(s, "TYPE C NONE N");
    }
    line(s, "COMPONENT-ORDER 1");
    line(s, orientation);
}

int write_ps_branch(Ps_File_State* s, GCO_Block* block, std::vector<Ps_Detail_Entry>* table,
                    int ditto_id, const std::string& parent_name)
{
    const GCO_Ditto* ditto = ditto_at(block, ditto_id);
    if (ditto == nullptr) {
        print_error_message("Error - gco id %d is no ditto of the model\n", ditto_id);
        return -1;
    }
    // Raised only after the early return above, so that the decrement at the end matches it on
    // success and failure alike.
    ++s->level;
    Ps_Detail_Entry* e = nullptr;
    const GCO_Detail* detail = nullptr;
    Ps_Node n;
    int rc = placement_of(*s, block, table, *ditto, &e, &detail, n.orientation);
    if (rc == 0) {
        // The instances share one entry, and counting again at a later one would add the same
        // members to item_kind twice.
        if (e->first_instance == INSTANCE_FIRST) count_own_members(block, *detail, e);
        n.class_name = e->node_name;
        n.item_name = e->item_name;
        n.instance = e->instance;
        n.parent_name = parent_name;
        n.item_kind = e->item_kind;
        write_ps_node(s, n);
        print_progress_raw("%*s", LEVEL_INDENT * s->level, "");
        print_info_message("ZID ditto id %d output as node %s_%d\n", ditto_id, n.class_name.c_str(),
                           n.instance);
        // On the list only while the nested dittos are written, and taken off whatever their
        // result, so that a later sibling may place the same detail.
        s->open_details.push_back(ditto->detail_id);
        rc = write_nested(s, block, table, *detail, component_name(n.class_name, n.instance));
        s->open_details.pop_back();
        // The counters can wait until the nested nodes are written because the open list keeps
        // this entry from being used below itself. The next placement of the detail then takes the
        // next instance number.
        ++e->first_instance;
        ++e->instance;
    }
    --s->level;
    return rc;
}

int write_ps_file(const char* catia_file_name, GCO_Block* block,
                  std::vector<Ps_Detail_Entry>* table, int geometry_count,
                  std::string* geometry_item)
{
    if (catia_file_name == nullptr || catia_file_name[0] == '\0' || block == nullptr ||
        block->gco_data == nullptr || table == nullptr)
        return -1;
    Ps_File_State s;
    std::string path;
    if (open_ps_file(catia_file_name, &s.file, &path) != 0) return -1;
    s.concat_assy = catia_write_settings.concat_assy;
    const std::string root = root_class_name(catia_file_name);
    // Made from the cleaned class name, "part_a.model" giving "PART&A@MODEL", and needed before
    // the first node, which prints it.
    clean_ps_name(root.c_str(), &s.root_item, PS_ITEM_NAME);
    write_top_nodes(&s, root, geometry_count, geometry_item);
    const int rc = write_top_branches(&s, block, table, root);
    // The file is closed after a failed branch too and keeps the nodes written until then. A
    // failing close gives -1 even when the walk went well, since buffered text may fail to reach
    // the disk only at this point.
    if (close_text_file(s.file) != 0) {
        print_error_message("Error - failure to close _ps file\n");
        print_error_message("File name %s\n", path.c_str());
        return -1;
    }
    return rc;
}
