// create_new_part_ug: a part file from a seed part or from scratch, closed and opened again,
// with its display parameter and distance tolerance set.
#include <cmath>
#include <cstdio>
#include <string>

#include "nx/write/session/nx_part_setup.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* PART_EXTENSION = ".prt";
constexpr double UNITS_MATCH = 0.01;
constexpr double INCH_FACTOR = 25.4;
constexpr double MILLIMETRE_FACTOR = 1.0;
constexpr int SEED_DRAWING_THIRD_ANGLE = 1;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// The length test must come first, since the subtraction would wrap round for a name shorter than
// the extension. The comparison is case-sensitive: "block.prt" passes, "block.PRT" does not and
// would get a second extension.
bool ends_with_extension(const std::string& name)
{
    const std::string ext = PART_EXTENSION;
    return name.size() >= ext.size() &&
           name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// The NX units of the request, or 0 for one NX cannot hold.
int part_units(int units_code)
{
    // Either the code or units_factor, which is no parameter, is enough. Inches are tried first,
    // so a factor of 25.4 gives an English part even when the units code says millimetres.
    if (units_code == NX_UNITS_INCHES || std::fabs(units_factor - INCH_FACTOR) < UNITS_MATCH)
        return UF_PART_ENGLISH;
    if (units_code == NX_UNITS_MILLIMETRES ||
        std::fabs(units_factor - MILLIMETRE_FACTOR) < UNITS_MATCH)
        return UF_PART_METRIC;
    return 0;
}

// NX will not create a part over an existing file, so the old one goes first. A failed removal
// marks the run as failed but does not stop create_new_part_ug.
void delete_existing(const std::string& file)
{
    if (!file_exists(file.c_str())) return;
    print_warn_message("WARNING : Deleting Existing NX part file %s \n", file.c_str());
    if (std::remove(file.c_str()) == 0) return;
    print_error_message("ERROR : Error in Deleting Existing NX part file %s \n", file.c_str());
    run_status.write_status = RUN_STATUS_FAILED;
}

// The seed the options or the environment name, before it is looked for.
std::string requested_seed(int seed_kind, int assembly_flag)
{
    // The option that belongs to the assembly flag wins over the environment, and the seed kind
    // matters only when that option is empty. An empty result means that no seed was asked for.
    const Nx_Write_Settings& w = nx_write_settings;
    if (assembly_flag == 0 && !w.seed_part.empty()) return w.seed_part;
    if (assembly_flag == 1 && !w.seed_assy.empty()) return w.seed_assy;
    if (seed_kind == NX_SEED_MASTER && env().master_seed_part.set)
        return env().master_seed_part.value;
    if (seed_kind == NX_SEED_DRAWING && env().drawing_seed_part.set)
        return env().drawing_seed_part.value;
    return std::string();
}

// The seed file to open: as named, else in the seed folder; empty when neither is there.
std::string find_seed(std::string seed)
{
    if (env().debug) print_debug_message("<INFO> - Seed part '%s' specified\n", seed.c_str());
    // "bracket" becomes "bracket.prt" and is tried under that name first, then, with the seed
    // folder "seeds", as "seeds/bracket.prt".
    if (!ends_with_extension(seed)) seed += PART_EXTENSION;
    int access = file_exists(seed.c_str());
    if (!access) {
        // One folder at most is tried: once qex_seed_dir is set, seed_dir is not consulted, even
        // if the file is missing from the first.
        const Nx_Env_Text& dir = env().qex_seed_dir.set ? env().qex_seed_dir : env().seed_dir;
        if (dir.set) {
            seed = dir.value + "/" + seed;
            access = file_exists(seed.c_str());
        }
    }
    if (env().debug)
        print_debug_message("<INFO> - Seed part '%s', access = %d\n", seed.c_str(), access);
    return access ? seed : std::string();
}

// The query runs without debug too, so that its failure is reported. A kind other than
// NX_SEED_MASTER is labelled "drawing", also for a seed that the options named.
void list_seed_attributes(tag_t seed, int seed_kind)
{
    int count = 0;
    UF_ATTR_part_attr_p_t attrs = nullptr;
    const int s =
        report_uf_failure("UF_ATTR_ask_part_attrs", UF_ATTR_ask_part_attrs(seed, &count, &attrs));
    if (s == 0 && env().debug) {
        const char* kind = seed_kind == NX_SEED_MASTER ? "master" : "drawing";
        print_debug_message("Num %s part attrs = %d\n", kind, count);
        for (int i = 0; i < count; ++i) {
            const UF_ATTR_part_attr_t& a = attrs[i];
            // The value is a union, so its string member may be read only when the type says
            // string; other types are listed with an empty text.
            const bool text = a.value.type == UF_ATTR_string && a.value.value.string != nullptr;
            print_debug_message("<INFO> - %s_part_attr[%d].title = '%s'\n", kind, i, a.title);
            print_debug_message("<INFO> - %s_part_attr[%d].value.type = '%d'\n", kind, i,
                                a.value.type);
            print_debug_message("<INFO> - %s_part_attr[%d].value.value.string = '%s'\n", kind, i,
                                text ? a.value.value.string : "");
        }
    }
    UF_free(attrs);
}

// A failure is reported and goes no further, because use_seed has already decided to ignore the
// seed when it calls this.
void close_seed(tag_t seed, const std::string& file)
{
    const int s =
        UF_PART_close(seed, NX_PART_CLOSE_WITH_COMPONENTS, NX_PART_CLOSE_EVEN_IF_MODIFIED);
    if (s == 0) return;
    print_error_message("ERROR : Error %d in closing seed part '%s' \n", s, file.c_str());
    print_nx_fail_line(s);
}

void remove_seed_instances(tag_t seed)
{
    // The cycle restarts from NULL_TAG each time, because the instance just removed can no longer
    // serve as the starting point for the next one.
    for (tag_t inst = UF_ASSEM_cycle_inst_of_part(seed, NULL_TAG); inst != NULL_TAG;
         inst = UF_ASSEM_cycle_inst_of_part(seed, NULL_TAG)) {
        // Without this exit an instance that cannot be removed would be returned again and again,
        // and the loop would not end.
        if (UF_ASSEM_remove_instance(inst) != 0) break;
    }
}

void list_creation_defaults()
{
    int colour = 0, font = 0, width = 0;
    const int s = report_uf_failure("UF_OBJ_ask_def_cre_settings",
                                    UF_OBJ_ask_def_cre_settings(&colour, &font, &width));
    if (s != 0 || !env().debug) return;
    print_debug_message("<INFO> - Seed part default obj create settings :\n");
    print_debug_message("<INFO> -      Colour = %d\n", colour);
    print_debug_message("<INFO> -   Line Font = %d\n", font);
    print_debug_message("<INFO> -      Width  = %d\n", width);
}

// KW_DEL_SEED_DWGS with qex: the seed's drawings go; the first one's projection is kept.
void delete_seed_drawings()
{
    if (!env().del_seed_dwgs || nx_write_settings.qex == 0) return;
    int count = 0;
    tag_t* drawings = nullptr;
    if (report_uf_failure("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&count, &drawings)) != 0 ||
        count <= 0) {
        UF_free(drawings);
        return;
    }
    if (env().debug) print_debug_message("<INFO> - Seed part has %d drawings\n", count);
    UF_DRAW_info_t info;
    // Asked before the loop, while the first drawing still exists. A projection code other than
    // SEED_DRAWING_THIRD_ANGLE counts as first angle, and a failed query leaves seed_projection as
    // it was.
    if (UF_DRAW_ask_drawing_info(drawings[0], &info) == 0)
        nx_write_run.seed_projection = info.projection_angle == SEED_DRAWING_THIRD_ANGLE
                                           ? NX_PROJECTION_THIRD_ANGLE
                                           : NX_PROJECTION_FIRST_ANGLE;
    for (int i = 0; i < count; ++i) {
        if (env().debug) print_debug_message("<INFO> - Dwg %d Tag '%d'\n", i, drawings[i]);
        if (report_uf_failure("UF_OBJ_delete_object", UF_OBJ_delete_object(drawings[i])) == 0 &&
            env().debug)
            print_debug_message("<INFO> - Seed part drawing '%d' deleted\n", drawings[i]);
    }
    UF_free(drawings);
}

// SEED_USED means the new file is saved, SEED_IGNORED lets create_new_part_ug start from scratch,
// and SEED_FAILED ends the creation without that fallback.
enum Seed_Result { SEED_USED, SEED_IGNORED, SEED_FAILED };

// The opened seed itself becomes the new part: it is checked, emptied of instances and saved under
// the new name, and from then on the calls act on the new file. Trouble before the save-as gives
// SEED_IGNORED, a failed save-as or save gives SEED_FAILED.
Seed_Result use_seed(const std::string& seed, const std::string& file, int units, int seed_kind)
{
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load;
    int s = UF_PART_open(seed.c_str(), &part, &load);
    // The load status can hold allocated lists after a failed open as well, so it is freed before
    // the result is looked at.
    UF_PART_free_load_status(&load);
    if (s != 0) {
        print_error_message("Error - can't open seed part '%s'\n", seed.c_str());
        print_nx_fail_line(s);
        print_error_message("ERROR : Seed part ignored\n");
        return SEED_IGNORED;
    }
    list_seed_attributes(part, seed_kind);
    int seed_units = 0;
    UF_PART_ask_units(part, &seed_units);
    if (env().debug)
        print_debug_message("<INFO> - Seed part units = %d, units = %d\n", seed_units, units);
    // The new part would inherit the seed's units, so a millimetre seed for an inch request is
    // closed again and ignored.
    if (seed_units != units) {
        print_error_message("ERROR : Units mis-match between seed part '%s' and expected\n",
                            seed.c_str());
        print_error_message("ERROR : Seed part ignored\n");
        close_seed(part, seed);
        return SEED_IGNORED;
    }
    // Done before the save-as, so that the new file does not start with the seed's components.
    remove_seed_instances(part);
    s = UF_PART_save_as(file.c_str());
    if (s != 0) {
        const std::string text = nx_fail_text(s);
        print_screen_message("Error in saving seed part '%s' as '%s' - return code %d\n%s\n",
                             seed.c_str(), file.c_str(), s, text.c_str());
        print_error_message("%s\n", text.c_str());
        return SEED_FAILED;
    }
    print_write_message("<INFO> - seed part '%s' successfully saved as '%s'\n", seed.c_str(),
                        file.c_str());
    list_creation_defaults();
    delete_seed_drawings();
    // The drawings were deleted after the save-as, so a second save is needed to carry the
    // deletion into the file that reopen reads.
    s = UF_PART_save();
    if (s == 0) return SEED_USED;
    print_screen_message("Error in save of part for NX - return code %d\n%s\n", s,
                         nx_fail_text(s).c_str());
    return SEED_FAILED;
}

// UF_PART_new makes the part in the session; the save puts it on disk, where reopen has to find it
// by name.
int new_part_from_scratch(const std::string& file, int units)
{
    tag_t part = NULL_TAG;
    int s = UF_PART_new(file.c_str(), units, &part);
    if (s != 0) {
        print_screen_message("Error in creation of new part (%s) for NX - return code %d\n%s\n",
                             file.c_str(), s, nx_fail_text(s).c_str());
        return -1;
    }
    s = UF_PART_save();
    if (s == 0) return 0;
    print_screen_message("Error in save of new part for NX - return code %d\n%s\n", s,
                         nx_fail_text(s).c_str());
    return -1;
}

// The format must hold one %d for the status. The result is -1 whatever the status, so a caller
// can report and return in one statement.
int failed_call(const char* format, int status)
{
    print_error_message(format, status);
    print_nx_fail_line(status);
    return -1;
}

// The new part closed and opened again by its file name, as the work part.
int reopen(const std::string& file, tag_t* part)
{
    // The new part is taken to be the display part, so no other part may be displayed between its
    // creation and this call.
    const tag_t work = UF_PART_ask_display_part();
    // This close discards unsaved changes, which is why both ways of making the part end with a
    // save.
    int s = UF_PART_close(work, NX_PART_CLOSE_WITH_COMPONENTS, NX_PART_CLOSE_EVEN_IF_MODIFIED);
    if (s != 0)
        return failed_call("ERROR : Error %d in closing a new part in Unigraphics system\n", s);
    UF_PART_load_status_t load;
    s = UF_PART_open(file.c_str(), part, &load);
    UF_PART_free_load_status(&load);
    if (s != 0)
        return failed_call("ERROR : Error %d in re-opening a new part in Unigraphics system\n", s);
    print_write_message("INFO : Part %s successfully opened - Part tag %d \n", file.c_str(),
                        static_cast<int>(*part));
    return 0;
}

// Runs after reopen, because the close there would drop settings not yet saved. Nothing here saves
// them, so they reach the file with a later save of the part.
int set_part_parameters(int units)
{
    UF_DISP_system_params_t params;
    int s = UF_DISP_ask_system_parameters(&params);
    if (s != 0)
        return failed_call("ERROR : Error %d in asking system parameters in Unigraphics system\n",
                           s);
    // The reference points into params, so the assignment alters the block that is then handed
    // back whole. A value other than NX_DISP_PARAMETER_OLD_VALUE is left alone.
    int& field = params.parameters[NX_DISP_PARAMETER_AT_BYTE_72];
    if (field == NX_DISP_PARAMETER_OLD_VALUE) {
        field = NX_DISP_PARAMETER_NEW_VALUE;
        s = UF_DISP_set_system_parameters(&params);
        if (s != 0)
            return failed_call(
                "ERROR : Error %d in setting system parameters in Unigraphics system\n", s);
    }
    const double target =
        units == UF_PART_ENGLISH ? NX_TARGET_TOLERANCE_INCH : NX_TARGET_TOLERANCE_MM;
    double tolerance = 0.0;
    s = UF_MODL_ask_distance_tolerance(&tolerance);
    // The tolerance is recorded before it is lowered. The flag beside it tells whether the query
    // worked, since the number alone cannot.
    nx_write_run.kept_distance_tolerance = tolerance;
    nx_write_run.distance_tolerance_kept = s == 0;
    // The tolerance is never loosened: in a metric part 0.01 comes down to 1.001e-5, while 1.0e-6
    // stays. A failed query leaves the part's tolerance alone and still counts as success.
    if (s != 0 || tolerance <= target) return 0;
    s = UF_MODL_set_distance_tolerance(target);
    if (s != 0)
        return failed_call("ERROR : Error %d in setting distance tolerance in Unigraphics system\n",
                           s);
    return 0;
}

} // namespace

// A null name is treated as an empty one and gives ".prt".
std::string nx_part_file_name(const char* part_name)
{
    std::string file = part_name != nullptr ? part_name : "";
    if (!ends_with_extension(file)) file += PART_EXTENSION;
    return file;
}

int create_new_part_ug(const char* part_name, int seed_kind, int units_code, int assembly_flag,
                       tag_t* part)
{
    // Cleared first, so that every error return leaves the caller with NULL_TAG. A caller that
    // does not want the tag may pass null.
    if (part != nullptr) *part = NULL_TAG;
    const std::string file = nx_part_file_name(part_name);
    if (env().debug && !ends_with_extension(part_name != nullptr ? part_name : ""))
        print_debug_message("INFO : File name '%s'\n", file.c_str());
    const int units = part_units(units_code);
    // The units are checked before delete_existing, so a request that NX cannot hold leaves an
    // existing file in place.
    if (units == 0) {
        print_screen_message("Error in part units - only Metric or English supported by NX\n");
        print_error_message("ERROR : Error in part units - only Metric or English supported by "
                            "NX\n");
        return -1;
    }
    delete_existing(file);
    const std::string requested = requested_seed(seed_kind, assembly_flag);
    const std::string seed = requested.empty() ? std::string() : find_seed(requested);
    // With this starting value, a seed not named, not found or refused by use_seed all lead to the
    // same path, a part from scratch.
    Seed_Result used = SEED_IGNORED;
    if (!seed.empty()) used = use_seed(seed, file, units, seed_kind);
    if (used == SEED_FAILED) return -1;
    if (used == SEED_IGNORED && new_part_from_scratch(file, units) != 0) return -1;
    tag_t opened = NULL_TAG;
    if (reopen(file, &opened) != 0) return -1;
    if (set_part_parameters(units) != 0) return -1;
    if (part != nullptr) *part = opened;
    return 0;
}
