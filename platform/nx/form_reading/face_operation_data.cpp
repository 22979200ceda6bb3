// The fixtures that give what no creator makes: a made hollow's tolerance with its boundary and
// offset faces, and a SUBDIVIDE_FACE feature as data's face, curves and projection. Every face
// is a face of the feature's part, every text fits NX's expression buffer.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The feature of the kind, made (made true) or as data; null with the call finished.
Object* feature_for_data(Call& c, tag_t feature, const char* kind, bool made)
{
    int status = 0;
    Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && (f->text != kind || f->model.modelled != made))
        f = nullptr, status = NX_status_wrong_type;
    if (f == nullptr) c.finish(status);
    return f;
}

// A face of the part, alive or consumed by a feature: 0, NX_status_bad_tag or
// NX_status_wrong_type.
int part_face(tag_t face, tag_t part)
{
    const Object* o = topology_as_made(store(), face);
    if (o == nullptr)
        return alive_object(store(), face) == nullptr ? NX_status_bad_tag : NX_status_wrong_type;
    return o->subtype == UF_solid_face_subtype && o->part == part ? 0 : NX_status_wrong_type;
}

// The faces (count 0 or more, each once, faces of the part) into *out: 0 or the refusal.
int part_faces(const tag_t* faces, int count, tag_t part, std::vector<tag_t>* out)
{
    if (count < 0 || (count > 0 && faces == nullptr)) return NX_status_bad_value;
    for (int k = 0; k < count; ++k) {
        if (const int status = part_face(faces[k], part); status != 0) return status;
        if (std::find(out->begin(), out->end(), faces[k]) != out->end()) return NX_status_bad_value;
        out->push_back(faces[k]);
    }
    return 0;
}

// One text an offset face, each of at most NX_EXPRESSION_TEXT_MAX characters (never read past
// NX's buffer).
bool offset_texts(const char* const* texts, int count, std::vector<std::string>* out)
{
    if (count > 0 && texts == nullptr) return false;
    for (int k = 0; k < count; ++k) {
        if (texts[k] == nullptr) return false;
        const size_t length = strnlen(texts[k], static_cast<size_t>(NX_EXPRESSION_TEXT_SIZE));
        if (length > static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) return false;
        out->emplace_back(texts[k], length);
    }
    return true;
}

bool is_curve(const Object& o)
{
    return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_conic_type ||
           o.type == UF_spline_type;
}

// Alive curves of the part, each once: 0 or the refusal.
int part_curves(const tag_t* curves, int count, tag_t part, std::vector<tag_t>* out)
{
    if (count < 0 || (count > 0 && curves == nullptr)) return NX_status_bad_value;
    for (int k = 0; k < count; ++k) {
        const Object* o = alive_object(store(), curves[k]);
        if (o == nullptr) return NX_status_bad_tag;
        if (!is_curve(*o) || o->part != part) return NX_status_wrong_type;
        if (std::find(out->begin(), out->end(), curves[k]) != out->end())
            return NX_status_bad_value;
        out->push_back(curves[k]);
    }
    return 0;
}

} // namespace

int nx_set_hollow_data(tag_t hollow, double tolerance, const tag_t* boundary, int boundary_count,
                       const tag_t* offset_faces, const char* const* offset_thicknesses,
                       int offset_count)
{
    Call c("nx_set_hollow_data");
    c.in_tag("hollow", hollow).in("tolerance", tolerance);
    c.in("boundary_count", boundary_count).in("offset_count", offset_count);
    if (!c.proceed()) return c.status();
    Object* f = feature_for_data(c, hollow, NX_FEATURE_HOLLOW, true);
    if (f == nullptr) return c.status();
    if (!std::isfinite(tolerance)) return c.finish(NX_status_bad_value);
    Face_Operation_Data kept;
    kept.tolerance = tolerance;
    if (const int status = part_faces(boundary, boundary_count, f->part, &kept.boundary_faces))
        return c.finish(status);
    if (const int status = part_faces(offset_faces, offset_count, f->part, &kept.offset_faces))
        return c.finish(status);
    if (!offset_texts(offset_thicknesses, offset_count, &kept.offset_thicknesses))
        return c.finish(NX_status_bad_value);
    kept.kept = true;
    f->face_operation = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}

int nx_set_subdiv_face_data(tag_t feature, tag_t face, const tag_t* curves, int curve_count,
                            int projection_type, const double projection[3])
{
    Call c("nx_set_subdiv_face_data");
    c.in_tag("feature", feature).in_tag("face", face).in("curve_count", curve_count);
    c.in("projection_type", projection_type);
    if (!c.proceed()) return c.status();
    if (projection == nullptr) return c.finish(NX_status_null_argument);
    Object* f = feature_for_data(c, feature, NX_FEATURE_SUBDIVIDE_FACE, false);
    if (f == nullptr) return c.status();
    if (const int status = part_face(face, f->part); status != 0) return c.finish(status);
    if (projection_type < 0 || !std::isfinite(projection[0]) || !std::isfinite(projection[1]) ||
        !std::isfinite(projection[2]))
        return c.finish(NX_status_bad_value);
    Face_Operation_Data kept;
    if (const int status = part_curves(curves, curve_count, f->part, &kept.curves))
        return c.finish(status);
    kept.face = face;
    kept.projection_type = projection_type;
    std::copy(projection, projection + 3, kept.projection);
    kept.kept = true;
    f->face_operation = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}
