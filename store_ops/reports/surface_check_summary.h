// The surface check summary at the end of a read: the facet points stored on
// each face are counted (and, at a higher level, their closest pair found) and
// reported in the "READ leg Summary" and "Surface Checking Summary" boxes.
#pragma once

#include <string>
#include <vector>

#include "gco/store/gco_block.h"

constexpr int ATTR_FACET_POINT = 241103;

// Set by the program's options (surf_check and its diagnostics level, facet_tol).
struct Surface_Check_Request {
    int on = 0;
    int level = 0;           // 1 summary, 2 or more full
    double facet_tol = -1.0; // not above 0: the default 0.01 / units_factor
};
extern Surface_Check_Request surface_check_request;

struct Surface_Check_Face {
    int face_id = -1, face_he_id = -1;
    std::string surface_label;
    int point_count = 0;
    double closest_pair[2][3] = {};
    double min_distance = 1000000.0;
};

struct Surface_Check_Body {
    int body_id = -1, body_he_id = -1;
    double max_min_distance = 0.0;
    int max_face = -1;
    std::vector<Surface_Check_Face> faces;
};

// 0 when the face's points were found and recorded; -1 when the check is
// off or the face has none (it is still recorded with 0 points).
int record_face_check(GCO_Data* slots, int num_ents, int face_id,
                      std::vector<Surface_Check_Body>* bodies);
// The first three reals of each FACET_POINT row of the face; -1 when none.
int list_face_facet_points(GCO_Data* slots, int face_id, std::vector<double>* points);
// The closest pair of points (each pair tested once). 0.
int find_closest_face_points(int count, const double* points, double* distance, double pair[2][3]);
// -1 when the check or its diagnostics are off, else 0.
int print_read_leg_summary(std::vector<Surface_Check_Body>* bodies);
