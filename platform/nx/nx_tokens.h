// The NX stand-in's values, each named once: tags, statuses, object states, attribute types,
// units, display ranges, limits, and the object types and subtypes (the type table itself is
// declared in nx_types.h). Values a caller relies on are those NX Open gives; the rest are ours
// and say so.
#pragma once

#include <cstdint>

using tag_t = std::uint32_t;
using logical = int;
constexpr tag_t NULL_TAG = 0;

// --- Statuses. 0 is success; the attribute ones are those callers test for.
constexpr int UF_ATTR_reserved_title = 512093; // the title is one NX keeps for itself
constexpr int UF_ATTR_several_values = 512035; // index -3 on a title that holds an array
// Ours (NX gives its own numbers; callers only show the text of UF_get_fail_message):
constexpr int NX_status_not_initialized = 947001;
constexpr int NX_status_bad_tag = 947002; // no such object, or not alive
constexpr int NX_status_null_argument = 947003;
constexpr int NX_status_bad_value = 947004;  // a value out of its range
constexpr int NX_status_wrong_type = 947005; // the object is not of a kind the call takes
constexpr int NX_status_name_too_long = 947006;
constexpr int NX_status_no_work_part = 947007;
constexpr int NX_status_file_missing = 947008;
constexpr int NX_status_file_damaged = 947009;
constexpr int NX_status_file_write = 947010;
constexpr int NX_status_file_exists = 947011;
constexpr int NX_status_part_loaded = 947012;   // a part of that name or identity is loaded
constexpr int NX_status_part_modified = 947013; // close mode 0 of a modified part
constexpr int NX_status_not_found = 947014;
constexpr int NX_status_no_kernel_entity = 947015;
constexpr int NX_status_bad_fault_list = 947016;
constexpr int NX_status_kernel_failed = 947017; // the kernel session could not start
constexpr int NX_status_not_displayable = 947018;
constexpr int NX_status_tags_exhausted = 947019;
constexpr int NX_status_bad_index = 947020; // an attribute index that is neither -3 nor next
constexpr int NX_status_session_running = 947021;
constexpr int NX_status_not_part = 947022; // the tag is not a loaded part
constexpr int NX_status_in_use = 947023;   // an alive object refers to it
constexpr int NX_status_no_memory = 947024;
constexpr int NX_status_bad_partition = 947025;    // not made, or not one of a loaded part
constexpr int NX_status_attribute_locked = 947040; // a locked attribute keeps its value
// UF_get_customer_default for a default NX ships without a value (the model reference set's).
constexpr int NX_CUSTOMER_DEFAULT_UNSET = 1;
constexpr const char* NX_MODEL_REFSET_DEFAULT = "Assemblies_ModelReferenceSet";
// The parameters of a datum axis cannot be given (NX's number: the reader keeps quiet on it).
constexpr int NX_status_no_axis_parms = 650004;

// --- Object states (UF_OBJ_ask_status). Alive is 3; the others are ours.
constexpr int UF_OBJ_ALIVE = 3;
constexpr int NX_OBJ_DELETED = 1; // deleted; its record is kept until its part closes
// A face or edge whose label its body no longer holds (a feature consumed it): kept with its
// body, alive again, the same tag, once the body holds the label again.
constexpr int NX_OBJ_CONSUMED = 2;
constexpr int NX_OBJ_UNKNOWN = 0; // never given, or its part is closed

// --- User attribute types and the single-value index.
constexpr int UF_ATTR_integer = 1;
constexpr int UF_ATTR_real = 2;
constexpr int UF_ATTR_time = 3;
constexpr int UF_ATTR_null = 4;
constexpr int UF_ATTR_string = 5;
constexpr int NX_ATTR_any = 6;       // ours: UF_ATTR_find_attribute of any type
constexpr int UF_ATTR_reference = 7; // a text value that refers to other data
constexpr int UF_ATTR_NOT_ARRAY = -3;

// --- Part units (UF_PART_new, UF_PART_ask_units) and close arguments.
constexpr int UF_PART_METRIC = 1;  // millimetres
constexpr int UF_PART_ENGLISH = 2; // inches
constexpr int NX_PART_CLOSE_ONLY_PART = 0;
constexpr int NX_PART_CLOSE_WITH_COMPONENTS = 1;
constexpr int NX_PART_CLOSE_IF_UNMODIFIED = 0; // ours: mode 0 refuses a modified part
constexpr int NX_PART_CLOSE_EVEN_IF_MODIFIED = 1;

// --- Display. Layers 1..256; blank status; line widths 0 normal, 1 thick, 2 thin, 5..13 numbered.
constexpr int NX_LAYER_MIN = 1;
constexpr int NX_LAYER_MAX = 256;
// Layer categories (ours: the bounds of a category's name and description).
constexpr int NX_LAYER_CATEGORY_NAME_MAX = 30;
constexpr int NX_LAYER_CATEGORY_DESC_MAX = 132;
constexpr int UF_OBJ_NOT_BLANKED = 0;
constexpr int UF_OBJ_BLANKED = 1;
constexpr int NX_WIDTH_NORMAL = 0;
constexpr int NX_WIDTH_THICK = 1;
constexpr int NX_WIDTH_THIN = 2;
constexpr int NX_WIDTH_NUMBERED_MIN = 5;
constexpr int NX_WIDTH_NUMBERED_MAX = 13;
// Ours: the colour and font ranges, and the defaults of a new object.
constexpr int NX_COLOR_MIN = 1;
constexpr int NX_COLOR_MAX = 216;
constexpr int NX_FONT_MIN = 1;
constexpr int NX_FONT_MAX = 11;
constexpr int NX_DEFAULT_LAYER = 1;
constexpr int NX_DEFAULT_COLOR = 1;
constexpr int NX_DEFAULT_FONT = 1;

// --- Limits (ours). Names of 128 characters fit; buffers hold the text and its end.
constexpr int NX_OBJ_NAME_MAX = 128;
constexpr int UF_OBJ_NAME_BUFSIZE = NX_OBJ_NAME_MAX + 1;
constexpr int NX_ATTR_TITLE_MAX = 128;
constexpr int UF_ATTR_MAX_TITLE_BUFSIZE = NX_ATTR_TITLE_MAX + 1;
// A part file name: at most MAX_FSPEC_NCHARS characters (the value readers quote).
constexpr int MAX_FSPEC_NCHARS = 1156;
constexpr int NX_FILE_NAME_MAX = MAX_FSPEC_NCHARS;
constexpr int MAX_FSPEC_BUFSIZE = NX_FILE_NAME_MAX + 1;
// What Session::ReleaseNumber answers (ours).
constexpr const char* NX_RELEASE_TEXT = "2606.0";
// A reference set's name: up to 128 characters in the three-byte encoding.
constexpr int NX_REFSET_NAME_BUFSIZE = 385;
constexpr int NX_FAIL_MESSAGE_MAX = 132;
constexpr int UF_UI_MAX_STRING_BUFSIZE = NX_FAIL_MESSAGE_MAX + 1;

// --- Object types and subtypes: those callers name, and ours (marked).
constexpr int UF_point_type = 2;
constexpr int UF_line_type = 3;
constexpr int UF_circle_type = 5;
constexpr int UF_conic_type = 6;
constexpr int UF_spline_type = 9;
constexpr int UF_pattern_type = 10;
constexpr int UF_layer_category_type = 12;
constexpr int UF_group_type = 15;
constexpr int UF_drafting_entity_type = 25;
constexpr int UF_dimension_type = 26;
constexpr int UF_font_table_type = 27;
constexpr int UF_coordinate_system_type = 45;
constexpr int UF_plane_type = 46;
constexpr int UF_camera_type = 59;
constexpr int UF_view_type = 60;
constexpr int UF_drawing_type = 62;
constexpr int UF_component_type = 63;
constexpr int UF_reference_set_type = 64;
constexpr int UF_solid_type = 70;
constexpr int UF_sketch_type = 134;
constexpr int UF_faceted_model_type = 139;
constexpr int UF_smart_object_type = 158;
constexpr int UF_smart_container_type = 113;
// Ours: the subtypes of UF_smart_container_type.
constexpr int NX_SMART_FACE_CONTAINER = 0;
constexpr int NX_SMART_WIREFRAME_CONTAINER = 1;
constexpr int UF_tabular_note_type = 165;
constexpr int UF_datum_axis_type = 196;
constexpr int UF_datum_plane_type = 197;
constexpr int UF_traceline_type = 164;
constexpr int UF_drafting_region_type = 151; // PMI regions
constexpr int UF_gdt_type = 251;             // GD&T objects
constexpr int UF_section_line_type = 202;
constexpr int UF_kanji_note_type = 13;       // a note of JIS row and cell codes
constexpr int NX_section_segment_type = 203; // ours: a segment of a section line
constexpr int UF_feature_type = 205;
constexpr int NX_part_type = 1;          // ours
constexpr int NX_matrix_type = 55;       // ours
constexpr int NX_instance_type = 216;    // ours: a component of a part (its part-file record)
constexpr int NX_explosion_type = 217;   // ours: an explosion of an assembly
constexpr int NX_arrangement_type = 218; // ours: an arrangement of an assembly part
// The name of an assembly part's default arrangement, made with its first component (ours).
constexpr const char* NX_DEFAULT_ARRANGEMENT_NAME = "Arrangement 1";

constexpr int NX_subtype_none = 0;
constexpr int UF_part_occurrence_subtype = 1; // of UF_component_type
constexpr int UF_solid_body_subtype = 0;      // of UF_solid_type
constexpr int UF_solid_face_subtype = 2;
constexpr int UF_solid_edge_subtype = 3;
constexpr int NX_fixed_datum_axis_subtype = 0; // of UF_datum_axis_type: through two points
// Ours, of UF_datum_plane_type: a fixed origin and normal.
constexpr int NX_fixed_datum_plane_subtype = 0;
constexpr int NX_csys_wcs_subtype = 1;  // ours, of UF_coordinate_system_type: a part's own
constexpr int NX_traceline_subtype = 0; // ours, of UF_traceline_type
// Ours: the subtypes a PMI object without data takes (nx_create_pmi_object, the part file).
constexpr int NX_PMI_SUBTYPE_MAX = 999;

// --- Curves, surfaces and sheets (the values callers pass and test; ours marked).
constexpr int UF_bsurf_type = 43;
constexpr int UF_conic_ellipse_subtype = 2; // of UF_conic_type, also the conic_type passed
constexpr int UF_conic_parabola_subtype = 3;
constexpr int UF_conic_hyperbola_subtype = 4;
constexpr int NX_SPLINE_ORDER_MAX = 25; // ours
constexpr int NX_SIGN_NULL = 0;         // UF_MODL_create_revolved: a new body
constexpr int NX_BODY_TYPE_SOLID = 5601;
constexpr int NX_BODY_TYPE_SHEET = 5602;

// --- Bodies: mass properties, consistency, healing, density (values callers pass; ours marked).
constexpr int NX_MASS_SOLID = 1; // UF_MODL_ask_mass_props_3d's type: volumes
constexpr int NX_MASS_SHEET = 2; // areas
constexpr int NX_MASS_UNITS_INCH = 1;
constexpr int NX_MASS_UNITS_METRE = 4;
constexpr int NX_MASS_ACCURACY_RELATIVE = 1;
constexpr int NX_MASS_PROPS_COUNT = 47;
constexpr int NX_MASS_STATISTICS_COUNT = 13;
constexpr int NX_MASS_AREA = 0; // positions in mass_props
constexpr int NX_MASS_VOLUME = 1;
constexpr int NX_MASS_MASS = 2;
constexpr int NX_MASS_CENTROID = 3; // x, then y and z
constexpr int NX_HEAL_OPTION_ALL = 4;
constexpr int NX_HEAL_STATE_FIRST = 209;
constexpr int NX_HEAL_STATE_LAST = 225;
constexpr unsigned char NX_HEAL_STATE_FIXED = 1; // bit 0 of a state's flags
constexpr int NX_DENSITY_UNITS_INCH = 1;
constexpr int NX_DENSITY_UNITS_METRE = 3;
// Ours: the codes of UF_MODL_ask_body_consistency, one per kind of the kernel checker's faults.
constexpr int NX_CONSISTENCY_FIRST = 948001;
constexpr int NX_CONSISTENCY_INSIDE_OUT = NX_CONSISTENCY_FIRST;
constexpr int NX_CONSISTENCY_FACE_SELF_INTERSECTS = NX_CONSISTENCY_FIRST + 1;
constexpr int NX_CONSISTENCY_GEOMETRY_SELF_INTERSECTS = NX_CONSISTENCY_FIRST + 2;
constexpr int NX_CONSISTENCY_DEGENERATE = NX_CONSISTENCY_FIRST + 3;
constexpr int NX_CONSISTENCY_BAD_GEOMETRY = NX_CONSISTENCY_FIRST + 4;
constexpr int NX_CONSISTENCY_FACE_FACE = NX_CONSISTENCY_FIRST + 5;
constexpr int NX_CONSISTENCY_VERTEX_NOT_ON_CURVE = NX_CONSISTENCY_FIRST + 6;
constexpr int NX_CONSISTENCY_VERTICES_TOUCH = NX_CONSISTENCY_FIRST + 7;
constexpr int NX_CONSISTENCY_VERTEX_NOT_ON_SURFACE = NX_CONSISTENCY_FIRST + 8;
constexpr int NX_CONSISTENCY_EDGE_NOT_ON_SURFACE = NX_CONSISTENCY_FIRST + 9;
constexpr int NX_CONSISTENCY_MISSING_VERTEX = NX_CONSISTENCY_FIRST + 10;
constexpr int NX_CONSISTENCY_BAD_LOOPS = NX_CONSISTENCY_FIRST + 11;
constexpr int NX_CONSISTENCY_CHECKER_FAILED = NX_CONSISTENCY_FIRST + 12;
constexpr int NX_CONSISTENCY_OTHER = NX_CONSISTENCY_FIRST + 13;
constexpr int NX_CONSISTENCY_LAST = NX_CONSISTENCY_OTHER;
// uf5441's further values after the knots and poles (ours: the first two the periodic flags).
constexpr int NX_BSURF_EXTRA_VALUES = 6;

// uf5409's trim flag and loop types, and its statuses.
constexpr int NX_TRIM_FLAG = 1;
constexpr int NX_TRIM_LOOP_BOUNDARY = 1;
constexpr int NX_TRIM_LOOP_HOLE = 2;
constexpr int NX_TRIM_OK = 0;
constexpr int NX_TRIM_BAD_SURFACE = 1;
constexpr int NX_TRIM_BAD_TOLERANCE = 2;
constexpr int NX_TRIM_BAD_FLAG = 3;
constexpr int NX_TRIM_BAD_LOOP_COUNT = 4;
constexpr int NX_TRIM_BAD_CURVE_COUNT = 5;
constexpr int NX_TRIM_BAD_LOOP_TYPE = 6;
constexpr int NX_TRIM_BAD_CURVE = 7;
constexpr int NX_TRIM_BAD_SENSE = 8;
constexpr int NX_TRIM_REFUSED = 9;
constexpr int NX_TRIM_CURVES_OFF_SURFACE = 13;
constexpr int NX_SENSE_FORWARD = 1; // uf5409's senses (ours: -1 reversed)
constexpr int NX_SENSE_REVERSED = -1;

// --- Part settings (ours unless marked). A new part's distance tolerance lies above both
// targets the writer sets (1.001e-5 mm, 3.94e-7 in), so that the writer's lowering shows.
constexpr double NX_NEW_PART_TOLERANCE_METRIC = 0.0254;
constexpr double NX_NEW_PART_TOLERANCE_ENGLISH = 0.001;
// The display system parameters: 32-bit values; the one at byte 72 (index 18) starts at 1.
constexpr int NX_DISP_SYSTEM_PARAMETER_COUNT = 24;
constexpr int NX_DISP_PARAMETER_AT_BYTE_72 = 18;
constexpr int NX_DISP_PARAMETER_MAX = 255;
// GD&T settings: the ranges taken.
constexpr int NX_GDT_STANDARD_MIN = 1;
constexpr int NX_GDT_STANDARD_MAX = 4;
constexpr int NX_GDT_EDGE_SELECTION_MIN = 1;
constexpr int NX_GDT_EDGE_SELECTION_MAX = 3;
// Display states: modelling 1, drawing 2 (the values callers pass).
constexpr int NX_DISPLAY_STATE_MODELLING = 1;
constexpr int NX_DISPLAY_STATE_DRAWING = 2;
// Layer statuses (UF_LAYER_set_status): 1 the work layer; a new part's work layer.
constexpr int NX_LAYER_STATUS_WORK = 1;
constexpr int NX_LAYER_STATUS_SELECTABLE = 2;
constexpr int NX_LAYER_STATUS_VISIBLE = 3;
constexpr int NX_LAYER_STATUS_INVISIBLE = 4;
constexpr int NX_DEFAULT_WORK_LAYER = NX_DEFAULT_LAYER;
// UF_OBJ_set_cre_width: subtype -1 is every subtype of the type; the third argument is 0.
constexpr int NX_ANY_SUBTYPE = -1;
constexpr int NX_CRE_WIDTH_MODE = 0;
// Colours: 216 named palette entries (1..216) and the background (0), per part.
constexpr int NX_COLOR_BACKGROUND = 0;
constexpr int NX_COLOR_COUNT = NX_COLOR_MAX + 1; // with the background
constexpr int NX_COLOR_MODEL_RGB = 0;            // the colour model callers pass
constexpr int NX_COLOR_MATCH_RGB_DISTANCE = 1;   // the matching method callers pass
constexpr int NX_COLOR_NAME_MAX = 30;
// Views: "" is the work view; a new part's work view and its six display values (uc6444).
constexpr const char* NX_WORK_VIEW_NAME = "MODEL";
constexpr int NX_VIEW_MATRIX_BY_X_AND_Y = 4; // uc6434's option: X and Y axes given
constexpr int NX_VIEW_FIT = 1;               // uc6432's option: fit to the part's geometry
constexpr int NX_VIEW_DISPLAY_VALUE_COUNT = 6;
constexpr double NX_DEFAULT_VIEW_SIZE = 100; // the model extent a view shows (ours)
// A new view's camera: its field of view in degrees (ours).
constexpr double NX_DEFAULT_CAMERA_ANGLE = 30;
// The applications of ApplicationSwitchImmediate; a session starts in modelling (ours).
constexpr const char* NX_APP_MODELING = "UG_APP_MODELING";
constexpr const char* NX_APP_DRAFTING = "UG_APP_DRAFTING";
// A view's scale is NX_DEFAULT_VIEW_SIZE over the model extent it shows (ours).
// Clipping statuses of a view's front and back plane (uc6436, uc6437): off, at the distance
// given, or at a distance the system keeps; only planes at a distance are compared.
constexpr int NX_VIEW_CLIP_OFF = 1;
constexpr int NX_VIEW_CLIP_AT_DISTANCE = 2;
constexpr int NX_VIEW_CLIP_AUTOMATIC = 3;
// Layout arrangements (uc6460, uc6468) and the number of views each holds (ours).
constexpr int NX_LAYOUT_ONE_VIEW = 1;
constexpr int NX_LAYOUT_TWO_VIEWS_ACROSS = 2;
constexpr int NX_LAYOUT_TWO_VIEWS_DOWN = 3;
constexpr int NX_LAYOUT_FOUR_VIEWS = 4;
// A new part's model views (their usual orientations), its layout and that layout's work view.
constexpr const char* NX_FIRST_LAYOUT_NAME = "L1";
constexpr const char* NX_NEW_PART_WORK_VIEW = "Top";
// Drafting preferences (UF_DRF_ask_preferences, indexed from 0) and the text parameter block
// of uf5523 (its first real the character slant in degrees).
constexpr int NX_DRF_INTEGER_PREFERENCES = 100;
constexpr int NX_DRF_REAL_PREFERENCES = 70;
constexpr int NX_DRF_SYMBOL_MAX = 26;
constexpr int NX_DRF_SYMBOL_BUFSIZE = NX_DRF_SYMBOL_MAX + 1;
constexpr int NX_TEXT_PARAMETER_INTEGERS = 5;
constexpr int NX_TEXT_PARAMETER_REALS = 1;
// Assembly load options: UF_ASSEM_restore_load_options's answers for a file that is missing or
// does not read (the values callers test).
constexpr int NX_LOAD_OPTIONS_MISSING = 1;
constexpr int NX_LOAD_OPTIONS_INVALID = 2;
// The assembly options' load_options that loads components from the search folders.
constexpr int NX_LOAD_FROM_SEARCH_FOLDERS = 1;

// --- Features, facet models, groups, expressions, fonts and notes (ours unless marked).
constexpr int NX_feature_subtype = 0; // of UF_feature_type: every feature (its kind says more)
// How a feature combines with its body (UF_MODL_ask_feature_boolean); NX's own numbers.
constexpr int NX_FEATURE_BOOLEAN_NONE = 4;
constexpr int NX_FEATURE_BOOLEAN_UNITE = 6;
constexpr int NX_FEATURE_BOOLEAN_SUBTRACT = 7;
constexpr int NX_FEATURE_BOOLEAN_INTERSECT = 8;
constexpr int NX_facet_model_subtype = 0;            // of UF_faceted_model_type
constexpr int NX_group_subtype = 0;                  // of UF_group_type
constexpr int NX_reference_set_subtype = 0;          // of UF_reference_set_type
constexpr int UF_reference_design_model_subtype = 5; // the model reference set (callers test it)
// A reference set object keeps its origin, then its matrix by rows.
constexpr int NX_REFSET_ORIGIN_VALUES = 3;
constexpr int NX_REFSET_MATRIX_VALUES = 9;
constexpr int NX_font_table_subtype = 0;           // of UF_font_table_type
constexpr int UF_draft_note_subtype = 1;           // of UF_drafting_entity_type: a note
constexpr int UF_draft_assorted_parts_subtype = 7; // of UF_drafting_entity_type: from loose pieces
constexpr int UF_dim_assorted_parts_subtype = 15;  // of UF_dimension_type: from loose pieces
// Of UF_dimension_type: the kinds of associative dimension, as NX numbers them.
constexpr int UF_dim_horizontal_subtype = 1;
constexpr int UF_dim_vertical_subtype = 2;
constexpr int UF_dim_parallel_subtype = 3;
constexpr int UF_dim_cylindrical_subtype = 4;
constexpr int UF_dim_perpendicular_subtype = 5;
constexpr int UF_dim_angular_minor_subtype = 6;
constexpr int UF_dim_angular_major_subtype = 7;
constexpr int UF_dim_arc_length_subtype = 8;
constexpr int UF_dim_radius_subtype = 9;
constexpr int UF_dim_diameter_subtype = 10;
constexpr int UF_dim_hole_subtype = 11;
constexpr int UF_dim_concentric_circle_subtype = 12;
constexpr int UF_dim_ordinate_horiz_subtype = 13;
constexpr int UF_dim_ordinate_vert_subtype = 14;
constexpr int UF_dim_ordinate_origin_subtype = 18;
constexpr int NX_ordinate_margin_type = 232; // ours: the line ordinate dimensions are set out on
constexpr int NX_ordinate_margin_subtype = 0;
constexpr int UF_infinite_line_subtype = 2; // of UF_line_type (the value callers test)
constexpr int NX_expression_type = 212;     // ours: expressions are objects of the part
constexpr int NX_expression_subtype = 0;
// Of UF_layer_category_type.
constexpr int NX_layer_category_subtype = 0;
constexpr int NX_FACET_VERTICES_MIN = 3;  // a facet is a polygon of at least three vertices
constexpr int NX_FACET_NO_ADJACENCY = -1; // the adjacency of an edge with no neighbour
constexpr int NX_EXPRESSION_MAX = 1024;   // "name=formula" at most this many characters
constexpr int NX_EXPRESSION_NAME_MAX = 128;
constexpr int NX_DRF_TEXT_LINE_MAX = 132; // the inline copy of a note's line
constexpr int NX_DRF_TEXT_LINE_BUFSIZE = NX_DRF_TEXT_LINE_MAX + 1;
constexpr int NX_FONT_NAME_MAX = 64;
// The most edges a facet may be asked to have; a session's first facet parameters ask for
// triangles.
constexpr int NX_FACET_EDGES_MAX = 1024;
constexpr int NX_FACET_DEFAULT_MAX_EDGES = NX_FACET_VERTICES_MIN;
// Facet cycles start from and end at this id; UF_FACET_facet_solid's tolerances when the
// parameters specify none (part units; radians).
constexpr int NX_FACET_CYCLE_END = -1;
constexpr double NX_FACET_DEFAULT_CHORD = 0.1;
constexpr double NX_FACET_DEFAULT_ANGLE = 0.2617993877991494; // 15 degrees
// The class interface's datum axis builder type that takes a point and a vector (the value
// callers pass).
constexpr int NX_DATUM_AXIS_POINT_AND_VECTOR = 7;

// --- Drawing patterns (UF_pattern_type, uc5823): a pattern part placed in the work part.
constexpr int NX_pattern_subtype = 0; // ours
// uc5823's parameters: the orientation (9, by rows), the origin (3) and the scale.
constexpr int NX_PATTERN_PARAMETER_COUNT = 13;
constexpr int NX_PATTERN_ORIGIN_AT = 9;
constexpr int NX_PATTERN_SCALE_AT = 12;
// uc5823's auto-scale modes (the values callers pass; ours: both are kept with the pattern, which
// is placed by its given scale in either).
constexpr int NX_PATTERN_AUTOSCALE_FIT = 1;
constexpr int NX_PATTERN_AUTOSCALE_KEEP = 2;
// UF_PATT_set_params: three display switches of a pattern (ours: its origin marker, its outline
// and its name), each 0 or 1; a new pattern shows all three.
constexpr int NX_PATTERN_DISPLAY_VALUES = 3;

// --- Drawings (UF_drawing_type) and the display settings of views (nx_uf_drawings.h).
constexpr int NX_drawing_subtype = 0;              // ours
constexpr const char* NX_SHEET_VIEW_SUFFIX = "@0"; // a drawing's sheet view: its name, this
constexpr int NX_VIEW_LAYERS_FROM_PART = 1;        // uc6447's modes (the values callers pass)
constexpr int NX_VIEW_LAYERS_FROM_FLAGS = 2;
constexpr int NX_VIEW_WIDTH_ORIGINAL = -1; // a view display width: the object's own
constexpr int NX_VIEW_EXTRACTED_EDGES_MAX = 2;
// Sheets (UF_DRAW_info_s): size states, size codes taken, units and projection angles; a member
// view's status in UF_DRAW_view_info_s; the association a section line is placed by; the name
// a section view takes before its '@' and placement number.
constexpr int NX_DRAW_SIZE_METRIC = 0;
constexpr int NX_DRAW_SIZE_ENGLISH = 1;
constexpr int NX_DRAW_SIZE_CUSTOM = 2;
constexpr int NX_DRAW_SIZE_CODE_MIN = 1;
constexpr int NX_DRAW_SIZE_CODE_MAX = 5;
constexpr int NX_DRAW_UNITS_METRIC = 1;
constexpr int NX_DRAW_UNITS_ENGLISH = 2;
constexpr int NX_DRAW_PROJECTION_THIRD_ANGLE = 1;
constexpr int NX_DRAW_PROJECTION_FIRST_ANGLE = 2;
constexpr int NX_DRAW_VIEW_ACTIVE = 1;
constexpr int NX_DRAW_VIEW_INACTIVE = 2;
constexpr int NX_DRF_ASSOC_DRAWING_POSITION = 5;
constexpr const char* NX_SECTION_VIEW_NAME = "SX";
constexpr int NX_VIEW_NUMBERED_WIDTH_NONE = -1; // a numbered-width display member: none
constexpr int NX_DRF_UPDATE_ALL_VIEWS = 0;      // UF_DRF_update_views: every view of the drawing

// --- Reading parts: load states of UF_PART_is_loaded, view types (values callers test).
constexpr int NX_PART_NOT_LOADED = 0;
constexpr int NX_PART_FULLY_LOADED = 1;
constexpr int NX_PART_PARTIALLY_LOADED = 2;
constexpr int NX_VIEW_TYPE_MODELING = 0;
constexpr int NX_VIEW_TYPE_DRAWING_MEMBER = 1;
constexpr int NX_VIEW_TYPE_DRAWING_SHEET = 2; // ours: a drawing's sheet view
constexpr int NX_VIEW_CYCLE_VISIBLE = 1;
constexpr int NX_VIEW_CYCLE_DEPENDENT = 2;
// Statuses of the view calls by name (nx_uf_views.h) that callers act on.
constexpr int NX_EVAL_DERIVATIVES_MAX = 2; // UF_EVAL_evaluate (ours)
// View-dependent edits (uc6406): -1 leaves the colour, font or width unchanged; font 0 hides.
constexpr int NX_EDIT_UNCHANGED = -1;
constexpr int NX_FONT_INVISIBLE = 0;
constexpr int NX_VIEW_STATUS_NO_VIEW = 1;            // uc6400, uc6449: no view of the name
constexpr int NX_VIEW_STATUS_BAD_NAME = 2;           // uc6400: a character no view name takes
constexpr int NX_VIEW_STATUS_NOT_ERASABLE = 3;       // uc6400: a type that cannot be erased
constexpr int NX_VIEW_STATUS_EXISTS = 4;             // uc6450: a view of the new name exists
constexpr int NX_VIEW_STATUS_LAYOUT_EXISTS = 14;     // uc6460
constexpr int NX_VIEW_STATUS_FRONT_BEHIND_BACK = 31; // uc6437

// --- Modelling features (nx_uf_modl.h). NX's own numbers first.
constexpr int NX_status_tool_outside = 670030;  // a Boolean, trim or patch tool misses its target
constexpr int NX_status_unite_refused = 875283; // a union NX refuses as (target, tool)
constexpr int NX_status_curve_ignored = 875136; // a curve NX would not make (a contour's)
// Ours: an expression still used by a feature (UF_MODL_delete_exp), a replay that failed.
constexpr int NX_status_expression_in_use = 947041;
constexpr int NX_status_update_failed = 947042;
// Ours: a call declared whose work is not built yet (it changes nothing).
constexpr int NX_status_not_built = 947043;
// Ours: sketches (nx_uf_sket.h): another sketch is current, none is, an object of another sketch.
constexpr int NX_status_sketch_active = 947044;
constexpr int NX_status_no_active_sketch = 947045;
constexpr int NX_status_in_other_sketch = 947046;
// Ours: a feature that cannot be moved after the target (a parent after it, or the target).
constexpr int NX_status_reorder_refused = 947047;
// Ours: an edge set the kernel cannot blend or chamfer, a face set it cannot taper, shell or
// offset, a tool that leaves no body or misses its face.
constexpr int NX_status_form_failed = 947048;
// Feature signs (UF_FEATURE_SIGN).
constexpr int UF_NULLSIGN = 0; // a new body
constexpr int UF_POSITIVE = 1; // united with the last feature's body
constexpr int UF_NEGATIVE = 2; // subtracted from the last feature's body
constexpr int UF_UNSIGNED = 3; // intersected with the last feature's body
// uf6544's clash codes, one per tool.
constexpr int NX_CLASH_NONE = 0;
constexpr int NX_CLASH_VOLUME = 1;
constexpr int NX_CLASH_TOUCHING = 3;
// UF_MODL_trim_body's direction flag: which side of the tool is kept.
constexpr int NX_TRIM_KEEP_BACK = 0;
constexpr int NX_TRIM_KEEP_FRONT = 1; // the side the tool's normal points to
// UF_MODL_patch_body's reverse flag: which side of the sheet is kept.
constexpr int NX_PATCH_KEEP_BEHIND = 0; // the sheet's normal points out of the body
constexpr int NX_PATCH_KEEP_FRONT = 1;
// The kinds of the modelling features, as the reader reads them.
constexpr const char* NX_FEATURE_BLOCK = "BLOCK";
constexpr const char* NX_FEATURE_CYLINDER = "CYLINDER";
constexpr const char* NX_FEATURE_CONE = "CONE";
constexpr const char* NX_FEATURE_SPHERE = "SPHERE";
constexpr const char* NX_FEATURE_REVOLUTION = "SWP104";
constexpr const char* NX_FEATURE_EXTRUSION = "SWP104"; // NX's kind for both sweeps
constexpr const char* NX_EXTRUSION_NAME = "EXTRUDED";  // the start of an extrusion's name
constexpr const char* NX_FEATURE_BOOLEAN = "META";
constexpr const char* NX_FEATURE_PATCH = "PATCH";
constexpr const char* NX_FEATURE_TRIM = "TRIM_BODY";
// The names that tell NX's sweep kinds apart (all NX_FEATURE_EXTRUSION), and the thickened sheet.
constexpr const char* NX_REVOLUTION_NAME = "REVOLVED";
constexpr const char* NX_SWEEP_NAME = "SWEEP";
constexpr const char* NX_TUBE_NAME = "CABLE";
constexpr const char* NX_FEATURE_THICKEN = "THICKEN_SHEET";
// The newer extrude feature (a section along a direction object), its limit and taper types
// (the reader tests NX_EXTRUDE_LIMIT_VALUE and NX_EXTRUDE_TAPER_NONE; the others ours).
constexpr const char* NX_FEATURE_EXTRUDE = "EXTRUDE";
constexpr int NX_EXTRUDE_LIMIT_VALUE = 0;
constexpr int NX_EXTRUDE_LIMIT_UNTIL_SELECTED = 1;
constexpr int NX_EXTRUDE_TAPER_NONE = 0;
constexpr int NX_EXTRUDE_TAPER_FROM_START = 1;
// A section's selection rule types (UF_SC_input_data_s): the numbers the section listing names.
constexpr int UF_SC_EDGE_DUMB_EDGES = 0;
constexpr int UF_SC_EDGE_CHAIN_EDGES = 1;
constexpr int UF_SC_EDGE_TANGENT_EDGES = 2;
constexpr int UF_SC_EDGE_FACE_EDGES = 3;
constexpr int UF_SC_EDGE_BODY_EDGES = 4;
constexpr int UF_SC_EDGE_FEATURE_EDGES = 5;
constexpr int UF_SC_EDGE_SHBNDARY_EDGES = 6;
constexpr int UF_SC_EDGE_BOUNDARY_EDGES = 7;
constexpr int UF_SC_EDGE_VERTEX_EDGES = 8;
constexpr int UF_SC_EDGE_VERTEX_TANGENT_EDGES = 9;
constexpr int UF_SC_EDGE_INTERSECT_EDGES = 10;
constexpr int UF_SC_EDGE_MSEEDTAN_EDGES = 11;
constexpr int UF_SC_FACE_DUMB_FACES = 16;
constexpr int UF_SC_FACE_REGION_FACES = 17;
constexpr int UF_SC_FACE_TANGENT_FACES = 18;
constexpr int UF_SC_FACE_FEATURE_FACES = 19;
constexpr int UF_SC_FACE_BODY_FACES = 20;
constexpr int UF_SC_FACE_ADJACENT_FACES = 21;
constexpr int UF_SC_CURVE_DUMB_CURVES = 34;
constexpr int UF_SC_CURVE_FEATURE_CURVES = 35;
constexpr int UF_SC_CURVE_FEAT_CHAIN_CURVES = 36;
constexpr int UF_SC_CURVE_FEAT_TANGENT_CURVES = 37;
constexpr int UF_SC_BODY_DUMB_BODIES = 44;
// Ours: sections (selection rules and the curves they resolve to) and direction objects (a
// smart object's subtype beside NX_xform_subtype, NX_PMI_SUBTYPE_MAX + 1); the limit and taper
// types an extrude's fixture takes; the most rules, inputs or output objects of a section, and
// how deep rules nest (both bound what a caller or a part file can ask for).
constexpr int NX_section_type = 231;
constexpr int NX_section_subtype = 0;
constexpr int NX_direction_subtype = NX_PMI_SUBTYPE_MAX + 2;
constexpr int NX_EXTRUDE_LIMIT_TYPE_MAX = NX_EXTRUDE_LIMIT_UNTIL_SELECTED;
constexpr int NX_EXTRUDE_TAPER_TYPE_MAX = NX_EXTRUDE_TAPER_FROM_START;
constexpr int NX_SECTION_ITEMS_MAX = 100000;
constexpr int NX_SECTION_NESTING_MAX = 8;
// The trim option of a sweep's trim record (UF_MODL_SWEEP_TRIM_object_s): NX's numbers.
constexpr int NX_SWEEP_TRIM_NONE = 0;
constexpr int NX_SWEEP_TRIM_TO_FACE = 1;
constexpr int NX_SWEEP_TRIM_BETWEEN_FACES = 2;
// A string's direction in a string list (UF_STRING_s).
constexpr int NX_STRING_DIR_FORWARD = 1;
constexpr int NX_STRING_DIR_REVERSE = -1;
// UF_MODL_create_sweep's methods, alignment, interpolation and body type: NX's numbers.
constexpr int NX_SWEEP_ORIENT_VECTOR = 2;
constexpr int NX_SWEEP_SCALE_CONSTANT = 1;
constexpr int NX_SWEEP_ALIGN_PARAMETER = 1;
constexpr int NX_SWEEP_INTERP_CUBIC = 2;
constexpr int NX_SWEEP_BODY_SOLID = 1;
// UF_MODL_create_extrusion_path1's path option: the one taken.
constexpr int NX_PATH_OPTION_DEFAULT = 0;
// Ours: the forms of a sweep along a path as the stand-in keeps them (0 none).
constexpr int NX_SWEEP_FORM_NONE = 0;
constexpr int NX_SWEEP_FORM_FREE = 1; // UF_MODL_create_sweep
constexpr int NX_SWEEP_FORM_PATH = 2; // UF_MODL_create_extrusion_path1
constexpr int NX_SWEEP_FORM_TUBE = 3; // UF_MODL_create_tube
// Ours: the kind of an SWP104 sweep as data (nx_set_sweep_data), which tells the sweep queries
// (nx_uf_sweep_reading.h) what it answers, and the texts it keeps.
constexpr int NX_SWEEP_DATA_EXTRUDED = 1;
constexpr int NX_SWEEP_DATA_REVOLVED = 2;
constexpr int NX_SWEEP_DATA_SWEEP = 3;
constexpr int NX_SWEEP_DATA_CABLE = 4;
constexpr int NX_SWEEP_TEXT_COUNT = 5; // taper, limit 1, limit 2, offset 1, offset 2
// Ours: the most strings and objects a string list holds (UF_MODL_create_string_list).
constexpr int NX_STRING_LIST_MAX = 100000;
// The kind of an intersection record (UF_MODL_intersect_info_s): a point (ours).
constexpr int NX_INTERSECT_POINT = 1;
// Feature order (UF_MODL_reorder_feature) and edge types (UF_MODL_ask_edge_type): NX's numbers.
constexpr int UF_MODL_REORDER_BEFORE = 1;
constexpr int UF_MODL_REORDER_AFTER = 2;
constexpr int UF_MODL_LINEAR_EDGE = 3001;
constexpr int UF_MODL_CIRCULAR_EDGE = 3002;
constexpr int NX_EDGE_OTHER = 3099; // ours: any other curve
// Ours: a bare formula's expression is named by this format with its tag.
constexpr const char* NX_EXPRESSION_BARE_NAME = "p%d";
// Ours: the session's modelling angle tolerance (degrees) until set.
constexpr double NX_DEFAULT_ANGLE_TOLERANCE = 0.5;

// --- Form features on an existing body (nx_uf_forms.h) and WAVE links, imports, scaling and
// mirroring (nx_uf_wave.h).
// UF_MODL_ask_face_type: NX's numbers for the faces callers test; NX_FACE_OTHER (ours) for others.
constexpr int UF_MODL_CYLINDRICAL_FACE = 16;
constexpr int UF_MODL_CONICAL_FACE = 17;
constexpr int UF_MODL_PLANAR_FACE = 22;
constexpr int NX_FACE_OTHER = 99; // ours: any other surface
// UF_MODL_active_part's second argument: the one form callers pass.
constexpr int NX_ACTIVE_PART_BODY = 0;
// UF_MODL_create_chamfer's subtypes.
constexpr int NX_CHAMFER_SINGLE_OFFSET = 1;
constexpr int NX_CHAMFER_DOUBLE_OFFSET = 2;
constexpr int NX_CHAMFER_OFFSET_ANGLE = 3;
// Ours: the subtype a blend's or face blend's kept form data holds (no chamfer).
constexpr int NX_CHAMFER_NONE = 0;
// The size of an expression text buffer of the edge blend data (with its end).
constexpr int NX_EXPRESSION_TEXT_SIZE = 3073;
// The longest text it holds; the one-byte options of the edge blend data; a chamfer's texts.
constexpr int NX_EXPRESSION_TEXT_MAX = NX_EXPRESSION_TEXT_SIZE - 1;
constexpr int NX_EDGE_BLEND_OPTION_COUNT = 5;
constexpr int NX_CHAMFER_TEXT_COUNT = 3;
// The instance sets' method: the one callers pass.
constexpr int NX_ISET_METHOD_GENERAL = 0;
// UF_MODL_create_uniform_scale's kind: about the WCS origin.
constexpr int NX_UNIFORM_SCALE_WCS = 2;
// UF_PART_import's first mode: copy the file's bodies.
constexpr int NX_IMPORT_BODIES = 1;
// The kinds of form features, links, scalings, mirrors and instance sets, as the reader reads them.
constexpr const char* NX_FEATURE_BLEND = "BLEND";
constexpr const char* NX_FEATURE_CHAMFER = "CHAMFER";
constexpr const char* NX_FEATURE_FACE_BLEND = "FACE_BLEND";
constexpr const char* NX_FEATURE_FLANGE = "FLANGE";
constexpr const char* NX_FEATURE_DATUM_PLANE = "DATUM_PLANE";
constexpr const char* NX_FEATURE_DATUM_CSYS = "DATUM_CSYS";
constexpr const char* NX_FEATURE_TAPER = "TAPER";
constexpr const char* NX_FEATURE_HOLLOW = "HOLLOW";
constexpr const char* NX_FEATURE_OFFSET = "OFFSET";
constexpr const char* NX_FEATURE_SUBDIVIDE_FACE = "SUBDIVIDE_FACE";
constexpr const char* NX_FEATURE_SIMPLE_HOLE = "SIMPLE HOLE";
constexpr const char* NX_FEATURE_CSUNK_HOLE = "CSUNK_HOLE";
constexpr const char* NX_FEATURE_CBORE_HOLE = "CBORE_HOLE";
constexpr const char* NX_FEATURE_RECT_SLOT = "RECT_SLOT";
constexpr const char* NX_FEATURE_BALL_SLOT = "BALL_END_SLOT";
constexpr const char* NX_FEATURE_U_SLOT = "U_SLOT";
constexpr const char* NX_FEATURE_T_SLOT = "T_SLOT";
constexpr const char* NX_FEATURE_DOVE_TAIL_SLOT = "DOVE_TAIL_SLOT";
constexpr const char* NX_FEATURE_RECT_GROOVE = "RECT_GROOVE";
constexpr const char* NX_FEATURE_BALL_GROOVE = "BALL_END_GROOVE";
constexpr const char* NX_FEATURE_U_GROOVE = "U_GROOVE";
constexpr const char* NX_FEATURE_RECT_POCKET = "RECT_POCKET";
constexpr const char* NX_FEATURE_CYL_POCKET = "CYL_POCKET";
constexpr const char* NX_FEATURE_BOSS = "BOSS";
constexpr const char* NX_FEATURE_RECT_PAD = "RECT_PAD";
constexpr const char* NX_FEATURE_LINKED_BODY = "LINKED_BODY";
constexpr const char* NX_FEATURE_SCALE = "SCALE";
constexpr const char* NX_FEATURE_MIRROR = "MIRROR";
constexpr const char* NX_FEATURE_CIRCULAR_ISET = "CIRCULAR_ISET";
constexpr const char* NX_FEATURE_LINEAR_ISET = "LINEAR_ISET";
constexpr const char* NX_FEATURE_INSTANCE = "INSTANCE"; // a member of an instance set
// A feature made without directions or without a location (UF_MODL_ask_feat_direction,
// UF_MODL_ask_feat_location); NX's own numbers.
constexpr int NX_status_no_feature_direction = 672180;
constexpr int NX_status_no_feature_location = 672179;
constexpr const char* NX_FEATURE_MIRROR_SET = "MIRROR_SET";
// A feature set: its members are its parent features (made before it).
constexpr const char* NX_FEATURE_SET = "FSET";
// UF_MODL_unsuppress_feature: a listed feature stays suppressed, a parent of it staying suppressed.
constexpr int NX_status_parent_suppressed = 947049;

// BooleanBuilder::SetOperation: the intersection of targets and tools (the only one ours builds).
constexpr int NX_BOOLEAN_INTERSECT = 3;
// LightweightSectionBuilder::SetActivePlane's plane code: the plane of the axis at its origin.
constexpr int NX_SECTION_NEAR_PLANE = 0;
