// The NX reader's part-wide state: reset when read_ug_part starts, filled by its set-up and its
// passes, read by the reader's subfolders, freed when the read ends. The gco block is the
// caller's and is not part of it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/nx/nx_tokens.h"

// One solid body of the part met in the driver's solids pass.
struct Solid_Req {
    tag_t tag = NULL_TAG;
    tag_t sol_occ = NULL_TAG; // the prototype body of an occurrence, else NULL_TAG
    int required = 0;
};

// One (part, reference set) pair of the assembly; names as NX gives them, of any length.
struct Valid_Refset {
    std::string refset_name; // after substitution; "Empty" for an empty one
    std::string part_name;
    tag_t occ_tag = NULL_TAG; // where the pair was first met
    int has_children = 0;
};

// Feature states of a Promote_Body entry.
enum Promote_Feature_State : int {
    PROMOTE_FEATURE_ACTIVE = 0,
    PROMOTE_FEATURE_SUPPRESSED_HERE = 1,
    PROMOTE_FEATURE_ALREADY_SUPPRESSED = 2,
};

// A promoted or linked body whose features the reader suppressed for the feature route.
struct Promote_Body {
    tag_t body_tag = NULL_TAG;
    tag_t parent_body_tag = NULL_TAG; // its tool body, or a linked body's link source
    int suppress_flag = 0;
    int num_feat = 0; // the features stored so far
    std::vector<tag_t> feature_tags;
    std::vector<std::string> feature_types;
    std::vector<int> feature_states; // Promote_Feature_State
    // The first "Tool Body" parent of its PROMOTION or LINKED_BODY feature: a linked body's
    // parent_body_tag is its link source, which need not be the body its history refers to.
    tag_t tool_body_tag = NULL_TAG;
};

// An EXTRACT_BODY feature (or, from the feature reader, a PROMOTION or LINKED_BODY one).
struct Extract_Body {
    tag_t extract_tag = NULL_TAG;
    std::string extract_name;
    int detail_id = -1;
    int ditto_id = -1;
    int parent_body_id = -1; // minus an NX tag until the feature reader makes it a gco id
    tag_t body_id = NULL_TAG;
    int num_feat = 0;
    std::vector<tag_t> feat_tags;
    std::vector<std::string> feat_names;
};

// One entry of the part structure list: a part's detail and, per reference set, the body read
// for it and the gco range it took. -1: none.
struct Part_Struc {
    std::string part_name;
    std::string refset_name; // empty when reference sets are not told apart
    int body_tag = -1;
    int occ_tag = -1;
    int gco_detail_id = -1;
    int start_ngco = -1;
    int end_ngco = -1;
};

// One entry of the structure-only walk's part list (struct_read, upload_WQX).
struct Struct_Read_Part {
    std::string part_name;
    std::string refset_name; // empty when ref_set is off or the component's set is "None"
    int gco_detail_id = -1;
    int curr_part_units = -1;   // NX unit code of the part holding the component; -1: no tag
    int part_units = 0;         // NX unit code of the component's own part
    std::vector<int> ditto_ids; // in creation order
};

// A pattern a drawing placed (the drawing reader appends them while it reads drawings).
struct Nx_Pattern_Record {
    std::string pattern_name;
    std::string part_name; // without ".prt"
    int view_dependent = 0;
    int status = 0; // 1: the pattern part is not available
    double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double origin[3] = {0, 0, 0};
    double scale = 1.0;
    // Handed on unchanged to the view-dependent object reader.
    int view_value = 0;
    std::string view_name;
    int view_id = 0;
};

// R * 65536 + G * 256 + B of NX's colour components (0..1), each cut to an integer from x 255,
// not rounded: the one form of the colour table's and ug_colour_to_rgb's values.
int nx_packed_rgb(const double rgb[3]);

// The NX colour table of the display part and the two default colours.
struct Nx_Colour_Table {
    int num_colours = 0;            // 0: not loaded
    std::vector<int> rgb;           // num_colours + 1 entries; entry 0 is 0; -1: NX gave none
    std::vector<std::string> names; // entry 0 and colours NX gave none for: empty
    std::vector<char> has_name;     // 1 where names holds a name
    int default_object_colour = 0;  // from "UG_objectColor"
    int default_create_colour = 0;  // from the creation settings
};

// A (occurrence, prototype) pair of a PMI object met as an occurrence.
struct Pmi_Occurrence {
    tag_t occurrence = NULL_TAG;
    tag_t prototype = NULL_TAG;
};

// Flags of the reader's layer mask (layer_mask, catia4/read/driver_settings.h) for the part's
// layers NX_LAYER_MIN..NX_LAYER_MAX.
enum Nx_Layer_Mask_Flag : int {
    NX_LAYER_SKIPPED = 0,
    NX_LAYER_READ = 1,
    NX_LAYER_SHOWN_IN_VIEW = 2, // hidden in the part, shown in a 3D view: read as NX_LAYER_READ
};

// The object-type names of the installation's uf_object_types.h, read on the first name asked
// in a read (nx/read/profiles/object_type_names.h): each listed type's name, and the names of
// the subtypes listed under it.
struct Nx_Object_Type_Names {
    bool looked_up = false; // the header was looked for in this read
    bool found = false;     // and opened
    std::map<int, std::string> types;
    std::map<std::pair<int, int>, std::string> subtypes; // (type, subtype)
};

struct Nx_Reader_State {
    std::vector<Solid_Req> solids; // the solid table
    std::vector<char> iocc;        // per solid: 1 for an occurrence
    int num_occurrences = 0;
    std::vector<tag_t> promos; // promoted prototypes in the order met (repeats kept)
    std::vector<Valid_Refset> valid_refsets;
    std::vector<Promote_Body> promote_bodies;        // Feature_promote_body_list
    std::vector<Extract_Body> extract_bodies;        // Feature_extract_body_list
    std::vector<Part_Struc> part_struc;              // appended at the tail, in the order met
    std::vector<Struct_Read_Part> struct_read_parts; // the structure-only walk's part list
    std::vector<Nx_Pattern_Record> patterns;         // emptied before the drawings are read
    int num_extract_body_solids = 0; // bodies of the part with EXTRACT_BODY features
    int num_convergent_bodies = 0;   // bodies read through facets, a feature made them convergent
    std::string current_part_name;   // the part file whose entities are being read
    Nx_Colour_Table colours;
    std::string default_view_name; // empty: no default work view
    tag_t default_view_tag = NULL_TAG;
    int num_section_views = 0;
    int view_fitting = -1; // read once a process: -1 until read
    double extents_min[3] = {100000, 100000, 100000};
    double extents_max[3] = {-100000, -100000, -100000};
    std::string top_part_path; // '\\' separated
    int initial_capacity = 0;
    // The first drafting aid with text the stroked drafting aid reader met: the template texts
    // without an aid of their own (tabular note cells, cutting plane texts) are rendered with.
    tag_t default_text_tag = NULL_TAG;
    // The cutting plane symbols (dimension2 gco ids) the PMI reader recorded, in its order.
    std::vector<int> cutting_plane_symbols;
    std::vector<Pmi_Occurrence> pmi_occurrences;
    int num_explosions = 0;
    // single_feature_mode: 1 only while a face's missing feature is read on its own for its
    // feature attribute; the feature readers then neither suppress features nor read references,
    // and touch no feature record.
    int single_feature_mode = 0;
    Nx_Object_Type_Names object_type_names;
};
extern Nx_Reader_State nx_reader_state;

// -1 while the session starts, 1 once it is initialised; the PMI readers read PMI only while it is
// not 0.
extern int pmi_release_ok;
// The unit factor of the part being read (the assembly walks set it per part); 0 before.
extern double part_units_factor;
// The one factor every NX reader scales lengths by: 1/25.4 for a metric part (part_units_factor
// 1) read into inches (units_factor 25.4), 25.4 for an inch part read into millimetres, else 1
// (also while part_units_factor is 0 or less). Exact comparisons with 1 and 25.4.
double nx_length_factor();

// Everything above at its start values (part_units_factor 0) but the view fitting setting, which
// a process keeps, and pmi_release_ok, which the session start sets.
void reset_nx_reader_state();
