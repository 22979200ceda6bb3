/*
 * Checks a body's shape and measures its volume and face areas, keeping the results for one body
 * at a time. They are reused only while the body still holds the same shape cache; otherwise
 * body_analysis replaces them. Volume and areas are worked out when first asked for.
 */
#include "platform/kernel/check/analysis.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

namespace kernel {
namespace {

// The one analysis kept (the body it is of; its shape held with it).
struct Kept {
    int body = 0;
    Shape_Analysis analysis;
};

Kept& kept()
{
    static Kept k;
    return k;
}

std::shared_ptr<const Shape_Cache> shape_now(int body)
{
    const Entity* b = find_entity(body);
    if (b == nullptr || b->cls != KI_class_body) return nullptr;
    return b->topo().cache;
}

} // namespace

Shape_Analysis* current_analysis(int body)
{
    Kept& k = kept();
    const std::shared_ptr<const Shape_Cache> now = shape_now(body);
    // The kept analysis shares ownership of its cache, so a newer cache cannot turn up at the same
    // address and pass for it.
    if (k.body != body || !now || k.analysis.cache != now) return nullptr;
    return &k.analysis;
}

void forget_analysis(int body)
{
    Kept& k = kept();
    if (k.body != body) return;
    k.body = 0;
    k.analysis = Shape_Analysis{};
}

int body_analysis(int body, Shape_Analysis** analysis)
{
    if (Shape_Analysis* a = current_analysis(body)) {
        *analysis = a;
        return 0;
    }
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body, &cache)) return code;
    Kept& k = kept();
    // Cleared first and set again last, so a check that throws leaves no half-made analysis under
    // a body's tag.
    k.body = 0;
    k.analysis = Shape_Analysis{};
    k.analysis.analyzer = std::make_unique<BRepCheck_Analyzer>(cache->shape, true);
    k.analysis.valid = k.analysis.analyzer->IsValid();
    k.analysis.cache = cache;
    k.body = body;
    *analysis = &k.analysis;
    return 0;
}

double analysed_volume(Shape_Analysis* analysis)
{
    if (!analysis->has_volume) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(analysis->cache->shape, props);
        // For volume properties at the default density, the mass is the volume.
        analysis->volume = props.Mass();
        analysis->has_volume = true;
    }
    return analysis->volume;
}

double face_area(const TopoDS_Shape& face)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

double analysed_face_area(Shape_Analysis* analysis, int face, const TopoDS_Shape& shape)
{
    const auto it = analysis->face_areas.find(face);
    if (it != analysis->face_areas.end()) return it->second;
    // Later calls for this face number return the stored area without looking at shape.
    return analysis->face_areas[face] = face_area(shape);
}

} // namespace kernel
