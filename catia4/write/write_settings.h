// Options of the CATIA V4 writer, one struct with their defaults. The
// writer's keyword table (write_keywords.h) sets them; the writer only reads
// them, except where a start part hands its own values over (the model
// dimension, the visualisation table and the display settings).
//
// Two settings the writer shares with the reader live in the run settings
// (runtime/settings.h), their one home: the flavour (`mainframe_model`,
// keyword "mvs") and the debug level (`debug_level`, keyword "debug_level";
// PUTCATDEBUG when no keyword gave one, write_keywords.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What the writer produces (catia_file_type).
enum Catia_File_Type {
    CATIA_FILE_MODEL = 0,
    CATIA_FILE_SESSION = 2,
    CATIA_FILE_ASSEMBLY = 3, // no option selects it
    CATIA_FILE_EXPORT = 4,   // options "export" and "export_header"
    CATIA_FILE_PS_ASSY = 5
};

// catia_v3_model when the option "catia_v3" (or "v3") is given.
constexpr int CATIA_V3_MODEL_ON = 3697;

// Solid writing modes (solid_mode); the solid writers make them positive while they write.
enum Catia_Solid_Mode {
    CATIA_SOLID_MODE_OFF = 0,
    CATIA_SOLID_MODE_SOLIDV = -2,
    CATIA_SOLID_MODE_SOLIDE = -3
};

// use_default_colours: 1 maps every colour to 0; 2 is read by the write driver only (dittos).
enum Catia_Default_Colours {
    CATIA_OWN_COLOURS = 0,
    CATIA_DEFAULT_COLOURS = 1,
    CATIA_DEFAULT_DITTO_COLOURS = 2
};

// The model dimension: a value in model units unless a unit is given, and who
// set it.
enum Catia_Dimension_Unit {
    CATIA_DIMENSION_PART_UNITS = -1,
    CATIA_DIMENSION_MM = 1,
    CATIA_DIMENSION_INCH = 2
};
enum Catia_Dimension_Marker {
    CATIA_DIMENSION_NOT_GIVEN = 0,
    CATIA_DIMENSION_FROM_OPTION = 210797,
    CATIA_DIMENSION_FROM_START_PART = 4480
};
struct Catia_Model_Dimension {
    double value = 0.0;
    int unit = CATIA_DIMENSION_PART_UNITS;
    int marker = CATIA_DIMENSION_NOT_GIVEN;
    // The millimetres per unit of the start part that gave the dimension, for
    // the driver's check against the model's units.
    double start_part_unit = 1.0;
};

// The visualisation settings table: one row per standard kind, 16 integer
// options (columns 0-13 used) and 4 real options.
enum Catia_Visu_Row {
    CATIA_VISU_STDCPT = 0,
    CATIA_VISU_STDFACE = 1,
    CATIA_VISU_STDSKIN = 4,
    CATIA_VISU_STDSOL = 5,
    CATIA_VISU_STDSURF = 6,
    CATIA_VISU_STDVOL = 7,
    CATIA_VISU_ROWS = 8
};
enum Catia_Visu_Column {
    CATIA_VISU_AUTOID = 0,
    CATIA_VISU_BOUNDPK = 1,
    CATIA_VISU_BOUNDSHO = 2,
    CATIA_VISU_BOUNDTYP = 3,
    CATIA_VISU_CPT = 4,
    CATIA_VISU_DISPMODE = 5,
    CATIA_VISU_EDGEPK = 6,
    CATIA_VISU_EDGESHO = 7,
    CATIA_VISU_EDGETYP = 8,
    CATIA_VISU_ISOPK = 9,
    CATIA_VISU_ISOSHO = 10,
    CATIA_VISU_ISOSW = 11,
    CATIA_VISU_ISOTYP = 12,
    CATIA_VISU_MASK = 13,
    CATIA_VISU_NU = 14, // iso-parameter lines along u
    CATIA_VISU_NV = 15, // and along v
    CATIA_VISU_INTEGERS = 16
};
enum Catia_Visu_Real {
    CATIA_VISU_HSAG = 0,
    CATIA_VISU_HSTEP = 1,
    CATIA_VISU_SAG = 2,
    CATIA_VISU_STEP = 3,
    CATIA_VISU_REALS = 4
};
struct Catia_Visu_Settings {
    int options[CATIA_VISU_INTEGERS] = {};
    double reals[CATIA_VISU_REALS] = {};
};

// Display settings: thicknesses in tenths of a millimetre, display types as
// the options give them (line types 0 solid .. 4 phantom, 5 break; point
// types 0 dot .. 3 star).
struct Catia_Display_Settings {
    int thickness = 2;
    int draw_thickness = 2;
    int draw_curve_type = 0;
    int draw_point_type = 0;
    int draw_line_type = 0;
    bool point_ids = false; // points show their identifier
    int point_type = 0;
    int line_type = 0;
    int curve_type = 0;
};

// One line of the NOSHOW table of the mask file: an element prefix and its
// value (1 "ON", 0 "OFF").
enum Catia_Noshow_Value { CATIA_NOSHOW_NOT_NAMED = -1, CATIA_NOSHOW_OFF = 0, CATIA_NOSHOW_ON = 1 };
struct Catia_Noshow_Entry {
    std::string prefix;
    int value = CATIA_NOSHOW_NOT_NAMED;
};

// Routed and CSG solids (routed).
enum Catia_Routed_Mode {
    CATIA_ROUTED_OFF = 0,
    CATIA_ROUTED_NO_INNER_RADIUS = 1,
    CATIA_ROUTED_ON = 2
};

// View-dependent display of model elements in drawings (draw_lines).
enum Catia_Draw_Lines { CATIA_DRAW_LINES_OFF = 0, CATIA_DRAW_LINES = 1, CATIA_DRAW_2D_LINES = 2 };

// The entity and layer masks of the mask file: entries 1 to 32 by kind, all
// on until a mask file switches them (given then set).
enum Catia_Mask_Entry {
    CATIA_MASK_POINT = 1,
    CATIA_MASK_LINE = 2,
    CATIA_MASK_ARC = 3,
    CATIA_MASK_CONIC = 4,
    CATIA_MASK_CURVE = 5,
    CATIA_MASK_SURFACE = 6,
    CATIA_MASK_FACE = 7,
    CATIA_MASK_SOLID = 8,
    CATIA_MASK_CSG = 9,
    CATIA_MASK_AXIS = 10,
    CATIA_MASK_BREP = 11,
    CATIA_MASK_PIPE = 19,
    CATIA_MASK_DRAW = 20,
    CATIA_MASK_ISOL = 22,
    CATIA_MASK_DIMENSION = 24,
    CATIA_MASK_TEXT = 26,
    CATIA_MASK_SKIN = 27,
    CATIA_MASK_LAST_KIND = 32,
    CATIA_MASK_ENTRIES = 34
};
constexpr int CATIA_LAYER_MASK_ENTRIES = 1025;
struct Catia_Write_Masks {
    bool given = false; // a mask file was read
    int entity[CATIA_MASK_ENTRIES];
    int layer[CATIA_LAYER_MASK_ENTRIES];
    Catia_Write_Masks()
    {
        for (int& e : entity) e = 1;
        for (int& l : layer) l = 1;
    }
};

// The drafting symbol mode (draw_symbols): dimensions written as drafting
// elements, as symbols unless they are plain texts, or all as symbols.
enum Catia_Draw_Symbols {
    CATIA_NO_DRAW_SYMBOLS = 0,
    CATIA_DRAW_SYMBOLS = 1,
    CATIA_DRAW_SYMBOL_TEXTS = 2
};
// The text writing rule of drafting texts (text_direction_mode): from 0 to
// 360 degrees, from -90 to +90, or geometric.
enum Catia_Text_Direction {
    CATIA_TEXT_WR_0_360 = 1,
    CATIA_TEXT_WR_90_90 = 2,
    CATIA_TEXT_WR_GEO = 3
};
constexpr int CATIA_DRAW_LAYER_NOT_GIVEN = -1;
constexpr int CATIA_DRAW_LAYER_DEFAULT = 9; // "draw_layer" without a number, and dreva_options

constexpr int CATIA_MAX_NERR_DEFAULT = 50;
constexpr int CATIA_CONIC_CENTERS_OFF = -1;
constexpr int CATIA_CONIC_CENTERS_LAYER = 254; // "conic_centers" without a usable layer

struct Catia_Write_Settings {
    int max_nerr = CATIA_MAX_NERR_DEFAULT; // errors allowed in one write pass; 0 no limit
    int routed = CATIA_ROUTED_ON;
    bool ignore_model_text = false; // dimension2 notes are not written as texts
    bool no_facet_colour = false;   // facetted solids get the entity colour as any other
    bool validate = false;          // tg_id holds the element map's index
    int draw_lines = CATIA_DRAW_LINES_OFF;
    bool plane_ids = false;      // planes show their identifier
    int plane_boundary = 1;      // 1 boundary shown, 0 hidden
    int plane_boundary_type = 0; // 0 solid, 1 dotted, 2 dashed, 3 dot-dash
    FILE* validation_props = nullptr; // open when mass properties are asked for; not owned
    Catia_Write_Masks masks;
    int catia_v3_model = 0; // CATIA_V3_MODEL_ON for CATIA version 3 values
    std::string version;    // "version": three characters above 1.5, else empty
    int catia_file_type = CATIA_FILE_MODEL;
    std::string export_header_text; // "export_header": the header file, empty when not given
    bool tmp_files = false;         // keep the temporary stream files after the close
    int drafting_mode = -1;         // -1 before the options, 0 off, above 0 drawings written
    int draw_symbols = CATIA_NO_DRAW_SYMBOLS;
    bool draw_nfigs = false;      // entities that carry a symbol name are written as symbols
    bool draw_model_text = false; // model dimensions written into a drawing of one view
    int text_direction_mode = CATIA_TEXT_WR_90_90;
    // Set only by the "dreva_options" option set, which also turns on
    // draw_symbols, draw_nfigs, draw_model_text, the geometric writing rule,
    // draw-lines mode 2, draw layer 9, the stored colour table and drawings.
    // The drafting writers then take their nominal arrow length 3 and cross
    // size 2 in millimetres.
    bool dreva_options = false;
    std::string font_file; // the font file named after "dreva_options"
    int draw_layer = CATIA_DRAW_LAYER_NOT_GIVEN;
    int point_display_type = 0; // 0-3: byte 15 of 2D point entries is value x 16
    bool override_colours = false;
    int use_default_colours = CATIA_OWN_COLOURS;
    int solid_mode = CATIA_SOLID_MODE_OFF;
    bool use_tag = true; // entity names become element identifiers
    // The face writer: the 3D curve of every face edge written as a curve
    // element ("create_edge_curves"), conic edge curves as pcurves in the
    // solid-writing modes ("no_conic_edges"), a point at the centre of each
    // arc edge curve so converted on a layer ("conic_centers": 1-254 or 0, -1
    // off). Its per-entity lines follow the run's "ent_messages" (the write
    // channel's switch).
    bool create_edge_curves = false;
    bool no_conic_edges = false;
    int conic_centers = CATIA_CONIC_CENTERS_OFF;
    // The surface-check file (.fcp): opened by the write driver, named after
    // the output, when the run's "surf_check" is given; closed by it. Not owned.
    FILE* surf_check_file = nullptr;
    bool nurbs_output = false; // "nurbs": pcurves and free psurfaces may take the NURBS form
    // "surfopt": rational curves and patches approximated within the
    // tolerance; a negative tolerance stands for 0.001 mm (catia_surfopt_tolerance).
    bool surface_opt = false;
    double surface_opt_tolerance = 0.00001;
    Catia_Model_Dimension model_dimension;
    // "vantry_min": the minimum patch width of the patch refit; in force above 0.
    double vantry_min = 0.0;
    // "catia_fillet" / "cat_fillet": rational fillet surfaces recognised and rebuilt, within the
    // tolerance given after the keyword; -1 when none or an invalid one was given (the
    // recognition then takes its own default).
    bool catia_fillet = false;
    double catia_fillet_tolerance = 0.0;
    // "merge_sewn_edges": two sewn edges that continue each other at a vertex are joined. On from
    // the start and set on again by the keyword, so always on.
    bool merge_sewn_edges = true;
    // The solid writers: a B-rep solid's faces left as separate elements, no
    // volume and no skin ("split_brep"); an open solid's shells as skins
    // ("skins", on) or their faces alone ("noskins"); a skin's face elements
    // coloured as the faces ("face_colours", on) or as the open solid
    // ("solid_colours").
    bool split_brep = false;
    bool skins = true;
    bool face_colours = true;
    // The data file "c4x_data" that the keyword "c4x" opens: each facetted
    // solid's points and facets are listed in it. Closed by the reset.
    FILE* c4x_data = nullptr;
    // The B-rep preparation before the solid writers (catia4/write/solids/preparation/brep_preparation.h).
    // "simplify": face psurfaces recognised as surfaces of revolution or analytic surfaces,
    // within the tolerance that follows the keyword (above 0; -1 when none: 0.01 mm).
    bool simplify = false;
    double simplify_tolerance = -1.0;
    // "sew_check": solids whose faces do not meet taken apart and sewn again, within the
    // tolerance that follows (above 0; -1 when none: 1e-5 x the model dimension).
    bool sew_check = false;
    double sew_check_tolerance = -1.0;
    // "nsmooth" / "no_nsmooth": edge curves on surfaces without tangent breaks rewritten
    // against their 3D curves.
    bool nsmooth = true;
    bool plane_create = true;  // "no_plane_create": bilinear psurfaces are not made planes
    bool order_domain = false; // words beginning "order_domain" or "orderdomain"
    // "maxtol" / "max_tol": the limit the facetting raises its tolerance to; -1 none.
    double max_facet_tolerance = -1.0;
    // "pcurve_to_arc": the tolerance of model pcurves recognised as arcs (mm).
    double pcurve_to_arc_tolerance = 1e-4;
    Catia_Visu_Settings visu_settings_table[CATIA_VISU_ROWS];
    Catia_Display_Settings display_settings;
    // The write driver (catia4/write/driver/): the folder or new file in an existing folder of a
    // session ("session"); the session procedure's choice of details ("tidy", "leaf_nodes", taken
    // only after "session" or "ps_assy"); the start part and the prefix its name is made from;
    // the default model dimension of smart solids ("smart"); a structure read only
    // ("struct_read"); the assembly exploded ("off_ditto"); solids written as solidm elements
    // ("solidm": the driver turns the mask's B-rep entry off); no signal trapping ("no_sigtrp");
    // the properties side file ("gvp"); the NOSHOW element file ("noshow_ents").
    std::string session_directory;
    bool tidy = false;
    bool leaf_nodes = false;
    std::string start_part_path;
    std::string start_part_prefix;
    bool smart_solids = false;
    bool struct_read = false;
    // "delete_parts" / "overwrite": a detail model file already there is written again rather
    // than used as it is. The programs hand their assembly switch over before the write.
    bool delete_parts = false;
    bool off_ditto = false;
    bool solidm = false;
    bool no_sigtrp = false;
    bool gvp = false;
    std::string noshow_element_file;
    // The detail model file names and the structure file's item names: the top-level name put
    // before them ("concat_assy", "contained"). The option's home is the program's assembly
    // settings; the program hands it to the writer with the others it passes on.
    bool concat_assy = false;
    // "ident_curve_tol": the tolerance of identical curves; -1 none.
    double ident_curve_tolerance = -1.0;
    std::vector<Catia_Noshow_Entry> noshow_table; // empty when the mask file names no prefix
};

extern Catia_Write_Settings catia_write_settings;

constexpr const char* CATIA_C4X_DATA_PATH = "c4x_data";

// Gives every writer option its default (an open c4x data file is closed
// first). The surface row of the
// visualisation table (STDSURF) starts with boundaries shown and not
// pickable (solid), iso-lines shown and pickable (dashed), one iso-line each
// way, no shading, and the lengths 0.2 and 100000 (shading sag and step) and
// 0 and 0 (sag and step) in millimetres. The volume row (STDVOL): no
// identifier, shaded, edges shown and pickable (solid), iso-lines hidden;
// the skin row (STDSKIN): identifier shown, shaded, boundaries shown (solid,
// not pickable), edges hidden, iso-lines shown and pickable (solid); both
// masked, with the display lengths 30 and 1000 and the shading lengths 0.2
// and 100000 in millimetres.
void reset_catia_write_settings();

// The lengths of the visualisation table's face, skin, surface and volume
// rows from millimetres into model units (divided by units_factor): the
// write driver's once per run, after a start part gave its standards.
void catia_visual_lengths_to_model_units();

// The NOSHOW value of the first of the prefixes the table names (compared on
// their whole length), CATIA_NOSHOW_NOT_NAMED when it names none.
int catia_noshow_value(const char* const* prefixes, int count);

// The surfopt tolerance in model units: the given one when positive, else
// 0.001 / units_factor.
double catia_surfopt_tolerance();

// The model dimension in model units the writers work with: the "mdim"
// option's value converted from its unit when it was given (above 0), else
// 400 for a model in inches (units_factor within 0.5 of 25.4) and 10000 /
// units_factor for any other; with smart solids 100 and 2540 / units_factor.
double catia_model_dimension_setting();

// True when the model is written with drawings (drafting_mode above 0).
inline bool catia_drafting_on()
{
    return catia_write_settings.drafting_mode > 0;
}

// True when model elements carry their per-view display: draw_lines given,
// drawings written, the mask's drawing entry on and no CATIA V3 output.
bool catia_view_visibility_on();

// The text angle block of texts: KW_CATIAV4_USE_TEXT_ANGLE set (whatever its
// value), read once per run with the writer's environment.
bool catia_use_text_angle();
