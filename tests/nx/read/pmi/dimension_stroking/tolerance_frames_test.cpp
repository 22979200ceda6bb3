// The basic tolerance box and dual brackets of a stroked dimension: the finders (highest index
// first, lists grown past several steps, nothing found, no graphics), the checks every user makes
// (count, graphics, index, kind) with nothing moved, the box, the box moved onto its reference
// text or left spanning the text box, and the brackets moved along the flipped axes only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/dimension_stroking/tolerance_frames.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

namespace {

using Texts = std::vector<UF_DRF_draft_aid_text_info_s>;

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

UF_DRF_draft_aid_text_info_s text_of(int type, double x, double y, double height = 2)
{
    UF_DRF_draft_aid_text_info_s t;
    t.text_type = type;
    t.origin[0] = x;
    t.origin[1] = y;
    t.height = height;
    t.length = 6;
    return t;
}

class Tolerance_Frames : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
    }
    void TearDown() override
    {
        std::free(list_);
        free_dimension2(&d_);
    }

    int add(int role, int sub_type = DIM2_GEOM_LINE)
    {
        GCO_Dim2_Graphics* g = append_dim2_graphic(d_, role, sub_type, {});
        EXPECT_NE(g, nullptr);
        return d_->ngraphics - 1;
    }
    int line(int role, double x1, double y1, double x2, double y2)
    {
        int i = add(role);
        d_->graphics[i]->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
        return i;
    }
    // The four sides of a box of the role; their indices in list order.
    std::vector<int> box(int role, double x0, double y0, double x1, double y1)
    {
        return {line(role, x0, y0, x1, y0), line(role, x1, y0, x1, y1), line(role, x1, y1, x0, y1),
                line(role, x0, y1, x0, y0)};
    }
    // A "[" and a "]" of three lines each round (x0, y0) .. (x1, y1).
    std::vector<int> brackets(double x0, double y0, double x1, double y1)
    {
        const int r = DIM2_ROLE_DUAL_BRACKET;
        return {line(r, x0, y0, x0, y1), line(r, x0, y0, x0 + 1, y0), line(r, x0, y1, x0 + 1, y1),
                line(r, x1, y0, x1, y1), line(r, x1 - 1, y0, x1, y0), line(r, x1 - 1, y1, x1, y1)};
    }
    std::vector<Dim2_Line> lines() const
    {
        std::vector<Dim2_Line> out;
        for (int i = 0; i < d_->ngraphics; ++i)
            out.push_back(d_->graphics[i]->dim_graphics.dim_line);
        return out;
    }
    // Each graphic's offset from the lines taken before, the same for all (else NAN).
    void expect_all_moved(const std::vector<Dim2_Line>& before, const std::vector<int>& which,
                          double dx, double dy)
    {
        for (int i : which) {
            const Dim2_Line& a = before[i];
            const Dim2_Line& b = d_->graphics[i]->dim_graphics.dim_line;
            EXPECT_NEAR(b.start.x - a.start.x, dx, 1e-9) << "graphic " << i;
            EXPECT_NEAR(b.end.x - a.end.x, dx, 1e-9) << "graphic " << i;
            EXPECT_NEAR(b.start.y - a.start.y, dy, 1e-9) << "graphic " << i;
            EXPECT_NEAR(b.end.y - a.end.y, dy, 1e-9) << "graphic " << i;
        }
    }
    void expect_unchanged(const std::vector<Dim2_Line>& before)
    {
        std::vector<int> all;
        for (int i = 0; i < d_->ngraphics; ++i) all.push_back(i);
        expect_all_moved(before, all, 0, 0);
    }

    quillon_test::Progress_Capture capture_;
    GCO_Dimension2* d_ = nullptr;
    int count_ = -7;
    int* list_ = nullptr;
};

// ---- the finders

TEST_F(Tolerance_Frames, FinderOfARecordWithoutGraphicsFails)
{
    using Finder = int (*)(const GCO_Dimension2*, int*, int**);
    for (Finder find : {find_dual_bracket_graphics, find_basic_tol_graphics}) {
        std::string out = capture_.written([&] { EXPECT_EQ(find(d_, &count_, &list_), -1); });
        EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 graphics - ngraphics = 0\n")) << out;
        EXPECT_EQ(count_, 0);
        EXPECT_EQ(list_, nullptr);
        EXPECT_EQ(find(nullptr, &count_, &list_), -1);
        EXPECT_EQ(find(d_, nullptr, &list_), -1);
        EXPECT_EQ(find(d_, &count_, nullptr), -1);
    }
}

TEST_F(Tolerance_Frames, FinderWithoutHitsGivesZeroAndNoList)
{
    line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    line(DIM2_ROLE_EXTENSION, 0, 0, 0, 5);
    add(DIM2_ROLE_BASIC_TOL, DIM2_GEOM_ARC);    // of the role, but no line
    add(DIM2_ROLE_DUAL_BRACKET, DIM2_GEOM_ARC); // the same
    EXPECT_EQ(find_dual_bracket_graphics(d_, &count_, &list_), 0);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(list_, nullptr);
    EXPECT_EQ(find_basic_tol_graphics(d_, &count_, &list_), 0);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(list_, nullptr);
}

TEST_F(Tolerance_Frames, FindersKeepTheirRoleHighestIndexFirst)
{
    line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0); // 0
    box(DIM2_ROLE_BASIC_TOL, 0, 0, 8, 3);   // 1..4
    line(DIM2_ROLE_LEADER, 0, 0, 1, 1);     // 5
    brackets(10, 0, 20, 3);                 // 6..11
    line(DIM2_ROLE_BASIC_TOL, 0, 0, 1, 0);  // 12: a fifth box line
    ASSERT_EQ(find_basic_tol_graphics(d_, &count_, &list_), 1);
    EXPECT_EQ(std::vector<int>(list_, list_ + count_), (std::vector<int>{12, 4, 3, 2, 1}));
    std::free(list_);
    list_ = nullptr;
    ASSERT_EQ(find_dual_bracket_graphics(d_, &count_, &list_), 1);
    EXPECT_EQ(std::vector<int>(list_, list_ + count_), (std::vector<int>{11, 10, 9, 8, 7, 6}));
}

// Lists grow a frame at a time with room kept for the next index: many lines of a role, each
// found once (the sanitizer sees any write past the room).
TEST_F(Tolerance_Frames, FinderListsGrowPastManySteps)
{
    struct Case {
        int role;
        int (*find)(const GCO_Dimension2*, int*, int**);
    };
    for (const Case& c : {Case{DIM2_ROLE_BASIC_TOL, find_basic_tol_graphics},
                          Case{DIM2_ROLE_DUAL_BRACKET, find_dual_bracket_graphics}}) {
        for (int n : {1, 3, 4, 5, 6, 7, 12, 13, 25}) {
            GCO_Dimension2* keep = d_;
            d_ = create_dimension2(0);
            for (int i = 0; i < n; ++i) {
                line(c.role, i, 0, i, 1);
                line(DIM2_ROLE_DIMENSION, 0, 0, 1, 0);
            }
            ASSERT_EQ(c.find(d_, &count_, &list_), 1) << n;
            ASSERT_EQ(count_, n);
            for (int i = 0; i < n; ++i) EXPECT_EQ(list_[i], 2 * (n - 1 - i)) << n << " at " << i;
            std::free(list_);
            list_ = nullptr;
            free_dimension2(&d_);
            d_ = keep;
        }
    }
}

// ---- the checks and the box

TEST_F(Tolerance_Frames, BoxOfTheFourLines)
{
    line(DIM2_ROLE_DIMENSION, -50, -50, 50, 50);
    box(DIM2_ROLE_BASIC_TOL, 2, 1, 12, 6);
    ASSERT_EQ(find_basic_tol_graphics(d_, &count_, &list_), 1);
    double b[TOL_FRAME_BOX_VALUES] = {};
    std::string out =
        capture_.written([&] { EXPECT_EQ(basic_tol_box_extents(d_, count_, list_, b), 0); });
    EXPECT_EQ(std::vector<double>(b, b + 8), (std::vector<double>{2, 1, 12, 1, 2, 6, 12, 6}));
    EXPECT_TRUE(has(out, "INFO : basic tol graphics at : \n     : 4 3  2 1\n")) << out;
    // Line 4 is measured first: xmin, ymin and ymax are met on it, xmax on line 3 after it.
    EXPECT_TRUE(has(out, "INFO : length = 10.000000, xmin (4) xmax (3) = (2.000000 12.000000), "
                         "ymin (4) ymax (4) = (1.000000 6.000000)\n"))
        << out;
}

// A box far out: the running extremes' start values never stand in for a coordinate.
TEST_F(Tolerance_Frames, BoxBeyondTheStartExtremes)
{
    std::vector<int> l = box(DIM2_ROLE_BASIC_TOL, 2e6, 3e6, 2e6 + 10, 3e6 + 5);
    double b[TOL_FRAME_BOX_VALUES] = {};
    ASSERT_EQ(basic_tol_box_extents(d_, 4, l.data(), b), 0);
    EXPECT_EQ(std::vector<double>(b, b + 8),
              (std::vector<double>{2e6, 3e6, 2e6 + 10, 3e6, 2e6, 3e6 + 5, 2e6 + 10, 3e6 + 5}));
    std::vector<int> m = box(DIM2_ROLE_BASIC_TOL, -3e6, -4e6, -3e6 + 1, -4e6 + 1);
    ASSERT_EQ(basic_tol_box_extents(d_, 4, m.data(), b), 0);
    EXPECT_EQ(b[0], -3e6);
    EXPECT_EQ(b[7], -4e6 + 1);
}

// Every user of a found frame checks it the same way, in the same order, and moves nothing.
TEST_F(Tolerance_Frames, ChecksRefuseAndMoveNothing)
{
    box(DIM2_ROLE_BASIC_TOL, 0, 0, 10, 5);       // 0..3
    std::vector<int> k = brackets(20, 0, 30, 5); // 4..9
    line(DIM2_ROLE_DIMENSION, 0, -5, 30, -5);    // 10
    add(DIM2_ROLE_BASIC_TOL, DIM2_GEOM_ARC);     // 11
    add(DIM2_ROLE_DUAL_BRACKET, DIM2_GEOM_ARC);  // 12
    const Texts texts = {text_of(NX_DIM_TEXT_VALUE, 40, -20), text_of(NX_DIM_TEXT_DUAL, 50, -20)};
    struct Case {
        const char* what;
        std::vector<int> list;
        const char* basic_error; // for the box and the box mover
        const char* dual_error;  // for the bracket mover
    };
    const std::vector<Case> cases = {
        {"five lines",
         {3, 2, 1, 0, 10},
         "ERROR: Unexpected dim2 basic tol graphics (5 - 4 expected)\n",
         "ERROR: Unexpected dim2 dual bracket graphics (5 - 6 expected)\n"},
        {"index past the graphics",
         {13, 9, 8, 7, 6, 5},
         "ERROR: Unexpected dim2 basic tol graphics (6 - 4 expected)\n",
         "ERROR: graphics index referenced (13) is > ngraphics (13)\n"},
        {"negative index",
         {3, -1, 1, 0},
         "ERROR: graphics index referenced (-1) is > ngraphics (13)\n",
         "ERROR: Unexpected dim2 dual bracket graphics (4 - 6 expected)\n"},
        {"a dimension line",
         {3, 2, 10, 0},
         "ERROR: invalid graphics type (0) at index 10\n",
         "ERROR: Unexpected dim2 dual bracket graphics (4 - 6 expected)\n"},
        {"an arc of the role",
         {11, 2, 1, 0},
         "ERROR: invalid graphics type (8) at index 11\n",
         "ERROR: Unexpected dim2 dual bracket graphics (4 - 6 expected)\n"},
        {"the other frame's lines",
         {9, 8, 7, 6, 5, 4},
         "ERROR: Unexpected dim2 basic tol graphics (6 - 4 expected)\n",
         nullptr},
        {"a bracket arc last",
         {9, 8, 7, 6, 5, 12},
         "ERROR: Unexpected dim2 basic tol graphics (6 - 4 expected)\n",
         "ERROR: invalid graphics type (7) at index 12\n"},
        {"box lines as brackets",
         {3, 2, 1, 0, 9, 8},
         "ERROR: Unexpected dim2 basic tol graphics (6 - 4 expected)\n",
         "ERROR: invalid graphics type (8) at index 3\n"},
    };
    const std::vector<Dim2_Line> before = lines();
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.list.size());
        double box_out[TOL_FRAME_BOX_VALUES] = {-9, -9, -9, -9, -9, -9, -9, -9};
        std::string out = capture_.written(
            [&] { EXPECT_EQ(basic_tol_box_extents(d_, n, c.list.data(), box_out), -1) << c.what; });
        EXPECT_TRUE(has(out, c.basic_error)) << c.what << ": " << out;
        EXPECT_EQ(box_out[0], -9) << c.what;
        out = capture_.written([&] {
            EXPECT_EQ(reposition_basic_tol_lines(d_, texts.data(), 2, 100, 100, n, c.list.data()),
                      -1)
                << c.what;
        });
        EXPECT_TRUE(has(out, c.basic_error)) << c.what << ": " << out;
        int result = 0;
        out = capture_.written([&] {
            result = reposition_dual_brackets(d_, 1, 1, texts.data(), 1, n, c.list.data());
        });
        if (c.dual_error != nullptr) {
            EXPECT_EQ(result, -1) << c.what;
            EXPECT_TRUE(has(out, c.dual_error)) << c.what << ": " << out;
        } else {
            EXPECT_EQ(result, 0) << c.what;
        }
        // The one accepted case moved the brackets: put them back for the next.
        if (result == 0)
            for (int i : k) d_->graphics[i]->dim_graphics.dim_line = before[i];
    }
    expect_unchanged(before);
}

TEST_F(Tolerance_Frames, ChecksOfTooFewGraphicsAndNoList)
{
    line(DIM2_ROLE_BASIC_TOL, 0, 0, 1, 0);
    line(DIM2_ROLE_BASIC_TOL, 1, 0, 1, 1);
    line(DIM2_ROLE_BASIC_TOL, 1, 1, 0, 1);
    const int four[4] = {2, 1, 0, 0};
    const int six[6] = {2, 1, 0, 0, 1, 2};
    const Texts texts = {text_of(NX_DIM_TEXT_DUAL, 40, -20)};
    double b[TOL_FRAME_BOX_VALUES];
    std::string out = capture_.written([&] {
        EXPECT_EQ(basic_tol_box_extents(d_, 4, four, b), -1);
        EXPECT_EQ(reposition_basic_tol_lines(d_, texts.data(), 1, 9, 9, 4, four), -1);
    });
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 basic tol graphics - ngraphics = 3\n")) << out;
    out = capture_.written(
        [&] { EXPECT_EQ(reposition_dual_brackets(d_, 1, 1, texts.data(), 0, 6, six), -1); });
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 dual bracket graphics - ngraphics = 3\n"))
        << out;
    out = capture_.written([&] {
        EXPECT_EQ(basic_tol_box_extents(d_, 4, nullptr, b), -1);
        EXPECT_EQ(reposition_dual_brackets(d_, 1, 1, texts.data(), 0, 6, nullptr), -1);
        EXPECT_EQ(basic_tol_box_extents(nullptr, 4, four, b), -1);
    });
    EXPECT_TRUE(has(out, "ERROR: Unexpected dim2 basic tol graphics (0 - 4 expected)\n")) << out;
    EXPECT_TRUE(has(out, "ERROR: Unexpected dim2 dual bracket graphics (0 - 6 expected)\n")) << out;
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 basic tol graphics - ngraphics = 0\n")) << out;
    EXPECT_EQ(basic_tol_box_extents(d_, 4, four, nullptr), -1);
}

// ---- the box moved onto its text

// A box 10 x 5 at the origin, a text box 30 x 20, the reference text at (15, -12) two high: the
// box moves right by 15 - 2 and down by 12 + 2 / 3.
TEST_F(Tolerance_Frames, BoxMovesOntoItsReferenceText)
{
    line(DIM2_ROLE_DIMENSION, 0, 0, 1, 1);
    std::vector<int> b = box(DIM2_ROLE_BASIC_TOL, 0, 0, 10, 5);
    const std::vector<Dim2_Line> before = lines();
    const Texts texts = {text_of(NX_DIM_TEXT_APPENDED, 99, 99),
                         text_of(NX_DIM_TEXT_VALUE, 15, -12)};
    std::string out = capture_.written([&] {
        EXPECT_EQ(reposition_basic_tol_lines(d_, texts.data(), 2, 30, 20, 4, b.data()), 0);
    });
    expect_all_moved(before, b, 13, -(12 + 2.0 / 3));
    expect_all_moved(before, {0}, 0, 0);
    EXPECT_TRUE(
        has(out, "INFO : Text org (15.000000 -12.000000 0.000000), length = 6.000000, xmin ("))
        << out;
    EXPECT_FALSE(has(out, "No basic tol line")) << out;
}

// The reference text: the last prefix text in NX's order, else the last value text, else the
// last dual text; each at its own distance, so the move tells which was taken.
TEST_F(Tolerance_Frames, BoxReferenceTextByKind)
{
    std::vector<int> b = box(DIM2_ROLE_BASIC_TOL, 0, 0, 10, 5);
    const int P = NX_DIM_TEXT_PREFIX, V = NX_DIM_TEXT_VALUE, D = NX_DIM_TEXT_DUAL,
              A = NX_DIM_TEXT_APPENDED;
    struct Case {
        std::vector<int> types;
        int reference; // -1: none
    };
    const std::vector<Case> cases = {
        {{V, P, D}, 1},
        {{P, V, P}, 2},
        {{V, D, V}, 2},
        {{D, A, D, A}, 2},
        {{A, NX_DIM_TEXT_APPENDED_AFTER, NX_DIM_TEXT_TOLERANCE}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        Texts texts;
        for (int i = 0; i < static_cast<int>(c.types.size()); ++i)
            texts.push_back(text_of(c.types[i], 20 + 10 * i, -10 - 10 * i));
        const std::vector<Dim2_Line> before = lines();
        std::string out = capture_.written([&] {
            EXPECT_EQ(reposition_basic_tol_lines(d_, texts.data(), static_cast<int>(texts.size()),
                                                 30, 30, 4, b.data()),
                      c.reference < 0 ? -1 : 0);
        });
        if (c.reference < 0) {
            EXPECT_TRUE(has(out, "ERROR: No suitable text to reposition basic tol lines against\n"))
                << out;
            expect_unchanged(before);
            continue;
        }
        const double x = 20 + 10 * c.reference, y = -10 - 10 * c.reference;
        expect_all_moved(before, b, x - 2, -(-y + 2.0 / 3));
        for (int i = 0; i < d_->ngraphics; ++i) d_->graphics[i]->dim_graphics.dim_line = before[i];
    }
    EXPECT_EQ(reposition_basic_tol_lines(d_, nullptr, 3, 30, 30, 4, b.data()), -1);
}

// Each axis on its own: a box spanning the text box along it (its extent at least the box's
// length less t, height less 1.5 t), or a text within t of its edge, keeps it there.
TEST_F(Tolerance_Frames, BoxAxesThatNeedNoMove)
{
    std::vector<int> b = box(DIM2_ROLE_BASIC_TOL, 0, 0, 10, 5);
    struct Case {
        const char* what;
        double text_x, text_y, box_length, box_height;
        double dx, dy;
        bool x_logged, y_logged;
    };
    const std::vector<Case> cases = {
        {"spans both", 15, -12, 12, 8, 0, 0, true, true},
        {"spans x only", 15, -12, 12, 8.01, 0, -(12 + 2.0 / 3), true, false},
        {"spans y only", 15, -12, 12.01, 8, 13, 0, false, true},
        {"texts within t of the edges", 2, -2, 30, 30, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const Texts texts = {text_of(NX_DIM_TEXT_PREFIX, c.text_x, c.text_y)};
        const std::vector<Dim2_Line> before = lines();
        std::string out = capture_.written([&] {
            EXPECT_EQ(reposition_basic_tol_lines(d_, texts.data(), 1, c.box_length, c.box_height, 4,
                                                 b.data()),
                      0)
                << c.what;
        });
        expect_all_moved(before, b, c.dx, c.dy);
        EXPECT_EQ(has(out, "INFO : No basic tol line x-shifting required\n"), c.x_logged) << c.what;
        EXPECT_EQ(has(out, "INFO : No basic tol line y-shifting required\n"), c.y_logged) << c.what;
        for (int i = 0; i < d_->ngraphics; ++i) d_->graphics[i]->dim_graphics.dim_line = before[i];
    }
}

// ---- the brackets moved onto the dual text

// Brackets round (0, 0) .. (8, 4), the dual text at (20, -10) two high: with the X flip they move
// right by 20 - 1, with the Y flip down by 10 + 0.6; the other axis untouched.
TEST_F(Tolerance_Frames, BracketsMoveAlongTheFlippedAxesOnly)
{
    line(DIM2_ROLE_DIMENSION, 0, 0, 1, 1);
    std::vector<int> k = brackets(0, 0, 8, 4);
    const Texts texts = {text_of(NX_DIM_TEXT_VALUE, 90, 90), text_of(NX_DIM_TEXT_DUAL, 20, -10)};
    struct Case {
        int x_flip, y_flip;
        double dx, dy;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {0, 1, 0, -10.6,
         "xmin (-1) xmax (-1) = (1000000.000000 -1000000.000000),ymin (5) ymax (6) = (0.000000 "
         "4.000000)\n"},
        {1, 0, 19, 0,
         "xmin (3) xmax (6) = (0.000000 8.000000),ymin (-1) ymax (-1) = (1000000.000000 "
         "-1000000.000000)\n"},
        {1, 1, 19, -10.6, "xmin (3) xmax (6) = (0.000000 8.000000),ymin (5) ymax (6)"},
        {0, 0, 0, 0, "INFO : dual brackets graphics at :-\n     : 6 5 4  3 2 1\n"},
    };
    std::vector<int> listed(k.rbegin(), k.rend());
    for (const Case& c : cases) {
        const std::vector<Dim2_Line> before = lines();
        std::string out = capture_.written([&] {
            EXPECT_EQ(
                reposition_dual_brackets(d_, c.x_flip, c.y_flip, texts.data(), 1, 6, listed.data()),
                0);
        });
        expect_all_moved(before, k, c.dx, c.dy);
        expect_all_moved(before, {0}, 0, 0);
        EXPECT_TRUE(has(out, c.logged)) << out;
        for (int i = 0; i < d_->ngraphics; ++i) d_->graphics[i]->dim_graphics.dim_line = before[i];
    }
}

TEST_F(Tolerance_Frames, BracketsNearTheirTextOrWithoutOne)
{
    std::vector<int> k = brackets(0, 0, 8, 4);
    const std::vector<Dim2_Line> before = lines();
    // Within t (2) of the text on both axes: nothing to move.
    const Texts near = {text_of(NX_DIM_TEXT_DUAL, 1.5, -2)};
    EXPECT_EQ(reposition_dual_brackets(d_, 1, 1, near.data(), 0, 6, k.data()), 0);
    expect_unchanged(before);
    std::string out = capture_.written([&] {
        EXPECT_EQ(reposition_dual_brackets(d_, 1, 1, nullptr, 0, 6, k.data()), -1);
        EXPECT_EQ(reposition_dual_brackets(d_, 1, 1, near.data(), -1, 6, k.data()), -1);
    });
    EXPECT_TRUE(has(out, "ERROR: No dual text to reposition dual brackets against\n")) << out;
    expect_unchanged(before);
}

// ---- the frames NX draws, as the annotation walk reads them

class Tolerance_Frames_Walk : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // Dimension texts of size 2, aspect 0.5: a blank spans 1 x 2 from its origin.
        ASSERT_EQ(UF_DRF_ask_preferences(mpi_, mpr_, radius_, diameter_), 0);
        const double dimension[4] = {2, 0.5, 0, 1};
        std::copy_n(dimension, 4, mpr_ + NX_DIM_TEXT_SIZE_REAL);
        ASSERT_EQ(UF_DRF_set_preferences(mpi_, mpr_, radius_, diameter_), 0);
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
    }
    void TearDown() override
    {
        std::free(list_);
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }

    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
    char radius_[NX_DRF_SYMBOL_BUFSIZE] = "", diameter_[NX_DRF_SYMBOL_BUFSIZE] = "";
    GCO_Dimension2* d_ = nullptr;
    int count_ = 0;
    int* list_ = nullptr;
};

// A PMI dimension with a blank value text at (10, 20) in its basic tolerance box (0.5 off the
// glyphs' 1 x 2) and a blank dual text at (0, 0) in brackets: the walk's lines and arcs give the
// four box lines and the six bracket lines the finders take whole.
TEST_F(Tolerance_Frames_Walk, FramesOfTheWalkAreFoundWhole)
{
    tag_t dim = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &dim), 0);
    Nx_Dimension_Text_Spec value, dual;
    value.type = NX_DIM_TEXT_VALUE;
    value.origin[0] = 10;
    value.origin[1] = 20;
    value.lines = {" "};
    dual.type = NX_DIM_TEXT_DUAL;
    dual.lines = {" "};
    ASSERT_EQ(nx_set_dimension_texts(dim, {value, dual},
                                     NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS),
              0);
    const int lines_arcs[NX_ANN_MASK_SIZE] = {1, 1, 0, 0};
    double scratch = 0;
    dr_ug_dim2_origin(dim, NX_DIM2_MODE_ANNOTATION, d_, lines_arcs, mpi_, mpr_, &scratch);
    ASSERT_GE(d_->ngraphics, 10);

    ASSERT_EQ(find_basic_tol_graphics(d_, &count_, &list_), 1);
    ASSERT_EQ(count_, BASIC_TOL_LINES);
    double box[TOL_FRAME_BOX_VALUES] = {};
    ASSERT_EQ(basic_tol_box_extents(d_, count_, list_, box), 0);
    const double expected[TOL_FRAME_BOX_VALUES] = {9.5, 19.5, 11.5, 19.5, 9.5, 22.5, 11.5, 22.5};
    for (int i = 0; i < TOL_FRAME_BOX_VALUES; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9) << i;
    std::free(list_);
    list_ = nullptr;

    ASSERT_EQ(find_dual_bracket_graphics(d_, &count_, &list_), 1);
    ASSERT_EQ(count_, DUAL_BRACKET_LINES);
    // The dual text moved to (20, -10), both flips: the brackets follow it by 20.5 - 1 in x
    // (their xmin -0.5) and 9.5 + 0.6 down (their ymin -0.5).
    UF_DRF_draft_aid_text_info_s texts[1];
    texts[0].text_type = NX_DIM_TEXT_DUAL;
    texts[0].origin[0] = 20;
    texts[0].origin[1] = -10;
    texts[0].height = 2;
    const Dim2_Line first = d_->graphics[list_[DUAL_BRACKET_LINES - 1]]->dim_graphics.dim_line;
    ASSERT_EQ(reposition_dual_brackets(d_, 1, 1, texts, 0, count_, list_), 0);
    const Dim2_Line moved = d_->graphics[list_[DUAL_BRACKET_LINES - 1]]->dim_graphics.dim_line;
    EXPECT_NEAR(moved.start.x - first.start.x, 19.5, 1e-9);
    EXPECT_NEAR(moved.start.y - first.start.y, -10.1, 1e-9);
}

} // namespace
