// The state of one NX write that the writer's driver sets for the writers it calls: the source
// system, the counters and flags the driver reads back at the end, the defaults of new drawings
// and texts, the top part name, the dimension colours and the part's own distance tolerance.
// Reset by the driver at the start of every write (reset_nx_write_run).
#pragma once

#include <string>

// NX projection codes of new drawings; none leaves the seed part's.
enum Nx_Projection_Code : int {
    NX_PROJECTION_NONE = 0,
    NX_PROJECTION_THIRD_ANGLE = 1,
    NX_PROJECTION_FIRST_ANGLE = 2,
};

// The invalid-character substitute of drafting texts when KW_DEFAULT_CHAR is unset.
constexpr char NX_DEFAULT_INVALID_CHAR = '$';

// The dimension colours when the NX colour lookup fails (green, yellow, pink).
constexpr int NX_DIM_ASSORTED_COLOUR_DEFAULT = 2;
constexpr int NX_DIM_ASSOC_COLOUR_DEFAULT = 6;
constexpr int NX_DIM_PT_ASSOC_COLOUR_DEFAULT = 9;

struct Nx_Write_Run {
    int gco_source_system = 0;    // the block's mode field
    int objects_written = 0;      // NX objects the entity writers made (tags stored)
    int open_solids_written = 0;  // open solids handed to their writer
    int subpart_write_failed = 0; // a sub-part write set the write status
    int dummy_view_created = 0;   // a "Dummy" view was made for the 3D views
    int error_count = 0;          // the error budget's count
    int default_projection = NX_PROJECTION_THIRD_ANGLE;
    int seed_projection = NX_PROJECTION_NONE; // of a seed part's deleted drawings
    char invalid_char = NX_DEFAULT_INVALID_CHAR;
    std::string top_part_name; // the part name without a trailing ".prt", whatever its length
    int dim_assorted_colour = NX_DIM_ASSORTED_COLOUR_DEFAULT;
    int dim_assoc_colour = NX_DIM_ASSOC_COLOUR_DEFAULT;
    int dim_pt_assoc_colour = NX_DIM_PT_ASSOC_COLOUR_DEFAULT;
    double kept_distance_tolerance = 0.0; // the part's own, read when it was created
    bool distance_tolerance_kept = false;
    int leaf_geom_max_loops = 1;
    int leaf_geom_modified = 0; // a leaf-geometry pass moved dittos: the driver runs another
    // The drawing-view passes: the NX name of the view being worked on, and the number of views
    // placed so far in the drawing-view pass.
    std::string current_view_name;
    int member_view_count = 0;
    // The model annotation writer has said once that it cannot draw filled polylines.
    bool fsol_graphics_told = false;
};

extern Nx_Write_Run nx_write_run;

void reset_nx_write_run();
