// Writing transmit files and text (kernel_transmit, kernel_transmit_text).
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/bspline_data.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/transmit/transmit_format.h"

#include <Geom2dConvert.hxx>
#include <Geom2d_BoundedCurve.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <cstdio>
#include <map>
#include <string>

namespace kernel {
namespace {

// Seventeen significant digits bring a double back exactly when it is read again. The leading
// blank separates it from the field before, so callers add none.
std::string real(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, " %.17g", v);
    return b;
}

// The parts one after the other, each appended to one string.
template <class... Parts>
std::string cat(const Parts&... parts)
{
    // The fold appends from left to right. Parts must be strings or characters: a bare int would
    // be appended as one character, so numbers go through field or real first.
    std::string s;
    (s += ... += parts);
    return s;
}

// A number field: a blank, then the number.
template <class Number>
std::string field(Number n)
{
    // Meant for whole numbers; to_string would cut a double to six decimals, which is why doubles
    // go through real.
    return cat(" ", std::to_string(n));
}

std::string xyz(const gp_XYZ& p)
{
    return cat(real(p.X()), real(p.Y()), real(p.Z()));
}

// The length in front lets the characters include blanks and newlines: "ab c" becomes " 4:ab c",
// and an empty string " 0:".
std::string text(const std::string& s)
{
    return cat(field(s.size()), ":", s);
}

// Location, main direction and X direction, then 1 for a right-handed frame or -1 for a
// left-handed one. The Y direction follows from these and is not written.
std::string frame(const gp_Ax3& a)
{
    return cat(xyz(a.Location().XYZ()), xyz(a.Direction().XYZ()), xyz(a.XDirection().XYZ()),
               a.Direct() ? " 1" : " -1");
}

// Orders and counts come before the values, so a reader knows how many vertices and knots follow.
// The V order and count appear only for a surface, but knots_v is written regardless, so a curve's
// must be empty.
std::string flat(const Bspline_Out& b, bool surface)
{
    std::string s = cat(field(b.dimension), field(b.order_u));
    if (surface) s += field(b.order_v);
    s += field(b.count_u);
    if (surface) s += field(b.count_v);
    for (double v : b.vertices) s += real(v);
    for (double v : b.knots_u) s += real(v);
    for (double v : b.knots_v) s += real(v);
    return s;
}

// Collects the geometry and attribute types that the bodies of one file share. Records refer to
// each other by their position in `geometry`, so lines may only be appended, never moved or
// removed.
struct Writer {
    std::vector<std::string> geometry;
    // The keys are bare pointers that keep nothing alive, so the geometry must outlive the Writer.
    std::map<const Standard_Transient*, int> done; // handle -> geometry line
    // Also remembers -1 for an entity whose geometry gives no line. Points have no handle for
    // `done`, so this map alone keeps them from being written twice.
    std::map<int, int> tag_line;                   // geometry entity -> line
    // Kept in order of first use; an attribute line names its type by the position here.
    std::vector<int> types;                        // attribute types in use
    int failure = 0;

    // Any record that `values` refers to must have been added already, since its line number is
    // part of the string.
    int add(const Standard_Transient* key, int kind, const std::string& values)
    {
        geometry.push_back(cat("G", field(kind), values));
        return done[key] = static_cast<int>(geometry.size()) - 1;
    }
    int curve(const Handle(Geom_Curve) & c);
    int surface(const Handle(Geom_Surface) & s);
    int curve2d(int surface_line, const Handle(Geom2d_Curve) & c);
    int entity(int tag);
    int fin_pcurve(int fin);
    int type_index(int definition);
};

// Lines, circles, ellipses and trimmed curves keep their own form; any other curve is written as a
// non-periodic B-spline.
int Writer::curve(const Handle(Geom_Curve) & c)
{
    // Asked with count first, because done[] on a missing key would insert 0, which is a valid
    // line number.
    if (done.count(c.get())) return done[c.get()];
    if (auto l = Handle(Geom_Line)::DownCast(c))
        return add(c.get(), int(Geom_Record::line),
                   xyz(l->Lin().Location().XYZ()) + xyz(l->Lin().Direction().XYZ()));
    if (auto k = Handle(Geom_Circle)::DownCast(c))
        return add(c.get(), int(Geom_Record::circle), frame(k->Position()) + real(k->Radius()));
    if (auto e = Handle(Geom_Ellipse)::DownCast(c))
        return add(c.get(), int(Geom_Record::ellipse),
                   frame(e->Position()) + real(e->MajorRadius()) + real(e->MinorRadius()));
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) {
        // The basis goes first, so a record refers only to earlier lines: a new trimmed line in an
        // empty Writer puts its basis at 0 and itself at 1.
        const int basis = curve(t->BasisCurve());
        return add(c.get(), int(Geom_Record::trimmed),
                   cat(field(basis), real(t->FirstParameter()), real(t->LastParameter())));
    }
    // SetNotPeriodic changes the curve in place, so a periodic one is copied first and the body's
    // own curve stays as it is. A curve of another kind has been converted to a new one.
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    if (b.IsNull())
        b = GeomConvert::CurveToBSplineCurve(c);
    else if (b->IsPeriodic())
        b = Handle(Geom_BSplineCurve)::DownCast(b->Copy()), b->SetNotPeriodic();
    Bspline_Out out;
    curve_to_flat(b, &out);
    // Filed under the curve that was asked for, not its converted form, so the next request for it
    // finds this line.
    return add(c.get(), int(Geom_Record::bcurve), flat(out, false));
}

// Works as curve does, with the basis curve or basis surface of a derived surface written before
// the surface itself. Kinds without a record of their own end as B-splines.
int Writer::surface(const Handle(Geom_Surface) & s)
{
    if (done.count(s.get())) return done[s.get()];
    if (auto p = Handle(Geom_Plane)::DownCast(s))
        return add(s.get(), int(Geom_Record::plane), frame(p->Position()));
    if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s))
        return add(s.get(), int(Geom_Record::cylinder), frame(c->Position()) + real(c->Radius()));
    if (auto c = Handle(Geom_ConicalSurface)::DownCast(s))
        return add(s.get(), int(Geom_Record::cone),
                   frame(c->Position()) + real(c->RefRadius()) + real(c->SemiAngle()));
    if (auto c = Handle(Geom_SphericalSurface)::DownCast(s))
        return add(s.get(), int(Geom_Record::sphere), frame(c->Position()) + real(c->Radius()));
    if (auto c = Handle(Geom_ToroidalSurface)::DownCast(s))
        return add(s.get(), int(Geom_Record::torus),
                   frame(c->Position()) + real(c->MajorRadius()) + real(c->MinorRadius()));
    if (auto r = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) {
        const int basis = curve(r->BasisCurve());
        return add(
            s.get(), int(Geom_Record::swung),
            cat(field(basis), xyz(r->Axis().Location().XYZ()), xyz(r->Axis().Direction().XYZ())));
    }
    if (auto x = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) {
        const int basis = curve(x->BasisCurve());
        return add(s.get(), int(Geom_Record::swept), cat(field(basis), xyz(x->Direction().XYZ())));
    }
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) {
        const int basis = surface(t->BasisSurface());
        double u1, u2, v1, v2;
        t->Bounds(u1, u2, v1, v2);
        return add(s.get(), int(Geom_Record::bounded),
                   cat(field(basis), real(u1), real(u2), real(v1), real(v2)));
    }
    if (auto o = Handle(Geom_OffsetSurface)::DownCast(s)) {
        const int basis = surface(o->BasisSurface());
        return add(s.get(), int(Geom_Record::offset), cat(field(basis), real(o->Offset())));
    }
    Handle(Geom_BSplineSurface) b = GeomConvert::SurfaceToBSplineSurface(s);
    // The two directions can be periodic independently. The change is made in place, hence on a
    // copy.
    if (b->IsUPeriodic() || b->IsVPeriodic()) {
        b = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
        if (b->IsUPeriodic()) b->SetUNotPeriodic();
        if (b->IsVPeriodic()) b->SetVNotPeriodic();
    }
    Bspline_Out out;
    surface_to_flat(b, &out);
    return add(s.get(), int(Geom_Record::bsurface), flat(out, true));
}

// The B-spline record carries the line of the surface whose parameter plane the curve lies in, so
// that surface must be written first. A trimmed record names only its basis and reaches the
// surface through it.
int Writer::curve2d(int surface_line, const Handle(Geom2d_Curve) & c)
{
    if (done.count(c.get())) return done[c.get()];
    if (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(c)) {
        const int basis = curve2d(surface_line, t->BasisCurve());
        return add(c.get(), int(Geom_Record::trimmed),
                   cat(field(basis), real(t->FirstParameter()), real(t->LastParameter())));
    }
    // Only a bounded curve can be converted to a B-spline, so an unbounded one is trimmed to the
    // range from curve2d_range.
    Handle(Geom2d_Curve) bounded = c;
    if (Handle(Geom2d_BoundedCurve)::DownCast(c).IsNull()) { // a line: its finite stretch
        double first = 0, last = 0;
        curve2d_range(c, &first, &last);
        bounded = new Geom2d_TrimmedCurve(c, first, last);
    }
    Handle(Geom2d_BSplineCurve) b = Geom2dConvert::CurveToBSplineCurve(bounded);
    if (b->IsPeriodic()) b = Handle(Geom2d_BSplineCurve)::DownCast(b->Copy()), b->SetNotPeriodic();
    Bspline_Out out;
    curve2d_to_flat(b, &out);
    return add(c.get(), int(Geom_Record::spcurve), cat(field(surface_line), flat(out, false)));
}

// Gives the geometry line of an entity, writing it on first request, or -1 for tag 0 and for an
// entity without geometry to write. Any other tag must be one that find_entity knows.
int Writer::entity(int tag)
{
    if (tag == 0) return -1;
    if (tag_line.count(tag)) return tag_line[tag];
    const Entity* e = find_entity(tag);
    const Geometry& g = e->geom();
    int line = -1;
    if (e->cls == KI_class_point) {
        // The size before the push is the index the new line will have.
        line = static_cast<int>(geometry.size());
        geometry.push_back(cat("G", field(int(Geom_Record::point)), xyz(g.point.XYZ())));
    } else if (!g.surface.IsNull()) {
        line = surface(g.surface);
    } else if (!g.curve.IsNull()) {
        line = curve(g.curve);
    } else if (!g.curve2d.IsNull()) {
        // The arguments are evaluated before curve2d runs, so the surface has its line by the time
        // the curve's record names it.
        const Entity* s = find_entity(g.surface_tag);
        line = s == nullptr ? -1 : curve2d(surface(s->geom().surface), g.curve2d);
    }
    return tag_line[tag] = line;
}

// A fin's parameter curve, when it can be written without changing its
// parameters (a conic's B-spline form would not keep them): -1 otherwise.
int Writer::fin_pcurve(int fin)
{
    const Topology& t = find_entity(fin)->topo();
    if (t.pcurve.IsNull()) return -1;
    Handle(Geom2d_Curve) basis = t.pcurve;
    // The trim is taken off only to look at the kind of curve beneath; the untouched t.pcurve is
    // what gets written.
    if (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(basis)) basis = trimmed->BasisCurve();
    if (!Handle(Geom2d_Conic)::DownCast(basis).IsNull()) return -1;
    const Entity* face = find_entity(geometry_of(face_of(fin)));
    if (face == nullptr || face->geom().surface.IsNull()) return -1;
    // If the face has not been reached yet, its surface is written here, and the face later finds
    // the same line through `done`.
    return curve2d(surface(face->geom().surface), t.pcurve);
}

// Finds the definition or appends it, so indices already given out stay valid.
int Writer::type_index(int definition)
{
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == definition) return static_cast<int>(i);
    types.push_back(definition);
    return static_cast<int>(types.size()) - 1;
}

// The size comes first: {3, 5} becomes " 2 3 5", and an empty list " 0".
std::string numbers(const std::vector<int>& v)
{
    std::string s = field(v.size());
    for (int x : v) s += field(x);
    return s;
}

std::string reals(const std::vector<double>& v)
{
    std::string s = field(v.size());
    for (double x : v) s += real(x);
    return s;
}

// The lines of one body: its entities, then its attributes.
std::string body_text(Writer& w, int body)
{
    // The body moves to the front and so gets index 0. Dropping the last entry counts on
    // entities_of listing the body there.
    std::vector<int> tags = entities_of(body);
    tags.pop_back();
    tags.insert(tags.begin(), body);
    // Tags mean nothing outside the session, so the file uses positions: with tags 40, 12, 17 the
    // body 40 is 0 and 17 is 2. Every child must be among them, as an unknown tag would come out
    // as 0, the body.
    std::map<int, int> index;
    for (size_t i = 0; i < tags.size(); ++i) index[tags[i]] = static_cast<int>(i);
    std::string s =
        cat("body", field(find_entity(body)->topo().body_type), field(tags.size()), "\n");
    // Gathered apart because the attribute lines follow all entity lines and their number must
    // stand before them.
    std::string attributes;
    int nattributes = 0;
    for (int tag : tags) {
        const Entity* e = find_entity(tag);
        const Topology& t = e->topo();
        s += cat("E", field(e->cls), field(e->identifier), field(w.entity(t.geometry)),
                 field(t.geom_sense), real(t.tolerance), " ", t.solid ? "1" : "0");
        const int pcurve = e->cls == KI_class_fin ? w.fin_pcurve(tag) : -1;
        // Without a parameter curve the fields are -1 0 0, so every entity line has the same
        // layout up to its children.
        s += cat(field(pcurve), real(pcurve < 0 ? 0 : t.pcurve_first),
                 real(pcurve < 0 ? 0 : t.pcurve_last), field(t.children.size()));
        for (const Child& c : t.children) s += cat(field(index[c.tag]), field(c.sense));
        s += "\n";
        for (int a : e->attributes) {
            const Attribute& v = find_entity(a)->attrib();
            // The owner is given by its index in this body, the type by its index in the whole
            // file.
            attributes += cat("A", field(index[tag]), field(w.type_index(v.definition)),
                              numbers(v.ints), reals(v.reals), field(v.strings.size()));
            for (const std::string& text_value : v.strings) attributes += text(text_value);
            attributes += "\n";
            ++nattributes;
        }
    }
    return cat(s, "attributes", field(nattributes), "\n", attributes);
}

// The bodies are turned into text first although they stand last in the file: that pass fills
// w.types and w.geometry, whose sizes and lines must come before them.
std::string file_text(const std::vector<int>& bodies)
{
    Writer w;
    std::string body_lines;
    for (int body : bodies) body_lines += body_text(w, body);
    std::string s = cat(transmit_magic, field(transmit_version), "\n");
    s += cat("types", field(w.types.size()), "\n");
    for (int definition : w.types) {
        const Attrib_Def* d = find_attrib_def(definition);
        s += cat("T", text(d->name), field(d->attrib_class), numbers(d->owners), numbers(d->fields),
                 "\n");
    }
    s += cat("geometry", field(w.geometry.size()), "\n");
    for (const std::string& line : w.geometry) s += cat(line, "\n");
    return cat(s, "bodies", field(bodies.size()), "\n", body_lines, "end\n");
}

int write_file(const char* path, const std::string& text_value)
{
    // Binary mode keeps newlines as they are; translating them would make a text with a newline
    // inside longer than its stated length.
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return KI_bad_argument;
    const bool written =
        std::fwrite(text_value.data(), 1, text_value.size(), f) == text_value.size();
    // fclose flushes what is still buffered, so a full disk may show only here. It runs even after
    // a short write, so the file is closed either way.
    const bool closed = std::fclose(f) == 0;
    return written && closed ? 0 : KI_bad_argument;
}

} // namespace
} // namespace kernel

using namespace kernel;

int kernel_transmit(const char* path, int n_bodies, const int* bodies)
{
    int ifail = 0;
    Call c("kernel_transmit", &ifail);
    if (!c.check(path, bodies)) return ifail;
    // An out-of-range number becomes 0 so that recording the argument reads nothing from `bodies`;
    // the comparison inside run then refuses the call. -3 becomes 0 and fails, while a true 0
    // passes and gives a file with no bodies.
    const int n = n_bodies > 0 && n_bodies <= 1000000 ? n_bodies : 0;
    c.in_text("path", path, static_cast<long>(std::char_traits<char>::length(path)))
        .in("bodies", bodies, n);
    if (!c.proceed()) return ifail;
    return c.run([&]() -> int {
        if (n != n_bodies) return KI_bad_argument;
        // All tags are checked, and the whole text is made, before the file is opened, so a bad
        // tag leaves an existing file untouched.
        for (int i = 0; i < n; ++i)
            if (int code = check_tag(bodies[i], KI_class_body)) return code;
        return write_file(path, file_text(std::vector<int>(bodies, bodies + n)));
    });
}

int kernel_transmit_text(int n_bodies, const int* bodies, std::string* text)
{
    Call c("kernel_transmit_text");
    if (!c.check(bodies, text)) return c.code();
    const int n = n_bodies > 0 && n_bodies <= 1000000 ? n_bodies : 0;
    c.in("bodies", bodies, n);
    if (!c.proceed()) return c.code();
    // Built apart from the caller's string, which changes only when the call succeeds.
    std::string made;
    c.run([&]() -> int {
        if (n != n_bodies) return KI_bad_argument;
        for (int i = 0; i < n; ++i)
            if (int code = check_tag(bodies[i], KI_class_body)) return code;
        made = file_text(std::vector<int>(bodies, bodies + n));
        return 0;
    });
    if (c.code() == 0) *text = std::move(made);
    // The size is recorded as an int, so a longer text is reported as 2147483647.
    c.out("size", static_cast<int>(std::min<size_t>(text->size(), 2147483647u)));
    return c.code();
}
