// The annotation data walk: where its texts stand (a 2D dimension in drawing display keeps its
// texts' own depth, in modelling display takes its origin's; any other annotation the plane
// origin's), a PMI annotation's text components read in the walk's order, the entries listed
// with rddim_diags, arrows traced with KWL_DEBUG, the value reset, and a dimension's basic
// tolerance box and dual brackets taken as graphics of their roles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr int kAll[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
constexpr int kTexts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
constexpr int kArrows[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};
constexpr int kLinesArcs[NX_ANN_MASK_SIZE] = {1, 1, 0, 0};
// X along the model's Y, Y along its Z, Z along its X.
constexpr double kTurned[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};

UF_DRF_object_s end_of(tag_t object, int modifier)
{
    UF_DRF_object_s r;
    r.object_tag = object;
    r.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    r.object_assoc_modifier = modifier;
    return r;
}

class Annotation_Walk : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }
    // A horizontal dimension of a 10 long line, its text at (5, 8, 3).
    tag_t horizontal()
    {
        const tag_t l = line(0, 0, 0, 10, 0, 0);
        UF_DRF_object_s a = end_of(l, NX_DRF_END_FIRST), b = end_of(l, NX_DRF_END_LAST);
        UF_DRF_text_s text;
        double origin[3] = {5, 8, 3};
        tag_t dim = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
        return dim;
    }
    // A note of two texts, "FIRST" at (10, 20, 3) and "SECOND" at (10, 10, 3), in a part of its
    // own made the display and work part.
    tag_t note()
    {
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"ann\" units=1 tolerance=0.01 modified=0 next_id=3 objects=1\n"
            "note id=2\n"
            "note_text of=@2 type=1 font=0 origin=10,20,3 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"FIRST\" angle=0\n"
            "note_text of=@2 type=1 font=0 origin=10,10,3 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"SECOND\" angle=0\n";
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("ann.prt").c_str(), &part, &message),
            0)
            << message;
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        EXPECT_EQ(UF_ASSEM_set_work_part(part), 0);
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &n), 0);
        return n;
    }
    // The walk with the session's preferences; the value it leaves.
    double walk(tag_t tag, int mode, const int mask[NX_ANN_MASK_SIZE])
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        EXPECT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        double value = 7;
        dr_ug_dim2_origin(tag, mode, record_, mask, mpi, mpr, &value);
        return value;
    }
    std::string chars(int text) const
    {
        std::string s;
        const GCO_Dim2_Subtext* sub = record_->text[text]->stxt[0];
        for (int i = 0; i < sub->string->nchars; ++i)
            s += static_cast<char>(sub->string->gco_chars[i]);
        return s;
    }

    GCO_Dimension2* record_ = nullptr;
};

// A 2D dimension: in drawing display its texts keep their own depth; in modelling display they
// take the dimension's origin's, which is (0, 0, 0) still when NX cannot give it. (NX gives no
// drafting origin here, so that the dimension at depth 3 is not taken for a 3D one.)
TEST_F(Annotation_Walk, A2dDimensionsTextsKeepTheirDepthInDrawingDisplayOnly)
{
    const tag_t dim = horizontal();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_origin=ifail:947004@1+"), 0);
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
    EXPECT_EQ(walk(dim, NX_DIM2_MODE_DIMENSION, kTexts), 10) << "the value text's number";
    ASSERT_EQ(record_->ntext, 1);
    EXPECT_EQ(record_->text[0]->origin.z, 3);

    free_dimension2(&record_);
    record_ = create_dimension2(0);
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_dim_info=ifail:947004@1"), 0);
    const std::string log = messages([&] { walk(dim, NX_DIM2_MODE_DIMENSION, kTexts); });
    EXPECT_TRUE(has(log, "ERROR : UF_DRF_ask_dim_info - ")) << log;
    ASSERT_EQ(record_->ntext, 1);
    EXPECT_EQ(record_->text[0]->origin.z, 0);

    // No display state: nothing known, the texts keep their depth.
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_display_state=ifail:947004@1"), 0);
    const std::string failed = messages([&] { walk(dim, NX_DIM2_MODE_DIMENSION, kTexts); });
    EXPECT_TRUE(has(failed, "ERROR : UF_DRAW_ask_display_state - ")) << failed;
    ASSERT_EQ(record_->ntext, 1);
    EXPECT_EQ(record_->text[0]->origin.z, 3);
}

// Any other annotation: its texts take the depth of its plane origin, (10, 20, 3) turned.
TEST_F(Annotation_Walk, AnAnnotationsTextsTakeThePlaneOriginsDepth)
{
    const tag_t n = note();
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(kTurned, &m), 0);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(n, m), 0);
    EXPECT_EQ(walk(n, NX_DIM2_MODE_ANNOTATION, kTexts), 0) << "reset, no value text";
    ASSERT_EQ(record_->ntext, 2);
    EXPECT_EQ(record_->text[0]->origin.z, 10);
    EXPECT_EQ(record_->text[1]->origin.z, 10);

    // Read as a dimension, an origin off its plane (z 3) is a 3D one: the plane origin too.
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    walk(n, NX_DIM2_MODE_DIMENSION, kTexts);
    ASSERT_EQ(record_->ntext, 2);
    EXPECT_EQ(record_->text[1]->origin.z, 10);
}

// Two text components: the first text entry takes component 0's strings, the second 1's.
TEST_F(Annotation_Walk, TextComponentsAreTakenInTheWalksOrder)
{
    const tag_t n = note();
    walk(n, NX_DIM2_MODE_ANNOTATION, kTexts);
    ASSERT_EQ(record_->ntext, 2);
    EXPECT_EQ(chars(0), "FIRST");
    EXPECT_EQ(chars(1), "SECOND");
}

TEST_F(Annotation_Walk, AnExceptionOnTheWayIsWrittenAndNxsLinesAreRead)
{
    const tag_t n = note();
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::Annotations::AnnotationManager::CreateComponentData=ifail:947004@1"),
              0);
    const std::string log = messages([&] { walk(n, NX_DIM2_MODE_ANNOTATION, kTexts); });
    EXPECT_TRUE(has(log, "NXException thrown in get_annotation_text_component_data")) << log;
    ASSERT_EQ(record_->ntext, 2);
    EXPECT_EQ(chars(0), "FIRST") << "read from NX";
    EXPECT_EQ(chars(1), "SECOND");
}

TEST_F(Annotation_Walk, TheDiagnosticsListEachEntry)
{
    const tag_t n = note();
    addin_options.run.rddim_diags = 1;
    const std::string log = messages([&] { walk(n, NX_DIM2_MODE_ANNOTATION, kAll); });
    EXPECT_TRUE(has(log, "Dimension " + std::to_string(n) + " Part 0 Type 3 Modifier 1 Nsegs 1\n"))
        << log;
    EXPECT_TRUE(has(log, ".............Origin X = 10, Y = 20, Z = 3, Angle = 0\n")) << log;
    EXPECT_TRUE(has(log, "............. Part 1 Type 3 Modifier 1 Nsegs 1\n")) << log;
    addin_options.run.rddim_diags = 0;
    const std::string quiet = messages([&] { walk(n, NX_DIM2_MODE_ANNOTATION, kAll); });
    EXPECT_FALSE(has(quiet, " Part 0 ")) << quiet;
}

TEST_F(Annotation_Walk, LinesArcsAndArrowsGoToTheirReadersArrowsTracedWithKwlDebug)
{
    const tag_t dim = horizontal();
    walk(dim, NX_DIM2_MODE_DIMENSION, kAll);
    EXPECT_GT(record_->ngraphics, 2);
    EXPECT_EQ(record_->nsymbols, 2);
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    nx_reader_environment.debug = true;
    // The 2D dimension's own origin, as NX gives no drafting origin (see above).
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_origin=ifail:947004@1+"), 0);
    const std::string log = messages([&] { walk(dim, NX_DIM2_MODE_DIMENSION, kArrows); });
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(record_->nsymbols, 2);
    EXPECT_TRUE(has(log, "<INFO> - Arrow inst 1 - type = ")) << log;
    EXPECT_TRUE(has(log, "<INFO> - Arrow inst 2 - type = ")) << log;
    EXPECT_TRUE(has(log, "<INFO> - origin = (")) << log;
    EXPECT_TRUE(has(log, "<INFO> - height ")) << log;
    EXPECT_TRUE(has(log, "<INFO> ; display state = '1'")) << log;
    dr_ug_dim2_origin(dim, NX_DIM2_MODE_DIMENSION, nullptr, kAll, nullptr, nullptr, nullptr);
    dr_ug_dim2_origin(dim, NX_DIM2_MODE_DIMENSION, record_, nullptr, nullptr, nullptr, nullptr);
}

// The frames round a dimension's texts are lines of the walk like any: four of the basic
// tolerance box's role, six of the dual brackets', after the dimension's own lines.
TEST_F(Annotation_Walk, ADimensionsBasicBoxAndDualBracketsBecomeGraphicsOfTheirRoles)
{
    // Dimension texts of size 2, aspect 0.5: a blank spans 1 x 2.
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
    const double text[4] = {2, 0.5, 0, 1};
    std::copy_n(text, 4, mpr + NX_DIM_TEXT_SIZE_REAL);
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    const tag_t dim = horizontal();
    walk(dim, NX_DIM2_MODE_DIMENSION, kLinesArcs);
    const int own = record_->ngraphics;
    ASSERT_GT(own, 0);
    free_dimension2(&record_);
    record_ = create_dimension2(0);

    Nx_Dimension_Text_Spec value, dual;
    value.type = NX_DIM_TEXT_VALUE;
    value.origin[0] = 10, value.origin[1] = 20;
    value.lines = {" "};
    dual.origin[0] = 0, dual.origin[1] = 0;
    dual.lines = {" "};
    ASSERT_EQ(nx_set_dimension_texts(dim, {value, dual},
                                     NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS),
              0);
    walk(dim, NX_DIM2_MODE_DIMENSION, kLinesArcs);
    ASSERT_EQ(record_->ngraphics, own + 10);
    for (int i = own; i < own + 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record_->graphics[i]->type,
                  i < own + 4 ? DIM2_ROLE_BASIC_TOL : DIM2_ROLE_DUAL_BRACKET);
        EXPECT_EQ(record_->graphics[i]->sub_type, DIM2_GEOM_LINE);
    }
    // The box's bottom 0.5 below the value blank (10..11 x 20..22), its ends 0.5 outside.
    const auto& bottom = record_->graphics[own]->dim_graphics.dim_line;
    EXPECT_DOUBLE_EQ(bottom.start.x, 9.5);
    EXPECT_DOUBLE_EQ(bottom.start.y, 19.5);
    EXPECT_DOUBLE_EQ(bottom.end.x, 11.5);
    EXPECT_DOUBLE_EQ(bottom.end.y, 19.5);
}

} // namespace
