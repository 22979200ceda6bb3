// What the feature face searches share: the primitive's feature information, the body of a tag,
// the body's face list, one intersection's nearest point, and the exchange sort by distance.
#pragma once

#include <vector>

#include "maths/vecmath.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct GCO_Feature_Info;
struct GCO_Psol;

// Lengths of the searches in mm (each divided by units_factor).
constexpr double PLACEMENT_INTERSECT_MM = 1.0;
constexpr double PLACEMENT_NO_HIT_MM = 1000.0;
constexpr double PLACEMENT_ACCEPT_MM = 0.1;
constexpr double GROOVE_INTERSECT_MM = 1.0;
constexpr double GROOVE_NO_HIT_MM = 1000.0;
constexpr double SLOT_INTERSECT_MM = 0.001;
constexpr double SLOT_LINE_HALF_LENGTH_MM = 5000.0;
constexpr double SLOT_NO_HIT = 1e20; // not a length: never reached by a hit
constexpr double FEATURE_FACE_DUPLICATE_MM = 0.01;
constexpr double FEATURE_FACE_FAR_MM = 10.0;

bool face_search_diags();
double face_search_length(double mm);

// A face of an NX list (its index) and its distance; sorted by sort_face_distances.
struct Face_Distance {
    int index = 0;
    double distance = 0;
};
// For each position in turn, every later entry strictly nearer is swapped into it: the first
// entry is the first in list order of the nearest.
void sort_face_distances(std::vector<Face_Distance>* faces);

// The primitive's psol (and its feature information) when prim_id names one of the block's
// entity_count slots; null otherwise.
const GCO_Psol* search_primitive(GCO_Data* slots, int entity_count, int prim_id,
                                 const GCO_Feature_Info** info);
// The body of a feature, or the solid body itself: 0, the NX status, or -1 (reported) for a tag
// that is neither.
int search_body(tag_t body_or_feature, tag_t* body);

// The body's faces as a new list and their count ("<FEAT> : No. of faces in body" under
// feat_diags): 0 or the NX status (the list deleted again on failure).
int list_body_faces(tag_t body, uf_list_p_t* faces, int* count);
// Deletes the list (a null list: nothing): 0 or the NX status.
int delete_face_list(uf_list_p_t* list);

// Where a construction object meets a face: the distance from a point to the nearest of the
// points (kept in order), or the search's distance for no hit.
struct Face_Hits {
    double distance = 0;
    std::vector<Vec3> points;
};
// The object intersected with the face within tolerance (each record and the array released):
// 0 or the NX status, reported with the context.
int nearest_hit(tag_t object, tag_t face, double tolerance, const Vec3& from, double none,
                const char* context, Face_Hits* hits);
