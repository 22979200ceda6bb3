// Dimension2 records with frames drawn by line graphics, for the frame analysis tests: texts of a
// kind with sub-texts at chosen origins, frames of a type listing graphics, and frame lines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace frame_analysis_test {

constexpr int GDT_POSITION = 152; // a GD&T character
constexpr int CHAR_A = 'A';
constexpr int CHAR_B = 'B';
constexpr int CHAR_C = 'C';
constexpr int BLANK = ' ';

// A frame of the type listing the graphics, allocated as the store allocates.
inline GCO_Text_Frame* frame_of(int type, std::initializer_list<int32_t> graphics)
{
    GCO_Text_Frame fields{};
    fields.type = type;
    fields.height = 2.5;
    fields.ngraphics = static_cast<int32_t>(graphics.size());
    std::vector<int32_t> list(graphics);
    fields.graphics = list.empty() ? nullptr : list.data();
    return preprocess_dim_frames(&fields);
}

inline std::vector<int> list_of(const GCO_Text_Frame* frame)
{
    if (frame == nullptr) return {};
    return std::vector<int>(frame->graphics, frame->graphics + frame->ngraphics);
}

// The codes of a sub-text's string.
inline std::vector<int> codes_of(const GCO_Dim2_Subtext* s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// A dimension2 owned by the test.
struct Dim {
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    Dim() = default;
    Dim(const Dim&) = delete;
    Dim& operator=(const Dim&) = delete;
    ~Dim() { free_dimension2(&d); }

    Gco_char_block2* text(int type, double angle = 0.0)
    {
        Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
        b->text_type = type;
        b->params.base_angle = angle;
        return b;
    }
    // A frame line (graphics type 4, sub-type 0); its graphics index.
    int line(double x0, double y0, double x1, double y1, int role = DIM2_ROLE_FRAME)
    {
        quillon_test::add_graphics(d, quillon_test::line_of(x0, y0, x1, y1, role));
        return d->ngraphics - 1;
    }
    std::vector<int32_t> all_graphics() const
    {
        std::vector<int32_t> v;
        for (int g = 0; g < d->ngraphics; ++g) v.push_back(g);
        return v;
    }
};

// A sub-text of the codes at (x, y), each character `width` wide.
inline GCO_Dim2_Subtext* sub(Gco_char_block2* b, std::initializer_list<int32_t> codes, double x,
                             double y, double width = 3.0)
{
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, codes);
    s->origin = {x, y};
    s->params.width = width;
    s->params.font_id = 5;
    return s;
}

// A "Use graphics" text frame listing every graphic of the dimension so far.
inline void frame_all(Dim& dim, Gco_char_block2* b)
{
    GCO_Text_Frame fields{};
    fields.type = TEXT_FRAME_USE_GRAPHICS;
    std::vector<int32_t> list = dim.all_graphics();
    fields.ngraphics = static_cast<int32_t>(list.size());
    fields.graphics = list.data();
    b->frame = preprocess_dim_frames(&fields);
}

// Turns a dimension whose text 0 (a value text) has a sub-text at (x, y) into a three-cell feature
// control frame drawn by six frame lines: the box x-2..x+28 by y-2..y+8 with separators at x-2,
// x+8, x+18 and x+28 (graphics g+2 .. g+5 after the dimension's g graphics), text 0 framed by
// "Use graphics" listing the six, and two suffix texts in the second and third cells. The
// analysis gives a single frame of one line. With an open left edge the bottom line reaches 3
// further left, so no separator stands on the frame's left edge and the analysis fails.
inline void add_feature_control_frame(GCO_Dimension2* d, bool open_left_edge = false)
{
    GCO_Dim2_Subtext* value = d->text[0]->stxt[0];
    const double x = value->origin.x, y = value->origin.y;
    value->params.width = 1.0;
    const int first = d->ngraphics;
    auto frame_line = [&](double x0, double y0, double x1, double y1) {
        quillon_test::add_graphics(d, quillon_test::line_of(x0, y0, x1, y1, DIM2_ROLE_FRAME));
    };
    frame_line(open_left_edge ? x - 5 : x - 2, y - 2, x + 28, y - 2);
    frame_line(x - 2, y + 8, x + 28, y + 8);
    for (double at : {x - 2, x + 8, x + 18, x + 28}) frame_line(at, y - 2, at, y + 8);
    GCO_Text_Frame fields{};
    fields.type = TEXT_FRAME_USE_GRAPHICS;
    std::vector<int32_t> list;
    for (int g = first; g < d->ngraphics; ++g) list.push_back(g);
    fields.ngraphics = static_cast<int32_t>(list.size());
    fields.graphics = list.data();
    free_text_frame(&d->text[0]->frame);
    d->text[0]->frame = preprocess_dim_frames(&fields);
    for (double at : {x + 10, x + 20}) {
        Gco_char_block2* b = quillon_test::add_block(d, at, y, 0);
        b->text_type = TEXT_KIND_SUFFIX;
        b->params.base_angle = d->text[0]->params.base_angle;
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {CHAR_A});
        s->origin = {at, y};
        s->params.width = 3.0;
        s->params.height = value->params.height;
    }
}

// Message capture with the debug channel on; KWL_DEBUG off unless a test sets it.
class Frame_Analysis_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        saved_ = nx_write_environment;
        nx_write_environment.debug = false;
        nx_write_environment.set_frame_font_to_def = false;
    }
    void TearDown() override
    {
        free_dimension2(&copy_);
        nx_write_environment = saved_;
    }
    std::string capture(const std::function<void()>& call) { return progress_.written(call); }

    quillon_test::Progress_Capture progress_;
    GCO_Dimension2* copy_ = nullptr;
    Nx_Write_Environment saved_;
};

inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace frame_analysis_test
