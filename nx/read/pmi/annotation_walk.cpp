// The annotation data walk: where the annotation lies (its plane origin, or a 2D dimension's own
// origin), then each line, arc, text and arrow of NX's annotation data handed to the reader of
// its kind; a PMI annotation's text component strings stand in for NX's text lines.
#include "nx/read/pmi/annotation_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "addin/options/addin_settings.h"
#include "nx/read/pmi/annotation_graphics.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

// A dimension whose origin lies further than this off its plane is a 3D one.
constexpr double PLANE_DEPTH_TOLERANCE = 0.00001;

// The known flag decides whether read_text overrides the depth of the text entries. With it false,
// o may still hold an asked origin, but nothing is taken from it.
struct Walk_Origin {
    double o[3] = {0, 0, 0};
    bool known = false;
};

bool traces()
{
    return nx_reader_environment.debug;
}

// A 2D dimension: its own origin in modelling display; none known in drawing display.
void dimension_origin(tag_t tag, Walk_Origin* w)
{
    int state = 0;
    if (report_uf_failure("UF_DRAW_ask_display_state", UF_DRAW_ask_display_state(&state)) != 0)
        return;
    if (traces()) print_debug_message("<INFO> ; display state = '%d'\n", state);
    // In any other display state, or when the state cannot be had, the origin stays unknown and
    // texts keep the depth NX gives them.
    if (state != NX_DISPLAY_STATE_MODELLING) return;
    // Set before the query, so a failure below still leaves a known origin: the one walk_origin
    // has already asked for, or zeros if that call failed too.
    w->known = true;
    int type = 0;
    double origin[3] = {0, 0, 0};
    UF_DRF_dimension_info_t* info = nullptr;
    if (report_uf_failure("UF_DRF_ask_dim_info", UF_DRF_ask_dim_info(tag, &type, origin, &info)) !=
        0)
        return;
    std::copy_n(origin, 3, w->o);
    UF_DRF_free_dimension(&info);
}

// Decides between the plane origin and the dimension's own. A dimension whose asked origin has z =
// 0.5 is over the tolerance and is treated like an annotation; one with z = 0.000001 stays 2D. If
// the origin cannot be asked, the dimension counts as 2D.
Walk_Origin walk_origin(tag_t tag, int mode)
{
    Walk_Origin w;
    bool three_d = false;
    if (mode == NX_DIM2_MODE_DIMENSION) {
        double asked[3] = {0, 0, 0};
        if (UF_DRF_ask_origin(tag, asked) == 0) {
            std::copy_n(asked, 3, w.o);
            three_d = std::fabs(asked[2]) > PLANE_DEPTH_TOLERANCE;
        }
    }
    if (mode != NX_DIM2_MODE_DIMENSION || three_d) {
        dr_ug_dim2_annotation_plane_origin(tag, w.o, traces());
        w.known = true;
        return w;
    }
    dimension_origin(tag, &w);
    return w;
}

// One entry of the walk as NX gives it.
struct Ann_Entry {
    // The data array identifies the entry to NX; the readers pass it back to ask for the entry's
    // lines, segments or arrow details.
    int data[NX_ANN_DATA_SIZE] = {};
    int type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    double radius_angle = 0;
};

void list_entry(tag_t tag, int index, const Ann_Entry& e)
{
    list_ann_entry(tag, index, e.type, e.form, e.segments, e.origin, e.radius_angle);
}

void trace_arrow(const Ann_Entry& e)
{
    int type = 0, filled = 0;
    double origin[2] = {0, 0}, angle = 0, included = 0, height = 0, length = 0;
    // This query serves the trace alone. When it fails, the arrow is still added to the record
    // from the entry's own values.
    if (report_uf_failure("UF_DRF_ask_arrow_data",
                          UF_DRF_ask_arrow_data(e.data, &type, &filled, origin, &angle, &included,
                                                &height, &length)) != 0)
        return;
    print_debug_message("<INFO> - Arrow inst %d - type = %d, filled = %d\n",
                        e.data[NX_ANN_DATA_ARROW_NUMBER], type, filled);
    print_debug_message("<INFO> - origin = (%f %f), angle %f, include_angle = %f\n", origin[0],
                        origin[1], angle, included);
    print_debug_message("<INFO> - height %f, length = %f\n", height, length);
}

// What stays the same through one walk, plus the running text count. The pointers are borrowed
// from the caller, and nothing here is freed with the walk.
struct Walk {
    tag_t tag;
    int mode;
    GCO_Dimension2* record;
    const int* mpi;
    const double* mpr;
    double* value;
    Walk_Origin origin;
    int texts = 0; // text entries so far
};

void read_text(Walk* w, Ann_Entry& e)
{
    // Just the depth is replaced; x and y remain the entry's own, so several texts of one
    // annotation keep their places in the plane.
    if (w->origin.known) e.origin[2] = w->origin.o[2];
    char** strings = nullptr;
    // The count goes up even when a component has no strings, which keeps the third text entry
    // paired with component 2 whatever the earlier ones gave.
    const int count = get_annotation_text_component_data(w->tag, w->texts++, &strings);
    if (count > 0)
        dr_ug_dim2_text(w->record, w->mode, w->tag, e.data, strings, count, e.form, e.origin,
                        w->value);
    else
        dr_ug_dim2_text(w->record, w->mode, w->tag, e.data, nullptr, e.segments, e.form, e.origin,
                        w->value);
    // The strings can go at once, because dr_ug_dim2_text copies each line before parsing it.
    if (count > 0) free_annotation_text_strings(&strings, count);
}

void read_entry(Walk* w, Ann_Entry& e)
{
    switch (e.type) {
    case NX_ANN_TYPE_LINE:
        dr_ug_dim2_line_segs(w->record, e.data, e.form, e.segments, w->mpi, w->mpr);
        break;
    case NX_ANN_TYPE_ARC:
        dr_ug_dim2_arc_segs(w->record, e.data, e.segments, e.origin, e.radius_angle, w->mpi,
                            w->mpr);
        break;
    case NX_ANN_TYPE_TEXT: read_text(w, e); break;
    case NX_ANN_TYPE_ARROW:
        if (traces()) trace_arrow(e);
        dr_ug_dim2_arrow(w->record, e.form, e.origin, e.radius_angle, w->mpi, w->mpr);
        break;
    // Entries of other types are passed over and the walk goes on.
    default: break;
    }
}

} // namespace

void list_ann_entry(tag_t tag, int index, int type, int form, int segments, const double origin[3],
                    double radius_angle)
{
    char head[32];
    if (index == 0)
        std::snprintf(head, sizeof head, "Dimension %d", static_cast<int>(tag));
    else
        std::snprintf(head, sizeof head, ".............");
    print_info_message("%s Part %d Type %d Modifier %d Nsegs %d\n", head, index, type, form,
                       segments);
    print_info_message(".............Origin X = %.6g, Y = %.6g, Z = %.6g, Angle = %.6g\n",
                       origin[0], origin[1], origin[2], radius_angle);
}

// The origin is settled first, as the text entries need its depth. The value is zeroed before the
// loop so that a walk without a value text leaves 0 rather than an old number.
void dr_ug_dim2_origin(tag_t tag, int mode, GCO_Dimension2* dimension2,
                       const int mask[NX_ANN_MASK_SIZE], const int* mpi, const double* mpr,
                       double* value)
{
    if (dimension2 == nullptr || mask == nullptr) return;
    Walk w{tag, mode, dimension2, mpi, mpr, value, walk_origin(tag, mode)};
    if (value != nullptr) *value = 0.0;
    const bool diags = addin_options.run.rddim_diags != 0;
    // Zero asks NX for the first entry. NX keeps its place in this variable between calls and sets
    // it back to zero when no entries remain.
    int cycle = 0;
    for (int index = 0;; ++index) {
        // A new entry on each turn keeps fields NX does not fill from carrying over from the
        // previous one.
        Ann_Entry e;
        const int status = UF_DRF_ask_ann_data(&tag, mask, &cycle, e.data, &e.type, &e.form,
                                               &e.segments, e.origin, &e.radius_angle);
        // Checked before the entry is used, since a call that ends the cycle brings no entry. A
        // failure also ends the walk, and what was read before it stays in the record.
        if (report_uf_failure("UF_DRF_ask_ann_data", status) != 0 || cycle == 0) break;
        if (diags) list_entry(tag, index, e);
        read_entry(&w, e);
    }
}
