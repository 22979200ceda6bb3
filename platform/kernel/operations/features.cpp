// The shared frame of the feature calls: lists read, lengths tested, results taken.
#include "platform/kernel/operations/features.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/topology/body_edit.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace kernel {

int read_feature_body(int body, Feature_Input* input)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    input->body = body;
    return shape_of_body(body, &input->shape);
}

namespace {

int check_list_tags(int n, const int* tags, int cls, int* body)
{
    if (n < 1 || n > max_items) return KI_bad_argument;
    std::set<int> seen;
    for (int i = 0; i < n; ++i) {
        if (int code = check_tag(tags[i], cls)) return code;
        if (!seen.insert(tags[i]).second) return KI_duplicate_item;
        const int owner = body_of(tags[i]);
        if (i == 0) *body = owner;
        if (owner == 0 || owner != *body) return KI_not_in_same_body;
    }
    return 0;
}

} // namespace

int read_feature_list(int n, const int* tags, int cls, Feature_Input* input)
{
    int body = 0;
    if (int code = check_list_tags(n, tags, cls, &body)) return code;
    if (int code = read_feature_body(body, input)) return code;
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body, &cache)) return code;
    input->tags.assign(tags, tags + n);
    for (int tag : input->tags) {
        const TopoDS_Shape part = part_shape(*cache, tag);
        if (part.IsNull()) return KI_missing_geom;
        input->parts.push_back(part);
    }
    return 0;
}

long journal_count(int n)
{
    return n < 1 || n > max_items ? 0 : n;
}

int positive_length(double value, int zero_code)
{
    if (!std::isfinite(value) || value < 0) return KI_bad_argument;
    return value == 0 ? zero_code : 0;
}

namespace {

// The one solid of a result (a compound of one solid is looked into), or a null shape.
TopoDS_Shape one_solid(const TopoDS_Shape& result)
{
    if (result.IsNull()) return {};
    TopExp_Explorer solids(result, TopAbs_SOLID);
    if (!solids.More()) return {};
    const TopoDS_Shape solid = solids.Current();
    solids.Next();
    return solids.More() ? TopoDS_Shape() : solid;
}

// How far a part of the result may be from the part it is found on (kernel units): above the
// engine's tolerances, far below any feature's size.
constexpr double match_distance = 1e-6;

bool near(const TopoDS_Shape& a, const gp_Pnt& p)
{
    BRepExtrema_DistShapeShape d(a, BRepBuilderAPI_MakeVertex(p).Vertex());
    return d.IsDone() && d.Value() < match_distance;
}

// Points of a part that all lie on what it came from: a vertex's point, an edge's ends and
// middle, a face's middle when it is inside the face.
std::vector<gp_Pnt> probes(const TopoDS_Shape& part)
{
    if (part.ShapeType() == TopAbs_VERTEX) return {BRep_Tool::Pnt(TopoDS::Vertex(part))};
    if (part.ShapeType() == TopAbs_EDGE) {
        const TopoDS_Edge& e = TopoDS::Edge(part);
        if (BRep_Tool::Degenerated(e)) return {};
        BRepAdaptor_Curve c(e);
        const double a = c.FirstParameter(), b = c.LastParameter();
        return {c.Value(a), c.Value((a + b) / 2), c.Value(b)};
    }
    const TopoDS_Face& f = TopoDS::Face(part);
    double u1, u2, v1, v2;
    BRepTools::UVBounds(f, u1, u2, v1, v2);
    const gp_Pnt2d middle((u1 + u2) / 2, (v1 + v2) / 2);
    BRepClass_FaceClassifier inside(f, middle, match_distance);
    if (inside.State() != TopAbs_IN) return {};
    return {BRepAdaptor_Surface(f).Value(middle.X(), middle.Y())};
}

struct Result_Parts {
    TopTools_IndexedMapOfShape all;
    TopTools_MapOfShape consumed;
    std::map<TopAbs_ShapeEnum, std::vector<std::pair<TopoDS_Shape, std::vector<gp_Pnt>>>> probed;
};

// The parts of the result of old's kind that lie on it.
void lying_on(const Result_Parts& parts, const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out)
{
    Bnd_Box box;
    BRepBndLib::Add(old, box);
    box.Enlarge(match_distance);
    const auto kind = parts.probed.find(old.ShapeType());
    if (kind == parts.probed.end()) return;
    for (const auto& [part, points] : kind->second) {
        if (points.empty()) continue;
        bool on = true;
        for (const gp_Pnt& p : points) on = on && !box.IsOut(p);
        for (const gp_Pnt& p : points) on = on && near(old, p);
        if (on) out->push_back(part);
    }
}

Shape_Trace settled_trace(const Shape_Trace& engine, const TopoDS_Shape& result,
                          const std::vector<TopoDS_Shape>& consumed)
{
    auto parts = std::make_shared<Result_Parts>();
    for (TopAbs_ShapeEnum kind : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE}) {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(result, kind, map);
        for (int i = 1; i <= map.Extent(); ++i) {
            parts->all.Add(map(i));
            parts->probed[kind].emplace_back(map(i), probes(map(i)));
        }
    }
    for (const TopoDS_Shape& s : consumed) parts->consumed.Add(s);
    return [engine, parts](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        if (parts->consumed.Contains(old)) return;
        std::vector<TopoDS_Shape> said;
        engine(old, &said);
        // An edge's image may be a face (a wall it sweeps): only parts of its own kind count.
        for (const TopoDS_Shape& s : said)
            if (s.ShapeType() == old.ShapeType() && parts->all.Contains(s)) out->push_back(s);
        if (out->empty()) lying_on(*parts, old, out);
    };
}

} // namespace

namespace {

// Samples per parameter direction for a face's curvature.
constexpr int curvature_samples = 5;

// The point's principal curvatures against the face's outward normal: positive where the face
// bends toward it. False where they are not defined (a pole, a flat point's undefined direction
// is still 0).
bool curvatures(const BRepAdaptor_Surface& s, bool reversed, double u, double v, double k[2])
{
    BRepLProp_SLProps props(s, u, v, 2, precision);
    if (!props.IsCurvatureDefined()) return false;
    const double sign = reversed ? -1 : 1;
    k[0] = sign * props.MaxCurvature();
    k[1] = sign * props.MinCurvature();
    return true;
}

} // namespace

bool offset_reachable(const TopoDS_Shape& shape, double distance)
{
    const TopoDS_Face& face = TopoDS::Face(shape);
    const BRepAdaptor_Surface s(face, false);
    // The adaptor's normal is the surface's: the face's outward normal is turned with it.
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    double u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    for (int i = 0; i < curvature_samples; ++i)
        for (int j = 0; j < curvature_samples; ++j) {
            const double u = u1 + (u2 - u1) * (i + 0.5) / curvature_samples;
            const double v = v1 + (v2 - v1) * (j + 0.5) / curvature_samples;
            BRepClass_FaceClassifier inside(face, gp_Pnt2d(u, v), match_distance);
            double k[2];
            if (inside.State() != TopAbs_IN || !curvatures(s, reversed, u, v, k)) continue;
            // A point moved by d along the normal meets its centre of curvature at d k = 1.
            for (double kk : k)
                if (!(1 - distance * kk > 0)) return false;
        }
    return true;
}

Shape_Trace then(const Shape_Trace& first, const Shape_Trace& second)
{
    return [first, second](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        std::vector<TopoDS_Shape> between;
        first(old, &between);
        for (const TopoDS_Shape& s : between) second(s, out);
    };
}

namespace {

// A copy scaled about the origin, and the trace of each part to its copy.
int scaled_copy(const TopoDS_Shape& shape, double factor, TopoDS_Shape* copy, Shape_Trace* trace)
{
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0, 0, 0), factor);
    auto maker = std::make_shared<BRepBuilderAPI_Transform>(shape, scale, true);
    if (!maker->IsDone()) return KI_kernel_failure;
    *copy = maker->Shape();
    *trace = [maker](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        for (const TopoDS_Shape& s : maker->Modified(old)) out->push_back(s);
    };
    return 0;
}

} // namespace

int scale_up(const Feature_Input& input, Scaled_Input* scaled)
{
    if (int code = scaled_copy(input.shape, engine_scale, &scaled->shape, &scaled->up)) return code;
    for (const TopoDS_Shape& part : input.parts) {
        std::vector<TopoDS_Shape> image;
        scaled->up(part, &image);
        if (image.size() != 1) return KI_kernel_failure;
        scaled->parts.push_back(image[0]);
    }
    return 0;
}

int scale_back(const Scaled_Input& scaled, const TopoDS_Shape& result, const Shape_Trace& engine,
               TopoDS_Shape* back, Shape_Trace* trace)
{
    Shape_Trace down;
    if (int code = scaled_copy(result, 1 / engine_scale, back, &down)) return code;
    *trace = then(then(scaled.up, engine), down);
    return 0;
}

int take_feature_result(const Feature_Input& input, const TopoDS_Shape& result,
                        const Shape_Trace& engine, const std::vector<TopoDS_Shape>& consumed,
                        int refusal, std::vector<int>* new_faces)
{
    const TopoDS_Shape solid = one_solid(result);
    if (solid.IsNull() || !BRepCheck_Analyzer(solid).IsValid()) return refusal;
    // The result stays in the body's partition.
    const Partition_Scope in_its_partition(input.body);
    const std::vector<int> before = faces_of(input.body);
    Import_Sources sources;
    if (int code = capture_sources({input.body}, &sources)) return code;
    sources.trace = settled_trace(engine, solid, consumed);
    int body = 0;
    if (int code = replace_bodies_as_one({input.body}, solid, &sources, &body)) return code;
    if (new_faces == nullptr) return 0;
    new_faces->clear();
    for (int face : faces_of(body))
        if (std::find(before.begin(), before.end(), face) == before.end())
            new_faces->push_back(face);
    return 0;
}

} // namespace kernel
