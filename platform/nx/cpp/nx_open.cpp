// The class interface over the function interface. The C++ objects the manager hands out are
// kept per tag for the session that made them and dropped when a new session starts.
#include "platform/nx/nx_open.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/messages.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/annotation_store.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/view_cameras.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/objects/type_index.h"

#include <map>
#include <memory>

namespace NXOpen {
namespace {

// The object handed out for a tag and the class it was made as; one whose class changed since
// (an annotation that came to display a PMI) is retired, never deleted, as callers may hold it.
struct Handed_Out {
    // The class that make was last asked for; NXObjectManager::Get compares it with the class the
    // object has now to decide whether the kept object still fits.
    Nx_Class cls = Nx_Class::object;
    std::unique_ptr<TaggedObject> object;
};
// The class objects handed out so far. Both containers own their objects, so a pointer a caller
// holds stays valid while its entry is in either one.
struct Kept {
    unsigned generation = 0;
    std::map<tag_t, Handed_Out> objects;
    std::vector<std::unique_ptr<TaggedObject>> retired;
};

// The one store of handed-out objects, brought up to date with the session on each access. Reach
// it through this function and not through a saved reference, or the generation check is skipped.
Kept& kept()
{
    static Kept k;
    // The clearing is lazy: objects of an earlier session go at the first access after the new one
    // starts. From then on, pointers handed out before are dangling, the retired ones included.
    if (k.generation != nx::session_generation()) {
        k.objects.clear();
        k.retired.clear();
        k.generation = nx::session_generation();
    }
    return k;
}

// A model view that shows a lightweight section is that section's view.
bool shows_section(const nx::Object& view)
{
    // A view whose part is not found shows no section, so it stays a ModelingView.
    nx::Part* part = nx::find_part(nx::session()->store, view.part);
    return part != nullptr && nx::section_of_view(*part, view) != nullptr;
}

// Builds the C++ object for a class already settled by refined_class. Most classes need just the
// tag; features and modeling views also look at the stored object to pick a more special type.
std::unique_ptr<TaggedObject> make(const nx::Object& object, Nx_Class cls)
{
    const tag_t tag = object.tag;
    switch (cls) {
    case Nx_Class::part: return std::make_unique<Part>(tag);
    case Nx_Class::point: return std::make_unique<Point>(tag);
    case Nx_Class::line: return std::make_unique<Line>(tag);
    case Nx_Class::matrix: return std::make_unique<NXMatrix>(tag);
    case Nx_Class::coordinate_system: return std::make_unique<CoordinateSystem>(tag);
    case Nx_Class::infinite_line: return std::make_unique<InfiniteLine>(tag);
    case Nx_Class::arc: return std::make_unique<Arc>(tag);
    case Nx_Class::ellipse: return std::make_unique<Ellipse>(tag);
    case Nx_Class::hyperbola: return std::make_unique<Hyperbola>(tag);
    case Nx_Class::parabola: return std::make_unique<Parabola>(tag);
    case Nx_Class::spline: return std::make_unique<Spline>(tag);
    case Nx_Class::feature:
        // A feature's text picks the type here, while the slot in Kept records Nx_Class::feature
        // for all four results. Callers can therefore dynamic_cast to MasterCut or FeatureGroup
        // although the recorded class does not tell them apart.
        if (object.text == NX_FEATURE_SET) return std::make_unique<Features::FeatureGroup>(tag);
        if (object.text == NX_FEATURE_BOOLEAN)
            return std::make_unique<Features::BooleanFeature>(tag);
        if (object.text == NX_MASTER_CUT_NAME) return std::make_unique<Features::MasterCut>(tag);
        return std::make_unique<Features::Feature>(tag);
    case Nx_Class::hole_package: return std::make_unique<Features::HolePackage>(tag);
    case Nx_Class::group: return std::make_unique<Group>(tag);
    case Nx_Class::facet_model: return std::make_unique<FacetedModel>(tag);
    case Nx_Class::modeling_view:
        // Asked when the object is made. Later calls for the same tag and class return the kept
        // object without asking again.
        if (shows_section(object)) return std::make_unique<LightweightSectionView>(tag);
        return std::make_unique<ModelingView>(tag);
    case Nx_Class::camera: return std::make_unique<Display::Camera>(tag);
    case Nx_Class::lightweight_section:
        return std::make_unique<Annotations::LightweightSection>(tag);
    case Nx_Class::layout: return std::make_unique<Layout>(tag);
    case Nx_Class::body: return std::make_unique<Body>(tag);
    case Nx_Class::component: return std::make_unique<Assemblies::Component>(tag);
    case Nx_Class::datum_plane: return std::make_unique<DatumPlane>(tag);
    case Nx_Class::traceline: return std::make_unique<AutomaticTraceline>(tag);
    case Nx_Class::expression: return std::make_unique<Expression>(tag);
    case Nx_Class::annotation: return std::make_unique<Annotations::Annotation>(tag);
    case Nx_Class::dimension: return std::make_unique<Annotations::Dimension>(tag);
    case Nx_Class::datum: return std::make_unique<Annotations::Datum>(tag);
    case Nx_Class::fcf: return std::make_unique<Annotations::Fcf>(tag);
    case Nx_Class::pmi: return std::make_unique<Annotations::Pmi>(tag);
    case Nx_Class::simple_drafting_aid:
        return std::make_unique<Annotations::SimpleDraftingAid>(tag);
    case Nx_Class::datum_target: return std::make_unique<Annotations::DatumTarget>(tag);
    case Nx_Class::custom_symbol: return std::make_unique<Annotations::PmiCustomSymbol>(tag);
    case Nx_Class::pmi_line_weld: return std::make_unique<Annotations::PmiLineWeld>(tag);
    case Nx_Class::table_section: return std::make_unique<Annotations::TableSection>(tag);
    case Nx_Class::pmi_hole_dimension: return std::make_unique<Annotations::PmiHoleDimension>(tag);
    case Nx_Class::pmi_diameter_dimension:
        return std::make_unique<Annotations::PmiDiameterDimension>(tag);
    case Nx_Class::pmi_radius_dimension:
        return std::make_unique<Annotations::PmiRadiusDimension>(tag);
    case Nx_Class::pmi_cylindrical_dimension:
        return std::make_unique<Annotations::PmiCylindricalDimension>(tag);
    default:
        // Classes without a case of their own go to the annotation store first. When it has
        // nothing for them the plain NXObject is the fallback, so make does not return null and
        // the slot it fills is never left empty.
        if (auto refined = annotation_store::make_instance_object(cls, tag)) return refined;
        return std::make_unique<NXObject>(tag);
    }
}

// A dimension's class: the one its PMI data name (a plain one stays a Dimension).
Nx_Class dimension_class(const nx::Object& object)
{
    // The dimension class held in the PMI data decides, so two objects of the same type and
    // subtype can be handed out as different classes.
    switch (object.drafting.pmi_dimension.dimension_class) {
    case NX_PMI_DIMENSION_HOLE: return Nx_Class::pmi_hole_dimension;
    case NX_PMI_DIMENSION_DIAMETER: return Nx_Class::pmi_diameter_dimension;
    case NX_PMI_DIMENSION_RADIUS: return Nx_Class::pmi_radius_dimension;
    case NX_PMI_DIMENSION_CYLINDRICAL: return Nx_Class::pmi_cylindrical_dimension;
    default: return Nx_Class::dimension;
    }
}

// A refinement given, or a smart model instance's by its product definition; a dimension's class by its PMI data, a hole
// package's its own; a drafting aid's: a label
// marked as a weld symbol is a PmiLineWeld; else by its builder bag: a datum target's bag makes
// it a DatumTarget, a custom symbol's a PmiCustomSymbol, any other (or none) a
// SimpleDraftingAid.
Nx_Class refined_class(const nx::Object& object, Nx_Class cls)
{
    // A class given with nx_set_instance_class is the one it goes by, whatever else it shows.
    if (object.instance_class != Nx_Class::annotation) return object.instance_class;
    // A smart object of an instance's subtype that no instance fixture made is no annotation.
    if (object.type == UF_smart_object_type && !nx::is_smart_model_instance(object))
        return Nx_Class::object;
    // Here too Nx_Class::annotation means "no answer": any other value from the product definition
    // wins over the type table. This has to come before the dimension and feature tests, which
    // would otherwise return first.
    if (const Nx_Class by_definition =
            annotation_store::product_definition_class(nx::session()->store, object);
        by_definition != Nx_Class::annotation)
        return by_definition;
    // From here on the class found by the type table counts, as neither a given class nor a
    // product definition has settled it.
    if (cls == Nx_Class::dimension) return dimension_class(object);
    if (cls == Nx_Class::feature && object.text == NX_HOLE_PACKAGE_FEATURE)
        return Nx_Class::hole_package;
    // Only a plain annotation stored as a drafting entity is refined further; everything else
    // keeps the class of the table.
    if (cls != Nx_Class::annotation || object.type != UF_drafting_entity_type) return cls;
    // Tested before the bag, so a label marked as a weld that also carries a datum target's bag is
    // a PmiLineWeld and not a DatumTarget.
    if (object.subtype == UF_draft_label_subtype && object.drafting.weld_symbol)
        return Nx_Class::pmi_line_weld;
    // A bag of kind NX_BUILDER_BAG_NONE takes the default branch as well, so an aid without a bag
    // still becomes a SimpleDraftingAid.
    switch (object.drafting.builder_bag.kind) {
    case NX_BUILDER_BAG_DATUM_TARGET: return Nx_Class::datum_target;
    case NX_BUILDER_BAG_CUSTOM_SYMBOL: return Nx_Class::custom_symbol;
    default: return Nx_Class::simple_drafting_aid;
    }
}

using frame::enter;

// Unlike frame::check this one does not finish the call. Callers here pass it the result of
// c.finish, so that the status is recorded before the throw.
void check(int status)
{
    if (status != 0) throw NXException::Create(status);
}

// Goes through NXObjectManager::Get, so it gives the same kept Part for the same tag, and throws
// if the tag belongs to an object that is no longer alive.
Part* part_object(tag_t tag)
{
    return tag == NULL_TAG ? nullptr : dynamic_cast<Part*>(NXObjectManager::Get(tag));
}

} // namespace

NXException NXException::Create(int error_code, const std::string& message)
{
    return NXException(error_code, message);
}

// Looks the message up by code. When there is no text for it, the number itself is put in the
// message: code 12345 without a text reads "NX error 12345".
NXException NXException::Create(int error_code)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = {};
    if (nx_fail_text(error_code, text) != 0)
        return NXException(error_code, "NX error " + std::to_string(error_code));
    return NXException(error_code, text);
}

std::string NXObject::Name() const
{
    nx::Call c("NXOpen::NXObject::Name");
    c.in_tag("object", Tag());
    enter(c);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    const int status = UF_OBJ_ask_name(Tag(), name);
    // An object without a name is not an error for this getter: this one status becomes an empty
    // string, while any other failure is thrown below.
    if (status == NX_status_not_found) return std::string();
    check(c.finish(status));
    return name;
}

namespace {

// A feature text asked through one of the two calls; NXException when NX refuses it.
std::string feature_text(nx::Call& c, tag_t feature, int (*ask)(tag_t, char**))
{
    // The caller has already put the feature's tag on the call, because enter may write the
    // journal line and throw at once.
    enter(c);
    char* text = nullptr;
    frame::check(c, ask(feature, &text));
    // Copied into a std::string before UF_free releases the buffer the ask function allocated. A
    // null text becomes an empty string.
    std::string answer = text != nullptr ? text : "";
    UF_free(text);
    return answer;
}

} // namespace

std::string Features::Feature::GetFeatureName() const
{
    nx::Call c("NXOpen::Features::Feature::GetFeatureName");
    c.in_tag("feature", Tag());
    return feature_text(c, Tag(), UF_MODL_ask_feat_name);
}

std::string Features::Feature::FeatureType() const
{
    nx::Call c("NXOpen::Features::Feature::FeatureType");
    c.in_tag("feature", Tag());
    return feature_text(c, Tag(), UF_MODL_ask_feat_type);
}

void NXObject::SetName(const std::string& name)
{
    // The name is passed as a C string, so one with an embedded null character is cut there, in
    // the journal as well as in the object.
    nx::Call c("NXOpen::NXObject::SetName");
    c.in_tag("object", Tag()).in_text("name", name.c_str());
    enter(c);
    check(c.finish(UF_OBJ_set_name(Tag(), name.c_str())));
}

Part* PartCollection::Work()
{
    nx::Call c("NXOpen::PartCollection::Work");
    enter(c);
    // With no work part the tag is NULL_TAG and the answer is null, not an exception; callers must
    // test for it.
    return part_object(nx::session()->store.work_part);
}

Part* PartCollection::Display()
{
    nx::Call c("NXOpen::PartCollection::Display");
    enter(c);
    // Null when no part is displayed, in the same way as Work.
    return part_object(nx::session()->store.display_part);
}

Session* Session::GetSession()
{
    nx::Call c("NXOpen::Session::GetSession");
    enter(c);
    // One object for the whole process: every caller gets the same pointer and must not delete it.
    static Session the_session;
    return &the_session;
}

NXString Session::ReleaseNumber()
{
    nx::Call c("NXOpen::Session::ReleaseNumber");
    enter(c);
    c.out_text("release", NX_RELEASE_TEXT);
    return NXString(NX_RELEASE_TEXT);
}

// Faces and edges are not in the bodies' list; a body occurrence belongs to its component's part.
std::vector<Body*>::const_iterator BodyCollection::begin()
{
    nx::Call c("NXOpen::BodyCollection::begin");
    c.in_tag("part", part_);
    enter(c);
    nx::Part* part = nx::find_part(nx::session()->store, part_);
    // A collection whose part is no longer found throws here, before the old list is touched.
    if (part == nullptr) frame::check(c, NX_status_not_part);
    // The list is rebuilt on every call, which invalidates the iterators of an earlier begin. Do
    // not call begin again inside a loop over the same collection.
    bodies_.clear();
    for (tag_t t : nx::objects_of_type(*part, UF_solid_type, UF_solid_body_subtype, true)) {
        const nx::Object* o = nx::alive_object(nx::session()->store, t);
        // Each tag is checked again on the object itself: alive, of this very part, no occurrence,
        // and a solid body. The alive test also matters for the next step, since
        // NXObjectManager::Get throws on a dead tag.
        if (o == nullptr || o->part != part_ || o->occurrence || o->type != UF_solid_type ||
            o->subtype != UF_solid_body_subtype)
            continue;
        // The pointers belong to the manager's store; bodies_ only lists them.
        if (Body* body = frame::object_as<Body>(t); body != nullptr) bodies_.push_back(body);
    }
    c.out("bodies", static_cast<int>(bodies_.size()));
    frame::check(c, 0);
    return bodies_.begin();
}

// Turns a tag into its class object. NULL_TAG and an unknown tag give null, a tag whose object is
// not alive throws, and an alive one gives the same pointer on each call as long as its class and
// the session stay the same.
TaggedObject* NXObjectManager::Get(tag_t tag)
{
    nx::Call c("NXOpen::NXObjectManager::Get");
    c.in_tag("tag", tag);
    enter(c);
    if (tag == NULL_TAG) return nullptr;
    const nx::Object* object = nx::find_object(nx::session()->store, tag);
    if (object == nullptr) return nullptr;
    // The lookup can also return an object that has been deleted, so the status has to be tested
    // separately from null.
    if (object->status != UF_OBJ_ALIVE) {
        c.finish(NX_status_bad_tag);
        throw NXException::Create(NX_status_bad_tag);
    }
    // The class is found in three steps: the kind of PMI displayed, the type table's entry for
    // type, subtype and kind, then refined_class. A type the table does not know starts as a plain
    // object.
    const int kind = annotation_store::displayed_pmi_kind(nx::session()->store, *object);
    const Nx_Type_Entry* entry = nx_find_type(object->type, object->subtype, kind);
    const Nx_Class cls = refined_class(*object, entry == nullptr ? Nx_Class::object : entry->cls);
    Kept& k = kept();
    // Indexing creates an empty slot for a tag seen for the first time; its null object is what
    // makes the code below build one.
    Handed_Out& slot = k.objects[tag];
    // Moving the pointer out leaves the slot null, so the next line makes the new object. A tag
    // handed out as an annotation and now a PMI gets a new pointer, while the old one stays valid
    // in retired until the session changes.
    if (slot.object && slot.cls != cls) k.retired.push_back(std::move(slot.object));
    if (!slot.object) slot = {cls, make(*object, cls)};
    return slot.object.get();
}

NXObject* Builder::Commit()
{
    nx::Call c("NXOpen::Builder::Commit");
    enter(c);
    tag_t tag = NULL_TAG;
    // Emptied before the work is tried, so after a failed commit GetCommittedObjects gives nothing
    // rather than the objects of an earlier commit.
    committed_.clear();
    // CommitWork does the actual work of the builder's class and reports a status. A non-zero one
    // is thrown here, before committed_ is filled.
    check(c.finish(CommitWork(&tag)));
    committed_ = CommittedWork(tag);
    c.out_tag("object", tag);
    // A commit that succeeds without setting a tag leaves NULL_TAG, and the caller gets null.
    return dynamic_cast<NXObject*>(NXObjectManager::Get(tag));
}

std::vector<NXObject*> Builder::GetCommittedObjects()
{
    nx::Call c("NXOpen::Builder::GetCommittedObjects");
    enter(c);
    std::vector<NXObject*> out;
    std::vector<int> tags;
    // Objects deleted since the commit are left out. The alive test comes first because
    // NXObjectManager::Get would throw for them and lose the rest of the list.
    for (tag_t t : committed_)
        if (nx::alive_object(nx::session()->store, t) != nullptr)
            if (auto* object = dynamic_cast<NXObject*>(NXObjectManager::Get(t))) {
                out.push_back(object);
                // Added together with the pointer, so the journal lists exactly the objects
                // returned.
                tags.push_back(static_cast<int>(t));
            }
    c.out("objects", tags.data(), static_cast<int>(tags.size()));
    c.finish(0);
    return out;
}

// Ends the builder's life, so it must have been made with new, and the caller's pointer is invalid
// afterwards.
void Builder::Destroy()
{
    {
        // The inner block ends the call's lifetime before the builder is deleted.
        nx::Call c("NXOpen::Builder::Destroy");
        // The result is ignored on purpose of cleanup: a fault injected for this method neither
        // throws nor keeps the builder from being deleted.
        c.proceed();
    }
    delete this;
}

} // namespace NXOpen
