// The text lines of a feature control frame annotation that lie above or below its frame line,
// as appended texts of the NX FCF.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/records.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "nx/write/text/text_codes.h"

namespace {

// A frame line holds a sub-text that starts with one of these (the characteristic symbols and
// their neighbours in the annotation fonts).
constexpr int FCF_SYMBOL_FIRST = ZID_CHAR_SQUARE;
constexpr int FCF_SYMBOL_LAST = 165;

struct Frame_Line {
    double y = 0;      // its text origin's y
    double height = 0; // the height of its symbol sub-text
};

bool find_frame_line(const GCO_Dimension2& a, Frame_Line* line)
{
    for (int i = 0; i < a.ntext; ++i) {
        const Gco_char_block2* text = dim2_text_at(&a, i);
        for (int k = 0; text != nullptr && k < text->nstxt; ++k) {
            const GCO_Dim2_Subtext* s = dim2_subtext_of(text, k);
            const std::vector<int> codes = dim2_subtext_codes(s);
            if (codes.empty() || codes[0] < FCF_SYMBOL_FIRST || codes[0] > FCF_SYMBOL_LAST)
                continue;
            *line = Frame_Line{text->origin.y, s->params.height};
            return true;
        }
    }
    return false;
}

// A line the GD&T pass writes itself, as a frame (a characteristic symbol first, or a composite
// frame's following line) or a size tolerance (a size symbol first): no text of this frame.
bool frame_or_size_line(const Gco_char_block2& text)
{
    const GCO_Dim2_Subtext* first = dim2_subtext_of(&text, 0);
    if (first != nullptr && first->frame != nullptr && first->frame->type == TEXT_FRAME_COMPOSITE)
        return true;
    const std::vector<int> codes = dim2_subtext_codes(first);
    if (codes.empty()) return false;
    if (codes[0] >= FCF_SYMBOL_FIRST && codes[0] <= FCF_SYMBOL_LAST) return true;
    for (int code = GDT_SIZE_DIAMETER; code <= GDT_SIZE_LAST; ++code)
        if (codes[0] == gdt_code_to_gco_char(code)) return true;
    return false;
}

// The sub-text as one NX text; false when a character has no NX text (the text would be cut).
bool nx_text_of(const std::vector<int>& codes, std::string* out)
{
    for (int code : codes) {
        char piece[NX_CHAR_TEXT_SIZE] = {};
        map_gco_char_ug(code, piece);
        piece[NX_CHAR_TEXT_SIZE - 1] = '\0';
        if (piece[0] == '\0') return false;
        *out += piece;
    }
    return true;
}

// One sub-text as an appended text at the location: false when it was not appended.
bool append_subtext(const std::vector<int>& codes, tag_t fcf, int location)
{
    std::string text;
    if (!nx_text_of(codes, &text)) {
        print_error_message("Error - Cannot convert appended text (%s) of fcf %d\n",
                            location == NX_GDT_APPENDED_BELOW ? "below" : "above",
                            static_cast<int>(fcf));
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    char* lines[1] = {text.data()};
    const int status = UF_GDT_set_appended_text(fcf, location, 1, lines);
    if (status == 0) return true;
    print_error_message("Error %d trying to append text to fcf %d\n", status,
                        static_cast<int>(fcf));
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}

} // namespace

int append_fcf_texts_ug(const GCO_Dimension2* annotation, tag_t fcf)
{
    Frame_Line frame;
    if (annotation == nullptr || !find_frame_line(*annotation, &frame)) return -1;
    bool all = true;
    try {
        for (int i = 0; i < annotation->ntext; ++i) {
            const Gco_char_block2* text = dim2_text_at(annotation, i);
            if (text == nullptr || std::fabs(text->origin.y - frame.y) <= frame.height ||
                frame_or_size_line(*text))
                continue;
            const int location =
                frame.y > text->origin.y ? NX_GDT_APPENDED_BELOW : NX_GDT_APPENDED_ABOVE;
            for (int k = 0; k < text->nstxt; ++k) {
                const std::vector<int> codes = dim2_subtext_codes(dim2_subtext_of(text, k));
                if (!codes.empty() && !append_subtext(codes, fcf, location)) all = false;
            }
        }
    } catch (const std::bad_alloc&) {
        print_error_message("Error - Memory Allocation error in append_fcf_texts_ug\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    return all ? 0 : -1;
}
