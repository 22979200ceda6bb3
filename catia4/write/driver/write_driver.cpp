#include "catia4/write/driver/write_driver.h"

#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/write/conversion_keywords.h"
#include "catia4/write/driver/assembly_output.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/driver/driver_steps.h"
#include "catia4/write/driver/model_file_write.h"
#include "catia4/write/driver/noshow_mask.h"
#include "catia4/write/driver/start_part_replies.h"
#include "catia4/write/driver/write_summary.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/entity_masks.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "fixer/core/tolerance_analysis.h"
#include "gco/attributes/transform_settings.h"
#include "gco/drafting/drafting_visibility.h"
#include "store_ops/operations/detail_explosion.h"
#include "store_ops/reports/entity_summary.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/prep/small_features/small_features.h"
#include "runtime/files.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "runtime/strings.h"

namespace {

constexpr int SESSION_FOLDER_LIMIT = 44;
constexpr int BASE_NAME_LIMIT = 80;
constexpr int DEBUG_DUMP = 100;
constexpr int CATIA_LAYER_LAST = 254;
constexpr int RECORDED_SIGNAL = 999; // a jump value that stands for last_signal
constexpr double UNIT_NEAR = 1e-6;
constexpr char MODEL_REALM = 'm';
constexpr char SIGNAL_RULE[] = " *******************************************\n";
constexpr char SIGNAL_RULE_END[] = " ******************************************* \n";

// The state of one write. File-static and trivially destructible: a signal
// jumps over the frames that would otherwise own it.
struct Driver_Run {
    int written, errors, models, rc, result;
    char* file_copy; // the file name in its final case, for every model of the run
    char title[CATIA_TITLE_BUFFER];
    FILE* props;
    FILE* check_file;
    Detail_File_Entry* detail_files; // the run's detail model names; freed as the write ends
    bool structure_written;          // ps_assy: the structure file is whole
};
Driver_Run run;

void both(const char* format, const char* value)
{
    print_screen_message(format, value);
    print_error_message("\n");
    print_error_message(format + (format[0] == '\n' ? 1 : 0), value);
}

// ---- steps 1 to 3: the run state and the side files

FILE* open_side_file(const char* name, const char* extension)
{
    char path[CATIA_TITLE_BUFFER * 8];
    catia_side_file_name(name, extension, path, sizeof path);
    if (path[0] == '\0') return nullptr;
    return catia_fopen(path, "wb");
}

void begin_run(GCO_Block* block, const char* name)
{
    run = Driver_Run{};
    detail_reuse_announced_catia = false;
    forget_export_fallback_catia();
    feature_audit_file = nullptr;
    open_feature_audit_file();
    solid_outcomes = Solid_Outcomes{};
    Catia_Write_Settings& w = catia_write_settings;
    if (w.validate)
        for (int id = 0; id < block->num_ents; ++id)
            block->gco_data[id].tg_id = CATIA_TGID_NOT_WRITTEN;
    if (w.gvp) {
        run.props = open_side_file(name, ".props");
        if (run.props != nullptr) std::fprintf(run.props, "%g Units\n", units_factor);
    }
    if (surf_check) run.check_file = open_side_file(name, ".fcp");
    w.validation_props = run.props;
    w.surf_check_file = run.check_file;
}

void close_side_files()
{
    Catia_Write_Settings& w = catia_write_settings;
    if (run.props != nullptr) catia_fclose(run.props);
    if (run.check_file != nullptr) catia_fclose(run.check_file);
    run.props = run.check_file = nullptr;
    w.validation_props = w.surf_check_file = nullptr;
    close_feature_audit_file();
    std::free(run.file_copy);
    run.file_copy = nullptr;
}

// ---- step 4: the file name's rules

int apply_name_rules(char* name)
{
    const int type = catia_write_settings.catia_file_type;
    const int k = find_last_backslash(name);
    const char* dot = std::strrchr(name + k + 1, '.');
    const int e =
        dot != nullptr ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name));
    if (type == CATIA_FILE_SESSION && k > SESSION_FOLDER_LIMIT) {
        name[k] = '\0';
        both("\nError: Unable to create session file because directory\n        %s\n       "
             "exceeds CATIA limit (44 chars)\n",
             name);
        return CATIA_WRITE_NAME_LIMIT;
    }
    if (type == CATIA_FILE_PS_ASSY) str_to_lower(name);
    if (type == CATIA_FILE_SESSION)
        for (int i = k + 1; i < e; ++i)
            name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (e - k > BASE_NAME_LIMIT) {
        both("\nError: file name exceeds CATIA 80 character limit\n       %s\n", name);
        return CATIA_WRITE_NAME_LIMIT;
    }
    return 0;
}

// ---- step 8: a start part named by its prefix

void report_start_part(int status, const char* path)
{
    const bool open = progress_log.progress_file != nullptr;
    if (status == START_PART_OK) {
        if (open) {
            print_option_message("\n");
            print_option_message("Using start part %s\n", path);
        }
        return;
    }
    const Start_Part_Reply reply = start_part_reply(status);
    print_screen_message(reply.text, path);
    if (open && reply.error_channel) {
        print_error_message("\n");
        print_error_message(reply.text + 1, path);
    } else if (open) {
        print_option_message("\n");
        print_option_message(reply.text + 1, path);
    }
    if (status == START_PART_WRONG_FLAVOUR) close_start_part();
}

void start_part_by_prefix()
{
    Catia_Write_Settings& w = catia_write_settings;
    if (!w.start_part_path.empty() || w.start_part_prefix.empty()) return;
    const bool inch = std::fabs(units_factor - 25.4) < 0.5;
    w.start_part_path = w.start_part_prefix + (inch ? "_in.model" : "_mm.model");
    const char* path = w.start_part_path.c_str();
    if (!file_exists(path)) {
        print_screen_message("Error STARTPART %s doesn't exist\n", path);
        print_error_message("Error STARTPART %s doesn't exist\n", path);
    } else if (!catia_readable(path)) {
        print_screen_message("Error User cannot read STARTPART %s\n", path);
        print_error_message("Error User cannot read STARTPART %s\n", path);
    } else {
        report_start_part(read_start_part(path), path);
    }
}

} // namespace

namespace {

// ---- steps 11 to 15: the values that depend on the model's unit

void take_source_label()
{
    const size_t n = strnlen(source_id_label, SOURCE_ID_LABEL_SIZE);
    if (n == 0 || n > static_cast<size_t>(CATIA_WRITE_ID_LABEL_MAX))
        std::snprintf(source_id_label, sizeof source_id_label, "%s", CATIA_WRITE_UNSET_ID_LABEL);
}

// A start part's dimension in a unit the model does not have.
void check_start_part_units()
{
    const Catia_Model_Dimension& d = catia_write_settings.model_dimension;
    if (d.marker != CATIA_DIMENSION_FROM_START_PART || !(d.value > 0.0)) return;
    if (std::fabs(d.start_part_unit - units_factor) <= UNIT_NEAR) return;
    if (d.unit == CATIA_DIMENSION_MM) {
        print_screen_message("\nWarning: Start part units of mm inconsistent with model !\n\n");
        print_warn_message("\n");
        print_warn_message("Warning: Start part units of mm inconsistent with model !\n\n");
    } else if (d.unit == CATIA_DIMENSION_INCH) {
        print_screen_message("\nWarning: Start part units of inch inconsistent with model !\n\n");
        print_warn_message("\n");
        print_warn_message("Warning: Start part units of inch inconsistent with model !\n");
        print_warn_message("\n");
    }
}

void take_unit_values()
{
    take_source_label();
    if (surf_facet_tol < 0.0) surf_facet_tol = catia_surface_facet_tol();
    check_start_part_units();
    Catia_Write_Settings& w = catia_write_settings;
    if (w.surface_opt && w.surface_opt_tolerance < 0.0)
        w.surface_opt_tolerance = catia_surfopt_tolerance();
    catia_visual_lengths_to_model_units();
}

// ---- steps 16 to 22: the neutral model made ready

void dump_slots(GCO_Block* block)
{
    if (debug_level != DEBUG_DUMP) return;
    for (int id = 0; id < block->num_ents; ++id) {
        print_info_message("\nInfo: GCO_ID %d\n", id);
        print_gco_data(&block->gco_data[id]);
    }
}

void print_simplified_summary(GCO_Block* block)
{
    int count = block->num_ents;
    print_entity_summary(block, &count);
}

// KW_FIX_SMALL_FEATURES with a value above 0: small features removed.
void small_features_from_environment(GCO_Block* block)
{
    const Catia_Write_Run_Environment& env = catia_write_run_environment;
    if (!env.fix_small_features_set) return;
    const char* value = env.fix_small_features.c_str();
    print_info_message("Info: FIX_SMALL_FEATURES invoked by environment variable "
                       "KW_FIX_SMALL_FEATURES = %s\n",
                       value);
    const double tolerance = std::atof(value);
    if (tolerance > 0.0) fix_small_features_catia(block, tolerance);
}

int prepare_model(GCO_Block* block)
{
    reset_edge_work_fields_catia(block);
    dump_slots(block);
    Brep_Preparation_Steps steps;
    steps.after_simplify = print_simplified_summary;
    steps.small_features = small_features_from_environment;
    const int prep = catia_driver_steps.prepare(block, &run.errors, steps);
    if (prep != BREP_PREP_DONE) return prep;
    map_layers_to_catia_range(block);
    const std::string& noshow = catia_write_settings.noshow_element_file;
    if (!noshow.empty()) read_noshow_mask(block, noshow.c_str());
    return 0;
}

// ---- steps 23 to 25: the output

// The refused members out of every detail's list, which then holds only what can be exploded.
void drop_detail_members(GCO_Block* block, const std::vector<bool>& refused)
{
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        const int type = slot.header != nullptr ? slot.header->entity_type : -1;
        if ((type != GCO_DETAIL && type != GCO_GROUP) || slot.entity == nullptr) continue;
        auto* detail = static_cast<GCO_Detail*>(slot.entity);
        int kept = 0;
        for (int k = 0; detail->ents != nullptr && k < detail->num_ents; ++k) {
            const int member = detail->ents[k];
            if (member < 0 || member >= block->num_ents || !refused[member])
                detail->ents[kept++] = member;
        }
        detail->num_ents = kept;
    }
}

// A ditto without its record names no detail to explode: refused as the write refuses it where
// details are written (one error), and taken out first, since the explosion would drop it unseen.
void refuse_recordless_dittos(GCO_Block* block)
{
    std::vector<bool> refused(static_cast<size_t>(block->num_ents), false);
    bool any = false;
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& slot = block->gco_data[id];
        if (slot.he_id < 0 || slot.header == nullptr || slot.header->entity_type != GCO_DITTO ||
            slot.entity != nullptr || slot.header->realm != MODEL_REALM ||
            entity_in_mask_catia(&slot) == 0)
            continue;
        report_recordless_ditto_catia(id);
        ++run.errors;
        remove_gco_entity(block->gco_data, id);
        refused[id] = any = true;
    }
    if (any) drop_detail_members(block, refused);
}

void write_single_model(GCO_Block* block, double dimension)
{
    if (catia_write_settings.off_ditto) {
        print_info_message("Remove Ditto Structure ...\n");
        refuse_recordless_dittos(block);
        explode_details(block);
    }
    run.rc = write_catia_model_file(run.file_copy, run.title, dimension, CATIA_MODEL_WITH_DRAWINGS,
                                    1, block, &run.written, &run.errors);
    // Elements went into a model that did not close: the output file is not
    // whole, so the write failed however much was written.
    if (run.rc != 0 && run.written > 0) run.result = CATIA_WRITE_MODEL_FAILED;
}

// The ditto's placement as four rows of three: rotation rows, then translation.
void ditto_transform(const GCO_Ditto& d, double transform[4][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) transform[r][c] = d.matrix.m[r][c];
    transform[3][0] = d.offset.x;
    transform[3][1] = d.offset.y;
    transform[3][2] = d.offset.z;
}

// A ditto without its record names no detail: refused with an error, as where details are not
// written, rather than passed over unseen.
bool recordless_ditto(const GCO_Data& slot, int id)
{
    if (slot.entity != nullptr) return false;
    if (slot.he_id >= 0 && slot.header->realm == MODEL_REALM) {
        report_recordless_ditto_catia(id);
        ++run.errors;
    }
    return true;
}

// Every ditto's detail as a model of its own, until one fails: false then.
bool write_detail_walk(GCO_Block* block, double dimension)
{
    run.title[0] = '\0';
    const int limit = catia_write_settings.max_nerr;
    for (int id = 0; id < block->num_ents && (limit == 0 || run.errors < limit); ++id) {
        GCO_Data& slot = block->gco_data[id];
        if (slot.header == nullptr || slot.header->entity_type != GCO_DITTO ||
            recordless_ditto(slot, id))
            continue;
        const auto* d = static_cast<const GCO_Ditto*>(slot.entity);
        print_info_message("DITTO found ZID id %d, detail %d, scale %g\n", id, d->detail_id,
                           d->scale);
        if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
        run.title[0] = '\0';
        double transform[4][3];
        ditto_transform(*d, transform);
        run.rc = write_detail_model_catia(run.file_copy, run.title, dimension, &run.written,
                                          &run.errors, block->gco_data, block->num_ents,
                                          d->detail_id, transform, d->scale, &run.models,
                                          &run.detail_files);
        if (run.rc != 0) {
            print_error_message("Error creating scaled detail \n");
            return false;
        }
    }
    return true;
}

// The detail models, then the structure file or the top-level model and the session file. A
// detail model that failed, or a failed last step, is a failed write: the output is not whole.
void write_assembly(char* name, GCO_Block* block, double dimension)
{
    const bool walked = write_detail_walk(block, dimension);
    if (pending_stop_request() != 0) return; // the write ends stopped
    if (catia_write_settings.catia_file_type == CATIA_FILE_PS_ASSY) {
        run.rc = write_product_structure_catia(name, block, &run.detail_files);
        run.structure_written = run.rc == 0;
    } else {
        run.rc =
            write_catia_model_file(run.file_copy, run.title, dimension, CATIA_MODEL_WITH_DRAWINGS,
                                   0, block, &run.written, &run.errors);
        run.models += 1;
        if (run.rc == 0) run.rc = write_session_iua(name, block, &run.detail_files, &run.errors);
    }
    if (!walked || run.rc != 0) run.result = CATIA_WRITE_ASSEMBLY_FAILED;
}

// Steps 8 to 25, inside the recovery point. 0, or the result of an early end.
int protected_steps(char* name, GCO_Block* block)
{
    start_part_by_prefix();
    run.file_copy = strdup(name);
    if (run.file_copy == nullptr) return CATIA_WRITE_NO_MEMORY;
    take_catia_write_debug_level();
    take_unit_values();
    const double dimension = catia_model_dimension_setting();
    const int prep = prepare_model(block);
    if (prep != 0) return prep;
    if (pending_stop_request() != 0) return 0; // the driver ends the write stopped
    const int type = catia_write_settings.catia_file_type;
    const bool assembly = type == CATIA_FILE_SESSION || type == CATIA_FILE_PS_ASSY;
    if (assembly && !catia_write_settings.off_ditto)
        write_assembly(name, block, dimension);
    else
        write_single_model(block, dimension);
    return 0;
}

// ---- step 30: a signal

} // namespace

int catia_signal_number(int jump_value)
{
    return jump_value == RECORDED_SIGNAL ? last_signal : jump_value;
}

namespace {

const char* signal_text(int s)
{
    switch (s) {
    case SIGINT: return "*** interrupt, generated from terminal special char \n";
    case SIGILL: return "*** (*) illegal instruction (not reset when caught)\n";
    case SIGFPE: return "*** (*) floating point exception \n";
    case SIGSEGV: return "*** (*) segmentation violation \n";
    case SIGTERM: return "*** software termination signal \n";
    case SIGABRT: return "*** (*) abort process \n";
    default: return "*** unknown signal error\n";
    }
}

} // namespace

void print_signal_text_catia(int signal_number)
{
    std::printf("%s", signal_text(signal_number));
    print_error_message("%s", signal_text(signal_number));
}

namespace {

void signal_path(int jump_value)
{
    run.result = CATIA_WRITE_SIGNAL;
    const int s = catia_signal_number(jump_value);
    print_signal_text_catia(s);
    print_screen_message("%s", SIGNAL_RULE);
    print_screen_message("***  Signal %5d Error Occured - EXITING  ***\n", s);
    print_screen_message("%s", SIGNAL_RULE_END);
    print_error_message("%s", SIGNAL_RULE_END);
    print_error_message("***  Signal %5d Error Occured - EXITING  ***\n", s);
    print_error_message("%s", SIGNAL_RULE_END);
    // The model of the write is not whole: neither it nor its record files
    // stay, and its memory goes back.
    discard_unfinished_model_catia();
    free_model_state_catia();
}

// ---- step 31: the map checks of validate

void print_map_entry(GCO_Block* block, int id)
{
    FILE* log = progress_log.progress_file;
    const GCO_Data& slot = block->gco_data[id];
    std::fprintf(log, "MAP: gco_id %d he_id %d tg_id %d jele", id, slot.he_id, slot.tg_id);
    for (int k = 0; k < count_tgid_jele(slot.tg_id); ++k)
        std::fprintf(log, " %d", find_element_number_catia(slot.tg_id, k));
    std::fprintf(log, "\n");
    print_gco_data(&slot);
}

// DREVA_CHECK beginning with "DEBUG": the slots the filter selects ("DEBUG_1"
// to "DEBUG_5": that tg_id; any other: every negative one).
void print_map_checks(GCO_Block* block, const char* check)
{
    if (check == nullptr || std::strncmp(check, "DEBUG", 5) != 0 ||
        progress_log.progress_file == nullptr)
        return;
    int filter = 0;
    if (std::strlen(check) == 7 && check[5] == '_' && check[6] >= '1' && check[6] <= '5')
        filter = -(check[6] - '0');
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.entity == nullptr) {
            std::fprintf(progress_log.progress_file, "MAP: %d NULL\n", id);
            continue;
        }
        if ((filter < 0 && slot.tg_id == filter) || (filter == 0 && slot.tg_id < 0))
            print_map_entry(block, id);
    }
}

void validate_map(GCO_Block* block)
{
    const Catia_Write_Run_Environment& env = catia_write_run_environment;
    const char* check = env.dreva_check_set ? env.dreva_check.c_str() : nullptr;
    print_map_checks(block, check);
    build_jele_index();
    if (check == nullptr || std::strcmp(check, "DEBUG") != 0) return;
    std::printf("Find gco id index  %d has ntgid %d tgid 1 %d tgid 2 %d\n", find_tgid_index(-1),
                count_tgid_jele(1), find_element_number_catia(1, 0),
                find_element_number_catia(1, 1));
    std::printf("Find  %d\n", find_gco_id_of_jele(231));
    std::printf("Find  %d\n", find_gco_id_of_jele(225));
}

// Steps 27 to 33.
int finish_run(GCO_Block* block)
{
    print_solid_processing_summary();
    if (catia_write_settings.catia_file_type != CATIA_FILE_PS_ASSY)
        print_write_summary_catia(run.title, run.written, run.rc, run.result, run.errors);
    if (catia_write_settings.validate) validate_map(block);
    // A session or structure whose model files were there already, or a structure alone
    // (struct_read), writes no element and is no empty write.
    if (run.written == 0 && run.models == 0 && !run.structure_written)
        run.result = CATIA_WRITE_NOTHING;
    close_side_files();
    free_detail_file_list(&run.detail_files);
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
    return run.result;
}

} // namespace

Catia_Driver_Steps catia_driver_steps = {prepare_brep_for_catia};

void reset_catia_driver_steps()
{
    catia_driver_steps = {prepare_brep_for_catia};
}

void catia_side_file_name(const char* catia_file_name, const char* extension, char* out, int room)
{
    out[0] = '\0';
    const int k = find_last_backslash(catia_file_name);
    const char* dot = std::strrchr(catia_file_name + k + 1, '.');
    // The first character is never the dot: ".model" alone names no file.
    if (dot == nullptr || dot == catia_file_name) return;
    std::snprintf(out, static_cast<size_t>(room), "%.*s%s", static_cast<int>(dot - catia_file_name),
                  catia_file_name, extension);
}

void reset_edge_work_fields_catia(GCO_Block* block)
{
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& slot = block->gco_data[id];
        if (slot.he_id == GCO_ID_NONE || slot.header == nullptr ||
            slot.header->entity_type != GCO_EDGE || slot.entity == nullptr)
            continue;
        auto* edge = static_cast<GCO_Edge*>(slot.entity);
        edge->catia_edge[0] = edge->catia_edge[1] = 0;
        edge->catia_curve[0] = edge->catia_curve[1] = 0;
    }
}

int map_layers_to_catia_range(GCO_Block* block)
{
    return map_layers_into_range(block->gco_data, block->num_ents, 0, CATIA_LAYER_LAST);
}

int fix_small_features_catia(GCO_Block* block, double tolerance)
{
    int result = 0;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.he_id < 0 || slot.header == nullptr) continue;
        const int type = slot.header->entity_type;
        if (type != GCO_BREP && type != GCO_OPEN_SOLID) continue;
        if (check_viewer_tols(block, id, tolerance, tolerance, tolerance) != 0) result = -1;
        if (remove_small_features(block, tolerance, id) != 0) result = -1;
    }
    return result;
}

int write_catia_v4(char* catia_file_name, const char* catia_title, GCO_Block* block)
{
    begin_run(block, catia_file_name);
    std::snprintf(run.title, sizeof run.title, "%s", catia_title != nullptr ? catia_title : "");
    const int named = apply_name_rules(catia_file_name);
    if (named != 0) {
        close_side_files();
        return named;
    }
    Catia_Write_Settings& w = catia_write_settings;
    if (mainframe_model && w.drafting_mode > 0) {
        both("\nCreation of MVS 2D is not allowed defaulting to AIX\n\n", "");
        mainframe_model = 0;
    }
    // solidm writes solids in place of B-reps; otherwise the mask file's
    // Brep entry holds, so OFF BREP keeps them out.
    if (w.solidm) w.masks.entity[CATIA_MASK_BREP] = 0;
    const bool trap = !w.no_sigtrp;
    if (trap) {
        push_signal_recovery();
        const int jump = sigsetjmp(recovery_top->context, 1);
        if (jump != 0) {
            end_stop_deferral();
            take_stop_request();
            signal_path(jump); // the recovery point went with the jump
            return finish_run(block);
        }
        // An interrupt or a request to stop ends the write at its next safe
        // point, by the ordinary returns (so nothing is left half made).
        defer_stop_requests();
    }
    const int early = protected_steps(catia_file_name, block);
    if (trap) {
        end_stop_deferral();
        pop_signal_recovery();
    }
    const int stop = take_stop_request();
    if (stop != 0) {
        signal_path(stop);
        return finish_run(block);
    }
    if (early != 0) {
        close_side_files();
        free_detail_file_list(&run.detail_files);
        return early;
    }
    return finish_run(block);
}
