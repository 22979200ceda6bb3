// Solids split and trimmed by a plane or a sheet: kernel_split_body, kernel_trim_body.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <vector>

using namespace kernel;

namespace {

// The cutter as a shape: a sheet's faces, or a square of the plane wider than the body.
struct Cutting {
    TopoDS_Shape tool;
    // Tells side_of_point which test to use; pln has a meaning only when this is true.
    bool plane = false;
    gp_Pln pln;
};

int make_cutting(int body, const Kernel_Cutter& cutter, const TopoDS_Shape& shape, Cutting* out)
{
    // A sheet takes precedence: when one is named, the point and normal are not looked at.
    if (cutter.sheet != 0) {
        if (cutter.sheet == body) return KI_duplicate_item;
        // The tag has to be checked before the next line, which uses the entity without a null
        // test.
        if (int code = check_tag(cutter.sheet, KI_class_body)) return code;
        if (find_entity(cutter.sheet)->topo().body_type != KI_body_sheet) return KI_solid_body;
        return shape_of_body(cutter.sheet, &out->tool);
    }
    gp_Dir n;
    if (!all_finite(cutter.point, 3) || !all_finite(cutter.normal, 3)) return KI_bad_argument;
    if (!to_dir(cutter.normal, &n)) return KI_invalid_geometry;
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const gp_Pnt low(x0, y0, z0), high(x1, y1, z1);
    const gp_Pln given(to_pnt(cutter.point), n);
    // Centred at the body's middle, seen along the normal, and wider than the body.
    const gp_Pnt middle((low.XYZ() + high.XYZ()) / 2);
    // The body's middle is dropped onto the plane along the normal. For a middle of (5, 5, 5) and
    // the plane z = 0, off.Dot(n) is 5 and the centre becomes (5, 5, 0).
    const gp_Vec off(given.Location(), middle);
    const gp_Pnt centre = middle.Translated(-off.Dot(gp_Vec(n)) * gp_Vec(n));
    // Seen along the normal, no point of the box is further than half its diagonal from the
    // centre, so the square covers it however it is turned. A cube of side 10 has a diagonal of
    // about 17.3, which gives a square of about 36.6.
    const double half = low.Distance(high) + 1;
    // This is the given plane with another origin. The normal is unchanged, so front and back mean
    // what the caller meant.
    out->pln = gp_Pln(centre, n);
    out->plane = true;
    out->tool = BRepBuilderAPI_MakeFace(out->pln, -half, half, -half, half).Face();
    return 0;
}

gp_Pnt centroid(const TopoDS_Shape& solid)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    return props.CentreOfMass();
}

// +1 when the point is in front of the cutter (the side its normal points to), else -1.
int side_of_point(const gp_Pnt& p, const Cutting& cutting)
{
    // A point exactly on the plane counts as behind, since only a positive distance gives 1.
    if (cutting.plane)
        return gp_Vec(cutting.pln.Location(), p).Dot(cutting.pln.Axis().Direction()) > 0 ? 1 : -1;
    BRepExtrema_DistShapeShape nearest(BRepBuilderAPI_MakeVertex(p).Vertex(), cutting.tool);
    for (int i = 1; nearest.IsDone() && i <= nearest.NbSolution(); ++i) {
        // Only a solution inside a face has a u and v to take a normal at; nearest points on edges
        // or vertices are skipped.
        if (nearest.SupportTypeShape2(i) != BRepExtrema_IsInFace) continue;
        const TopoDS_Face face = TopoDS::Face(nearest.SupportOnShape2(i));
        double u = 0, v = 0;
        nearest.ParOnFaceS2(i, u, v);
        gp_Pnt q;
        gp_Vec du, dv;
        BRepAdaptor_Surface(face).D1(u, v, q, du, dv);
        gp_Vec n = du.Crossed(dv);
        // The cross product gives the surface's own normal, which ignores how the face is turned,
        // so a reversed face needs it flipped.
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        return gp_Vec(q, p).Dot(n) > 0 ? 1 : -1;
    }
    // Nearest to the sheet's boundary, beyond its faces: taken as in front.
    return 1;
}

// A piece's side: its cap (a piece of a cutter face) faces out of the piece, so a cap turned as
// the cutter face it came from marks a piece behind it. A piece without a cap goes by its centre.
int side_of_piece(const TopoDS_Shape& solid, BRepAlgoAPI_Splitter& splitter, const Cutting& cutting)
{
    for (TopExp_Explorer t(cutting.tool, TopAbs_FACE); t.More(); t.Next()) {
        const TopoDS_Face& tool_face = TopoDS::Face(t.Current());
        TopLoc_Location lt;
        const Handle(Geom_Surface) st = BRep_Tool::Surface(tool_face, lt);
        for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
            TopLoc_Location lf;
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            // A face cut from the tool keeps the tool's surface and location, so this cheap
            // comparison discards most faces before the history is searched.
            if (BRep_Tool::Surface(face, lf) != st || lf != lt) continue;
            // Sharing the surface is not enough, so the face must also be among the images the
            // splitter recorded. With a cutter facing up, the piece below has a cap that also
            // faces up and gives -1, while the piece above has it turned down and gives 1.
            for (const TopoDS_Shape& image : splitter.Modified(tool_face))
                if (image.IsSame(face))
                    return (face.Orientation() == tool_face.Orientation()) ? -1 : 1;
        }
    }
    return side_of_point(centroid(solid), cutting);
}

struct Split {
    // Pieces are kept in the order the explorer finds them, and that order carries through to the
    // bodies made from them.
    std::vector<TopoDS_Shape> front, back;
    bool missed = false;
    int whole_side = 0; // the side the body lies on when missed
};

// The splitter belongs to the caller because its history is needed again in make_pieces, after
// this function has returned.
int split_shape(int body, const Kernel_Cutter& cutter, BRepAlgoAPI_Splitter* splitter, Split* out)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    if (find_entity(body)->topo().body_type != KI_body_solid) return KI_bad_argument;
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    Cutting cutting;
    if (int code = make_cutting(body, cutter, shape, &cutting)) return code;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(shape);
    tools.Append(cutting.tool);
    splitter->SetArguments(arguments);
    splitter->SetTools(tools);
    splitter->SetRunParallel(false);
    // The argument is the body's own shape, so the splitter must not alter it while it works.
    splitter->SetNonDestructive(true);
    splitter->Build();
    if (!splitter->IsDone() || splitter->HasErrors()) return KI_cant_do_intersect;
    // The body's shape may hold several solids, so a cut is recognised by the number growing and
    // not by there being two.
    int before = 0;
    for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) ++before;
    for (TopExp_Explorer s(splitter->Shape(), TopAbs_SOLID); s.More(); s.Next())
        (side_of_piece(s.Current(), *splitter, cutting) > 0 ? out->front : out->back)
            .push_back(s.Current());
    // A plane that only touches a single solid leaves one solid against one before, which is a
    // miss; a real cut gives at least two.
    if (static_cast<int>(out->front.size() + out->back.size()) <= before) {
        out->missed = true;
        // With no cut there is no cap to judge by, so the centre of the whole shape decides.
        out->whole_side = side_of_point(centroid(shape), cutting);
    }
    return 0;
}

// The pieces become bodies in this order, the first in the body's tag.
int make_pieces(int body, const std::vector<TopoDS_Shape>& pieces, BRepAlgoAPI_Splitter& splitter,
                std::vector<int>* bodies)
{
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (const TopoDS_Shape& s : pieces) builder.Add(all, s);
    Import_Sources sources;
    // The sources are captured while the body still has its old parts, because replace_bodies then
    // puts the pieces in their place.
    if (int code = capture_sources({body}, &sources)) return code;
    sources.trace = trace_of(splitter.History());
    if (int code = replace_bodies({body}, all, &sources, bodies)) return code;
    // Callers tell front from back, and kept from dropped, by position in this list, so a
    // differing number of bodies cannot be used.
    return bodies->size() == pieces.size() ? 0 : KI_kernel_failure;
}

int split_body(int body, const Kernel_Cutter& cutter, int* front, int* back)
{
    BRepAlgoAPI_Splitter splitter;
    Split split;
    if (int code = split_shape(body, cutter, &splitter, &split)) return code;
    if (split.missed) return KI_plane_misses_body;
    // Front pieces go first, so when there are any, the first of them takes over the body's tag.
    std::vector<TopoDS_Shape> pieces = split.front;
    pieces.insert(pieces.end(), split.back.begin(), split.back.end());
    std::vector<int> bodies;
    if (int code = make_pieces(body, pieces, splitter, &bodies)) return code;
    // Position alone separates the sides: with two front pieces and one back piece, the first two
    // bodies are front and the third is back.
    const auto middle = bodies.begin() + static_cast<long>(split.front.size());
    *front = make_tag_list(std::vector<int>(bodies.begin(), middle));
    *back = make_tag_list(std::vector<int>(middle, bodies.end()));
    return 0;
}

int trim_body(int body, const Kernel_Cutter& cutter, int keep, int* kept)
{
    if (keep != KI_trim_keep_front && keep != KI_trim_keep_back) return KI_bad_argument;
    const int kept_side = keep == KI_trim_keep_front ? 1 : -1;
    BRepAlgoAPI_Splitter splitter;
    Split split;
    if (int code = split_shape(body, cutter, &splitter, &split)) return code;
    // An uncut body is left as it is either way. The code tells whether all of it was on the side
    // to keep or all of it on the side to drop.
    if (split.missed)
        return split.whole_side == kept_side ? KI_plane_misses_body : KI_trim_keeps_nothing;
    std::vector<TopoDS_Shape> pieces = kept_side > 0 ? split.front : split.back;
    const std::vector<TopoDS_Shape>& dropped = kept_side > 0 ? split.back : split.front;
    // A cut can raise the number of solids and still leave the kept side empty, and this is caught
    // before the body is replaced.
    if (pieces.empty()) return KI_trim_keeps_nothing;
    const size_t n_kept = pieces.size();
    // The dropped pieces are made into bodies too and deleted afterwards. Putting the kept ones
    // first gives the original tag to a kept piece, so the deletion does not touch it.
    pieces.insert(pieces.end(), dropped.begin(), dropped.end());
    std::vector<int> bodies;
    if (int code = make_pieces(body, pieces, splitter, &bodies)) return code;
    for (size_t i = n_kept; i < bodies.size(); ++i) delete_body(bodies[i]);
    bodies.resize(n_kept);
    *kept = make_tag_list(bodies);
    return 0;
}

} // namespace

int kernel_split_body(int body, const Kernel_Cutter* cutter, int* front, int* back)
{
    Call c("kernel_split_body");
    if (!c.check(cutter, front, back)) return c.code();
    // The cutter's fields are read only after check has been given its pointer. The point and
    // normal are recorded even when a sheet does the cutting.
    c.in("body", body).in("sheet", cutter->sheet).in("point", cutter->point, 3);
    c.in("normal", cutter->normal, 3);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return split_body(body, *cutter, front, back); }, KI_cant_do_intersect);
    c.out("front", *front).out("back", *back);
    return c.code();
}

int kernel_trim_body(int body, const Kernel_Cutter* cutter, int keep, int* kept)
{
    Call c("kernel_trim_body");
    if (!c.check(cutter, kept)) return c.code();
    c.in("body", body).in("sheet", cutter->sheet).in("point", cutter->point, 3);
    c.in("normal", cutter->normal, 3).in("keep", keep);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return trim_body(body, *cutter, keep, kept); }, KI_cant_do_intersect);
    c.out("kept", *kept);
    return c.code();
}
