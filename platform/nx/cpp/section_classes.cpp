// The class interface of a lightweight section's clip, active plane and cutting plane symbol:
// the builder's values, journalled as asked, every failure (injected or its own) thrown as
// NXException; and the exception's own check of its code.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/section_symbol.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::enter;
using frame::object_as;

// The unit normal of a finite non-zero vector, scaled by its largest component first so that
// neither a very long nor a very short one loses its direction; false otherwise.
bool unit_normal(const Vector3d& v, double n[3])
{
    // Scaling by the largest magnitude first keeps the squares inside hypot in range. For (0,
    // 3e200, 4e200) largest is 4e200, n becomes (0, 0.75, 1), its length is 1.25 and the result is
    // (0, 0.6, 0.8).
    const double largest = std::max({std::fabs(v.X), std::fabs(v.Y), std::fabs(v.Z)});
    // The zero vector has no direction and would divide by zero below; an infinite component makes
    // largest infinite and is refused too. n is not written in either case.
    if (!std::isfinite(largest) || !(largest > 0)) return false;
    n[0] = v.X / largest, n[1] = v.Y / largest, n[2] = v.Z / largest;
    const double length = std::hypot(n[0], n[1], n[2]);
    for (int i = 0; i < 3; ++i) n[i] /= length;
    return true;
}

} // namespace

// Returns quietly when the caller expected this exception's code. Otherwise it throws a copy of
// the exception itself, so a handler further out sees the code that really occurred, not the
// expected one. Both codes are journalled beforehand, and the call is finished with 0 even when
// the throw follows.
void NXException::AssertErrorCode(int error_code) const
{
    nx::Call c("NXOpen::NXException::AssertErrorCode");
    c.in("error_code", error_code).in("code", code_);
    enter(c);
    c.finish(0);
    if (error_code != code_) throw *this;
}

// --- The section's clip and plane.

bool Display::DynamicSectionBuilder::ShowClip() const
{
    return answered("NXOpen::Display::DynamicSectionBuilder::ShowClip", show_clip_);
}

// Gives the plane with its normal brought to unit length, whatever length the builder holds: a
// held (0, 0, 5) comes out as (0, 0, 1). Both results are written only after the checks have
// passed, so on a failure the caller's variables keep their old values.
void Display::DynamicSectionBuilder::GetActivePlane(Point3d* origin, Vector3d* normal) const
{
    nx::Call c("NXOpen::Display::DynamicSectionBuilder::GetActivePlane");
    enter(c);
    // A non-zero status makes check throw, so the writes through both pointers below are reached
    // only when neither is null.
    if (origin == nullptr || normal == nullptr) check(c, NX_status_null_argument);
    double n[3];
    if (!unit_normal(PlaneNormal(), n)) check(c, NX_status_bad_value);
    *origin = PlaneOrigin();
    *normal = {n[0], n[1], n[2]};
    const double o[3] = {origin->X, origin->Y, origin->Z};
    c.out("origin", o, 3).out("normal", n, 3);
    check(c, 0);
}

// Builds the plane's value array first, then adds the object. The array holds the origin in 0 to
// 2, the unit normal in 3 to 5 and the display size at plane_value_count; entries not named here
// stay zero from the initialiser.
DatumPlane* Display::DynamicSectionBuilder::CreateDatumPlane(const Point3d& origin,
                                                             const Vector3d& normal)
{
    nx::Call c("NXOpen::Display::DynamicSectionBuilder::CreateDatumPlane");
    double v[nx::datum_plane_value_count] = {origin.X, origin.Y, origin.Z};
    // The journal gets the normal as the caller gave it; the scaled one goes only into v.
    const double given[3] = {normal.X, normal.Y, normal.Z};
    c.in_tag("part", section_part_).in("origin", v, 3).in("normal", given, 3);
    enter(c);
    nx::Part* part = nx::find_part(nx::store(), section_part_);
    if (part == nullptr) check(c, NX_status_not_part);
    if (!unit_normal(normal, v + 3)) check(c, NX_status_bad_value);
    v[nx::plane_value_count] = NX_FIXED_DPLANE_DISPLAY_SIZE;
    // Checked before add_object, so a refused plane leaves no half-made object in the part.
    if (!nx::valid_datum_plane(v)) check(c, NX_status_bad_value);
    nx::Object* o =
        nx::add_object(nx::store(), *part, UF_datum_plane_type, NX_fixed_datum_plane_subtype);
    if (o == nullptr) check(c, NX_status_tags_exhausted);
    // The new object has no values of its own from this method until here, so nothing that may
    // refuse the plane should come after add_object.
    o->values.assign(v, v + nx::datum_plane_value_count);
    c.out_tag("plane", o->tag);
    check(c, 0);
    return object_as<DatumPlane>(o->tag);
}

// --- The cutting plane symbol.

double Annotations::LetteringStyleBuilder::GeneralTextSize() const
{
    return answered("NXOpen::Annotations::LetteringStyleBuilder::GeneralTextSize", size_);
}

int Annotations::LetteringStyleBuilder::GeneralTextFont() const
{
    return answered("NXOpen::Annotations::LetteringStyleBuilder::GeneralTextFont", font_);
}

double Annotations::LineArrowStyleBuilder::ArrowheadLength() const
{
    return answered("NXOpen::Annotations::LineArrowStyleBuilder::ArrowheadLength", length_);
}

// The pointer leads to a member of this style builder: writes through it change the builder's own
// values, it dies with the builder, and the caller must not delete it. LineArrowStyle works the
// same way.
Annotations::LetteringStyleBuilder* Annotations::StyleBuilder::LetteringStyle()
{
    nx::Call c("NXOpen::Annotations::StyleBuilder::LetteringStyle");
    enter(c);
    c.finish(0);
    return &lettering_;
}

Annotations::LineArrowStyleBuilder* Annotations::StyleBuilder::LineArrowStyle()
{
    nx::Call c("NXOpen::Annotations::StyleBuilder::LineArrowStyle");
    enter(c);
    c.finish(0);
    return &arrows_;
}

bool Annotations::CuttingPlaneSymbolBuilder::DisplayCuttingPlaneSymbol() const
{
    return answered("NXOpen::Annotations::CuttingPlaneSymbolBuilder::DisplayCuttingPlaneSymbol",
                    displayed_);
}

Annotations::StyleBuilder* Annotations::CuttingPlaneSymbolBuilder::Style()
{
    nx::Call c("NXOpen::Annotations::CuttingPlaneSymbolBuilder::Style");
    enter(c);
    c.finish(0);
    return &style_;
}

std::string Annotations::CuttingPlaneSymbolBuilder::CuttingPlaneSymbolText() const
{
    nx::Call c("NXOpen::Annotations::CuttingPlaneSymbolBuilder::CuttingPlaneSymbolText");
    enter(c);
    c.out_text("text", text_.c_str());
    c.finish(0);
    return text_;
}

int Annotations::CuttingPlaneSymbolBuilder::ArrowDirection() const
{
    return answered("NXOpen::Annotations::CuttingPlaneSymbolBuilder::ArrowDirection", direction_);
}

bool Annotations::CuttingPlaneSymbolBuilder::UseTwoArrows() const
{
    return answered("NXOpen::Annotations::CuttingPlaneSymbolBuilder::UseTwoArrows", two_arrows_);
}

// Hands out the symbol held inside this builder, so edits made through it are what GiveSymbol
// collects at the next commit.
Annotations::CuttingPlaneSymbolBuilder* Annotations::LightweightSectionBuilder::CuttingPlaneSymbol()
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::CuttingPlaneSymbol");
    c.in_tag("section", section_);
    enter(c);
    c.finish(0);
    return &symbol_;
}

// Loads the builder from a stored symbol by writing the nested members directly, with no journal
// entry and no check of the values. It mirrors GiveSymbol field for field: a field added to one
// must be added to the other, or an edit and commit would lose it.
void Annotations::LightweightSectionBuilder::TakeSymbol(const nx::Section_Symbol& s)
{
    show_clip_ = s.show_clip;
    symbol_.displayed_ = s.displayed;
    symbol_.text_ = s.text;
    symbol_.style_.lettering_.size_ = s.text_size;
    symbol_.style_.lettering_.font_ = s.text_font;
    symbol_.style_.arrows_.length_ = s.arrow_length;
    symbol_.direction_ = s.arrow_direction;
    symbol_.two_arrows_ = s.two_arrows;
    listing_label_ = s.listing;
}

// Collects the nested values into one plain record without judging them; CommitWork passes the
// record to valid_section_symbol before it stores anything.
void Annotations::LightweightSectionBuilder::GiveSymbol(nx::Section_Symbol* s) const
{
    s->show_clip = show_clip_;
    s->displayed = symbol_.displayed_;
    s->text = symbol_.text_;
    s->text_size = symbol_.style_.lettering_.size_;
    s->text_font = symbol_.style_.lettering_.font_;
    s->arrow_length = symbol_.style_.arrows_.length_;
    s->arrow_direction = symbol_.direction_;
    s->two_arrows = symbol_.two_arrows_;
    s->listing = listing_label_;
}

// --- The section's active plane (one plane, or a box's plane of the axis set).

Point3d Annotations::LightweightSectionBuilder::GetOrigin() const
{
    // active_axis_ counts from 1 while the array counts from 0: axis 1 reads planes_[0] and axis 3
    // reads planes_[2]. A value of 0 would read before the array, so the axis must stay within 1
    // to 3.
    return planes_[active_axis_ - 1].origin;
}

Vector3d Annotations::LightweightSectionBuilder::GetNormal() const
{
    return planes_[active_axis_ - 1].normal;
}

} // namespace NXOpen
