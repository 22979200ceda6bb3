// The assembly tree: products as details, instances as dittos, part models read.
#include "catia4/read/structure/assembly_tree.h"

#include <cstring>
#include <ctime>
#include <optional>
#include <sys/stat.h>

#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/structure/part_models.h"
#include "gco/attributes/named_attributes.h"
#include "store_ops/operations/detail_explosion.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/transforms/entity_transforms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Builds the block for an assembly by recursion. get_catasm_gco prepares settings, state and an
// empty block; read_cat_assembly then parses one file into references and build_assembly_tree
// walks them. A reference with a code leads back into read_cat_assembly for the product's own
// file, one without a code leads to read_cat_part for a model. Progress within one file sits in a
// Tree_Build, while the stack of open files, the search path and the component flags are shared
// through structure_read_state. The driver settings are shared as well and are switched during the
// run, so the order of setting and restoring them matters.
Structure_Read_State& state = structure_read_state;
Catia4_Driver_Settings& settings = catia4_driver_settings;

// The file layout: the product code's length and the words that give the
// record area's start D, then G beyond D.
enum : long long {
    // The first four are byte positions from the start of the file; the words at the first three
    // are read as big-endian 32-bit integers.
    CODE_LENGTH_WORD = 32,
    SECOND_WORD = 36,
    THIRD_WORD = 40,
    CODE_TEXT = 56,
    AREA_WORD = 80,   // beyond D
    TABLE_AFTER = 72, // F = D + G + 72
    SCAN_START = 117, // beyond D
};

bool component_mode()
{
    return settings.component_mode != COMPONENT_NONE;
}

// Entities of this product are wanted where they are: no component, or inside
// it (the named component itself apart).
bool placed_here(const std::string& product)
{
    // With AXLE as the named component, a product WHEEL read below it gives true, while AXLE
    // itself and whatever is met outside it give false.
    return !component_mode() || (state.inside_component && product != settings.component_name);
}

// Unlike placed_here this also holds for the named component itself once take_reference has
// entered it, so product_reference goes on to make_instance for it.
bool within_component()
{
    return !component_mode() || state.inside_component;
}

std::string local_date(time_t t)
{
    struct tm tm;
    char text[64] = "";
    // localtime_r can fail, for a year out of range for example; the text then stays empty.
    if (localtime_r(&t, &tm)) std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &tm);
    return text;
}

// On false mtime is left unwritten, so callers keep the time they had.
bool file_mtime(const std::string& path, time_t* mtime)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    *mtime = st.st_mtime;
    return true;
}

// ---------------------------------------------------------------- one file

// D and F from the file, each checked against it, and the product code: 0, -1, -3.
int take_layout(const char* code, Assembly_View* v)
{
    // These 56 bytes cover the three words read below, the last of which ends at byte 44.
    if (v->size < CODE_TEXT) return ASM_FILE_UNREADABLE;
    const long long length = read_be_int32_at(v->bytes + CODE_LENGTH_WORD);
    if (length < 0 || CODE_TEXT + length > v->size) return ASM_FILE_UNREADABLE;
    // The comparison is bounded by the length from the file, as the code text there need not end
    // in a null byte. A null code, as the input file has, skips the check.
    if (code && std::strncmp(code, reinterpret_cast<const char*>(v->bytes + CODE_TEXT),
                             static_cast<size_t>(length)) != 0)
        return ASM_CODE_MISMATCH;
    // With a code of 20 bytes and the words 100 and 80, D is 200 and the file needs at least 317
    // bytes. The word at 280 is then G, and G = 1000 puts F at 1272. The sums are made in long
    // long, so large 32-bit words cannot overflow them.
    const long long d =
        length + read_be_int32_at(v->bytes + SECOND_WORD) + read_be_int32_at(v->bytes + THIRD_WORD);
    // The 117 bytes demanded beyond D also cover the four bytes of G at D + 80, so this test has
    // to come before that read.
    if (d < 0 || d + SCAN_START > v->size) return ASM_FILE_UNREADABLE;
    const long long f = d + read_be_int32_at(v->bytes + d + AREA_WORD) + TABLE_AFTER;
    if (f < 0 || f > v->size) return ASM_FILE_UNREADABLE;
    // Stored only after both offsets have passed, so a failed call leaves these two fields as they
    // were.
    v->record_base = d;
    v->table_start = f;
    return ASM_OK;
}

// Device and inode together identify a file, so a link or another spelling of its path still
// counts as the same one.
bool same_file(const std::pair<dev_t, ino_t>& a, const struct stat& st)
{
    return a.first == st.st_dev && a.second == st.st_ino;
}

// A file already being read is not read inside itself.
bool already_open(const char* path, struct stat* st)
{
    // A failed stat counts as not open; the caller goes on to the load, which decides the outcome.
    if (stat(path, st) != 0) return false;
    for (const auto& f : state.assemblies_open)
        if (same_file(f, *st)) return true;
    return false;
}

} // namespace

// Load, layout, offset table and record scan follow one another, and each can end the read. The
// list is emptied at the start and again after a failed scan, so an error never comes with a
// partial list.
int read_assembly_references(const char* code, const char* path, int messages,
                             std::vector<Part_Reference>* references)
{
    references->clear();
    std::vector<unsigned char> buffer;
    int status = ASM_OK;
    if (!load_whole_file(path, messages, &buffer, &status)) return ASM_FILE_UNREADABLE;
    // The null code marks the input file, so the search path is in place before the files below it
    // are looked for.
    if (!code) ensure_structure_search_path();
    Assembly_View v;
    // The view borrows the buffer's memory, so buffer must outlive v and must not be resized from
    // here on.
    v.bytes = buffer.data();
    v.size = static_cast<long long>(buffer.size());
    const int layout = take_layout(code, &v);
    if (layout != ASM_OK) return layout;
    if (read_offset_table(&v) != 0 || v.table.empty()) return ASM_FILE_UNREADABLE;
    status = ASM_OK;
    *references = parse_product_structure(v, &status);
    // An empty list is an error even if the scan reports ASM_OK, and it ends as
    // ASM_FILE_UNREADABLE.
    if (!references->empty() && status == ASM_OK) return ASM_OK;
    references->clear();
    return status == ASM_NO_LOCATION_REF ? ASM_LOCATION_MISSING : ASM_FILE_UNREADABLE;
}

// A file is on assemblies_open only while its own references are being built. A loop from A to B
// and back to A therefore stops at the second A, while a product used twice side by side can be
// read twice.
int read_cat_assembly(const char* code, const char* path, const char* product, int messages,
                      GCO_Block* block)
{
    struct stat st;
    if (already_open(path, &st)) {
        print_error_message("Error: assembly file %s names itself - not read again\n", path);
        return ASM_FILE_UNREADABLE;
    }
    std::vector<Part_Reference> references;
    const int status = read_assembly_references(code, path, messages, &references);
    if (status != ASM_OK) return status;
    stat(path, &st);
    // Pushed after a good read and popped right after the build, which keeps the list a stack. A
    // return added between the two would have to pop as well.
    state.assemblies_open.emplace_back(st.st_dev, st.st_ino);
    const int result = build_assembly_tree(code, path, references, product, block);
    state.assemblies_open.pop_back();
    return result;
}

// ---------------------------------------------------------------- the tree of one file

namespace {

// Working state for one assembly file, alive for one call of build_assembly_tree. detail and
// first_new are set anew for each reference taken, whereas members, model_file and file_time carry
// over to the file's own detail at the end.
struct Tree_Build {
    const char* code; // the product code this file was opened for; null for the input
    const char* path;
    std::string product; // the id the parent knows this file's product by
    GCO_Block* block;
    std::vector<int> members;
    // Below 0 means no detail. With dittos off a successful read gives 0, so there 0 says that the
    // file was read and is not a slot id to refer to.
    int detail = -1;
    int first_new = 0;                     // num_ents when the current reference began
    std::optional<std::string> model_file; // the location of a part reference met
    std::optional<time_t> file_time;       // of the last file whose status was read
};

// The paths a model or product file is looked for under: the location as it
// stands, each search folder with its file name, the file name alone. A file
// name that would leave its folder is not joined.
std::vector<std::string> candidate_paths(const std::string& location, bool own_places)
{
    // With / as separator, the location /models/wheel.model and the search folders /a and /b, the
    // order is /models/wheel.model, /a/wheel.model, /b/wheel.model, wheel.model. Without
    // own_places only the two folder paths remain, and with no search folders the list is then
    // empty.
    std::vector<std::string> paths;
    const std::string name = after_last_slash(location);
    if (own_places) paths.push_back(location);
    const Search_Path_List& list = state.search_path;
    if (stays_in_folder(name))
        for (int k = 0; k < list.count; ++k)
            paths.push_back(join_search_folder(list.entries[k], name));
    if (own_places && stays_in_folder(name)) paths.push_back(name);
    return paths;
}

// read_cat_part with the component mode off for the call.
int read_part_alone(const char* code, std::string* path, Tree_Build& b)
{
    // A signal during the read is caught inside read_cat_part, which then returns like any failed
    // read unless the run is asked to stop, so the mode is put back in that case too.
    const int mode = settings.component_mode;
    settings.component_mode = COMPONENT_NONE;
    // The call may rewrite path by replacing blanks in the file name; afterwards path names the
    // file that was really tried.
    const int result = read_cat_part(code, path, &b.members, b.block);
    settings.component_mode = mode;
    return result;
}

// Leaves the path for add_model_attributes, which writes it as REFASSYNAME and clears it. If the
// file's status cannot be read, neither path nor time is kept.
void note_part_found(Tree_Build& b, const std::string& path)
{
    time_t t = 0;
    if (!file_mtime(path, &t)) return;
    state.located_part_path = path;
    b.file_time = t;
    if (debug_level == 0) return;
    print_screen_message("    CATIA MODEL   : %s\n", path.c_str());
    print_debug_message("DEBUG: set mtime %s for %s\n", local_date(t).c_str(), path.c_str());
}

void part_reference(Tree_Build& b, const Part_Reference& ref)
{
    if (debug_level != 0) print_debug_message("DEBUG: no code\n");
    // A detail already found by tag means the product is in the block, so its model is not read
    // again.
    if (b.detail != -1 || !within_component()) return;
    const std::string location = ref.location.value_or("");
    print_read_message(" Leaf node %s %s\n", ref.product.value_or("").c_str(), location.c_str());
    b.model_file = location;
    // The location is stored before this return, so the file's own detail still gets its MPARTNAME
    // when only the structure is read. With add_refassyname the loop runs all the same, because a
    // model has to be opened to learn which path leads to it.
    if (settings.struct_read && !add_refassyname) return;
    for (std::string path : candidate_paths(location, !only_use_search_path)) {
        const int result = read_part_alone(b.code, &path, b);
        if (result == 0) note_part_found(b, path);
        if (debug_level != 0) print_info_message("Info: Iret : %d %s\n", result, path.c_str());
        if (result == 0) return;
    }
    const std::string name = after_last_slash(location);
    print_error_message("Error: Failed to locate catia model %s\n", name.c_str());
    print_screen_message("    Error Locating: %s\n", name.c_str());
}

// The product's assembly file along the candidate paths: its detail, or below 0.
int read_product_file(Tree_Build& b, const Part_Reference& ref, size_t index)
{
    const std::string location = ref.location.value_or("");
    const char* product = ref.product ? ref.product->c_str() : nullptr;
    // ASM_FILE_UNREADABLE lets the search go on. A missing location or a code mismatch shows that
    // a file was found here, so the search stops with that error and later folders are not tried.
    for (const std::string& path : candidate_paths(location, true)) {
        print_read_message("%d %s\n", static_cast<int>(index), path.c_str());
        const int detail = read_cat_assembly(ref.code->c_str(), path.c_str(), product, 0, b.block);
        if (debug_level != 0) print_info_message("Info: detail : %d %s\n", detail, path.c_str());
        const char* failure = nullptr;
        if (detail >= 0) {
            print_screen_message("    CATIA ASM     : %s\n", path.c_str());
            time_t t = 0;
            if (file_mtime(path, &t)) b.file_time = t;
            if (debug_level != 0)
                print_debug_message("DEBUG: set mtime %s for %s\n", local_date(t).c_str(),
                                    path.c_str());
            return detail;
        }
        if (detail == ASM_LOCATION_MISSING)
            failure = "Error: Failed to locate DS_ExternalLocation in assembly file %s\n";
        else if (detail == ASM_CODE_MISMATCH)
            failure = "Error: Failed to match code in assembly file %s\n";
        if (failure) {
            print_error_message(failure, path.c_str());
            print_screen_message("    Error Reading : %s\n", path.c_str());
            return detail;
        }
    }
    const std::string name = after_last_slash(location);
    print_error_message("Error: Failed to locate assembly file %s\n", name.c_str());
    print_screen_message("    Error Locating: %s\n", name.c_str());
    return ASM_FILE_UNREADABLE;
}

// Gives a product whose file could not be read a detail without members, so its instances still
// have something to refer to. The tag lets find_detail_by_tag return it for later references to
// the same product, which then skip the file search.
void make_empty_detail(Tree_Build& b, const Part_Reference& ref)
{
    const std::string location = ref.location.value_or("");
    const std::string product = ref.product.value_or("");
    if (debug_level != 0) print_debug_message("DEBUG: Detail file name %s\n", location.c_str());
    print_read_message("Add empty detail %s %d %s\n", product.c_str(), b.block->num_ents,
                       bare_file_name(location).c_str());
    const int id = add_structure_detail(b.block, {}, b.first_new + 1);
    if (id < 0) return;
    add_tag_attribute(b.block->gco_data, id, product.c_str());
    b.detail = id;
}

void make_instance(Tree_Build& b, const Part_Reference& ref)
{
    const bool dittos = settings.ditto_structure == 1;
    const std::string identifier = ref.identifier.value_or("");
    print_read_message("%s %d %d %s from file %s\n", dittos ? "Add ditto" : "Explode detail",
                       b.block->num_ents, b.detail, identifier.c_str(),
                       ref.location.value_or("").c_str());
    if (debug_level != 0) debug_transform(ref);
    double scale = 0.0;
    // scale is set only on true; an instance with an unusable transformation gets neither a ditto
    // nor the transform below.
    if (!instance_scale(ref, &scale)) return;
    // A product that fails placed_here takes the transform below even with dittos on; inside the
    // component that is the named component itself.
    if (dittos && placed_here(ref.product.value_or(""))) {
        // Usage 'n' marks a ditto of the input file as standing alone, 'g' one that belongs to the
        // detail of the file being read.
        const int id =
            add_structure_ditto(b.block, b.detail, ref, scale, b.first_new + 1, b.code ? 'g' : 'n');
        if (id < 0) return;
        add_tag_attribute(b.block->gco_data, id, identifier.c_str());
        b.members.push_back(id);
        return;
    }
    // Without dittos the entities read for this reference are placed where they stand.
    Transform4x3 t;
    std::memcpy(t.m, ref.transform, sizeof t.m);
    // The range takes in everything appended since this reference began, nested products included,
    // so each level applies its own transformation after those below it. If the block held 40
    // slots then and 55 now, it is the 15 slots from 40 on.
    transform_entity_range(b.block, b.first_new, b.block->num_ents, t);
}

void product_reference(Tree_Build& b, const Part_Reference& ref, size_t index)
{
    const std::string product = ref.product.value_or("");
    // Under COMPONENT_ONLY, once the component has been met, products of another name are skipped,
    // so below it the part models are still read but not the sub-assemblies.
    if (settings.component_mode == COMPONENT_ONLY && !state.component_pending &&
        settings.component_name != product)
        return;
    if (debug_level != 0)
        print_debug_message("DEBUG: Leaf node %s\n", ref.location.value_or("").c_str());
    if (b.detail == -1) b.detail = read_product_file(b, ref, index);
    if (b.detail < 0) {
        if (debug_level != 0) print_debug_message("DEBUG: Detail not found\n");
        if (settings.ditto_structure == 1 && placed_here(product)) make_empty_detail(b, ref);
    }
    // Products outside the component are still read above, since the component may lie deeper in
    // them, but they get no instance.
    if (!within_component()) return;
    if (b.detail >= 0)
        make_instance(b, ref);
    else
        print_error_message("Error: Failed to create ditto %s\n", product.c_str());
}

// entered is true only for the reference that switched inside_component on, so a nested one of the
// same name cannot switch it off early. component_pending is not set again here, which makes the
// first match the only one entered.
void take_reference(Tree_Build& b, const Part_Reference& ref, size_t index)
{
    const std::string product = ref.product.value_or("");
    // The reference that meets the component keeps the reader inside it for
    // everything read below it, a part file of the same product id included.
    const bool entered =
        component_mode() && state.component_pending && settings.component_name == product;
    if (entered) {
        state.component_pending = false;
        state.inside_component = true;
    }
    // With dittos off there are no details to share, so -1 makes each reference read its file
    // afresh.
    b.detail = settings.ditto_structure == 1 ? find_detail_by_tag(b.block, product.c_str()) : -1;
    if (!ref.code)
        part_reference(b, ref);
    else
        product_reference(b, ref, index);
    if (entered) state.inside_component = false;
}

// ---------------------------------------------------------------- the file's own detail

const char* kind_text(const GCO_Data& slot)
{
    const int type = slot.header ? slot.header->entity_type : -1;
    if (type == GCO_DITTO) return "(Ditto )";
    if (type == GCO_BREP) return "(Solid )";
    if (type == GCO_DESIGN) return "(Design)";
    return "(     )";
}

void list_members(const Tree_Build& b)
{
    if (debug_level == 0) return;
    for (int m : b.members) {
        if (m < 0 || m >= b.block->num_ents) continue;
        // The tag is a heap copy, or null when there is none, and is freed on each pass.
        char* tag = dup_tag_attribute(b.block->gco_data, m);
        print_read_message("     %-6d %s %s\n", m, kind_text(b.block->gco_data[m]), tag ? tag : "");
        std::free(tag);
    }
}

// MTIME, REFASSYNAME and MPARTNAME of the part model this build read.
void add_model_attributes(Tree_Build& b, int id)
{
    const std::string& model = *b.model_file;
    if (b.file_time) {
        const std::string seconds = std::to_string(static_cast<long long>(*b.file_time));
        add_mtime_attribute(b.block->gco_data, id, seconds.c_str());
        if (debug_level != 0)
            print_debug_message("DEBUG: set mtime %s %s for %s\n", seconds.c_str(),
                                local_date(*b.file_time).c_str(), model.c_str());
    }
    if (state.located_part_path) {
        if (add_structure_text_attribute(b.block, id, REFASSYNAME_ATTRIBUTE_CODE, "REFASSYNAME",
                                         *state.located_part_path) != 0)
            print_read_message("Error creating REFASSYNAME attribute for detail %s\n",
                               model.c_str());
        // Cleared once used, so a later detail does not take over this model's path.
        state.located_part_path.reset();
    }
    const std::string part = bare_file_name(model);
    if (debug_level != 0) print_debug_message("DEBUG: Stripped extension on %s\n", part.c_str());
    if (add_structure_text_attribute(b.block, id, MPARTNAME_ATTRIBUTE_CODE, "MPARTNAME", part) != 0)
        print_error_message("Error creating MPARTNAME attribute for detail %s\n",
                            b.product.c_str());
    if (debug_level != 0) {
        print_debug_message("DEBUG: Added attribute %s\n", part.c_str());
        print_debug_message("DEBUG: Freed attribute %s\n", part.c_str());
        print_debug_message("DEBUG: Freed model_file\n");
    }
}

void make_own_detail(Tree_Build& b)
{
    const std::string name = bare_file_name(b.path);
    if (debug_level != 0) print_debug_message("DEBUG: Created detail %d\n", b.block->num_ents);
    print_read_message("Add detail %s %d %s\n", b.product.c_str(), b.block->num_ents, name.c_str());
    print_read_message("   containing %d entities\n", static_cast<int>(b.members.size()));
    list_members(b);
    print_read_message("\n");
    // The members are already in the block, and the detail refers to them by id. first_new by now
    // marks the last reference begun, not the start of the file; a value of 40 gives he_id 41.
    const int id = add_structure_detail(b.block, b.members, b.first_new + 1);
    if (id < 0) return;
    b.detail = id;
    if (debug_level != 0)
        print_debug_message("DEBUG: set he_id for id %d to %d\n", b.block->num_ents,
                            b.first_new + 1);
    add_tag_attribute(b.block->gco_data, id, b.product.c_str());
    if (debug_level != 0) print_debug_message("DEBUG: set tag attribute %s\n", b.product.c_str());
    if (b.model_file) add_model_attributes(b, id);
    if (debug_level != 0) print_debug_message("DEBUG: End routine %d\n", id);
}

} // namespace

int build_assembly_tree(const char* code, const char* path, std::vector<Part_Reference>& references,
                        const char* product, GCO_Block* block)
{
    Tree_Build b{code, path, product ? product : "", block, {}, -1, 0, std::nullopt, std::nullopt};
    b.first_new = block->num_ents;
    if (debug_level != 0)
        print_debug_message("DEBUG: Number of parts %d\n", static_cast<int>(references.size()));
    for (size_t i = 0; i < references.size(); ++i) {
        // Without a component mode component_pending stays true and the loop runs to its end. With
        // one, both flags are false once the component has been read, and the remaining references
        // here and in the outer files are skipped.
        if (!state.component_pending && !state.inside_component) break;
        b.first_new = block->num_ents;
        // A failure ends the loop, but what was read so far still goes into the file's own detail
        // below.
        if (!ensure_structure_room(block, ASSEMBLY_SLOT_MARGIN)) {
            print_error_message(
                "Error in memory allocation for CATASM read - insufficient memory\n");
            break;
        }
        take_reference(b, references[i], i);
        // Frees the reference's strings as soon as it is done, while the rest of the tree is still
        // being read.
        references[i] = Part_Reference{};
    }
    if (code && settings.ditto_structure == 1 && placed_here(b.product)) make_own_detail(b);
    return settings.ditto_structure != 1 ? 0 : b.detail;
}

// ---------------------------------------------------------------- the input

int get_catasm_gco(const char* path, GCO_Block* block)
{
    // Taken before the component modes change the setting, so the tests below go by what the
    // caller had set.
    const int saved_ditto = settings.ditto_structure;
    if (settings.component_mode == COMPONENT_ONLY ||
        settings.component_mode == COMPONENT_EXPLODED) {
        settings.ditto_structure = 0;
        settings.struct_read = 0;
    } else if (settings.component_mode == COMPONENT_SUBASSY) {
        settings.ditto_structure = 1;
        settings.struct_read = 1;
    }
    state.inside_component = false;
    state.component_pending = true;
    if (!start_structure_block(block)) {
        print_error_message("Error in memory allocation for CATASM read - insufficient memory\n");
        return 0;
    }
    reset_structure_search_path();
    // A caller without dittos still has the tree built from them, even where a component mode has
    // just set 0. The details are exploded once the tree is complete.
    if (saved_ditto == 0) settings.ditto_structure = 1;
    // The null code means no code check and no detail for this file. The status is not passed on;
    // messages report a failure.
    read_cat_assembly(nullptr, path, nullptr, 1, block);
    if (saved_ditto == 0) {
        settings.ditto_structure = 0;
        if (explode_details(block) != 0) print_error_message("Error in Exploding structure\n");
    }
    return 0;
}
