// The erasure and view-dependent edit records: checked once every object is read, as the views
// they name may come later; kept in file order, as the edits were made.
#include "platform/nx/core/view_edit_rules.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/part/qprt_check.h"

namespace nx::qprt {

namespace {

// The object of=@id names, displayable; null with the error.
Object* edited(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return nullptr;
    const Nx_Type_Entry* entry = nx_find_type(o->type, o->subtype);
    if (entry == nullptr || !entry->displayable)
        return fail(c, reference_text(o->id) + " names no object a view shows"), nullptr;
    return o;
}

// The view the record names: a modelview or a drawing; null with the error.
const Object* edit_view(Check& c, const Record& r)
{
    const long long id = field(r, "view").integer;
    const auto it = c.object_of_id.find(id);
    const Object* v = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    if (v == nullptr || (v->type != UF_view_type && v->type != UF_drawing_type))
        return fail(c, reference_text(id) + " names no view"), nullptr;
    return v;
}

bool late_view_erased(Check& c, const Record& r)
{
    Object* o = edited(c, r);
    const Object* view = o != nullptr ? edit_view(c, r) : nullptr;
    if (view == nullptr) return false;
    const auto id = static_cast<tag_t>(view->id);
    if (erased_in(*o, id)) return fail(c, "the object is erased from the view twice");
    View_Edit e;
    e.view = id;
    e.erased = true;
    e.font = NX_FONT_INVISIBLE;
    o->view_edits.push_back(e);
    return true;
}

bool late_view_edit(Check& c, const Record& r)
{
    Object* o = edited(c, r);
    const Object* view = o != nullptr ? edit_view(c, r) : nullptr;
    if (view == nullptr) return false;
    if (!edit_curve_type(*o)) return fail(c, reference_text(o->id) + " names no curve");
    const std::vector<double>& range = field(r, "range").reals;
    if (!valid_edit_range(range[0], range[1]))
        return fail(c, "the edit's parameters must be in order within 0..1");
    View_Edit e;
    e.view = static_cast<tag_t>(view->id);
    e.start = range[0];
    e.end = range[1];
    e.color = integer_field(r, "color");
    e.font = integer_field(r, "font");
    e.width = integer_field(r, "width");
    if (!valid_edit_style(e.color, e.font, e.width)) // the parser keeps integers within int
        return fail(c, "bad colour, font or width of the edit");
    o->view_edits.push_back(e);
    return true;
}

} // namespace

bool check_late_edit_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::view_erased) return late_view_erased(c, r);
    if (r.kind->kind == Kind::view_edit) return late_view_edit(c, r);
    return true;
}

} // namespace nx::qprt
