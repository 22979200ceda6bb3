// The datum objects of a drawing dimension: each datum's NX object found through the first slot
// of its source id, seen in the member view that the datum's neutral view became ("<NAME>_D@n"),
// or in the drawing's own view for a datum drawn on the drawing; and the view test of a linear
// dimension in a master-model run.
#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/associative/drawing_dimension_steps.h"
#include "nx/write/dimensions/associative_dimensions.h"

#include "gco/store/records.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <cctype>
#include <string>

namespace {

// What the prepared view name adds to the neutral view's name before NX's "@n".
constexpr const char* MEMBER_VIEW_MARK = "_D@";
constexpr size_t MEMBER_VIEW_MARK_LENGTH = 3;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

int failed(int result)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return result;
}

// The slots one datum names: its object's (the first slot of its source id) and its view's.
struct Datum_Slots {
    int object = -1;
    tag_t tag = NULL_TAG;
    bool draw = false;
    int view = -1;
};

// A draw datum of no picture is seen in the drawing's own view whatever view the slots name.
bool view_is_dropped(const GCO_Dim2_Datum& datum, bool draw)
{
    return !env().use_dim_view_for_datum && draw && datum.picture == 0;
}

// The object first; the view only when it counts (most of a block may lie before it).
Datum_Slots find_datum_slots(const Drawing_Dimension& d, const GCO_Dim2_Datum& datum)
{
    Datum_Slots found;
    for (int i = 0; i < d.call.count && found.object < 0; ++i) {
        const GCO_Data& s = d.call.slots[i];
        if (s.header == nullptr || s.he_id != datum.he_id) continue;
        found.object = i;
        found.tag = s.tg_id;
        found.draw = s.header->realm == GCO_REALM_DRAWING;
    }
    if (found.object < 0 || view_is_dropped(datum, found.draw)) return found;
    const int picture = datum.picture > 0 ? datum.picture : d.call.dimension->picture_number;
    for (int i = 0; i < d.call.count && found.view < 0; ++i) {
        const GCO_Data& s = d.call.slots[i];
        if (s.header != nullptr && s.header->entity_type == GCO_VIEW && s.entity != nullptr &&
            static_cast<const GCO_View*>(s.entity)->number == picture)
            found.view = i;
    }
    return found;
}

void print_view_tag_failure(const char* line, const std::string& name, int status)
{
    print_error_message(line, name.c_str());
    print_error_message("Error code %d, %s\n", status, nx_fail_text_or_unknown(status).c_str());
}

// The drawing's own view, "<DRAWING>@0": 0, or -1 after the error lines (write status set).
int drawing_view(const Drawing_Dimension& d, tag_t* view)
{
    std::string name = d.sheet->name != nullptr ? d.sheet->name : "";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name += NX_SHEET_VIEW_SUFFIX;
    const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), view);
    if (status == 0) return 0;
    print_view_tag_failure("Error in getting view tag for drawing view %s\n", name, status);
    return failed(-1);
}

// A member view made from the neutral view: "<NAME>_D@n", NAME its name cleaned in capitals.
bool is_member_view_of(const std::string& member, const char* neutral_name)
{
    std::string key = neutral_name != nullptr ? neutral_name : "";
    const size_t length = key.size();
    sanitise_part_name(key);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return member.size() > length + MEMBER_VIEW_MARK_LENGTH &&
           member.compare(length, MEMBER_VIEW_MARK_LENGTH, MEMBER_VIEW_MARK) == 0 &&
           member.compare(0, key.size(), key) == 0;
}

// The name of the drawing's member view made from the neutral view ("" none): 0, or -1.
int find_member_view_name(const Drawing_Dimension& d, const GCO_View& neutral, std::string* name)
{
    int count = 0;
    tag_t* views = nullptr;
    if (UF_DRAW_ask_views(d.drawing_tag, &count, &views) != 0) {
        print_error_message("<ERROR> - Unable to get views for drawing tg_id = %d\n",
                            static_cast<int>(d.drawing_tag));
        return -1;
    }
    int result = 0;
    for (int k = 0; k < count && name->empty(); ++k) {
        char member[UF_OBJ_NAME_BUFSIZE] = "";
        if (report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(views[k], member)) != 0) {
            result = failed(-1);
            break;
        }
        print_debug_message("<INFO> - view %d = '%s'\n", k, member);
        if (is_member_view_of(member, neutral.name)) *name = member;
    }
    UF_free(views);
    return result;
}

// The member view of the neutral view of the slot: 0, -1, or DIM_ASSOC_REFUSED when the drawing
// has none.
int member_view(const Drawing_Dimension& d, int view_slot, tag_t* view)
{
    const GCO_View& neutral = *static_cast<const GCO_View*>(d.call.slots[view_slot].entity);
    std::string name;
    if (find_member_view_name(d, neutral, &name) != 0) return -1;
    if (name.empty()) {
        print_error_message("Error in finding view name for dimension %d in dwg %d\n", d.call.id,
                            d.call.drawing);
        return failed(DIM_ASSOC_REFUSED);
    }
    const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), view);
    if (status != 0) {
        print_view_tag_failure("Error in getting view tag for view %s\n", name, status);
        return failed(-1);
    }
    print_debug_message("<INFO> - datum - using view '%s', tag %d\n", name.c_str(),
                        static_cast<int>(*view));
    return 0;
}

// A model datum without a view: the second object takes the first's, or the drawing's own view
// when the dimension names no view at all (the first, a draw datum, then taking that one).
int view_of_first_object(Drawing_Dimension& d, int k, const GCO_Dim2_Datum& datum)
{
    UF_DRF_object_s* objects = d.call.objects;
    if (k != 1) {
        print_error_message("Error - Cannot find datum view for UG dimension %d\n", d.call.id);
        return failed(-1);
    }
    objects[1].object_view_tag = objects[0].object_view_tag;
    if (datum.picture != -1 || d.call.dimension->picture_number != 0) return 0;
    tag_t sheet = NULL_TAG;
    if (drawing_view(d, &sheet) != 0) return 0;
    if (!d.draw_datum[0] || objects[0].object_view_tag == sheet) return 0;
    const tag_t former = objects[0].object_view_tag;
    objects[0].object_view_tag = sheet;
    objects[1].object_view_tag = former;
    print_debug_message("<DEBUG> - setting datum view [0] to drawing view (tag %d)\n",
                        static_cast<int>(sheet));
    print_debug_message("<DEBUG> - setting datum view [1] to view (tag %d)\n",
                        static_cast<int>(former));
    return 0;
}

int datum_view(Drawing_Dimension& d, int k, const GCO_Dim2_Datum& datum, const Datum_Slots& f)
{
    const int view_slot = f.view;
    if (view_is_dropped(datum, f.draw))
        print_debug_message(
            "<DIM_INFO> - draw datum (%d), and datum->picture==0, assume draw view\n", k);
    tag_t* view = &d.call.objects[k].object_view_tag;
    if (view_slot >= 0) return member_view(d, view_slot, view);
    if (f.draw) return drawing_view(d, view);
    return view_of_first_object(d, k, datum);
}

int missing_datum_object(const Drawing_Dimension& d, int k, const GCO_Dim2_Datum* datum)
{
    if (env().debug && datum != nullptr)
        print_debug_message("<DIM_INFO> - Error - Cannot find datum object (iobj %d, datum id "
                            "'%d')  for UG dimension %d\n",
                            k, datum->he_id, d.call.id);
    else
        print_debug_message("<DIM_INFO> - Error - Cannot find datum object for UG dimension %d\n",
                            d.call.id);
    return failed(-1);
}

// Object k from datum k: its tag, view and association.
int resolve_datum(Drawing_Dimension& d, int k)
{
    GCO_Dimension2* dimension = d.call.dimension;
    GCO_Dim2_Datum* datum =
        dimension->datum != nullptr && k < dimension->ndatum ? dimension->datum[k] : nullptr;
    if (datum == nullptr) return missing_datum_object(d, k, datum);
    const Datum_Slots f = find_datum_slots(d, *datum);
    // A slot whose entity NX never received holds no object to associate to.
    if (f.object < 0 || f.tag == NULL_TAG || f.tag == static_cast<tag_t>(GCO_ID_NONE))
        return missing_datum_object(d, k, datum);
    UF_DRF_object_s& object = d.call.objects[k];
    object.object_tag = f.tag;
    d.call.datum_ids[k] = f.object;
    d.draw_datum[k] = f.draw;
    d.draw_datum_ids[k] = f.draw ? f.object : -1;
    if (const int r = datum_view(d, k, *datum, f); r != 0) return r;
    return set_datum_association(d.call.slots, d.call.count, f.object, datum, k, d.call.id,
                                 &object);
}

// Both ends of one element: the second object is the first.
void copy_first_object(UF_DRF_object_s objects[])
{
    objects[1].object_tag = objects[0].object_tag;
    objects[1].object_view_tag = objects[0].object_view_tag;
    objects[1].object_assoc_type = objects[0].object_assoc_type;
    objects[1].object_assoc_modifier = objects[0].object_assoc_modifier;
    objects[1].object2_tag = objects[0].object2_tag;
}

} // namespace

int resolve_datum_objects(Drawing_Dimension& d)
{
    for (int k = 0; k < d.call.datums_used; ++k)
        if (const int r = resolve_datum(d, k); r != 0) return r;
    if (d.call.datums_used == 1) copy_first_object(d.call.objects);
    return 0;
}

int check_datum_views(GCO_Data* slots, int count, int, const int datum_ids[], int datums,
                      UF_DRF_object_s objects[])
{
    int model = -1, draw = -1;
    for (int j = 0; j < datums; ++j) {
        const int id = datum_ids[j];
        if (id < 0 || id >= count || slots[id].header == nullptr) continue;
        if (slots[id].header->realm != GCO_REALM_DRAWING)
            model = j;
        else if (draw < 0)
            draw = j;
    }
    if (draw >= 0 && model >= 0) {
        if (objects[draw].object_view_tag == objects[model].object_view_tag) return 2;
        if (objects[model].object_view_tag != NULL_TAG) {
            objects[draw].object_view_tag = objects[model].object_view_tag;
            return 1;
        }
    }
    if (datums < 2 || nx_write_environment.allow_all_datum_views ||
        objects[0].object_view_tag == objects[1].object_view_tag)
        return 0;
    print_debug_message("<DIAGS> - datum[0] and datum[1] view tags different\n");
    return DIM_ASSOC_VIEWS_DIFFER;
}
