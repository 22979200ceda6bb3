// Section lines: a dimension2 of kind 22 by NX's kind, a graphic per segment in its curve's look,
// a term symbol per arrow at the end it points from and listed both ways, the section views it
// makes marked on their view slots, its curves handed back; NX failures logged, the read going on.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/drawings/drawings.h"
#include "nx/read/drawings/section_lines.h"
#include "nx/read/drawings/view_dependent_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Fills the type and the two end points of a straight segment and leaves colour, font, width and
// the arc flag as the spec has them by default. The type defaults to a cut segment; tests that
// expect a term symbol pass UF_DRAW_sxseg_arrow.
Nx_Section_Segment_Spec line_segment(double x0, double y0, double x1, double y1,
                                     int type = UF_DRAW_sxseg_cut)
{
    Nx_Section_Segment_Spec s;
    s.type = type;
    s.start[0] = x0;
    s.start[1] = y0;
    s.end[0] = x1;
    s.end[1] = y1;
    return s;
}

// Sets up a metric sheet with three placed views. A test builds a section line in NX with
// section_line() and turns it into a record with read(). The member count and list are not reset
// between reads, so a test that checks them after several reads has to clear both first.
class NxSectionLine : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // Cleared here so that a failed status seen by a test comes from its own read and not from
        // an earlier one.
        run_status.read_status = 0;
        UF_DRAW_info_s sheet;
        sheet.size_state = NX_DRAW_SIZE_METRIC;
        sheet.size.metric_size_code = 3;
        sheet.drawing_scale = 1.0;
        sheet.units = NX_DRAW_UNITS_METRIC;
        sheet.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
        ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &sheet, &drawing_), 0);
        // The three views have fixed roles: section lines name parent_ as their parent and
        // section_ as the view they make, while other_ is in no section line and serves as the
        // control that must stay unmarked.
        parent_ = member("Top", 100);
        section_ = member("Front", 300);
        other_ = member("Right", 500);
    }

    // Finds a model view by name and places it on the drawing at height 100. The tag returned is
    // that of the placed view, not of the model view, and it is the one the section line and the
    // view slots refer to. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    tag_t member(const char* model_view, double x)
    {
        tag_t view = NULL_TAG, placed = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(model_view, &view), 0);
        UF_DRAW_view_info_s info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double at[2] = {x, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(drawing_, view, at, &info, &placed), 0);
        return placed;
    }

    // Creates a new section line on the fixture's drawing at each call. The spec only points at
    // the caller's segments, which is fine for a braced list in the call, since that temporary
    // lives until the full expression ends. The arrow direction defaults to (1, 0).
    tag_t section_line(int kind, const std::vector<Nx_Section_Segment_Spec>& segments,
                       double dx = 1, double dy = 0)
    {
        Nx_Section_Line_Spec spec;
        spec.drawing = drawing_;
        spec.kind = kind;
        spec.arrow_direction[0] = dx;
        spec.arrow_direction[1] = dy;
        spec.parent_view = parent_;
        spec.section_views = &section_;
        spec.section_view_count = 1;
        spec.segments = segments.data();
        spec.segment_count = static_cast<int>(segments.size());
        // Length 5 and angle 30 are the source of the expected symbol sizes: half of 30 degrees is
        // 15, and 2 x 5 x tan(15 degrees) is about 2.68.
        spec.display.arrow_length = 5;
        spec.display.arrow_angle = 30;
        spec.display.arrow_style = style_;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_section_line(&spec, &tag), 0);
        return tag;
    }

    // A view slot of the tag, plain.
    int add_view(Model& m, tag_t view)
    {
        GCO_View* v = create_view(-1);
        EXPECT_NE(v, nullptr);
        // The tag is what tells these slots apart, as the views are otherwise created alike, so
        // marking the right one depends on it.
        return m.add(GCO_VIEW, v, GCO_REALM_MODEL, 0, static_cast<int>(view));
    }

    // The section line read into the next slot of the model (its header made as the caller does).
    const GCO_Dimension2* read(tag_t sxline, Model& m, std::string* log = nullptr)
    {
        // The slot is taken at the moment of reading, after whatever the test has already added.
        // Views that should be marked must therefore be added before this call, because the reader
        // leaves slots after the section line's own alone.
        const int id = m.add(GCO_DIMENSION2, nullptr);
        int status = -1;
        const std::string said = messages(
            [&] { status = RD_section_line_UG(sxline, m.slots(), id, &member_count_, &members_); });
        // Zero is expected even when a test injects an NX fault: the reader reports such failures
        // through the log and run_status, not through its return value.
        EXPECT_EQ(status, 0) << said;
        if (log != nullptr) *log = said;
        return m.record<GCO_Dimension2>(id);
    }

    tag_t drawing_ = NULL_TAG, parent_ = NULL_TAG, section_ = NULL_TAG, other_ = NULL_TAG;
    int style_ = UF_DRAW_sxline_arrow_closed;
    int member_count_ = 0;
    std::vector<tag_t> members_;
};

TEST_F(NxSectionLine, EachKindGivesItsVariant)
{
    struct Case {
        int kind, sub_type;
    };
    // One plain cut segment is enough for each kind, because the variant comes from the kind NX
    // reports and not from the number or shape of the segments.
    const Case cases[] = {{UF_DRAW_simple_sxline, 1},
                          {UF_DRAW_stepped_sxline, 2},
                          {UF_DRAW_half_sxline, 3},
                          {UF_DRAW_revolved_sxline, 4}};
    for (const Case& c : cases) {
        Model m;
        const GCO_Dimension2* d = read(section_line(c.kind, {line_segment(0, 0, 10, 0)}), m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dim_type, 22) << c.kind;
        EXPECT_EQ(d->sub_type, c.sub_type) << c.kind;
        EXPECT_EQ(d->ngraphics, 1) << c.kind;
    }
}

// Arrow direction (1, 0): a = pi. The first arrow's segment runs along it (s = pi): at its end;
// the last runs against it (s = 0): at its start. diam = 2 x 5 x tan(15 degrees).
TEST_F(NxSectionLine, ASteppedLineOfThreeSegmentsAndTwoArrows)
{
    Model m;
    // The last segment is stored from x = 20 back to x = 10, so its direction is (-1, 0) against
    // the arrow's (1, 0) and its arrow goes to the start, (20, 10). The first runs with the arrow,
    // so its symbol goes to the end, (10, 0).
    const tag_t sxline =
        section_line(UF_DRAW_stepped_sxline, {line_segment(0, 0, 10, 0, UF_DRAW_sxseg_arrow),
                                              line_segment(10, 0, 10, 10, UF_DRAW_sxseg_bend),
                                              line_segment(20, 10, 10, 10, UF_DRAW_sxseg_arrow)});
    const GCO_Dimension2* d = read(sxline, m);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ngraphics, 3);
    ASSERT_EQ(d->nsymbols, 2);
    const Dim2_Line first = d->graphics[0]->dim_graphics.dim_line;
    EXPECT_EQ(first.start.x, 0);
    EXPECT_EQ(first.end.x, 10);
    const Dim2_Line bend = d->graphics[1]->dim_graphics.dim_line;
    EXPECT_EQ(bend.end.y, 10);
    struct Expected {
        int graphic, location;
        double x, y;
    };
    // Symbols and graphics are numbered separately: the bend has no arrow, so symbol 1 belongs to
    // graphic 2. Location 1 means the segment's start and 2 its end.
    const Expected arrows[] = {{0, 2, 10, 0}, {2, 1, 20, 10}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const GCO_Dim2_Term_Symbol* s = d->term_symbols[k];
        const GCO_Dim2_Graphics* g = d->graphics[arrows[k].graphic];
        EXPECT_EQ(s->type, 1);
        EXPECT_EQ(s->sub_type, 2) << "closed";
        // The link is checked from both sides: the symbol holds the index of its graphic, and the
        // graphic's own list holds the index of the symbol. Changing the numbering of one without
        // the other breaks the pair.
        EXPECT_EQ(s->assoc_graphics, arrows[k].graphic);
        ASSERT_EQ(g->nsymbols, 1);
        EXPECT_EQ(g->term_symbols[0], k);
        EXPECT_EQ(s->location, arrows[k].location);
        EXPECT_EQ(s->position.x, arrows[k].x);
        EXPECT_EQ(s->position.y, arrows[k].y);
        EXPECT_EQ(s->visible, 'y');
        EXPECT_EQ(s->length, 5);
        EXPECT_NEAR(s->diam, 10 * std::tan(std::numbers::pi / 12), 1e-12);
        // This angle is in degrees, and it is the same for both symbols because it follows the
        // arrow direction, not the direction of the segment the arrow sits on.
        EXPECT_NEAR(s->angle, 180, 1e-12);
        EXPECT_EQ(s->symbol_in, 0);
        EXPECT_EQ(s->colour, g->colour);
        EXPECT_EQ(s->int_colour, g->colour);
        EXPECT_EQ(s->line_width, -1.0);
        EXPECT_EQ(s->ngraphics, 0);
    }
    EXPECT_EQ(d->graphics[1]->nsymbols, 0);
    // The curves, in segment order, go back to the caller.
    ASSERT_EQ(member_count_, 3);
    ASSERT_EQ(members_.size(), 3u);
    for (const GCO_Dim2_Graphics* g : {d->graphics[0], d->graphics[1], d->graphics[2]}) {
        EXPECT_EQ(g->type, -1);
        // Sub type 0 is a line; an arc segment gives 1.
        EXPECT_EQ(g->sub_type, 0);
        EXPECT_EQ(g->visible, 'y');
        EXPECT_EQ(g->line_width, -1.0);
    }
    int type = 0;
    tag_t curve = NULL_TAG;
    tag_t* segments = nullptr;
    int count = 0, views = 0;
    tag_t parent = NULL_TAG, *sxviews = nullptr;
    double direction[3];
    // NX is asked again for the segments, so the expected order of the curves comes from the
    // section line itself and not from the reader under test.
    ASSERT_EQ(
        UF_DRAW_ask_stepped_sxline(sxline, direction, &parent, &views, &sxviews, &count, &segments),
        0);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(UF_DRAW_ask_sxline_sxseg(segments[i], &type, &curve), 0);
        EXPECT_EQ(members_[i], curve) << i;
    }
    // The lists returned by the ask call belong to the caller and are released with UF_free.
    UF_free(segments);
    UF_free(sxviews);
}

// Within 0.1 radians of the arrow's direction the arrow sits at the end, else at the start.
TEST_F(NxSectionLine, TheArrowSitsAtTheEndOnlyWhenItPointsAlongTheSegment)
{
    struct Case {
        double dx, dy;
        int location;
    };
    // Direction (1, tan t) makes an angle t with a segment along x, so 0.09 falls just inside the
    // 0.1 limit and 0.11 just outside. The negative value checks that the other side of the
    // segment is treated alike.
    const double near = std::tan(0.09), far = std::tan(0.11);
    const Case cases[] = {{1, near, 2}, {1, -near, 2}, {1, far, 1}, {-1, 0, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        Model m;
        const GCO_Dimension2* d =
            read(section_line(UF_DRAW_simple_sxline,
                              {line_segment(0, 0, 10, 0, UF_DRAW_sxseg_arrow)}, c.dx, c.dy),
                 m);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->nsymbols, 1);
        EXPECT_EQ(d->term_symbols[0]->location, c.location) << c.dx << "," << c.dy;
        EXPECT_EQ(d->term_symbols[0]->position.x, c.location == 2 ? 10 : 0);
    }
}

TEST_F(NxSectionLine, ArrowStylesGiveTheirVariants)
{
    const int styles[][2] = {{UF_DRAW_sxline_arrow_closed, 2},
                             {UF_DRAW_sxline_arrow_open, 1},
                             {UF_DRAW_sxline_arrow_filled, 3}};
    for (const auto& s : styles) {
        // section_line() copies style_ into the spec, so it has to be set before the call. The
        // change stays within this test, since each test runs on a new fixture object.
        style_ = s[0];
        Model m;
        const GCO_Dimension2* d = read(
            section_line(UF_DRAW_simple_sxline, {line_segment(0, 0, 10, 0, UF_DRAW_sxseg_arrow)}),
            m);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->nsymbols, 1);
        EXPECT_EQ(d->term_symbols[0]->sub_type, s[1]) << s[0];
    }
}

TEST_F(NxSectionLine, AnArcKeepsNxsAnglesAndSegmentsTakeTheirCurvesLook)
{
    Nx_Section_Segment_Spec arc;
    arc.arc = true;
    arc.centre[0] = 3;
    arc.centre[1] = 4;
    arc.radius = 5;
    // The angles are compared exactly further down, so a conversion on the way, such as to
    // degrees, would show. This differs from the arrow symbol's angle, which is stored in degrees.
    arc.start_angle = 0.5;
    arc.end_angle = 2.0;
    arc.colour = 186;
    arc.font = 2;
    arc.width = 2;
    struct Look {
        int font, width, line_font, density;
    };
    // Each row gives NX font and width, then the expected font and density. Font 7 is kept while 8
    // becomes 1; widths 0 and 1 both give density 1, and width 2 gives 2.
    const Look looks[] = {{7, 1, 7, 1}, {8, 2, 1, 2}, {1, 0, 1, 1}};
    std::vector<Nx_Section_Segment_Spec> segments = {arc};
    for (const Look& l : looks) {
        Nx_Section_Segment_Spec s = line_segment(0, 0, 1, 0);
        s.font = l.font;
        s.width = l.width;
        segments.push_back(s);
    }
    Model m;
    const GCO_Dimension2* d = read(section_line(UF_DRAW_simple_sxline, segments), m);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ngraphics, 4);
    const GCO_Dim2_Graphics* g = d->graphics[0];
    EXPECT_EQ(g->sub_type, 1);
    EXPECT_EQ(g->dim_graphics.dim_arc.origin.x, 3);
    EXPECT_EQ(g->dim_graphics.dim_arc.origin.y, 4);
    EXPECT_EQ(g->dim_graphics.dim_arc.radius, 5);
    EXPECT_EQ(g->dim_graphics.dim_arc.start_angle, 0.5);
    EXPECT_EQ(g->dim_graphics.dim_arc.end_angle, 2.0);
    EXPECT_EQ(g->colour, ug_colour_to_rgb(186));
    EXPECT_EQ(g->line_font, 2);
    EXPECT_EQ(g->line_density, 2);
    // The arc is graphic 0, so the look at index i belongs to graphic i + 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d->graphics[i + 1]->line_font, looks[i].line_font) << i;
        EXPECT_EQ(d->graphics[i + 1]->line_density, looks[i].density) << i;
    }
}

TEST_F(NxSectionLine, ABlankedSegmentCurveIsAHiddenGraphic)
{
    const tag_t sxline = section_line(UF_DRAW_simple_sxline,
                                      {line_segment(0, 0, 10, 0), line_segment(10, 0, 20, 0)});
    // This first read only serves to learn the curve tags: they come back in segment order, so
    // members_[1] is the curve of the second segment. The same section line is then read into a
    // new model once that curve is blanked.
    Model first;
    read(sxline, first);
    ASSERT_EQ(members_.size(), 2u);
    ASSERT_EQ(UF_OBJ_set_blank_status(members_[1], UF_OBJ_BLANKED), 0);
    Model m;
    const GCO_Dimension2* d = read(sxline, m);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ngraphics, 2);
    EXPECT_EQ(d->graphics[0]->visible, 'y');
    EXPECT_EQ(d->graphics[1]->visible, 'n');
}

// A segment whose curve NX cannot say the type of is neither a line nor an arc: left out, said.
TEST_F(NxSectionLine, ASegmentOfAnotherCurveTypeIsLeftOut)
{
    const tag_t sxline = section_line(UF_DRAW_simple_sxline,
                                      {line_segment(0, 0, 10, 0), line_segment(10, 0, 20, 0)});
    const std::string fault =
        "UF_OBJ_ask_type_and_subtype=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    // Faults are armed after the section line is built, so that they strike the reader's calls and
    // not those of the set-up.
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    Model m;
    std::string log;
    const GCO_Dimension2* d = read(sxline, m, &log);
    // Cleared before the first ASSERT, which would leave the test at once and carry any fault
    // still armed into the tests that follow.
    nx_clear_faults();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ngraphics, 1);
    EXPECT_TRUE(has(log, "Error unrecognised segment type in Section Line Data\n")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(member_count_, 2) << "its curve is a member all the same";
}

TEST_F(NxSectionLine, TheSectionViewsItMakesAreMarkedOthersUnchanged)
{
    Model m;
    // The three views go in ahead of the section line, which puts them in the range of slots the
    // reader looks through.
    const int parent = add_view(m, parent_);
    const int section = add_view(m, section_);
    const int other = add_view(m, other_);
    const tag_t sxline = section_line(UF_DRAW_simple_sxline, {line_segment(0, 0, 10, 0)});
    read(sxline, m);
    const GCO_View* v = m.record<GCO_View>(section);
    EXPECT_EQ(v->view_type, 1);
    EXPECT_EQ(v->parent_view, static_cast<int32_t>(parent_));
    EXPECT_EQ(v->section_line, static_cast<int32_t>(sxline));
    // A view added after the read shows the values an untouched slot has, so the comparison does
    // not depend on what create_view happens to put there.
    const GCO_View plain = *m.record<GCO_View>(add_view(m, other_));
    for (int id : {parent, other}) {
        EXPECT_EQ(m.record<GCO_View>(id)->view_type, plain.view_type) << id;
        EXPECT_EQ(m.record<GCO_View>(id)->parent_view, plain.parent_view) << id;
        EXPECT_EQ(m.record<GCO_View>(id)->section_line, plain.section_line) << id;
    }
    // A view slot past the section line's own is not its to mark.
    Model late;
    // The slot is added by hand because read() takes its slot and reads at once, leaving no chance
    // to place a view after it.
    const int own = late.add(GCO_DIMENSION2, nullptr);
    const int after = add_view(late, section_);
    int count = 0;
    std::vector<tag_t> members;
    ASSERT_EQ(RD_section_line_UG(sxline, late.slots(), own, &count, &members), 0);
    EXPECT_EQ(late.record<GCO_View>(after)->view_type, plain.view_type);
}

TEST_F(NxSectionLine, NxFailuresAreLoggedAndTheReadGoesOn)
{
    const std::string bad = std::to_string(NX_status_bad_value);
    struct Case {
        std::string fault;
        std::string line;
        int graphics;
        int members;
    };
    // The number after @ is the call that fails, counted from 1, so @2 on the segment query is
    // reported as segment 1. A failed display query costs no segment; a failed type or data query
    // leaves none. When only the line data fails, the curve is already known, so there are 2
    // members but 1 graphic.
    const Case cases[] = {
        {"UF_DRAW_ask_sxline_display=ifail:" + bad + "@1",
         "Error " + bad + " in asking Section Line Display\n", 2, 2},
        {"UF_DRAW_ask_sxline_type=ifail:" + bad + "@1",
         "Error Section Line Type 0 not recognised \n", 0, 0},
        {"UF_DRAW_ask_simple_sxline=ifail:" + bad + "@1",
         "Error " + bad + " in getting Section Line Data\n", 0, 0},
        {"UF_DRAW_ask_sxline_sxseg=ifail:" + bad + "@2",
         "Error " + bad + " in getting segment 1 Section Line Data\n", 1, 1},
        {"UF_CURVE_ask_line_data=ifail:" + bad + "@1",
         "Error " + bad + " in getting segment 0 Section Line Curve\n", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const tag_t sxline = section_line(UF_DRAW_simple_sxline,
                                          {line_segment(0, 0, 10, 0), line_segment(10, 0, 20, 0)});
        // Both are emptied for each case, as otherwise the members of the previous case would be
        // counted again.
        members_.clear();
        member_count_ = 0;
        ASSERT_EQ(nx_inject_faults(c.fault.c_str()), 0);
        run_status.read_status = 0;
        Model m;
        std::string log;
        const GCO_Dimension2* d = read(sxline, m, &log);
        nx_clear_faults();
        ASSERT_NE(d, nullptr);
        // Holds even for the case where the type query fails: the record is marked as a section
        // line although its variant could not be found.
        EXPECT_EQ(d->dim_type, 22);
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << "a line not read whole";
        EXPECT_EQ(d->ngraphics, c.graphics);
        EXPECT_EQ(member_count_, c.members);
        EXPECT_EQ(static_cast<int>(members_.size()), c.members);
    }
}

// Through the view-dependent object reader: a dimension2 of the view, its curves added to the
// caller's section line members.
TEST_F(NxSectionLine, AViewsSectionLineIsReadIntoADimension2OfTheView)
{
    const tag_t sxline = section_line(UF_DRAW_simple_sxline, {line_segment(0, 0, 10, 0)});
    Model m;
    int count = 0;
    std::vector<tag_t> members;
    View_Dependent_Place place;
    place.view = static_cast<int>(parent_);
    place.view_name = "TOP@1";
    // The place only points at the caller's count and list, so the members found in reading one
    // object are added there and can build up over several.
    place.section_line_count = &count;
    place.section_lines = &members;
    int next = 0;
    EXPECT_EQ(read_view_dependent_object_ug(sxline, &next, &m.block, place), 0);
    // The reader moves next past the slots it used; the test carries that value into the block
    // before looking at the slot or reading another object.
    m.block.num_ents = next;
    ASSERT_EQ(next, 1);
    const GCO_Data& s = m.slot(0);
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(s.header->realm, 'v');
    EXPECT_EQ(s.he_id, static_cast<int32_t>(sxline));
    ASSERT_NE(s.entity, nullptr);
    EXPECT_EQ(static_cast<const GCO_Dimension2*>(s.entity)->dim_type, 22);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(members.size(), 1u);
    // A place without a members list (a pattern part's objects) reads it all the same.
    View_Dependent_Place bare;
    bare.view = static_cast<int>(parent_);
    // The same section line read a second time takes a second slot: this reader does not look for
    // an earlier copy.
    EXPECT_EQ(read_view_dependent_object_ug(sxline, &next, &m.block, bare), 0);
    m.block.num_ents = next;
    EXPECT_EQ(next, 2);
}

} // namespace

namespace {

// A drawing read whole: the section line in its parent view (listed there as a section line and
// again as a visible object) becomes one dimension2, and the view it makes, read after the parent
// view's objects, is marked all the same.
TEST_F(NxSectionLine, ADrawingsSectionViewIsMarkedWhateverTheOrderOfItsViews)
{
    // The tag is not passed to the reader here; the section line has to be found through the
    // drawing's views.
    const tag_t sxline = section_line(UF_DRAW_simple_sxline, {line_segment(0, 0, 10, 0)});
    Model m(64);
    int next = 0;
    std::string log;
    log = messages([&] { EXPECT_EQ(read_drawing_ug(drawing_, "SHEET1", &m.block, &next), 0); });
    m.block.num_ents = next;
    int lines = 0, marked = 0;
    for (int id = 0; id < next; ++id) {
        const GCO_Data& s = m.slot(id);
        if (s.header == nullptr || s.entity == nullptr) continue;
        if (s.header->entity_type == GCO_DIMENSION2 &&
            static_cast<const GCO_Dimension2*>(s.entity)->dim_type == 22)
            ++lines;
        if (s.header->entity_type != GCO_VIEW) continue;
        const auto* v = static_cast<const GCO_View*>(s.entity);
        // Only the view made by the section line may carry the mark; the other views read from the
        // sheet, the parent among them, must keep view type 0.
        if (s.he_id == static_cast<int32_t>(section_)) {
            ++marked;
            EXPECT_EQ(v->view_type, 1) << log;
            EXPECT_EQ(v->parent_view, static_cast<int32_t>(parent_));
            EXPECT_EQ(v->section_line, static_cast<int32_t>(sxline));
        } else {
            EXPECT_EQ(v->view_type, 0) << s.he_id;
        }
    }
    EXPECT_EQ(lines, 1) << log;
    // Without this count the test would pass even if the section view had not been read, since the
    // checks in the loop would then not run.
    EXPECT_EQ(marked, 1) << log;
}

} // namespace
