// The structure-only walk's dittos corrected for their reference sets' orientations, its summary
// table, reference sets found by name and the display part set through the class interface.
#include "nx/read/assemblies/refset_transforms.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catia4/read/driver_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Rewrites the placement of dittos whose reference set has an orientation of its own.
// post_process_ref_set_dittos_ug closes all parts, turns component loading off and takes the
// entries of nx_reader_state.struct_read_parts one by one: the entry's part is displayed, each
// ditto's reference set is found by name, and its origin and matrix are worked into the ditto
// record in the block. The part must be displayed before the search, because the search is given a
// name and no part. The records are changed in place, so a second run would apply the same
// correction again.
constexpr double INCH_FACTOR = 25.4;

bool debugging()
{
    return nx_reader_environment.debug;
}

// --- the correction of one ditto

double unit_factor(int units)
{
    // Any unit code other than metric is taken as inches.
    return units == UF_PART_METRIC ? 1.0 : INCH_FACTOR;
}

double parent_factor(const Struct_Read_Part& entry)
{
    // A negative curr_part_units gives no factor for the parent, so the global units_factor stands
    // in for it.
    return entry.curr_part_units < 0 ? units_factor : unit_factor(entry.curr_part_units);
}

bool usable(const std::string& refset)
{
    return !refset.empty() && refset != EMPTY_REFSET_NAME;
}

GCO_Ditto* ditto_record(GCO_Block* block, int id)
{
    // Range, header and type are all tested before the cast; correct_entry skips a ditto for which
    // this gives null.
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_DITTO) return nullptr;
    return static_cast<GCO_Ditto*>(slot.entity);
}

// The ditto's INSTANCEREFSETNAME when it has one, else the entry's reference set.
std::string ditto_refset(GCO_Block* block, int id, const Struct_Read_Part& entry, bool* own)
{
    *own = false;
    // An id outside the block has no attributes to ask for and takes the entry's reference set,
    // with own left false.
    if (id < 0 || id >= block->num_ents) return entry.refset_name;
    char* text = get_text_attribute(block->gco_data, id, INSTANCE_REFSET_ATTRIBUTE_CODE);
    if (text == nullptr) return entry.refset_name;
    std::string name = text;
    // The attribute's text is an allocated string that belongs to the caller, so it is copied
    // first and then given back to the store.
    gco_free(text);
    *own = true;
    return name;
}

bool any_usable_refset(GCO_Block* block, const Struct_Read_Part& entry)
{
    bool own = false;
    // correct_entry asks this before it opens the part, so an entry with nothing to correct costs
    // no open. The own flag is only there because ditto_refset writes it.
    for (int id : entry.ditto_ids)
        if (usable(ditto_refset(block, id, entry, &own))) return true;
    return false;
}

void print_placement(const char* title, const GCO_Ditto& d)
{
    print_debug_message("%s", title);
    for (int r = 0; r < 3; ++r)
        print_debug_message("  %f %f %f\n", d.matrix.m[r][0], d.matrix.m[r][1], d.matrix.m[r][2]);
    print_debug_message("  %f %f %f\n", d.offset.x, d.offset.y, d.offset.z);
}

bool is_identity(const double matrix[9])
{
    // The nine values run row by row, so i % 4 == 0 picks 0, 4 and 8, the diagonal.
    for (int i = 0; i < 9; ++i)
        if (std::fabs(matrix[i] - (i % 4 == 0 ? 1.0 : 0.0)) > REFSET_ROTATION_TOL) return false;
    return true;
}

// D' = R^T D; T - D'^T o, o's image scaled when the part's units are not its parent's.
void reorient_ditto(GCO_Ditto* d, const double origin[3], const double matrix[9], double child,
                    double parent)
{
    // The sum needs a zeroed start. Index k * 3 + r reads the matrix by columns, which gives the
    // transpose. With D the identity and matrix {0,1,0, -1,0,0, 0,0,1}, the rows of turned are
    // (0,-1,0), (1,0,0) and (0,0,1).
    Mat3 turned{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) turned.m[r][c] += matrix[k * 3 + r] * d->matrix.m[k][c];
    // v comes from the turned matrix, not from the ditto's old one. Continuing the example, origin
    // (10,0,0) gives v = (0,-10,0), so at scale 1 the offset's y grows by 10.
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) v[i] += turned.m[j][i] * origin[j];
    // With a metric part in an inch parent and units_factor 1 the scale is 25.4, so an unrotated
    // origin of (2,0,0) moves the offset's x by -50.8. Equal units, or a units_factor of 0 that
    // cannot divide, leave the scale at 1.
    const double scale = child != parent && units_factor != 0 ? parent / units_factor : 1.0;
    d->matrix = turned;
    d->offset.x -= v[0] * scale;
    d->offset.y -= v[1] * scale;
    d->offset.z -= v[2] * scale;
}

void correct_ditto(GCO_Ditto* d, const std::string& refset, const Struct_Read_Part& entry)
{
    const tag_t ref_set = ask_ref_set_tag_ug(refset.c_str());
    // The placement stays as it was when no reference set has the name; ask_ref_set_tag_ug has
    // already reported that.
    if (ref_set == NULL_TAG) return;
    double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int status = UF_ASSEM_ask_orientation(ref_set, origin, matrix);
    if (status != 0) {
        print_error_message("Error %d obtaining transform data for ref set\n", status);
        return;
    }
    const bool rotated = !is_identity(matrix);
    if (!rotated && debugging()) print_debug_message("Refset rotation is NULL\n");
    const double length =
        std::sqrt(origin[0] * origin[0] + origin[1] * origin[1] + origin[2] * origin[2]);
    if (debugging()) print_debug_message("Refset translation magnitude is %f\n", length);
    const double parent = parent_factor(entry);
    // The translation tolerance grows with the parent's factor, to 25.4 times
    // REFSET_TRANSLATION_TOL for an inch parent. It counts only without a rotation: a rotated set
    // must turn the ditto even when its origin is zero.
    if (!rotated && length <= REFSET_TRANSLATION_TOL * parent) return;
    if (debugging()) print_placement("tra (before transforming) = :\n", *d);
    reorient_ditto(d, origin, matrix, unit_factor(entry.part_units), parent);
    if (debugging()) print_placement("tra (after transforming) = :\n", *d);
}

// --- the parts of the entries

void report_assembly_options(const char* what, int status)
{
    // Starts as an empty string so that it can be printed even if no text is written into it.
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    print_error_message("%s\n", message);
    print_error_message("Error in %s Assembly Options - %d\n", what, status);
}

// Components are neither loaded nor fully loaded by the opens that follow.
void stop_component_loading()
{
    UF_ASSEM_options_t options;
    // The current options are read first, so that the set call changes the two load fields and
    // hands every other one back as it was. If they cannot be read, nothing is set.
    int status = UF_ASSEM_ask_assem_options(&options);
    if (status != 0) {
        report_assembly_options("asking", status);
        return;
    }
    options.load_components = 0;
    options.load_fully = 0;
    status = UF_ASSEM_set_assem_options(&options);
    if (status != 0) report_assembly_options("setting", status);
}

// The entry's part, loaded and displayed; NULL_TAG (reported) when it cannot be had.
tag_t display_entry_part(const Struct_Read_Part& entry)
{
    const char* name = entry.part_name.c_str();
    tag_t part = NULL_TAG;
    int status = 0;
    const int loaded = UF_PART_is_loaded(name);
    // A part that is loaded but not fully goes the same way as one that is not loaded at all: it
    // is opened.
    if (loaded == NX_PART_FULLY_LOADED) {
        part = UF_PART_ask_part_tag(name);
    } else {
        if (debugging()) print_debug_message("INFO : part '%s' is_loaded = %d\n", name, loaded);
        UF_PART_load_status_t load{};
        status = report_uf_failure("UF_PART_open", UF_PART_open(name, &part, &load));
        // The load status is freed whether or not the open succeeded.
        UF_PART_free_load_status(&load);
    }
    // The tag decides, not the status: part started as NULL_TAG, so this catches both an open that
    // gave no part and a loaded part whose tag could not be asked.
    if (part == NULL_TAG) {
        report_uf_failure("Opening part", status);
        print_error_message("ERROR : Opening part %s\n", name);
        return NULL_TAG;
    }
    const tag_t shown = UF_PART_ask_display_part();
    // The display is switched only when another part is shown.
    if (shown != part) {
        if (debugging())
            print_debug_message("INFO : disp_part = %d, part_tag_ins = %d\n",
                                static_cast<int>(shown), static_cast<int>(part));
        report_uf_failure("UF_PART_set_display_part A", UF_PART_set_display_part(part));
    }
    return part;
}

void correct_entry(GCO_Block* block, const Struct_Read_Part& entry)
{
    if (!any_usable_refset(block, entry)) return;
    const tag_t part = display_entry_part(entry);
    if (part == NULL_TAG) return;
    // All dittos of the entry share the one displayed part, but each may name its own reference
    // set, so the set is worked out again per ditto.
    for (int id : entry.ditto_ids) {
        bool own = false;
        const std::string refset = ditto_refset(block, id, entry, &own);
        if (own && debugging())
            print_debug_message(
                "Ditto %d Detail %d (%d) Part Name %s Ref Set %s instance ref set %s\n", id,
                entry.gco_detail_id, static_cast<int>(part), entry.part_name.c_str(),
                entry.refset_name.c_str(), refset.c_str());
        GCO_Ditto* d = ditto_record(block, id);
        // One ditto with a usable set was enough to open the part; the others are tested here one
        // by one and keep their placement if theirs is not usable.
        if (d != nullptr && usable(refset)) correct_ditto(d, refset, entry);
    }
    // The close comes after the last ditto, since the reference set tags belong to this part. It
    // takes the part alone and goes ahead even if the part counts as modified.
    if (catia4_driver_settings.struct_read != 0)
        report_uf_failure("UF_PART_close", UF_PART_close(part, NX_PART_CLOSE_ONLY_PART,
                                                         NX_PART_CLOSE_EVEN_IF_MODIFIED));
}

// --- the summary and the reference set search

const char* const SUMMARY_RULE = "|----------------------------------------------------------------"
                                 "------------------------------|\n";

std::string file_part(const std::string& path)
{
    // With a last backslash at index 8, "C:\parts\bolt.prt" gives the text from index 9,
    // "bolt.prt". A negative answer means there is none, and the path is used whole.
    const int at = find_last_backslash(path.c_str());
    return at < 0 ? path : path.substr(static_cast<size_t>(at) + 1);
}

void print_summary_entry(const Struct_Read_Part& e)
{
    const std::string file = file_part(e.part_name);
    if (e.ditto_ids.empty()) {
        print_info_message("| NO DITTO |%7d    | %-36s| %-32s|\n", e.gco_detail_id, file.c_str(),
                           e.refset_name.c_str());
    } else {
        print_info_message("|%7d   |%7d    | %-36s| %-32s|\n", e.ditto_ids[0], e.gco_detail_id,
                           file.c_str(), e.refset_name.c_str());
        // Further dittos of the same detail get rows of their own with the other columns blank, so
        // the detail, file and set are printed once per entry.
        for (size_t i = 1; i < e.ditto_ids.size(); ++i)
            print_info_message("|%7d   |           |                                     |       "
                               "                          |\n",
                               e.ditto_ids[i]);
    }
    print_info_message("%s", SUMMARY_RULE);
}

bool object_named(tag_t object, const char* name)
{
    // Empty from the start, so the comparison below has a terminated string even if no name is
    // written. The comparison is exact, upper and lower case included.
    char text[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&object, &length, text);
    return std::strcmp(text, name) == 0;
}

// The first reference set among the objects of the name; NULL_TAG for none.
tag_t ref_set_by_name(const char* name)
{
    // The cycle takes the previous object and gives the next one; NULL_TAG starts it and also
    // marks its end.
    tag_t object = NULL_TAG;
    for (;;) {
        if (report_uf_failure("UF_OBJ_cycle_by_name on refset",
                              UF_OBJ_cycle_by_name(name, &object)) != 0 ||
            object == NULL_TAG)
            return NULL_TAG;
        int type = 0, subtype = 0;
        // object still holds the current tag, so going on after a failed type question moves to
        // the next object of the name and does not ask about the same one again.
        if (report_uf_failure("UF_OBJ_ask_type_and_subtype on refset",
                              UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0)
            continue;
        if (type == UF_reference_set_type) return object;
        if (debugging())
            print_debug_message("INFO : object '%d', (name '%s') is type %d\n",
                                static_cast<int>(object), name, type);
    }
}

void report_display_exception(const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in 'set_active_display_part' : Message : %s Code : %d\n",
                e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
}

} // namespace

int post_process_ref_set_dittos_ug(GCO_Block* block)
{
    if (debugging()) {
        print_debug_message("POST PROCESSING dittos for reference set transforms \n");
        nx_read::print_part_processing_summary();
    }
    // Closing everything first means the entries' parts are opened afresh under the load options
    // set next; a part still loaded would be used as it is. This happens even when there is no
    // block to correct.
    report_uf_failure("UF_PART_close_all", UF_PART_close_all());
    stop_component_loading();
    if (block == nullptr || block->gco_data == nullptr) return 0;
    for (const Struct_Read_Part& entry : nx_reader_state.struct_read_parts)
        correct_entry(block, entry);
    return 0;
}

void nx_read::print_part_processing_summary()
{
    if (nx_reader_state.struct_read_parts.empty()) return;
    print_info_message("\n");
    print_info_message("%s", SUMMARY_RULE);
    print_info_message("|     Part Processing Summary                                          "
                       "                        |\n");
    print_info_message("%s", SUMMARY_RULE);
    print_info_message("| Ditto id | Detail id | UG Part File Name                   | Reference "
                       "Set Name              |\n");
    print_info_message("%s", SUMMARY_RULE);
    for (const Struct_Read_Part& e : nx_reader_state.struct_read_parts) print_summary_entry(e);
    print_info_message("\n");
}

tag_t ask_ref_set_tag_ug(const char* name)
{
    // A null name is searched for as an empty one, which keeps the string comparisons valid.
    if (name == nullptr) name = "";
    tag_t ref_set = NULL_TAG;
    // First pass: every object of the reference set type is visited and its name compared. Each
    // call continues from the tag in ref_set, so the variable must not be reset inside the loop.
    for (;;) {
        if (report_uf_failure("Asking object of type reference set",
                              UF_MODL_ask_object(UF_reference_set_type, NX_reference_set_subtype,
                                                 &ref_set)) != 0 ||
            ref_set == NULL_TAG)
            break;
        if (object_named(ref_set, name)) return ref_set;
    }
    // Second pass, from the name to the objects that bear it, reached when the first pass ends
    // without a match or fails.
    ref_set = ref_set_by_name(name);
    if (ref_set != NULL_TAG) return ref_set;
    print_error_message("Error getting ref set info\n");
    return NULL_TAG;
}

int set_active_display_part(tag_t, const char* file_name)
{
    // Read once, so that the begin and end lines are printed as a pair even if the setting changes
    // in between.
    const bool tracing = nx_reader_environment.routine_tracing;
    if (tracing) print_debug_message("DEBG : Begin set_active_display_part\n");
    int result = 0;
    try {
        NXOpen::PartCollection* parts = NXOpen::Session::GetSession()->Parts();
        // The part is picked by file name alone; the tag argument has no name and plays no role.
        NXOpen::Part* part = parts->FindObject(file_name != nullptr ? file_name : "");
        // The work part follows the display part, so later calls that act on the work part meet
        // this one.
        parts->SetActiveDisplay(part, NXOpen::PartCollection::DisplayAllowAdditional,
                                NXOpen::PartCollection::PartWorkSameAsDisplay);
    } catch (const NXOpen::NXException& e) {
        report_display_exception(e);
        // Exceptions stop here and become -1, so callers have only the result to test.
        result = -1;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for set_active_display_part \n");
        std::fflush(stdout);
        result = -1;
    }
    if (tracing) print_debug_message("DEBG : End set_active_display_part [%d]\n", result);
    return result;
}
