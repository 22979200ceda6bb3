// The stroked dimension reader: the kind kept in the picture number by NX's type (a type outside
// the table reported, the read going on), strokes in the dimension text pen, the alignment
// position written back, NX failures (the information query, the texts, nothing drawn), a
// dimension of loose pieces read for its lines without information or text, reference
// dimensions in parentheses, the readable text in reading order, the logs of the debug
// variables, and missing slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/pen_graphics.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/nx/read/pmi/stroking/flipped_views.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/store/store_allocations.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr int kSlots = 16;
constexpr int kGreen = 3, kGreenRgb = 0x00FF00; // the dimension text colour
constexpr int kThin = 3;                        // the dimension text density
constexpr double kHeight = 3.5;                 // the dimension text size
constexpr int kStatus = 947004;                 // a failure NX is scripted to answer

struct Text {
    int type;
    double x, y;
    std::vector<std::string> lines;
};

class Dim_Stroke : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        const double green[3] = {0, 1, 0};
        ASSERT_EQ(UF_DISP_set_color(kGreen, NX_COLOR_MODEL_RGB, "Green", green), 0);
        nx_reader_state.initial_capacity = kSlots;
        run_status = Run_Status{0, 0};
        slot_ = model_.add(GCO_DIMENSION2, nullptr);
        // The session's preferences, which every dimension made copies.
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        mpi[DRF_DIMENSION_TEXT.integer_base + DRF_KIND_COLOUR] = kGreen;
        mpi[DRF_DIMENSION_TEXT.integer_base + DRF_KIND_DENSITY] = kThin;
        mpr[DRF_DIMENSION_TEXT.real_base + DRF_KIND_SIZE] = kHeight;
        // The appended texts alike.
        for (int k = 0; k < NX_TEXT_PREFERENCE_VALUES; ++k)
            mpr[DRF_APPENDED_TEXT.real_base + k] = mpr[DRF_DIMENSION_TEXT.real_base + k];
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    }
    void TearDown() override
    {
        nx_clear_faults();
        run_status = Run_Status{0, 0};
        Reader_Filter_Test::TearDown();
    }

    // A PMI dimension of the NX type, with the texts given (none: it has none).
    tag_t pmi(int type, const std::vector<Text>& texts = {}, int frames = 0)
    {
        tag_t dim = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, type, &dim), 0);
        if (texts.empty()) return dim;
        std::vector<Nx_Dimension_Text_Spec> specs;
        for (const Text& t : texts) {
            Nx_Dimension_Text_Spec s;
            s.type = t.type;
            s.origin[0] = t.x;
            s.origin[1] = t.y;
            s.lines = t.lines;
            specs.push_back(s);
        }
        EXPECT_EQ(nx_set_dimension_texts(dim, specs, frames), 0);
        return dim;
    }
    tag_t valued(int type, const std::string& value = "12")
    {
        return pmi(type, {{NX_DIM_TEXT_VALUE, 0, 0, {value}}});
    }
    // A dimension of loose pieces: two lines and an arrow, no text.
    tag_t assorted()
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&texts);
        int segments[2] = {1, 1};
        double line[8] = {0, 0, 5, 0, 0, 2, 5, 2};
        lines.count = 2;
        lines.segments = segments;
        lines.data = line;
        int types[1] = {NX_ARROWHEAD_CLOSED};
        double arrow[NX_ASSORT_ARROW_VALUES] = {5, 0, 0};
        arrows.count = 1;
        arrows.types = types;
        arrows.data = arrow;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &t), 0);
        return t;
    }
    void set_object_preference(tag_t dim, int at, int value, int real_at = -1, double real = 0)
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        // A PMI dimension without data has none of its own until set: the session's then.
        if (UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter) != 0) {
            ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        }
        mpi[at] = value;
        if (real_at >= 0) mpr[real_at] = real;
        ASSERT_EQ(UF_DRF_set_object_preferences(dim, mpi, mpr, radius, diameter), 0);
    }
    int object_preference(tag_t dim, int at)
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        EXPECT_EQ(UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter), 0);
        return mpi[at];
    }

    // The reader on the fixture's slot (a record of an earlier read freed first); the journal
    // of the read kept.
    int read(tag_t tag, int subtype, std::string* log = nullptr)
    {
        GCO_Data& s = model_.slot(slot_);
        if (s.entity != nullptr) free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        gco_id_ = slot_;
        nx_journal_clear();
        int result = 0;
        const std::string text = messages([&] {
            result = nx_pmi_readers.dimension2_stroke(tag, subtype, model_.slots(), &gco_id_);
        });
        journal_ = nx_journal_text();
        if (log != nullptr) *log = text;
        return result;
    }
    GCO_Dimension2* record() { return model_.record<GCO_Dimension2>(slot_); }
    int count_graphics(int type)
    {
        int n = 0;
        for (int k = 0; record() != nullptr && k < record()->ngraphics; ++k)
            n += record()->graphics[k]->type == type;
        return n;
    }
    std::string unicode()
    {
        char* text = nullptr;
        if (get_pmi_polyline_unicode_attribute(model_.slots(), slot_, &text) != 0) return "<none>";
        std::string s = text;
        std::free(text);
        return s;
    }
    // The lines each UF_DRF_render_text call of the last read was given, call by call.
    std::vector<std::vector<std::string>> rendered() const
    {
        std::vector<std::vector<std::string>> out;
        for (size_t at = journal_.find("UF_DRF_render_text("); at != std::string::npos;
             at = journal_.find("UF_DRF_render_text(", at + 1)) {
            const std::string call = journal_.substr(at, journal_.find('\n', at) - at);
            out.emplace_back();
            for (size_t q = call.find("line=\""); q != std::string::npos;
                 q = call.find("line=\"", q + 1)) {
                std::string text;
                size_t k = q + 6;
                for (; k < call.size() && call[k] != '"'; ++k) {
                    if (call[k] == '\\') ++k;
                    text += call[k];
                }
                out.back().push_back(text);
                q = k;
            }
        }
        return out;
    }

    quillon_test::Model model_{kSlots};
    int slot_ = 0;
    int gco_id_ = 0;
    std::string journal_;
};

// ---- kinds

TEST_F(Dim_Stroke, TheKindByNxTypeIsKeptInThePictureNumber)
{
    const struct {
        int nx_type, dim_type, picture_number;
    } cases[] = {
        {UF_dim_horizontal_subtype, 0, 0},
        {UF_dim_vertical_subtype, 0, 1},
        {UF_dim_parallel_subtype, 0, 5},
        {UF_dim_cylindrical_subtype, 1, 106},
        {UF_dim_perpendicular_subtype, 0, 5},
        {UF_dim_angular_minor_subtype, 2, 199},
        {UF_dim_angular_major_subtype, 2, 199},
        {UF_dim_arc_length_subtype, 3, 299},
        {UF_dim_radius_subtype, 1, 102},
        {UF_dim_diameter_subtype, 1, 103},
        {UF_dim_hole_subtype, 1, 104},
        {UF_dim_concentric_circle_subtype, 1, 105},
        {UF_dim_ordinate_horiz_subtype, 8, 800},
        {UF_dim_ordinate_vert_subtype, 8, 801},
        {16, 4, 399},
        {17, -1, -101},
        {UF_dim_ordinate_origin_subtype, 8, 802},
        {20, 6, 599},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nx_type);
        const tag_t dim = valued(c.nx_type);
        std::string log;
        ASSERT_EQ(read(dim, c.nx_type, &log), 0) << log;
        ASSERT_NE(record(), nullptr);
        EXPECT_EQ(record()->record_type, 37);
        EXPECT_EQ(record()->dim_type, c.dim_type);
        EXPECT_EQ(record()->sub_type, DIM2_SUB_RENDERED);
        EXPECT_EQ(record()->picture_number, c.picture_number);
        EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
        EXPECT_FALSE(has(log, "Cannot set type/subtype")) << log;
    }
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Dim_Stroke, ATypeOutsideTheTableIsReportedAndTheReadGoesOn)
{
    for (const int type : {19, 21}) {
        SCOPED_TRACE(type);
        run_status = Run_Status{0, 0};
        const tag_t dim = valued(type);
        std::string log;
        ASSERT_EQ(read(dim, type, &log), 0);
        EXPECT_TRUE(has(log, "Error - Dimension Cannot set type/subtype for tag " +
                                 std::to_string(dim) + "\n"))
            << log;
        EXPECT_EQ(run_status.read_status, 1);
        ASSERT_NE(record(), nullptr);
        EXPECT_EQ(record()->dim_type, -1);
        EXPECT_EQ(record()->sub_type, DIM2_SUB_RENDERED);
        EXPECT_EQ(record()->picture_number, -101);
        EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
    }
}

// ---- the pen and the preferences

TEST_F(Dim_Stroke, StrokesInTheDimensionTextPenTheSiteWrittenBackTopLeft)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    set_object_preference(dim, DRF_I_ENTITY_SITE, 5);
    set_object_preference(dim, DRF_I_TEXT_ORIENTATION, DRF_TEXT_ALIGNED);
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0);
    ASSERT_GT(record()->ngraphics, 0);
    for (int k = 0; k < record()->ngraphics; ++k) {
        const GCO_Dim2_Graphics& g = *record()->graphics[k];
        EXPECT_EQ(g.type, DIM2_ROLE_RENDER_TEXT) << k;
        EXPECT_EQ(g.colour, kGreenRgb) << k;
        EXPECT_EQ(g.line_font, 1) << k;
        EXPECT_EQ(g.line_density, kThin) << k;
        EXPECT_EQ(g.line_width, -1.0) << k;
        EXPECT_EQ(g.visible, 'y') << k;
    }
    EXPECT_TRUE(has(log, "INFO : Entity site - alignment position is 'Mid Center'\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Text Orient 'Aligned'\n")) << log;
    EXPECT_TRUE(has(log, "INFO : base_angle = 0.000000, text_height = 3.500000")) << log;
    // Written back as the first position, and left so.
    EXPECT_EQ(object_preference(dim, DRF_I_ENTITY_SITE), 1);
    EXPECT_TRUE(has(journal_, "UF_DRF_set_object_preferences(")) << journal_;
}

TEST_F(Dim_Stroke, WithoutItsPreferencesTheDefaultsAndPenOneHoldAndNothingIsWritten)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    set_object_preference(dim, DRF_I_ENTITY_SITE, 5);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1"), 0);
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0) << log;
    ASSERT_GT(record()->ngraphics, 0);
    for (int k = 0; k < record()->ngraphics; ++k) {
        EXPECT_EQ(record()->graphics[k]->colour, ug_colour_to_rgb(1)) << k;
        EXPECT_EQ(record()->graphics[k]->line_density, 1) << k;
    }
    EXPECT_TRUE(has(log, "text_height = 1.000000")) << log;
    EXPECT_FALSE(has(journal_, "UF_DRF_set_object_preferences(")) << journal_;
    EXPECT_EQ(object_preference(dim, DRF_I_ENTITY_SITE), 5);
}

// ---- failures

TEST_F(Dim_Stroke, AFailedInformationQueryStoresNothingAndAnswersNxsCode)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_dim_info=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(read(dim, UF_dim_vertical_subtype, &log), kStatus);
    EXPECT_TRUE(
        has(log, "Error 947004 asking dimension information for tag " + std::to_string(dim) + "\n"))
        << log;
    EXPECT_EQ(record(), nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// A dimension of loose pieces is read for its lines and arrow without its information or
// without text.
TEST_F(Dim_Stroke, ADimensionOfLoosePiecesKeepsItsLinesAndArrowWithoutInformationOrText)
{
    const char* faults[] = {"", "UF_DRF_ask_dim_info=ifail:947004@1",
                            "UF_DRF_ask_draft_aid_text_info=ifail:947004@1+"};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        const tag_t dim = assorted();
        ASSERT_EQ(nx_inject_faults(fault), 0);
        std::string log;
        ASSERT_EQ(read(dim, UF_dim_assorted_parts_subtype, &log), 0) << log;
        ASSERT_NE(record(), nullptr);
        EXPECT_EQ(record()->dim_type, DIM2_KIND_ASSORTED_PARTS);
        EXPECT_EQ(record()->picture_number, 1599);
        int lines = 0;
        for (int k = 0; k < record()->ngraphics; ++k)
            lines += record()->graphics[k]->sub_type == DIM2_GEOM_LINE &&
                     record()->graphics[k]->type != DIM2_ROLE_RENDER_TEXT;
        EXPECT_GE(lines, 2) << log;
        EXPECT_FALSE(has(log, "Error")) << log;
        nx_clear_faults();
    }
}

TEST_F(Dim_Stroke, WithoutTextOrStrokesNothingIsStoredAndOneAnswered)
{
    // No text at all: reported, then nothing drawn.
    const tag_t dim = pmi(UF_dim_vertical_subtype);
    addin_options.view.pmi_attr = 1;
    ASSERT_EQ(add_pmi_unicode_text_attribute(model_.slots(), slot_, "DIM\\wold"), 0);
    std::string log;
    EXPECT_EQ(read(dim, UF_dim_vertical_subtype, &log), 1);
    const std::string d = std::to_string(dim);
    EXPECT_TRUE(
        has(log, "Error - No text info read from dim (tag " + d + ", subtype = 2) for rendering\n"))
        << log;
    EXPECT_TRUE(has(log, "please check output - continuing with graphic data (lines/arrows/etc)\n"))
        << log;
    EXPECT_TRUE(has(log, "No render info returned\n")) << log;
    EXPECT_EQ(record(), nullptr);
    // The slot's attributes are dropped with the PMI attributes setting.
    EXPECT_EQ(model_.slot(slot_).attributes, nullptr);
    EXPECT_EQ(unicode(), "<none>");

    // Texts NX cannot give.
    const tag_t other = valued(UF_dim_vertical_subtype);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_draft_aid_text_info=ifail:947004@1+"), 0);
    EXPECT_EQ(read(other, UF_dim_vertical_subtype, &log), 1);
    EXPECT_TRUE(has(log, "Error - Unable to read text info from dim (tag " + std::to_string(other) +
                             ", subtype 2) for rendering\n"))
        << log;
    EXPECT_EQ(record(), nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Dim_Stroke, MemoryThatRunsOutStoresNothing)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    int result = 0;
    std::string log = messages([&] {
        gco_id_ = slot_;
        result = quillon_test::with_store_allocations(0, [&] {
            return RD_dimension2_stroke_UG(dim, UF_dim_vertical_subtype, model_.slots(), &gco_id_);
        });
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "ERROR : no memory for the record of dimension tag")) << log;
    EXPECT_EQ(record(), nullptr);
    // NX gives no memory for the line array, then for the line: the text is not stroked, and
    // with nothing else drawn nothing is stored.
    for (const int call : {1, 2}) {
        SCOPED_TRACE(call);
        const std::string fault =
            "UF_allocate_memory=ifail:" + std::to_string(NX_status_no_memory) + "@" +
            std::to_string(call);
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        EXPECT_EQ(read(dim, UF_dim_vertical_subtype, &log), 1);
        nx_clear_faults();
        EXPECT_TRUE(has(log, "ERROR : no memory for the lines of text 0 of tag")) << log;
        EXPECT_TRUE(has(log, "No render info returned\n")) << log;
        EXPECT_EQ(nx_allocated_count(), 0u);
    }
}

// The PMI pcurves setting runs the component check (its answer unused); the record is stored.
TEST_F(Dim_Stroke, ThePcurvesSettingChecksTheComponents)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    for (const int pcurves : {0, 1}) {
        addin_options.view.pmi_pcurves = pcurves;
        ASSERT_EQ(read(dim, UF_dim_vertical_subtype), 0);
        EXPECT_EQ(has(journal_, "CreateComponentData"), pcurves == 1) << journal_;
        EXPECT_NE(record(), nullptr);
        EXPECT_EQ(gco_id_, slot_);
    }
}

TEST_F(Dim_Stroke, MissingSlotsAreRefused)
{
    int counter = 0;
    std::string log = messages([&] {
        EXPECT_EQ(RD_dimension2_stroke_UG(valued(1), 1, nullptr, &counter), -1);
        EXPECT_EQ(RD_dimension2_stroke_UG(valued(1), 1, model_.slots(), nullptr), -1);
    });
    EXPECT_TRUE(has(log, "ERROR : RD_dimension2_stroke_UG given no slot")) << log;
}

// ---- reference dimensions

TEST_F(Dim_Stroke, AReferenceDimensionsValueIsStrokedInParentheses)
{
    const struct {
        const char* name;
        int subtype, type;
        std::string line;
        bool reference;
        int tolerance_type;
        std::string stroked;
    } cases[] = {
        {"vertical value", UF_dim_vertical_subtype, NX_DIM_TEXT_VALUE, "12", true, 0, "(12)"},
        {"already enclosed", UF_dim_horizontal_subtype, NX_DIM_TEXT_VALUE, "(12)", true, 0, "(12)"},
        {"opened only", UF_dim_parallel_subtype, NX_DIM_TEXT_VALUE, "(12", true, 0, "(12)"},
        {"perpendicular", UF_dim_perpendicular_subtype, NX_DIM_TEXT_VALUE, "12", true, 0, "(12)"},
        {"tolerance type 13", UF_dim_vertical_subtype, NX_DIM_TEXT_VALUE, "12", false,
         NX_TOLERANCE_TYPE_REFERENCE, "(12)"},
        {"not a reference", UF_dim_vertical_subtype, NX_DIM_TEXT_VALUE, "12", false, 0, "12"},
        {"a diameter's value", UF_dim_diameter_subtype, NX_DIM_TEXT_VALUE, "12", true, 0, "12"},
        {"a diameter's prefix", UF_dim_diameter_subtype, NX_DIM_TEXT_PREFIX, "2X", true, 0, "(2X)"},
        {"an appended text", UF_dim_vertical_subtype, NX_DIM_TEXT_APPENDED, "TYP", true, 0, "TYP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t dim = pmi(c.subtype, {{c.type, 0, 0, {c.line}}});
        Nx_Pmi_Dimension_Data data;
        data.reference = c.reference;
        data.tolerance_type = c.tolerance_type;
        ASSERT_EQ(nx_set_pmi_dimension_data(dim, data), 0);
        std::string log;
        ASSERT_EQ(read(dim, c.subtype, &log), 0) << log;
        const auto calls = rendered();
        bool found = false;
        for (const auto& lines : calls)
            found = found || (lines.size() == 1 && lines[0] == c.stroked);
        EXPECT_TRUE(found) << journal_;
        EXPECT_EQ(has(log, "INFO : Dim is a referenceDiameter type\n"),
                  c.reference || c.tolerance_type != 0)
            << log;
    }
}

// ---- the readable text

TEST_F(Dim_Stroke, TheReadableTextLabelsTextsInReadingOrder)
{
    // NX lists the appended text first, the dual text before the value on their row.
    const std::vector<Text> texts = {{NX_DIM_TEXT_APPENDED, 0, 0, {"TYP"}},
                                     {NX_DIM_TEXT_DUAL, 8, 10, {"0.47"}},
                                     {NX_DIM_TEXT_VALUE, 0, 10, {"12"}}};
    const tag_t dim = pmi(UF_dim_vertical_subtype, texts);
    addin_options.view.pmi_attr = 1;
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0) << log;
    EXPECT_EQ(unicode(), "DIM\\w12 0.47\\x\\nTXT\\wTYP");
    const std::vector<std::vector<std::string>> order = {{"12"}, {"0.47"}, {"TYP"}};
    EXPECT_EQ(rendered(), order) << journal_;
    EXPECT_TRUE(has(log, "INFO : Re-ordering text in y-order\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Re-ordering text in x-order\n")) << log;
    EXPECT_TRUE(has(log, "\nINFO : processing tag " + std::to_string(dim) +
                             " (sub_type 2) in RD_dimension_stroke_UG\n"))
        << log;

    // Without the setting NX's order is the rendering order, and no text is written.
    addin_options.view.pmi_attr = 0;
    if (model_.slot(slot_).attributes != nullptr) free_attributes(&model_.slot(slot_).attributes);
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0);
    const std::vector<std::vector<std::string>> nx_order = {{"TYP"}, {"0.47"}, {"12"}};
    EXPECT_EQ(rendered(), nx_order) << journal_;
    EXPECT_EQ(unicode(), "<none>");
}

TEST_F(Dim_Stroke, ARepeatedLabelIsDroppedAFrameCodeLabelsAFrame)
{
    addin_options.view.pmi_attr = 1;
    const struct {
        const char* name;
        std::vector<Text> texts;
        std::string expected;
    } cases[] = {
        // Two appended texts on a row: the second's label dropped, a blank in its place.
        {"two appended",
         {{NX_DIM_TEXT_VALUE, 0, 10, {"12"}},
          {NX_DIM_TEXT_APPENDED, 0, 0, {"A"}},
          {NX_DIM_TEXT_APPENDED_AFTER, 6, 0, {"B"}}},
         "DIM\\w12\\x\\nTXT\\wA B"},
        // A frame code makes the appended text a frame's; on the value's row no row mark.
        {"frame",
         {{NX_DIM_TEXT_VALUE, 0, 0, {"12"}}, {NX_DIM_TEXT_APPENDED_AFTER, 9, 0, {"<&90>X"}}},
         "DIM\\w12\\xFCF\\w"},
        // A prefix first is labelled as the dimension; the value after it repeats the label.
        {"prefix first",
         {{NX_DIM_TEXT_PREFIX, 0, 0, {"2X"}}, {NX_DIM_TEXT_VALUE, 6, 0, {"12"}}},
         "DIM\\w2X 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t dim = pmi(UF_dim_vertical_subtype, c.texts);
        std::string log;
        ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0) << log;
        const std::string text = unicode();
        EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << text;
    }
}

// A single text is never re-ordered; the earlier readable text is logged and replaced.
TEST_F(Dim_Stroke, AnEarlierReadableTextIsLoggedAndReplaced)
{
    addin_options.view.pmi_attr = 1;
    ASSERT_EQ(add_pmi_unicode_text_attribute(model_.slots(), slot_, "DIM\\wold"), 0);
    std::string log;
    ASSERT_EQ(read(valued(UF_dim_vertical_subtype), UF_dim_vertical_subtype, &log), 0);
    EXPECT_TRUE(has(log, "INFO : Dim has unicode attr 'DIM\\wold'\n")) << log;
    EXPECT_EQ(unicode(), "DIM\\w12");
    EXPECT_FALSE(has(log, "Re-ordering")) << log;
}

// ---- logs

TEST_F(Dim_Stroke, TheDebugVariablesLogTheTextsTheRendersAndTheirSizes)
{
    nx_reader_environment.debug = true;
    nx_reader_environment.debug_level = 6;
    nx_reader_environment.text_size_debug = true;
    nx_reader_environment.routine_tracing = true;
    const tag_t dim = valued(UF_dim_vertical_subtype, "12");
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0);
    const std::string d = std::to_string(dim);
    const std::vector<std::string> lines = {"DEBG : Begin RD_dimension2_stroke_UG\n",
                                            "INFO : Dim tag " + d + ", subtype 2\n",
                                            "INFO :   dim tag " + d + " return 1 lines of text\n",
                                            "INFO :   Text 0, num_lines of text = 1\n",
                                            "INFO :    Line 0, text = '12'\n",
                                            "INFO : Start render info >>>>\n",
                                            "DEBG : Begin UF_DRF_render_text\n",
                                            "DEBG : End UF_DRF_render_text [0]\n",
                                            "INFO : End render info >>>>\n",
                                            "INFO : Orient matrix is\n",
                                            "DEBG : End RD_dimension2_stroke_UG [0]\n"};
    for (const std::string& line : lines) EXPECT_TRUE(has(log, line)) << line << log;
    // The text's own values, then the x range of every stroke so far.
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(dim, &count, &info), 0);
    ASSERT_EQ(count, 1);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "### 12 Numchars 2 height %f aspect_ratio %f gap %f size %f width ",
                  info[0].height, info[0].aspect_ratio, info[0].gap, info[0].size);
    UF_DRF_free_text(count, &info);
    const size_t at = log.find(expected);
    ASSERT_NE(at, std::string::npos) << expected << log;
    const double width = std::atof(log.c_str() + at + std::strlen(expected));
    double xmin = 1e9, xmax = -1e9;
    for (int k = 0; k < record()->ngraphics; ++k) {
        const GCO_Dim2_Graphics& g = *record()->graphics[k];
        if (g.sub_type != DIM2_GEOM_LINE) continue;
        xmin = std::min({xmin, g.dim_graphics.dim_line.start.x, g.dim_graphics.dim_line.end.x});
        xmax = std::max({xmax, g.dim_graphics.dim_line.start.x, g.dim_graphics.dim_line.end.x});
    }
    EXPECT_NEAR(width, xmax - xmin, 1e-5) << log;
}

TEST_F(Dim_Stroke, TheDiagnosticsSettingDumpsTheRecord)
{
    addin_options.run.rddim_diags = 1;
    std::string log;
    ASSERT_EQ(read(valued(UF_dim_vertical_subtype), UF_dim_vertical_subtype, &log), 0);
    EXPECT_TRUE(has(log, "Rendered")) << log;
}

// ---- the hole callout

// The callout of a hole dimension measured as one: a diameter, a line break and a thread size
// give two lines.
Nx_Pmi_Dimension_Data callout_data(int dimension_class, int method)
{
    Nx_Pmi_Dimension_Data data;
    data.dimension_class = dimension_class;
    data.measurement_method = method;
    Nx_Hole_Callout_Feature feature;
    Nx_Hole_Callout_Parameter diameter, line_break, thread;
    diameter.type = 0;
    diameter.value = "6.6";
    line_break.type = 10;
    thread.type = 11;
    thread.value = "M6";
    feature.parameters = {diameter, line_break, thread};
    data.callout = {feature};
    return data;
}

// The render text strokes' lowest y among graphics first .. end - 1.
double lowest_y(const GCO_Dimension2& d, int first, int end)
{
    double low = 1e300;
    for (int k = first; k < end; ++k) {
        const GCO_Dim2_Graphics& g = *d.graphics[k];
        if (g.sub_type == DIM2_GEOM_LINE)
            low = std::min({low, g.dim_graphics.dim_line.start.y, g.dim_graphics.dim_line.end.y});
    }
    return low;
}

TEST_F(Dim_Stroke, AHoleCalloutIsStrokedAboveTheTextBeforeIt)
{
    const tag_t dim = pmi(UF_dim_hole_subtype, {{NX_DIM_TEXT_VALUE, 0, 0, {"12"}}});
    // Its own preferences: the text height h the raise is counted in.
    set_object_preference(dim, DRF_I_ENTITY_SITE, 1);
    ASSERT_EQ(nx_set_pmi_dimension_data(
                  dim, callout_data(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT)),
              0);
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_hole_subtype, &log), 0) << log;
    const std::vector<std::vector<std::string>> renders = {{"6.6", "M6"}, {"12"}};
    EXPECT_EQ(rendered(), renders) << journal_;
    EXPECT_TRUE(has(log, "INFO : Hole Callout Text - nlines = 2\n")) << log;
    EXPECT_TRUE(has(log, "INFO : '6.6'\n")) << log;

    // The callout alone, NX rendering it with the value text's record raised by 1.3 h a line:
    // the record's first strokes are those.
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(dim, &count, &info), 0);
    UF_DRF_draft_aid_text_info_t raised = info[0];
    raised.text = nullptr;
    raised.num_lines = 2;
    raised.origin[1] += 2.6 * kHeight;
    UF_DRF_free_text(count, &info);
    std::string l0 = "6.6", l1 = "M6";
    char* lines[] = {l0.data(), l1.data()};
    struct Alone {
        Pen_Data* pen = create_pen_data();
        GCO_Dimension2* record = create_dimension2(0);
        ~Alone()
        {
            free_pen_data(&pen);
            free_dimension2(&record);
        }
    } alone;
    ASSERT_EQ(UF_DRF_render_text(part_, dim, 2, lines, &raised, &pen_data_callbacks(), alone.pen),
              0);
    const int pen_triple[3] = {kGreen, 1, kThin};
    ASSERT_EQ(add_pen_data_to_dim2(alone.record, alone.pen, pen_triple), 0);
    const int n = alone.record->ngraphics;
    ASSERT_GT(n, 0);
    ASSERT_GT(record()->ngraphics, n);
    EXPECT_NEAR(lowest_y(*record(), 0, n), lowest_y(*alone.record, 0, n), 1e-9);
    for (int k = 0; k < n; ++k) {
        const GCO_Dim2_Graphics& got = *record()->graphics[k];
        const GCO_Dim2_Graphics& want = *alone.record->graphics[k];
        ASSERT_EQ(got.sub_type, want.sub_type) << k;
        if (got.sub_type != DIM2_GEOM_LINE) continue;
        EXPECT_NEAR(got.dim_graphics.dim_line.end.x, want.dim_graphics.dim_line.end.x, 1e-9) << k;
        EXPECT_NEAR(got.dim_graphics.dim_line.end.y, want.dim_graphics.dim_line.end.y, 1e-9) << k;
    }
    // The value's strokes after them, below.
    EXPECT_LT(lowest_y(*record(), n, record()->ngraphics), lowest_y(*record(), 0, n));
}

// Only a dimension of the four classes measured as a hole callout asks for it; a blank first
// text leaves the callout at its origin.
TEST_F(Dim_Stroke, OnlyAHoleCalloutMeasurementStrokesTheCallout)
{
    const struct {
        const char* name;
        int dimension_class, method;
        std::string value;
        bool callout;
    } cases[] = {
        {"another method", NX_PMI_DIMENSION_DIAMETER, 1, "12", false},
        {"a plain dimension", NX_PMI_DIMENSION_PLAIN, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, "12",
         false},
        {"a cylindrical one", NX_PMI_DIMENSION_CYLINDRICAL, NX_MEASUREMENT_METHOD_HOLE_CALLOUT,
         "12", true},
        {"over a blank text", NX_PMI_DIMENSION_RADIUS, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, " ",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t dim = pmi(UF_dim_diameter_subtype, {{NX_DIM_TEXT_VALUE, 0, 0, {c.value}}});
        ASSERT_EQ(nx_set_pmi_dimension_data(dim, callout_data(c.dimension_class, c.method)), 0);
        std::string log;
        ASSERT_EQ(read(dim, UF_dim_diameter_subtype, &log), 0) << log;
        const auto calls = rendered();
        ASSERT_EQ(calls.size(), c.callout ? 2u : 1u) << journal_;
        EXPECT_EQ(calls.back(), std::vector<std::string>{c.value});
        EXPECT_EQ(has(log, "Hole Callout Text"), c.callout) << log;
        if (c.value == " ") {
            // Not raised: the callout's first line's baseline at the text's origin.
            const GCO_Dimension2* d = record();
            ASSERT_GT(d->ngraphics, 0);
            EXPECT_LT(lowest_y(*d, 0, d->ngraphics), kHeight) << log;
        }
    }
}

TEST_F(Dim_Stroke, TextsThatCannotBeReadForTheCalloutStoreNothingMemoryLeavesItOut)
{
    const tag_t dim = pmi(UF_dim_hole_subtype, {{NX_DIM_TEXT_VALUE, 0, 0, {"12"}}});
    ASSERT_EQ(nx_set_pmi_dimension_data(
                  dim, callout_data(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT)),
              0);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_draft_aid_text_info=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(read(dim, UF_dim_hole_subtype, &log), 1);
    EXPECT_TRUE(has(log, "Error - Unable to read text info from dim (tag " + std::to_string(dim) +
                             ", subtype 11) for rendering\n"))
        << log;
    EXPECT_EQ(record(), nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);
    // No memory for the callout's lines: the callout is left out, the value still stroked.
    nx_clear_faults();
    const std::string fault =
        "UF_allocate_memory=ifail:" + std::to_string(NX_status_no_memory) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    ASSERT_EQ(read(dim, UF_dim_hole_subtype, &log), 0) << log;
    EXPECT_TRUE(has(log, "ERROR : no memory to stroke the hole callout of tag " +
                             std::to_string(dim) + "\n"))
        << log;
    EXPECT_EQ(rendered(), std::vector<std::vector<std::string>>{{"12"}}) << journal_;
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// ---- facing the view

namespace A = NXOpen::Annotations;

class Dim_Stroke_Views : public Dim_Stroke {
protected:
    void SetUp() override
    {
        Dim_Stroke::SetUp();
        addin_options.view.orient_pmi_in_view = 1;
        reset_pmi_flip_tolerance_log();
        views_.make();
        work_ = views_.work;
        behind_ = views_.behind;
    }
    // The dimension shown in the view that draws it flipped, as a PMI's display instance.
    void show_flipped(tag_t dim) { views_.show_flipped(dim, NX_PMI_KIND_OTHER); }
    static tag_t matrix_of(tag_t t)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
        return m;
    }
    flipped_views::Views views_;
    tag_t work_ = NULL_TAG, behind_ = NULL_TAG;
};

// Seen from behind: the dimension faces the view while it is stroked, its text box stored in the
// view as the slot's extents (its length across, its height up), its own matrix given back.
TEST_F(Dim_Stroke_Views, AFlippedDimensionFacesItsViewAndGetsItsMatrixBack)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    show_flipped(dim);
    double corner[3] = {}, length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(dim, corner, &length, &height), 0);
    const tag_t own = matrix_of(dim);
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0) << log;
    EXPECT_TRUE(has(log, "INFO : Reset dim2 orient\n")) << log;
    EXPECT_EQ(matrix_of(dim), own);
    double box[GCO_DIM_EXTENTS_VALUES] = {};
    ASSERT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 1) << log;
    EXPECT_NEAR(box[2] - box[0], length, 1e-9);
    EXPECT_NEAR(box[5] - box[1], height, 1e-9);
    EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);

    // Not a display instance or without the setting: not turned, no extents.
    addin_options.view.orient_pmi_in_view = 0;
    if (model_.slot(slot_).attributes != nullptr) free_attributes(&model_.slot(slot_).attributes);
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0);
    EXPECT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 0);
    EXPECT_FALSE(has(log, "INFO : Reset dim2 orient\n")) << log;
}

// Facing its view, a dimension's texts are laid out again in NX's order: not put in reading order
// for the readable text.
TEST_F(Dim_Stroke_Views, AReorientedDimensionKeepsNxsTextOrder)
{
    addin_options.view.pmi_attr = 1;
    const tag_t dim = pmi(UF_dim_vertical_subtype, {{NX_DIM_TEXT_APPENDED, 0, 0, {"TYP"}},
                                                    {NX_DIM_TEXT_DUAL, 8, 10, {"0.47"}},
                                                    {NX_DIM_TEXT_VALUE, 0, 10, {"12"}}});
    show_flipped(dim);
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0) << log;
    const std::vector<std::vector<std::string>> nx_order = {{"TYP"}, {"0.47"}, {"12"}};
    EXPECT_EQ(rendered(), nx_order) << journal_;
    EXPECT_FALSE(has(log, "Re-ordering text in y-order")) << log;
    EXPECT_EQ(unicode().substr(0, 8), "TXT\\wTYP") << unicode();
}

// A read that fails after the dimension took the view-facing matrix gives its own back.
TEST_F(Dim_Stroke_Views, AFailureAfterFacingTheViewGivesTheMatrixBack)
{
    const tag_t dim = valued(UF_dim_vertical_subtype);
    show_flipped(dim);
    const tag_t own = matrix_of(dim);
    // The stage reads the texts first; the reader's own read fails.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_draft_aid_text_info=ifail:947004@2"), 0);
    std::string log;
    EXPECT_EQ(read(dim, UF_dim_vertical_subtype, &log), 1);
    EXPECT_TRUE(has(log, "Error - Unable to read text info from dim")) << log;
    EXPECT_TRUE(has(log, "INFO : Reset dim2 orient\n")) << log;
    EXPECT_EQ(matrix_of(dim), own);
    EXPECT_EQ(record(), nullptr);
}

// With the text angle used, a dimension at 30 degrees is checked again with its base angle and
// its strokes turned back by it at the end (the record dumped before, with the diagnostics).
TEST_F(Dim_Stroke_Views, TheBaseAngleTurnsTheStrokesBack)
{
    addin_options.view.use_pmi_text_angle = 1;
    addin_options.run.rddim_diags = 1;
    const tag_t dim = valued(UF_dim_vertical_subtype);
    set_object_preference(dim, DRF_I_ENTITY_SITE, 1, DRF_R_TEXT_ANGLE, 30);
    show_flipped(dim);
    const tag_t own = matrix_of(dim);
    std::string log;
    ASSERT_EQ(read(dim, UF_dim_vertical_subtype, &log), 0) << log;
    EXPECT_TRUE(has(log, "INFO : Re-checking PMI orient in view(s) for base_angle 0.523599\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : dim2 BEFORE graphics rotate (ang = 0.523599)\n")) << log;
    EXPECT_EQ(matrix_of(dim), own);
    EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
}

// The part reader's fuzz seed of stroked dimensions loads and each reads as the fuzz target reads
// it (facing the views, readable texts): the reference dimension shown flipped in view "B", with
// its dual text, basic box and brackets, at a base angle of 30 degrees, faces the view and keeps
// its matrix; the hole dimension strokes its two callout lines before its value.
TEST_F(Dim_Stroke, TheStrokedDimensionSeedReads)
{
    UF_PART_close_all();
    const std::string seed =
        std::string(QUILLON_FIXTURES) + "/fuzz/nx_read_part_fuzz/stroked_dimensions.prt";
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    ASSERT_EQ(UF_PART_open(seed.c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    addin_options.view.orient_pmi_in_view = 1;
    addin_options.view.pmi_attr = 1;
    std::vector<tag_t> dims;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &t) == 0 && t != NULL_TAG;)
        dims.push_back(t);
    ASSERT_EQ(dims.size(), 2u);
    // The reference dimension, seen from behind.
    tag_t own = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(dims[0], &own), 0);
    std::string log;
    ASSERT_EQ(read(dims[0], UF_dim_vertical_subtype, &log), 0) << log;
    tag_t after = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(dims[0], &after), 0);
    EXPECT_EQ(after, own);
    double box[GCO_DIM_EXTENTS_VALUES] = {};
    EXPECT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 1) << log;
    EXPECT_EQ(count_graphics(DIM2_ROLE_BASIC_TOL), 4) << log;
    EXPECT_EQ(count_graphics(DIM2_ROLE_DUAL_BRACKET), 6) << log;
    EXPECT_EQ(unicode().substr(0, 8), "DIM\\w(12") << unicode();
    // The hole dimension.
    if (model_.slot(slot_).attributes != nullptr) free_attributes(&model_.slot(slot_).attributes);
    ASSERT_EQ(read(dims[1], UF_dim_hole_subtype, &log), 0) << log;
    const std::vector<std::vector<std::string>> renders = {{"6.6", "M6"}, {"12"}};
    EXPECT_EQ(rendered(), renders) << journal_;
}

} // namespace
