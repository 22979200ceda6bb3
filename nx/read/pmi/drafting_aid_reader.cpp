// The semantic reader of an NX drafting aid: its preferences (the fixed defaults when NX cannot
// give them), the kind by NX's subtype, a label's attached objects, the texts, lines, arcs and
// arrows of the annotation walk in their display, ID and user-defined symbols, the feature control
// frame a note or label names, the builder data of PMI objects, the associated geometry, and a
// drafting aid drawn from loose pieces recognised as a rendered one.
#include "nx/read/pmi/drafting_aid_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/pmi/annotation_display.h"
#include "nx/read/pmi/annotation_graphics.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/annotation_symbols.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "nx/read/pmi/leaders/instance_data.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

constexpr int DIM2_RECORD_TYPE = 37;
constexpr const char* ROUTINE = "RD_drafting_aid2_UG";

struct Aid_Kind {
    int subtype;
    int dim_type;
    int sub_type;
};
// Any subtype not listed is a text.
constexpr Aid_Kind AID_KINDS[] = {
    {UF_draft_note_subtype, DIM2_TEXT, DIM2_SUB_UNDEFINED},
    {UF_draft_label_subtype, DIM2_TEXT, DIM2_SUB_UNDEFINED},
    {UF_draft_id_symbol_subtype, DIM2_KIND_BALLOON, DIM2_SUB_UNDEFINED},
    {UF_draft_gdt_subtype, DIM2_DATUM_FEATURE, DIM2_SUB_UNDEFINED},
    {NX_DRAFT_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_LINE},
    {UF_draft_crosshatch_subtype, DIM2_KIND_PATTERN, DIM2_SUB_CROSS_HATCHING},
    {UF_draft_assorted_parts_subtype, DIM2_KIND_ASSORTED_PARTS, DIM2_SUB_UNDEFINED},
    {NX_DRAFT_INTERSECTION, DIM2_KIND_POINT, DIM2_SUB_POINT_INTERSECTION},
    {NX_DRAFT_TARGET_POINT, DIM2_KIND_POINT, DIM2_SUB_POINT_TARGET},
    {UF_draft_user_defined_subtype, DIM2_KIND_ROUGHNESS, DIM2_SUB_UNDEFINED},
    {NX_DRAFT_AREA_FILL, DIM2_KIND_PATTERN, DIM2_SUB_AREA_FILL},
    {NX_DRAFT_SOLID_FILL, DIM2_KIND_PATTERN, DIM2_SUB_SOLID_FILL},
    {NX_DRAFT_LINEAR_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_LINEAR},
    {NX_DRAFT_FULL_CIRCULAR_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_FULL_CIRCLE},
    {NX_DRAFT_PARTIAL_CIRCULAR_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_PART_CIRCLE},
    {NX_DRAFT_FULL_BOLT_CIRCLE, DIM2_KIND_BOLT_CIRCLE, DIM2_SUB_BOLT_FULL_CIRCLE},
    {NX_DRAFT_PARTIAL_BOLT_CIRCLE, DIM2_KIND_BOLT_CIRCLE, DIM2_SUB_BOLT_PART_CIRCLE},
    {NX_DRAFT_OFFSET_CENTER_POINT, DIM2_KIND_POINT, DIM2_SUB_POINT_OFFSET_CENTRE},
    {NX_DRAFT_CYLINDRICAL_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_CYLINDER},
    {NX_DRAFT_SYMMETRICAL_CENTERLINE, DIM2_KIND_CENTRE_LINE, DIM2_SUB_CENTRE_SYMMETRICAL},
    {NX_DRAFT_POINT, DIM2_KIND_POINT, DIM2_SUB_POINT_DRAFT},
};

constexpr int LINES_ARCS_TEXTS[NX_ANN_MASK_SIZE] = {1, 1, 1, 0};
constexpr int ARROWS[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};
// The line gap of a text whose spacing is not above 1: half its height.
constexpr double FCF_PLAIN_SPACING = 1.5;
// A merged frame's text stands a sixth of its height above the label's origin.
constexpr double FCF_RAISE_DIVISOR = 6.0;

using Preferences = Nx_Drafting_Preferences;

bool diagnostics()
{
    return addin_options.run.rddim_diags != 0;
}

Preferences preferences_of(tag_t tag)
{
    return read_annotation_preferences(tag, "calling UF_DRF_ask_object_preferences");
}

void set_kind(int subtype, GCO_Dimension2* d)
{
    d->dim_type = DIM2_TEXT;
    d->sub_type = DIM2_SUB_UNDEFINED;
    for (const Aid_Kind& k : AID_KINDS) {
        if (k.subtype != subtype) continue;
        d->dim_type = k.dim_type;
        d->sub_type = k.sub_type;
        return;
    }
}

// ---- a label's leaders

// Where a label's leaders are asked: an occurrence's prototype when dittos are off and reference
// sets on, else the label itself.
tag_t label_source(tag_t tag)
{
    if (ditto != 0 || addin_options.assembly.ref_set == 0 || !UF_ASSEM_is_occurrence(tag))
        return tag;
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(tag);
    if (nx_reader_environment.debug)
        print_debug_message("INFO : draft tag is an occurrence tag %d, proto tag %d\n",
                            static_cast<int>(tag), static_cast<int>(prototype));
    return prototype != NULL_TAG ? prototype : tag;
}

// One point datum per object the leader is attached to, in its order (those memory allows).
void set_label_datums(const UF_DRF_label_leader_s& leader, GCO_Dimension2* d)
{
    const int n = leader.num_objects;
    d->associative = DRAFT_YES;
    d->datum = static_cast<GCO_Dim2_Datum**>(gco_calloc(n, sizeof(GCO_Dim2_Datum*)));
    if (d->datum == nullptr) return;
    for (int k = 0; k < n; ++k) {
        auto* datum = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
        if (datum == nullptr) return;
        datum->he_id = static_cast<int32_t>(leader.objects[k].object);
        datum->picture = static_cast<int32_t>(leader.objects[k].view);
        datum->type = DATUM_POINT;
        datum->dim_point = DATUM_END_1;
        d->datum[d->ndatum++] = datum;
    }
}

// The objects the first leader is attached to as the label's datums.
void read_label_leaders(tag_t tag, GCO_Dimension2* d)
{
    const tag_t source = label_source(tag);
    if (pmi_release_ok == 0) {
        const char* line = "INFO : NX9 label leader info retrieval unsupported for this version of "
                           "NX9 (9.0.1 or later is reqd)\n";
        print_info_message("%s", line);
        print_screen_message("%s", line);
        return;
    }
    UF_DRF_label_info_t* info = nullptr;
    if (report_uf_failure("calling UF_DRF_ask_label_info", UF_DRF_ask_label_info(source, &info)) !=
        0)
        return;
    if (info != nullptr && info->num_leaders > 0 && info->leaders != nullptr) {
        const UF_DRF_label_leader_s& first = info->leaders[0];
        if (diagnostics())
            print_info_message("leader attach type = %d\n", first.leader_attach_type);
        if (first.leader_attach_type != NX_LEADER_ATTACH_OBJECT) {
            d->associative = DRAFT_NO;
            d->ndatum = 0;
        } else if (first.num_objects > 0 && first.objects != nullptr) {
            set_label_datums(first, d);
        }
    }
    UF_DRF_free_label(&info);
}

// ---- the walks

bool starts_gdt_symbol(const GCO_Dim2_Subtext* s)
{
    if (s == nullptr || s->string == nullptr || s->string->nchars < 1) return false;
    const int code = zid_char_code(s->string->gco_chars[0]);
    return code >= ZID_CHAR_GDT_FIRST && code <= ZID_CHAR_GDT_LAST;
}

// A datum feature symbol any of whose sub-texts opens with a characteristic symbol is a GD&T one.
void mark_gdt(GCO_Dimension2* d)
{
    for (int t = 0; t < d->ntext; ++t) {
        const Gco_char_block2* block = d->text[t];
        if (block == nullptr) continue;
        for (int s = 0; s < block->nstxt; ++s)
            if (starts_gdt_symbol(block->stxt[s])) d->dim_type = DIM2_GDT;
    }
}

// Graphics and texts, the parameters-only text when there is none, arrows after the graphics are
// ordered, the display, then the symbol figures. The readers' results are not tested: the record
// keeps what was added.
void read_annotation(tag_t tag, int subtype, const Preferences& p, GCO_Dimension2* d)
{
    double scratch = 0;
    dr_ug_dim2_origin(tag, NX_DIM2_MODE_ANNOTATION, d, LINES_ARCS_TEXTS, p.mpi, p.mpr, &scratch);
    if (d->ntext == 0) dr_ug_dim2_plane_origin(tag, d);
    if (subtype == UF_draft_gdt_subtype) mark_gdt(d);
    order_dim2_graphics(d);
    dr_ug_dim2_origin(tag, NX_DIM2_MODE_ANNOTATION, d, ARROWS, p.mpi, p.mpr, &scratch);
    fix_datum_symbol_leaders(d);
    fix_gdt_leader(d);
    set_dim2_line_display(d, p.mpi, nullptr, nullptr);
    set_dim2_arrow_display(d, p.mpi);
    if (subtype == UF_draft_id_symbol_subtype) dr_ug_dim2_id_symbol(d, p.mpi, p.mpr, tag);
    if (subtype == UF_draft_user_defined_subtype) dr_ug_dim2_ud_symbol(d, p.mpi, p.mpr, tag);
}

// ---- the named feature control frame

const GCO_Dim2_Subtext* first_subtext(const GCO_Dimension2* d)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr ||
        d->text[0]->nstxt < 1 || d->text[0]->stxt == nullptr)
        return nullptr;
    return d->text[0]->stxt[0];
}

// The tag an only text opening with the frame's control text names; NULL_TAG for none.
tag_t named_frame(const GCO_Dimension2* d)
{
    const GCO_Dim2_Subtext* s = first_subtext(d);
    if (d->ntext != 1 || s == nullptr || s->string == nullptr ||
        s->string->nchars <= NX_FCF_REFERENCE_SHORTEST || s->string->gco_chars[0] != '<')
        return NULL_TAG;
    char text[NX_FCF_REFERENCE_READ + 1] = "";
    const int n = std::min(s->string->nchars, NX_FCF_REFERENCE_READ);
    for (int k = 0; k < n; ++k) text[k] = static_cast<char>(s->string->gco_chars[k] & 0xFF);
    const size_t prefix = std::strlen(NX_FCF_REFERENCE);
    if (std::strncmp(text, NX_FCF_REFERENCE, prefix) != 0) return NULL_TAG;
    const int t = std::atoi(text + prefix);
    return t > 0 ? static_cast<tag_t>(t) : NULL_TAG;
}

int read_drafting_aid(tag_t tag, int subtype, GCO_Data* slots, int* cur_id, bool read_frames);

// The frame the label names, read into slot g and merged into the label: 0 (merged or not), -1
// when the merge could not grow (the label then back in slot g). A frame naming the label itself
// is refused, and the frame is read without looking for frames it names in turn: a frame and a
// note that name each other end there.
int read_named_frame(tag_t tag, int subtype, GCO_Data* slots, int g, int* cur_id,
                     GCO_Dimension2* label)
{
    const tag_t frame = named_frame(label);
    if (frame == NULL_TAG) return 0;
    slots[g].entity = nullptr;
    int type = 0, frame_subtype = 0;
    if (frame == tag || UF_OBJ_ask_type_and_subtype(frame, &type, &frame_subtype) != 0 ||
        type != UF_drafting_entity_type)
        return 0;
    // A read that fails stores nothing.
    if (read_drafting_aid(frame, subtype, slots, cur_id, false) != 0 || slots[g].entity == nullptr)
        return 0;
    return merge_fcf_record(label, slots, g, tag);
}

// ---- after the record is stored

void trace_datums(const GCO_Dimension2* d)
{
    for (int k = 0; k < d->ndatum; ++k) {
        if (d->datum[k] == nullptr) continue;
        const tag_t object = static_cast<tag_t>(d->datum[k]->he_id);
        int type = 0, subtype = 0;
        report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(object, &type, &subtype));
        print_debug_message("INFO : datum id %d is type, subtype (%d %d)\n",
                            static_cast<int>(object), type, subtype);
    }
}

// Drawn from loose pieces with graphics, no arrows and one text: rendered; rendered text when the
// text is one blank.
void mark_rendered(GCO_Dimension2* d)
{
    if (d->dim_type != DIM2_KIND_ASSORTED_PARTS || d->ngraphics <= 0 || d->nsymbols != 0 ||
        d->ntext != 1)
        return;
    d->sub_type = DIM2_SUB_RENDERED;
    const Gco_char_block2* t = d->text[0];
    if (t != nullptr && t->nstxt == 1 && t->stxt[0] != nullptr && t->stxt[0]->string != nullptr &&
        t->stxt[0]->string->nchars == 1 && t->stxt[0]->string->gco_chars[0] == ZID_CHAR_BLANK)
        d->dim_type = DIM2_KIND_RENDERED_TEXT;
}

// The record in slot g, completed from the builder data (which may replace it) and the
// associated geometry.
GCO_Dimension2* complete_stored(tag_t tag, int subtype, GCO_Data* slots, int g, int* cur_id,
                                GCO_Dimension2* d)
{
    slots[g].he_id = static_cast<int32_t>(tag);
    slots[g].entity = d;
    get_draft_aid_instance_data(tag, subtype, g, slots, cur_id);
    d = static_cast<GCO_Dimension2*>(slots[g].entity);
    if (d == nullptr) return nullptr;
    print_debug_message("INFO : Calling dr_ug_dim2_associativity for draft aid tag %d\n",
                        static_cast<int>(tag));
    dr_ug_dim2_associativity(tag, d);
    print_debug_message("INFO : After   dr_ug_dim2_associativity for draft aid tag %d\n",
                        static_cast<int>(tag));
    trace_datums(d);
    mark_rendered(d);
    return d;
}

int finish(int result)
{
    if (nx_read_tracing()) print_debug_message("DEBG : End %s [%d]\n", ROUTINE, result);
    return result;
}

int read_drafting_aid(tag_t tag, int subtype, GCO_Data* slots, int* cur_id, bool read_frames)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin %s\n", ROUTINE);
    const int g = *cur_id;
    const Preferences p = preferences_of(tag);
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    if (d == nullptr) return finish(-1);
    d->record_type = DIM2_RECORD_TYPE;
    set_kind(subtype, d);
    if (subtype == UF_draft_label_subtype) read_label_leaders(tag, d);
    read_annotation(tag, subtype, p, d);
    if (read_frames && read_named_frame(tag, subtype, slots, g, cur_id, d) != 0) return finish(-1);
    d = complete_stored(tag, subtype, slots, g, cur_id, d);
    if (d != nullptr && diagnostics()) print_dimension2(d);
    return finish(0);
}

// ---- the merge

// Room in the frame's first text for the label's sub-texts after its first; false when memory
// runs out (the list as it was).
bool grow_subtexts(Gco_char_block2* frame, int more)
{
    if (more <= 0) return true;
    const size_t size = static_cast<size_t>(frame->nstxt + more) * sizeof(GCO_Dim2_Subtext*);
    void* grown = gco_realloc(frame->stxt, size);
    if (grown == nullptr) return false;
    frame->stxt = static_cast<GCO_Dim2_Subtext**>(grown);
    return true;
}

// How far the frame's text moves down so that its first line stands where the label's does.
double extra_lines_shift(const Gco_char_block2* frame, const Gco_char_block2* label)
{
    const int extra = frame->nlines - label->nlines;
    if (extra <= 0) return 0;
    const double h = frame->stxt[0]->params.height;
    const double s = frame->stxt[0]->params.line_spacing;
    const double gap = s > 1.0 ? h * s - h : h * FCF_PLAIN_SPACING - h;
    const bool composite = frame->frame != nullptr && frame->frame->type == TEXT_FRAME_COMPOSITE;
    const double m = extra * (gap + (composite ? gap : 0.0) + h);
    print_debug_message("INFO : adjusting y-coord by -%f for %d extra lines\n", m, extra);
    return m;
}

void warn_dropped(const GCO_Dimension2* frame)
{
    if (frame->ngraphics > 0)
        print_warn_message("FCF sub entity read - missing %d graphics\n", frame->ngraphics);
    if (frame->nsymbols > 0)
        print_warn_message("FCF sub entity read - missing %d symbols\n", frame->nsymbols);
}

} // namespace

int merge_fcf_record(GCO_Dimension2* label, GCO_Data* slots, int g, tag_t tag)
{
    if (label == nullptr || slots == nullptr || g < 0 || slots[g].entity == nullptr ||
        label->ntext < 1 || label->text[0] == nullptr)
        return -1;
    auto* frame = static_cast<GCO_Dimension2*>(slots[g].entity);
    Gco_char_block2* l = label->text[0];
    if (first_subtext(frame) == nullptr) {
        free_dimension2(&frame);
        slots[g].entity = nullptr;
        return 0;
    }
    Gco_char_block2* f = frame->text[0];
    if (!grow_subtexts(f, l->nstxt - 1)) {
        free_dimension2(&frame);
        slots[g].entity = label;
        slots[g].he_id = static_cast<int32_t>(tag);
        return -1;
    }
    f->orient = l->orient;
    const double shift = extra_lines_shift(f, l);
    f->origin = l->origin;
    f->origin.y -= shift;
    for (int k = 1; k < l->nstxt; ++k) {
        f->stxt[f->nstxt++] = l->stxt[k];
        l->stxt[k] = nullptr;
    }
    l->nstxt = std::min(l->nstxt, 1);
    f->origin.y += f->stxt[0]->params.height / FCF_RAISE_DIVISOR;
    for (int k = 0; k < label->ntext; ++k) free_dimension2_text(&label->text[k]);
    gco_free(label->text);
    label->text = frame->text;
    label->ntext = frame->ntext;
    frame->text = nullptr;
    frame->ntext = 0;
    warn_dropped(frame);
    free_dimension2(&frame);
    slots[g].entity = nullptr;
    return 0;
}

int RD_drafting_aid2_UG(tag_t tag, int subtype, GCO_Data* gco_data, int* cur_id)
{
    if (gco_data == nullptr || cur_id == nullptr || *cur_id < 0) return -1;
    return read_drafting_aid(tag, subtype, gco_data, cur_id, true);
}
