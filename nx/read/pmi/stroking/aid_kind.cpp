// A stroked drafting aid's kind, frame codes, line strings and the move of a named frame's
// graphics under the note.
#include "nx/read/pmi/stroking/aid_kind.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/drafting_aid_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

// Kind codes of the text kinds: a note, a label, a datum target; none.
constexpr int KIND_NOTE = 1;
constexpr int KIND_LABEL = 2;
// Has the same value as KIND_NOTE; the two are told apart by the dimension kind they are paired
// with.
constexpr int KIND_DATUM_TARGET = 1;
constexpr int KIND_NONE = -1;

// The starting answer for one NX subtype; stroked_aid_kind copies it and then refines the copy, so
// the table itself stays constant.
struct Kind_Row {
    int subtype;
    int dim_type;
    int kind_code;
    const char* label; // null: unchanged
    // 1 makes add_stroked_aid_basic_leader return without drawing a leader.
    int geometric;
};
// By NX's subtype; the label, ID symbol and GD&T symbol rows are completed by what the aid
// shows (weld_kind, id_symbol_kind, gdt_kind). Any subtype not listed is a text.
constexpr Kind_Row KIND_ROWS[] = {
    {UF_draft_note_subtype, DIM2_TEXT, KIND_NOTE, AID_LABEL_TEXT, 0},
    {UF_draft_label_subtype, DIM2_TEXT, KIND_LABEL, AID_LABEL_FLAG, 0},
    {UF_draft_id_symbol_subtype, DIM2_KIND_BALLOON, KIND_NONE, nullptr, 0},
    {UF_draft_gdt_subtype, DIM2_DATUM_FEATURE, KIND_NONE, AID_LABEL_DATUM, 0},
    {NX_DRAFT_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_LINE, nullptr, 1},
    {UF_draft_crosshatch_subtype, DIM2_KIND_PATTERN, DIM2_SUB_CROSS_HATCHING, nullptr, 1},
    {UF_draft_assorted_parts_subtype, DIM2_KIND_ASSORTED_PARTS, KIND_NONE, nullptr, 0},
    {NX_DRAFT_INTERSECTION, DIM2_KIND_POINT, DIM2_SUB_POINT_INTERSECTION, nullptr, 1},
    {NX_DRAFT_TARGET_POINT, DIM2_KIND_POINT, DIM2_SUB_POINT_TARGET, nullptr, 1},
    {UF_draft_user_defined_subtype, DIM2_TEXT, KIND_NONE, AID_LABEL_TEXT, 0},
    {NX_DRAFT_AREA_FILL, DIM2_KIND_PATTERN, DIM2_SUB_AREA_FILL, nullptr, 1},
    {NX_DRAFT_SOLID_FILL, DIM2_KIND_PATTERN, DIM2_SUB_SOLID_FILL, nullptr, 1},
    {NX_DRAFT_LINEAR_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_LINEAR, nullptr, 1},
    {NX_DRAFT_FULL_CIRCULAR_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_FULL_CIRCLE, nullptr,
     1},
    {NX_DRAFT_PARTIAL_CIRCULAR_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_PART_CIRCLE,
     nullptr, 1},
    {NX_DRAFT_FULL_BOLT_CIRCLE, DIM2_KIND_BOLT_CIRCLE, DIM2_SUB_BOLT_FULL_CIRCLE, nullptr, 1},
    {NX_DRAFT_PARTIAL_BOLT_CIRCLE, DIM2_KIND_BOLT_CIRCLE, DIM2_SUB_BOLT_PART_CIRCLE, nullptr, 1},
    {NX_DRAFT_OFFSET_CENTER_POINT, DIM2_KIND_POINT, DIM2_SUB_POINT_OFFSET_CENTRE, nullptr, 1},
    {NX_DRAFT_CYLINDRICAL_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_CYLINDER, nullptr, 1},
    {NX_DRAFT_SYMMETRICAL_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_SYMMETRICAL, nullptr,
     1},
    {NX_DRAFT_2D_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_SYMMETRICAL, nullptr, 1},
    {NX_DRAFT_POINT, DIM2_KIND_POINT, DIM2_SUB_POINT_DRAFT, nullptr, 1},
    {NX_DRAFT_CUTTING_PLANE_SYMBOL, DIM2_CUTTING_PLANE, KIND_NONE, nullptr, 1},
};
// Its subtype is a filler that is not compared, because row_of falls back to this row only after
// its search has failed.
constexpr Kind_Row TEXT_ROW = {0, DIM2_TEXT, KIND_NONE, nullptr, 0};

// The subtypes that may be turned to face a view.
constexpr int VIEW_ORIENTABLE[] = {UF_draft_note_subtype, UF_draft_label_subtype,
                                   UF_draft_id_symbol_subtype, UF_draft_gdt_subtype,
                                   UF_draft_user_defined_subtype};

// The reference stays valid after the call because both the table and the fallback row have static
// storage.
const Kind_Row& row_of(int subtype)
{
    for (const Kind_Row& r : KIND_ROWS)
        if (r.subtype == subtype) return r;
    return TEXT_ROW;
}

// The lines of a text, none for a text without its line array.
int lines_of(const UF_DRF_draft_aid_text_info_s& t)
{
    // A count without an array becomes 0, so loops bounded by this value do not index a null
    // pointer.
    return t.text != nullptr && t.num_lines > 0 ? t.num_lines : 0;
}

// Reads the same string that is rendered, so the code agrees with the text shown. The result is -1
// or 1 to 15.
int line_code(const UF_DRF_draft_aid_text_line_s& line)
{
    int code = FCF_NO_CHARACTERISTIC;
    get_fcf_characteristic_code(stroked_aid_line_text(line), &code);
    return code;
}

// A GD&T symbol: a frame when a line of its first text carries a characteristic code.
void gdt_kind(const Stroked_Aid_Kind_Input& in, Stroked_Aid_Kind* k)
{
    // Without texts the datum feature values from the table row stay as they are.
    if (in.texts == nullptr || in.num_texts < 1) return;
    const UF_DRF_draft_aid_text_info_s& first = in.texts[0];
    for (int l = 0; l < lines_of(first); ++l) {
        // Stored before it is tested, so when no line carries a characteristic the kind code ends
        // as -1 and the kind and label remain those of a datum feature.
        k->kind_code = line_code(first.text[l]);
        if (k->kind_code > 0) {
            k->dim_type = DIM2_GDT;
            k->label = AID_LABEL_FRAME;
            return;
        }
    }
}

// The first line of the first text that has one; null for none.
const UF_DRF_draft_aid_text_line_s* first_line(const Stroked_Aid_Kind_Input& in)
{
    // Texts without lines are skipped: with line counts 0 and 2, the answer is the first line of
    // the second text.
    for (int t = 0; in.texts != nullptr && t < in.num_texts; ++t)
        if (lines_of(in.texts[t]) > 0) return &in.texts[t].text[0];
    return nullptr;
}

// The plane coordinates (x, y) of a model point: the transpose of the text's orient.
void plane_point(const Gco_char_block2& text, const double p[3], double q[3])
{
    for (int i = 0; i < 3; ++i) {
        q[i] = 0;
        // The indices are swapped to apply the transpose, so q[0] is m[0][0]*p[0] + m[1][0]*p[1] +
        // m[2][0]*p[2]. This undoes orient as long as it is a pure rotation, and no origin is
        // subtracted.
        for (int j = 0; j < 3; ++j) q[i] += text.orient.m[j][i] * p[j];
    }
}

} // namespace

int get_fcf_characteristic_code(const char* line, int* code)
{
    if (code == nullptr) return -1;
    *code = FCF_NO_CHARACTERISTIC;
    // Only the first '<' is looked at. Another code ahead of the frame code, as in "<b><&70>",
    // makes the line count as unframed.
    const char* open = line != nullptr ? std::strchr(line, '<') : nullptr;
    if (open == nullptr) return 0;
    bool framed = false;
    // A prefix comparison: the control codes are listed without a closing '>', so whatever follows
    // the digits is accepted.
    for (const char* c : FCF_CONTROL_CODES)
        framed = framed || std::strncmp(open, c, std::strlen(c)) == 0;
    if (!framed) return 0;
    // The lowest number wins, not the leftmost code: "<&70><&10><&3>" gives 3. The closing '>' in
    // the pattern keeps "<&1>" from matching inside "<&10>".
    for (int n = 1; n <= FCF_CHARACTERISTIC_MAX; ++n) {
        char characteristic[16];
        std::snprintf(characteristic, sizeof characteristic, "<&%d>", n);
        if (std::strstr(line, characteristic) != nullptr) {
            *code = n;
            return 0;
        }
    }
    // A framed line without a characteristic is not an error; *code still holds
    // FCF_NO_CHARACTERISTIC.
    return 0;
}

int is_weld_symbol(tag_t tag)
{
    try {
        // The cast gives null for an object of another class, which becomes 0. Exceptions are
        // caught here so that none reaches the caller, which means 0 can also stand for "could not
        // be determined".
        return dynamic_cast<NXOpen::Annotations::PmiLineWeld*>(NXOpen::NXObjectManager::Get(tag)) !=
                       nullptr
                   ? 1
                   : 0;
    } catch (const NXOpen::NXException& e) {
        std::cout << "ERROR : Exception thrown in 'is_weld_symbol' for draft aid tag " << tag
                  << " Message : " << e.Message() << " Code : " << e.ErrorCode() << std::endl;
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thrown for draft aid Tag in 'is_weld_symbol'" << tag
                  << std::endl;
    }
    return 0;
}

int is_view_orientable_draft_aid(tag_t tag)
{
    int type = 0, subtype = 0;
    // Leaves before the comparison when NX fails, since subtype would then hold no answer.
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &type, &subtype)) != 0)
        return 0;
    for (int s : VIEW_ORIENTABLE)
        if (s == subtype) return 1;
    return 0;
}

const char* stroked_aid_line_text(const UF_DRF_draft_aid_text_line_s& line)
{
    // Both the count and the pointer are tested; if either is missing, the inline copy gets its
    // turn.
    if (line.num_chars != 0 && line.string != nullptr) return line.string;
    // The inline copy is used only when it ends within its room: nothing past it is read.
    if (line.full_num_chars != 0 &&
        std::memchr(line.full_string, '\0', sizeof line.full_string) != nullptr)
        return line.full_string;
    // An empty literal instead of null lets callers search the result without a test of their own.
    return "";
}

Stroked_Aid_Kind stroked_aid_kind(const Stroked_Aid_Kind_Input& in)
{
    // Null becomes "" because the label is later passed to strcmp.
    const char* given = in.label != nullptr ? in.label : "";
    const Kind_Row& r = row_of(in.subtype);
    // A label in the row replaces the caller's; a row without one keeps it. An unlisted subtype
    // that arrives with "TXT" therefore still reaches the frame test at the end.
    Stroked_Aid_Kind k{r.dim_type, r.kind_code, r.label != nullptr ? r.label : given, r.geometric};
    // Only the dimension kind changes. The label stays "FLG", so the frame test below is skipped
    // and an aid with texts keeps KIND_LABEL.
    if (in.subtype == UF_draft_label_subtype && in.weld != 0) k.dim_type = DIM2_WELD;
    if (in.subtype == UF_draft_id_symbol_subtype && in.arrow_type == NX_ARROWHEAD_NONE) {
        k.dim_type = DIM2_DATUM_TARGET;
        k.kind_code = KIND_DATUM_TARGET;
        k.label = AID_LABEL_TARGET;
    }
    // Leaves the label as "DTM" or "FCF", never "TXT", so the code found here is not recomputed
    // below.
    if (in.subtype == UF_draft_gdt_subtype) gdt_kind(in, &k);
    // Comes after the subtype rules on purpose of order: the no-text code replaces whatever kind
    // code they set, while the dimension kind, label and geometric flag are kept.
    if (in.texts == nullptr || in.num_texts < 1) {
        k.kind_code = AID_KIND_NO_TEXT;
        return k;
    }
    const UF_DRF_draft_aid_text_line_s* line = first_line(in);
    if (std::strcmp(k.label, AID_LABEL_TEXT) == 0 && line != nullptr) {
        // Replaces the note's code too: a plain note with a line ends with -1, and one reading
        // "<&70><&10>" ends with 10 and the label "FCF". Its dimension kind stays DIM2_TEXT,
        // unlike that of a GD&T symbol.
        k.kind_code = line_code(*line);
        if (k.kind_code >= 0) k.label = AID_LABEL_FRAME;
    }
    return k;
}

int shift_dim2_graphics(GCO_Dimension2* record, double dx, double dy)
{
    if (record == nullptr) return -1;
    // A record without graphics is left alone and still counts as success.
    for (int g = 0; record->graphics != nullptr && g < record->ngraphics; ++g) {
        GCO_Dim2_Graphics* e = record->graphics[g];
        if (e == nullptr) continue;
        // sub_type tells which member of dim_graphics is in use, so it must be tested before a
        // coordinate is touched.
        if (e->sub_type == DIM2_GEOM_LINE) {
            Dim2_Line& l = e->dim_graphics.dim_line;
            l.start.x += dx, l.start.y += dy, l.end.x += dx, l.end.y += dy;
        } else if (e->sub_type == DIM2_GEOM_ARC) {
            // Moving the centre is enough, since a translation leaves the radius unchanged.
            e->dim_graphics.dim_arc.origin.x += dx;
            e->dim_graphics.dim_arc.origin.y += dy;
        }
        e->colour = FCF_MOVED_GRAPHICS_COLOUR;
    }
    return 0;
}

int place_fcf_graphics_at_origin(tag_t tag, GCO_Data* slots, int gco_id, int num_lines)
{
    if (slots == nullptr || gco_id < 0) return -1;
    auto* d = static_cast<GCO_Dimension2*>(slots[gco_id].entity);
    // The entity is cast before its kind is known, so record_type is tested ahead of the text
    // fields, which only a dimension2 is known to have.
    if (d == nullptr || d->record_type != GCO_DIMENSION2 || d->ntext < 1 || d->text == nullptr ||
        d->text[0] == nullptr)
        return -1;
    const Gco_char_block2& text = *d->text[0];
    double origin[3] = {0, 0, 0};
    // This and the other failure exits come before the first change to the graphics, so -1 means
    // the record is untouched.
    if (report_uf_failure("UF_DRF_ask_origin", UF_DRF_ask_origin(tag, origin)) != 0) return -1;
    if (num_lines > 1) {
        // A note of several lines stands its first line's height lower.
        if (text.nstxt < 1 || text.stxt == nullptr || text.stxt[0] == nullptr) return -1;
        // Lowered along model Y, before the turn into the text's plane. Origin (10, 20, 0) with
        // height 3.5 becomes (10, 16.5, 0), and with an identity orient the graphics move by (10,
        // 16.5).
        origin[1] -= text.stxt[0]->params.height;
    }
    double shift[3];
    plane_point(text, origin, shift);
    print_info_message("Origin shift %f %f %f\n", shift[0], shift[1], shift[2]);
    // The third component is only printed, as the graphics are two-dimensional. The shift is added
    // to the current coordinates, so a second call on the same record would move them again.
    return shift_dim2_graphics(d, shift[0], shift[1]);
}

int get_pmi_custom_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* gco_id)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin get_pmi_custom_data\n");
    // The setting is read at each call, and the chosen reader's result is returned unchanged. Both
    // readers take the same arguments, so the caller need not know which one ran.
    const int rc = addin_options.view.pmi_pcurves != 0
                       ? get_custom_data_pcurves(tag, record, slots, gco_id)
                       : get_custom_data(tag, record, slots, gco_id);
    if (nx_read_tracing()) print_debug_message("DEBG : End get_pmi_custom_data [%d]\n", rc);
    return rc;
}
