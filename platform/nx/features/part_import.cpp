// UF_PART_import: a part file's solid bodies copied into the work part, placed by axes, an
// origin and a scale, with a group of them. The file is read and checked as a part is opened,
// but only its bodies are taken: the file's part is not loaded.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_wave.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/part/qprt_bodies.h"
#include "platform/nx/part/qprt_io.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace nx;

namespace {

constexpr int axes_values = 6;
// Axes shorter than this, or further from square than this cosine, place nothing.
constexpr double shortest_axis = 1e-12;
constexpr double square_cosine = 1e-9;

// The placement's matrix by rows (scale times the unit axes X, Y and X x Y as columns); false
// for axes that are no frame.
bool placement_matrix(const double axes[axes_values], double scale, double m[9])
{
    double u[3][3];
    for (int a = 0; a < 2; ++a) {
        const double* v = axes + 3 * a;
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (!(length > shortest_axis)) return false;
        for (int i = 0; i < 3; ++i) u[a][i] = v[i] / length;
    }
    if (std::fabs(u[0][0] * u[1][0] + u[0][1] * u[1][1] + u[0][2] * u[1][2]) > square_cosine)
        return false;
    u[2][0] = u[0][1] * u[1][2] - u[0][2] * u[1][1];
    u[2][1] = u[0][2] * u[1][0] - u[0][0] * u[1][2];
    u[2][2] = u[0][0] * u[1][1] - u[0][1] * u[1][0];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r * 3 + c] = scale * u[c][r];
    return true;
}

// The part file checked whole; NX_status_file_missing or NX_status_file_damaged.
int read_part_file(const char* name, qprt::Loaded* loaded)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) return NX_status_file_missing;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return NX_status_file_damaged;
    std::string message;
    return qprt::load_text(text.data(), text.size(), name, loaded, &message);
}

// The one solid body of a body record's transmit text in the current partition; 0 for a text
// that gives anything else.
int receive_solid(const std::string& text)
{
    int n = 0, *bodies = nullptr, ifail = 0, type = 0;
    std::string message;
    const int code = kernel_receive_text(text.data(), text.size(), &n, &bodies, &message);
    int body = code == 0 && n == 1 ? bodies[0] : 0;
    if (body != 0) ENBYTY(&body, &type, &ifail);
    if (body != 0 && (ifail != 0 || type != KI_body_solid)) body = 0;
    for (int i = 0; code == 0 && i < n; ++i)
        if (bodies[i] != body) DELENT(&bodies[i], &ifail);
    std::free(bodies);
    return body;
}

// The file's solid bodies, each placed by the transform entity, in file order; on failure none
// kept.
int received_solids(const qprt::Loaded& loaded, int transform, std::vector<int>* bodies)
{
    for (const Object& o : loaded.objects) {
        const auto type = loaded.body_types.find(o.id);
        if (!qprt::is_body_record(o) || type == loaded.body_types.end() ||
            type->second != KI_body_solid)
            continue;
        int body = receive_solid(o.text), ifail = 0;
        if (body != 0) APPTRA(&body, &transform, &ifail);
        if (body == 0 || ifail != 0) {
            delete_kernel_entities({body});
            for (int b : *bodies) delete_kernel_entities({b});
            bodies->clear();
            return NX_status_file_damaged;
        }
        bodies->push_back(body);
    }
    return 0;
}

// Body objects of the part for the kernel bodies, and their group; on failure nothing kept.
int add_imported(Part& part, const std::vector<int>& bodies, tag_t* group)
{
    std::vector<tag_t> made;
    Object* g = nullptr;
    for (int body : bodies) {
        Object* o = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
        if (o == nullptr) break;
        o->kernel_body = body;
        made.push_back(o->tag);
    }
    if (made.size() == bodies.size() && !made.empty())
        g = add_object(store(), part, UF_group_type, NX_group_subtype);
    if (made.size() != bodies.size() || (!made.empty() && g == nullptr)) {
        for (tag_t t : made) store().objects[t].status = NX_OBJ_DELETED;
        for (int b : bodies) delete_kernel_entities({b});
        return NX_status_tags_exhausted;
    }
    if (g != nullptr) {
        g->links = made;
        *group = g->tag;
    }
    for (tag_t t : made) mark_modified(store(), store().objects[t]);
    return 0;
}

// The bodies received into the part's own partition.
int import_into(Part& part, const qprt::Loaded& loaded, int transform, tag_t* group)
{
    int current = 0;
    kernel_ask_current_partition(&current);
    const int home = part.partitions.empty() ? current : part.partitions.front();
    if (home != current && kernel_set_current_partition(home) != 0) return NX_status_bad_partition;
    std::vector<int> bodies;
    int status = received_solids(loaded, transform, &bodies);
    if (status == 0) status = add_imported(part, bodies, group);
    if (home != current) kernel_set_current_partition(current);
    return status;
}

bool other_modes_unset(const UF_import_part_modes_s& m)
{
    return m.option_2 == 0 && m.option_3 == 0 && m.option_4 == 0 && m.option_5 == 0;
}

} // namespace

int UF_PART_import(const char* part_name, UF_import_part_modes_s* modes, double dest_csys[6],
                   double dest_point[3], double scale, tag_t* group)
{
    Call c("UF_PART_import");
    c.in_text("part", part_name).in("csys", dest_csys, dest_csys == nullptr ? 0 : axes_values);
    c.in("point", dest_point, dest_point == nullptr ? 0 : 3).in("scale", scale);
    if (!c.proceed()) return c.status();
    if (part_name == nullptr || modes == nullptr || dest_csys == nullptr || dest_point == nullptr ||
        group == nullptr)
        return c.finish(NX_status_null_argument);
    *group = NULL_TAG;
    // Only the copy of bodies is built; other objects of the file are never brought in.
    if (modes->bodies != NX_IMPORT_BODIES || !other_modes_unset(*modes))
        return c.finish(NX_status_not_built);
    double matrix[9];
    if (!(scale > 0) || !std::isfinite(scale) || !placement_matrix(dest_csys, scale, matrix))
        return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    qprt::Loaded loaded;
    if (int status = read_part_file(part_name, &loaded)) return c.finish(status);
    const double s = kernel_scale(*part);
    const double origin[3] = {dest_point[0] * s, dest_point[1] * s, dest_point[2] * s};
    int transform = 0;
    if (kernel_make_transform(matrix, origin, &transform) != 0)
        return c.finish(NX_status_bad_value);
    const int status = import_into(*part, loaded, transform, group);
    delete_kernel_entities({transform});
    if (status != 0) return c.finish(status);
    c.out_tag("group", *group);
    return c.finish(0);
}
