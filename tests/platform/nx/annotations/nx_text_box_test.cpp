// An annotation's text box from the layout the renderer uses: blanks span their cells, so a
// blank line's box is one cell wide and one size high, each further line one pitch lower; the
// corner taken into the model through the plane's matrix; a label's rows with its preferences;
// refusals; the texts a label or GD&T symbol hands out are the rows its box is laid out from,
// its origin theirs.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Nx_Text_Box_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("box.prt");
        // Aid texts of size 3.5, aspect 0.6, gap 0.1 and line spacing 1.5.
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        reals[NX_NOTE_SIZE_REAL] = 3.5;
        reals[NX_NOTE_ASPECT_REAL] = 0.6;
        reals[NX_NOTE_GAP_REAL] = 0.1;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }

    tag_t note(std::vector<std::string> text, const double origin[3])
    {
        std::vector<char*> lines;
        for (std::string& line : text) lines.push_back(line.data());
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(lines.size()), lines.data(), origin,
                                     NX_NOTE_ORIENTATION_HORIZONTAL, &t),
                  0);
        return t;
    }
};

TEST_F(Nx_Text_Box_Test, BlankLinesSpanOneCellEachLineAPitchLower)
{
    const double origin[3] = {5, 7, 0};
    // A cell 3.5 x 0.6 = 2.1 wide, a gap 0.1 x 3.5 = 0.35 between cells, a pitch 3.5 x 1.5.
    struct Case {
        std::vector<std::string> lines;
        double length, height;
    };
    const Case cases[] = {{{" "}, 2.1, 3.5},
                          {{"   "}, 3 * 2.1 + 2 * 0.35, 3.5},
                          {{" ", "  ", " "}, 2 * 2.1 + 0.35, 3.5 + 2 * 5.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        const tag_t t = note(c.lines, origin);
        double corner[3] = {}, length = 0, height = 0;
        ASSERT_EQ(UF_DRF_ask_annotation_text_box(t, corner, &length, &height), 0);
        EXPECT_NEAR(length, c.length, 1e-12);
        EXPECT_NEAR(height, c.height, 1e-12);
        // The glyphs' top lies one size above the first baseline, at the text origin.
        EXPECT_NEAR(corner[0], 5, 1e-12);
        EXPECT_NEAR(corner[1], 7 + 3.5, 1e-12);
        EXPECT_NEAR(corner[2], 0, 1e-12);
    }
}

TEST_F(Nx_Text_Box_Test, TheCornerIsCarriedIntoTheModelByThePlane)
{
    const double origin[3] = {2, 3, 4};
    const tag_t t = note({" "}, origin);
    // Rows X = (0, 1, 0), Y = (0, 0, 1), Z = (1, 0, 0): plane (x, y, z) is model (z, x, y).
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(t, matrix), 0);
    double corner[3] = {}, length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(t, corner, &length, &height), 0);
    EXPECT_NEAR(corner[0], 4, 1e-12);
    EXPECT_NEAR(corner[1], 2, 1e-12);
    EXPECT_NEAR(corner[2], 3 + 3.5, 1e-12);
}

TEST_F(Nx_Text_Box_Test, ALabelsRowsAreBoxedWithItsPreferences)
{
    char rows[2][NX_NOTE_ROW_SIZE] = {" ", " "};
    const double origin[3] = {1, 1, 0}, end[3] = {9, 9, 0};
    UF_DRF_object_s none;
    UF_DRF_init_object_structure(&none);
    tag_t l = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(2, rows, origin, NX_LEADER_ATTACH_POSITION, &none, end, &l), 0);
    double corner[3] = {}, length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(l, corner, &length, &height), 0);
    EXPECT_NEAR(length, 2.1, 1e-12);
    EXPECT_NEAR(height, 3.5 + 5.25, 1e-12);
    EXPECT_NEAR(corner[0], 1, 1e-12);
    EXPECT_NEAR(corner[1], 1 + 3.5, 1e-12);
}

TEST_F(Nx_Text_Box_Test, ADimensionsUserTextAndAppendedTextAreBoxedWithTheirPreferences)
{
    // Dimension texts of size 2, aspect 0.5, no gap, spacing 1; appended texts of size 4.
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
    const double dimension[4] = {2, 0.5, 0, 1}, appended[4] = {4, 0.5, 0, 1};
    std::copy_n(dimension, 4, reals + NX_DIM_TEXT_SIZE_REAL);
    std::copy_n(appended, 4, reals + NX_APPENDED_TEXT_SIZE_REAL);
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    UF_CURVE_line_s l;
    l.end_point[0] = 10;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    UF_DRF_object_s a, b;
    a.object_tag = b.object_tag = line;
    a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    a.object_assoc_modifier = NX_DRF_END_FIRST;
    b.object_assoc_modifier = NX_DRF_END_LAST;
    char user[] = "  ", after[] = " ";
    char* appended_lines[1] = {after};
    UF_DRF_text_s text;
    text.user_dim_text = user;
    text.lines_app_text = 1;
    text.appended_text = appended_lines;
    double origin[3] = {5, 8, 0};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
    double corner[3] = {}, length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(dim, corner, &length, &height), 0);
    // The user text's two blank cells of 2 x 0.5 (2 wide, 2 high) and, at the same origin, the
    // appended blank of 4 x 0.5 (2 wide, 4 high).
    EXPECT_NEAR(length, 2, 1e-12);
    EXPECT_NEAR(height, 4, 1e-12);
    EXPECT_NEAR(corner[0], 5, 1e-12);
    EXPECT_NEAR(corner[1], 12, 1e-12);
}

TEST_F(Nx_Text_Box_Test, AnnotationsWithoutTextsAndOtherObjectsAreRefused)
{
    const double origin[3] = {0, 0, 0};
    const tag_t t = note({" "}, origin);
    double corner[3] = {}, length = 0, height = 0;
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(t, nullptr, &length, &height),
              NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(t, corner, nullptr, &height), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(point(0, 0, 0), corner, &length, &height),
              NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(NULL_TAG, corner, &length, &height),
              NX_status_bad_tag);
    // An empty line draws no glyph: no box.
    const tag_t empty = note({""}, origin);
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(empty, corner, &length, &height), NX_status_bad_value);
}

TEST_F(Nx_Text_Box_Test, ALabelsAndAGdtSymbolsRowsAreTheirOneText)
{
    char rows[2][NX_NOTE_ROW_SIZE] = {"AB", "CDE"};
    const double origin[3] = {1, 2, 0}, end[3] = {9, 9, 0};
    UF_DRF_object_s none;
    UF_DRF_init_object_structure(&none);
    tag_t label = NULL_TAG, gdt = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(2, rows, origin, NX_LEADER_ATTACH_POSITION, &none, end, &label),
              0);
    ASSERT_EQ(UF_DRF_create_gdt_symbol(2, rows, origin, NX_GDT_SYMBOL_LEADER_PLAIN,
                                       NX_LEADER_ATTACH_POSITION, &none, end,
                                       NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &gdt),
              0);
    for (const tag_t t : {label, gdt}) {
        int count = 0;
        UF_DRF_draft_aid_text_info_t* info = nullptr;
        ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(t, &count, &info), 0);
        ASSERT_EQ(count, 1);
        ASSERT_EQ(info[0].num_lines, 2);
        EXPECT_STREQ(info[0].text[0].string, "AB");
        EXPECT_STREQ(info[0].text[1].string, "CDE");
        EXPECT_EQ(info[0].text[1].num_chars, 3);
        EXPECT_DOUBLE_EQ(info[0].size, 3.5);
        EXPECT_DOUBLE_EQ(info[0].aspect_ratio, 0.6);
        EXPECT_DOUBLE_EQ(info[0].origin[0], 1);
        EXPECT_DOUBLE_EQ(info[0].origin[1], 2);
        EXPECT_EQ(UF_DRF_free_text(count, &info), 0);
        // Its origin is its rows'.
        double at[3] = {7, 7, 7};
        ASSERT_EQ(UF_DRF_ask_origin(t, at), 0);
        EXPECT_DOUBLE_EQ(at[0], 1);
        EXPECT_DOUBLE_EQ(at[1], 2);
        EXPECT_DOUBLE_EQ(at[2], 0);
    }
    // A drafting aid of another kind has none to give.
    tag_t centre_line = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 5, &centre_line), 0);
    int count = 7;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    EXPECT_EQ(UF_DRF_ask_draft_aid_text_info(centre_line, &count, &info), NX_status_wrong_type);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(info, nullptr);
}

} // namespace
