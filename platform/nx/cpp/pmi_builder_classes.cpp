// The class interface's PMI builders over an annotation's builder bag (note, datum target,
// feature control frame, datum feature symbol, custom symbol): its lettering, symbol style and
// leaders with their jogs as the bag holds them when the builder is made; the views an
// annotation is shown in, a view's matrix and a builder colour.
#include "platform/nx/core/call.h"
#include "platform/nx/core/gdt_data.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace NXOpen {
namespace {

using Annotations::LeaderData;
using Annotations::SelectTaggedObject;
using Annotations::SelectTaggedObjectList;
using frame::answered;
using frame::check;
using frame::commit_alive;
using frame::enter;
using frame::kept_builders;

// Reads three consecutive doubles, so p must point to at least that many.
Point3d point_of(const double* p)
{
    return {p[0], p[1], p[2]};
}

// The planes and associativities handed out, the session's: dropped when a new one starts.
struct Handed_Out {
    // Session the two lists belong to; handed_out compares it with the current one.
    unsigned generation = 0;
    std::vector<std::unique_ptr<Xform>> planes;
    std::vector<std::unique_ptr<Annotations::Associativity>> associativities;
};
// Each call of AnnotationPlane or GetAssociativity adds an object here, and it stays until the
// first access in a new session. Pointers from an earlier session are dangling after that.
Handed_Out& handed_out()
{
    // Allocated once and never deleted, so the objects are not destroyed by static destructors
    // while the process ends.
    static auto* h = new Handed_Out;
    if (h->generation != nx::session_generation()) {
        h->planes.clear();
        h->associativities.clear();
        h->generation = nx::session_generation();
    }
    return *h;
}

// Gives a reference, never null: the check throws first. That relies on nx::alive setting a
// non-zero status whenever it returns null.
const nx::Object& alive_annotation(nx::Call& c, tag_t tag)
{
    int status = 0;
    const nx::Object* o = nx::alive(tag, &status);
    if (o == nullptr) check(c, status);
    return *o;
}

// Turns one stored leader into the object tree a builder hands out. The LeaderData owns its arrow
// selection and its jog list, and the list owns the jogs.
std::unique_ptr<LeaderData> leader_of(const Nx_Leader_Bag& l)
{
    std::vector<std::unique_ptr<SelectTaggedObject>> jogs;
    // A jog is just a position: it has neither object nor view, so GetValue gives null for both.
    for (const auto& j : l.jogs)
        jogs.push_back(
            std::make_unique<SelectTaggedObject>(NULL_TAG, NULL_TAG, point_of(j.data())));
    // Counted before the vector is moved into the list below, after which it can no longer be
    // relied on.
    const int size = static_cast<int>(jogs.size());
    // The array may be shorter than the list. With three jogs and a stored size of 2, Size answers
    // 3 but GetSelectObjectArray gives 2; with NX_JOG_ARRAY_WHOLE both give 3.
    const int array_size = l.jog_array_size == NX_JOG_ARRAY_WHOLE ? size : l.jog_array_size;
    return std::make_unique<LeaderData>(
        std::make_unique<SelectTaggedObject>(l.arrow_object, l.arrow_view, point_of(l.arrow)),
        LeaderData::Values{l.stub_size, l.arrowhead, l.stub_side, l.terminator_type},
        std::make_unique<SelectTaggedObjectList>(std::move(jogs), array_size));
}

// The annotation's bag. Without one a builder shows what the annotation itself holds: the
// size of its (first) text, else of its aid texts, its colour's palette values, no leaders.
Nx_Builder_Bag bag_of(tag_t annotation)
{
    nx::Store& store = nx::session()->store;
    const nx::Object* o = nx::alive_object(store, annotation);
    // A dead or unknown annotation yields a default bag and no exception. The creators test for
    // that before a builder is made.
    if (o == nullptr || o->drafting.builder_bag.kind != NX_BUILDER_BAG_NONE)
        return o == nullptr ? Nx_Builder_Bag{} : o->drafting.builder_bag;
    // Starts from the bag's defaults; whatever is not found below keeps them.
    Nx_Builder_Bag own;
    // The size for aid texts sits at a fixed place in the preferences, which may hold fewer
    // values, hence the length test before reading it.
    const std::vector<double>& reals = o->drafting.preferences.reals;
    if (!o->texts.empty())
        own.text_size = o->texts.front().size;
    else if (reals.size() > static_cast<std::size_t>(NX_NOTE_SIZE_REAL))
        own.text_size = reals[NX_NOTE_SIZE_REAL];
    const nx::Part* part = nx::find_part(store, o->part);
    // The colour indexes the palette from 0: colour 5 needs a palette of at least six entries. A
    // negative or too large one leaves the default text colour.
    const int colour = o->display.color;
    if (part != nullptr && colour >= 0 &&
        static_cast<std::size_t>(colour) < part->settings.palette.size())
        std::copy_n(part->settings.palette[static_cast<std::size_t>(colour)].rgb, 3,
                    own.text_colour);
    return own;
}

// The checks every creator makes: an alive annotation of the class it names.
void check_annotation(nx::Call& c, const Annotations::Annotation* annotation)
{
    // The tag is recorded before enter, so that a call stopped by an injected fault still shows
    // its argument, with NULL_TAG for null.
    c.in_tag("annotation", annotation == nullptr ? NULL_TAG : annotation->Tag());
    enter(c);
    // Null is refused before Tag is called on the pointer. The class itself is not tested here:
    // the parameter type of each creator stands for it.
    if (annotation == nullptr) check(c, NX_status_null_argument);
    int status = 0;
    if (nx::alive(annotation->Tag(), &status) == nullptr) check(c, status);
}

// Shared body of the creators. The checks throw before anything is allocated, so a refused call
// leaves no builder behind. A builder that is returned lives until the caller destroys it.
template <typename B>
B* created(nx::Call& c, const Annotations::Annotation* annotation)
{
    check_annotation(c, annotation);
    B* builder = new B(annotation->Tag());
    c.finish(0);
    return builder;
}

} // namespace

NXColor::Rgb NXColor::GetRgb()
{
    nx::Call c("NXOpen::NXColor::GetRgb");
    enter(c);
    const double rgb[3] = {rgb_.R, rgb_.G, rgb_.B};
    c.out("rgb", rgb, 3);
    c.finish(0);
    return rgb_;
}

Matrix3x3 View::Matrix()
{
    nx::Call c("NXOpen::View::Matrix");
    c.in_tag("view", Tag());
    enter(c);
    int status = 0;
    const nx::Object* o = nx::alive(Tag(), &status);
    if (o == nullptr) check(c, status);
    // A local copy that m points into; it has to live until the matrix is returned.
    const nx::View_Settings state = nx::view_state_of(*o);
    const double* m = state.matrix;
    c.out("matrix", m, 9);
    c.finish(0);
    // The nine values are taken in storage order, the first three filling the first row of the
    // Matrix3x3.
    return {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]};
}

Point3d Xform::Origin()
{
    nx::Call c("NXOpen::Xform::Origin");
    enter(c);
    const double o[3] = {origin_.X, origin_.Y, origin_.Z};
    c.out("origin", o, 3);
    c.finish(0);
    return origin_;
}

Matrix3x3 Xform::Orientation()
{
    nx::Call c("NXOpen::Xform::Orientation");
    enter(c);
    const Matrix3x3& m = orientation_;
    // Laid out row by row, the same order in which AnnotationPlane fills the matrix from the
    // stored values.
    const double v[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    c.out("matrix", v, 9);
    c.finish(0);
    return orientation_;
}

Point3d Annotations::Associativity::PickPoint()
{
    nx::Call c("NXOpen::Annotations::Associativity::PickPoint");
    enter(c);
    const double p[3] = {pick_point_.X, pick_point_.Y, pick_point_.Z};
    c.out("point", p, 3);
    c.finish(0);
    return pick_point_;
}

Point3d Annotations::Annotation::AnnotationOrigin()
{
    nx::Call c("NXOpen::Annotations::Annotation::AnnotationOrigin");
    c.in_tag("annotation", Tag());
    enter(c);
    const nx::Object& o = alive_annotation(c, Tag());
    // The first source that exists wins: the first text's origin, then that of a label that was
    // made, then the drafting data's own origin.
    const double* p = !o.texts.empty()        ? o.texts.front().origin
                      : o.drafting.label.made ? o.drafting.label.origin
                                              : o.drafting.origin;
    c.out("origin", p, 3);
    c.finish(0);
    return point_of(p);
}

Xform* Annotations::Annotation::AnnotationPlane()
{
    nx::Call c("NXOpen::Annotations::Annotation::AnnotationPlane");
    c.in_tag("annotation", Tag());
    enter(c);
    const nx::Object& o = alive_annotation(c, Tag());
    // A region made without a plane has none either.
    if (o.drafting.drawing != NULL_TAG ||
        (o.type == UF_drafting_region_type && !o.region.has_plane)) {
        // Null is a regular answer here, for an annotation on a drawing and for a region without a
        // plane; callers must test for it.
        c.out_text("plane", "none");
        c.finish(0);
        return nullptr;
    }
    const double* m = o.drafting.matrix;
    // The origin is the drafting data's own, so for an annotation with texts or a label it can
    // differ from what AnnotationOrigin gives.
    auto plane =
        std::make_unique<Xform>(point_of(o.drafting.origin),
                                Matrix3x3{m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
    c.out("origin", o.drafting.origin, 3).out("matrix", m, 9);
    Handed_Out& h = handed_out();
    // A new Xform is kept for each call, so two calls give different pointers with equal values.
    h.planes.push_back(std::move(plane));
    c.finish(0);
    // The pointer stays good when the list grows: a reallocation moves the unique_ptrs, not the
    // Xform objects.
    return h.planes.back().get();
}

int Annotations::Annotation::NumberOfAssociativities()
{
    nx::Call c("NXOpen::Annotations::Annotation::NumberOfAssociativities");
    c.in_tag("annotation", Tag());
    enter(c);
    // The same list GetAssociativity reads, so the count is also its highest valid index.
    const int n = static_cast<int>(alive_annotation(c, Tag()).drafting.pick_points.size());
    c.out("count", n);
    c.finish(0);
    return n;
}

Annotations::Associativity* Annotations::Annotation::GetAssociativity(int index)
{
    nx::Call c("NXOpen::Annotations::Annotation::GetAssociativity");
    c.in_tag("annotation", Tag()).in("index", index);
    enter(c);
    const auto& points = alive_annotation(c, Tag()).drafting.pick_points;
    // Indices start at 1. With three pick points 1 to 3 are taken and 3 reads points[2], while 0
    // and 4 throw NX_status_bad_index.
    if (index < 1 || index > static_cast<int>(points.size())) check(c, NX_status_bad_index);
    // Kept by the session like the planes, so the caller must not delete the result.
    Handed_Out& h = handed_out();
    h.associativities.push_back(std::make_unique<Associativity>(
        point_of(points[static_cast<std::size_t>(index - 1)].data())));
    c.out("point", points[static_cast<std::size_t>(index - 1)].data(), 3);
    c.finish(0);
    return h.associativities.back().get();
}

std::vector<View*> Annotations::Annotation::GetViews()
{
    nx::Call c("NXOpen::Annotations::Annotation::GetViews");
    c.in_tag("annotation", Tag());
    enter(c);
    int status = 0;
    const nx::Object* o = nx::alive(Tag(), &status);
    if (o == nullptr) check(c, status);
    // A copy, so the loop does not depend on the stored list while other objects are being looked
    // up.
    const std::vector<tag_t> shown = o->drafting.shown_in_views;
    std::vector<View*> views;
    std::vector<int> tags;
    for (tag_t t : shown) {
        // A deleted view is skipped, where object_as would throw for its tag and end the whole
        // call.
        if (nx::alive_object(nx::session()->store, t) == nullptr) continue;
        // A tag that is alive but no View is left out of both lists.
        if (View* v = frame::object_as<View>(t)) {
            views.push_back(v);
            tags.push_back(static_cast<int>(t));
        }
    }
    c.out("views", tags.data(), static_cast<int>(tags.size()));
    c.finish(0);
    return views;
}

NXColor* Annotations::LetteringStyleBuilder::GeneralTextColor()
{
    nx::Call c("NXOpen::Annotations::LetteringStyleBuilder::GeneralTextColor");
    enter(c);
    c.finish(0);
    // A pointer into the builder's own style: it is valid only while the builder exists. The same
    // holds for SymbolStyle, Style, Leader, Leaders and Jogs.
    return &colour_;
}

double Annotations::SymbolStyleBuilder::IdSymbolSize() const
{
    // The size the bag had when the builder was made; a later change of the annotation does not
    // show.
    return answered("NXOpen::Annotations::SymbolStyleBuilder::IdSymbolSize", id_symbol_size_);
}

Annotations::SymbolStyleBuilder* Annotations::StyleBuilder::SymbolStyle()
{
    nx::Call c("NXOpen::Annotations::StyleBuilder::SymbolStyle");
    enter(c);
    c.finish(0);
    return &symbols_;
}

void Annotations::SelectTaggedObject::GetValue(TaggedObject** object, View** view, Point3d* point)
{
    nx::Call c("NXOpen::Annotations::SelectTaggedObject::GetValue");
    enter(c);
    // All three outputs are required, and nothing is written when one of them is null.
    if (object == nullptr || view == nullptr || point == nullptr) check(c, NX_status_null_argument);
    // A deleted object or view is none now.
    nx::Store& store = nx::session()->store;
    // Maps a tag that is no longer alive to NULL_TAG. Without it NXObjectManager::Get would throw
    // for a deleted object instead of the caller getting null.
    const auto alive_tag = [&store](tag_t t) {
        return nx::alive_object(store, t) == nullptr ? NULL_TAG : t;
    };
    *object = alive_tag(object_) == NULL_TAG ? nullptr : NXObjectManager::Get(object_);
    *view = frame::object_as<View>(alive_tag(view_));
    *point = point_;
    const double p[3] = {point_.X, point_.Y, point_.Z};
    // The journal gets the mapped tags, so it agrees with the pointers returned. The point is
    // given even when object and view are gone.
    c.out_tag("object", alive_tag(object_)).out_tag("view", alive_tag(view_)).out("point", p, 3);
    c.finish(0);
}

int Annotations::SelectTaggedObjectList::Size()
{
    // Counts all items, including those GetSelectObjectArray leaves out.
    return answered("NXOpen::Annotations::SelectTaggedObjectList::Size",
                    static_cast<int>(items_.size()));
}

std::vector<Annotations::SelectTaggedObject*>
Annotations::SelectTaggedObjectList::GetSelectObjectArray()
{
    nx::Call c("NXOpen::Annotations::SelectTaggedObjectList::GetSelectObjectArray");
    enter(c);
    std::vector<SelectTaggedObject*> out;
    // Limited by both the array size and the real count: a size of 5 over three items gives three,
    // and a size of 0 or less gives an empty array.
    for (int k = 0; k < array_size_ && k < static_cast<int>(items_.size()); ++k)
        out.push_back(items_[static_cast<std::size_t>(k)].get());
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

Annotations::SelectTaggedObject* Annotations::LeaderData::Leader()
{
    nx::Call c("NXOpen::Annotations::LeaderData::Leader");
    enter(c);
    c.finish(0);
    // Still owned by this LeaderData, as the jog list is; callers must not delete either.
    return leader_.get();
}

double Annotations::LeaderData::StubSize()
{
    return answered("NXOpen::Annotations::LeaderData::StubSize", values_.stub_size);
}

Annotations::LeaderData::ArrowheadType Annotations::LeaderData::Arrowhead()
{
    // The stored int is journalled as it is and cast afterwards, without a test that it names a
    // value of the enum. StubSide and TerminatorType work the same way.
    return static_cast<ArrowheadType>(
        answered("NXOpen::Annotations::LeaderData::Arrowhead", values_.arrowhead));
}

Annotations::LeaderSide Annotations::LeaderData::StubSide()
{
    return static_cast<LeaderSide>(
        answered("NXOpen::Annotations::LeaderData::StubSide", values_.stub_side));
}

Annotations::LeaderData::LeaderType Annotations::LeaderData::TerminatorType()
{
    return static_cast<LeaderType>(
        answered("NXOpen::Annotations::LeaderData::TerminatorType", values_.terminator_type));
}

Annotations::SelectTaggedObjectList* Annotations::LeaderData::Jogs()
{
    nx::Call c("NXOpen::Annotations::LeaderData::Jogs");
    enter(c);
    c.finish(0);
    return jogs_.get();
}

int Annotations::LeaderDataList::Length()
{
    return answered("NXOpen::Annotations::LeaderDataList::Length",
                    static_cast<int>(leaders_.size()));
}

Annotations::LeaderData* Annotations::LeaderDataList::FindItem(int index)
{
    nx::Call c("NXOpen::Annotations::LeaderDataList::FindItem");
    c.in("index", index);
    enter(c);
    // Indices start at 0 here, unlike GetAssociativity: with a Length of 2, 0 and 1 are valid and
    // 2 throws.
    if (index < 0 || index >= static_cast<int>(leaders_.size())) check(c, NX_status_bad_index);
    c.finish(0);
    return leaders_[static_cast<std::size_t>(index)].get();
}

Annotations::LeaderDataList* Annotations::LeaderBuilder::Leaders()
{
    nx::Call c("NXOpen::Annotations::LeaderBuilder::Leaders");
    enter(c);
    c.finish(0);
    return &leaders_;
}

// Copies what the builder shows out of the bag once. The getters of its style and leaders then
// answer from these copies, so a builder made before the annotation changed keeps the old values.
Annotations::PmiBagBuilder::PmiBagBuilder(tag_t annotation) : annotation_(annotation)
{
    const Nx_Builder_Bag bag = bag_of(annotation);
    style_.lettering_.SetGeneralTextColor(
        {bag.text_colour[0], bag.text_colour[1], bag.text_colour[2]});
    style_.lettering_.SetGeneralTextSize(bag.text_size);
    style_.symbols_.SetIdSymbolSize(bag.id_symbol_size);
    style_.dimension_.SetToleranceValuePrecision(bag.finish.tolerance_precision);
    draw_x_ = bag.draw_x;
    index_ = bag.index;
    std::vector<std::unique_ptr<LeaderData>> leaders;
    // The bag's order is kept, so FindItem(0) is the first leader stored.
    for (const Nx_Leader_Bag& l : bag.leaders) leaders.push_back(leader_of(l));
    // Made even without leaders, so Leader gives a builder whose list has Length 0 and not null.
    leader_ = std::make_unique<LeaderBuilder>(std::move(leaders));
    // Done last, so that an exception earlier in the constructor leaves no pointer to a half-made
    // builder in the set.
    kept_builders().insert(this);
}

// The base constructor keeps only the values it picks from the bag, so the bag is read a second
// time here and held whole, unchangeable, for the derived builders.
Annotations::PmiAttributeBuilder::PmiAttributeBuilder(tag_t annotation)
    : PmiBagBuilder(annotation), bag_(std::make_shared<const Nx_Builder_Bag>(bag_of(annotation)))
{}

Annotations::PmiBagBuilder::~PmiBagBuilder()
{
    // Undoes the constructor's insert; without it the set would keep a pointer to a destroyed
    // builder.
    kept_builders().erase(this);
}

int Annotations::PmiBagBuilder::CommitWork(tag_t* object)
{
    // Nothing is written to the annotation. If it was deleted since the builder was made, the
    // status goes back to Builder::Commit, which throws it.
    return commit_alive(annotation_, object);
}

Annotations::StyleBuilder* Annotations::PmiBagBuilder::Style()
{
    nx::Call c("NXOpen::Annotations::PmiBagBuilder::Style");
    c.in_tag("annotation", annotation_);
    enter(c);
    c.finish(0);
    return &style_;
}

Annotations::LeaderBuilder* Annotations::PmiBagBuilder::Leader()
{
    nx::Call c("NXOpen::Annotations::PmiBagBuilder::Leader");
    c.in_tag("annotation", annotation_);
    enter(c);
    c.finish(0);
    return leader_.get();
}

bool Annotations::PmiDatumTargetBuilder::DrawX()
{
    // Journalled as an int, so true appears as 1, while the caller still gets a bool.
    return answered("NXOpen::Annotations::PmiDatumTargetBuilder::DrawX", draw_x_);
}

int Annotations::PmiDatumTargetBuilder::Index()
{
    return answered("NXOpen::Annotations::PmiDatumTargetBuilder::Index", index_);
}

Annotations::PmiNoteBuilder*
Annotations::AnnotationManager::CreatePmiNoteBuilder(SimpleDraftingAid* aid)
{
    nx::Call c("NXOpen::Annotations::AnnotationManager::CreatePmiNoteBuilder");
    // A null aid is not a request for a new note: created throws NX_status_null_argument for it.
    // The other creators below treat null alike.
    return created<PmiNoteBuilder>(c, aid);
}

Annotations::PmiDatumTargetBuilder*
Annotations::AnnotationManager::CreatePmiDatumTargetBuilder(DatumTarget* target)
{
    nx::Call c("NXOpen::Annotations::AnnotationManager::CreatePmiDatumTargetBuilder");
    return created<PmiDatumTargetBuilder>(c, target);
}

Annotations::PmiFeatureControlFrameBuilder*
Annotations::AnnotationManager::CreatePmiFeatureControlFrameBuilder(Fcf* fcf)
{
    nx::Call c("NXOpen::Annotations::AnnotationManager::CreatePmiFeatureControlFrameBuilder");
    return created<PmiFeatureControlFrameBuilder>(c, fcf);
}

Annotations::PmiDatumFeatureSymbolBuilder*
Annotations::DatumCollection::CreatePmiDatumFeatureSymbolBuilder(Datum* datum)
{
    nx::Call c("NXOpen::Annotations::DatumCollection::CreatePmiDatumFeatureSymbolBuilder");
    return created<PmiDatumFeatureSymbolBuilder>(c, datum);
}

Annotations::PmiCustomSymbolBuilder*
Annotations::CustomSymbolCollection::CreatePmiCustomSymbolBuilder(PmiCustomSymbol* symbol)
{
    nx::Call c("NXOpen::Annotations::CustomSymbolCollection::CreatePmiCustomSymbolBuilder");
    return created<PmiCustomSymbolBuilder>(c, symbol);
}

Point3d Annotations::LineComponent::StartPoint()
{
    nx::Call c("NXOpen::Annotations::LineComponent::StartPoint");
    enter(c);
    const double p[3] = {start_.X, start_.Y, start_.Z};
    c.out("point", p, 3);
    c.finish(0);
    // The position is a stored value, so no tag is needed and no alive test is made.
    return start_;
}

Point3d Annotations::LineComponent::EndPoint()
{
    nx::Call c("NXOpen::Annotations::LineComponent::EndPoint");
    enter(c);
    const double p[3] = {end_.X, end_.Y, end_.Z};
    c.out("point", p, 3);
    c.finish(0);
    return end_;
}

std::vector<Annotations::LineComponent*> Annotations::ComponentData::GetLineComponents() const
{
    nx::Call c("NXOpen::Annotations::ComponentData::GetLineComponents");
    enter(c);
    std::vector<LineComponent*> out;
    // The raw pointers follow the order of the stored lines and remain owned by this
    // ComponentData, so they are valid no longer than it is.
    for (const auto& l : lines_) out.push_back(l.get());
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

} // namespace NXOpen
