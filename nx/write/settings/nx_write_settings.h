// The NX writer's settings: what the command line asks of the writer's driver, creators and
// drafting writers. The option parser of v4tohost is the only one that sets them; the writer
// only reads them. Several on-values are distinctive codes, and readers compare with the code.
#pragma once

#include <string>

enum Nx_Write_Code : int {
    NX_POLY_SOL_ON = 6297,
    NX_POLY_DIAGS_ON = 6297,
    NX_DIM_DIAGS_ON = 16497,
    NX_NON_ASSOC = 25497,
    NX_ASSOC = 0,
    NX_WRITE_ATTRS_NONE = 0,
    NX_WRITE_ATTRS_ON = 1,
    NX_WRITE_ATTRS_ALL = 2,
    NX_PLANE_CREATE_UNSET = -1,
    NX_TFONT_NONE = 0,
    NX_TFONT_KEYWORD = 1,
    NX_TFONT_ENVIRONMENT = 2,
    NX_CREATE_WIRE_ON = 1505,
    NX_PS_ASSY_ON = 100397,
};

// The writer's error budget unless max_nerr gives another.
constexpr int NX_MAX_NERR_DEFAULT = 50;
// A gco id range end that is not given: from the start, to the end.
constexpr int NX_GCO_ID_UNBOUNDED = -1;

// The longest reference set name the writer keeps.
constexpr size_t NX_ASSY_REF_SET_MAX = 30;
constexpr double NX_PLANE_CREATE_TOLERANCE = 1e-6;
constexpr double NX_HEAL_TOLERANCE = 0.0095;

struct Nx_Write_Settings {
    // Settings of the run that the driver, the sub-part writer and the drawing parts read: the
    // gco ids written, the error budget, sub-part names and reuse, the equipment identifier.
    int from_gco_id = NX_GCO_ID_UNBOUNDED, to_gco_id = NX_GCO_ID_UNBOUNDED,
        max_nerr = NX_MAX_NERR_DEFAULT, concat_assy = 0, delete_parts = 0;
    std::string equip_id; // the whole of the input's name, whatever its length
    int poly_sol = NX_POLY_SOL_ON, poly_diags = 0, dim_diags = 0, skip_empty_views = 1,
        leaf_geom = 0, assy_close = 0, write_attrs = NX_WRITE_ATTRS_ON;
    int plane_create = NX_PLANE_CREATE_UNSET;
    double plane_create_tolerance = NX_PLANE_CREATE_TOLERANCE;
    int tfont_mode = NX_TFONT_NONE;
    std::string tfont_file; // kept whole, whatever its length
    int feat_diags = 0, convert_untils = 1;
    std::string seed_part, seed_assy, assy_ref_set, cmm_report_base_name;
    int cmm_port_id = 0;
    int heal_nx = 1;
    double heal_nx_tolerance = NX_HEAL_TOLERANCE;
    int keep_all_bodies = 0, set_instance_colours = 1, write_pmi = 0, write_names = 0,
        keep_detail_name = 0;
    std::string cad_prop_map_file;
    int create_empty_part = 0, no_append_scale = 0, nx_extra_save = 0, print_solid_summary = 1,
        composite_curves_from_groups = 0;
    // First-pass switches of the dimension and feature writers.
    int non_assoc = NX_NON_ASSOC, pt_assoc = 0, qex = 0, groups = 0, smart_sketch = 0, pmi_attr = 0;
    // Second-pass settings the driver reads.
    int tess_output = 0, simplify = 0, ps_fixup = 1;
    // The routine trace ("dev_debug", "print_routine"): the program copies its option here
    // before the write leg.
    int dev_debug = 0;
    double simplify_tolerance = -1.0;
    // Second-pass settings the B-rep solid writer hands to the outside converter.
    int filefail = 0, csg_prep = 0, create_wire = 0, fsol_fix = 1, ps_assy = 0, ps_version = 0;
    double csg_prep_tolerance = -1.0, csg_shift_distance = -1.0;
    // The surface check of imported bodies: its tolerance (mm; 0 or below: none given) and the
    // plotting of the points that fail it ("surf_check_tol", "plot_surf_check_error_pts").
    double surf_check_tolerance = 0;
    int plot_surf_check_errors = 0;
};

extern Nx_Write_Settings nx_write_settings;

// Every setting at its default.
void reset_nx_write_settings();

// KW_TFONT_FILE, read once per parse: when set, text-font mode 2 and its value as the file.
void apply_nx_write_environment();

// The writer's tests of the third pass, in their fixed order, each on the word at *position
// when it is made; a test that takes a value moves *position onto it before the next test.
// 1 when the last test (create_composite_curve_from_group) matched, so that no later test of
// the pass looks at the word.
int apply_nx_write_third_pass(int word_count, char** words, int* position);
