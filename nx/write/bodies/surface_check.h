// The surface check of imported bodies: each ZID face's check points (FACET_POINT) measured
// against the NX faces tracked from it, one table of errors per body.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 0, or -1 when memory or the body's face listing fails.
int check_body_surfaces_ug(tag_t body, GCO_Data* slots, int solid_id, int count);

// The ZID face the NX face came from, in lowest .. highest: the first face slot whose tg_id is
// the tag, else the first whose FACE_SPLIT_LIST holds it. *tags (the caller frees it with
// std::free) then holds that slot's FACE_SPLIT_LIST followed by the tag, *tag_count their
// number. False with *face_id -1 and an empty list when there is none (or memory ran out).
bool find_gco_face_of_tag(GCO_Data* slots, int lowest, int highest, tag_t face, int* face_id,
                          int* tag_count, tag_t** tags);

// The error rows of one body: parallel arrays of NX face tags and row texts (heap texts the
// rows own), grown by 100 rows at a time.
struct Surface_Check_Rows {
    int capacity = 0;
    int count = 0;
    int* tags = nullptr;
    char** texts = nullptr;
};
// Frees the texts and the arrays; the rows are empty again.
void free_surface_check_rows(Surface_Check_Rows* rows);

// The check points of the face slot measured against the kernel faces of the NX faces tags:
// the number within the tolerance. *failed the number beyond it, or -1 after a kernel failure
// (the points rated before it stay counted). Each failing point adds its row (for the NX face
// it was nearest to) unless the same face has the same row already. face is the NX face the
// check was asked for (named in the trace lines).
int check_face_points_ug(GCO_Data* slots, int face_id, int tag_count, const tag_t* tags, tag_t face,
                         int* failed, Surface_Check_Rows* rows);

// What the check settles once per run: the surface offset tolerance in model units (from
// surf_check_tolerance, else KWL_SURF_CHCK_TOL, else 0.0001 mm), whether it was given, and the
// two plotting switches (plot_surf_check_errors or KWL_CREATE_ERR_PTS; KWL_CREATE_FACET_PTS).
struct Surface_Check_Run {
    bool settled = false;
    double tolerance = 0;
    bool tolerance_given = false;
    bool plot_errors = false;
    bool plot_points = false;
};
// Settles the run's values and prints the options box, the first time after a reset; the
// values afterwards.
const Surface_Check_Run& settle_surface_check_run();
// A new run: the next check settles the values and prints the box again (the writer's driver
// calls it at the start of every write).
void reset_surface_check_run();
