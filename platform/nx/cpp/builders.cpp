// The feature builders of the class interface and the collections that make their inputs.
// Smart points and directions live in the session (not in the part): they exist to be given to
// a builder, as the callers use them.
#include "platform/nx/nx_open.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/core/store.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace NXOpen {
namespace {

// Holds its coordinates itself and answers Coordinates() from them, where a plain Point asks the
// part through its tag. The override lets DirectionCollection::CreateDirection and
// DatumAxisBuilder::CommitWork take either kind of point without telling them apart.
class Smart_Point : public Point {
public:
    Smart_Point(tag_t tag, Point3d at) : Point(tag), at_(at) {}
    Point3d Coordinates() const override { return at_; }

private:
    Point3d at_;
};

// A smart coordinate system: its origin and axes, made a coordinate system of the part only by
// the datum csys builder's commit (so a refused build leaves none behind).
class Smart_Csys : public CoordinateSystem {
public:
    // Both arrays are copied in, because CreateCoordinateSystem passes arrays on its own stack
    // that are gone once it returns.
    Smart_Csys(tag_t tag, const double origin[3], const double matrix[9]) : CoordinateSystem(tag)
    {
        std::copy_n(origin, 3, origin_);
        std::copy_n(matrix, 9, matrix_);
    }
    const double* Origin() const { return origin_; }
    const double* Matrix() const { return matrix_; }

private:
    double origin_[3];
    double matrix_[9];
};

// What the session made for builders, dropped when a new session starts.
struct Smart_Objects {
    unsigned generation = 0;
    std::vector<std::unique_ptr<NXObject>> objects;
    std::vector<std::unique_ptr<SelectionIntentRule>> rules;
    std::vector<std::unique_ptr<ScCollector>> collectors;
};

// The one way to the session's builder objects. Reach them through this function, not through a
// kept reference, so that the generation is compared on each use. The first use after a session
// change destroys what the old session made, and pointers handed out before then no longer point
// at anything.
Smart_Objects& smart()
{
    static Smart_Objects s;
    if (s.generation != nx::session_generation()) {
        s.objects.clear();
        s.rules.clear();
        s.collectors.clear();
        s.generation = nx::session_generation();
    }
    return s;
}

// Hands ownership to the session's list and gives back a plain pointer. The pointer is taken
// before the move, which empties the unique_ptr. It stays good when the list grows, since only the
// unique_ptrs are moved and not the objects they own.
template <typename T>
T* keep(std::unique_ptr<T> object)
{
    T* raw = object.get();
    smart().objects.push_back(std::move(object));
    return raw;
}

using frame::check;
using frame::enter;

// Takes a fresh tag for an object that has no record in the store. check does not return on a
// non-zero status, so callers get a usable tag or an exception.
tag_t smart_tag(nx::Call& c)
{
    const tag_t tag = nx::new_tag();
    if (tag == NULL_TAG) check(c, NX_status_tags_exhausted);
    return tag;
}

// A copy of a curve of the work part, as a feature's own object.
int copy_curve(tag_t curve, tag_t* copy)
{
    // A dead or unknown curve and a missing work part give the same status, NX_status_bad_tag. The
    // output tag is written only on success, so the caller can collect it whenever the status is
    // 0.
    nx::Store& store = nx::session()->store;
    const nx::Object* from = nx::alive_object(store, curve);
    nx::Part* part = nx::work_part(store);
    if (from == nullptr || part == nullptr) return NX_status_bad_tag;
    const nx::Object source = *from; // add_object may move the store's records
    nx::Object* to = nx::add_object(store, *part, source.type, source.subtype);
    if (to == nullptr) return NX_status_tags_exhausted;
    // Only type, subtype, display, values and reference reach the copy. Anything else that the
    // source's record holds has to be added here if a copied curve should have it too.
    to->display = source.display;
    to->values = source.values;
    to->reference = source.reference;
    *copy = to->tag;
    return 0;
}

// Tells which curve classes a composite curve takes. A null pointer or a curve of another class
// gives false, because dynamic_cast answers null for both. CommitWork then passes over such a
// curve instead of refusing the whole section.
bool is_composite_curve(const Curve* curve)
{
    return dynamic_cast<const Line*>(curve) != nullptr ||
           dynamic_cast<const InfiniteLine*>(curve) != nullptr ||
           dynamic_cast<const Arc*>(curve) != nullptr ||
           dynamic_cast<const Ellipse*>(curve) != nullptr ||
           dynamic_cast<const Hyperbola*>(curve) != nullptr ||
           dynamic_cast<const Parabola*>(curve) != nullptr;
}

} // namespace

Point3d Point::Coordinates() const
{
    nx::Call c("NXOpen::Point::Coordinates");
    c.in_tag("point", Tag());
    enter(c);
    double at[3] = {0, 0, 0};
    check(c, UF_CURVE_ask_point_data(Tag(), at));
    return Point3d{at[0], at[1], at[2]};
}

Point* PointCollection::CreatePoint(const Point3d& at)
{
    nx::Call c("NXOpen::PointCollection::CreatePoint");
    const double values[3] = {at.X, at.Y, at.Z};
    c.in("at", values, 3);
    enter(c);
    // NaN and the infinities are refused here, before a tag is taken, so a refused call uses none
    // up.
    for (double v : values)
        if (!std::isfinite(v)) check(c, NX_status_bad_value);
    const tag_t tag = smart_tag(c);
    Point* point = keep(std::make_unique<Smart_Point>(tag, at));
    c.out_tag("point", tag);
    check(c, 0);
    return point;
}

Direction* DirectionCollection::CreateDirection(Point* start, Point* end, int update_option)
{
    nx::Call c("NXOpen::DirectionCollection::CreateDirection");
    c.in("update_option", update_option);
    enter(c);
    // Both ends are tested before Coordinates() is called through them.
    if (start == nullptr || end == nullptr) check(c, NX_status_null_argument);
    const Point3d a = start->Coordinates(), b = end->Coordinates();
    // The vector runs from start to end and keeps its length: (1,2,3) to (1,2,8) gives (0,0,5).
    // Users of a direction must not expect a unit vector; DatumAxisBuilder::CommitWork divides by
    // the length itself.
    const Vector3d v{b.X - a.X, b.Y - a.Y, b.Z - a.Z};
    // Coincident points give no direction. The comparison with zero is exact, so two points that
    // differ only slightly still make one.
    if (v.X == 0 && v.Y == 0 && v.Z == 0) check(c, NX_status_bad_value);
    const tag_t tag = smart_tag(c);
    Direction* direction = keep(std::make_unique<Direction>(tag, a, v));
    c.out_tag("direction", tag);
    check(c, 0);
    return direction;
}

CoordinateSystem* CoordinateSystemCollection::CreateCoordinateSystem(const Point3d& origin,
                                                                     const Matrix3x3& m,
                                                                     bool temporary)
{
    nx::Call c("NXOpen::CoordinateSystemCollection::CreateCoordinateSystem");
    // The matrix is laid out axis by axis, X then Y then Z, three components each. The same order
    // is validated here, stored in Smart_Csys and later given to UF_CSYS_create_matrix, so the
    // three places must change together.
    const double values[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    const double at[3] = {origin.X, origin.Y, origin.Z};
    c.in("origin", at, 3).in("matrix", values, 9).in("temporary", temporary ? 1 : 0);
    enter(c);
    if (!nx::finite_values(at, 3) || !nx::valid_matrix(values)) check(c, NX_status_bad_value);
    const tag_t tag = smart_tag(c);
    CoordinateSystem* csys = keep(std::make_unique<Smart_Csys>(tag, at, values));
    c.out_tag("csys", tag);
    check(c, 0);
    return csys;
}

CurveDumbRule* ScRuleFactory::CreateRuleBaseCurveDumb(const std::vector<Curve*>& curves)
{
    nx::Call c("NXOpen::ScRuleFactory::CreateRuleBaseCurveDumb");
    c.in("curves", static_cast<int>(curves.size()));
    enter(c);
    for (const Curve* curve : curves)
        if (curve == nullptr) check(c, NX_status_null_argument);
    auto rule = std::make_unique<CurveDumbRule>(curves);
    // Taken before the move, after which the local unique_ptr is null. The session then owns the
    // rule, and collectors and sections merely use it.
    CurveDumbRule* raw = rule.get();
    smart().rules.push_back(std::move(rule));
    check(c, 0);
    return raw;
}

BodyDumbRule* ScRuleFactory::CreateRuleBodyDumb(const std::vector<Body*>& bodies,
                                                bool include_sheets)
{
    nx::Call c("NXOpen::ScRuleFactory::CreateRuleBodyDumb");
    c.in("bodies", static_cast<int>(bodies.size())).in("include_sheets", include_sheets ? 1 : 0);
    enter(c);
    for (const Body* body : bodies) {
        // The null test has to precede Tag(), which is called through the pointer. The bodies are
        // journalled one at a time, so a null in the third place leaves the first two on record.
        if (body == nullptr) check(c, NX_status_null_argument);
        c.in_tag("body", body->Tag());
    }
    auto rule = std::make_unique<BodyDumbRule>(bodies, include_sheets);
    BodyDumbRule* raw = rule.get();
    smart().rules.push_back(std::move(rule));
    check(c, 0);
    return raw;
}

ScCollector* ScCollectorCollection::CreateCollector()
{
    nx::Call c("NXOpen::ScCollectorCollection::CreateCollector");
    enter(c);
    smart().collectors.push_back(std::make_unique<ScCollector>());
    check(c, 0);
    return smart().collectors.back().get();
}

// Replaces the collector's whole list of rules. All rules are tested before the assignment, so a
// refused call leaves the earlier list as it was. Only the pointers are copied: the rules stay
// owned by whoever made them, which for ScRuleFactory is the session.
void ScCollector::ReplaceRules(const std::vector<SelectionIntentRule*>& rules, bool create_only)
{
    nx::Call c("NXOpen::ScCollector::ReplaceRules");
    c.in("rules", static_cast<int>(rules.size())).in("create_only", create_only ? 1 : 0);
    enter(c);
    for (const SelectionIntentRule* rule : rules)
        if (rule == nullptr) check(c, NX_status_null_argument);
    rules_ = rules;
    check(c, 0);
}

// Gathers the bodies of the body rules in rule order, each body once and at its first place: rules
// with {A, B} and {B, C} give A, B, C. Rules of other kinds are passed over. Bodies are compared
// by pointer.
std::vector<Body*> ScCollector::GetBodies() const
{
    nx::Call c("NXOpen::ScCollector::GetBodies");
    enter(c);
    std::vector<Body*> bodies;
    for (const SelectionIntentRule* rule : rules_) {
        const auto* body_rule = dynamic_cast<const BodyDumbRule*>(rule);
        if (body_rule == nullptr) continue;
        for (Body* body : body_rule->Bodies())
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end())
                bodies.push_back(body);
    }
    for (const Body* body : bodies) c.out_tag("body", body->Tag());
    check(c, 0);
    return bodies;
}

void Section::AddToSection(const std::vector<SelectionIntentRule*>& rules, NXObject* seed,
                           NXObject* start_connector, NXObject* end_connector,
                           const Point3d& help_point, int mode, bool chain_within_feature)
{
    nx::Call c("NXOpen::Section::AddToSection");
    c.in("rules", static_cast<int>(rules.size())).in("mode", mode);
    enter(c);
    for (const SelectionIntentRule* rule : rules) {
        const auto* dumb = dynamic_cast<const CurveDumbRule*>(rule);
        // Catches a null rule as well as one of another class, since dynamic_cast answers null for
        // both.
        if (dumb == nullptr) check(c, NX_status_bad_value);
        // Curves are appended in rule order and repeats are kept, so a second call extends the
        // section instead of replacing it.
        curves_.insert(curves_.end(), dumb->Curves().begin(), dumb->Curves().end());
    }
    check(c, 0);
}

namespace Features {

// Declared ahead because DatumCsysBuilder::CommitWork calls it before its definition.
static int make_csys_feature(tag_t csys, const double* scale, tag_t* object);

// Makes the fixed axis first and then the feature that holds it. Failures come back as a status
// instead of being thrown here.
int DatumAxisBuilder::CommitWork(tag_t* object)
{
    if (type_ != NX_DATUM_AXIS_POINT_AND_VECTOR || point_ == nullptr || vector_ == nullptr)
        return NX_status_bad_value;
    const Vector3d v = vector_->Vector();
    const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    // Written as a negated comparison so that NaN is refused too: every comparison with NaN is
    // false. Infinity passes the first test and is caught by the second.
    if (!(end_distance_ > 0) || !std::isfinite(end_distance_)) return NX_status_bad_value;
    const Point3d p = point_->Coordinates();
    const double from[3] = {p.X, p.Y, p.Z};
    // Scales the vector so that the axis is end_distance_ long whatever the vector's length. With
    // point (1,0,0), vector (0,3,4) and distance 10, the length is 5, k is 2 and the axis ends at
    // (1,6,8).
    const double k = end_distance_ / length;
    const double to[3] = {p.X + v.X * k, p.Y + v.Y * k, p.Z + v.Z * k};
    tag_t axis = NULL_TAG;
    if (const int status = UF_MODL_create_fixed_daxis(from, to, &axis); status != 0) return status;
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_AXIS";
    // The spec holds pointers to a member and a local, so both must outlive the nx_create_feature
    // call.
    spec.parameters = &end_distance_;
    spec.parameter_count = 1;
    spec.objects = &axis;
    spec.object_count = 1;
    const int status = nx_create_feature(&spec, object);
    // The axis already exists in the part by now; a refused feature must not leave it behind.
    if (status != 0) UF_OBJ_delete_object(axis);
    return status;
}

int DatumCsysBuilder::CommitWork(tag_t* object)
{
    if (csys_ == nullptr || !(scale_ > 0) || !std::isfinite(scale_)) return NX_status_bad_value;
    // A coordinate system that is already the part's goes in under its own tag. For a smart one,
    // this tag is replaced below by that of the object made from it.
    tag_t csys = csys_->Tag(), matrix = NULL_TAG;
    const auto* smart_csys = dynamic_cast<const Smart_Csys*>(csys_);
    if (smart_csys != nullptr) {
        int status = UF_CSYS_create_matrix(smart_csys->Matrix(), &matrix);
        if (status == 0) status = UF_CSYS_create_csys(smart_csys->Origin(), matrix, &csys);
        if (status != 0) {
            // Reached with a matrix when the matrix was made and the coordinate system was not. A
            // null tag means that the first step failed and there is nothing to remove.
            if (matrix != NULL_TAG) UF_OBJ_delete_object(matrix);
            return status;
        }
    }
    const int status = make_csys_feature(csys, &scale_, object);
    // Undoes only what this commit made, in the reverse order. A coordinate system that was not
    // smart belongs to the part and must survive a refused feature.
    if (status != 0 && smart_csys != nullptr) {
        UF_OBJ_delete_object(csys);
        UF_OBJ_delete_object(matrix);
    }
    return status;
}

static int make_csys_feature(tag_t csys, const double* scale, tag_t* object)
{
    Nx_Feature_Spec spec;
    spec.kind = NX_FEATURE_DATUM_CSYS;
    // The same tag is both the feature's input and its object. It is the address of the parameter,
    // good until this function returns.
    spec.inputs = &csys;
    spec.input_count = 1;
    spec.parameters = scale;
    spec.parameter_count = 1;
    spec.objects = &csys;
    spec.object_count = 1;
    return nx_create_feature(&spec, object);
}

int CompositeCurveBuilder::CommitWork(tag_t* object)
{
    // inputs are the curves taken from the section and copies the objects made from them. The
    // feature refers to the originals but owns the copies.
    std::vector<tag_t> inputs, copies;
    for (const Curve* curve : section_.Curves())
        if (is_composite_curve(curve)) inputs.push_back(curve->Tag());
    // Also reached when the section has curves but none of a class that is_composite_curve
    // accepts.
    if (inputs.empty()) return NX_status_bad_value;
    int status = 0;
    // Stops at the first copy that fails. With three inputs and a failure on the second, copies
    // holds one tag, the feature is not attempted, that one copy is deleted and the failing status
    // is returned.
    for (size_t i = 0; i < inputs.size() && status == 0; ++i) {
        tag_t copy = NULL_TAG;
        status = copy_curve(inputs[i], &copy);
        if (status == 0) copies.push_back(copy);
    }
    const double parameters[2] = {fit_.Tolerance(), fit_.AngleTolerance()};
    Nx_Feature_Spec spec;
    spec.kind = "COMPOSITE_CURVE";
    spec.inputs = inputs.data();
    spec.input_count = static_cast<int>(inputs.size());
    spec.parameters = parameters;
    spec.parameter_count = 2;
    spec.objects = copies.data();
    spec.object_count = static_cast<int>(copies.size());
    if (status == 0) status = nx_create_feature(&spec, object);
    if (status != 0)
        for (tag_t copy : copies) UF_OBJ_delete_object(copy);
    return status;
}

namespace {

// Opens and closes the call for the three creators below, which have nothing left to check
// afterwards. These builders only make new features, so a feature given for editing is refused,
// and a work part must exist.
void no_feature_to_edit(nx::Call& c, const Feature* feature)
{
    enter(c);
    if (feature != nullptr) check(c, NX_status_bad_value);
    if (nx::work_part(nx::session()->store) == nullptr) check(c, NX_status_no_work_part);
    check(c, 0);
}

} // namespace

DatumAxisBuilder* FeatureCollection::CreateDatumAxisBuilder(Feature* feature)
{
    nx::Call c("NXOpen::Features::FeatureCollection::CreateDatumAxisBuilder");
    no_feature_to_edit(c, feature);
    // The builder is not put among the session's kept objects: it is a plain new object handed to
    // the caller. The same holds for the two creators after this one.
    return new DatumAxisBuilder();
}

DatumCsysBuilder* FeatureCollection::CreateDatumCsysBuilder(Feature* feature)
{
    nx::Call c("NXOpen::Features::FeatureCollection::CreateDatumCsysBuilder");
    no_feature_to_edit(c, feature);
    return new DatumCsysBuilder();
}

CompositeCurveBuilder* FeatureCollection::CreateCompositeCurveBuilder(Feature* feature)
{
    nx::Call c("NXOpen::Features::FeatureCollection::CreateCompositeCurveBuilder");
    no_feature_to_edit(c, feature);
    return new CompositeCurveBuilder();
}

} // namespace Features
} // namespace NXOpen
