#include "nx/read/views/cutting_plane_text.h"

#include <cstring>

#include "addin/options/addin_settings.h"
#include "gco/features/feature_slots.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/pen_graphics.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/section_text_curves.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

constexpr double TEXT_HEIGHT_FACTOR = 1.5; // height (and line distance) over the size
constexpr int MATRIX_VALUES = 9;
constexpr int MATRIX_COLUMNS = 3;
// KWL_DEBUG above this dumps the strokes collected.
constexpr int STROKE_DUMP_LEVEL = 5;
constexpr int TEXT_LINES = 1;

bool debug_on()
{
    return nx_reader_environment.debug;
}

void debug_matrix(const double m[MATRIX_VALUES])
{
    for (int k = 0; k < MATRIX_VALUES; ++k)
        print_debug_message("%f%c", m[k], k % MATRIX_COLUMNS == MATRIX_COLUMNS - 1 ? '\n' : ' ');
}

// --- The operation, phase by phase.

struct Stroke_Run {
    tag_t text_default = NULL_TAG;
    tag_t saved_matrix = NULL_TAG; // the text default's own orientation
    bool turned = false;           // the text default was given the frame
    int pen[PEN_TRIPLE_SIZE] = {0, 1, 1};
    int count = 0; // text entries of the text default
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    double origin_2d[3] = {0, 0, 0};
};

int finish(int result)
{
    if (nx_read_tracing())
        print_debug_message("DEBG : End add_pmi_cutting_plane_stroke_text [%d]\n", result);
    return result;
}

// The pen's colour, font and density: the reader's default colour, then the drafting aid text
// entries of the text default's preferences when it keeps them.
void take_pen(Stroke_Run& r)
{
    r.pen[PEN_TRIPLE_COLOUR] = nx_reader_state.colours.default_object_colour;
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    if (UF_DRF_ask_object_preferences(r.text_default, mpi, mpr, radius, diameter) != 0) return;
    r.pen[PEN_TRIPLE_COLOUR] = mpi[DRF_AID_TEXT.integer_base + DRF_KIND_COLOUR];
    r.pen[PEN_TRIPLE_FONT] = mpi[DRF_AID_TEXT.integer_base + DRF_KIND_FONT];
    r.pen[PEN_TRIPLE_DENSITY] = mpi[DRF_AID_TEXT.integer_base + DRF_KIND_DENSITY];
}

// The text default's own orientation, to give it back. False when it cannot be had: the text
// default is then never turned, since it could not be turned back.
bool save_text_default_matrix(Stroke_Run& r)
{
    return report_uf_failure("UF_CSYS_ask_matrix_of_object (def_tag)",
                             UF_CSYS_ask_matrix_of_object(r.text_default, &r.saved_matrix)) == 0 &&
           r.saved_matrix != NULL_TAG;
}

// Gives the text default the frame. False when no frame matrix can be made.
bool turn_text_default(Stroke_Run& r, const double frame[MATRIX_VALUES])
{
    tag_t matrix = NULL_TAG;
    report_uf_failure("UF_CSYS_create_matrix for CuttingPlane Text",
                      UF_CSYS_create_matrix(frame, &matrix));
    if (matrix == NULL_TAG) return false;
    r.turned = report_uf_failure("UF_CSYS_edit_matrix_of_object for CuttingPlane Text",
                                 UF_CSYS_edit_matrix_of_object(r.text_default, matrix)) == 0;
    return true;
}

void restore_text_default(Stroke_Run& r)
{
    if (!r.turned) return;
    report_uf_failure("UF_CSYS_edit_matrix_of_object (reset def)",
                      UF_CSYS_edit_matrix_of_object(r.text_default, r.saved_matrix));
    r.turned = false;
}

bool ask_text_entries(Stroke_Run& r)
{
    const int status =
        report_uf_failure("UF_DRF_ask_draft_aid_text_info for def tag in CuttingPlane",
                          UF_DRF_ask_draft_aid_text_info(r.text_default, &r.count, &r.info));
    if (status != 0) {
        r.count = 0;
        r.info = nullptr;
    }
    return status == 0 && r.count > 0 && r.info != nullptr && r.info[0].num_lines > 0;
}

void free_text_entries(Stroke_Run& r)
{
    if (r.info != nullptr) UF_DRF_free_text(r.count, &r.info);
    r.info = nullptr;
    r.count = 0;
}

// The temporary record the strokes are collected in: a rendered text whose one parameters text
// stands at the 2D origin in the text default's (turned) plane. Null when memory runs out.
GCO_Dimension2* new_text_record(const Stroke_Run& r)
{
    GCO_Dimension2* d = create_dimension2(GCO_MODE_EMPTY);
    if (d == nullptr) return nullptr;
    d->record_type = GCO_DIMENSION2;
    d->dim_type = DIM2_KIND_RENDERED_TEXT;
    d->sub_type = DIM2_SUB_RENDERED;
    if (dr_ug_dim2_plane_origin(r.text_default, d) < 0) {
        free_dimension2(&d);
        return nullptr;
    }
    for (int i = 0; i < d->ntext; ++i)
        d->text[i]->origin = Vec3{r.origin_2d[0], r.origin_2d[1], r.origin_2d[2]};
    return d;
}

void dump_strokes(const Pen_Data& p)
{
    if (!debug_on()) return;
    if (nx_reader_environment.debug_level > STROKE_DUMP_LEVEL) print_pen_data(&p);
    print_debug_message("INFO : Orient matrix is\n");
    debug_matrix(p.orient);
}

// NX renders the text (one NX-allocated line) into the pen record. False when memory runs out.
bool render_text(const Stroke_Run& r, const char* text, Pen_Data* pen)
{
    int status = 0;
    auto** lines = static_cast<char**>(UF_allocate_memory(sizeof(char*), &status));
    if (lines == nullptr) return false;
    lines[0] = static_cast<char*>(
        UF_allocate_memory(static_cast<unsigned>(std::strlen(text) + 1), &status));
    if (lines[0] == nullptr) {
        UF_free(lines);
        return false;
    }
    std::strcpy(lines[0], text);
    Pen_Render_Text render{
        UF_PART_ask_display_part(), r.text_default, TEXT_LINES, lines, &r.info[0], nullptr};
    if (nx_read_tracing()) render.trace = print_debug_message;
    render_text_to_pen_data(render, pen);
    UF_free_string_array(TEXT_LINES, lines);
    return true;
}

// Renders the text into the temporary record and lifts its strokes onto the symbol. False when
// memory runs out (the symbol keeps what was added).
bool stroke_into_symbol(Stroke_Run& r, GCO_Block* block, int* next_id, GCO_Dimension2* symbol,
                        const char* text)
{
    GCO_Dimension2* strokes = new_text_record(r);
    Pen_Data* pen = strokes != nullptr ? create_pen_data() : nullptr;
    if (pen != nullptr) {
        pen->trace = debug_on();
        pen->trace_draws = addin_options.run.rddim_diags != 0;
    }
    bool whole = pen != nullptr && render_text(r, text, pen);
    if (whole) {
        dump_strokes(*pen);
        if (pen->line.num_points > 0 || pen->arc.num_arcs > 0)
            whole = add_pen_data_to_dim2(strokes, pen, r.pen) == 0;
    }
    free_pen_data(&pen);
    if (whole) whole = add_text_pcurves_to_dim2(block, next_id, symbol, strokes) == 0;
    free_dimension2(&strokes);
    return whole;
}

// The frame's rows times the 3D origin: the origin in the text frame.
void frame_origin(Stroke_Run& r, const double origin[3], const double frame[MATRIX_VALUES])
{
    for (int i = 0; i < 3; ++i)
        r.origin_2d[i] =
            frame[3 * i] * origin[0] + frame[3 * i + 1] * origin[1] + frame[3 * i + 2] * origin[2];
    if (!debug_on()) return;
    print_debug_message("INFO : PMI Cutting Plane Text 3D org = (%f %f %f)\n", origin[0], origin[1],
                        origin[2]);
    print_debug_message("INFO :  PMI Cutting Plane Text 2D org = (%f %f %f)\n", r.origin_2d[0],
                        r.origin_2d[1], r.origin_2d[2]);
}

struct Stroke_Text {
    const double* origin;
    const double* frame;
    double size;
    int font;
    const char* text;
};

// With the text default turned into the frame: its text entry set up for the symbol's text,
// rendered and lifted onto the symbol; the text default turned back. 0 or -1.
int stroke_with_text_default(Stroke_Run& r, GCO_Block* block, int* next_id, GCO_Dimension2* symbol,
                             const Stroke_Text& t)
{
    if (!save_text_default_matrix(r)) return -1;
    print_info_message("INFO :\tProcessing CuttingPlane Symbol Text '%s'\n", t.text);
    if (!turn_text_default(r, t.frame)) return -1;
    if (!ask_text_entries(r)) {
        print_error_message(
            "ERROR: can't process CuttingPlane Symbol Text - no def parms - (Contact Veltrano)\n");
        free_text_entries(r);
        restore_text_default(r);
        return -1;
    }
    frame_origin(r, t.origin, t.frame);
    set_cutting_plane_text_entry(&r.info[0], t.text, t.size, t.font, r.origin_2d);
    const bool whole = stroke_into_symbol(r, block, next_id, symbol, t.text);
    free_text_entries(r);
    restore_text_default(r);
    if (whole) return 0;
    print_error_message("ERROR: can't process CuttingPlane Symbol Text - out of memory\n");
    return -1;
}

} // namespace

void set_cutting_plane_text_entry(UF_DRF_draft_aid_text_info_s* entry, const char* text,
                                  double text_size, int text_font, const double origin_2d[3])
{
    entry->text_type = NX_NOTE_TEXT_USER;
    entry->text_font = text_font;
    entry->size = text_size;
    entry->length = static_cast<double>(std::strlen(text)) * text_size;
    entry->height = TEXT_HEIGHT_FACTOR * text_size;
    entry->num_lines = TEXT_LINES;
    std::memcpy(entry->origin, origin_2d, sizeof entry->origin);
}

int add_pmi_cutting_plane_stroke_text(GCO_Block* block, int* next_id, int symbol_id,
                                      const double origin[3], const double frame[9],
                                      double text_size, int text_font, const char* text)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin add_pmi_cutting_plane_stroke_text\n");
    Stroke_Run r;
    r.text_default = nx_reader_state.default_text_tag;
    if (r.text_default == NULL_TAG) {
        print_error_message(
            "ERROR: can't process Cutting Plane Text  -no text default (Contact Veltrano)\n");
        return finish(-1);
    }
    auto* symbol = block != nullptr
                       ? feature_record<GCO_Dimension2>(block->gco_data, block->max_ents, symbol_id,
                                                        GCO_DIMENSION2)
                       : nullptr;
    if (symbol == nullptr || next_id == nullptr || origin == nullptr || frame == nullptr ||
        text == nullptr) {
        print_error_message("ERROR: can't process CuttingPlane Symbol Text - no symbol record for "
                            "gco id %d\n",
                            symbol_id);
        return finish(-1);
    }
    take_pen(r);
    return finish(stroke_with_text_default(r, block, next_id, symbol,
                                           {origin, frame, text_size, text_font, text}));
}
