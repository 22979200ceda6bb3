// The read of one part model and the slots and paths that the session and
// assembly readers share.
#include "catia4/read/structure/part_models.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy.h"
#include "store_ops/reports/entity_summary.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "platform/windows/fs.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Keeps the state the structure readers share, and provides their path and slot helpers and the
// read of one part model. read_cat_part settles the path and hands a Part_Read to
// read_part_recovered, which runs read_part_model under a signal recovery point. The model goes
// into a local block first and is then appended to the caller's. Structure slots are added through
// commit_slot, and the details among them are listed in product_details, which find_detail_by_tag
// searches. start_structure_block has to come before slots are added, since it frees the block and
// clears that list.
Structure_Read_State structure_read_state;

namespace {

constexpr unsigned char BLANK_IN_NAME = 0xB1;
constexpr int TRANSFORM_VALUES = 12;
constexpr int TITLE_BYTES = 81;

} // namespace

// ---------------------------------------------------------------- state

void reset_structure_search_path()
{
    Search_Path_List& list = structure_read_state.search_path;
    // The entries and their array are separate allocations, so both are freed; the zeroed list
    // then leaves nothing for a second call to free.
    for (int i = 0; list.entries && i < list.count; ++i) std::free(list.entries[i]);
    std::free(list.entries);
    list = Search_Path_List{0, 0, nullptr};
}

// A list that already has entries is kept. Otherwise the reset first releases an array that may
// exist without entries, before the pointer is filled again.
void ensure_structure_search_path()
{
    if (structure_read_state.search_path.count > 0) return;
    reset_structure_search_path();
    init_search_path("KW_CATIA_SEARCH_PATH", &structure_read_state.search_path);
}

// The list holds raw pointers, so it has to be freed before the assignment overwrites them.
void reset_structure_read_state()
{
    reset_structure_search_path();
    structure_read_state = Structure_Read_State{};
}

// ---------------------------------------------------------------- paths

std::string join_search_folder(const std::string& folder, const std::string& name)
{
    return folder + PLATFORM_SEPARATOR_TEXT + name;
}

// The separator test matters where the platform's separator is not '/', because after_last_slash
// cuts only at '/'.
bool stays_in_folder(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find(PLATFORM_SEPARATOR) == std::string::npos;
}

std::string after_last_slash(const std::string& path)
{
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The folder is cut first, so a dot in a folder name is not taken for an extension: /v1.2/wheel
// gives wheel, and wheel.v2.model gives wheel.v2. A name like .model gives an empty string.
std::string bare_file_name(const std::string& path)
{
    const std::string name = after_last_slash(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// In /my parts/front wheel.model, with / as separator, only the blank between front and wheel
// changes. One byte replaces one byte, so the length stays the same.
void blanks_to_b1_in_file_name(std::string* path)
{
    const size_t cut = path->rfind(PLATFORM_SEPARATOR);
    for (size_t i = cut == std::string::npos ? 0 : cut + 1; i < path->size(); ++i)
        if ((*path)[i] == ' ') (*path)[i] = static_cast<char>(BLANK_IN_NAME);
}

// ---------------------------------------------------------------- slots

bool start_structure_block(GCO_Block* block)
{
    free_gco_block(block);
    // The listed ids index the block just freed, so they have to go with it.
    structure_read_state.product_details.clear();
    void* slots = std::malloc(sizeof(GCO_Data) * STRUCTURE_FIRST_SLOTS);
    if (!slots) return false;
    block->gco_data = static_cast<GCO_Data*>(slots);
    // malloc leaves the slots unset, so each gets the empty value before max_ents makes it
    // available.
    for (int i = 0; i < STRUCTURE_FIRST_SLOTS; ++i)
        block->gco_data[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    block->max_ents = STRUCTURE_FIRST_SLOTS;
    block->num_ents = 0;
    return true;
}

// With 100 slots, 95 used and a margin of 10, only 5 are free and the block grows by its fixed
// step. After growing, a single free slot is enough for true, so a margin larger than that step is
// not guaranteed.
bool ensure_structure_room(GCO_Block* block, int margin)
{
    if (block->max_ents - block->num_ents >= margin) return true;
    return expand_gco_block(block, STRUCTURE_GROWTH_SLOTS) == 0 &&
           block->num_ents < block->max_ents;
}

namespace {

// Places the record and header in the slot at num_ents and counts it: its id, or -1.
int commit_slot(GCO_Block* block, void* record, GCO_Header* header, int he_id)
{
    if (!ensure_structure_room(block, 1)) return -1;
    const int id = block->num_ents;
    // Taken after the room check, because growing the block may move the array and leave an
    // earlier reference dangling.
    GCO_Data& slot = block->gco_data[id];
    slot.entity = record;
    slot.header = header;
    // If either half is missing the slot is emptied again and num_ents stays put, so the next
    // commit uses the same slot.
    if (!record || !header) {
        free_gco_entity(block->gco_data, id);
        gco_free(header);
        slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        return -1;
    }
    slot.he_id = he_id;
    block->num_ents += 1;
    return id;
}

} // namespace

int add_structure_detail(GCO_Block* block, const std::vector<int>& members, int he_id)
{
    GCO_Detail* detail =
        create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data());
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, 0, 'm', 'y', 'y', 'g');
    // Without a header no slot will own the record, so it is released here.
    if (!header) free_detail(&detail);
    const int id = commit_slot(block, detail, header, he_id);
    // Details copied in from a part model are not listed, so one of them is not mistaken for a
    // product even if it has the same tag.
    if (id >= 0) structure_read_state.product_details.push_back(id);
    return id;
}

bool instance_scale(const Part_Reference& ref, double* scale)
{
    const double(&t)[4][3] = ref.transform;
    // The length of the first row serves as the scale of the whole matrix: a row of (0, 2, 0)
    // gives 2.
    const double s = std::sqrt(t[0][0] * t[0][0] + t[0][1] * t[0][1] + t[0][2] * t[0][2]);
    // The first test is false for NaN as well as for 0, and isfinite turns infinity away, so a
    // scale handed out can be divided by.
    if (s > 0.0 && std::isfinite(s)) {
        *scale = s;
        return true;
    }
    // A first row of no length gives no placement to divide by.
    print_error_message("Error: transformation of instance %s has no scale - not placed\n",
                        ref.identifier.value_or("").c_str());
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

// scale must come from a successful instance_scale, as it is a divisor here. The nine matrix
// values are stored divided, (0, 2, 0) with scale 2 becoming (0, 1, 0), while the translation in
// the fourth row fills m[9] to m[11] unchanged.
int add_structure_ditto(GCO_Block* block, int detail, const Part_Reference& ref, double scale,
                        int he_id, char usage)
{
    double m[TRANSFORM_VALUES];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[3 * i + j] = ref.transform[i][j] / scale;
    for (int j = 0; j < 3; ++j) m[9 + j] = ref.transform[3][j];
    GCO_Ditto* ditto = create_ditto(GCO_DITTO_FULL, detail, scale, m);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_DITTO, 0, 'm', 'y', 'y', usage);
    if (!header) free_ditto(&ditto);
    return commit_slot(block, ditto, header, he_id);
}

void debug_transform(const Part_Reference& ref)
{
    for (const auto& row : ref.transform)
        print_debug_message("%lf %lf %lf\n", row[0], row[1], row[2]);
}

int add_structure_text_attribute(GCO_Block* block, int id, int code, const char* name,
                                 const std::string& text)
{
    return add_text_attribute_k_u(block->gco_data, id, code, name, text.c_str(), ATTR_UNKNOWN);
}

// Returns the first match in order of creation, comparing whole tags with case. Listed ids outside
// the block or no longer holding a detail are passed over.
int find_detail_by_tag(const GCO_Block* block, const char* name)
{
    if (!block || !block->gco_data || !name) return -1;
    for (int id : structure_read_state.product_details) {
        if (id < 0 || id >= block->num_ents) continue;
        const GCO_Data& slot = block->gco_data[id];
        if (!slot.header || slot.header->entity_type != GCO_DETAIL) continue;
        char* tag = dup_tag_attribute(block->gco_data, id);
        const bool same = tag && std::strcmp(tag, name) == 0;
        std::free(tag);
        if (same) return id;
    }
    return -1;
}

// ---------------------------------------------------------------- reading a part model

namespace {

// One part read. It lives in read_cat_part's frame, outside the frame that
// sets the recovery point, so a signal leaves every field as last stored.
struct Part_Read {
    const char* code;
    const std::string* path;
    std::vector<int>* members;
    GCO_Block* block;
    // Owned by the read, unlike what the pointers above refer to. The model is read into it first,
    // so a failure before the copy leaves the caller's block as it was.
    GCO_Block local;
};

std::string modification_time_text(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? std::to_string(static_cast<long long>(st.st_mtime)) : "";
}

// The model's entities appended to the block; with a code, while dittos are
// kept, its standalone entities become the members and its details get MTIME.
int add_part_entities(Part_Read* r)
{
    const std::string mtime = modification_time_text(*r->path);
    // Marks where the model's entities begin: if num_ents goes from 40 to 45, the loop below
    // visits 40 to 44.
    const int first = r->block->num_ents;
    const int copied = copy_gco_block(&r->local, r->block);
    int result = free_gco_block(&r->local);
    // Nothing was added: the model was not read.
    if (copied != 0) return copied;
    // Emptied before the next test, so with dittos off or no code the list stays empty and the
    // entities keep the usage they came with.
    r->members->clear();
    if (catia4_driver_settings.ditto_structure != 1 || !r->code) return result;
    // Fetched after the copy, which may have moved the array.
    GCO_Data* slots = r->block->gco_data;
    for (int id = first; id < r->block->num_ents; ++id) {
        GCO_Header* h = slots[id].header;
        if (!h) continue;
        if (h->entity_type == GCO_DETAIL && !mtime.empty()) {
            add_mtime_attribute(slots, id, mtime.c_str());
            if (debug_level != 0)
                print_debug_message("DEBUG: set mtime %s for %s:%d\n", mtime.c_str(),
                                    r->path->c_str(), id);
        }
        // An entity standing alone is marked 'n'. As a member of the product's detail it becomes
        // 'g', so it no longer counts as standing alone.
        if (h->usage == 'n') {
            r->members->push_back(id);
            h->usage = 'g';
        }
    }
    return result;
}

int read_part_model(Part_Read* r)
{
    char title[TITLE_BYTES] = "";
    const int verbose = debug_level == STRUCTURE_DEBUG_PART_OPEN;
    const int opened = open_cat_model(title, r->path->c_str(), 0, verbose);
    if (opened != 0) {
        if (debug_level != 0)
            print_warn_message("Warning unable to open catia file\n%s\n", r->path->c_str());
        close_cat_model(0);
        return opened;
    }
    print_cat_title(title);
    int result = 0;
    // With add_refassyname the model only has to open: local stays empty, and a result of 0 tells
    // the caller that this path leads to the model.
    if (!add_refassyname) result = get_cat_gco(&r->local);
    close_cat_model(0);
    if (!catia4_driver_settings.struct_read && result == 0 && debug_level != 0) {
        int count = r->local.num_ents;
        print_entity_summary(&r->local, &count);
    }
    // A model without entities still returns 0 and counts as found; the caller's members are then
    // left alone.
    if (!catia4_driver_settings.struct_read && result == 0 && r->local.num_ents > 0)
        result = add_part_entities(r);
    free_gco_block(&r->local);
    return result;
}

void report_signal(int jump_code)
{
    // SIGNAL_JUMP_LAST says that the number is in last_signal; any other code is the signal number
    // itself.
    const int signal_number = jump_code == SIGNAL_JUMP_LAST ? last_signal : jump_code;
    print_screen_message(" *******************************************\n");
    print_error_message(" ******************************************* \n");
    std::printf("*** unknown signal error\n");
    if (progress_log.progress_file)
        std::fprintf(progress_log.progress_file, "*** unknown signal error\n");
    print_screen_message("***  Signal %d Error Occured - EXITING\n", signal_number);
    print_error_message("***  Signal %d Error Occured - EXITING\n", signal_number);
    print_screen_message(" ******************************************* \n\n");
    print_error_message(" ******************************************* \n\n");
}

// The read under a recovery point. After a signal the model is closed, the
// local block freed and the settings the read changes for a while put back,
// so the next candidate starts from a reset reader. Nothing in this frame has
// a destructor (a jump would skip it): the saved settings are plain arrays.
[[gnu::noinline]] int read_part_recovered(Part_Read* r)
{
    // Filled before sigsetjmp and not changed after it, so its contents are still defined when a
    // jump lands here.
    Catia4_Scoped_Settings saved;
    save_catia4_scoped_settings(&saved);
    push_signal_recovery();
    // The direct call returns 0, a jump back a nonzero code. The argument 1 saves the signal mask
    // too, so a signal blocked while its handler ran can arrive again during a later part.
    const int jump_code = sigsetjmp(recovery_top->context, 1);
    if (jump_code != 0) {
        restore_catia4_scoped_settings(&saved);
        report_signal(jump_code);
        close_cat_model(0);
        free_gco_block(&r->local);
        // The run was asked to end: no next part, the run's own end instead.
        const int signal_number = jump_code == SIGNAL_JUMP_LAST ? last_signal : jump_code;
        if (is_stop_request(signal_number)) handle_signal(signal_number);
        return PART_READ_SIGNALLED;
    }
    const int result = read_part_model(r);
    // The recovery point has to come off before this frame ends, or a later signal would jump into
    // a frame that is gone.
    pop_signal_recovery();
    restore_catia4_scoped_settings(&saved);
    return result;
}

} // namespace

int read_cat_part(const char* code, std::string* path, std::vector<int>* members, GCO_Block* block)
{
    const bool verbose = debug_level == STRUCTURE_DEBUG_PART_OPEN;
    if (verbose) print_screen_message("%s\n", path->c_str());
    // A name that does not exist as written is tried with its blanks replaced, and the caller's
    // string keeps that form. There is no second check: if the new name is absent too, the open
    // fails and its result is returned.
    if (access(path->c_str(), F_OK) != 0) {
        blanks_to_b1_in_file_name(path);
        if (verbose) print_screen_message("%s\n", path->c_str());
    }
    Part_Read r{code, path, members, block, GCO_Block{}};
    return read_part_recovered(&r);
}
