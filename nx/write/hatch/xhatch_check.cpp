// The comparison of an NX crosshatch with the hatch's own lines: enough lines to compare, about
// as many segments as lines, and the two centres of gravity within a fraction of the hatch
// distance (or the NX one inside a box about the other).
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "maths/vecmath.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/hatch/xhatch_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "runtime/messages.h"

namespace {

// The defaults of the check's settings.
constexpr double DEFAULT_MIN_LINE_LEN = 0.01;
constexpr int DEFAULT_MIN_LINES = 5;
constexpr double DEFAULT_OFFSET_TOL = 0.5;
constexpr double DEFAULT_BOX_LENGTH = 0.5;
constexpr double DEFAULT_NLINE_DIFF_FAC = 0.15;
constexpr int LINE_MASK[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};

// The settings of one check, read once; the qex ones only with qex on.
struct Check_Settings {
    bool qex = false;
    double min_line_len = DEFAULT_MIN_LINE_LEN;
    int min_lines = DEFAULT_MIN_LINES;
    double offset_tol = DEFAULT_OFFSET_TOL;
    double box_length = DEFAULT_BOX_LENGTH;
    bool nline_diff_set = false;
    double nline_diff_fac = DEFAULT_NLINE_DIFF_FAC;
    bool ignore_tol = false;
};

Check_Settings check_settings()
{
    const Nx_Write_Environment& env = nx_write_environment;
    Check_Settings s;
    s.qex = nx_write_settings.qex != 0;
    if (!s.qex) return s;
    double v = 0;
    if (text_setting_number(env.xhat_min_line_len, &v)) s.min_line_len = v;
    if (text_setting_number(env.xhat_min_lines, &v)) s.min_lines = static_cast<int>(v);
    if (text_setting_number(env.xhat_offset_tol, &v)) s.offset_tol = v;
    if (text_setting_number(env.xhat_box_length, &v)) s.box_length = v;
    s.nline_diff_set = text_setting_number(env.xhat_nline_diff_fac, &v);
    if (s.nline_diff_set) s.nline_diff_fac = v;
    s.ignore_tol = env.ignore_xhat_tol;
    return s;
}

struct Flat_Line {
    double a[2], b[2];
    double length() const { return std::hypot(b[0] - a[0], b[1] - a[1]); }
};

// Channels of the check's lines: the ones that say a value or a verdict whenever the debug
// channel is on, the others only with KWL_DEBUG.
#define CHECK_TRACE(...)                                                                           \
    (xhatch_debug() ? static_cast<void>(print_debug_message(__VA_ARGS__)) : static_cast<void>(0))

// The hatch lines in the plane NX hatches in: a model hatch's turned by its orientation, the
// axis both ends of the first line have 0 on dropped. False when there is no such axis.
bool lines_in_plane(Xhatch_Line** copy, int n, const Xhatch_Orient* orient, const double* offset,
                    std::vector<Flat_Line>& out)
{
    int drop = -1;
    out.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const Xhatch_Line zero{{0, 0}, {0, 0}};
        const Xhatch_Line& l = copy[k] != nullptr ? *copy[k] : zero;
        if (orient == nullptr) {
            out[k] = {{l.start.x - offset[0], l.start.y - offset[1]},
                      {l.end.x - offset[0], l.end.y - offset[1]}};
            continue;
        }
        Vec3 s, e;
        mat3_apply(orient->matrix, Vec3{l.start.x, l.start.y, 0}, &s);
        mat3_apply(orient->matrix, Vec3{l.end.x, l.end.y, 0}, &e);
        for (int axis = 0; k == 0 && axis < 3 && drop < 0; ++axis)
            if (s[axis] == 0.0 && e[axis] == 0.0) drop = axis;
        if (drop < 0) {
            print_warn_message("<Warning> - Unable to find XY plane for model xhatch line "
                               "create\n");
            return false;
        }
        if (k == 0) CHECK_TRACE("<INFO> - XY plane for model xhatch line = %d\n", drop);
        const int u = drop == 0 ? 1 : 0, v = drop == 2 ? 1 : 2;
        out[k] = {{s[u], s[v]}, {e[u], e[v]}};
    }
    return true;
}

// The ZID side: the centre of gravity of the lines longer than the minimum. False when none is.
bool zid_centre(const std::vector<Flat_Line>& lines, double min_len, double centre[2])
{
    double sum[2] = {0, 0};
    int used = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const double length = lines[k].length();
        if (length <= min_len) {
            CHECK_TRACE("<DIM_INFO> - skipping xhatch line %d (length = %f) in C of G checking\n",
                        static_cast<int>(k), length);
            continue;
        }
        for (int i = 0; i < 2; ++i) sum[i] += (lines[k].a[i] + lines[k].b[i]) / 2;
        ++used;
    }
    if (used == 0) return false;
    for (int i = 0; i < 2; ++i) centre[i] = sum[i] / used;
    return true;
}

// Enough lines to compare: 1 when there are, else the check's result.
int enough_lines(const Check_Settings& s, int n, int boundaries)
{
    const bool refuse = nx_write_environment.no_xhat_if_min_line;
    if (n < s.min_lines) {
        print_debug_message("<DIM_INFO> - Insufficient Xhatch lines (%d) to perform C of G "
                            "check\n",
                            n);
        return refuse ? -1 : 0;
    }
    if (boundaries > 0 && n / boundaries < s.min_lines) {
        print_debug_message("<DIM_INFO> - Insufficient Xhatch lines (%d) to perform C of G check "
                            "across %d boundaries\n",
                            n, boundaries);
        return s.qex && refuse ? -1 : 0;
    }
    return 1;
}

// The NX hatch's segments counted, or read with their ends summed; an NX status when a
// segment cannot be read.
int nx_segments(tag_t hatch, int* count, double sum[2], bool read)
{
    int cycle = 0, status = 0;
    *count = 0;
    do {
        int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
        double origin[3] = {0, 0, 0}, radius_angle = 0;
        status = UF_DRF_ask_ann_data(&hatch, LINE_MASK, &cycle, data, &type, &form, &segments,
                                     origin, &radius_angle);
        if (status != 0) return status;
        if (cycle == 0 || type != NX_ANN_TYPE_LINE) continue;
        for (int k = 1; read && k <= segments; ++k) {
            double a[2], b[2];
            status = UF_DRF_ask_ann_line_seg_ends(k, data, a, b);
            if (status != 0) return status;
            CHECK_TRACE("<DIM_INFO> - Seg end points = (%f,%f), (%f,%f)\n", a[0], a[1], b[0], b[1]);
            for (int i = 0; i < 2; ++i) sum[i] += (a[i] + b[i]) / 2;
        }
        *count += segments;
    } while (cycle != 0);
    return 0;
}

void report_abort()
{
    print_debug_message("<DIM_INFO> - Xhatch creation aborted - Assorted Parts will be created\n");
}

// About as many NX segments as hatch lines; -1 when they differ too much.
int compare_counts(const Check_Settings& s, int zid, int nx)
{
    const double difference = std::abs(nx - zid);
    if (s.nline_diff_set && difference > s.nline_diff_fac * zid) {
        print_debug_message("<DIM_INFO> - Error - Xhatch inconsistency\n");
        print_debug_message("<DIM_INFO> - Original nlines in xhatch = %d, New nlines = %d\n", zid,
                            nx);
        report_abort();
        return -1;
    }
    // Without segments there is no centre to compare: never a pass.
    if (nx == 0) {
        CHECK_TRACE("<DIM_INFO> - Error - Xhatch inconsistency (no lines created)\n");
        CHECK_TRACE("<DIM_INFO> - Original nlines in xhatch = %d, New nlines = %d\n", zid, nx);
        return -1;
    }
    if (!s.nline_diff_set && difference > DEFAULT_NLINE_DIFF_FAC * zid) {
        print_debug_message("<DIM_INFO> - Potential Xhatch problem\n");
        print_debug_message("<DIM_INFO> - Original nlines in xhatch = %d, New nlines = %d\n", zid,
                            nx);
    }
    return 0;
}

// The two centres: within t of each other, or the NX one inside the box of half size b.
int compare_centres(const Check_Settings& s, const double zid[2], const double nx[2], double t,
                    double b)
{
    if (std::hypot(nx[0] - zid[0], nx[1] - zid[1]) <= t || s.ignore_tol) return 0;
    if (b >= t) {
        print_debug_message("<DIM_INFO> - Box limits (%f %f) (%f %f)\n", zid[0] - b, zid[1] - b,
                            zid[0] + b, zid[1] + b);
        if (std::abs(nx[0] - zid[0]) < b && std::abs(nx[1] - zid[1]) < b) {
            CHECK_TRACE("<DIM_INFO> - C of G within box limits\n");
            return 0;
        }
    }
    print_debug_message("<DIM_INFO> - Error - Centre of Xhatch inconsistency\n");
    report_abort();
    return -1;
}

// The drawing corner a drawing hatch's NX objects were moved by.
void drawing_offset(GCO_Data* slots, int num_ents, int id, double offset[2])
{
    offset[0] = offset[1] = 0;
    const GCO_Header* h = slots[id].header;
    if (h->realm == GCO_REALM_MODEL) return;
    int number = h->realm_id;
    if (h->realm != GCO_REALM_DRAWING) {
        number = -1;
        for (int k = 0; k < num_ents && number < 0; ++k) {
            const auto* v = slot_record<GCO_View>(slots, num_ents, k, GCO_VIEW);
            if (v == nullptr || v->number != h->realm_id) continue;
            for (int d = 0; d < num_ents; ++d)
                if (slot_record<GCO_Drawing>(slots, num_ents, d, GCO_DRAWING) != nullptr &&
                    slots[d].he_id == v->drawing_id)
                    number = static_cast<const GCO_Drawing*>(slots[d].entity)->number;
        }
    }
    for (int k = 0; k < num_ents; ++k) {
        const auto* d = slot_record<GCO_Drawing>(slots, num_ents, k, GCO_DRAWING);
        if (d == nullptr || d->number != number) continue;
        offset[0] = d->extents.min_extent.x;
        offset[1] = d->extents.min_extent.y;
        return;
    }
}

// The ZID side of the check on the copied lines; 1 when the NX side is to be compared, else the
// result.
int zid_side(const Check_Settings& s, const GCO_Xhatch* x, const std::vector<Flat_Line>& lines,
             double centre[2], double* t, double* b)
{
    double longest = 0;
    for (const Flat_Line& l : lines) longest = std::max(longest, l.length());
    const double min_len = longest * s.min_line_len;
    print_debug_message("<DIM_INFO> - Max Xhatch line length = %f, Min len = %f\n", longest,
                        min_len);
    const int enough = enough_lines(s, x->nlines, x->nbnds);
    if (enough != 1) return enough;
    if (!zid_centre(lines, min_len, centre)) {
        print_debug_message("<DIM_INFO> - Unable to calc C of G of Xhatch - Min line length = "
                            "%f\n",
                            min_len);
        return 0;
    }
    *t = x->offset * s.offset_tol;
    *b = lines[lines.size() / 2].length() * s.box_length;
    return 1;
}

} // namespace

Xhatch_Line** copy_xhatch_lines(int count, Xhatch_Line* const* lines)
{
    if (count <= 0 || lines == nullptr) return nullptr;
    auto** table =
        static_cast<Xhatch_Line**>(std::calloc(static_cast<size_t>(count), sizeof(Xhatch_Line*)));
    if (table == nullptr) return nullptr;
    for (int k = 0; k < count; ++k) {
        if (lines[k] == nullptr) continue;
        table[k] = static_cast<Xhatch_Line*>(std::malloc(sizeof(Xhatch_Line)));
        if (table[k] == nullptr) {
            free_xhatch_lines(count, table);
            return nullptr;
        }
        *table[k] = *lines[k];
    }
    return table;
}

void free_xhatch_lines(int count, Xhatch_Line** table)
{
    if (table == nullptr) return;
    for (int k = 0; k < count; ++k) std::free(table[k]);
    std::free(table);
}

int check_xhatch_lines_ug(GCO_Data* slots, int num_ents, int id, tag_t crosshatch)
{
    const auto* x = slot_record<GCO_Xhatch>(slots, num_ents, id, GCO_XHATCH);
    if (x == nullptr || x->nlines <= 0 || x->lines == nullptr) {
        CHECK_TRACE("<INFO> - No lines in original xhatch\n");
        return -1;
    }
    const Check_Settings s = check_settings();
    Xhatch_Line** copy = copy_xhatch_lines(x->nlines, x->lines);
    if (copy == nullptr) {
        print_error_message("<Error> - malloc'ing xhatch lines\n");
        return -1;
    }
    Xhatch_Orient orient;
    const bool oriented =
        slots[id].header->realm == GCO_REALM_MODEL && xhatch_model_orient(slots, id, &orient);
    double offset[2];
    drawing_offset(slots, num_ents, id, offset);
    std::vector<Flat_Line> lines;
    const bool in_plane =
        lines_in_plane(copy, x->nlines, oriented ? &orient : nullptr, offset, lines);
    free_xhatch_lines(x->nlines, copy);
    if (!in_plane) return -1;
    double zid[2] = {0, 0}, t = 0, b = 0;
    const int zid_result = zid_side(s, x, lines, zid, &t, &b);
    if (zid_result != 1) return zid_result;
    int count = 0;
    double sum[2] = {0, 0};
    int status = nx_segments(crosshatch, &count, sum, false);
    if (status != 0) return status;
    if (compare_counts(s, x->nlines, count) != 0) return -1;
    sum[0] = sum[1] = 0;
    status = nx_segments(crosshatch, &count, sum, true);
    if (status != 0) return status;
    if (count == 0) return -1;
    const double nx[2] = {sum[0] / count, sum[1] / count};
    return compare_centres(s, zid, nx, t, b);
}
