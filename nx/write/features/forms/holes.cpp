// Holes: simple, countersunk, counterbored, and counterbored over a countersunk hole (two holes,
// the second on a datum plane at the counterbore's floor). A through hole ends on the first of
// its faces found in the body other than the one it sits on, or runs 5000 mm deep.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/feature_records.h"
#include "nx/write/features/face_searches.h"
#include "nx/write/features/form_features.h"
#include "nx/write/features/forms/placed_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

enum Hole_Text {
    HL_DIAMETER,
    HL_DEPTH,
    HL_TIP,
    HL_CSINK_DIAMETER,
    HL_CBORE_DIAMETER,
    HL_CBORE_DEPTH,
    HL_CSINK_ANGLE,
    HL_N
};
using Hole_Texts = Dimension_Texts<HL_N>;

// Room for a depth printed with "%f".
constexpr size_t DEPTH_TEXT_SIZE = 64;

const char* const ADD_HOLE = "Failure to add hole to body";
const char* const HOLE_PLANE = "Failure to create hole datum plane";

// What a hole is cut with.
struct Hole_Setting {
    Placed_Frame frame;
    tag_t placement = NULL_TAG;
    tag_t through = NULL_TAG;
};

// The first selected face other than the placement face. 0 (none found is no failure: the
// search's own failure is reported by it and leaves the hole without one), or the status of the
// list's count or item, which ends the hole.
int find_through_face(const Placed_Job& job, tag_t placement_face, tag_t* through)
{
    *through = NULL_TAG;
    uf_list_p_t faces = nullptr;
    if (select_feature_faces_ug(job.slots, job.entity_count, job.prim_id, job.body, &faces) != 0 ||
        faces == nullptr)
        return 0;
    int count = 0;
    int status =
        report_uf_failure("Failure to ask body face count", UF_MODL_ask_list_count(faces, &count));
    if (status == 0 && placed_diags())
        print_debug_message("<FEAT> : No. of faces in body = %d\n", count);
    for (int i = 0; status == 0 && i < count; ++i) {
        tag_t face = NULL_TAG;
        status = report_uf_failure("Failure to ask body face list item",
                                   UF_MODL_ask_list_item(faces, i, &face));
        if (status != 0 || face == placement_face) continue;
        *through = face;
        if (placed_diags())
            print_debug_message("<FEAT> : Through face found tag = %d\n", static_cast<int>(face));
        break;
    }
    UF_MODL_delete_list(&faces);
    if (status != 0) *through = NULL_TAG;
    return status;
}

// The record's texts; a through hole with nothing to end on runs THROUGH_HOLE_DEPTH_MM deep in
// model units, its text that value printed with "%f".
bool make_hole_texts(const GCO_Phole& h, bool deep, Hole_Texts& t)
{
    t.make(HL_DIAMETER, h.diameter_exp, h.diameter);
    if (deep) {
        const double depth = THROUGH_HOLE_DEPTH_MM / units_factor;
        char text[DEPTH_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%f", depth);
        t.make(HL_DEPTH, text, depth);
    } else {
        t.make(HL_DEPTH, h.depth_exp, h.depth);
    }
    t.make(HL_TIP, h.tip_angle_exp, h.tip_angle);
    t.make(HL_CSINK_DIAMETER, h.csunk_diameter_exp, h.csunk_diameter);
    t.make(HL_CBORE_DIAMETER, h.cbore_diameter_exp, h.cbore_diameter);
    t.make(HL_CBORE_DEPTH, h.cbore_depth_exp, h.cbore_depth);
    t.make(HL_CSINK_ANGLE, h.csunk_angle_exp, h.csunk_angle);
    return t.complete;
}

int counterbored_hole(Hole_Setting& s, const Hole_Texts& t, tag_t* made)
{
    Placed_Frame& f = s.frame;
    return UF_MODL_create_c_bore_hole(f.location, f.direction, t[HL_DIAMETER], t[HL_DEPTH],
                                      t[HL_CBORE_DIAMETER], t[HL_CBORE_DEPTH], t[HL_TIP],
                                      s.placement, s.through, made);
}

int countersunk_hole(Hole_Setting& s, const Hole_Texts& t, tag_t* made)
{
    Placed_Frame& f = s.frame;
    return UF_MODL_create_c_sunk_hole(f.location, f.direction, t[HL_DIAMETER], t[HL_DEPTH],
                                      t[HL_CSINK_DIAMETER], t[HL_CSINK_ANGLE], t[HL_TIP],
                                      s.placement, s.through, made);
}

int one_hole(int subtype, Hole_Setting& s, const Hole_Texts& t, tag_t* made)
{
    Placed_Frame& f = s.frame;
    switch (subtype) {
    case HOLE_COUNTERSUNK: return countersunk_hole(s, t, made);
    case HOLE_COUNTERBORED: return counterbored_hole(s, t, made);
    default:
        return UF_MODL_create_simple_hole(f.location, f.direction, t[HL_DIAMETER], t[HL_DEPTH],
                                          t[HL_TIP], s.placement, s.through, made);
    }
}

// The name of the expression a dimension text defines or names: its text before the first "=".
std::string expression_name(const char* text)
{
    const char* equals = std::strchr(text, '=');
    return equals != nullptr ? std::string(text, equals) : std::string(text);
}

// The countersunk hole's depth, the whole depth less the counterbore's, as an expression of the
// two NX was given.
char* remaining_depth_text(const Hole_Texts& t)
{
    const std::string text =
        "(" + expression_name(t[HL_DEPTH]) + ")-(" + expression_name(t[HL_CBORE_DEPTH]) + ")";
    return strdup(text.c_str());
}

// The point the counterbore's floor leaves for the countersunk hole: depth along the unit axis.
void floor_point(const Placed_Frame& f, double depth, double point[3])
{
    const double length =
        std::sqrt(f.direction[0] * f.direction[0] + f.direction[1] * f.direction[1] +
                  f.direction[2] * f.direction[2]);
    const double scale = length > 0 ? depth / length : 0;
    for (int i = 0; i < 3; ++i) point[i] = f.location[i] + scale * f.direction[i];
}

// Subtype 4: the counterbored hole, then the countersunk hole below it on a datum plane at its
// floor. The countersunk hole's status and tag, unless it was made and the counterbore failed:
// then the counterbore's failure (the tag still the countersunk hole's).
int counterbored_over_countersunk(const GCO_Phole& h, Hole_Setting& s, Hole_Texts& t, tag_t* made)
{
    tag_t bore = NULL_TAG;
    const int bore_status = report_uf_failure(ADD_HOLE, counterbored_hole(s, t, &bore));
    Hole_Setting below = s;
    floor_point(s.frame, h.cbore_depth, below.frame.location);
    below.placement = make_datum_plane(HOLE_PLANE, below.frame.location, s.frame.direction);
    if (placed_diags())
        print_debug_message("<FEAT> : Counter_bore_sink placement datum plane tag = %d\n",
                            static_cast<int>(below.placement));
    t.take(HL_DEPTH, remaining_depth_text(t));
    t.make(HL_DIAMETER, h.diameter_exp, h.diameter);
    t.make(HL_TIP, h.tip_angle_exp, h.tip_angle);
    if (!t.complete) {
        *made = bore_status == 0 ? bore : NULL_TAG;
        return -1;
    }
    tag_t sunk = NULL_TAG;
    const int sunk_status = report_uf_failure(ADD_HOLE, countersunk_hole(below, t, &sunk));
    if (sunk_status != 0) {
        *made = bore_status == 0 ? bore : NULL_TAG;
        return sunk_status;
    }
    *made = sunk;
    return bore_status;
}

} // namespace

int create_hole_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                           tag_t* feature)
{
    if (feature == nullptr) return -1;
    *feature = NULL_TAG;
    Placed_Job job{slots, entity_count, prim_id, body, PLACED_HOLE};
    const auto* hole = static_cast<const GCO_Phole*>(placed_record(job, PSOL_HOLE));
    if (hole == nullptr) return -1;
    Hole_Setting s;
    s.frame = placed_frame(*hole->feature_info);
    Placement place;
    int status = find_placement(job, s.frame, &place);
    if (status != 0) return status;
    if (hole->through_flag == PLACED_THROUGH) {
        status = find_through_face(job, place.face, &s.through);
        if (status != 0) return status;
    }
    s.placement = place.placement;
    Hole_Texts t;
    if (!make_hole_texts(*hole, hole->through_flag == PLACED_THROUGH && s.through == NULL_TAG, t))
        return -1;
    tag_t made = NULL_TAG;
    if (hole->phole_type == HOLE_COUNTERBORED_OVER_COUNTERSUNK) {
        status = counterbored_over_countersunk(*hole, s, t, &made);
        *feature = made;
        return status;
    }
    status = one_hole(hole->phole_type, s, t, &made);
    return finish_placed(job, status, made, feature);
}
