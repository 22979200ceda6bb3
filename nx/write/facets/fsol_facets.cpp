/*
 * Adds triangles to an NX facet model and reports what goes wrong on the way. A writer creates the
 * model in the displayed part, adds facets through buffers, then finishes the model, which
 * rebuilds the adjacencies and closes the edits. A CGR strip or fan is checked as a whole and only
 * then cut into triangles, so the copying code can index the points without checks of its own.
 * Failures go to the error channel and set the shared write status, which nothing here resets, so
 * one bad facet marks the write as failed even when later ones succeed.
 */
#include "nx/write/facets/fsol_facets.h"

#include <cstdio>
#include <utility>

#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* NO_UF_MESSAGE = "Unable to obtain UF error message";
// The index lines of a strip break after each position ending in this digit.
constexpr int INDEX_LINE_BREAK_DIGIT = 9;
constexpr int INDEX_LINE_BASE = 10;
constexpr int NAME_BUFFER = 32;

bool poly_diags()
{
    return nx_write_settings.poly_diags == NX_POLY_DIAGS_ON;
}

void failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

void print_code_line(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    // The condition runs before a branch is chosen, so the buffer is read only after NX has filled
    // it; otherwise the fixed text stands in.
    print_error_message("Error code %d, %s\n", status,
                        UF_get_fail_message(status, message) == 0 ? message : NO_UF_MESSAGE);
}

} // namespace

tag_t create_facet_model_ug()
{
    const tag_t part = UF_PART_ask_display_part();
    if (part == NULL_TAG) {
        print_error_message("Error part tag not obtained for facetted solid\n");
        failed();
        return NULL_TAG;
    }
    tag_t model = NULL_TAG;
    const int status = UF_FACET_create_model(part, &model);
    // A zero status without a tag is a failure too; the code line then shows code 0.
    if (status != 0 || model == NULL_TAG) {
        print_error_message("Error creating facetted solid in Unigraphics\n");
        print_code_line(status);
        failed();
        return NULL_TAG;
    }
    return model;
}

void finish_facet_model_ug(tag_t model)
{
    int status = UF_FACET_rebuild_adjacencies(model);
    if (status != 0)
        report_facet_failure("Error rebuilding facet adjacencies in Unigraphics\n", status);
    // Runs even when the rebuild failed, so the edits are closed either way and both failures can
    // be reported.
    status = UF_FACET_model_edits_done(model);
    if (status != 0)
        report_facet_failure("Error completing facetted model in Unigraphics\n", status);
}

int add_facet_ug(tag_t model, Facet_Buffers& b, bool with_normals, int* facet_id)
{
    // The flat arrays are viewed as rows of x, y, z: for count 3, nine doubles become v[0] to
    // v[2]. A null normal pointer tells NX that the facet has none.
    auto* v = reinterpret_cast<double(*)[3]>(b.vertices.data());
    auto* n = with_normals ? reinterpret_cast<double(*)[3]>(b.normals.data()) : nullptr;
    return UF_FACET_add_facet_to_model(model, b.count, v, n, b.adjacency.data(), facet_id);
}

void report_facet_failure(const char* line, int status)
{
    // Printed through %s so that a percent sign in the line is not taken as a format.
    print_error_message("%s", line);
    print_code_line(status);
    failed();
}

bool facet_indices_in_range(const int32_t* indices, int n, int limit, int facet)
{
    // Stops at the first bad index. An empty list passes, and a limit of 0 refuses any index,
    // which is how callers with no points array are kept from reading it.
    for (int k = 0; k < n; ++k) {
        if (indices[k] >= 0 && indices[k] < limit) continue;
        print_error_message("Error vertex index %d outside the %d points -facet %d\n", indices[k],
                            limit, facet);
        failed();
        return false;
    }
    return true;
}

void copy_point(const double* points, int index, double* out)
{
    // The index is widened before the multiplication, since three times a large int index could
    // overflow.
    for (int j = 0; j < 3; ++j) out[j] = points[3 * static_cast<size_t>(index) + j];
}

void print_facet_added(int facet_id, const Facet_Buffers& b)
{
    if (!poly_diags()) return;
    print_debug_message("Facet added to model - facet id %d\n", facet_id);
    for (int k = 0; k < b.count; ++k)
        print_debug_message("Vertex %d X=%.6f Y=%.6f Z=%.6f \n", k, b.vertices[3 * k],
                            b.vertices[3 * k + 1], b.vertices[3 * k + 2]);
}

void print_strip_indices(const char* header, int facet, int colour, bool with_colour,
                         const int32_t* v, int n)
{
    if (!poly_diags()) return;
    // The header's format must match the flag: three integers with the colour, two without.
    if (with_colour)
        print_debug_message(header, facet, colour, n);
    else
        print_debug_message(header, facet, n);
    for (int k = 0; k < n; ++k) {
        const int position = k + 1;
        // Breaks fall after positions 9, 19, 29 and so on: 12 indices print as nine and then
        // three. The last position ends its line too, and only once when n is itself 9.
        const bool line_end = position % INDEX_LINE_BASE == INDEX_LINE_BREAK_DIGIT || position == n;
        print_debug_message("%d%c", v[k], line_end ? '\n' : ' ');
    }
}

void make_vertex_points(const double* points, const int32_t* v, int n, const char* format)
{
    if (!nx_write_environment.print_facet_pts) return;
    // An index that occurs twice in the strip gets two points with the same name. A point that
    // cannot be created is skipped and the rest still follow.
    for (int k = 0; k < n; ++k) {
        double p[3];
        copy_point(points, v[k], p);
        tag_t point = NULL_TAG;
        if (report_uf_failure("UF_CURVE_create_point", UF_CURVE_create_point(p, &point)) != 0)
            continue;
        char name[NAME_BUFFER];
        std::snprintf(name, sizeof name, format, v[k]);
        set_object_name_ug(point, name);
    }
}

void print_triangle_inputs(int facet, int i, const int32_t ids[3], const Facet_Buffers& b)
{
    if (!poly_diags()) return;
    // The three position numbers are the plain window i, i + 1, i + 2, while ids holds the corners
    // after the fan or swap rule: for i = 2 in a strip the line shows 2 3 4, but ids come from
    // positions 3, 2 and 4.
    print_debug_message("INFO : ifac (%d),iverts (%d %d %d) => vertex id = %d %d %d\n", facet, i,
                        i + 1, i + 2, ids[0], ids[1], ids[2]);
    for (int k = 0; k < 3; ++k) {
        const double* p = &b.vertices[3 * k];
        const double* q = &b.normals[3 * k];
        print_debug_message("INFO : facet_verts[%d][] = %f %f %f\n", k, p[0], p[1], p[2]);
        print_debug_message("INFO :  norm_verts[%d][] = %f %f %f\n", k, q[0], q[1], q[2]);
    }
}

int add_strip_triangles(const Strip_Source& src, int facet, const int32_t* v, int n, tag_t model,
                        Cgr_Kind kind)
{
    const bool fan = kind == Cgr_Kind::fan;
    const bool normals = !nx_write_environment.facet_no_normals;
    int status = 0;
    Facet_Buffers b(3); // every triangle's, refilled
    // Positions count from 1, so five indices give i = 1, 2, 3. Fewer than three give no triangle
    // and status 0.
    for (int i = 1; i + 2 <= n; ++i) {
        // A fan turns about its first vertex; a strip swaps the first two corners of every second
        // triangle to keep its orientation.
        int corner[3] = {fan ? 1 : i, i + 1, i + 2};
        // For indices 10 11 12 13 a strip gives 10 11 12 and then 12 11 13; a fan gives 10 11 12
        // and then 10 12 13.
        if (!fan && i % 2 == 0) std::swap(corner[0], corner[1]);
        int32_t ids[3];
        for (int k = 0; k < 3; ++k) {
            ids[k] = v[corner[k] - 1];
            copy_point(src.points, ids[k], &b.vertices[3 * k]);
            // Filled even when normals are not sent to NX, because the trace below prints them.
            copy_point(src.normals, ids[k] + src.normal_offset, &b.normals[3 * k]);
        }
        print_triangle_inputs(facet, i, ids, b);
        int facet_id = 0;
        status = add_facet_ug(model, b, normals, &facet_id);
        if (status != 0) {
            report_facet_failure(fan ? "Error adding FAN facet in Unigraphics\n"
                                     : "Error adding TRIstrip facet in Unigraphics\n",
                                 status);
            continue;
        }
        print_facet_added(facet_id, b);
    }
    return status;
}

int add_cgr_triangles(const GCO_Fsol* fsol, int facet, tag_t model, Cgr_Kind kind)
{
    const Fsol_Facet& fc = fsol->facets[facet];
    // The first value of loops is the vertex count and the indices follow it. A missing list or a
    // count below 1 becomes an empty strip, which adds nothing and returns 0.
    const int n = fc.loops != nullptr && fc.loops[0] > 0 ? fc.loops[0] : 0;
    const int32_t* v = n > 0 ? fc.loops + 1 : nullptr;
    const bool fan = kind == Cgr_Kind::fan;
    print_strip_indices(fan ? "INFO : FAN facet %d has %d vertices\n"
                            : "INFO : Tristrip facet %d has %d vertices\n",
                        facet, 0, false, v, n);
    // Positions are the first half of the points, their normals the second.
    const int half = fsol->points != nullptr ? fsol->npts / 2 : 0;
    // With 8 points half is 4: index 3 finds its normal at point 7, and index 4 is refused
    // although a point 4 exists. One bad index refuses the whole strip before a point or triangle
    // is made.
    if (!facet_indices_in_range(v, n, half, facet)) return -1;
    make_vertex_points(fsol->points, v, n, fan ? "F%d" : "%d");
    return add_strip_triangles({fsol->points, fsol->points, half}, facet, v, n, model, kind);
}
