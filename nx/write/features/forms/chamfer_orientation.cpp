// Whether a chamfer NX made lies where the ZID one did: at the mid point of each parent edge of
// the ribbon, the direction from the reference face to the edge must be the normal of the
// chamfer's nearest face, one way or the other.
#include <cmath>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "maths/vecmath.h"
#include "nx/write/features/form_features.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double MID_POINT = 0.5;
constexpr int NORMALISED_PARAMETER = 1;
constexpr double PROJECTION_TOLERANCE_MM = 0.001;
constexpr int PERIODIC_WRAP = 1;
constexpr int NO_START = 0;
// How far |v.N| may stray from 1 for the two to count as one direction.
constexpr double PARALLEL_TOLERANCE = 0.000001;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

struct Orientation_Check {
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    const GCO_Feature_Info* info = nullptr;
    std::vector<tag_t> faces; // the chamfer's faces
};

// The mid point of parent edge k's curve; false with the error written.
bool edge_mid_point(const Orientation_Check& c, int k, double m[3])
{
    const int edge_id = c.info->edge_ids[k];
    const auto* edge = feature_record<const GCO_Edge>(c.slots, c.entity_count, edge_id, GCO_EDGE);
    const int curve = edge != nullptr ? edge->curvid : -1;
    const bool known = curve >= 0 && curve < c.entity_count;
    if (!known || eval_curve_pts(c.slots, curve, 1, &MID_POINT, NORMALISED_PARAMETER, m) != 0) {
        print_error_message("ERROR : evaluating ZID edge %d curve %d\n", edge_id, curve);
        return false;
    }
    if (feat_diags()) {
        print_debug_message("<FEAT> : Reference curve %d mid-point data :\n", curve);
        print_debug_message("<FEAT> : Mid-point X : %f  Y : %f  Z : %f :\n", m[0], m[1], m[2]);
    }
    return true;
}

// The unit direction from reference face k's surface to m; false with the error written.
bool away_from_reference(const Orientation_Check& c, int k, const double m[3], double v[3])
{
    const int face_id = c.info->face_ids[k];
    const auto* face = feature_record<const GCO_Face>(c.slots, c.entity_count, face_id, GCO_FACE);
    // A reference that is no face (a datum plane) is its own surface.
    const int surface = face != nullptr ? face->surfid : face_id;
    double s[9] = {}, uv[2] = {0, 0};
    const double tol = PROJECTION_TOLERANCE_MM / (units_factor > 0 ? units_factor : 1.0);
    if (surface < 0 || surface >= c.entity_count ||
        project_point_to_surface(m, c.slots, surface, tol, NO_START, PERIODIC_WRAP, s, uv) != 0) {
        print_error_message("ERROR : calculating normal for surface %d\n", surface);
        return false;
    }
    const double d = distance3(m, s);
    for (int i = 0; i < 3; ++i) v[i] = d > 0 ? (m[i] - s[i]) / d : 0.0;
    if (feat_diags()) {
        print_debug_message("<FEAT> : Reference surface %d normal data :\n", surface);
        print_debug_message("<FEAT> : Normal Pt X : %f  Y : %f  Z : %f :\n", s[0], s[1], s[2]);
        print_debug_message("<FEAT> : Normal    X : %f  Y : %f  Z : %f :\n", v[0], v[1], v[2]);
    }
    return true;
}

// The feature face nearest to m (the first of equals) and its parameters there; NULL_TAG when
// none could be measured.
tag_t nearest_face(const Orientation_Check& c, const double m[3], double parm[2])
{
    tag_t nearest = NULL_TAG;
    double best = 0;
    for (const tag_t face : c.faces) {
        double p[2] = {0, 0}, point[3] = {0, 0, 0};
        if (report_uf_failure("Failure to ask face 1 point",
                              UF_MODL_ask_face_parm(face, m, p, point)) != 0)
            continue;
        const double d = distance3(m, point);
        if (nearest != NULL_TAG && d >= best) continue;
        nearest = face;
        best = d;
        parm[0] = p[0];
        parm[1] = p[1];
    }
    return nearest;
}

// The flip one edge gives; CHAMFER_FLIP_UNDECIDED when it has no nearest face.
int edge_flip(const Orientation_Check& c, int edge_id, const double m[3], const double v[3])
{
    double parm[2] = {0, 0};
    const tag_t face = nearest_face(c, m, parm);
    if (face == NULL_TAG) return CHAMFER_FLIP_UNDECIDED;
    double point[3], u1[3], v1[3], u2[3], v2[3], n[3] = {0, 0, 0}, radii[2];
    if (report_uf_failure("Failure to ask face properties",
                          UF_MODL_ask_face_props(face, parm, point, u1, v1, u2, v2, n, radii)) != 0)
        return CHAMFER_FLIP_UNDECIDED;
    const double dot = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    const int flip = std::fabs(std::fabs(dot) - 1.0) < PARALLEL_TOLERANCE ? CHAMFER_FLIP_CORRECT
                                                                          : CHAMFER_FLIP_SWAP;
    if (feat_diags()) {
        print_debug_message("<FEAT> : Edge %d Feature face %d normal data :\n", edge_id, face);
        print_debug_message("<FEAT> : Normal pt X : %f  Y : %f  Z : %f :\n", point[0], point[1],
                            point[2]);
        print_debug_message("<FEAT> : Normal    X : %f  Y : %f  Z : %f :\n", n[0], n[1], n[2]);
        print_debug_message("<FEAT> : Dot Product : %f  Flip : %d\n", dot, flip);
    }
    return flip;
}

// The chamfer's faces; 0 or the NX status.
int ask_feature_faces(Orientation_Check& c, tag_t feature)
{
    uf_list_p_t list = nullptr;
    int status =
        report_uf_failure("Failure to ask feature faces", UF_MODL_ask_feat_faces(feature, &list));
    int n = 0;
    if (status == 0)
        status = report_uf_failure("Failure to ask feature faces count",
                                   UF_MODL_ask_list_count(list, &n));
    for (int i = 0; status == 0 && i < n; ++i) {
        tag_t face = NULL_TAG;
        status = report_uf_failure("Failure to ask feature face tag",
                                   UF_MODL_ask_list_item(list, i, &face));
        if (status == 0) c.faces.push_back(face);
    }
    if (list != nullptr) UF_MODL_delete_list(&list);
    return status;
}

} // namespace

int check_chamfer_orientation_ug(GCO_Data* slots, int entity_count, int prim_id, int start,
                                 int length, int* flip)
{
    if (flip == nullptr) return -1;
    *flip = CHAMFER_FLIP_UNDECIDED;
    const auto* psol = feature_record<const GCO_Psol>(slots, entity_count, prim_id, GCO_PSOL);
    Orientation_Check c;
    c.slots = slots;
    c.entity_count = entity_count;
    c.info = psol != nullptr ? psol_feature_info(psol) : nullptr;
    if (c.info == nullptr || start < 0 || length < 0 || c.info->edge_ids == nullptr ||
        start + length > c.info->num_edges) {
        print_error_message("ERROR : no ribbon of %d edges from %d for chamfer %d to check\n",
                            length, start, prim_id);
        return -1;
    }
    if (c.info->face_ids == nullptr || c.info->num_faces < start + length) {
        *flip = CHAMFER_FLIP_CORRECT; // no reference face to check against
        return 0;
    }
    const int status = ask_feature_faces(c, static_cast<tag_t>(slots[prim_id].tg_id));
    if (status != 0) return status;
    for (int i = 0; i < length; ++i) {
        const int k = start + i;
        double m[3], v[3];
        if (!edge_mid_point(c, k, m)) return -1;
        if (!away_from_reference(c, k, m, v)) return -1;
        if (const int f = edge_flip(c, c.info->edge_ids[k], m, v); f != CHAMFER_FLIP_UNDECIDED)
            *flip = f;
    }
    return 0;
}
