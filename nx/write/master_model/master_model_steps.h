// What the two master-model drivers share: the settings of one run taken from the writer's
// environment, the tables read once from the master, the record of one drawing on its way into
// a drawing part, and the phases both drivers run. Internal to this folder.
#pragma once

#include <string>
#include <vector>

#include "nx/write/master_model/drawing_part_display.h"
#include "nx/write/master_model/drawing_part_names.h"
#include "nx/write/master_model/master_objects.h"
#include "nx/write/master_model/title_block_attrs.h"
#include "platform/nx/nx_tokens.h"

// The kept drawing of a drawing part is renamed to this; seed drawings not beginning with it
// are deleted.
inline constexpr const char* NX_KEPT_DRAWING_NAME = "SHT1";
inline constexpr const char* NX_KEPT_DRAWING_PREFIX = "SHT1_";
inline constexpr const char* NX_DEF_MODEL_VIEW_DEFAULT = "TFR-ISO";
inline constexpr const char* NX_PART_FILE_EXTENSION = ".prt";
// KWL_ASSY_LAYER unset: the component on the work layer.
inline constexpr int NX_ASSY_LAYER_DEFAULT = -1;
// KWL_SILHOETTE, KWL_HIDDENEDGE, KWL_SMOOTHEDGE unset.
inline constexpr int NX_VIEW_VIS_DEFAULT = 1;
// The tags of the export list on one debug line.
inline constexpr int NX_EXPORT_TAGS_PER_LINE = 10;

// The message writers whose channel differs between the two drivers.
using Master_Message = int (*)(const char*, ...);

// What sets the all-in-one-part driver apart.
struct Master_Variant {
    bool one_part = false;
    Master_Message pattern_name = nullptr;     // "<INFO> - Pattern name = ..."
    Master_Message not_transferable = nullptr; // "... is not transferable"
    Master_Message ignored = nullptr;          // "... has no views and no draw entities"
    Master_Message errors = nullptr;           // draw state, the stop line, undeleted drawings
    const char* model_state_line = nullptr;    // the failure to set the modelling state
};
Master_Variant one_part_per_drawing();
Master_Variant all_drawings_in_one_part();

// The settings of one run, from nx_write_environment and nx_write_settings.
struct Master_Settings {
    bool debug = false;
    bool qex = false;
    std::string equip_id;
    std::string dwg_prefix;
    bool read_prefix_map = false;
    std::string prefix_map_file;
    bool delete_master_dwgs = true;
    bool always_delete = false;
    bool no_export = false;
    bool no_export_views = false;
    bool no_export_view_ents = false;
    bool no_export_draw_view = false;
    int assy_layer = NX_ASSY_LAYER_DEFAULT;
    int export_option = 0;
    int first_mode = 0;
    int second_mode = 0;
    bool ungroup = false;
    bool no_export_groups = false;
    bool no_master_col = false;
    bool lay_vis = false;
    std::string lay_vis_file;
    bool title_block = false;
    bool noautoann = false;
    bool migrate_patterns = false;
    std::string migrate_patt_file;
    std::string def_model_view;
};

// The two export modes KWL_EXPORT_OPTION selects (1..5); any other value keeps both 0.
struct Export_Modes {
    int first = 0;
    int second = 0;
};
// The modes of KWL_EXPORT_OPTION 0 (unset) to 5, in that order.
inline constexpr Export_Modes NX_EXPORT_OPTION_MODES[] = {{0, 0}, {2, 0}, {2, 1},
                                                          {0, 1}, {1, 0}, {1, 1}};
inline constexpr int NX_EXPORT_OPTION_COUNT = 6;
Export_Modes export_modes_of(int option);
// The settings of the run (the variant reads KWL_NO_EXPORT_DRAW_VIEW as well).
Master_Settings master_settings(const Master_Variant& variant);

// One drawing on its way into a drawing part.
struct Drawing_Work {
    const Drawing_Id* id = nullptr;
    std::vector<tag_t> views;
    tag_t sheet_view = NULL_TAG;
    std::string sheet_view_name;
    std::vector<tag_t> entities;
    Part_Attr_List attrs;
    std::vector<tag_t> exports;
    bool ignored = false;
};

// The drawing part being filled.
struct Drawing_Part {
    std::string name; // without ".prt"
    tag_t tag = NULL_TAG;
    bool seed_has_sht1 = false;
    bool open = false;
};

struct Master_Run {
    Master_Variant variant;
    Master_Settings set;
    tag_t master = NULL_TAG;
    std::string part_fspec, top_partname, master_partname;
    int units = 0;
    int layer_statuses[NX_DRAWING_LAYER_COUNT] = {};
    int layer_vis_map[NX_DRAWING_LAYER_COUNT] = {};
    std::vector<Colour_Entry> colours;
    bool colours_read = false;
    std::vector<Group_Record> groups;
    int regroup_count = 0;
    int export_group_count = 0;
    std::vector<tag_t> model_drafting;
    std::vector<Dwg_Prefix_Map> prefix_maps;
    bool prefix_map_read = false;
    int drawing_count = 0;
    std::vector<Drawing_Id> drawings;
    std::vector<tag_t> processed;
    // The drawing part files made by this run: none of them is replaced.
    std::vector<std::string> parts_made;
    Drawing_Part part; // the all-in-one-part driver's one part
    bool delete_master_dwgs = true;
    // An export left objects out (641075) or, in the variant, failed without stopping.
    bool export_incomplete = false;
    int failed_status = 0; // the last failure that did not stop the loop
    int status = 0;
    bool stopped = false;
};

// --- The drivers' common course (master_model_loop.cpp): the preparation, the drawings, the end;
// the number of master drawings handled and the status (as process_master_model).
int run_master_model(Master_Run& run, int* handled);
// --- Preparation (master_model.cpp): 0, or -1 when the drawings cannot be cycled or held.
int prepare_master_run(Master_Run& run);
// --- One drawing (master_model_steps.cpp): 0, or the status that stops the loop.
int gather_drawing(Master_Run& run, Drawing_Work& w);
// The modelling state left for the drawing state, as views are handled in it: the status.
int enter_drawing_state(const Master_Run& run);
int fill_export_list(Master_Run& run, Drawing_Work& w);
int make_drawing_part(Master_Run& run, const Drawing_Work& w, Drawing_Part& part);
int export_drawing(Master_Run& run, const Drawing_Work& w, const Drawing_Part& part);
// The number of tags of the export list exported, by the precedence of the switches.
int export_count(const Master_Settings& set, const Drawing_Work& w);
// --- The drawing part finished (master_model_finish.cpp).
int finish_drawing_part(Master_Run& run, Drawing_Work* w, Drawing_Part& part);
int set_master_display(const Master_Run& run);
void end_master_run(Master_Run& run);
