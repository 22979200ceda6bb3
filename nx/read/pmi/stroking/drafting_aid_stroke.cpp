// The stroked drafting aid reader: an NX drafting aid read as NX draws it into a dimension2 of
// rendered graphics (its annotation data's lines and arcs, arrows, leaders and their symbols,
// its texts stroked by NX, a basic leader when it has no leader), facing the view NX shows it
// flipped in while it is read. The aid's own matrix is given back on every way out.
#include <cstdlib>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/annotation_display.h"
#include "nx/read/pmi/annotation_symbols.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "nx/read/pmi/drafting_aid_reader.h"
#include "nx/read/pmi/leaders/instance_data.h"
#include "nx/read/pmi/leaders/text_box_graphics.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/aid_basic_leader.h"
#include "nx/read/pmi/stroking/aid_stroke.h"
#include "nx/read/pmi/stroking/cutting_plane_symbol.h"
#include "nx/read/pmi/stroking/leader_symbols.h"
#include "nx/read/pmi/stroking/stroke_logs.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ROUTINE = "RD_drafting_aid2_stroke_UG";
constexpr int DIM2_RECORD_TYPE = 37;
// A note naming a feature control frame: its line "<!FCF=" and a tag, 11 to 17 characters.
constexpr size_t FCF_REFERENCE_SHORTEST = 11, FCF_REFERENCE_LONGEST = 17;
// A font whose name opens with one of these is drawn in UTF-8 text mode.
constexpr const char* WIDE_FONT_PREFIXES[] = {"kanji", "hirag", "chinese", "ko"};
// The annotation data the reader draws: lines and arcs, no texts, no arrows.
constexpr int LINES_ARCS[NX_ANN_MASK_SIZE] = {1, 1, 0, 0};
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

// An entry of a style's three (colour, font, density).
int style(int base, int offset)
{
    return base + offset;
}

int finish(int result)
{
    if (nx_read_tracing()) print_info_message("DEBG : End %s [%d]\n", ROUTINE, result);
    return result;
}

void log_rows(const double m[9])
{
    for (int i = 0; i < 9; i += 3) print_debug_message("%f %f %f\n", m[i], m[i + 1], m[i + 2]);
}

int read_stroked_aid(tag_t tag, int subtype, GCO_Data* slots, int* gco_id, bool follow_frame);

// ---- before the record

// The first aid with text becomes the template of texts without an aid of their own.
void note_default_text_tag(tag_t tag)
{
    if (nx_reader_state.default_text_tag != NULL_TAG) return;
    int count = 0;
    UF_DRF_draft_aid_text_info_t* texts = nullptr;
    const int status = report_uf_failure("UF_DRF_ask_draft_aid_text_info",
                                         UF_DRF_ask_draft_aid_text_info(tag, &count, &texts));
    if (status == 0 && count >= 1 && texts != nullptr && texts[0].num_lines >= 1)
        nx_reader_state.default_text_tag = tag;
    if (texts != nullptr) UF_DRF_free_text(count, &texts);
}

void begin_slot(Aid_Stroke_Read* r)
{
    if (addin_options.view.pmi_attr) r->text_label = AID_LABEL_TEXT;
    print_debug_message("\nINFO : processing tag %d (sub_type %d) in %s\n",
                        static_cast<int>(r->tag), r->subtype, ROUTINE);
    char* earlier = nullptr;
    if (addin_options.view.pmi_attr &&
        get_pmi_polyline_unicode_attribute(r->slots, r->slot, &earlier) == 0) {
        print_info_message("INFO : Dim has unicode attr '%s'\n", earlier);
        std::free(earlier);
    }
    logical instance = 0;
    if (UF_DRF_is_pmi_display_instance(r->tag, &instance) == 0) {
        r->display_instance = instance ? 1 : 0;
        print_debug_message("INFO : Draft aid tag %d is %sa display instance\n",
                            static_cast<int>(r->tag), r->display_instance ? "" : "NOT ");
    }
    UF_OBJ_ask_type_and_subtype(r->tag, &r->nx_type, &r->nx_subtype);
    print_debug_message("INFO : draft aid tag %d, type %d, subtype %d\n", static_cast<int>(r->tag),
                        r->nx_type, r->nx_subtype);
    r->slots[r->slot].he_id = static_cast<int32_t>(r->tag);
}

void read_weld_flag(Aid_Stroke_Read* r)
{
    if (r->nx_type != UF_drafting_entity_type || r->nx_subtype != UF_draft_label_subtype) return;
    UF_DRF_label_info_t* info = nullptr;
    const int status = UF_DRF_ask_weld_symbol(r->tag, &info);
    if (status == 0) {
        r->weld = 1;
    } else {
        if (status != UF_DRF_NOT_WELD_SYMBOL) report_uf_failure("UF_DRF_ask_weld_symbol", status);
        r->weld = is_weld_symbol(r->tag);
    }
    if (info != nullptr) UF_DRF_free_label(&info);
}

void read_preferences(Aid_Stroke_Read* r)
{
    r->session_held = UF_DRF_ask_preferences(r->session.mpi, r->session.mpr, r->session_symbols[0],
                                             r->session_symbols[1]) == 0;
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    const int status =
        UF_DRF_ask_object_preferences(r->tag, r->prefs.mpi, r->prefs.mpr, radius, diameter);
    if (status != 0) {
        if (nx_read_debugging()) report_uf_failure("calling UF_DRF_ask_object_preferences", status);
        dr_ug_drafting_preference_defaults(r->prefs.mpi, r->prefs.mpr);
        return;
    }
    const int* mpi = r->prefs.mpi;
    const double* mpr = r->prefs.mpr;
    r->leader_side = mpi[DRF_I_LEADER_ORIENTATION];
    r->stub = mpr[DRF_R_STUB_SIZE];
    r->arrow_size = mpi[DRF_I_ARROWHEAD_1] >= NX_ARROWHEAD_NONE ? 0.0 : mpr[DRF_R_ARROW_SIZE];
    r->base_angle = mpr[DRF_R_TEXT_ANGLE] * DEGREES_TO_RADIANS;
    r->text_height = mpr[DRF_R_DRAFT_AID_TEXT_SIZE];
    r->pen[PEN_TRIPLE_COLOUR] = mpi[style(DRF_I_DRAFT_AID_TEXT_STYLE, DRF_STYLE_COLOUR)];
    r->pen[PEN_TRIPLE_FONT] = 1;
    r->pen[PEN_TRIPLE_DENSITY] = mpi[style(DRF_I_DRAFT_AID_TEXT_STYLE, DRF_STYLE_DENSITY)];
    print_debug_message("INFO : base_angle = %f, text_height = %f, line_space_fac = %f\n",
                        r->base_angle, r->text_height, mpr[DRF_R_DRAFT_AID_TEXT_ASPECT]);
    print_debug_message("INFO : Colour = %d, Font = %d, width = %d\n", r->pen[0], r->pen[1],
                        r->pen[2]);
    print_debug_message("INFO : Entity site - alignment position is '%s'\n",
                        stroked_entity_site_name(mpi[DRF_I_ENTITY_SITE]));
}

void read_origin_and_matrix(Aid_Stroke_Read* r)
{
    UF_DRF_ask_origin(r->tag, r->origin);
    print_debug_message("INFO : Annot origin - (orig) (%f %f %f)\n", r->origin[0], r->origin[1],
                        r->origin[2]);
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(r->tag, &matrix) == 0) UF_CSYS_ask_matrix_values(matrix, r->a);
    for (int i = 0; i < 9; ++i) r->a_t[i] = r->a[(i % 3) * 3 + i / 3];
    print_debug_message("INFO : ann (tag %d) matrix :\n", static_cast<int>(r->tag));
    log_rows(r->a);
}

// Whether the reorientation stage runs: only it stores the box then.
bool stage_runs(const Aid_Stroke_Read& r)
{
    return addin_options.view.orient_pmi_in_view && r.display_instance && r.weld == 0 &&
           is_view_orientable_draft_aid(r.tag) == 1;
}

// NX's text box in the aid's plane; stored now unless the reorientation stage will store it (a
// box measured but stored by no one would leave the flag set without extents).
void read_text_box(Aid_Stroke_Read* r, bool stage)
{
    double p[3] = {}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(r->tag, p, &length, &height);
    if (status != 0) {
        if (nx_read_debugging())
            report_uf_failure("calling UF_DRF_ask_annotation_text_box", status);
        return;
    }
    print_debug_message("INFO : Text box corner pt - (orig) (%f %f %f), box length = %f, "
                        "box_height = %f\n",
                        p[0], p[1], p[2], length, height);
    double c[2] = {};
    for (int k = 0; k < 2; ++k)
        c[k] = r->a[3 * k] * p[0] + r->a[3 * k + 1] * p[1] + r->a[3 * k + 2] * p[2];
    const double box[TEXT_BOX_VALUES] = {c[0], c[1] - height, c[0] + length, c[1] - height,
                                         c[0], c[1],          c[0] + length, c[1]};
    std::memcpy(r->text_box, box, sizeof(box));
    r->extents_flag = 1;
    if (!stage) set_dim_extents_attribute(r->slots, r->slot, r->text_box);
}

void reorient_to_view(Aid_Stroke_Read* r)
{
    Aid_Reorient_Input in;
    in.tag = r->tag;
    in.gco_data = r->slots;
    in.slot = r->slot;
    in.base_angle = r->base_angle;
    in.text_height = r->text_height;
    in.extents_flag = r->extents_flag;
    std::memcpy(in.text_box, r->text_box, sizeof(in.text_box));
    if (reorient_stroked_aid_to_view(in, &r->view) != 0) return;
    r->extents_flag = r->view.extents_flag;
    std::memcpy(r->text_box, r->view.text_box, sizeof(r->text_box));
}

// ---- texts

// The leaders (and symbols) of a label's or GD&T symbol's information: the count always, the
// arrays unless the basic leaders stand for them.
void take_leaders(Aid_Stroke_Read* r, int nleaders, const UF_DRF_label_leader_s* leaders,
                  int nsymbols, const UF_DRF_label_symbol_s* symbols)
{
    if (nleaders <= 0 || leaders == nullptr) return;
    r->nleaders = nleaders;
    if (addin_options.view.basic_leaders) return;
    r->leaders = leaders;
    if (nsymbols > 0 && symbols != nullptr) {
        r->nsymbols = nsymbols;
        r->symbols = symbols;
    }
}

void ask_texts(Aid_Stroke_Read* r)
{
    report_uf_failure("calling UF_DRF_ask_draft_aid_text_info",
                      UF_DRF_ask_draft_aid_text_info(r->tag, &r->ntexts, &r->texts));
    if (r->texts == nullptr) r->ntexts = 0;
}

void free_texts(Aid_Stroke_Read* r)
{
    if (r->gdt != nullptr) {
        UF_DRF_free_gdtsymbol(&r->gdt);
    } else if (r->texts != nullptr) {
        UF_DRF_free_text(r->ntexts, &r->texts);
    }
    r->texts = nullptr;
    r->ntexts = 0;
}

bool first_line_opens(const Aid_Stroke_Read& r, const char* prefix)
{
    if (r.ntexts < 1 || r.texts == nullptr || r.texts[0].num_lines < 1 ||
        r.texts[0].text == nullptr)
        return false;
    const char* line = stroked_aid_line_text(r.texts[0].text[0]);
    return line[0] != '\0' && std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The name of the first text's font; every font of the part's table logged.
std::string first_text_font(const Aid_Stroke_Read& r)
{
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(r.part, UF_font_table_type, &table);
    int count = 0;
    UF_UGFONT_ask_number_of_fonts(table, &count);
    print_debug_message("<INFO> - No of fonts = %d\n", count);
    std::string name;
    char* asked = nullptr;
    if (UF_UGFONT_ask_font_name(table, r.texts[0].text_font, &asked) == 0 && asked != nullptr)
        name = asked;
    UF_free(asked);
    for (int f = 1; f <= count; ++f) {
        char* each = nullptr;
        UF_UGFONT_ask_font_name(table, f, &each);
        print_debug_message("INFO : Font id %d '%s'\n", f, each != nullptr ? each : "");
        UF_free(each);
    }
    return name;
}

// A note or label opening with "#" is the semantic reader's, a wide font read in UTF-8 mode.
int hand_over(Aid_Stroke_Read* r)
{
    const std::string font = first_text_font(*r);
    for (const char* prefix : WIDE_FONT_PREFIXES) {
        if (font.compare(0, std::strlen(prefix), prefix) != 0) continue;
        free_texts(r);
        UF_TEXT_set_text_mode(NX_TEXT_MODE_UTF8);
        ask_texts(r);
        break;
    }
    free_texts(r);
    return RD_drafting_aid2_UG(r->tag, r->subtype, r->slots, r->gco_id);
}

// The aid's texts; true when it was handed over (*result the semantic reader's).
bool read_texts(Aid_Stroke_Read* r, int* result)
{
    const bool aid = r->nx_type == UF_drafting_entity_type;
    if (aid && r->nx_subtype == UF_draft_gdt_subtype) {
        const int status = report_uf_failure("UF_DRF_ask_gdt_symbol_info",
                                             UF_DRF_ask_gdt_symbol_info(r->tag, &r->gdt));
        if (status == 0 && r->gdt != nullptr) {
            r->texts = r->gdt->text_info;
            r->ntexts = r->texts != nullptr ? r->gdt->num_text : 0;
            if (pmi_release_ok != 0)
                take_leaders(r, r->gdt->num_leaders, r->gdt->leaders, r->gdt->num_symbols,
                             r->gdt->symbols);
        }
    } else if (aid && (r->nx_subtype == UF_draft_note_subtype ||
                       r->nx_subtype == UF_draft_label_subtype)) {
        ask_texts(r);
        if (first_line_opens(*r, "#")) {
            *result = hand_over(r);
            return true;
        }
    }
    const bool own =
        aid && (r->nx_subtype == UF_draft_note_subtype || r->nx_subtype == UF_draft_label_subtype);
    if (!own && r->texts == nullptr && r->gdt == nullptr) {
        const int status =
            report_uf_failure("calling UF_DRF_ask_draft_aid_text_info",
                              UF_DRF_ask_draft_aid_text_info(r->tag, &r->ntexts, &r->texts));
        if (status != 0)
            print_error_message("Error - unsupported gtag text type %d, %d\n", r->nx_type,
                                r->nx_subtype);
        if (r->texts == nullptr) r->ntexts = 0;
    }
    return false;
}

// ---- the feature control frame a note names

// The tag named by a note's only text whose first line is "<!FCF=" and a tag (the line 11 to 17
// characters long); NULL_TAG for none.
tag_t named_frame(const Aid_Stroke_Read& r)
{
    if (r.ntexts != 1 || !first_line_opens(r, NX_FCF_REFERENCE)) return NULL_TAG;
    const char* line = stroked_aid_line_text(r.texts[0].text[0]);
    const size_t n = std::strlen(line);
    if (n < FCF_REFERENCE_SHORTEST || n > FCF_REFERENCE_LONGEST) return NULL_TAG;
    const long long t = std::strtoll(line + std::strlen(NX_FCF_REFERENCE), nullptr, 10);
    return t > 0 && t <= static_cast<long long>(UINT32_MAX) ? static_cast<tag_t>(t) : NULL_TAG;
}

void log_first_text(const GCO_Dimension2* d, const char* origin_format, const char* orient_format)
{
    const Gco_char_block2* t = d->text[0];
    print_info_message(origin_format, t->origin.x, t->origin.y, t->origin.z);
    for (int i = 0; i < 3; ++i)
        print_info_message(i == 0 ? orient_format : "                 %f %f %f\n",
                           t->orient.m[i][0], t->orient.m[i][1], t->orient.m[i][2]);
}

// The frame read into the aid's slot (never following a frame it names: one level only; a note
// naming itself is refused); on success the read goes on with the frame's record, its texts
// dropped and its graphics moved off the frame's origin.
void read_named_frame(Aid_Stroke_Read* r)
{
    const tag_t frame = named_frame(*r);
    if (frame == NULL_TAG) return;
    double frame_origin[3] = {};
    UF_DRF_ask_origin(frame, frame_origin);
    print_info_message("FCF new_tag origin %f %f %f\n", frame_origin[0], frame_origin[1],
                       frame_origin[2]);
    print_info_message("draft-aid origin %f %f %f\n", r->origin[0], r->origin[1], r->origin[2]);
    if (frame == r->tag) {
        print_info_message("INFO : draft aid tag %d names itself as its FCF - not read again\n",
                           static_cast<int>(r->tag));
        return;
    }
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(frame, &type, &subtype) != 0 || type != UF_drafting_entity_type)
        return;
    if (read_stroked_aid(frame, subtype, r->slots, r->gco_id, false) != 0) {
        // A rejected frame took the slot's attributes with it: the aid's own box is kept.
        if (r->extents_flag) set_dim_extents_attribute(r->slots, r->slot, r->text_box);
        return;
    }
    auto* d = static_cast<GCO_Dimension2*>(r->slots[r->slot].entity);
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) return;
    r->continue_mode = true;
    r->record = d;
    r->frame_graphics = d->ngraphics;
    log_first_text(d, "Original origin %f %f %f\n", "Original orient  %f %f %f\n");
    const Gco_char_block2* t = d->text[0];
    const double o[3] = {t->origin.x, t->origin.y, t->origin.z};
    double shift[2] = {};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) shift[i] += t->orient.m[j][i] * o[j];
    print_info_message("FCF transformed origin %f %f %f\n", shift[0], shift[1],
                       t->orient.m[0][2] * o[0] + t->orient.m[1][2] * o[1] +
                           t->orient.m[2][2] * o[2]);
    // The texts are the note's, made again in step with the record (none kept: no leak).
    free_dimension2_texts(d);
    shift_dim2_graphics(d, -shift[0], -shift[1]);
}

// ---- the record, its kind and its fixed graphics

// Where a label's leaders are asked: an occurrence's prototype when dittos are off and reference
// sets on.
tag_t label_source(tag_t tag)
{
    if (ditto != 0 || addin_options.assembly.ref_set != 1 || !UF_ASSEM_is_occurrence(tag))
        return tag;
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(tag);
    print_debug_message("INFO : draft tag is an occurrence tag %d, proto tag %d\n",
                        static_cast<int>(tag), static_cast<int>(prototype));
    return prototype != NULL_TAG ? prototype : tag;
}

void read_label_leaders(Aid_Stroke_Read* r)
{
    const tag_t source = label_source(r->tag);
    if (pmi_release_ok == 0) {
        const char* line = "INFO : NX9 label leader info retrieval unsupported for this version of "
                           "NX9 (9.0.1 or later is reqd)\n";
        print_info_message("%s", line);
        print_screen_message("%s", line);
        return;
    }
    if (report_uf_failure("calling UF_DRF_ask_label_info",
                          UF_DRF_ask_label_info(source, &r->label_info)) != 0 ||
        r->label_info == nullptr)
        return;
    take_leaders(r, r->label_info->num_leaders, r->label_info->leaders, r->label_info->num_symbols,
                 r->label_info->symbols);
}

// The record (unless the frame's is continued) and its kind. False when memory runs out.
bool make_record(Aid_Stroke_Read* r)
{
    if (!r->continue_mode) {
        r->record = create_dimension2(GCO_DIM2_EMPTY);
        if (r->record == nullptr) return false;
        r->record->record_type = DIM2_RECORD_TYPE;
        r->record->dim_type = DIM2_KIND_RENDERED_TEXT;
        r->record->sub_type = DIM2_SUB_UNDEFINED;
    }
    if (r->subtype == UF_draft_label_subtype) read_label_leaders(r);
    const Stroked_Aid_Kind_Input in{r->subtype, r->weld,   r->prefs.mpi[DRF_I_ARROWHEAD_1],
                                    r->texts,   r->ntexts, r->text_label};
    r->kind = stroked_aid_kind(in);
    r->text_label = r->kind.label != nullptr ? r->kind.label : "";
    r->record->dim_type = r->kind.dim_type;
    r->record->sub_type = DIM2_SUB_RENDERED;
    if (!r->continue_mode) r->record->picture_number = r->kind.dim_type * 100 + r->kind.kind_code;
    return true;
}

void plane_origin(Aid_Stroke_Read* r)
{
    dr_ug_dim2_plane_origin(r->tag, r->record);
    if (!r->continue_mode) return;
    const int lines = r->ntexts > 0 && r->texts != nullptr ? r->texts[0].num_lines : 0;
    place_fcf_graphics_at_origin(r->tag, r->slots, r->slot, lines);
    if (r->record->ntext > 0 && r->record->text[0] != nullptr)
        log_first_text(r->record, "Second origin %f %f %f\n", "Second orient  %f %f %f\n");
}

// The annotation data's lines and arcs and the arrows, carried into the view when the aid faces
// one. Leaders or symbols the data already held are not drawn again. g0: the graphics before.
void fixed_graphics(Aid_Stroke_Read* r, int* g0)
{
    GCO_Dimension2* d = r->record;
    int* mpi = r->prefs.mpi;
    *g0 = d->ngraphics;
    double value = 0;
    dr_ug_dim2_origin(r->tag, NX_DIM2_MODE_ANNOTATION, d, LINES_ARCS, mpi, r->prefs.mpr, &value);
    if (r->leaders != nullptr && d->ngraphics > *g0) r->leaders_drawn = true;
    // A datum target's arrows are read as crosses.
    if (r->subtype == UF_draft_id_symbol_subtype && mpi[DRF_I_ARROWHEAD_1] == NX_ARROWHEAD_NONE)
        mpi[DRF_I_ARROWHEAD_1] = DRF_ARROWHEAD_CROSS;
    const int g2 = d->ngraphics;
    read_dim_arrows_ug(r->tag, d, mpi, r->prefs.mpr);
    if (r->symbols != nullptr && d->ngraphics > g2) r->arrows_gave_symbols = true;
    if (r->view.reorient && *g0 < d->ngraphics)
        reorient_dim2_graphics(d, *g0, d->ngraphics, r->a_t, r->view.v);
}

// NX's leaders drawn (with the PMI pcurves setting only for an aid whose associated points lie
// in its plane).
void draw_leaders(Aid_Stroke_Read* r, int g0)
{
    const int planar = check_pmi_planar_assoc_objects(r->tag);
    if (r->leaders == nullptr || r->nleaders <= 0 || r->leaders_drawn) return;
    if (addin_options.view.pmi_pcurves && planar != 1) return;
    std::vector<std::vector<Stroked_Leader_Segment>> segments(static_cast<size_t>(r->nleaders));
    std::vector<Stroked_Leader> leaders(static_cast<size_t>(r->nleaders));
    for (int i = 0; i < r->nleaders; ++i) {
        const UF_DRF_label_leader_s& l = r->leaders[i];
        // A segment of NX's information is one line.
        for (int k = 0; l.segments != nullptr && k < l.num_segments; ++k)
            segments[i].push_back({1, l.segments + LEADER_LINE_DOUBLES * k});
        leaders[i] = {l.leader_attach_type, static_cast<int>(segments[i].size()),
                      segments[i].data()};
    }
    std::vector<Stroked_Leader_Symbol> symbols;
    for (int k = 0; r->symbols != nullptr && k < r->nsymbols; ++k) {
        const UF_DRF_label_symbol_s& y = r->symbols[k];
        symbols.push_back(
            {y.type, y.filled, {y.position[0], y.position[1], y.position[2]}, y.angle, y.size});
    }
    Label_Leader_Input in;
    in.tag = r->tag;
    in.nleaders = r->nleaders;
    in.leaders = leaders.data();
    in.nsymbols = static_cast<int>(symbols.size());
    in.symbols = symbols.data();
    in.mpi = r->prefs.mpi;
    in.first_graphic = g0;
    in.arrows_gave_symbols = r->arrows_gave_symbols;
    Leader_Reorient reorient;
    reorient.on = r->view.reorient != 0;
    std::memcpy(reorient.transpose, r->a_t, sizeof(reorient.transpose));
    std::memcpy(reorient.view, r->view.v, sizeof(reorient.view));
    add_label_leaders_to_dim2(r->record, in, reorient);
}

// The aid takes the view-facing matrix while it is stroked; its plane text made again in it.
void face_view(Aid_Stroke_Read* r)
{
    if (!r->view.reorient) return;
    if (r->view.matrix_object != NULL_TAG)
        report_uf_failure("UF_CSYS_edit_matrix_of_object",
                          UF_CSYS_edit_matrix_of_object(r->tag, r->view.matrix_object));
    free_dimension2_texts(r->record);
    dr_ug_dim2_plane_origin(r->tag, r->record);
}

void finish_display(Aid_Stroke_Read* r)
{
    GCO_Dimension2* d = r->record;
    if (addin_options.view.check_leaders && r->extents_flag && d->ngraphics > 0 &&
        d->dim_type == DIM2_DATUM_FEATURE)
        check_datum_feature_leaders(d, r->text_box);
    if (d->ngraphics > 0) set_dim2_line_display(d, r->prefs.mpi, nullptr, nullptr);
    // The named frame's graphics keep the colour that marks them moved under the note.
    for (int k = 0; k < r->frame_graphics && k < d->ngraphics; ++k)
        if (d->graphics[k] != nullptr) d->graphics[k]->colour = FCF_MOVED_GRAPHICS_COLOUR;
}

// ---- after the texts

// The reader of the aid's kind for an aid nothing was drawn for; true when a custom symbol's
// reader gave graphics (its instance data are then not read).
bool kind_reader(Aid_Stroke_Read* r)
{
    GCO_Dimension2* d = r->record;
    if (d->ngraphics > 0 || r->weld != 0) return false;
    print_debug_message("Warning 1 - No render info returned for tag %d\n",
                        static_cast<int>(r->tag));
    bool custom = false;
    if (r->subtype == NX_DRAFT_CYLINDRICAL_CENTERLINE) {
        d->dim_type = DIM2_KIND_CENTRE_LINE;
        d->sub_type = DIM2_SUB_RENDERED;
        get_centerline_data(r->tag, d, r->slots, r->gco_id);
    } else if (r->subtype == UF_draft_user_defined_subtype) {
        get_pmi_custom_data(r->tag, d, r->slots, r->gco_id);
        custom = d->ngraphics > 0;
    } else if (r->subtype == NX_DRAFT_CUTTING_PLANE_SYMBOL) {
        get_cutting_plane_symbol(r->tag);
    }
    if (d->ngraphics == 0)
        print_debug_message("Warning 2 - No render info returned for tag %d\n",
                            static_cast<int>(r->tag));
    return custom;
}

// The object's status (only a user-defined symbol's is asked; any other is alive).
int object_status(const Aid_Stroke_Read& r)
{
    if (ditto == 0 && addin_options.assembly.ref_set == 1 && UF_ASSEM_is_occurrence(r.tag))
        print_debug_message("INFO : draft tag is an occurrence tag %d, proto tag %d\n",
                            static_cast<int>(r.tag),
                            static_cast<int>(UF_ASSEM_ask_prototype_of_occ(r.tag)));
    return r.subtype == UF_draft_user_defined_subtype ? UF_OBJ_ask_status(r.tag) : UF_OBJ_ALIVE;
}

// The text box stored from NX or the graphics when neither the view nor step 9 gave one.
void store_extents(Aid_Stroke_Read* r)
{
    if (r->view.reorient || r->extents_flag) return;
    if (addin_options.view.pmi_pcurves && r->record->ngraphics > 0)
        calc_dim_extents_from_graphics(r->slots, r->slot);
    else
        set_annotation_extents_ug(r->tag, r->slots, r->slot);
}

void basic_leader(Aid_Stroke_Read* r)
{
    Aid_Basic_Leader_Input in{};
    in.tag = r->tag;
    in.slots = r->slots;
    in.aid_slot = r->slot;
    in.gco_id = r->gco_id;
    in.view = &r->view;
    std::memcpy(in.origin, r->origin, sizeof(in.origin));
    in.geometric = r->kind.geometric;
    in.leader_side = r->leader_side;
    in.stub_size = r->stub;
    in.arrow_size = r->arrow_size;
    in.line_font = r->prefs.mpi[style(DRF_I_ARROW_LINE_1_STYLE, DRF_STYLE_FONT)];
    add_stroked_aid_basic_leader(in, r->record);
}

// Nothing drawn and no text but the parameters-only one (a single blank).
bool gave_nothing(const GCO_Dimension2* d)
{
    if (d->ngraphics > 0) return false;
    if (d->ntext == 0 || d->text == nullptr) return true;
    if (d->ntext != 1 || d->text[0] == nullptr || d->text[0]->nstxt != 1) return false;
    const GCO_Dim2_Subtext* s = d->text[0]->stxt[0];
    return s != nullptr && s->string != nullptr && s->string->nchars == 1 &&
           s->string->gco_chars[0] == ZID_CHAR_BLANK;
}

void release(Aid_Stroke_Read* r)
{
    free_texts(r);
    if (r->label_info != nullptr) UF_DRF_free_label(&r->label_info);
    restore_aid_matrix(r->view);
}

// The aid rejected: its slot emptied.
int reject(Aid_Stroke_Read* r)
{
    print_warn_message("Warning - No valid info returned for PMI tag %d\n",
                       static_cast<int>(r->tag));
    GCO_Data& slot = r->slots[r->slot];
    free_dimension2(&r->record);
    slot.entity = nullptr;
    if (slot.attributes != nullptr) free_attributes(&slot.attributes);
    slot.he_id = -1;
    release(r);
    return finish(-2);
}

// Steps after the stroking: kind readers, weld, storing, extents, instance data, datums and the
// basic leader, then the cutting plane list or the rejection.
int complete(Aid_Stroke_Read* r)
{
    if (r->subtype == UF_draft_user_defined_subtype)
        dr_ug_dim2_ud_symbol(r->record, r->prefs.mpi, r->prefs.mpr, r->tag);
    const bool custom = kind_reader(r);
    if (r->weld != 0) {
        get_weld_data(r->tag, r->record, r->slots, r->gco_id);
        r->record->sub_type = DIM2_SUB_UNDEFINED;
    }
    const int status = object_status(*r);
    r->slots[r->slot].entity = r->record;
    r->slots[r->slot].he_id = static_cast<int32_t>(r->tag);
    store_extents(r);
    if (!custom) {
        get_draft_aid_instance_data(r->tag, r->subtype, r->slot, r->slots, r->gco_id);
        r->record = static_cast<GCO_Dimension2*>(r->slots[r->slot].entity);
        if (r->record == nullptr) {
            print_error_message("ERROR : no record left for draft aid tag %d\n",
                                static_cast<int>(r->tag));
            release(r);
            return finish(-1);
        }
    }
    if (status == UF_OBJ_ALIVE && r->weld == 0) {
        dr_ug_dim2_associativity(r->tag, r->record);
        if (r->nx_subtype != UF_draft_crosshatch_subtype) basic_leader(r);
    }
    GCO_Dimension2* d = r->record;
    if (d->dim_type == DIM2_CUTTING_PLANE) {
        nx_reader_state.cutting_plane_symbols.push_back(r->slot);
        if (d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr)
            d->text[0]->origin = {r->origin[0], r->origin[1], r->origin[2]};
    } else if (gave_nothing(d)) {
        return reject(r);
    }
    r->slots[r->slot].entity = d;
    if (addin_options.run.rddim_diags) print_dimension2(d);
    release(r);
    return finish(0);
}

// Steps from the record to the stroked texts, then the completion.
int stroke(Aid_Stroke_Read* r)
{
    if (r->ntexts == 0 && r->subtype != UF_draft_user_defined_subtype) {
        print_info_message("No text info read from draft aid (tag %d, subtype = %d) for "
                           "rendering\n",
                           static_cast<int>(r->tag), r->subtype);
        print_info_message(" - continuing with graphic data (lines/arrows/etc)\n");
    }
    print_debug_message("INFO :   draft tag %d return %d text ents\n", static_cast<int>(r->tag),
                        r->ntexts);
    if (!make_record(r)) {
        release(r);
        return finish(-1);
    }
    plane_origin(r);
    int g0 = 0;
    fixed_graphics(r, &g0);
    draw_leaders(r, g0);
    face_view(r);
    finish_display(r);
    aid_stroke_place_texts(r);
    aid_stroke_render_texts(r);
    return complete(r);
}

int read_stroked_aid(tag_t tag, int subtype, GCO_Data* slots, int* gco_id, bool follow_frame)
{
    if (nx_read_tracing()) print_info_message("DEBG : Begin %s\n", ROUTINE);
    Aid_Stroke_Read r;
    r.tag = tag;
    r.subtype = subtype;
    r.slots = slots;
    r.gco_id = gco_id;
    r.slot = *gco_id;
    r.follow_frame = follow_frame;
    r.part = UF_PART_ask_display_part();
    note_default_text_tag(tag);
    begin_slot(&r);
    read_weld_flag(&r);
    read_preferences(&r);
    read_origin_and_matrix(&r);
    const bool stage = stage_runs(r);
    read_text_box(&r, stage);
    if (stage) reorient_to_view(&r);
    print_debug_message("INFO : Draft Aid tag %d, subtype %d\n", static_cast<int>(tag), subtype);
    int handed = 0;
    if (read_texts(&r, &handed)) {
        release(&r);
        return finish(handed);
    }
    if (follow_frame) read_named_frame(&r);
    return stroke(&r);
}

} // namespace

int RD_drafting_aid2_stroke_UG(tag_t tag, int subtype, GCO_Data* slots, int* gco_id)
{
    if (slots == nullptr || gco_id == nullptr || *gco_id < 0) {
        print_error_message("ERROR : %s given no slot - NX tag %d not read\n", ROUTINE,
                            static_cast<int>(tag));
        return -1;
    }
    return read_stroked_aid(tag, subtype, slots, gco_id, true);
}
