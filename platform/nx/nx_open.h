// The class interface of the NX stand-in (NXOpen::), over the function interface: the session
// and its parts, tagged objects fetched by tag, builders, and the exception every failing method
// throws. Objects handed out belong to the session (never deleted by callers); a builder is
// ended with Destroy.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An annotation's builder bag (nx_uf_labels.h), which the PMI note builders show.
struct Nx_Builder_Bag;

// --- What the class interface says of a PMI dimension (Annotations::Dimension and its PMI
// classes, their builders, the hole callout settings of their style) and hole features as data
// (Features::HolePackage), with the calls of ours that give them (cpp/dimension_classes.cpp,
// cpp/hole_package_classes.cpp).
// The class NXObjectManager::Get gives the dimension.
enum Nx_Pmi_Dimension_Class : int {
    NX_PMI_DIMENSION_PLAIN = 0, // Dimension
    NX_PMI_DIMENSION_HOLE = 1,  // PmiHoleDimension
    NX_PMI_DIMENSION_DIAMETER = 2,
    NX_PMI_DIMENSION_RADIUS = 3,
    NX_PMI_DIMENSION_CYLINDRICAL = 4,
};
constexpr int NX_PMI_DIMENSION_CLASS_MAX = NX_PMI_DIMENSION_CYLINDRICAL;
// The measurement method of a dimension measured as a hole callout, and the tolerance type that
// makes a dimension a reference dimension as the flag does.
constexpr int NX_MEASUREMENT_METHOD_HOLE_CALLOUT = 9;
constexpr int NX_TOLERANCE_TYPE_REFERENCE = 13;
// One parameter of a hole callout's feature type: its Parametertype, whether it is displayed,
// its prefixes, value text and suffixes (UTF-8), its style's upper tolerance (metric).
struct Nx_Hole_Callout_Parameter {
    int type = 0;
    bool display = true;
    std::vector<std::string> prefixes;
    std::string value;
    std::vector<std::string> suffixes;
    double upper_tolerance_metric = 0;
};
// One feature type (Featuretype) of a hole callout's settings and its parameters in order.
struct Nx_Hole_Callout_Feature {
    int type = 0;
    std::vector<Nx_Hole_Callout_Parameter> parameters;
};
// What a callout and a PMI dimension keep at most (ours): feature types, parameters per feature
// type, prefixes or suffixes per parameter, bytes a text (a prefix, value, suffix or thread size),
// associated objects.
constexpr int NX_HOLE_CALLOUT_FEATURES_MAX = 16;
constexpr int NX_HOLE_CALLOUT_PARAMETERS_MAX = 64;
constexpr int NX_HOLE_CALLOUT_AFFIXES_MAX = 16;
constexpr int NX_HOLE_CALLOUT_TEXT_MAX = 4096;
constexpr int NX_PMI_DIMENSION_OBJECTS_MAX = 256;
struct Nx_Pmi_Dimension_Data {
    int dimension_class = NX_PMI_DIMENSION_PLAIN;
    bool reference = false; // Dimension::ReferenceDimensionFlag
    int tolerance_type = 0; // Dimension::ToleranceType
    int measurement_method = 0;
    bool hole_style = false;                      // a radial builder's IsHoleStyle
    std::vector<tag_t> associated_objects;        // the builders' associated objects, in order
    std::vector<Nx_Hole_Callout_Feature> callout; // the builders' style's hole callout settings
};
// Ours, for tests and the part file: a dimension's PMI data (replacing those set before). The
// associated objects alive objects of the dimension's part (not the part itself), each once, at
// most NX_PMI_DIMENSION_OBJECTS_MAX; each feature type once. NX_status_bad_tag for a dead
// dimension or object, NX_status_wrong_type for another object, NX_status_bad_value for a class
// outside 0..NX_PMI_DIMENSION_CLASS_MAX, an object of another part or given twice, a feature
// type given twice, more feature types, parameters or affixes than kept, a text longer than
// NX_HOLE_CALLOUT_TEXT_MAX, not UTF-8 or holding a NUL, a prefix or suffix holding a line end, a
// tolerance not finite. Nothing changes on a refusal.
int nx_set_pmi_dimension_data(tag_t dimension, const Nx_Pmi_Dimension_Data& data);

// A hole feature as data (ours, for tests and the part file; cpp/hole_package_classes.cpp): a
// feature of the work part of kind NX_HOLE_PACKAGE_FEATURE ("<kind>(<id>)" its name unless a
// name is given) that NXObjectManager::Get gives as a Features::HolePackage, with what its
// builder answers: its HolePackageBuilder type, depth limit option, the depth expressions
// (expressions of the part, NULL_TAG none) and the thread size text (any of them as given, the
// readers judge them). NX_status_null_argument, NX_status_no_work_part, NX_status_bad_tag for a
// dead expression, NX_status_wrong_type for another object, NX_status_bad_value for one of
// another part, a name longer than NX_OBJ_NAME_MAX, a thread size longer than
// NX_HOLE_CALLOUT_TEXT_MAX or not UTF-8, either holding a NUL; *feature NULL_TAG then.
constexpr const char* NX_HOLE_PACKAGE_FEATURE = "HOLE PACKAGE";
constexpr int NX_HOLE_DEPTH_LIMIT_THROUGH_ALL = 3;
struct Nx_Hole_Package_Spec {
    int type = 0;
    int depth_limit_option = 0;
    tag_t threaded_hole_depth = NULL_TAG;
    tag_t thread_depth = NULL_TAG;
    tag_t drill_size_hole_depth = NULL_TAG;
    std::string thread_size;
    std::string name; // "" : the kind and id
};
int nx_create_hole_package(const Nx_Hole_Package_Spec& spec, tag_t* feature);
// Ours, for tests and the part file: the type an expression's class interface answers
// ("Number" until set; a text of 1..NX_EXPRESSION_TYPE_MAX printable characters, else
// NX_status_bad_value; NX_status_bad_tag, NX_status_wrong_type for another object).
constexpr int NX_EXPRESSION_TYPE_MAX = 32;
int nx_set_expression_type(tag_t expression, const std::string& type);

namespace nx {
struct Section_Symbol;
}

namespace NXOpen {

class NXException : public std::exception {
public:
    // The exception of a failed status, its message our text for it.
    static NXException Create(int error_code);
    // Ours: the exception of a scripted fault, with its own message.
    static NXException Create(int error_code, const std::string& message);
    int ErrorCode() const { return code_; }
    std::string Message() const { return message_; }
    // Throws the exception again unless its code is error_code (journalled).
    void AssertErrorCode(int error_code) const;
    const char* what() const noexcept override { return message_.c_str(); }

private:
    NXException(int code, std::string message) : code_(code), message_(std::move(message)) {}
    int code_;
    std::string message_;
};

// A text as NX hands it out: GetText its C text (valid while the NXString lives), null for an
// absent one (a default NXString).
class NXString {
public:
    NXString() = default;
    explicit NXString(std::string text) : text_(std::move(text)), present_(true) {}
    const char* GetText() const { return present_ ? text_.c_str() : nullptr; }
    // The text as UTF-8 (ours keep every text so): GetText's.
    const char* GetUTF8Text() const { return GetText(); }
    // The text in the session's locale encoding (ours keep the bytes as they were given).
    const char* GetLocaleText() const { return GetText(); }

private:
    std::string text_;
    bool present_ = false;
};

class TaggedObject {
public:
    virtual ~TaggedObject() = default;
    tag_t Tag() const { return tag_; }

protected:
    explicit TaggedObject(tag_t tag) : tag_(tag) {}

private:
    tag_t tag_;
};

class NXObject : public TaggedObject {
public:
    explicit NXObject(tag_t tag) : TaggedObject(tag) {}
    std::string Name() const; // "" when unnamed
    void SetName(const std::string& name);
    // User attributes as the class interface lists them (cpp/attribute_classes.cpp): those of the
    // function interface in the order set, then the boolean ones, which only this interface sets.
    enum AttributeType {
        AttributeTypeNull = 0,
        AttributeTypeBoolean = 1,
        AttributeTypeInteger = 2,
        AttributeTypeReal = 3,
        AttributeTypeString = 4,
        AttributeTypeTime = 5,
        AttributeTypeReference = 6
    };
    struct AttributeInformation {
        AttributeType Type = AttributeTypeNull;
        std::string Category; // ours: none ("")
        std::string Title;
        std::string StringValue; // a string or reference attribute's text, a time's "<date>,<time>"
        bool BooleanValue = false;
        int IntegerValue = 0;
        double RealValue = 0;
        bool Locked = false;
        int ArrayIndex = UF_ATTR_NOT_ARRAY;
    };
    // NXException (NX_status_bad_tag) for an object that is not alive.
    std::vector<AttributeInformation> GetUserAttributes();
    // Ours, for tests and the part file: sets the boolean attribute of the title (1..128
    // characters; else NXException NX_status_bad_value), replacing its value when it exists.
    void SetBooleanUserAttribute(const std::string& title, bool value);
};

struct Point3d {
    double X = 0, Y = 0, Z = 0;
};
struct Vector3d {
    double X = 0, Y = 0, Z = 0;
};
struct Matrix3x3 {
    double Xx = 1, Xy = 0, Xz = 0, Yx = 0, Yy = 1, Yz = 0, Zx = 0, Zy = 0, Zz = 1;
};

// A colour as a builder gives it (ours: no object of its own, its tag NULL_TAG).
class NXColor : public NXObject {
public:
    struct Rgb {
        double R = 0, G = 0, B = 0; // within 0..1
    };
    NXColor() : NXObject(NULL_TAG) {}
    explicit NXColor(Rgb rgb) : NXObject(NULL_TAG), rgb_(rgb) {}
    Rgb GetRgb(); // journalled

private:
    Rgb rgb_;
};
// A view (a model view, cpp/pmi_builder_classes.cpp): its orientation, rows X, Y, Z, as its part
// keeps it; NXException NX_status_bad_tag once deleted.
class View : public NXObject {
public:
    using NXObject::NXObject;
    Matrix3x3 Matrix();
};

class Point : public NXObject {
public:
    using NXObject::NXObject;
    // The point's position: a point object's, or a smart point's own.
    virtual Point3d Coordinates() const;
};
class NXMatrix : public NXObject {
public:
    using NXObject::NXObject;
};
class CoordinateSystem : public NXObject {
public:
    using NXObject::NXObject;
};
// A plane as an origin and orientation (rows X, Y, Z), as an annotation's plane gives it (ours:
// no object of its own, its tag NULL_TAG).
class Xform : public NXObject {
public:
    Xform(const Point3d& origin, const Matrix3x3& orientation)
        : NXObject(NULL_TAG), origin_(origin), orientation_(orientation)
    {}
    Point3d Origin();
    Matrix3x3 Orientation();

private:
    Point3d origin_;
    Matrix3x3 orientation_;
};

// A builder makes its object on Commit; Destroy ends it (and deletes it).
class Builder {
public:
    NXObject* Commit();
    void Destroy();
    // The objects the last Commit made or gave, in order (none before a commit; alive ones
    // only). Journalled, injectable.
    std::vector<NXObject*> GetCommittedObjects();

protected:
    Builder() = default;
    virtual ~Builder() = default;
    // The builder's work: 0 and the object's tag, or a status.
    virtual int CommitWork(tag_t* object) = 0;
    // The objects a commit made, in order; the committed object alone unless a builder makes
    // several.
    virtual std::vector<tag_t> CommittedWork(tag_t object) { return {object}; }

private:
    std::vector<tag_t> committed_;
};

// Curves, by the type and subtype of their object.
class Curve : public NXObject {
public:
    using NXObject::NXObject;
};
class Line : public Curve {
public:
    using Curve::Curve;
};
class InfiniteLine : public Curve {
public:
    using Curve::Curve;
};
class Arc : public Curve {
public:
    using Curve::Curve;
};
class Ellipse : public Curve {
public:
    using Curve::Curve;
};
class Hyperbola : public Curve {
public:
    using Curve::Curve;
};
class Parabola : public Curve {
public:
    using Curve::Curve;
};
class Spline : public Curve {
public:
    using Curve::Curve;
};

// A smart direction: from one point to another.
class Direction : public NXObject {
public:
    Direction(tag_t tag, Point3d origin, Vector3d vector)
        : NXObject(tag), origin_(origin), vector_(vector)
    {}
    Point3d Origin() const { return origin_; }
    Vector3d Vector() const { return vector_; }

private:
    Point3d origin_;
    Vector3d vector_;
};

class Body;
class ScCollector;
namespace Features {
class Feature : public NXObject {
public:
    using NXObject::NXObject;
    // The feature's name as UF_MODL_ask_feat_name gives it ("BLOCK(3)"), and its type ("BLOCK");
    // NXException when NX cannot give them.
    std::string GetFeatureName() const;
    std::string FeatureType() const;
    // The feature it is a sub-feature of: an instance's instance set; null for any other.
    Feature* ContainerFeature() const;
    // The features that have it as a parent (UF_MODL_ask_feat_relatives' children), in creation
    // order.
    std::vector<Feature*> GetAllChildren() const;
    // The objects the feature made: its bodies (as Body), in creation order.
    std::vector<NXObject*> GetEntities() const;
};
// A master cut (NX_MASTER_CUT_NAME "(%d)"): the cut a section view of a master-model drawing
// part is made with; its copy body feature (NX_COPY_BODY_CUT_NAME "(%d)", the same number) holds
// the cut body. Made by nx_create_master_cut_section (nx_uf_body_features.h).
class MasterCut : public Feature {
public:
    using Feature::Feature;
};
// Reads a master cut: the bodies it cuts (occurrences as the view shows them), in the order
// given. Never committed here; End it with Destroy.
class MasterCutBuilder : public Builder {
public:
    explicit MasterCutBuilder(tag_t feature) : feature_(feature) {}
    std::vector<NXObject*> TargetComponents();

protected:
    int CommitWork(tag_t* object) override;

private:
    tag_t feature_;
};
// A Boolean of target bodies with the tool bodies a collector selects, as a feature of the work
// part. Operation NX_BOOLEAN_INTERSECT keeps what they share (ours builds that one; the others
// are refused on Commit with NX_status_bad_value). Validate: targets and tools given, alive
// solid bodies of the part, none both. Commit: the feature (NX_FEATURE_BOOLEAN); its bodies are
// the pieces of every target within the tools (NX_status_tool_outside when none is left).
class BooleanRegionSelectBuilder {
public:
    void AssignTargets(const std::vector<TaggedObject*>& targets) { targets_ = targets; }
    const std::vector<TaggedObject*>& Targets() const { return targets_; }

private:
    std::vector<TaggedObject*> targets_;
};
class SelectBodyList {
public:
    bool Add(Body* body);
    const std::vector<Body*>& Bodies() const { return bodies_; }

private:
    std::vector<Body*> bodies_;
};
class BooleanFeature : public Feature {
public:
    using Feature::Feature;
};
class BooleanBuilder : public Builder {
public:
    explicit BooleanBuilder(tag_t part) : part_(part) {}
    void SetTolerance(double tolerance) { tolerance_ = tolerance; }
    double Tolerance() const { return tolerance_; }
    void SetOperation(int operation) { operation_ = operation; }
    int Operation() const { return operation_; }
    SelectBodyList* Targets() { return &targets_; }
    BooleanRegionSelectBuilder* BooleanRegionSelect() { return &regions_; }
    void SetToolBodyCollector(ScCollector* collector) { tools_ = collector; }
    ScCollector* ToolBodyCollector() const { return tools_; }
    bool Validate();
    // The objects the last Commit made (the feature), as NX lists them.
    std::vector<NXObject*> GetCommittedObjects() const;

protected:
    int CommitWork(tag_t* object) override;

private:
    tag_t part_;
    double tolerance_ = 0;
    int operation_ = -1;
    SelectBodyList targets_;
    BooleanRegionSelectBuilder regions_;
    ScCollector* tools_ = nullptr;
    tag_t committed_ = NULL_TAG;
};
// A feature set (NX_FEATURE_SET): the features grouped in it.
class FeatureGroup : public Feature {
public:
    using Feature::Feature;
    // Its members (its parent features) in the order given.
    std::vector<Feature*> GetMembers() const;
};
} // namespace Features

class Group : public NXObject {
public:
    using NXObject::NXObject;
};
class FacetedModel : public NXObject {
public:
    using NXObject::NXObject;
};

// A datum plane (UF_datum_plane_type) as its display shows it. Every method of these classes
// throws NXException for a deleted object (NX_status_bad_tag).
class DatumPlane : public NXObject {
public:
    using NXObject::NXObject;
    int Color() const; // the NX colour number
    int Layer() const;
    bool IsBlanked() const;
    Vector3d Normal() const; // unit
    Point3d Origin() const;
    // The corners of the square drawn (its display size the half side), anticlockwise about the
    // normal; their rule is datum_plane_corners' (core/curve_rules.h).
    void GetCornerPoints(Point3d* c1, Point3d* c2, Point3d* c3, Point3d* c4) const;
};

// A trace line (UF_traceline_type): a display object over a curve of its part.
class AutomaticTraceline : public NXObject {
public:
    using NXObject::NXObject;
    bool IsBlanked() const;
    NXObject* AskShape() const; // the curve it shows (of the class its type gives)
};

// An expression (NX_expression_type) and the groups of a part's expressions.
class Expression : public NXObject {
public:
    using NXObject::NXObject;
    std::string Equation() const; // "name=right hand side" as stored
    // Its type ("Number" unless nx_set_expression_type gave another) and value
    // (UF_MODL_ask_exp_tag_value's). NXException NX_status_bad_tag once deleted.
    std::string Type() const;
    double Value() const;
};
class ExpressionGroup {
public:
    explicit ExpressionGroup(tag_t part, std::string name) : part_(part), name_(std::move(name)) {}
    std::string Name() const { return name_; }
    // The expressions of the group in creation order.
    std::vector<Expression*> GetExpressions() const;

private:
    tag_t part_;
    std::string name_;
};
class ExpressionGroupCollection {
public:
    explicit ExpressionGroupCollection(tag_t part) : part_(part) {}
    // The part's groups in the order their first expression was made; the default group "" holds
    // the expressions no group names (nx_set_expression_group). A group whose expressions were
    // all deleted stays, empty, while the part is loaded. The same group is the same object.
    std::vector<ExpressionGroup*> GetAllExpressionGroupsInPart();

private:
    tag_t part_;
    std::map<std::string, std::unique_ptr<ExpressionGroup>> groups_;
};

class Part;

// Model views and layouts of a part, bodies and their components (as the reader asks them).
class ModelingView;
// A view's own display of objects: what it erases (as uc6400 does, its statuses thrown).
class ViewDependentDisplayManager {
public:
    explicit ViewDependentDisplayManager(tag_t view) : view_(view) {}
    void Erase(const std::vector<NXObject*>& objects);

private:
    tag_t view_;
};
class ModelingView : public View {
public:
    using View::View;
    // Fits the view to what it shows after objects were shown or hidden (recorded in the
    // journal; our views keep their size).
    void FitAfterShowOrHide(int type);
    // The view's centre and scale, by its name as uc6430 and uc6431 give them; Fit as uc6432
    // with NX_VIEW_FIT. Their statuses are thrown.
    Point3d Origin();
    void SetOrigin(const Point3d& origin);
    // The view's centre in absolute coordinates (the work part's own origin, not the WCS's):
    // ours the same point as Origin, journalled apart; its status thrown.
    Point3d AbsoluteOrigin();
    double Scale();
    void SetScale(double scale);
    void Fit();
    // Whether the view keeps the other views of its layout in step (off in a new view; saved).
    bool SyncViews();
    void SetSyncViews(bool sync);
    ViewDependentDisplayManager* DependentDisplay() { return &dependent_; }
    // What the view shows, in creation order: alive, displayable, unblanked, unerased objects on
    // its layers that depend on no other view, outside components hidden in it.
    std::vector<NXObject*> AskVisibleObjects();

private:
    ViewDependentDisplayManager dependent_{Tag()};
};
// The model view a lightweight section made: the section's own view.
class LightweightSectionView : public ModelingView {
public:
    using ModelingView::ModelingView;
};
class ModelingViewCollection {
public:
    explicit ModelingViewCollection(tag_t part) : part_(part) {}
    ModelingView* WorkView(); // null without one
    // The model view of the name; NXException (NX_status_not_found) for none.
    ModelingView* FindObject(const std::string& name);
    // The part's alive model views in creation order, as they are when begin() is asked.
    using iterator = std::vector<ModelingView*>::const_iterator;
    iterator begin();
    iterator end() const { return views_.cend(); }

private:
    tag_t part_;
    std::vector<ModelingView*> views_;
};
class Layout : public NXObject {
public:
    using NXObject::NXObject;
    std::vector<ModelingView*> GetViews(); // in the layout's order
    // Puts new_view where old_view stands (the work view with it when old_view was the work
    // view); adjust is taken and unused. NXException when old_view is not in the layout.
    void ReplaceView(ModelingView* old_view, ModelingView* new_view, bool adjust);
};
class LayoutCollection {
public:
    explicit LayoutCollection(tag_t part) : part_(part) {}
    Layout* Current(); // the part's current layout
    // The part's layout of the name; NXException (NX_status_not_found) for none.
    Layout* FindObject(const std::string& name);

private:
    tag_t part_;
};
// A component's layer option: its objects on their own layers, on the work layer of the time it
// was added, or on the one layer its record names.
constexpr int NX_COMPONENT_LAYER_ORIGINAL = -1;
constexpr int NX_COMPONENT_LAYER_WORK = -2;
constexpr int NX_COMPONENT_LAYER_SPECIFIED = 0;

namespace Assemblies {
// A part occurrence of an assembly.
class Component : public NXObject {
public:
    using NXObject::NXObject;
    std::string DisplayName() const;
    // NX_COMPONENT_LAYER_ORIGINAL (its objects keep their own layers), NX_COMPONENT_LAYER_WORK, or
    // the layer its component record is on.
    int GetLayerOption() const;
    // Ours, for tests and the part file: NX_COMPONENT_LAYER_ORIGINAL, _WORK or _SPECIFIED.
    void SetLayerOption(int option);
    std::vector<Component*> GetChildren() const; // in the order of their instances
};
// The component tree of a part.
class ComponentAssembly {
public:
    explicit ComponentAssembly(tag_t part) : part_(part) {}
    Component* RootComponent(); // null for a part without components

private:
    tag_t part_;
};
} // namespace Assemblies
class Body : public NXObject {
public:
    using NXObject::NXObject;
    bool IsOccurrence() const;
    Body* Prototype() const;                        // itself when it is no occurrence
    Assemblies::Component* OwningComponent() const; // null when it is no occurrence
};

// A selection rule over curves: a dumb rule holds the curves as given.
class SelectionIntentRule {
public:
    virtual ~SelectionIntentRule() = default;
};
class CurveDumbRule : public SelectionIntentRule {
public:
    explicit CurveDumbRule(std::vector<Curve*> curves) : curves_(std::move(curves)) {}
    const std::vector<Curve*>& Curves() const { return curves_; }

private:
    std::vector<Curve*> curves_;
};
// A selection rule over bodies: a dumb rule holds the bodies as given (the flag, NX's "include
// sheet bodies", is kept and not used by ours).
class BodyDumbRule : public SelectionIntentRule {
public:
    BodyDumbRule(std::vector<Body*> bodies, bool include_sheets)
        : bodies_(std::move(bodies)), include_sheets_(include_sheets)
    {}
    const std::vector<Body*>& Bodies() const { return bodies_; }
    bool IncludeSheets() const { return include_sheets_; }

private:
    std::vector<Body*> bodies_;
    bool include_sheets_;
};
class ScRuleFactory {
public:
    // The rule belongs to the session.
    CurveDumbRule* CreateRuleBaseCurveDumb(const std::vector<Curve*>& curves);
    BodyDumbRule* CreateRuleBodyDumb(const std::vector<Body*>& bodies, bool include_sheets);
};
// A selection collector: the objects its rules select (ReplaceRules: the rules in place of the
// ones held; the flag, NX's "create rules with the given ones only", is journalled and not used).
// Belongs to the session.
class ScCollector : public TaggedObject {
public:
    ScCollector() : TaggedObject(NULL_TAG) {}
    void ReplaceRules(const std::vector<SelectionIntentRule*>& rules, bool create_only);
    // The bodies its body rules hold, in order, each once.
    std::vector<Body*> GetBodies() const;

private:
    std::vector<SelectionIntentRule*> rules_;
};
class ScCollectorCollection {
public:
    ScCollector* CreateCollector();
};
// The part's alive solid and sheet bodies in creation order (a snapshot when begin() is asked;
// occurrences of components are not the part's own bodies).
class BodyCollection {
public:
    explicit BodyCollection(tag_t part) : part_(part) {}
    std::vector<Body*>::const_iterator begin();
    std::vector<Body*>::const_iterator end() const { return bodies_.end(); }

private:
    tag_t part_;
    std::vector<Body*> bodies_;
};

// The curves a builder takes, from the rules added.
class Section {
public:
    void AllowSelfIntersection(bool allow) { self_intersection_ = allow; }
    void AllowDegenerateCurves(bool allow) { degenerate_curves_ = allow; }
    void AddToSection(const std::vector<SelectionIntentRule*>& rules, NXObject* seed,
                      NXObject* start_connector, NXObject* end_connector, const Point3d& help_point,
                      int mode, bool chain_within_feature);
    bool SelfIntersectionAllowed() const { return self_intersection_; }
    bool DegenerateCurvesAllowed() const { return degenerate_curves_; }
    const std::vector<Curve*>& Curves() const { return curves_; }

private:
    bool self_intersection_ = false;
    bool degenerate_curves_ = true;
    std::vector<Curve*> curves_;
};

namespace GeometricUtilities {
class CurveFitData {
public:
    void SetTolerance(double tolerance) { tolerance_ = tolerance; }
    void SetAngleTolerance(double tolerance) { angle_tolerance_ = tolerance; }
    double Tolerance() const { return tolerance_; }
    double AngleTolerance() const { return angle_tolerance_; }

private:
    double tolerance_ = 0;
    double angle_tolerance_ = 0;
};
} // namespace GeometricUtilities

class PointCollection {
public:
    // A smart point (an object of its own, not a point of the part's geometry).
    Point* CreatePoint(const Point3d& at);
};
class DirectionCollection {
public:
    Direction* CreateDirection(Point* start, Point* end, int update_option);
};
class CoordinateSystemCollection {
public:
    // A coordinate system of the work part; rows X, Y, Z of the matrix, orthonormal.
    CoordinateSystem* CreateCoordinateSystem(const Point3d& origin, const Matrix3x3& matrix,
                                             bool temporary);
};

namespace Features {
// A datum axis through a point along a vector (type NX_DATUM_AXIS_POINT_AND_VECTOR) of the
// resized end distance.
class DatumAxisBuilder : public Builder {
public:
    void SetType(int type) { type_ = type; }
    int Type() const { return type_; }
    void SetPoint(Point* point) { point_ = point; }
    Point* GetPoint() const { return point_; }
    void SetVector(Direction* vector) { vector_ = vector; }
    Direction* Vector() const { return vector_; }
    void SetResizedEndDistance(double distance) { end_distance_ = distance; }
    double ResizedEndDistance() const { return end_distance_; }

protected:
    int CommitWork(tag_t* object) override;

private:
    int type_ = 0;
    Point* point_ = nullptr;
    Direction* vector_ = nullptr;
    double end_distance_ = 0;
};

class DatumCsysBuilder : public Builder {
public:
    void SetCsys(CoordinateSystem* csys) { csys_ = csys; }
    CoordinateSystem* Csys() const { return csys_; }
    void SetDisplayScaleFactor(double factor) { scale_ = factor; }
    double DisplayScaleFactor() const { return scale_; }

protected:
    int CommitWork(tag_t* object) override;

private:
    CoordinateSystem* csys_ = nullptr;
    double scale_ = 1;
};

// Joins the section's curves into one feature whose objects are copies of them.
class CompositeCurveBuilder : public Builder {
public:
    GeometricUtilities::CurveFitData* CurveFitData() { return &fit_; }
    NXOpen::Section* Section() { return &section_; }
    void SetAllowSelfIntersection(bool allow) { self_intersection_ = allow; }
    bool AllowSelfIntersection() const { return self_intersection_; }
    void SetParentPart(int parent) { parent_part_ = parent; }
    int ParentPart() const { return parent_part_; }
    void SetAssociative(bool associative) { associative_ = associative; }
    bool Associative() const { return associative_; }

protected:
    int CommitWork(tag_t* object) override;

private:
    GeometricUtilities::CurveFitData fit_;
    NXOpen::Section section_;
    bool self_intersection_ = false;
    int parent_part_ = 0;
    bool associative_ = false;
};

// A hole feature as data (nx_create_hole_package, above) and its builder: what
// the feature was made with, read when the builder is made. Commit changes nothing and gives the
// feature. Every method is journalled and throws what is injected for it.
class HolePackage : public Feature {
public:
    using Feature::Feature;
};
class HolePackageBuilder : public Builder {
public:
    enum Types {
        TypesGeneralHole = 0,
        TypesDrillSizeHole = 1,
        TypesScrewClearanceHole = 2,
        TypesThreadedHole = 3,
        TypesHoleSeries = 4
    };
    explicit HolePackageBuilder(tag_t feature);
    int Type();
    int HoleDepthLimitOption();
    // The depth expressions (null when the feature has none, or for one deleted since).
    Expression* ThreadedHoleDepth();
    Expression* ThreadDepth();
    Expression* DrillSizeHoleDepth();
    NXString ThreadSize();

protected:
    ~HolePackageBuilder() override;
    int CommitWork(tag_t* object) override;

private:
    tag_t feature_;
    Nx_Hole_Package_Spec spec_;
};
// Its builders make their features in the work part, as the other collections do; the part's
// features are listed and found in its own part.
class FeatureCollection {
public:
    explicit FeatureCollection(tag_t part = NULL_TAG) : part_(part) {}
    // The part's alive features in creation order (a feature set as a FeatureGroup).
    std::vector<Feature*> GetFeatures();
    // The feature of the journal name "KIND(id)", a feature set's "FEATURE_SET(id)" (its id the
    // one in its name "FSET(id)"); NXException (NX_status_not_found) for none.
    Feature* FindObject(const std::string& journal_name);
    // A new builder (no feature to edit: null; another is refused). End it with Destroy.
    DatumAxisBuilder* CreateDatumAxisBuilder(Feature* feature);
    DatumCsysBuilder* CreateDatumCsysBuilder(Feature* feature);
    CompositeCurveBuilder* CreateCompositeCurveBuilder(Feature* feature);
    // The builder of an alive hole package of the part (else NXException:
    // NX_status_null_argument for null, NX_status_bad_tag for a deleted one, NX_status_bad_value
    // for another part's).
    HolePackageBuilder* CreateHolePackageBuilder(HolePackage* feature);
    // A Boolean builder (no feature to edit: null; another is refused).
    BooleanBuilder* CreateBooleanBuilderUsingCollector(BooleanFeature* feature);
    // The builder reading an alive master cut of the part (NXException: NX_status_null_argument
    // for null, NX_status_bad_tag for a deleted one, NX_status_wrong_type for another feature).
    MasterCutBuilder* CreateMasterCutBuilder(MasterCut* feature);

private:
    tag_t part_;
};
} // namespace Features

namespace Assemblies {
// Hides its components in the work view of the displayed part on Commit (the object it gives:
// none). The builder belongs to the session until Destroy.
class HideComponentBuilder : public Builder {
public:
    HideComponentBuilder();
    class ComponentList {
    public:
        void Add(NXObject* component) { components_.push_back(component); }
        const std::vector<NXObject*>& Objects() const { return components_; }

    private:
        std::vector<NXObject*> components_;
    };
    ComponentList* Components() { return &components_; }

protected:
    ~HideComponentBuilder() override;
    int CommitWork(tag_t* object) override;

private:
    ComponentList components_;
};
// The general properties of components: the specific-colour switch is recorded (journal and
// SpecificColor); Commit changes nothing more. The builder belongs to the session until Destroy.
class AssembliesGeneralPropertiesBuilder : public Builder {
public:
    explicit AssembliesGeneralPropertiesBuilder(std::vector<NXObject*> objects);
    void SetSpecificColor(bool specific);
    // Made for components: whether the first has a colour of its own (its occurrence's colour
    // differs from its component record's), until SetSpecificColor.
    bool SpecificColor() const { return specific_color_; }
    // The first component's layer (NX_status_bad_tag thrown once it is gone).
    int Layer() const;
    const std::vector<NXObject*>& Objects() const { return objects_; }

protected:
    ~AssembliesGeneralPropertiesBuilder() override;
    int CommitWork(tag_t* object) override;

private:
    std::vector<NXObject*> objects_;
    bool specific_color_ = false;
};
} // namespace Assemblies
class AssemblyManager {
public:
    explicit AssemblyManager(tag_t part) : part_(part) {}
    Assemblies::HideComponentBuilder* CreateHideComponentBuilder();

private:
    tag_t part_;
};
class PropertiesManager {
public:
    Assemblies::AssembliesGeneralPropertiesBuilder*
    CreateAssembliesGeneralPropertiesBuilder(const std::vector<NXObject*>& objects);
};
// Blanks objects as UF_OBJ_set_blank_status does (a part occurrence's contents go with it).
class DisplayManager {
public:
    void BlankObjects(const std::vector<NXObject*>& objects);
};

// Drafting views of a part (member views of its drawings) and the builder that edits their view
// style (drafting_classes.cpp). FindObject's views belong to the collection.
namespace Drawings {
class DraftingView : public NXObject {
public:
    using NXObject::NXObject;
};
class BaseView : public DraftingView { // a view imported from a model view
public:
    using DraftingView::DraftingView;
};
class DraftingViewCollection {
public:
    explicit DraftingViewCollection(tag_t part) : part_(part) {}
    // The member view of the name (a BaseView unless a section view); NXException
    // (NX_status_not_found) for none.
    DraftingView* FindObject(const std::string& name);

private:
    tag_t part_;
    std::map<tag_t, std::unique_ptr<DraftingView>> views_;
};
class ViewStylePerspectiveBuilder {
public:
    bool Perspective() const;
    void SetPerspective(bool on);

private:
    friend class EditViewSettingsBuilder;
    bool perspective_ = false;
};
class ViewStyleBuilder {
public:
    ViewStylePerspectiveBuilder* ViewStylePerspective() { return &perspective_; }

private:
    ViewStylePerspectiveBuilder perspective_;
};
// Edits the view style of its views: it starts with the first view's style; Commit gives each
// view the style set.
class EditViewSettingsBuilder : public Builder {
public:
    explicit EditViewSettingsBuilder(std::vector<DraftingView*> views);
    ViewStyleBuilder* ViewStyle() { return &style_; }
    void ReadStyle(); // ours: the first view's style again

protected:
    int CommitWork(tag_t* object) override;

private:
    std::vector<DraftingView*> views_;
    ViewStyleBuilder style_;
};
} // namespace Drawings
namespace Drafting {
class SettingsManager {
public:
    explicit SettingsManager(tag_t part) : part_(part) {}
    // A builder for the views (member views of the part, at least one); NXException otherwise.
    Drawings::EditViewSettingsBuilder*
    CreateDrawingEditViewSettingsBuilder(const std::vector<Drawings::DraftingView*>& views);
    // Each builder (settings builders of this manager) reads the settings its objects share.
    void ProcessForMultipleObjectsSettings(const std::vector<Builder*>& builders);

private:
    tag_t part_;
};
} // namespace Drafting

namespace Display {
// A model view's camera (UF_camera_type): every model view has one of its own.
class Camera : public NXObject {
public:
    using NXObject::NXObject;
    // The view takes the camera's eye, target, matrices, angle and magnification (into its own
    // camera) and its orientation (the camera matrix). NXException for a deleted camera or view.
    void ApplyToView(ModelingView* view);
};
// Edits a camera's values on Commit (a new camera of the part without one to edit). The
// setters take any value; Validate says whether they make a camera (eye and target apart, an
// angle inside (0, 180) degrees, a positive magnification, orthonormal matrices), and Commit
// refuses one that does not (NX_status_bad_value).
class CameraBuilder : public Builder {
public:
    CameraBuilder(tag_t part, tag_t camera);
    Matrix3x3 CameraMatrix() const { return camera_matrix_; }
    void SetCameraMatrix(const Matrix3x3& matrix) { camera_matrix_ = matrix; }
    Matrix3x3 TargetMatrix() const { return target_matrix_; }
    void SetTargetMatrix(const Matrix3x3& matrix) { target_matrix_ = matrix; }
    Point3d CameraPosition() const { return eye_; }
    void SetCameraPosition(const Point3d& eye) { eye_ = eye; }
    Point3d TargetPosition() const { return target_; }
    void SetTargetPosition(const Point3d& target) { target_ = target; }
    double FieldOfViewAngle() const { return angle_; }
    void SetFieldOfViewAngle(double degrees) { angle_ = degrees; }
    double Magnification() const { return magnification_; }
    void SetMagnification(double magnification) { magnification_ = magnification; }
    bool Validate();

protected:
    int CommitWork(tag_t* object) override;

private:
    tag_t part_;
    tag_t camera_;
    Matrix3x3 camera_matrix_, target_matrix_;
    Point3d eye_, target_;
    double angle_ = 0, magnification_ = 0;
};
class CameraCollection {
public:
    explicit CameraCollection(tag_t part) : part_(part) {}
    // A builder on the camera (null: a new one). NXException for a camera of another part.
    CameraBuilder* CreateCameraBuilder(Camera* camera);

private:
    tag_t part_;
};
} // namespace Display

// --- Section clips and cutting plane symbols of lightweight sections (section_classes.cpp).
namespace Display {
// What a section's builder shows: whether the clip is shown and the plane it cuts, from which a
// datum plane of its part can be made. Getters are journalled and throw what is injected.
class DynamicSectionBuilder : public Builder {
public:
    bool ShowClip() const;
    void SetShowClip(bool show) { show_clip_ = show; }
    // The plane cut: its origin and unit normal; NXException (NX_status_bad_value) for a zero
    // normal, NX_status_null_argument for a null output.
    void GetActivePlane(Point3d* origin, Vector3d* normal) const;
    // A fixed datum plane of the builder's part through the point with the normal, of display
    // size NX_FIXED_DPLANE_DISPLAY_SIZE (an undo mark takes it away again); NXException for a
    // zero or non-finite normal or a part not loaded.
    DatumPlane* CreateDatumPlane(const Point3d& origin, const Vector3d& normal);

protected:
    explicit DynamicSectionBuilder(tag_t part) : section_part_(part) {}
    virtual Point3d PlaneOrigin() const = 0;
    virtual Vector3d PlaneNormal() const = 0;
    bool show_clip_ = true;

private:
    tag_t section_part_;
};
} // namespace Display
namespace Annotations {
class LetteringStyleBuilder {
public:
    double GeneralTextSize() const;
    void SetGeneralTextSize(double size) { size_ = size; }
    int GeneralTextFont() const;
    void SetGeneralTextFont(int font) { font_ = font; }
    // The colour of its texts (belongs to the style); ours sets it.
    NXColor* GeneralTextColor();
    void SetGeneralTextColor(const NXColor::Rgb& rgb) { colour_ = NXColor(rgb); }
    // Its texts' character width over height and the gap between characters (a factor of the
    // size).
    double GeneralTextAspectRatio() const;
    void SetGeneralTextAspectRatio(double ratio) { aspect_ratio_ = ratio; }
    double GeneralTextCharSpaceFactor() const;
    void SetGeneralTextCharSpaceFactor(double factor) { char_space_factor_ = factor; }

private:
    friend class LightweightSectionBuilder;
    double size_ = 0;
    int font_ = 0;
    NXColor colour_;
    double aspect_ratio_ = 1, char_space_factor_ = 1;
};
// A table cell's style: the alignment of its text, 1..9 in Entity Site order (top left ..
// bottom right).
class TableCellStyleBuilder {
public:
    int TextAlignment() const;
    void SetTextAlignment(int alignment) { alignment_ = alignment; }

private:
    int alignment_ = 1;
};
class SymbolStyleBuilder {
public:
    double IdSymbolSize() const;
    void SetIdSymbolSize(double size) { id_symbol_size_ = size; }

private:
    double id_symbol_size_ = 0;
};
class LineArrowStyleBuilder {
public:
    double ArrowheadLength() const;
    void SetArrowheadLength(double length) { length_ = length; }

private:
    friend class LightweightSectionBuilder;
    double length_ = 0;
};
// A dimension style: the upper tolerance (metric) it shows.
class DimensionStyleBuilder {
public:
    double UpperToleranceMetric() const;
    void SetUpperToleranceMetric(double tolerance) { upper_tolerance_metric_ = tolerance; }
    // The decimal places its tolerance values show (a surface finish's: its bag's).
    int ToleranceValuePrecision() const;
    void SetToleranceValuePrecision(int places) { tolerance_value_precision_ = places; }

private:
    double upper_tolerance_metric_ = 0;
    int tolerance_value_precision_ = 0;
};
class HoleCalloutSettingsBuilder;
class StyleBuilder {
public:
    StyleBuilder();
    StyleBuilder(const StyleBuilder& other);
    StyleBuilder& operator=(const StyleBuilder& other);
    ~StyleBuilder();
    LetteringStyleBuilder* LetteringStyle();
    LineArrowStyleBuilder* LineArrowStyle();
    SymbolStyleBuilder* SymbolStyle();
    TableCellStyleBuilder* CellStyle();
    DimensionStyleBuilder* DimensionStyle();
    // The hole callout settings of a PMI dimension's builder (its PMI data's callout); any other
    // style's hold no feature types.
    HoleCalloutSettingsBuilder* HoleCalloutSettings();

private:
    friend class LightweightSectionBuilder;
    friend class PmiBagBuilder;
    friend class TableSectionBuilder;
    friend class PmiDimensionBuilder;
    friend class HoleCalloutSettingsBuilder;
    LetteringStyleBuilder lettering_;
    LineArrowStyleBuilder arrows_;
    SymbolStyleBuilder symbols_;
    TableCellStyleBuilder cell_;
    DimensionStyleBuilder dimension_;
    std::unique_ptr<HoleCalloutSettingsBuilder> hole_callout_;
};
// A PMI dimension's hole callout settings (ours: its PMI data's callout, read when its builder
// was made). Every method is journalled and throws what is injected for it.
class HoleCalloutSettingsBuilder {
public:
    // Feature types: the names the callout lists are NX's; ours name those the readers ask for.
    enum Featuretype : int {
        FeaturetypeGeneralHole = 0,
        FeaturetypeDrillSizeHole = 1,
        FeaturetypeScrewClearanceHole = 2,
        FeaturetypeThreadedHole = 3,
        FeaturetypeSymbolicThread = 4,
        FeaturetypeNone = 5
    };
    enum Parametertype : int {
        ParametertypeDiameter = 0,
        ParametertypeDepth = 1,
        ParametertypeLineBreak = 10,
        ParametertypeThreadSize = 11,
        ParametertypeNone = 40
    };
    explicit HoleCalloutSettingsBuilder(std::vector<Nx_Hole_Callout_Feature> features = {});
    // The feature types in order; the parameters of one of them (NXException
    // NX_status_bad_value for a type the settings do not hold).
    std::vector<Featuretype> GetListOfFeatures();
    std::vector<Parametertype> GetListOfParameters(Featuretype feature);
    // Of parameter n (0 .. its feature type's count - 1, else NXException NX_status_bad_index):
    // whether it is displayed, its prefixes, value text and suffixes, its style (belongs to the
    // settings).
    bool GetNthParameterDisplay(Featuretype feature, int n);
    std::vector<NXString> GetNthParameterPrefix(Featuretype feature, int n);
    NXString GetNthParameterValue(Featuretype feature, int n);
    std::vector<NXString> GetNthParameterSuffix(Featuretype feature, int n);
    StyleBuilder* GetNthParameterStyle(Featuretype feature, int n);

private:
    friend class StyleBuilder;
    std::vector<Nx_Hole_Callout_Feature> features_;
    std::vector<std::unique_ptr<StyleBuilder>> styles_;
};
// A section's cutting plane symbol: shown or not, its text and style, its arrows' direction
// and whether it has two. A new section's values are nx::Section_Symbol's.
class CuttingPlaneSymbolBuilder {
public:
    enum ArrowDirectionType { ArrowDirectionTypeTowardPlane = 0, ArrowDirectionTypeAwayFromPlane };
    bool DisplayCuttingPlaneSymbol() const;
    void SetDisplayCuttingPlaneSymbol(bool display) { displayed_ = display; }
    StyleBuilder* Style();
    std::string CuttingPlaneSymbolText() const;
    void SetCuttingPlaneSymbolText(const std::string& text) { text_ = text; }
    int ArrowDirection() const;
    void SetArrowDirection(int direction) { direction_ = direction; }
    bool UseTwoArrows() const;
    void SetUseTwoArrows(bool two) { two_arrows_ = two; }

private:
    friend class LightweightSectionBuilder;
    bool displayed_ = false;
    std::string text_;
    int direction_ = 0;
    bool two_arrows_ = false;
    StyleBuilder style_;
};
} // namespace Annotations
// --- End of section clips and cutting plane symbols.

namespace Annotations {
// A lightweight section of PMI: its plane, the bodies it cuts and the model view it is shown in
// (named as the section). Ours keeps these and cuts nothing.
class LightweightSection : public NXObject {
public:
    using NXObject::NXObject;
};
class LightweightSectionBuilder : public Display::DynamicSectionBuilder {
public:
    LightweightSectionBuilder(tag_t part, tag_t section);
    // The section's cutting plane symbol, kept on Commit with the clip shown.
    CuttingPlaneSymbolBuilder* CuttingPlaneSymbol();
    // Ours: the label the section's view lists (nx::Section_Listing_Label), kept on Commit.
    int ListingLabel() const { return listing_label_; }
    void SetListingLabel(int label) { listing_label_ = label; }
    class ObjectList {
    public:
        void Add(NXObject* object) { objects_.push_back(object); }
        const std::vector<NXObject*>& Objects() const { return objects_; }
        void Clear() { objects_.clear(); }

    private:
        std::vector<NXObject*> objects_;
    };
    void SetViewName(const std::string& name) { view_name_ = name; }
    std::string ViewName() const { return view_name_; }
    // The section's kind: one plane, two parallel planes a thickness apart (the slab behind the
    // plane, against its normal), or a box of three plane pairs (X, Y, Z), each a thickness deep.
    enum Types : int { TypeOnePlane = 0, TypeTwoParallel = 1, TypeBox = 2 };
    // How a one-plane section is shown: clipped at the plane, or as a thin slice of it.
    enum ClipTypes : int { ClipTypeClip = 0, ClipTypeSlice = 1 };
    int Type() const;
    void SetType(int type) { type_ = type; }
    int ClipType() const;
    void SetClipType(int clip_type) { clip_type_ = clip_type; }
    // Whether the cut faces are shown capped, and in which colour (belongs to the builder).
    bool ShowCap() const;
    void SetShowCap(bool show) { show_cap_ = show; }
    NXColor* CapColor();
    void SetCapColor(const NXColor::Rgb& rgb) { cap_colour_ = NXColor(rgb); }
    // The plane GetOrigin, GetNormal and GetPlaneThickness answer for: a box's plane of axis 1
    // (X), 2 (Y) or 3 (Z) with plane code NX_SECTION_NEAR_PLANE (0); other sections have one
    // (axis 1). NXException NX_status_bad_value for another axis or code.
    void SetActivePlane(int axis, int plane);
    int ActiveAxis() const { return active_axis_; }
    // The active plane's near origin, unit normal (as set) and thickness (0 for one plane).
    void SetOrigin(const Point3d& origin) { planes_[active_axis_ - 1].origin = origin; }
    Point3d GetOrigin() const;
    void SetNormal(const Vector3d& normal) { planes_[active_axis_ - 1].normal = normal; }
    Vector3d GetNormal() const;
    void SetPlaneThickness(double thickness) { planes_[active_axis_ - 1].thickness = thickness; }
    double GetPlaneThickness() const;
    // The plane's offset along its normal from where it was placed, and its turn about the
    // normal in degrees (ours: 0 each, journalled).
    double GetOffset() const;
    double GetRotationAngle() const;
    // The section curves of the objects to section at the first plane: the kernel's plane
    // section of each body, each piece a line, arc or spline object of the part in the order the
    // kernel gives them (made anew on each call, never saved with the part; an undo mark takes
    // them away). NXException for a zero normal.
    std::vector<NXObject*> GetSectionCurves();
    // The box of the objects to section (ours: their bodies' extents; min above max when none).
    void GetBoundingBox(Point3d* min, Point3d* max);
    ObjectList* ObjectsToSection() { return &objects_; }
    // A name a view takes (no other view of the part has it, or the section's own view does), a
    // non-zero finite normal, bodies of the part; Commit refuses what fails (NX_status_bad_value).
    bool Validate();
    // The rows of the plane's frame (Z the unit normal); NXException for a zero normal.
    Matrix3x3 GetRotationMatrix() const;
    // The section's view once committed (a new model view of the name, oriented and layered as
    // the work view); null before.
    LightweightSectionView* View();

protected:
    int CommitWork(tag_t* object) override;
    Point3d PlaneOrigin() const override { return planes_[active_axis_ - 1].origin; }
    Vector3d PlaneNormal() const override { return planes_[active_axis_ - 1].normal; }

private:
    tag_t part_;
    tag_t section_;
    std::string view_name_;
    struct Plane {
        Point3d origin;
        Vector3d normal;
        double thickness = 0;
    };
    Plane planes_[3];
    int active_axis_ = 1;
    int type_ = TypeOnePlane;
    int clip_type_ = ClipTypeClip;
    bool show_cap_ = false;
    NXColor cap_colour_;
    ObjectList objects_;
    CuttingPlaneSymbolBuilder symbol_;
    int listing_label_ = 0;
    // The symbol's values from the section kept, and back (section_classes.cpp).
    void TakeSymbol(const nx::Section_Symbol& symbol);
    void GiveSymbol(nx::Section_Symbol* symbol) const;
};
class PmiLightweightSectionCollection {
public:
    explicit PmiLightweightSectionCollection(tag_t part) : part_(part) {}
    // A builder on the section (null: a new one). NXException for a section of another part.
    LightweightSectionBuilder* CreateLightweightSectionBuilder(LightweightSection* section);
    // The part's section of the name; NXException (NX_status_not_found) for none.
    LightweightSection* FindObject(const std::string& name);

private:
    tag_t part_;
};
// --- Annotations and PMIs (annotation_classes.cpp). NXObjectManager::Get hands out a drafting
// aid (UF_drafting_entity_type) as an Annotation (a label marked as a weld symbol as a
// PmiLineWeld), a tabular note's section as a TableSection, a dimension as a Dimension, a GD&T display
// instance as a Fcf or Datum by what it shows, a GD&T symbol that displays a PMI of kind
// NX_PMI_KIND_FCF or NX_PMI_KIND_DATUM (nx_types.h) as a Fcf or Datum, and a PMI (NX_pmi_type) as
// a Pmi; the class is the one the object has when Get is asked.
class Annotation;
class AssociatedObject;
// Where an annotation's associative origin places it: its type (AssociativeOriginType), the
// alignment position and the other annotation it is placed against (null: none).
enum AssociativeOriginType {
    AssociativeOriginTypeDrag = 0,
    AssociativeOriginTypeRelativeToView = 1,
    AssociativeOriginTypeRelativeToGeometry = 2,
    AssociativeOriginTypeVerticallyAligned = 3,
    AssociativeOriginTypeHorizontallyAligned = 4,
    AssociativeOriginTypeAlignedWithArrows = 5,
    AssociativeOriginTypeAttachedToStack = 6,
    AssociativeOriginTypeOffset = 7,
    AssociativeOriginTypeAtAPoint = 8
};
struct AssociativeOriginData {
    int OriginType = AssociativeOriginTypeDrag;
    int AlignmentPosition = 0;
    Annotation* OtherAnnotation = nullptr;
};
class Associativity;
class Annotation : public NXObject {
public:
    using NXObject::NXObject;
    // Where it is placed: its first text's origin, a label's or GD&T symbol's origin, else its
    // plane's origin.
    // NXException NX_status_bad_tag once deleted.
    Point3d AnnotationOrigin();
    // The plane it lies in (its matrix rows X, Y, Z and origin), null for one on a drawing (its
    // sheet is no model plane) and for a region made without one. The plane belongs to the session. NXException NX_status_bad_tag
    // once deleted.
    Xform* AnnotationPlane();
    // Its associativities, each with the pick point nx_set_annotation_pick_points gave it (none
    // until set); GetAssociativity counts from 1 (NXException NX_status_bad_index outside 1..the
    // count). The associativity belongs to the session. NXException NX_status_bad_tag once
    // deleted.
    int NumberOfAssociativities();
    Associativity* GetAssociativity(int index);
    // Whether an associative origin was set on it (SetAssociativeOrigin, saved).
    bool HasAssociativeOrigin();
    // Its associative origin and the origin point given with it; the other annotation null once
    // deleted. NXException NX_status_not_found without one, NX_status_null_argument for a null
    // point.
    AssociativeOriginData GetAssociativeOrigin(Point3d* origin);
    // Ours, for tests and the part file: type 0..NX_ORIGIN_TYPE_MAX, alignment
    // 0..NX_ORIGIN_ALIGNMENT_MAX (core/gdt_data.h), the other annotation null or an alive
    // annotation of its part other than itself, a finite origin (else NX_status_bad_value).
    void SetAssociativeOrigin(const AssociativeOriginData& data, const Point3d& origin);
    // The model views it is shown in, in order (nx_set_annotation_views; none until set), alive
    // ones only. NXException NX_status_bad_tag once deleted.
    std::vector<View*> GetViews();
};
// One associativity of an annotation (ours: only its pick point is kept).
class Associativity {
public:
    explicit Associativity(const Point3d& pick_point) : pick_point_(pick_point) {}
    Point3d PickPoint();

private:
    Point3d pick_point_;
};
// A drafting aid (UF_drafting_entity_type); one whose builder bag (nx_uf_labels.h) is a datum
// target's is a DatumTarget. A drafting aid whose bag is a custom symbol's is a PmiCustomSymbol.
class SimpleDraftingAid : public Annotation {
public:
    using Annotation::Annotation;
};
class DatumTarget : public SimpleDraftingAid {
public:
    using SimpleDraftingAid::SimpleDraftingAid;
    // The label of the PMI it displays (CreatePmi's), empty for none. NXException
    // NX_status_bad_tag once deleted.
    NXString Label();
};
class PmiCustomSymbol : public Annotation {
public:
    using Annotation::Annotation;
};
// A label marked as a weld symbol (nx_set_weld_symbol, nx_uf_labels.h).
class PmiLineWeld : public Annotation {
public:
    using Annotation::Annotation;
};
// A tabular note's section (nx_uf_notes.h): an annotation of its own.
class TableSection : public Annotation {
public:
    using Annotation::Annotation;
};
// A dimension (UF_dimension_type); its PMI data (nx_set_pmi_dimension_data, nx_uf_dimensions.h)
// give its class: a PmiHoleDimension, PmiDiameterDimension, PmiRadiusDimension or
// PmiCylindricalDimension by Nx_Pmi_Dimension_Class, else a Dimension.
class Dimension : public Annotation {
public:
    using Annotation::Annotation;
    // Its PMI data's reference flag and tolerance type (false and 0 without). NXException
    // NX_status_bad_tag once deleted.
    bool ReferenceDimensionFlag();
    int ToleranceType();
};
class PmiCylindricalDimension : public Dimension {
public:
    using Dimension::Dimension;
};
// The objects a PMI or GD&T annotation is associated with (kept by it, asked anew each time).
class AssociatedObject {
public:
    explicit AssociatedObject(tag_t owner) : owner_(owner) {}
    // The alive ones in the order kept (none for an owner deleted since): a PMI's; a GD&T
    // annotation's PMI's, or without one a GD&T display instance's tolerance feature's faces.
    std::vector<NXObject*> GetObjects();

private:
    tag_t owner_;
};
// A GD&T annotation: a feature control frame or a datum feature symbol.
class Gdt : public Annotation {
public:
    using Annotation::Annotation;
    AssociatedObject* GetAssociatedObject() { return &associated_; }

private:
    AssociatedObject associated_{Tag()};
};
class Datum : public Gdt {
public:
    using Gdt::Gdt;
    // Its PMI's label, or without one its datum identifier's (a GD&T display instance); an
    // empty text for none. NXException NX_status_bad_tag once deleted.
    NXString Label();
};
class Fcf : public Gdt {
public:
    using Gdt::Gdt;
};
class Pmi : public NXObject {
public:
    using NXObject::NXObject;
    // The annotations that display it, alive ones in the order kept. NXException
    // NX_status_bad_tag once deleted.
    std::vector<Annotation*> GetDisplayInstances();
    // Its number in its part's PMIs (ours: 1, 2, ... in creation order, never given again in the
    // part, saved with it). NXException NX_status_bad_tag once deleted.
    int Number();
    AssociatedObject* GetAssociatedObject() { return &associated_; }

private:
    AssociatedObject associated_{Tag()};
};
// A part's PMIs in creation order, as they are when begin() is asked (journalled, injectable).
class PmiCollection {
public:
    explicit PmiCollection(tag_t part) : part_(part) {}
    using iterator = std::vector<Pmi*>::const_iterator;
    iterator begin();
    iterator end() const { return pmis_.cend(); }
    // Ours, for tests and the part file: a PMI of the part of the kind (NX_PMI_KIND_OTHER ..
    // NX_PMI_KIND_MAX), displayed by the annotations (drafting aids, dimensions, GD&T display
    // instances or PMI regions of the part, each once, displaying no other PMI), associated with the objects
    // (alive objects of the part, each once; an occurrence of its assembly, not the root, is
    // kept by its instance path and prototype and found again after every open), with the
    // label (a datum's; at most NX_GDT_TEXT_MAX characters: else NX_status_name_too_long). A
    // null or deleted one
    // is NX_status_bad_tag, an object of another type NX_status_wrong_type, anything else
    // refused NX_status_bad_value; nothing is made then.
    Pmi* CreatePmi(int kind, const std::vector<Annotation*>& instances,
                   const std::vector<NXObject*>& objects, const std::string& label);

private:
    tag_t part_;
    std::vector<Pmi*> pmis_;
};
// A part's datum feature symbols or feature control frames: its alive annotations Get gives as
// that class, in creation order, as they are when begin() is asked.
template <typename T>
class GdtCollection {
public:
    explicit GdtCollection(tag_t part) : part_(part) {}
    using iterator = typename std::vector<T*>::const_iterator;
    iterator begin();
    iterator end() const { return members_.cend(); }

private:
    tag_t part_;
    std::vector<T*> members_;
};
extern template class GdtCollection<Datum>;
extern template class GdtCollection<Fcf>;
using FcfCollection = GdtCollection<Fcf>;

// --- PMI builders over an annotation's builder bag (nx_uf_labels.h; cpp/pmi_builder_classes.cpp).
// A builder shows the bag as it was when the builder was made (an annotation without a bag: its
// own text size and colour, no leaders); what it hands out belongs to it until Destroy. Every method is journalled and
// throws what is injected for it.
// Where a leader or jog was picked: the object and view (null for none or a deleted one) and
// the point, in model coordinates.
class SelectTaggedObject {
public:
    SelectTaggedObject(tag_t object, tag_t view, const Point3d& point)
        : object_(object), view_(view), point_(point)
    {}
    // NXException NX_status_null_argument for a null output.
    void GetValue(TaggedObject** object, View** view, Point3d* point);

private:
    tag_t object_;
    tag_t view_;
    Point3d point_;
};
// A leader's jogs: Size the jog count; the array handed out holds array_size of them (ours: a
// damaged list holds fewer).
class SelectTaggedObjectList {
public:
    SelectTaggedObjectList(std::vector<std::unique_ptr<SelectTaggedObject>> items, int array_size)
        : items_(std::move(items)), array_size_(array_size)
    {}
    int Size();
    std::vector<SelectTaggedObject*> GetSelectObjectArray();

private:
    std::vector<std::unique_ptr<SelectTaggedObject>> items_;
    int array_size_;
};
enum LeaderSide : int { LeaderSideLeft = 0, LeaderSideRight = 1 };
// One leader of a builder: a bag's values come back as they are, outside the enums too.
class LeaderData {
public:
    enum LeaderType : int {
        LeaderTypePlain = 0,
        LeaderTypeAllAround = 1,
        LeaderTypePlainWithoutStub = 2,
        LeaderTypeFlag = 3,
        LeaderTypeDatum = 4
    };
    enum ArrowheadType : int {
        ArrowheadTypeClosedArrow = 0,
        ArrowheadTypeClosedSolidArrow = 1,
        ArrowheadTypeOpenArrow = 2,
        ArrowheadTypeFilledArrow = 3,
        ArrowheadTypeClosedDoubleArrow = 4,
        ArrowheadTypeClosedDoubleSolidArrow = 5,
        ArrowheadTypeOpenDoubleArrow = 6,
        ArrowheadTypeFilledDoubleArrow = 7,
        ArrowheadTypeNoArrow = 8,
        ArrowheadTypeOriginSymbolArrow = 9,
        ArrowheadTypeCrossArrow = 10,
        ArrowheadTypeIntegralArrow = 11,
        ArrowheadTypeDotArrow = 12,
        ArrowheadTypeFilledDot = 13,
        ArrowheadTypeSquare = 14,
        ArrowheadTypeFilledSquare = 15,
        ArrowheadTypeUnfilledDatumArrow = 16,
        ArrowheadTypeFilledDatumArrow = 17,
        ArrowheadTypeTopOpenArrow = 18,
        ArrowheadTypeBottomOpenArrow = 19,
        ArrowheadTypeTopFilledArrow = 20,
        ArrowheadTypeBottomFilledArrow = 21
    };
    struct Values {
        double stub_size = 0;
        int arrowhead = 0;
        int stub_side = 0;
        int terminator_type = 0;
    };
    LeaderData(std::unique_ptr<SelectTaggedObject> leader, const Values& values,
               std::unique_ptr<SelectTaggedObjectList> jogs)
        : leader_(std::move(leader)), values_(values), jogs_(std::move(jogs))
    {}
    SelectTaggedObject* Leader();
    double StubSize();
    ArrowheadType Arrowhead();
    LeaderSide StubSide();
    LeaderType TerminatorType();
    SelectTaggedObjectList* Jogs();

private:
    std::unique_ptr<SelectTaggedObject> leader_;
    Values values_;
    std::unique_ptr<SelectTaggedObjectList> jogs_;
};
class LeaderDataList {
public:
    explicit LeaderDataList(std::vector<std::unique_ptr<LeaderData>> leaders)
        : leaders_(std::move(leaders))
    {}
    int Length();
    // The leader at 0..Length() - 1; NXException NX_status_bad_index outside.
    LeaderData* FindItem(int index);

private:
    std::vector<std::unique_ptr<LeaderData>> leaders_;
};
class LeaderBuilder {
public:
    explicit LeaderBuilder(std::vector<std::unique_ptr<LeaderData>> leaders)
        : leaders_(std::move(leaders))
    {}
    LeaderDataList* Leaders();

private:
    LeaderDataList leaders_;
};
// What the PMI builders share (ours): the annotation, its style and its leaders. Commit
// changes nothing and gives the annotation.
class PmiBagBuilder : public Builder {
public:
    StyleBuilder* Style();
    LeaderBuilder* Leader();

protected:
    explicit PmiBagBuilder(tag_t annotation);
    ~PmiBagBuilder() override;
    int CommitWork(tag_t* object) override;
    tag_t annotation_;
    bool draw_x_ = false;
    int index_ = 1;
    StyleBuilder style_;
    std::unique_ptr<LeaderBuilder> leader_;
};
class PmiNoteBuilder : public PmiBagBuilder {
public:
    explicit PmiNoteBuilder(tag_t annotation) : PmiBagBuilder(annotation) {}
};
class PmiDatumTargetBuilder : public PmiBagBuilder {
public:
    explicit PmiDatumTargetBuilder(tag_t annotation) : PmiBagBuilder(annotation) {}
    bool DrawX();
    // The target's index (its bag's, nx_uf_labels.h: 1 until set).
    int Index();
};
class PmiFeatureControlFrameBuilder : public PmiBagBuilder {
public:
    explicit PmiFeatureControlFrameBuilder(tag_t annotation) : PmiBagBuilder(annotation) {}
};
class PmiDatumFeatureSymbolBuilder : public PmiBagBuilder {
public:
    explicit PmiDatumFeatureSymbolBuilder(tag_t annotation) : PmiBagBuilder(annotation) {}
};
class PmiCustomSymbolBuilder : public PmiBagBuilder {
public:
    explicit PmiCustomSymbolBuilder(tag_t annotation) : PmiBagBuilder(annotation) {}
};
// The builder creators below take an alive annotation of the class they name (else NXException:
// NX_status_null_argument for null, NX_status_bad_tag for a deleted one); the builder belongs to
// the session until Destroy.
class DatumCollection : public GdtCollection<Datum> {
public:
    using GdtCollection<Datum>::GdtCollection;
    PmiDatumFeatureSymbolBuilder* CreatePmiDatumFeatureSymbolBuilder(Datum* datum);
};
// The objects a builder is to work on, in the order added (ours: alive objects only, each once).
class SelectDisplayableObjectList {
public:
    void Clear();
    // False, nothing added, for a null, deleted or already listed object.
    bool Add(NXObject* object);
    std::vector<NXObject*> GetObjects(); // ours, for tests: the alive ones listed

private:
    std::vector<tag_t> objects_;
};
// Smashing custom symbols: the one symbol listed in Symbol is valid to smash when it is an alive
// custom symbol of the builder's part not scripted unsmashable (nx_set_custom_symbol_smashable).
// Commit makes the symbol's stored components (nx_set_custom_symbol_components) real objects of
// the symbol's part with their geometry, display and data, new tags, in the order stored (a
// sketch with copies of its members, without constraints or feature), and gives them as the
// committed objects (Commit itself gives null); the symbol itself stays. Ours keeps the
// components as the symbol's members, out of the part's creation order, and copies them at each
// commit; an undo to a mark set before the commit takes the copies away. Commit of an invalid
// builder: NXException NX_status_bad_value, nothing made. Journalled, injectable.
class SmashCustomSymbolBuilder : public Builder {
public:
    explicit SmashCustomSymbolBuilder(tag_t part);
    SelectDisplayableObjectList* Symbol();
    bool Validate();

protected:
    ~SmashCustomSymbolBuilder() override;
    int CommitWork(tag_t* object) override;
    std::vector<tag_t> CommittedWork(tag_t object) override;

private:
    tag_t part_;
    SelectDisplayableObjectList symbol_;
    std::vector<tag_t> made_;
};
class CustomSymbolCollection {
public:
    explicit CustomSymbolCollection(tag_t part) : part_(part) {}
    PmiCustomSymbolBuilder* CreatePmiCustomSymbolBuilder(PmiCustomSymbol* symbol);
    // A smash builder of the part (belongs to the session until Destroy).
    SmashCustomSymbolBuilder* CreateSmashCustomSymbolBuilder();

private:
    tag_t part_;
};
// Centre lines of 3D PMI: a centre line's builder shows its settings' colour
// (nx_set_centerline_3d; one never set shows its display colour's palette values), read when the
// builder is made; Commit changes nothing and gives the centre line. Journalled, injectable.
class PmiCenterline3d;
class CenterlineSettingsBuilder {
public:
    NXColor* Color();

private:
    friend class BaseCenterline3dBuilder;
    NXColor colour_;
};
class BaseCenterline3dBuilder : public Builder {
public:
    CenterlineSettingsBuilder* Settings();

protected:
    explicit BaseCenterline3dBuilder(tag_t centerline);
    ~BaseCenterline3dBuilder() override;
    int CommitWork(tag_t* object) override;
    tag_t centerline_;
    CenterlineSettingsBuilder settings_;
};
class PmiCenterline3dBuilder : public BaseCenterline3dBuilder {
public:
    explicit PmiCenterline3dBuilder(tag_t centerline) : BaseCenterline3dBuilder(centerline) {}
};
// The creator takes an alive PMI centre line of the part (else NXException:
// NX_status_null_argument for null, NX_status_bad_tag for a deleted one, NX_status_bad_value for
// another part's).
class CenterlineCollection {
public:
    explicit CenterlineCollection(tag_t part) : part_(part) {}
    PmiCenterline3dBuilder* CreatePmiCenterline3dBuilder(PmiCenterline3d* centerline);

private:
    tag_t part_;
};
// Line welds: a weld symbol's builder over its builder bag (style and leaders as PmiBagBuilder's)
// with its origin: OriginPoint the point it was placed at, Origin the selection whose GetValue
// gives the weld's origin (the label's origin), read when the builder is made. Commit changes
// nothing and gives the weld. Journalled, injectable.
class SelectDisplayableObject : public SelectTaggedObject {
public:
    using SelectTaggedObject::SelectTaggedObject;
};
class OriginBuilder {
public:
    explicit OriginBuilder(const Point3d& origin)
        : origin_(NULL_TAG, NULL_TAG, origin), point_(origin)
    {}
    Point3d OriginPoint();
    SelectDisplayableObject* Origin();

private:
    SelectDisplayableObject origin_;
    Point3d point_;
};
class LineWeldBuilder : public PmiBagBuilder {
public:
    explicit LineWeldBuilder(tag_t weld);
    OriginBuilder* Origin();

private:
    std::unique_ptr<OriginBuilder> origin_;
};
// The creator takes an alive line weld of the part (else NXException as the centre lines').
class WeldCollection {
public:
    explicit WeldCollection(tag_t part) : part_(part) {}
    LineWeldBuilder* CreatePmiLineWeldBuilder(PmiLineWeld* weld);

private:
    tag_t part_;
};
// A table section's builder (cpp/table_classes.cpp): what its note's fixture gave it to show
// (nx_create_tabular_note), read when the builder is made: the column width and row height, the
// lettering's size, font, aspect ratio and character space factor, and the cell style's text
// alignment. Commit changes nothing and gives the section.
class TableSectionBuilder : public Builder {
public:
    explicit TableSectionBuilder(tag_t section);
    double ColumnWidth() const;
    double RowHeight() const;
    StyleBuilder* Style();

protected:
    int CommitWork(tag_t* object) override;

private:
    tag_t section_;
    double column_width_ = 0, row_height_ = 0;
    StyleBuilder style_;
};
// A part's table sections: the creator takes an alive section of the part (else NXException:
// NX_status_null_argument for null, NX_status_bad_tag for a deleted one, NX_status_bad_value for
// another part's).
class TableSectionCollection {
public:
    explicit TableSectionCollection(tag_t part) : part_(part) {}
    TableSectionBuilder* CreateTableSectionBuilder(TableSection* section);
    // The part's alive sections in creation order, as they are when begin() is asked
    // (journalled, injectable).
    using iterator = std::vector<TableSection*>::const_iterator;
    iterator begin();
    iterator end() const { return sections_.cend(); }

private:
    tag_t part_;
    std::vector<TableSection*> sections_;
};
// A line of an annotation's component data (its bag's line components).
class LineComponent {
public:
    LineComponent(const Point3d& start, const Point3d& end) : start_(start), end_(end) {}
    Point3d StartPoint();
    Point3d EndPoint();

private:
    Point3d start_, end_;
};

// One text component of an annotation: its texts, as the annotation kept them when its
// component data was made.
class TextComponent {
public:
    explicit TextComponent(std::vector<NXString> texts) : texts_(std::move(texts)) {}
    std::vector<NXString> GetText() const;

private:
    std::vector<NXString> texts_;
};
// The components of an annotation, in the order its annotation data walk gives its texts: a
// note's texts (one component each, its lines); a label's or GD&T symbol's rows (one); an
// associative dimension's user text (one text, absent without one: the value is NX's own) and,
// when it has any, its appended lines; an assorted parts object's strings (one component each).
// Other annotations (GD&T display instances, PMI objects without data) have none.
// Its line components are those of the annotation's builder bag, in order (none without one).
class ComponentData {
public:
    explicit ComponentData(std::vector<std::unique_ptr<TextComponent>> texts,
                           std::vector<std::unique_ptr<LineComponent>> lines = {})
        : texts_(std::move(texts)), lines_(std::move(lines))
    {}
    std::vector<TextComponent*> GetTextComponents() const;
    std::vector<LineComponent*> GetLineComponents() const;

private:
    std::vector<std::unique_ptr<TextComponent>> texts_;
    std::vector<std::unique_ptr<LineComponent>> lines_;
};
// --- The builders of a PMI dimension (cpp/dimension_classes.cpp): what its PMI data hold, read
// when the builder is made. Every method is journalled and throws what is injected for it.
// One associated object as a builder selects it.
class SelectNXObject {
public:
    explicit SelectNXObject(tag_t object) : object_(object) {}
    // The object (null for one deleted since).
    NXObject* Value();

private:
    tag_t object_;
};
class SelectNXObjectList {
public:
    explicit SelectNXObjectList(std::vector<std::unique_ptr<SelectNXObject>> items)
        : items_(std::move(items))
    {}
    std::vector<SelectNXObject*> GetSelectObjectArray();

private:
    std::vector<std::unique_ptr<SelectNXObject>> items_;
};
class AssociatedObjectsBuilder {
public:
    explicit AssociatedObjectsBuilder(std::vector<std::unique_ptr<SelectNXObject>> items)
        : list_(std::move(items))
    {}
    SelectNXObjectList* Nxobjects();

private:
    SelectNXObjectList list_;
};
class DimensionMeasurementBuilder {
public:
    explicit DimensionMeasurementBuilder(int method) : method_(method) {}
    int Method();

private:
    int method_;
};
// What the radial and linear builders share: the associated objects, measurement and style.
// Commit changes nothing and gives the dimension.
class PmiDimensionBuilder : public Builder {
public:
    AssociatedObjectsBuilder* AssociatedObjects();
    DimensionMeasurementBuilder* Measurement();
    StyleBuilder* Style();

protected:
    explicit PmiDimensionBuilder(tag_t dimension);
    ~PmiDimensionBuilder() override;
    int CommitWork(tag_t* object) override;
    tag_t dimension_;
    bool hole_style_ = false;
    std::unique_ptr<AssociatedObjectsBuilder> associated_;
    std::unique_ptr<DimensionMeasurementBuilder> measurement_;
    StyleBuilder style_;
};
class PmiRadialDimensionBuilder : public PmiDimensionBuilder {
public:
    explicit PmiRadialDimensionBuilder(tag_t dimension) : PmiDimensionBuilder(dimension) {}
    bool IsHoleStyle();
};
class PmiLinearDimensionBuilder : public PmiDimensionBuilder {
public:
    explicit PmiLinearDimensionBuilder(tag_t dimension) : PmiDimensionBuilder(dimension) {}
};
// A part's dimensions: the creators take an alive dimension of the part (else NXException:
// NX_status_null_argument for null, NX_status_bad_tag for a deleted one, NX_status_bad_value for
// another part's); the builder belongs to the session until Destroy.
class DimensionCollection {
public:
    explicit DimensionCollection(tag_t part) : part_(part) {}
    PmiRadialDimensionBuilder* CreatePmiRadialDimensionBuilder(Dimension* dimension);
    PmiLinearDimensionBuilder* CreatePmiLinearDimensionBuilder(Dimension* dimension);

private:
    tag_t part_;
};
// A part's annotations. Component data belong to the session (dropped when a new one starts).
class AnnotationManager {
public:
    explicit AnnotationManager(tag_t part) : part_(part) {}
    // The components of an alive annotation (of any part) as it stands now; NXException for a
    // null annotation (NX_status_null_argument) or a deleted one (NX_status_bad_tag).
    ComponentData* CreateComponentData(Annotation* annotation);
    DatumCollection* Datums() { return &datums_; }
    FcfCollection* Fcfs() { return &fcfs_; }
    CustomSymbolCollection* CustomSymbols() { return &custom_symbols_; }
    CenterlineCollection* Centerlines() { return &centerlines_; }
    WeldCollection* Welds() { return &welds_; }
    TableSectionCollection* TableSections() { return &table_sections_; }
    PmiNoteBuilder* CreatePmiNoteBuilder(SimpleDraftingAid* aid);
    PmiDatumTargetBuilder* CreatePmiDatumTargetBuilder(DatumTarget* target);
    PmiFeatureControlFrameBuilder* CreatePmiFeatureControlFrameBuilder(Fcf* fcf);

private:
    tag_t part_;
    DatumCollection datums_{part_};
    FcfCollection fcfs_{part_};
    CustomSymbolCollection custom_symbols_{part_};
    CenterlineCollection centerlines_{part_};
    WeldCollection welds_{part_};
    TableSectionCollection table_sections_{part_};
};

// --- Smart PMI, regions and the classes PMI tree names go by (cpp/pmi_instance_classes.cpp,
// cpp/region_classes.cpp). NXObjectManager::Get hands out an annotation refined by
// nx_set_instance_class as the class it was given, a smart model instance (UF_smart_object_type)
// whose product definition is a surface finish's as a SurfaceFinish, and a PMI region
// (UF_drafting_region_type) as a Region.
class BaseHorizontalDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class BaseAngularDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class MinorAngularDimension : public BaseAngularDimension {
public:
    using BaseAngularDimension::BaseAngularDimension;
};
class MajorAngularDimension : public BaseAngularDimension {
public:
    using BaseAngularDimension::BaseAngularDimension;
};
class PmiMinorAngularDimension : public BaseAngularDimension {
public:
    using BaseAngularDimension::BaseAngularDimension;
};
class PmiMajorAngularDimension : public BaseAngularDimension {
public:
    using BaseAngularDimension::BaseAngularDimension;
};
// Each drafting dimension class below derives from its Base class; so do the Pmi classes of the
// same measure (PmiHoleDimension from BaseHoleDimension, PmiPerpendicularDimension from
// BasePerpendicularDimension, PmiRadiusDimension and PmiDiameterDimension from theirs).
class BaseHoleDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class HoleDimension : public BaseHoleDimension {
public:
    using BaseHoleDimension::BaseHoleDimension;
};
class PmiHoleDimension : public BaseHoleDimension {
public:
    using BaseHoleDimension::BaseHoleDimension;
};
class BasePerpendicularDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class PerpendicularDimension : public BasePerpendicularDimension {
public:
    using BasePerpendicularDimension::BasePerpendicularDimension;
};
class PmiPerpendicularDimension : public BasePerpendicularDimension {
public:
    using BasePerpendicularDimension::BasePerpendicularDimension;
};
class BaseParallelDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class ParallelDimension : public BaseParallelDimension {
public:
    using BaseParallelDimension::BaseParallelDimension;
};
class BaseArcLengthDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class ArcLengthDimension : public BaseArcLengthDimension {
public:
    using BaseArcLengthDimension::BaseArcLengthDimension;
};
class BaseRadiusDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class RadiusDimension : public BaseRadiusDimension {
public:
    using BaseRadiusDimension::BaseRadiusDimension;
};
class PmiRadiusDimension : public BaseRadiusDimension {
public:
    using BaseRadiusDimension::BaseRadiusDimension;
};
class BaseDiameterDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class DiameterDimension : public BaseDiameterDimension {
public:
    using BaseDiameterDimension::BaseDiameterDimension;
};
class PmiDiameterDimension : public BaseDiameterDimension {
public:
    using BaseDiameterDimension::BaseDiameterDimension;
};
class BaseVerticalDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class VerticalDimension : public BaseVerticalDimension {
public:
    using BaseVerticalDimension::BaseVerticalDimension;
};
class BaseConcentricCircleDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class ConcentricCircleDimension : public BaseConcentricCircleDimension {
public:
    using BaseConcentricCircleDimension::BaseConcentricCircleDimension;
};
class BaseFoldedRadiusDimension : public Dimension {
public:
    using Dimension::Dimension;
};
class FoldedRadiusDimension : public BaseFoldedRadiusDimension {
public:
    using BaseFoldedRadiusDimension::BaseFoldedRadiusDimension;
};
// Notes, symbols and centre lines: each its own class of Annotation (none derives from another
// but CenterMark from BaseCenterMark and PmiCenterline3d from BaseCenterline3d).
class SurfaceFinish : public Annotation {
public:
    using Annotation::Annotation;
};
class DatumReference : public Annotation {
public:
    using Annotation::Annotation;
};
class Label : public Annotation {
public:
    using Annotation::Annotation;
};
class Note : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiNote : public Annotation {
public:
    using Annotation::Annotation;
};
class BalloonNote : public Annotation {
public:
    using Annotation::Annotation;
};
class SpecificNote : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiUrlNote : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiUserDefined : public Annotation {
public:
    using Annotation::Annotation;
};
class CustomSymbol : public Annotation {
public:
    using Annotation::Annotation;
};
class CompanyProprietaryInformation : public Annotation {
public:
    using Annotation::Annotation;
};
class GovernmentSecurityInformation : public Annotation {
public:
    using Annotation::Annotation;
};
class ExportControl : public Annotation {
public:
    using Annotation::Annotation;
};
class BaseCenterMark : public Annotation {
public:
    using Annotation::Annotation;
};
class CenterMark : public BaseCenterMark {
public:
    using BaseCenterMark::BaseCenterMark;
};
class BaseCenterline3d : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiCenterline3d : public BaseCenterline3d {
public:
    using BaseCenterline3d::BaseCenterline3d;
};
class CoordinateNote : public Annotation {
public:
    using Annotation::Annotation;
};
// The product definition notes, typed values and locator designators a smart model instance is
// handed out as (by its product definition, see PmiAttributeCollection below).
class GeneralNote : public Annotation {
public:
    using Annotation::Annotation;
};
class EnterpriseIdentification : public Annotation {
public:
    using Annotation::Annotation;
};
class PartIdentification : public Annotation {
public:
    using Annotation::Annotation;
};
class MaterialSpecification : public Annotation {
public:
    using Annotation::Annotation;
};
class ProcessSpecification : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiInteger : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiString : public Annotation {
public:
    using Annotation::Annotation;
};
class PmiNumber : public Annotation {
public:
    using Annotation::Annotation;
};
class LocatorDesignator : public Annotation {
public:
    using Annotation::Annotation;
};
class CuttingPlaneSymbol : public Annotation {
public:
    using Annotation::Annotation;
};
class BoltCircleCenterline : public Annotation {
public:
    using Annotation::Annotation;
};
// A PMI region (UF_drafting_region_type): what kind of area it bounds (RegionBuilder::Type).
class Region : public Annotation {
public:
    using Annotation::Annotation;
    // Its boundary and its hatch curves in the order nx_create_pmi_region gave them (a curve
    // deleted since is left out). NXException NX_status_bad_tag once deleted.
    std::vector<Curve*> GetBoundaryCurves();
    std::vector<Curve*> GetHatchCurves();
    // The objects the region is associated with (nx_create_pmi_region's; without them, those of
    // the PMI it displays), alive ones, asked anew each time.
    AssociatedObject* GetAssociatedObject() { return &associated_; }

private:
    AssociatedObject associated_{Tag()};
};
// A region's builder: its kind, read when the builder is made. Commit changes nothing and gives
// the region.
class RegionBuilder : public Builder {
public:
    enum Types {
        TypesRectangular = 0,
        TypesCircular = 1,
        TypesAnnular = 2,
        TypesCylindrical = 3,
        TypesArbitrary = 4
    };
    explicit RegionBuilder(tag_t region);
    int Type() const;
    // The origin point picked for the region (a Point of the session, no object of the part),
    // null when none was (nx_create_pmi_region's origin_point).
    Point* Origin();

protected:
    ~RegionBuilder() override;
    int CommitWork(tag_t* object) override;

private:
    tag_t region_;
    int type_ = TypesRectangular;
    std::unique_ptr<Point> origin_;
};
// A part's regions: the creator takes an alive region of the part (else NXException:
// NX_status_null_argument for null, NX_status_bad_tag for a deleted one, NX_status_bad_value for
// another part's).
class PmiRegionCollection {
public:
    explicit PmiRegionCollection(tag_t part) : part_(part) {}
    RegionBuilder* CreateRegionBuilder(Region* region);

private:
    tag_t part_;
};
// The builders of the product definition notes (cpp/pmi_note_builders.cpp): views of the
// annotation's builder bag (nx_uf_labels.h; an annotation without one shows a zero size, black and
// no leaders), read when the builder is made. Style and Leader are PmiBagBuilder's; Commit changes
// nothing and gives the annotation. Every method is journalled and throws what is injected for it.
class PmiAttributeBuilder : public PmiBagBuilder {
public:
    explicit PmiAttributeBuilder(tag_t annotation);

protected:
    // The bag as it was when the builder was made (its typed number, coordinate note and surface
    // finish values).
    std::shared_ptr<const Nx_Builder_Bag> bag_;
};
class SpecificNoteBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class GeneralNoteBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class EnterpriseIdentificationBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class PartIdentificationBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class MaterialSpecificationBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class ProcessSpecificationBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class PmiIntegerBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class PmiStringBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
// A typed number: its value (the bag's number_value).
class PmiNumberBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
    double NumberValue();
};
class PmiUrlNoteBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class ExportControlBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class GovernmentSecurityInformationBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class CompanyProprietaryInformationBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class BalloonNoteBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
class LocatorDesignatorBuilder : public PmiAttributeBuilder {
public:
    using PmiAttributeBuilder::PmiAttributeBuilder;
};
// A coordinate note's builder: its decimal places (SetDecimalPlace changes the builder only, never
// the note), tracking point (a point the builder owns, no object of the part) and, by element
// (X, Y, Z, I, J, K, Label, Level: the bag's Nx_Coordinate_Note_Bag), its toggle, prefix and
// suffix.
class CoordinateNoteBuilder : public PmiAttributeBuilder {
public:
    explicit CoordinateNoteBuilder(tag_t annotation);
    ~CoordinateNoteBuilder() override;
    int DecimalPlace();
    void SetDecimalPlace(int places);
    Point* TrackingPoint();
    bool ToggleX();
    bool ToggleY();
    bool ToggleZ();
    bool ToggleI();
    bool ToggleJ();
    bool ToggleK();
    bool ToggleLabel();
    bool ToggleLevel();
    NXString StringPrefixX();
    NXString StringPrefixY();
    NXString StringPrefixZ();
    NXString StringPrefixI();
    NXString StringPrefixJ();
    NXString StringPrefixK();
    NXString StringPrefixLabel();
    NXString StringPrefixLevel();
    NXString StringSuffixX();
    NXString StringSuffixY();
    NXString StringSuffixZ();
    NXString StringSuffixI();
    NXString StringSuffixJ();
    NXString StringSuffixK();
    NXString StringSuffixLabel();
    NXString StringSuffixLevel();

private:
    int decimal_places_ = 0;
    std::unique_ptr<Point> tracking_point_;
};
// A surface finish symbol's builder: its angle (degrees) and standard (Standards), read when the
// builder is made, and its bag's (Nx_Surface_Finish_Bag) tolerances, finish type, E text and
// tolerance type; the tolerance value precision is its Style()->DimensionStyle()'s. Commit changes
// nothing and gives the symbol.
class SurfaceFinishBuilder : public PmiAttributeBuilder {
public:
    enum Standards {
        StandardsAnsi = 0,
        StandardsIso = 1,
        StandardsJis = 2,
        StandardsDin = 3,
        StandardsIso2002 = 4,
        StandardsDin2002 = 5
    };
    explicit SurfaceFinishBuilder(tag_t symbol);
    double Angle() const;
    int Standard() const;
    double Tolerance();
    double LowerTolerance();
    int Finish();
    NXString E();
    int ToleranceType();

protected:
    ~SurfaceFinishBuilder() override;

private:
    double angle_ = 0;
    int standard_ = StandardsIso;
};
// A part's PMI attributes. Each creator takes an alive annotation of the part handed out as the
// class it names (NXObjectManager::Get gives a smart model instance the class of its product
// definition's first attribute: by its type 2 PmiString .. 17 CompanyProprietaryInformation, type
// 1 by its first value's type, the type name "Coordinate Note" a CoordinateNote; else
// NXException: NX_status_null_argument for null, NX_status_bad_tag for a deleted one,
// NX_status_bad_value for another part's); the builder belongs to the session until Destroy.
class PmiAttributeCollection {
public:
    explicit PmiAttributeCollection(tag_t part) : part_(part) {}
    SurfaceFinishBuilder* CreateSurfaceFinishBuilder(SurfaceFinish* symbol);
    SpecificNoteBuilder* CreateSpecificNoteBuilder(SpecificNote* note);
    GeneralNoteBuilder* CreateGeneralNoteBuilder(GeneralNote* note);
    EnterpriseIdentificationBuilder*
    CreateEnterpriseIdentificationBuilder(EnterpriseIdentification* note);
    PartIdentificationBuilder* CreatePartIdentificationBuilder(PartIdentification* note);
    MaterialSpecificationBuilder* CreateMaterialSpecificationBuilder(MaterialSpecification* note);
    ProcessSpecificationBuilder* CreateProcessSpecificationBuilder(ProcessSpecification* note);
    PmiIntegerBuilder* CreatePmiIntegerBuilder(PmiInteger* note);
    PmiStringBuilder* CreatePmiStringBuilder(PmiString* note);
    PmiNumberBuilder* CreatePmiNumberBuilder(PmiNumber* note);
    PmiUrlNoteBuilder* CreatePmiUrlNoteBuilder(PmiUrlNote* note);
    ExportControlBuilder* CreateExportControlBuilder(ExportControl* note);
    GovernmentSecurityInformationBuilder*
    CreateGovernmentSecurityInformationBuilder(GovernmentSecurityInformation* note);
    CompanyProprietaryInformationBuilder*
    CreateCompanyProprietaryInformationBuilder(CompanyProprietaryInformation* note);
    BalloonNoteBuilder* CreateBalloonNoteBuilder(BalloonNote* note);
    LocatorDesignatorBuilder* CreateLocatorDesignatorBuilder(LocatorDesignator* note);
    CoordinateNoteBuilder* CreateCoordinateNoteBuilder(CoordinateNote* note);

private:
    tag_t part_;
};
} // namespace Annotations
} // namespace NXOpen

// Ours, for tests and the part file: an alive annotation refined to a class of the class
// interface (the classes of the block above, and Annotations::Datum, Fcf, DatumTarget, PmiLineWeld,
// PmiCustomSymbol): a dimension class for a dimension (UF_dimension_type) only, the others for a
// drafting aid (UF_drafting_entity_type) or smart model instance (UF_smart_object_type);
// Nx_Class::annotation takes a refinement back. NX_status_bad_tag, NX_status_wrong_type for
// another object or a class that does not fit it (a Region is made by nx_create_pmi_region, not
// refined into); nothing changes then. Saved with the part. A refinement given wins over the
// class the object's data would give it.
enum class Nx_Class;
int nx_set_instance_class(tag_t annotation, Nx_Class cls);
// Ours, for tests and the part file: the angle (degrees, finite) and standard
// (SurfaceFinishBuilder::Standards) of a smart model instance whose product definition is a
// surface finish's (0 and StandardsIso until set). NX_status_bad_tag, NX_status_wrong_type,
// NX_status_bad_value; saved with the part.
int nx_set_surface_finish(tag_t symbol, double angle_degrees, int standard);
// Ours, for tests and the part file: a PMI region of the work part of the subtype (0 is the one
// NX's regions have; up to NX_REGION_SUBTYPE_MAX) and kind (RegionBuilder::Types, up to
// NX_REGION_TYPE_MAX). NX_status_no_work_part, NX_status_null_argument, NX_status_bad_value,
// NX_status_tags_exhausted; nothing is made then. Saved with the part.
constexpr int NX_REGION_SUBTYPE_MAX = 1;
constexpr int NX_REGION_TYPE_MAX = 4;
// boundary and hatch: alive curves (lines, arcs, conics, splines) of the work part, each once in
// the region; associated: alive objects of the work part; the plane (origin and orientation, rows
// X, Y, Z orthonormal) is the region's AnnotationPlane and its origin the AnnotationOrigin
// (has_plane false: AnnotationPlane null, AnnotationOrigin zero); has_origin_point: the builder's
// Origin point. Anything else NX_status_bad_value.
struct Nx_Pmi_Region_Spec {
    int subtype = 0;
    int type = 0;
    std::vector<tag_t> boundary;
    std::vector<tag_t> hatch;
    std::vector<tag_t> associated;
    bool has_plane = false;
    NXOpen::Point3d plane_origin;
    NXOpen::Matrix3x3 plane_orientation;
    bool has_origin_point = false;
    NXOpen::Point3d origin_point;
};
int nx_create_pmi_region(const Nx_Pmi_Region_Spec& spec, tag_t* region);
// A spec of the subtype and kind alone (no curves, objects, plane or origin point).
inline Nx_Pmi_Region_Spec nx_region_of_kind(int subtype, int type)
{
    Nx_Pmi_Region_Spec spec;
    spec.subtype = subtype;
    spec.type = type;
    return spec;
}
// Ours, for tests and the part file: the components a custom symbol (an alive drafting aid of
// class PmiCustomSymbol) keeps, given once: alive lines, arcs, conics, drafting aids and sketches
// of its part, each once, not the symbol itself, another symbol, another symbol's component or a
// curve of a sketch (a sketch takes its curves, feature and constraints along). They leave the
// part's creation order (its cycles and lists no longer give them; asked by tag they still
// answer), kept by the symbol as its members and deleted only with it, and are given again as
// new objects by each smash (SmashCustomSymbolBuilder). NX_status_bad_tag (the symbol or a
// component), NX_status_wrong_type (no custom symbol, a component of another type),
// NX_status_bad_value; nothing changes then. Saved with the part.
int nx_set_custom_symbol_components(tag_t symbol, const std::vector<tag_t>& components);
// Ours, for tests and the part file: whether a smash of the symbol validates (true until set).
// NX_status_bad_tag, NX_status_wrong_type. Saved with the part.
int nx_set_custom_symbol_smashable(tag_t symbol, bool smashable);
// Ours, for tests and the part file: an alive drafting aid of class PmiCenterline3d
// (nx_set_instance_class) runs from start to end (finite, apart) in the settings' colour
// (components within 0..1). Its information listing then holds, after its common lines,
// "Start point" then "XC = <x>", "YC = <y>", "ZC = <z>", and "End point" with its three.
// NX_status_bad_tag, NX_status_wrong_type, NX_status_bad_value. Saved with the part.
int nx_set_centerline_3d(tag_t centerline, const NXOpen::Point3d& start, const NXOpen::Point3d& end,
                         const NXOpen::NXColor::Rgb& colour);

namespace NXOpen {
namespace Annotations {
class PmiManager {
public:
    explicit PmiManager(tag_t part)
        : sections_(part), pmis_(part), regions_(part), attributes_(part)
    {}
    PmiLightweightSectionCollection* PmiLightweightSections() { return &sections_; }
    PmiCollection* Pmis() { return &pmis_; }
    PmiRegionCollection* PmiRegions() { return &regions_; }
    PmiAttributeCollection* PmiAttributes() { return &attributes_; }

private:
    PmiLightweightSectionCollection sections_;
    PmiCollection pmis_;
    PmiRegionCollection regions_;
    PmiAttributeCollection attributes_;
};
} // namespace Annotations

namespace Drawings {
// The part's drafting: entering it needs the drafting application current (else NXException,
// NX_status_bad_value).
class DraftingManager {
public:
    explicit DraftingManager(tag_t part) : part_(part) {}
    void EnterDraftingApplication();
    bool DraftingEntered() const; // ours, for tests: the part entered drafting this session

private:
    tag_t part_;
};
} // namespace Drawings

class Part : public NXObject {
public:
    Drawings::DraftingViewCollection* DraftingViews() { return &drafting_views_; }
    Drafting::SettingsManager* SettingsManager() { return &settings_manager_; }
    explicit Part(tag_t tag) : NXObject(tag) {}
    // The part's file name in full (UTF-8); NXException for a part not loaded.
    NXString FullPath();
    Assemblies::ComponentAssembly* ComponentAssembly() { return &assembly_; }
    NXOpen::AssemblyManager* AssemblyManager() { return &assembly_manager_; }
    NXOpen::PropertiesManager* PropertiesManager() { return &properties_; }
    Features::FeatureCollection* Features() { return &features_; }
    PointCollection* Points() { return &points_; }
    DirectionCollection* Directions() { return &directions_; }
    CoordinateSystemCollection* CoordinateSystems() { return &csys_; }
    NXOpen::ScRuleFactory* ScRuleFactory() { return &rules_; }
    ScCollectorCollection* ScCollectors() { return &collectors_; }
    BodyCollection* Bodies() { return &bodies_; }
    ModelingViewCollection* ModelingViews() { return &views_; }
    LayoutCollection* Layouts() { return &layouts_; }
    ExpressionGroupCollection* ExpressionGroups() { return &expression_groups_; }
    Display::CameraCollection* Cameras() { return &cameras_; }
    Annotations::PmiManager* PmiManager() { return &pmi_; }
    Annotations::AnnotationManager* Annotations() { return &annotations_; }
    Annotations::DimensionCollection* Dimensions() { return &dimensions_; }
    Drawings::DraftingManager* Drafting() { return &drafting_; }

private:
    Annotations::AnnotationManager annotations_{Tag()};
    Annotations::DimensionCollection dimensions_{Tag()};
    Display::CameraCollection cameras_{Tag()};
    Annotations::PmiManager pmi_{Tag()};
    Drawings::DraftingManager drafting_{Tag()};
    Assemblies::ComponentAssembly assembly_{Tag()};
    NXOpen::AssemblyManager assembly_manager_{Tag()};
    NXOpen::PropertiesManager properties_;
    ModelingViewCollection views_{Tag()};
    ExpressionGroupCollection expression_groups_{Tag()};
    LayoutCollection layouts_{Tag()};
    Drawings::DraftingViewCollection drafting_views_{Tag()};
    Drafting::SettingsManager settings_manager_{Tag()};
    Features::FeatureCollection features_{Tag()};
    PointCollection points_;
    DirectionCollection directions_;
    CoordinateSystemCollection csys_;
    NXOpen::ScRuleFactory rules_;
    ScCollectorCollection collectors_;
    BodyCollection bodies_{Tag()};
};

class PartCollection {
public:
    Part* Work();    // null without a work part
    Part* Display(); // null without a display part
    // The loaded part of the file name (as UF_PART_ask_part_tag finds it); NXException
    // (NX_status_not_found) for none.
    Part* FindObject(const std::string& name);
    // The part becomes the display part; work option PartWorkSameAsDisplay makes it the work part
    // too, PartWorkUseLast keeps the work part. Answers the number of parts that failed to load (0:
    // ours are loaded). NXException for a null or closed part or another option.
    enum DisplayOption { DisplayAllowAdditional = 0, DisplayReplaceExisting = 1 };
    enum WorkOption { PartWorkSameAsDisplay = 0, PartWorkUseLast = 1 };
    int SetActiveDisplay(Part* part, int display_option, int work_option);
    void SetAllowMultipleDisplayedParts(bool allow);
    bool AllowMultipleDisplayedParts() const; // ours, for tests
};

// The session's options (customer defaults that hold integers).
class OptionsManager {
public:
    // The integer the option holds; NXException (NX_status_not_found) when it holds none.
    int GetIntValue(const std::string& name);
};

// The session's modelling preferences: whether a modelling update is pending (off when a
// session starts).
class PreferencesModeling {
public:
    void SetUpdatePending(bool pending);
    bool UpdatePending() const; // ours, for tests
};
class SessionPreferences {
public:
    PreferencesModeling* Modeling() { return &modeling_; }

private:
    PreferencesModeling modeling_;
};

// The session's listing window: its text goes to the window (ours: kept by the session, read
// with WindowText) or, after SelectDevice(DeviceTypeFile, path), into that file (made anew).
class ListingWindow {
public:
    enum DeviceType { DeviceTypeWindow = 0, DeviceTypeFile = 1 };
    // NXException for another device or a file that cannot be made (NX_status_file_write).
    void SelectDevice(int device, const std::string& file);
    void WriteLine(const std::string& line);
    int Device() const;             // ours, for tests
    std::string WindowText() const; // ours, for tests: what went to the window
};
// Information listings into the listing window. Outside an interactive session NX also writes a
// progress line on the process's standard output for every listing.
class Information {
public:
    // Per object (alive, else NXException NX_status_bad_tag): "Information on object <tag>",
    // "Type    : <type>", "Subtype : <subtype>", "Name    : <name>", "Layer   : <layer>" and
    // "Color   : <colour>", its display values; a part occurrence's are its own. A PMI centre line
    // given its ends (nx_set_centerline_3d) then lists "Start point", "XC = <x>", "YC = <y>",
    // "ZC = <z>" and "End point" with its three ("%.17g", read back exactly).
    void DisplayObjectsDetails(const std::vector<NXObject*>& objects);
};

class Session {
public:
    enum MarkVisibility { MarkVisibilityVisible = 0, MarkVisibilityInvisible = 1 };
    using UndoMarkId = unsigned int;
    // The one session; the NX session must be running (else NXException).
    static Session* GetSession();
    // The release of the running NX (ours: NX_RELEASE_TEXT, nx_tokens.h).
    NXString ReleaseNumber();
    PartCollection* Parts() { return &parts_; }
    NXOpen::OptionsManager* OptionsManager() { return &options_; }
    SessionPreferences* Preferences() { return &preferences_; }
    NXOpen::DisplayManager* DisplayManager() { return &display_; }
    NXOpen::ListingWindow* ListingWindow() { return &listing_; }
    NXOpen::Information* Information() { return &information_; }
    // Undo marks: a mark keeps the object store and every kernel partition as they are; going
    // back to it puts them back. Marks of visibility MarkVisibilityVisible count as visible.
    UndoMarkId SetUndoMark(MarkVisibility visibility, const std::string& name);
    void UndoToMark(UndoMarkId mark, const std::string& name);
    void DeleteUndoMark(UndoMarkId mark, const std::string& name);
    // Goes back to the mark as UndoToMark does, keeping the mark; the number of changes undone
    // (ours: the objects made, deleted or put back since the mark; 0 when there were none).
    // NXException NX_status_bad_value for a mark not set.
    int UndoToMarkWithStatus(UndoMarkId mark, const std::string& name);
    // Ours, for tests: the names of the marks set and not yet dropped, oldest first.
    std::vector<std::string> UndoMarkNames() const;
    // Goes back to the n-th last visible mark (dropping it and the marks after it); the number
    // of marks undone.
    int UndoLastNVisibleMarks(int n);

private:
    PartCollection parts_;
    NXOpen::OptionsManager options_;
    SessionPreferences preferences_;
    NXOpen::DisplayManager display_;
    NXOpen::ListingWindow listing_;
    NXOpen::Information information_;
};

// The user interface of the session: the application it runs (NX_APP_MODELING when a session
// starts).
class NXMessageBox;
namespace BlockStyler {
class BlockDialog;
}
class UI {
public:
    static UI* GetUI();
    // The dialog of the layout file (platform/nx/blocks/nx_blocks.h: read beside the library
    // that asks); NXException for a missing or damaged file.
    BlockStyler::BlockDialog* CreateDialog(const std::string& dialog_name);
    NXOpen::NXMessageBox* NXMessageBox();
    // NX_APP_MODELING or NX_APP_DRAFTING; NXException (NX_status_bad_value) for another.
    void ApplicationSwitchImmediate(const std::string& application);
    std::string CurrentApplication() const; // ours, for tests
};

class NXObjectManager {
public:
    // The object of the tag, of the class its type, subtype and (an annotation displaying a PMI)
    // the PMI's kind give (nx_types.h's table); the same object again for the same tag while its
    // class stays. Null for NULL_TAG or a tag never given. A deleted object's tag throws
    // NXException (NX_status_bad_tag).
    static TaggedObject* Get(tag_t tag);
};

} // namespace NXOpen
