// The class interface of the listing window and information listings, finding and displaying a
// loaded part, and what the properties builder and a component answer of a component's layer.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/view_cameras.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/part/assembly_load.h"
#include "platform/nx/ui/listing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;

// What a batch session writes on standard output for each listing (descriptor 1, unbuffered, as
// NX's own output goes past the C library's buffers).
constexpr char listing_progress_line[] = "Information listing written\n";

// The key of a model view's camera line: the key, one separator, blanks, the camera's name.
constexpr char camera_line_key[] = "Camera:   ";

// A point's section of a centre line's listing: its name, then one line a coordinate, each
// written so that reading it back gives the same double.
void add_listing_point(std::vector<std::string>& lines, const char* name, const double p[3])
{
    lines.emplace_back(name);
    const char* keys[3] = {"XC = ", "YC = ", "ZC = "};
    for (int k = 0; k < 3; ++k) {
        // The longest result is a sign, 17 digits, a point and an exponent such as e-308, 24
        // characters in all, so it fits with its terminator.
        char value[32];
        // Seventeen significant digits identify every double, at the price of longer text: 0.1 is
        // written as 0.10000000000000001, while 2.5 stays 2.5.
        std::snprintf(value, sizeof value, "%.17g", p[k]);
        lines.push_back(std::string(keys[k]) + value);
    }
}

// Builds the lines in a fixed order: six common ones, then the points of a centre line, then what
// applies to views. The object is not const because asking for a view's camera may create one.
std::vector<std::string> details_of(nx::Object& o)
{
    std::vector<std::string> lines = {"Information on object " + std::to_string(o.tag),
                                      "Type    : " + std::to_string(o.type),
                                      "Subtype : " + std::to_string(o.subtype),
                                      "Name    : " + o.name,
                                      "Layer   : " + std::to_string(o.display.layer),
                                      "Color   : " + std::to_string(o.display.color)};
    // Both conditions are needed: the class says the object is a 3D centre line, and the flag says
    // its end points hold data.
    if (o.centerline.set && o.instance_class == Nx_Class::pmi_centerline_3d) {
        add_listing_point(lines, "Start point", o.centerline.start);
        add_listing_point(lines, "End point", o.centerline.end);
    }
    // A view's camera is made when it has none: every model view has one.
    nx::Part* part = nx::find_part(nx::session()->store, o.part);
    // Everything below needs a view and its part, so other objects end here with the lines
    // gathered so far.
    if (o.type != UF_view_type || part == nullptr) return lines;
    if (const nx::Object* camera = nx::view_camera(*part, o); camera != nullptr)
        lines.push_back(camera_line_key + camera->name);
    // A section's view: the label its section keeps, then the section's name.
    if (const nx::Object* section = nx::section_of_view(*part, o); section != nullptr)
        if (const char* label = nx::section_listing_text(section->section_symbol.listing))
            lines.push_back(std::string(label) + ": " + section->name);
    // A view cut by a master cut: its cut feature names the view.
    for (tag_t t : part->objects)
        if (const nx::Object* f = nx::alive_object(nx::session()->store, t);
            f != nullptr && f->type == UF_feature_type && f->text == NX_CUT_FEATURE_KIND &&
            std::find(f->inputs.begin(), f->inputs.end(), o.tag) != f->inputs.end()) {
            // The line is added once, however many cut features name the view, because the search
            // stops at the first match.
            lines.push_back(NX_SECTION_INPUT_LISTING_LINE);
            break;
        }
    return lines;
}

// The alive component record of the part occurrence, or null.
nx::Object* component_record(tag_t part_occurrence)
{
    // Goes in two steps, from the occurrence to the record its instance tag names. Occurrences
    // that name the same record therefore share its layer option and layer.
    nx::Store& store = nx::session()->store;
    const nx::Object* o = nx::alive_object(store, part_occurrence);
    if (o == nullptr || !o->occurrence || o->type != UF_component_type) return nullptr;
    return nx::alive_object(store, o->instance);
}

} // namespace

void ListingWindow::SelectDevice(int device, const std::string& file)
{
    nx::Call c("NXOpen::ListingWindow::SelectDevice");
    c.in("device", device).in_text("file", file.c_str());
    enter(c);
    // The chosen device is state of nx::listing and not of this object. A refused device or file
    // arrives as a status and is thrown.
    check(c, nx::listing::select_device(device, file));
}

void ListingWindow::WriteLine(const std::string& line)
{
    nx::Call c("NXOpen::ListingWindow::WriteLine");
    c.in_text("line", line.c_str());
    enter(c);
    check(c, nx::listing::write_line(line));
}

// Reads the listing state directly and opens no call, unlike the two methods above, so it has no
// status to throw.
int ListingWindow::Device() const
{
    return nx::listing::device();
}

std::string ListingWindow::WindowText() const
{
    return nx::listing::window_text();
}

void Information::DisplayObjectsDetails(const std::vector<NXObject*>& objects)
{
    nx::Call c("NXOpen::Information::DisplayObjectsDetails");
    c.in("count", static_cast<int>(objects.size()));
    enter(c);
    nx::Store& store = nx::session()->store;
    // Every object is tested before the first line is written, so a null or dead one produces no
    // partial listing. The next loop relies on this when it dereferences the lookup. A failing
    // write_line can still stop midway, with the earlier lines already written.
    for (const NXObject* object : objects) {
        if (object == nullptr) check(c, NX_status_null_argument);
        c.in_tag("object", object->Tag());
        if (nx::alive_object(store, object->Tag()) == nullptr) check(c, NX_status_bad_tag);
    }
    for (const NXObject* object : objects)
        for (const std::string& line : details_of(*nx::alive_object(store, object->Tag())))
            check(c, nx::listing::write_line(line));
    // Written once per call, not once per object, and also for an empty list. The size less one
    // leaves out the string's terminating null. A failed write is ignored, so it does not turn a
    // finished listing into an error.
    const ssize_t written =
        write(STDOUT_FILENO, listing_progress_line, sizeof listing_progress_line - 1);
    (void)written;
    c.finish(0);
}

Part* PartCollection::FindObject(const std::string& name)
{
    nx::Call c("NXOpen::PartCollection::FindObject");
    c.in_text("name", name.c_str());
    enter(c);
    const nx::Part* part = nx::find_part_by_name(nx::session()->store, name);
    // Throws when no part has the name, so the tag is read only from a part that was found.
    check(c, part == nullptr ? NX_status_not_found : 0);
    c.out_tag("part", part->tag);
    return dynamic_cast<Part*>(NXObjectManager::Get(part->tag));
}

int PartCollection::SetActiveDisplay(Part* part, int display_option, int work_option)
{
    nx::Call c("NXOpen::PartCollection::SetActiveDisplay");
    c.in("display_option", display_option).in("work_option", work_option);
    enter(c);
    if (part == nullptr) check(c, NX_status_null_argument);
    c.in_tag("part", part->Tag());
    const bool display_known =
        display_option == DisplayAllowAdditional || display_option == DisplayReplaceExisting;
    const bool work_known = work_option == PartWorkSameAsDisplay || work_option == PartWorkUseLast;
    // Options and part are all checked before the session changes, so a refused call leaves the
    // displayed part and the work part as they were.
    if (!display_known || !work_known) check(c, NX_status_bad_value);
    nx::Store& store = nx::session()->store;
    if (nx::find_part(store, part->Tag()) == nullptr) check(c, NX_status_not_part);
    // Must be read before make_current, since the old work part is needed afterwards to put it
    // back.
    const tag_t work = store.work_part;
    nx::assembly::make_current(store, part->Tag());
    // With part A as work part and B passed in, PartWorkUseLast shows B and keeps A as work part,
    // while PartWorkSameAsDisplay leaves what make_current set. The lookup covers a session that
    // had no work part: nothing is put back then.
    if (work_option == PartWorkUseLast && nx::find_part(store, work) != nullptr)
        store.work_part = work;
    // Failures leave by exception, so the returned number is not a status. It is the same 0 that
    // is recorded here.
    c.out("unloaded", 0);
    c.finish(0);
    return 0;
}

int Assemblies::AssembliesGeneralPropertiesBuilder::Layer() const
{
    nx::Call c("NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder::Layer");
    enter(c);
    // Only the first object is asked, even when the builder holds several. An empty list is
    // treated like a dead object and throws NX_status_bad_tag.
    const nx::Object* o = objects_.empty()
                              ? nullptr
                              : nx::alive_object(nx::session()->store, objects_.front()->Tag());
    check(c, o == nullptr ? NX_status_bad_tag : 0);
    c.out("layer", o->display.layer);
    return o->display.layer;
}

void Assemblies::Component::SetLayerOption(int option)
{
    nx::Call c("NXOpen::Assemblies::Component::SetLayerOption");
    c.in_tag("component", Tag()).in("option", option);
    enter(c);
    // The option is checked before the component is looked up, so an unknown option on a dead
    // component reports NX_status_bad_value.
    if (option != NX_COMPONENT_LAYER_ORIGINAL && option != NX_COMPONENT_LAYER_WORK &&
        option != NX_COMPONENT_LAYER_SPECIFIED)
        check(c, NX_status_bad_value);
    nx::Object* record = component_record(Tag());
    check(c, record == nullptr ? NX_status_bad_tag : 0);
    // Stores the option alone. The layer number that goes with NX_COMPONENT_LAYER_SPECIFIED is the
    // record's display layer, which is not changed here.
    record->layer_option = option;
    // The record holds the option, so the record is marked as modified and not the occurrence that
    // was passed in.
    nx::mark_modified(nx::session()->store, *record);
}

int Assemblies::Component::GetLayerOption() const
{
    nx::Call c("NXOpen::Assemblies::Component::GetLayerOption");
    c.in_tag("component", Tag());
    enter(c);
    const nx::Object* record = component_record(Tag());
    check(c, record == nullptr ? NX_status_bad_tag : 0);
    // A specified layer is answered by its number and the other options by their own constant.
    // With NX_COMPONENT_LAYER_SPECIFIED stored and display layer 12 the answer is 12, so the
    // result is not always the value given to SetLayerOption.
    const int option = record->layer_option == NX_COMPONENT_LAYER_SPECIFIED ? record->display.layer
                                                                            : record->layer_option;
    c.out("layer_option", option);
    return option;
}

} // namespace NXOpen
