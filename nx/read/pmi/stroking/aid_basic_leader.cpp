// The basic leader of a stroked drafting aid.
#include "nx/read/pmi/stroking/aid_basic_leader.h"

#include <algorithm>

#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/stroking/aid_reorient.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/messages.h"

namespace {

// Side of the box the leader meets (add_dim2_leader_to_text_box): its left edge, its right.
constexpr int SIDE_LEFT = 1;
constexpr int SIDE_RIGHT = 2;

struct Leader_Box {
    int flag = 0; // box holds the text box
    double box[TEXT_BOX_VALUES] = {};
};

// p' = M.p, M nine doubles by rows.
void apply(const double m[9], const double p[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2];
}

// The point of the aid's first association; false when NX gives none.
bool association_point(tag_t tag, double point[3])
{
    int count = 0;
    UF_DRF_assoc_data_t* data = nullptr;
    const int status = UF_DRF_ask_associativity_data(tag, &count, &data);
    report_uf_failure("calling UF_DRF_ask_associativity_data", status);
    const bool found = status == 0 && count > 0 && data != nullptr;
    if (found) {
        print_debug_message("INFO : num leaders = %d\n", count);
        std::copy_n(data[0].assoc_point, 3, point);
    }
    UF_free(data);
    return found;
}

bool has_leader_graphic(const GCO_Dimension2* record)
{
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(record, &leaders, &frames, &lines, &others);
    return leaders > 0;
}

// A balloon's circle (its last stroked arc): the square round it.
bool balloon_square(const GCO_Dimension2* record, double box[TEXT_BOX_VALUES])
{
    if (record->dim_type != DIM2_KIND_BALLOON || record->graphics == nullptr) return false;
    for (int g = record->ngraphics - 1; g >= 0; --g) {
        const GCO_Dim2_Graphics* e = record->graphics[g];
        if (e == nullptr || e->type != DIM2_ROLE_RENDER_TEXT || e->sub_type != DIM2_GEOM_ARC)
            continue;
        const Dim2_Arc& a = e->dim_graphics.dim_arc;
        const double x0 = a.origin.x - a.radius, x1 = a.origin.x + a.radius;
        const double y0 = a.origin.y - a.radius, y1 = a.origin.y + a.radius;
        const double square[TEXT_BOX_VALUES] = {x0, y0, x1, y0, x0, y1, x1, y1};
        std::copy_n(square, TEXT_BOX_VALUES, box);
        return true;
    }
    return false;
}

// A reoriented aid: the box the reorientation stored, already in the view-facing plane (carrying
// it through the aid's plane again would turn it twice), or a balloon's square.
Leader_Box reoriented_box(const Aid_Basic_Leader_Input& in, const GCO_Dimension2* record)
{
    Leader_Box b;
    const Aid_Reorient_State& s = *in.view;
    if (!s.extents_flag) return b;
    b.flag = 1;
    if (balloon_square(record, b.box)) return b;
    double depth[3], corner[3], model[3], old[3];
    apply(s.v, in.origin, depth);
    corner[0] = s.text_box[0], corner[1] = s.text_box[1], corner[2] = depth[2];
    apply(s.v_t, corner, model);
    apply(s.a, model, old);
    print_debug_message("INFO : (old) dim_extents [0], [1] = %f %f\n", old[0], old[1]);
    std::copy_n(s.text_box, TEXT_BOX_VALUES, b.box);
    print_debug_message("INFO : (New) dim_extents [0], [1] = %f %f\n", b.box[0], b.box[1]);
    return b;
}

// An aid in its own plane: the box NX lays its texts out in, or a balloon's square.
Leader_Box plane_box(const Aid_Basic_Leader_Input& in, const GCO_Dimension2* record)
{
    Leader_Box b;
    if (get_annotation_extenst(in.tag, record, b.box) == 0) b.flag = 1;
    if (balloon_square(record, b.box)) b.flag = 1;
    return b;
}

// The leader side; a reoriented aid flipped in X takes the side the point lies on in the view.
int leader_side(const Aid_Basic_Leader_Input& in, const double box[TEXT_BOX_VALUES],
                const double point[3])
{
    if (in.view == nullptr || !in.view->reorient || !in.view->x_flip) return in.leader_side;
    double q[3];
    apply(in.view->v, point, q);
    const double xmin = std::min({box[0], box[2], box[4], box[6]});
    if (xmin > q[0]) return SIDE_LEFT;
    if (q[0] > box[2]) return SIDE_RIGHT;
    return in.leader_side;
}

} // namespace

int add_stroked_aid_basic_leader(const Aid_Basic_Leader_Input& in, GCO_Dimension2* record)
{
    if (record == nullptr || in.slots == nullptr || in.aid_slot < 0) return -1;
    double point[3] = {0, 0, 0};
    if (!association_point(in.tag, point) || has_leader_graphic(record)) return 0;
    const bool reoriented = in.view != nullptr && in.view->reorient;
    const Leader_Box b = reoriented ? reoriented_box(in, record) : plane_box(in, record);
    if (in.geometric) return 0;
    int rc = 0;
    if (b.flag) {
        print_debug_message("INFO : Creating basic leader using extents\n");
        rc = add_dim2_leader_to_text_box(record, point, in.stub_size, in.arrow_size, in.line_font,
                                         leader_side(in, b.box, point), b.box, in.slots,
                                         in.aid_slot);
    } else {
        print_debug_message("INFO : Creating basic leader\n");
        rc = add_dim2_leader_to_text_origin(record, point, in.stub_size, in.arrow_size,
                                            in.line_font, in.slots, in.aid_slot);
    }
    return rc == 0 ? 0 : -1;
}
