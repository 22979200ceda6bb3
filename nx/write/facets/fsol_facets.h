// What the fsol and fsol2 writers share: the facet model's start and finish, one facet added
// through buffers sized for it, index checks, the diagnostic lines and the CGR strips and fans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Fsol;

// The vertices, normals and adjacency (all -1) of one facet of n vertices.
struct Facet_Buffers {
    explicit Facet_Buffers(int n)
        : count(n), vertices(3 * static_cast<size_t>(n)), normals(3 * static_cast<size_t>(n)),
          adjacency(static_cast<size_t>(n), -1)
    {}
    int count;
    std::vector<double> vertices, normals;
    std::vector<int> adjacency;
};

enum class Cgr_Kind { strip, fan };

// The facet model in the display part: NULL_TAG after the error lines (write status 1).
tag_t create_facet_model_ug();
// Adjacencies rebuilt and edits done; failures reported (write status 1).
void finish_facet_model_ug(tag_t model);
// The facet added, with the normals or none; the NX status.
int add_facet_ug(tag_t model, Facet_Buffers& b, bool with_normals, int* facet_id);
// The failure's line, "Error code %d, %s\n" and write status 1.
void report_facet_failure(const char* line, int status);
// True when every index is a point of the solid (0 to limit - 1); otherwise the facet is refused
// with an error line and write status 1.
bool facet_indices_in_range(const int32_t* indices, int n, int limit, int facet);
// Point index of points (three doubles each) into out.
void copy_point(const double* points, int index, double* out);
// With poly_diags: "Facet added to model - facet id %d\n" and one line per vertex.
void print_facet_added(int facet_id, const Facet_Buffers& b);
// With poly_diags: the strip or fan header and its point indices, nine on the first line.
void print_strip_indices(const char* header, int facet, int colour, bool with_colour,
                         const int32_t* v, int n);
// With KWL_PRINT_FACET_PTS: a named NX point at each vertex ("%d" or "F%d").
void make_vertex_points(const double* points, const int32_t* v, int n, const char* format);
// Where a strip's positions and normals lie: normal of point v at normals[v + normal_offset].
struct Strip_Source {
    const double* points;
    const double* normals;
    int normal_offset;
};
// The n - 2 triangles of a strip or fan of point indices v (checked); the status of the last.
int add_strip_triangles(const Strip_Source& src, int facet, const int32_t* v, int n, tag_t model,
                        Cgr_Kind kind);
// The triangles of a CGR strip or fan; the status of the last facet.
int add_cgr_triangles(const GCO_Fsol* fsol, int facet, tag_t model, Cgr_Kind kind);
// With poly_diags, the lines before the i-th triangle of a strip or fan is added: i, i + 1,
// i + 2, the point indices, the positions and the normals.
void print_triangle_inputs(int facet, int i, const int32_t ids[3], const Facet_Buffers& b);
