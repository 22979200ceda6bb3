// The NX side of the writer's set-up: the session, the assembly load options, every part file
// the writer makes (from a seed part or from scratch), the work view, the drafting preferences
// the dimension and text writers start from, and the part's nearest colour to an RGB triple.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

// The name the writer gives NX for itself.
constexpr const char* NX_WRITER_PROGRAM_NAME = "QUILLON_V4TOHOST";
constexpr int NX_WRITER_RELEASE = 2606;

// Seed kinds of create_new_part_ug.
enum Nx_Seed_Kind : int {
    NX_SEED_NONE = 0,
    NX_SEED_MASTER = 1,  // KW_MASTER_SEED_PART
    NX_SEED_DRAWING = 2, // KW_DRAWING_SEED_PART
};

// Units codes of create_new_part_ug (NX part units).
enum Nx_Units_Code : int {
    NX_UNITS_MILLIMETRES = 1,
    NX_UNITS_INCHES = 2,
};

// Distance tolerances a new part is brought down to.
constexpr double NX_TARGET_TOLERANCE_MM = 1.001e-5;
constexpr double NX_TARGET_TOLERANCE_INCH = 3.94e-7;

// The display system parameter a new part switches from 1 to 2.
constexpr int NX_DISP_PARAMETER_OLD_VALUE = 1;
constexpr int NX_DISP_PARAMETER_NEW_VALUE = 2;

// The drafting preferences the dimension and text writers start from.
struct Nx_Drafting_Preferences {
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius_symbol[NX_DRF_SYMBOL_BUFSIZE] = {};
    char diameter_symbol[NX_DRF_SYMBOL_BUFSIZE] = {};
    int text_integers[NX_TEXT_PARAMETER_INTEGERS] = {};
    double text_reals[NX_TEXT_PARAMETER_REALS] = {};
};
extern Nx_Drafting_Preferences nx_drafting_preferences;

// 0 with the session up, -1 when NX could not be initialised.
int start_nx_session(int* status);
// The assy_close load options: 0, or the NX status of asking or setting them.
int read_load_options();
// The part file made, saved, closed and opened again as the work part: 0 and its tag, or -1.
int create_new_part_ug(const char* part_name, int seed_kind, int units_code, int assembly_flag,
                       tag_t* part);
// The work view isometric, centred, with its display values: 0 or the failed call's status.
int setup_work_view_ug();
// KWC_UG_VIEW_SETTINGS's digits and KWC_UG_SILHOUETTE_OFF applied to the six work-view display
// values; true when one changed.
bool apply_view_settings(const std::string& digits, bool silhouette_off,
                         int values[NX_VIEW_DISPLAY_VALUE_COUNT]);
void read_drafting_preferences_ug();
// The part's nearest colour number and its name (rgb 0..1): 0 or the first failed status.
int ask_closest_colour_ug(const double rgb[3], int* colour, std::string* name);

// The file name of a part name: ".prt" appended unless it ends with it.
std::string nx_part_file_name(const char* part_name);
