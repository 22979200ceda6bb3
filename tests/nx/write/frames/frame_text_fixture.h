// A writer session for the frame text tests: a dimension2 with texts, sub-texts (a line pitch
// of 5), frames, frame lists and scores, the parameter codes a sub-text gets outside a frame,
// and both split forms run over it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_text.h"
#include "nx/write/text/text_codes.h"
#include "runtime/text_rows.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace frame_text_test {

using quillon_test::zeroed_array;
using writer_test::has;

// A score type without an NX code (between TEXT_SCORE_UNDER and TEXT_SCORE_OVER).
inline constexpr int SCORE_WITHOUT_CODE = 1;

inline std::string expand(std::string pattern, const std::string& name, const std::string& value)
{
    for (size_t at = pattern.find(name); at != std::string::npos; at = pattern.find(name))
        pattern.replace(at, name.size(), value);
    return pattern;
}

struct Split_Out {
    int result = -9;
    int last = -9;
    std::vector<std::string> rows; // rows 0..TEXT_ROW_LIMIT-1
    std::vector<std::array<double, 3>> origins;
};

class Frame_Text : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        unsetenv("KW_LINE_DEPTH_INCR");
        Writer_Test::SetUp();
        dimension_ = create_dimension2(0);
    }
    void TearDown() override
    {
        free_dimension2(&dimension_);
        Writer_Test::TearDown();
    }

    Gco_char_block2* text(int type = TEXT_KIND_VALUE, double x = 0.0, double y = 0.0,
                          double z = 0.0)
    {
        Gco_char_block2* b = quillon_test::add_block(dimension_, x, y, z);
        b->text_type = type;
        return b;
    }

    // A sub-text of the characters, height 2.5 and line spacing 2: a line pitch of 5.
    GCO_Dim2_Subtext* sub(Gco_char_block2* b, const std::string& chars, double x, double y,
                          int use = DIM2_ORIGIN_ABSOLUTE)
    {
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {});
        std::free(s->string->gco_chars);
        s->string->nchars = static_cast<int32_t>(chars.size());
        s->string->gco_chars = zeroed_array<int32_t>(chars.size() + 1);
        for (size_t k = 0; k < chars.size(); ++k) s->string->gco_chars[k] = chars[k];
        s->origin_in_use = use;
        s->origin = {x, y};
        s->nline = 1;
        s->params.height = 2.5;
        s->params.line_spacing = 2.0;
        return s;
    }

    static GCO_Text_Frame* frame(int type, std::initializer_list<int32_t> graphics = {})
    {
        GCO_Text_Frame* f = zeroed_array<GCO_Text_Frame>();
        f->type = type;
        f->ngraphics = static_cast<int32_t>(graphics.size());
        if (f->ngraphics > 0) f->graphics = quillon_test::int_array(graphics);
        return f;
    }
    // A text frame as the analysis rewrites it: n entries say what ends after the text.
    static GCO_Text_Frame* list_frame(int n)
    {
        GCO_Text_Frame* f = zeroed_array<GCO_Text_Frame>();
        f->type = TEXT_FRAME_USE_GRAPHICS;
        f->ngraphics = n;
        f->graphics = zeroed_array<int32_t>(n);
        return f;
    }
    static GCO_Text_Score* score(int type)
    {
        GCO_Text_Score* s = zeroed_array<GCO_Text_Score>();
        s->type = type;
        return s;
    }

    // The parameter codes the sub-text gets outside a frame.
    static std::string codes(const GCO_Dim2_Subtext* s)
    {
        char c[TEXT_PARAM_CODES_SIZE] = {};
        build_text_param_codes_ug(s, 0, c);
        return c;
    }
    // The sub-text as written outside a frame.
    static std::string plain(const GCO_Dim2_Subtext* s, const std::string& chars)
    {
        return codes(s) + chars + "<C><F>";
    }

    Split_Out split(bool fixed, char letter = 'y', int kind = FRAME_KIND_SINGLE, int lines = 1)
    {
        Split_Out out;
        double origins[TEXT_TABLE_ROWS][3] = {};
        if (fixed) {
            Label_Text_Table table{};
            out.result = process_label_frame_text_ug(dimension_, letter, kind, lines, table.rows,
                                                     &out.last, origins);
            for (int r = 0; r < TEXT_ROW_LIMIT; ++r) out.rows.emplace_back(table.rows[r]);
        } else {
            char* rows[TEXT_TABLE_ROWS] = {};
            out.result =
                process_frame_text2_ug(dimension_, letter, kind, lines, rows, &out.last, origins);
            for (int r = 0; r < TEXT_ROW_LIMIT; ++r)
                out.rows.emplace_back(rows[r] != nullptr ? rows[r] : "");
            free_text_rows(rows, TEXT_TABLE_ROWS);
        }
        for (int r = 0; r < TEXT_ROW_LIMIT; ++r)
            out.origins.push_back({origins[r][0], origins[r][1], origins[r][2]});
        return out;
    }

    // Both forms, with their messages.
    std::vector<std::pair<Split_Out, std::string>> both(char letter = 'y',
                                                        int kind = FRAME_KIND_SINGLE, int lines = 1)
    {
        std::vector<std::pair<Split_Out, std::string>> outs;
        for (bool fixed : {false, true}) {
            Split_Out out;
            const std::string said = messages([&] { out = split(fixed, letter, kind, lines); });
            outs.emplace_back(out, said);
        }
        return outs;
    }

    GCO_Dimension2* dimension_ = nullptr;
};

} // namespace frame_text_test
