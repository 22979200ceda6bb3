// The stroked drafting aid reader's texts: their origins in the plane they are drawn in, each
// text rendered by NX into one pen record, the strokes as render text graphics, and with the PMI
// attributes setting the texts' literals as the slot's readable text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/pmi/stroking/aid_stroke.h"
#include "nx/read/pmi/stroking/stroke_logs.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

// KWL_DEBUG above this frames every render and dumps the pen record.
constexpr int RENDER_FRAME_DEBUG_LEVEL = 5;
// What parts the texts of the readable text attribute.
constexpr const char* TEXT_SEPARATOR = "\\w";

bool render_framed()
{
    return nx_reader_environment.debug_level > RENDER_FRAME_DEBUG_LEVEL;
}

// The lines of one text as NX takes them back (UF_free_string_array); null when memory runs out
// (what was had given back).
char** line_strings(const UF_DRF_draft_aid_text_info_s& text, int count)
{
    int status = 0;
    auto** lines = static_cast<char**>(UF_allocate_memory(
        static_cast<unsigned>(sizeof(char*) * (count > 0 ? count : 1)), &status));
    if (lines == nullptr) return nullptr;
    for (int k = 0; k < count; ++k) {
        const char* line = stroked_aid_line_text(text.text[k]);
        lines[k] = static_cast<char*>(
            UF_allocate_memory(static_cast<unsigned>(std::strlen(line) + 1), &status));
        if (lines[k] == nullptr) {
            UF_free_string_array(k, lines);
            return nullptr;
        }
        std::strcpy(lines[k], line);
        print_debug_message("INFO :    Line %d, text = '%s' (len=%d)\n", k, lines[k],
                            static_cast<int>(std::strlen(lines[k])));
    }
    return lines;
}

// The text's literal after its separator (the first text's: the label's, replacing what the
// slot had) on the slot's readable text.
void add_text_literal(Aid_Stroke_Read* r, char** lines, int count, int index, char** keys)
{
    char* literal = nullptr;
    if (text_to_literal(lines, count, keys, index, r->ntexts, &literal) != 0) return;
    if (index == 0 && r->text_label[0] != '\0') {
        const std::string first = std::string(r->text_label) + TEXT_SEPARATOR;
        add_pmi_unicode_text_attribute(r->slots, r->slot, first.c_str());
    } else if (index > 0) {
        append_pmi_unicode_attribute(r->slots, r->slot, TEXT_SEPARATOR);
    }
    append_pmi_unicode_attribute(r->slots, r->slot, literal);
    std::free(literal);
}

// One text rendered into the pen record, NX's preferences set back to the session's first.
void render_one(Aid_Stroke_Read* r, int index, char** keys, Pen_Data* pen)
{
    UF_DRF_draft_aid_text_info_s& text = r->texts[index];
    const int count = text.text != nullptr && text.num_lines > 0 ? text.num_lines : 0;
    print_debug_message("INFO :   Text %d, num_lines of text = %d, org (%f %f %f), type = %d\n",
                        index, text.num_lines, text.origin[0], text.origin[1], text.origin[2],
                        text.text_type);
    char** lines = line_strings(text, count);
    if (lines == nullptr) {
        print_error_message("ERROR : no memory for the lines of text %d of tag %d\n", index,
                            static_cast<int>(r->tag));
        return;
    }
    if (addin_options.view.pmi_attr) add_text_literal(r, lines, count, index, keys);
    if (render_framed()) print_debug_message("INFO : Start render info >>>>\n");
    if (r->session_held)
        UF_DRF_set_preferences(r->session.mpi, r->session.mpr, r->session_symbols[0],
                               r->session_symbols[1]);
    Pen_Render_Text render{r->part, r->tag, count, lines, &text, nullptr};
    if (nx_read_tracing()) render.trace = print_debug_message;
    render_text_to_pen_data(render, pen);
    if (render_framed()) print_debug_message("INFO : End render info >>>>\n");
    UF_free_string_array(count, lines);
}

} // namespace

void aid_stroke_place_texts(Aid_Stroke_Read* r)
{
    if (r->ntexts <= 0 || r->texts == nullptr) return;
    if (r->view.reorient) {
        layout_reoriented_aid_texts(r->texts, r->ntexts, r->view);
        return;
    }
    for (int i = 0; i < r->ntexts; ++i) {
        const double* o = r->texts[i].origin;
        print_debug_message("INFO : (Original) text_info %d (before render), org (%f %f %f), "
                            "type = %d\n",
                            i, o[0], o[1], o[2], r->texts[i].text_type);
        double abs[3] = {};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) abs[row] += r->a_t[3 * row + col] * o[col];
        print_debug_message("INFO : (Orig) text %d, orgAbs (%f %f %f)\n", i, abs[0], abs[1],
                            abs[2]);
    }
}

void aid_stroke_render_texts(Aid_Stroke_Read* r)
{
    if (r->ntexts <= 0 || r->texts == nullptr) return;
    // Only the first text carries the label (the others none).
    std::vector<char*> keys(static_cast<size_t>(r->ntexts), nullptr);
    std::string label = r->text_label;
    if (!label.empty()) keys[0] = label.data();
    Pen_Data* pen = create_pen_data();
    if (pen == nullptr) {
        print_error_message("ERROR : no memory to stroke the texts of tag %d\n",
                            static_cast<int>(r->tag));
        return;
    }
    for (int i = 0; i < r->ntexts; ++i) render_one(r, i, keys.data(), pen);
    if (render_framed()) print_pen_data(pen);
    log_stroked_pen_orient(*pen);
    if (pen->lost > 0)
        print_error_message("ERROR : %d strokes of the texts of tag %d lost (no memory)\n",
                            pen->lost, static_cast<int>(r->tag));
    if (pen->line.num_points > 0 || pen->arc.num_arcs > 0)
        add_pen_data_to_dim2(r->record, pen, r->pen);
    free_pen_data(&pen);
}
