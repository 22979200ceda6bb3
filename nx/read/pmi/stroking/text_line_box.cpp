/*
 * Measures one line of text by having NX stroke it into a pen record and taking the rectangle
 * around the captured positions. The public function asks NX for the aid's texts, passes the first
 * to the renderer with a private copy of its first line, and reads the extremes from the record.
 * The texts, the line copy and the pen record are all released here, on failure as well. The
 * caller's outputs are written only after the last test has passed.
 */
#include "nx/read/pmi/stroking/text_line_box.h"

#include <algorithm>
#include <cstring>

#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

// KWL_DEBUG above this frames the render on the debug channel.
constexpr int RENDER_FRAME_DEBUG_LEVEL = 5;
// Given both to the renderer and to UF_free_string_array, so it must match the number of entries
// first_line_copy allocates.
constexpr int MEASURED_LINES = 1;
// Where the running extremes start: any stroke of a drafting text lies inside.
constexpr double EXTENT_START = 1000000;

// The extremes start the wrong way round, so the first position replaces all four. With no
// position the minimum stays above the maximum, which the caller's test turns down.
struct Line_Extent {
    double min_x = EXTENT_START, min_y = EXTENT_START;
    double max_x = -EXTENT_START, max_y = -EXTENT_START;
};

bool render_framed()
{
    return nx_reader_environment.debug_level > RENDER_FRAME_DEBUG_LEVEL;
}

int fail_without_text(int type, int subtype)
{
    print_debug_message("Error - unsupported draft aid text type %d, %d\n", type, subtype);
    if (nx_read_tracing()) print_debug_message("DEBG : End get_text_line0_box_size [-1]\n");
    return -1;
}

// The one-entry line array NX takes back with UF_free_string_array: a copy of the first line of
// the text (empty when it has none). Null when memory runs out.
char** first_line_copy(const UF_DRF_draft_aid_text_info_t& text)
{
    const char* line = text.num_lines > 0 && text.text != nullptr && text.text[0].string != nullptr
                           ? text.text[0].string
                           : "";
    int status = 0;
    // The array and its string come from NX's allocator because NX's own routine frees them
    // afterwards.
    auto** lines = static_cast<char**>(UF_allocate_memory(sizeof(char*), &status));
    if (lines == nullptr) return nullptr;
    lines[0] = static_cast<char*>(
        UF_allocate_memory(static_cast<unsigned>(std::strlen(line) + 1), &status));
    // With no string in it yet, the array is released on its own.
    if (lines[0] == nullptr) {
        UF_free(lines);
        return nullptr;
    }
    std::strcpy(lines[0], line);
    print_debug_message("INFO :    Line %d, text = '%s' (len=%d)\n", 0, lines[0],
                        static_cast<int>(std::strlen(lines[0])));
    return lines;
}

// NX strokes the first line of the first text into the record. False when memory runs out.
bool render_first_line(tag_t part, tag_t tag, const UF_DRF_draft_aid_text_info_t& text,
                       Pen_Data* pen)
{
    print_debug_message("INFO :   Text %d, num_lines of text = %d, org (%f %f %f), type = %d\n", 0,
                        text.num_lines, text.origin[0], text.origin[1], text.origin[2],
                        text.text_type);
    char** lines = first_line_copy(text);
    if (lines == nullptr) return false;
    if (render_framed()) print_debug_message("INFO : Start render info >>>>\n");
    // The render request only borrows the line array and the text info, so both must live until
    // render_text_to_pen_data returns.
    Pen_Render_Text render{part, tag, MEASURED_LINES, lines, &text, nullptr};
    if (nx_read_tracing()) render.trace = print_debug_message;
    render_text_to_pen_data(render, pen);
    if (render_framed()) print_debug_message("INFO : End render info >>>>\n");
    UF_free_string_array(MEASURED_LINES, lines);
    return true;
}

Line_Extent position_extent(const Pen_Line& line)
{
    Line_Extent e;
    for (int i = 0; i < line.num_points; ++i) {
        e.min_x = std::min(e.min_x, line.loc[i].x);
        e.max_x = std::max(e.max_x, line.loc[i].x);
        e.min_y = std::min(e.min_y, line.loc[i].y);
        e.max_y = std::max(e.max_y, line.loc[i].y);
    }
    return e;
}

} // namespace

int get_text_line0_box_size(tag_t tag, double* length, double* height)
{
    if (length == nullptr || height == nullptr) return -1;
    if (nx_read_tracing()) print_debug_message("DEBG : Begin get_text_line0_box_size\n");
    const tag_t part = UF_PART_ask_display_part();
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    print_debug_message("INFO : draft aid tag %d, type %d, subtype %d\n", static_cast<int>(tag),
                        type, subtype);

    int count = 0;
    UF_DRF_draft_aid_text_info_t* texts = nullptr;
    const int status = report_uf_failure("calling UF_DRF_ask_draft_aid_text_info",
                                         UF_DRF_ask_draft_aid_text_info(tag, &count, &texts));
    if (status != 0 || count <= 0 || texts == nullptr) {
        // The array is tested apart from the status and count, so one that came with a failure or
        // a count of 0 is released too.
        if (texts != nullptr) UF_DRF_free_text(count, &texts);
        return fail_without_text(type, subtype);
    }

    Pen_Data* pen = create_pen_data();
    // Without a pen record nothing is rendered, and both kinds of failure meet in the one test
    // below.
    const bool rendered = pen != nullptr && render_first_line(part, tag, texts[0], pen);
    // Released before the result is looked at, so success and failure share this call; nothing
    // later reads the texts.
    UF_DRF_free_text(count, &texts);
    if (!rendered) {
        free_pen_data(&pen);
        print_error_message("ERROR : no memory to measure the first text line of tag %d\n",
                            static_cast<int>(tag));
        return -1;
    }

    print_pen_data(pen);
    // The extremes are copied out by value, as is the lost count, because the record is freed
    // before they are judged.
    const Line_Extent e = position_extent(pen->line);
    // A record that refused positions holds part of the line only: its extent would be short.
    const bool whole = pen->lost == 0;
    free_pen_data(&pen);
    // A purely horizontal run has equal y extremes and fails here, as does a record with no
    // positions, where -1000000 is below 1000000.
    if (!whole || e.max_x <= e.min_x || e.max_y <= e.min_y) return -1;
    *length = e.max_x - e.min_x;
    *height = e.max_y - e.min_y;
    if (nx_read_tracing()) print_debug_message("DEBG : End get_text_line0_box_size [0]\n");
    return 0;
}
