// PMI centre lines through the class interface: the fixture that gives one its ends and colour,
// the builder showing the colour and the part's collection that makes it. What the centre line's
// information listing adds is listing_classes.cpp's.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstddef>

namespace NXOpen {
namespace {

using frame::check;
using frame::commit_alive;
using frame::creator_argument;
using frame::enter;
using frame::kept_builders;

// Judges by the class the interface gives the tag, not by the type and subtype. It serves both as
// the test handed to creator_argument and as the type check of nx_set_centerline_3d.
bool is_centerline(const nx::Object& o)
{
    return frame::object_as<Annotations::PmiCenterline3d>(o.tag) != nullptr;
}

// The colour the centre line's settings show: as set, else its display colour's palette values.
NXColor::Rgb settings_colour(tag_t centerline)
{
    nx::Store& store = nx::session()->store;
    const nx::Object* o = nx::alive_object(store, centerline);
    // A dead centre line gives an empty colour instead of an exception, so a builder can still be
    // constructed.
    if (o == nullptr) return {};
    const double* c = o->centerline.colour;
    if (o->centerline.set) return {c[0], c[1], c[2]};
    const nx::Part* part = nx::find_part(store, o->part);
    // The display colour is an index into the palette of the object's own part. With ten entries,
    // 0 to 9 are taken; anything else, or a part that is not found, gives the empty colour.
    const int colour = o->display.color;
    if (part == nullptr || colour < 0 ||
        static_cast<std::size_t>(colour) >= part->settings.palette.size())
        return {};
    const double* p = part->settings.palette[static_cast<std::size_t>(colour)].rgb;
    return {p[0], p[1], p[2]};
}

} // namespace

NXColor* Annotations::CenterlineSettingsBuilder::Color()
{
    nx::Call c("NXOpen::Annotations::CenterlineSettingsBuilder::Color");
    enter(c);
    c.finish(0);
    // Points into the builder's settings, so it must not be used after the builder is gone.
    return &colour_;
}

Annotations::BaseCenterline3dBuilder::BaseCenterline3dBuilder(tag_t centerline)
    : centerline_(centerline)
{
    // The colour is read once, here. A later nx_set_centerline_3d does not change what an existing
    // builder shows.
    settings_.colour_ = NXColor(settings_colour(centerline));
    // Paired with the erase in the destructor; without that, the set would keep a pointer to a
    // destroyed builder.
    kept_builders().insert(this);
}

Annotations::BaseCenterline3dBuilder::~BaseCenterline3dBuilder()
{
    kept_builders().erase(this);
}

Annotations::CenterlineSettingsBuilder* Annotations::BaseCenterline3dBuilder::Settings()
{
    nx::Call c("NXOpen::Annotations::BaseCenterline3dBuilder::Settings");
    c.in_tag("centerline", centerline_);
    enter(c);
    c.finish(0);
    return &settings_;
}

int Annotations::BaseCenterline3dBuilder::CommitWork(tag_t* object)
{
    // Only the tag goes on to the commit; the colour in settings_ is for showing.
    return commit_alive(centerline_, object);
}

Annotations::PmiCenterline3dBuilder*
Annotations::CenterlineCollection::CreatePmiCenterline3dBuilder(PmiCenterline3d* centerline)
{
    nx::Call c("NXOpen::Annotations::CenterlineCollection::CreatePmiCenterline3dBuilder");
    c.in_tag("centerline", centerline == nullptr ? NULL_TAG : centerline->Tag());
    enter(c);
    // Must come before the builder is made, since the next line calls Tag() through the pointer.
    creator_argument(c, centerline, part_, is_centerline);
    auto* builder = new PmiCenterline3dBuilder(centerline->Tag());
    c.finish(0);
    return builder;
}

} // namespace NXOpen

// Gives the centre line its ends and colour and answers with a status instead of throwing. All
// checks come before the first write, so a refused call leaves the earlier values whole.
int nx_set_centerline_3d(tag_t centerline, const NXOpen::Point3d& start, const NXOpen::Point3d& end,
                         const NXOpen::NXColor::Rgb& colour)
{
    nx::Call c("nx_set_centerline_3d");
    const double ends[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
    const double rgb[3] = {colour.R, colour.G, colour.B};
    c.in_tag("centerline", centerline).in("ends", ends, 6).in("colour", rgb, 3);
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = nx::alive(centerline, &status);
    if (o == nullptr) return c.finish(status);
    if (!NXOpen::is_centerline(*o)) return c.finish(NX_status_wrong_type);
    // Both bounds are allowed. NaN fails the comparisons and is refused with the values outside 0
    // to 1.
    const bool in_range = std::all_of(rgb, rgb + 3, [](double v) { return v >= 0 && v <= 1; });
    if (!nx::valid_line(ends) || !in_range) return c.finish(NX_status_bad_value);
    nx::Centerline_Kept& k = o->centerline;
    // From now on settings_colour answers with this colour and no longer looks at the palette.
    k.set = true;
    std::copy_n(ends, 3, k.start);
    std::copy_n(ends + 3, 3, k.end);
    std::copy_n(rgb, 3, k.colour);
    nx::mark_modified(nx::session()->store, *o);
    return c.finish(0);
}
