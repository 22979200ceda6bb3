// Labels and GD&T symbols made from rows, placed as notes are (in the WCS or on the open drawing,
// view dependent, with the preferences and text block in force), each stamped with the session's
// text-above-leader value; and what one was made from, asked back.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace nx;

namespace {

// What both creators are given; leader type and frame corner are a GD&T symbol's only.
struct Label_Input {
    int subtype = UF_draft_label_subtype;
    int row_count = 0;
    const char (*rows)[NX_NOTE_ROW_SIZE] = nullptr;
    const double* origin = nullptr;
    int attach_type = 0;
    const UF_DRF_object_s* association = nullptr;
    const double* model_position = nullptr;
    int leader_type = 0, frame_corner = 0;
};

bool label_subtype(int subtype)
{
    return subtype == UF_draft_label_subtype || subtype == UF_draft_gdt_subtype;
}

void journal_input(Call& c, const Label_Input& in)
{
    c.in("row_count", in.row_count).in("attach_type", in.attach_type);
    if (in.subtype == UF_draft_gdt_subtype)
        c.in("leader_type", in.leader_type).in("frame_corner", in.frame_corner);
}

void journal_values(Call& c, const Label_Input& in, const std::vector<std::string>& rows)
{
    c.in_raw("rows", quoted_list(rows)).in("origin", in.origin, 3);
    c.in("model_position", in.model_position, 3);
    const UF_DRF_object_s& a = *in.association;
    c.in_tag("object", a.object_tag).in_tag("view", a.object_view_tag);
    c.in("assoc_type", a.object_assoc_type).in("assoc_modifier", a.object_assoc_modifier);
    c.in("assoc_dwg_pos", a.assoc_dwg_pos, 2);
}

// The association as kept, or the status refusing it: a leader attached to an object asks an
// alive object of the part; a view given is an alive view or drawing of the part (a sheet view
// kept as its drawing); the drawing position finite.
int kept_association(const Part& part, int attach_type, UF_DRF_object_s* a)
{
    int status = 0;
    if (!finite_values(a->assoc_dwg_pos, 2)) return NX_status_bad_value;
    if (attach_type == NX_LEADER_ATTACH_OBJECT) {
        const Object* o = alive(a->object_tag, &status);
        if (o == nullptr) return status;
        if (o->part != part.tag) return NX_status_bad_value;
    }
    if (a->object_view_tag == NULL_TAG) return 0;
    const Object* view = alive(a->object_view_tag, &status);
    if (view == nullptr) return status;
    if ((view->type != UF_view_type && view->type != UF_drawing_type) || view->part != part.tag)
        return NX_status_bad_value;
    a->object_view_tag = view_key(*view).tag;
    return 0;
}

// The rows and values checked and kept; 0 or the status refusing them.
int label_of_input(const Label_Input& in, const std::vector<std::string>& rows, bool rows_read,
                   const Part& part, Label_Kept* label)
{
    if (!rows_read || !finite_values(in.origin, 3) || !finite_values(in.model_position, 3) ||
        !valid_leader_attach(in.attach_type))
        return NX_status_bad_value;
    label->association = *in.association;
    if (const int status = kept_association(part, in.attach_type, &label->association))
        return status;
    label->made = true;
    label->rows = rows;
    std::copy_n(in.origin, 3, label->origin);
    std::copy_n(in.model_position, 3, label->model_position);
    label->attach_type = in.attach_type;
    label->leader_type = in.leader_type;
    label->frame_corner = in.frame_corner;
    label->text_above_leader = session()->text_above_leader;
    return 0;
}

// The label or symbol of the input in the work part: its tag, NULL_TAG when refused.
int make_label(Call& c, const Label_Input& in, tag_t* out)
{
    if (out != nullptr) *out = NULL_TAG;
    journal_input(c, in);
    if (!c.proceed()) return c.status();
    if (out == nullptr || in.rows == nullptr || in.origin == nullptr || in.association == nullptr ||
        in.model_position == nullptr)
        return c.finish(NX_status_null_argument);
    if (in.row_count < 1 || in.row_count > NX_NOTE_ROWS_MAX) return c.finish(NX_status_bad_value);
    std::vector<std::string> rows;
    const bool rows_read = rows_as_lines(in.row_count, in.rows, &rows);
    journal_values(c, in, rows);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Label_Kept label;
    if (const int status = label_of_input(in, rows, rows_read, *part, &label))
        return c.finish(status);
    Object* o = add_object(store(), *part, UF_drafting_entity_type, in.subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    place_drafting_object(*part, *o);
    o->drafting.preferences.text_integers = part->settings.drafting.text_integers;
    o->drafting.preferences.text_reals = part->settings.drafting.text_reals;
    o->drafting.label = std::move(label);
    *out = o->tag;
    c.out_tag(in.subtype == UF_draft_gdt_subtype ? "symbol" : "label", o->tag);
    return c.finish(0);
}

} // namespace

int UF_DRF_create_label(int row_count, const char (*rows)[NX_NOTE_ROW_SIZE], const double origin[3],
                        int attach_type, const UF_DRF_object_s* association,
                        const double model_position[3], tag_t* label)
{
    Call c("UF_DRF_create_label");
    Label_Input in;
    in.row_count = row_count, in.rows = rows, in.origin = origin;
    in.attach_type = attach_type, in.association = association;
    in.model_position = model_position;
    return make_label(c, in, label);
}

int UF_DRF_create_gdt_symbol(int row_count, const char (*rows)[NX_NOTE_ROW_SIZE],
                             const double origin[3], int leader_type, int attach_type,
                             const UF_DRF_object_s* association, const double model_position[3],
                             int frame_corner, tag_t* symbol)
{
    Call c("UF_DRF_create_gdt_symbol");
    Label_Input in;
    in.subtype = UF_draft_gdt_subtype;
    in.row_count = row_count, in.rows = rows, in.origin = origin;
    in.attach_type = attach_type, in.association = association;
    in.model_position = model_position;
    in.leader_type = leader_type, in.frame_corner = frame_corner;
    return make_label(c, in, symbol);
}

int UF_DRF_set_text_above_leader(int value)
{
    Call c("UF_DRF_set_text_above_leader");
    c.in("value", value);
    if (!c.proceed()) return c.status();
    session()->text_above_leader = value;
    return c.finish(0);
}

int UF_DRF_ask_text_above_leader(int* value)
{
    Call c("UF_DRF_ask_text_above_leader");
    if (!c.proceed()) return c.status();
    if (value == nullptr) return c.finish(NX_status_null_argument);
    *value = session()->text_above_leader;
    c.out("value", *value);
    return c.finish(0);
}

int nx_ask_label(tag_t label, Nx_Label_Data* data)
{
    Call c("nx_ask_label");
    c.in_tag("label", label);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = Nx_Label_Data{};
    int status = 0;
    const Object* o = alive_of_type(label, UF_drafting_entity_type, &status);
    if (o == nullptr) return c.finish(status);
    const Label_Kept& k = o->drafting.label;
    if (!label_subtype(o->subtype) || !k.made) return c.finish(NX_status_wrong_type);
    data->subtype = o->subtype;
    data->rows = k.rows;
    std::copy_n(k.origin, 3, data->origin);
    data->attach_type = k.attach_type;
    data->association = k.association;
    // A drawing stands for its sheet view: the view is handed back.
    if (Object* drawing = alive_of_type(k.association.object_view_tag, UF_drawing_type, &status)) {
        const Object* sheet = sheet_view_of(*drawing);
        if (sheet == nullptr) return c.finish(NX_status_tags_exhausted);
        data->association.object_view_tag = sheet->tag;
    }
    std::copy_n(k.model_position, 3, data->model_position);
    data->leader_type = k.leader_type;
    data->frame_corner = k.frame_corner;
    data->text_above_leader = k.text_above_leader;
    c.out("subtype", data->subtype).out("row_count", static_cast<int>(data->rows.size()));
    return c.finish(0);
}
