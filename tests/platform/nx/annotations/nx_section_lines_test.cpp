// Section lines of a drawing: made by the fixture in their parent view, read back by the call of
// their kind segment by segment, the section views they make, refusals making nothing, view
// dependence, deletion with their segments and curves, journal lines and injected faults; saved
// and reopened in another process, damaged records refused.
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using record_edits::expect_refused;
using record_edits::line_of;
using record_edits::replaced;

// Both sheets used in these tests, SH1 and SH2, are made from this: a custom size of 210 by 297 in
// metric units at scale 1. The size state has to be custom for the two custom_size numbers to
// apply.
UF_DRAW_info_t sheet_info()
{
    UF_DRAW_info_t info;
    info.size_state = NX_DRAW_SIZE_CUSTOM;
    info.size.custom_size[0] = 210;
    info.size.custom_size[1] = 297;
    info.drawing_scale = 1;
    info.units = NX_DRAW_UNITS_METRIC;
    info.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
    return info;
}

// Only x and y are set. Colour, font and width keep the defaults of the spec, which the
// descriptions below show as colour 1, font 1 and width 0.
Nx_Section_Segment_Spec line_segment(int type, double x0, double y0, double x1, double y1)
{
    Nx_Section_Segment_Spec s;
    s.type = type;
    s.start[0] = x0, s.start[1] = y0;
    s.end[0] = x1, s.end[1] = y1;
    return s;
}

// An arc is always made as a bend here, shown as type 3 in the descriptions. The arc flag makes
// the centre, radius and angles count in place of the end points; the angles are in radians, so 0
// to 3.14 is about half a circle.
Nx_Section_Segment_Spec arc_segment(double cx, double cy, double r, double a0, double a1)
{
    Nx_Section_Segment_Spec s;
    s.type = UF_DRAW_sxseg_bend;
    s.arc = true;
    s.centre[0] = cx, s.centre[1] = cy;
    s.radius = r;
    s.start_angle = a0, s.end_angle = a1;
    return s;
}

// What one segment's call and its curve's give, on one line.
std::string describe_segment(tag_t segment)
{
    std::ostringstream out;
    int type = 0;
    tag_t curve = NULL_TAG;
    // This is the only status that decides the result; a tag that is no segment ends here, before
    // the curve is used.
    if (UF_DRAW_ask_sxline_sxseg(segment, &type, &curve) != 0) return "no segment";
    int curve_type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(curve, &curve_type, &subtype);
    UF_OBJ_disp_props_t props;
    // The colour, font and width given for a segment are read from its curve, so the text also
    // shows that they were passed on to it.
    UF_OBJ_ask_display_properties(curve, &props);
    out << "type " << type << " colour " << props.color << " font " << props.font << " width "
        << props.line_width;
    // The two branches read different structs, so the type decides which call may be made; a curve
    // of any other type adds nothing to the text. Only x and y are written out.
    if (curve_type == UF_line_type) {
        UF_CURVE_line_t l;
        UF_CURVE_ask_line_data(curve, &l);
        out << " line " << l.start_point[0] << "," << l.start_point[1] << " " << l.end_point[0]
            << "," << l.end_point[1];
    } else if (curve_type == UF_circle_type) {
        UF_CURVE_arc_t a;
        UF_CURVE_ask_arc_data(curve, &a);
        out << " arc " << a.arc_center[0] << "," << a.arc_center[1] << " r " << a.radius << " "
            << a.start_angle << ".." << a.end_angle;
    }
    return out.str();
}

// The section line as its kind's call gives it, with its display and segments.
std::string describe_line(tag_t sxline)
{
    using Ask = int (*)(tag_t, double[3], tag_t*, int*, tag_t**, int*, tag_t**);
    // The table is indexed by kind - 1, so its order must stay simple, stepped, revolved, half,
    // which are the kinds 1 to 4.
    const Ask by_kind[] = {UF_DRAW_ask_simple_sxline, UF_DRAW_ask_stepped_sxline,
                           UF_DRAW_ask_revolved_sxline, UF_DRAW_ask_half_sxline};
    int kind = 0;
    // The range check protects the table lookup below: a kind of 0 or 5 would read outside the
    // four entries.
    if (UF_DRAW_ask_sxline_type(sxline, &kind) != 0 || kind < 1 || kind > 4) return "no kind";
    UF_DRAW_sxline_display_s display;
    UF_DRAW_ask_sxline_display(sxline, &display);
    double arrow[3] = {};
    tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
    int view_count = 0, segment_count = 0;
    // The generic call works because the four functions share one signature. Anything but 0
    // returns before the parent, views and segments are used, as they are filled only on success.
    if (by_kind[kind - 1](sxline, arrow, &parent, &view_count, &views, &segment_count, &segments) !=
        0)
        return "refused";
    // Zeroed first, so that the name prints as empty text if the call writes nothing.
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    UF_OBJ_ask_name(parent, name);
    std::ostringstream out;
    out << "kind " << kind << " arrow " << arrow[0] << "," << arrow[1] << " parent " << name
        << " display " << display.arrow_length << "," << display.arrow_angle << ","
        << display.arrow_style << " views";
    for (int i = 0; i < view_count; ++i) {
        char view[UF_OBJ_NAME_BUFSIZE] = {};
        UF_OBJ_ask_name(views[i], view);
        out << " " << view;
    }
    // Each segment goes on a line of its own, indented by two spaces, in the order the call
    // answers them; the expected texts depend on this layout.
    for (int i = 0; i < segment_count; ++i) out << "\n  " << describe_segment(segments[i]);
    // Both arrays belong to the caller once the call has succeeded. The tags in them are no longer
    // needed, because the text has been built.
    UF_free(views);
    UF_free(segments);
    return out.str();
}

// Every section line of the part, in creation order.
std::string describe_lines(tag_t part)
{
    // Each line ends in a newline, and a part without section lines gives an empty text, which the
    // refusal test uses as proof that nothing was made.
    std::string text;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_section_line_type, &t) == 0 && t != NULL_TAG)
        text += describe_line(t) + "\n";
    return text;
}

// SetUp leaves one drawing, SH1, with three placed views. The order in which they are made is part
// of the expected results: it gives the names FRONT@1, SXA@2 and SXB@3 and the record ids that the
// damage test edits.
class Nx_Section_Lines : public Nx_Test {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since new_part belongs to that class. The ASSERT_
        // below keeps the test body from running without a drawing.
        Nx_Test::SetUp();
        part_ = new_part("sx.prt");
        UF_DRAW_info_t info = sheet_info();
        ASSERT_EQ(UF_DRAW_create_drawing("SH1", &info, &drawing_), 0);
        parent_ = member("FRONT");
        section_a_ = member("SXA");
        section_b_ = member("SXB");
    }

    // A member view on SH1 of a new model view of the name.
    tag_t member(const char* name)
    {
        // Two objects come into being for each name: a model view, and the member view that
        // placing it on the drawing creates. Only the second is returned, because a section line
        // takes member views and refuses model views.
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG, placed = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(drawing_, view, reference, &info, &placed), 0);
        return placed;
    }

    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        EXPECT_EQ(UF_OBJ_ask_name(object, name), 0);
        return name;
    }

    // The returned spec does not own its lists. It points into the two vectors passed in, so they
    // must stay alive and must not be resized until the spec has been used.
    Nx_Section_Line_Spec spec(int kind, const std::vector<Nx_Section_Segment_Spec>& segments,
                              const std::vector<tag_t>& views)
    {
        Nx_Section_Line_Spec s;
        s.drawing = drawing_;
        s.kind = kind;
        // The arrow points down the sheet; the third component keeps its default and shows up as 0
        // in the journal and in the saved record.
        s.arrow_direction[0] = 0, s.arrow_direction[1] = -1;
        s.parent_view = parent_;
        s.section_views = views.data();
        s.section_view_count = static_cast<int>(views.size());
        s.segments = segments.data();
        s.segment_count = static_cast<int>(segments.size());
        // Length 5, angle 30 and the filled style appear as "display 5,30,3" in the descriptions,
        // and as "display=5,30 style=3" in the file.
        s.display.arrow_length = 5;
        s.display.arrow_angle = 30;
        s.display.arrow_style = UF_DRAW_sxline_arrow_filled;
        return s;
    }

    // A stepped line of three segments (arrow, cut, arrow) making SXA and SXB, its second
    // segment in colour 5, font 2, width 2.
    tag_t stepped_line()
    {
        // Each segment starts where the one before it ends: 0,0 to 10,0, then up to 10,20, then on
        // to 30,20.
        std::vector<Nx_Section_Segment_Spec> segments = {
            line_segment(UF_DRAW_sxseg_arrow, 0, 0, 10, 0),
            line_segment(UF_DRAW_sxseg_cut, 10, 0, 10, 20),
            line_segment(UF_DRAW_sxseg_arrow, 10, 20, 30, 20)};
        // Only the middle segment gets its own display, so a mix-up between segments, or a value
        // applied to the whole line, would show in the description.
        segments[1].colour = 5, segments[1].font = 2, segments[1].width = 2;
        const std::vector<tag_t> views = {section_a_, section_b_};
        const Nx_Section_Line_Spec s = spec(UF_DRAW_stepped_sxline, segments, views);
        tag_t line = NULL_TAG;
        EXPECT_EQ(nx_create_section_line(&s, &line), 0);
        return line;
    }

    // The tags are kept in the order in which the cycle gives them, since one test expects the
    // section line first and its curves after it.
    std::vector<tag_t> dependents_of(tag_t view)
    {
        std::vector<tag_t> seen;
        tag_t t = NULL_TAG;
        while (UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_DEPENDENT, &t) == 0 && t != NULL_TAG)
            seen.push_back(t);
        return seen;
    }

    tag_t part_ = NULL_TAG, drawing_ = NULL_TAG;
    tag_t parent_ = NULL_TAG, section_a_ = NULL_TAG, section_b_ = NULL_TAG;
};

// This is the text describe_line gives for stepped_line(). It has no newline at its end, which
// describe_lines adds, so whoever joins it with other lines must supply one.
constexpr const char* stepped_description = "kind 2 arrow 0,-1 parent FRONT@1 display 5,30,3 "
                                            "views SXA@2 SXB@3\n"
                                            "  type 1 colour 1 font 1 width 0 line 0,0 10,0\n"
                                            "  type 2 colour 5 font 2 width 2 line 10,0 10,20\n"
                                            "  type 1 colour 1 font 1 width 0 line 10,20 30,20";

TEST_F(Nx_Section_Lines, EachKindIsReadBackByItsOwnCallSegmentBySegment)
{
    EXPECT_EQ(describe_line(stepped_line()), stepped_description);
    struct Case {
        int kind;
        const char* expected;
    };
    // The three kinds get the same segments and the same view, so the expected texts differ only
    // in the kind number at the front.
    const Case cases[] = {
        {UF_DRAW_simple_sxline, "kind 1 arrow 0,-1 parent FRONT@1 display 5,30,3 views SXA@2\n"
                                "  type 1 colour 1 font 1 width 0 line 0,0 10,0\n"
                                "  type 3 colour 1 font 1 width 0 arc 5,5 r 2.5 0..3.14"},
        {UF_DRAW_revolved_sxline, "kind 3 arrow 0,-1 parent FRONT@1 display 5,30,3 views SXA@2\n"
                                  "  type 1 colour 1 font 1 width 0 line 0,0 10,0\n"
                                  "  type 3 colour 1 font 1 width 0 arc 5,5 r 2.5 0..3.14"},
        {UF_DRAW_half_sxline, "kind 4 arrow 0,-1 parent FRONT@1 display 5,30,3 views SXA@2\n"
                              "  type 1 colour 1 font 1 width 0 line 0,0 10,0\n"
                              "  type 3 colour 1 font 1 width 0 arc 5,5 r 2.5 0..3.14"},
    };
    // These vectors are declared outside the loop because each spec only points into them.
    const std::vector<Nx_Section_Segment_Spec> segments = {
        line_segment(UF_DRAW_sxseg_arrow, 0, 0, 10, 0), arc_segment(5, 5, 2.5, 0, 3.14)};
    const std::vector<tag_t> views = {section_a_};
    for (const Case& c : cases) {
        const Nx_Section_Line_Spec s = spec(c.kind, segments, views);
        tag_t line = NULL_TAG;
        ASSERT_EQ(nx_create_section_line(&s, &line), 0) << c.kind;
        EXPECT_EQ(describe_line(line), c.expected);
        // Every other kind's call refuses it, handing nothing out.
        using Ask = int (*)(tag_t, double[3], tag_t*, int*, tag_t**, int*, tag_t**);
        const Ask by_kind[] = {UF_DRAW_ask_simple_sxline, UF_DRAW_ask_stepped_sxline,
                               UF_DRAW_ask_revolved_sxline, UF_DRAW_ask_half_sxline};
        // For each case three calls are tried. A line of kind 1, for example, is asked as 2, 3 and
        // 4, and each must refuse it with wrong_type and leave the views pointer null.
        for (int other = 1; other <= 4; ++other) {
            if (other == c.kind) continue;
            double arrow[3];
            tag_t parent = NULL_TAG, *sxviews = nullptr, *sxsegments = nullptr;
            int nv = 0, ns = 0;
            EXPECT_EQ(by_kind[other - 1](line, arrow, &parent, &nv, &sxviews, &ns, &sxsegments),
                      NX_status_wrong_type)
                << c.kind << " asked as " << other;
            EXPECT_EQ(sxviews, nullptr);
        }
    }
}

TEST_F(Nx_Section_Lines, TheViewsItMakesAreSectionViewsAndItDependsOnItsParentView)
{
    const tag_t line = stepped_line();
    for (const auto& [view, expected] : std::vector<std::pair<tag_t, logical>>{
             {section_a_, 1}, {section_b_, 1}, {parent_, 0}, {member("OTHER"), 0}}) {
        // 7 is neither of the two possible answers, so an answer that was not written is noticed.
        logical is = 7;
        ASSERT_EQ(UF_DRAW_is_sxview(view, &is), 0);
        EXPECT_EQ(is, expected) << name_of(view);
    }
    // The line and its three curves are the parent view's dependents; nothing on the sheet.
    const std::vector<tag_t> dependents = dependents_of(parent_);
    // One section line and three curves make 4. The segments have tags too but are not among the
    // dependents of the view.
    ASSERT_EQ(dependents.size(), 4u);
    EXPECT_EQ(dependents[0], line);
    // The loop starts at 1 because entry 0 is the section line itself; the rest must all be line
    // curves, as the stepped line has no arc.
    for (std::size_t i = 1; i < dependents.size(); ++i) {
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(dependents[i], &type, &subtype), 0);
        EXPECT_EQ(type, UF_line_type);
    }
    // This is the view of the drawing itself, as opposed to the member views placed on it; the
    // section line must not depend on it.
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(drawing_, &sheet), 0);
    EXPECT_TRUE(dependents_of(sheet).empty());
    EXPECT_TRUE(dependents_of(section_a_).empty());
    // A section line is shown as any object: its display properties are there to set.
    ASSERT_EQ(UF_OBJ_set_color(line, 6), 0);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(line, &props), 0);
    EXPECT_EQ(props.color, 6);
}

TEST_F(Nx_Section_Lines, ItsSegmentsAndCurvesGoWithItAndOnlyWithIt)
{
    const tag_t line = stepped_line();
    double arrow[3];
    tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
    int nv = 0, ns = 0;
    ASSERT_EQ(UF_DRAW_ask_stepped_sxline(line, arrow, &parent, &nv, &views, &ns, &segments), 0);
    // The segment tags are copied before their array is freed, because they are needed again after
    // the line has been deleted.
    const std::vector<tag_t> parts(segments, segments + ns);
    UF_free(views);
    UF_free(segments);
    int type = 0;
    tag_t curve = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_sxline_sxseg(parts[0], &type, &curve), 0);
    // As long as the line exists, neither a segment nor its curve can be deleted by itself; that
    // would leave the line with a segment missing or a segment without a curve.
    EXPECT_EQ(UF_OBJ_delete_object(curve), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_delete_object(parts[0]), NX_status_in_use);
    ASSERT_EQ(UF_OBJ_delete_object(line), 0);
    EXPECT_NE(UF_OBJ_ask_status(curve), UF_OBJ_ALIVE);
    for (tag_t s : parts) EXPECT_NE(UF_OBJ_ask_status(s), UF_OBJ_ALIVE);
    // After the deletion the segment's tag names no object, so the status is bad_tag and not
    // wrong_type.
    EXPECT_EQ(UF_DRAW_ask_sxline_sxseg(parts[0], &type, &curve), NX_status_bad_tag);
    // Being a section view depends on there being a line that makes it: with the only such line
    // deleted, the view SXA is still there but answers 0. Starting at 1 shows that the answer was
    // written.
    logical is = 1;
    ASSERT_EQ(UF_DRAW_is_sxview(section_a_, &is), 0);
    EXPECT_EQ(is, 0);
    // Deleting the drawing takes a section line on it with its segments and curves.
    const tag_t again = stepped_line();
    ASSERT_EQ(UF_DRAW_ask_stepped_sxline(again, arrow, &parent, &nv, &views, &ns, &segments), 0);
    // Both the segment and its curve are looked up before the drawing goes, as there is no way to
    // ask for them afterwards.
    const tag_t first_segment = segments[0];
    UF_free(views);
    UF_free(segments);
    ASSERT_EQ(UF_DRAW_ask_sxline_sxseg(first_segment, &type, &curve), 0);
    ASSERT_EQ(UF_OBJ_delete_object(drawing_), 0);
    for (tag_t t : {again, first_segment, curve}) EXPECT_NE(UF_OBJ_ask_status(t), UF_OBJ_ALIVE);
}

TEST_F(Nx_Section_Lines, SpecsOutOfTheirRulesAreRefusedAndMakeNothing)
{
    // The second drawing is made in a lambda called on the spot so that its tag can be const. A
    // failed check inside it does not stop the test.
    const tag_t other_drawing = [&] {
        UF_DRAW_info_t info = sheet_info();
        tag_t d = NULL_TAG;
        EXPECT_EQ(UF_DRAW_create_drawing("SH2", &info, &d), 0);
        return d;
    }();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One segment more than allowed, each of them a good line from 0,0 to 1,0, so the number of
    // segments is the only thing to refuse.
    std::vector<Nx_Section_Segment_Spec> too_many(NX_SXLINE_SEGMENT_MAX + 1,
                                                  line_segment(UF_DRAW_sxseg_cut, 0, 0, 1, 0));
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // spec and its one segment, and uses whichever it has to break.
        void (*edit)(Nx_Section_Line_Spec*, Nx_Section_Segment_Spec*);
    };
    // The unedited case is a simple line with one segment and one view, and each edit breaks a
    // single rule of it. Kinds 0 and 5 lie just outside the valid range at either end, and arrow
    // style 4 is one above the filled style.
    const Case cases[] = {
        {"kind 0", [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) { s->kind = 0; }},
        {"kind 5", [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) { s->kind = 5; }},
        {"arrow not finite",
         [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) {
             s->arrow_direction[2] = std::numeric_limits<double>::infinity();
         }},
        {"arrow style 4",
         [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) { s->display.arrow_style = 4; }},
        {"arrow length below 0",
         [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) { s->display.arrow_length = -1; }},
        {"no segments",
         [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) { s->segment_count = 0; }},
        {"negative view count",
         [](Nx_Section_Line_Spec* s, Nx_Section_Segment_Spec*) { s->section_view_count = -1; }},
        {"segment type 4", [](Nx_Section_Line_Spec*, Nx_Section_Segment_Spec* g) { g->type = 4; }},
        {"segment colour 0",
         [](Nx_Section_Line_Spec*, Nx_Section_Segment_Spec* g) { g->colour = 0; }},
        {"zero-length line",
         [](Nx_Section_Line_Spec*, Nx_Section_Segment_Spec* g) { g->end[0] = g->start[0]; }},
        {"arc of radius 0",
         [](Nx_Section_Line_Spec*, Nx_Section_Segment_Spec* g) {
             g->arc = true;
             // Setting the end angle to 1 puts the angles in order, so that the radius, left at
             // its default, is what gets refused.
             g->end_angle = 1;
         }},
        {"arc ending before its start",
         [](Nx_Section_Line_Spec*, Nx_Section_Segment_Spec* g) {
             g->arc = true;
             g->radius = 1;
             // The radius is good this time, but the start angle 2 lies after the end angle, which
             // keeps its default.
             g->start_angle = 2;
         }},
    };
    for (const Case& c : cases) {
        std::vector<Nx_Section_Segment_Spec> segments = {
            line_segment(UF_DRAW_sxseg_arrow, 0, 0, 10, 0)};
        const std::vector<tag_t> views = {section_a_};
        Nx_Section_Line_Spec s = spec(UF_DRAW_simple_sxline, segments, views);
        // The spec points at this same vector, so an edit of the segment reaches the spec without
        // being copied into it. That is also why segments is not const here.
        c.edit(&s, segments.data());
        // A tag other than NULL_TAG goes in, to show that a refusal clears the output.
        tag_t line = 9;
        EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << c.what;
        EXPECT_EQ(line, NULL_TAG) << c.what;
    }
    // Views and drawings: each refused.
    const std::vector<Nx_Section_Segment_Spec> one = {
        line_segment(UF_DRAW_sxseg_arrow, 0, 0, nan, 0)};
    const std::vector<Nx_Section_Segment_Spec> good = {
        line_segment(UF_DRAW_sxseg_arrow, 0, 0, 10, 0)};
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(drawing_, &sheet), 0);
    Nx_Model_View_Spec model;
    model.name = "MODEL";
    tag_t model_view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&model, &model_view), 0);
    const std::vector<tag_t> none;
    tag_t line = NULL_TAG;
    Nx_Section_Line_Spec s = spec(UF_DRAW_simple_sxline, one, none);
    EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << "a line not finite";
    // None of these four is a member view: the drawing's own view, a model view that is not
    // placed, the drawing object and no object at all. The rest of the spec is good each time.
    for (const tag_t parent : {sheet, model_view, drawing_, tag_t{NULL_TAG}}) {
        s = spec(UF_DRAW_simple_sxline, good, none);
        s.parent_view = parent;
        EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << parent;
    }
    const std::vector<tag_t> bad_views = {model_view};
    s = spec(UF_DRAW_simple_sxline, good, bad_views);
    EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << "a model view";
    // The repeated view is not next to its first occurrence, so comparing neighbours alone would
    // not find it.
    const std::vector<tag_t> twice = {section_a_, section_b_, section_a_};
    s = spec(UF_DRAW_simple_sxline, good, twice);
    EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << "a view twice";
    s = spec(UF_DRAW_simple_sxline, good, none);
    s.drawing = other_drawing; // the parent view is on SH1
    EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << "another drawing";
    s.drawing = NULL_TAG;
    EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << "no drawing";
    s = spec(UF_DRAW_simple_sxline, too_many, none);
    EXPECT_EQ(nx_create_section_line(&s, &line), NX_status_bad_value) << "too many segments";
    EXPECT_EQ(nx_create_section_line(nullptr, &line), NX_status_null_argument);
    // This covers all the refusals above at once: the part must hold no section line, and no line
    // curve either, so a refusal that came only after the curves had been made would be caught.
    EXPECT_EQ(describe_lines(part_), "");
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_line_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG) << "a refused line made no curve";
}

TEST_F(Nx_Section_Lines, QueriesRefuseWhatIsNoSectionLineAndFaultsReachTheCaller)
{
    const tag_t line = stepped_line();
    UF_DRAW_sxline_display_s display;
    int type = 0;
    tag_t curve = NULL_TAG;
    logical is = 0;
    // Both are live objects of another kind and so give wrong_type, unlike NULL_TAG further down,
    // which names no object and gives bad_tag.
    for (const tag_t bad : {parent_, drawing_}) {
        EXPECT_EQ(UF_DRAW_ask_sxline_display(bad, &display), NX_status_wrong_type);
        EXPECT_EQ(UF_DRAW_ask_sxline_type(bad, &type), NX_status_wrong_type);
        EXPECT_EQ(UF_DRAW_ask_sxline_sxseg(bad, &type, &curve), NX_status_wrong_type);
    }
    EXPECT_EQ(UF_DRAW_ask_sxline_type(NULL_TAG, &type), NX_status_bad_tag);
    EXPECT_EQ(UF_DRAW_is_sxview(line, &is), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_is_sxview(parent_, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_DRAW_ask_sxline_display(line, nullptr), NX_status_null_argument);
    double arrow[3];
    tag_t parent = NULL_TAG, *views = nullptr;
    int nv = 0, ns = 0;
    EXPECT_EQ(UF_DRAW_ask_stepped_sxline(line, arrow, &parent, &nv, &views, &ns, nullptr),
              NX_status_null_argument);

    // The journal is emptied so that it holds only the one query that follows.
    nx_journal_clear();
    tag_t* segments = nullptr;
    ASSERT_EQ(UF_DRAW_ask_stepped_sxline(line, arrow, &parent, &nv, &views, &ns, &segments), 0);
    const std::string journal = nx_journal_text();
    // The searched text stops at the opening bracket of the segments, because the test does not
    // know their tags.
    EXPECT_NE(journal.find("UF_DRAW_ask_stepped_sxline(sxline=" + std::to_string(line) +
                           ") -> arrow_direction=[0, -1, 0], parent_view=" +
                           std::to_string(parent_) + ", sxviews=[" + std::to_string(section_a_) +
                           ", " + std::to_string(section_b_) + "], segments=["),
              std::string::npos)
        << journal;
    UF_free(views);
    UF_free(segments);
    // As the expectations show, 947004 reaches the caller as bad_value and 947002 as bad_tag. The
    // type query has already been called in this test, yet @1 hits its next call, so the count
    // starts at the injection.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_sxline_type=ifail:947004@1;"
                               "UF_DRAW_ask_simple_sxline=ifail:947002@1;"
                               "nx_create_section_line=ifail:947004@1"),
              0);
    EXPECT_EQ(UF_DRAW_ask_sxline_type(line, &type), NX_status_bad_value);
    // A stepped line asked as a simple one would normally give wrong_type. The bad_tag shows that
    // the injected fault is answered before the line is looked at.
    EXPECT_EQ(UF_DRAW_ask_simple_sxline(line, arrow, &parent, &nv, &views, &ns, &segments),
              NX_status_bad_tag);
    const std::vector<Nx_Section_Segment_Spec> one = {
        line_segment(UF_DRAW_sxseg_arrow, 0, 0, 10, 0)};
    // No section views are passed: the empty list gives a count of 0. The spec is otherwise a good
    // one, so only the injected fault can refuse it.
    const Nx_Section_Line_Spec s = spec(UF_DRAW_simple_sxline, one, {});
    tag_t made = NULL_TAG;
    EXPECT_EQ(nx_create_section_line(&s, &made), NX_status_bad_value);
    EXPECT_EQ(made, NULL_TAG);
}

// This is the child's half of the save test below, which names this suite to the process it
// starts. It is a plain TEST, so the child does not run the fixture's SetUp and make a part of its
// own. Both processes use describe_lines, which makes their texts comparable.
TEST(Nx_Section_Lines_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Section_Lines", describe_lines);
}

TEST_F(Nx_Section_Lines, SavedLinesComeBackInAnotherProcess)
{
    stepped_line();
    // This time an arc is the only segment, so the second line differs from the stepped one in its
    // kind, its number of views, its segment shape and its arrow style.
    const std::vector<Nx_Section_Segment_Spec> segments = {arc_segment(1, 2, 3, 0.5, 2.5)};
    const std::vector<tag_t> views = {section_a_};
    Nx_Section_Line_Spec s = spec(UF_DRAW_half_sxline, segments, views);
    s.display.arrow_style = UF_DRAW_sxline_arrow_open;
    tag_t half = NULL_TAG;
    ASSERT_EQ(nx_create_section_line(&s, &half), 0);
    const std::string expected = describe_lines(part_);
    // The text is checked against literals before the save, since comparing only the two processes
    // would let the same mistake on both sides pass. The open style shows as 2 where the filled
    // one shows as 3.
    EXPECT_EQ(expected, std::string(stepped_description) +
                            "\nkind 4 arrow 0,-1 parent FRONT@1 display 5,30,2 views SXA@2\n"
                            "  type 3 colour 1 font 1 width 0 arc 1,2 r 3 0.5..2.5\n");
    ASSERT_EQ(UF_PART_save(), 0);
    // The part is closed here, so the text from the child can come only from the saved file.
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Section_Lines_Child", path("sx.prt"), path("out.txt")),
              expected);
}

TEST_F(Nx_Section_Lines, DamagedRecordsAreRefusedWithTheirLine)
{
    // The fixture's part: drawing @1, FRONT@1 @3, SXA@2 @5, SXB@3 @7 (model views @2, @4, @6);
    // the line @8 and its segments @10, @12, @14 on the lines @9, @11, @13.
    stepped_line();
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string good = quillon_test::read_all(path("sx.prt"));
    // The record exactly as it is saved: views 5 and 7 are SXA and SXB, and parent 3 is FRONT. The
    // cases replace pieces of this text, so a change of the format should fail here, before they
    // are tried.
    const std::string line = "sxline id=8 kind=2 arrow=0,-1,0 parent=@3 views=5,7 display=5,30 "
                             "style=3\n";
    ASSERT_NE(good.find(line), std::string::npos) << good;
    ASSERT_NE(good.find("sxsegment id=12 of=@8 type=2 curve=@11\n"), std::string::npos) << good;
    struct Case {
        const char* what;
        const char* with;
        const char* reason;
    };
    // Each case gives the text to look for, what to put there and the reason that must be
    // reported. With curve=@9, for instance, segment 12 claims the curve that segment 10 already
    // uses, @8 is the section line itself, and @40 lies beyond the 14 objects of the file.
    const Case cases[] = {
        {" kind=2 ", " kind=5 ", "bad section line kind"},
        {" kind=2 ", " kind=0 ", "bad section line kind"},
        {" style=3\n", " style=9\n", "bad section line display"},
        {" display=5,30 ", " display=-5,30 ", "bad section line display"},
        {" display=5,30 ", " display=5 ", "display"},
        {" arrow=0,-1,0 ", " arrow=0,nan,0 ", "arrow"},
        {" parent=@3 ", " parent=@2 ", "@2 names no member view"},
        {" views=5,7 ", " views=5,2 ", "@2 names no member view"},
        {" views=5,7 ", " views=5,5 ", "a section view twice in the section line"},
        {" views=5,7 ", " views=0,7 ", "@0 names no section view"},
        {"of=@8 type=2", "of=@8 type=7", "bad section line segment type"},
        {"of=@8 type=2", "of=@3 type=2", "@3 names no section line"},
        {"curve=@11\n", "curve=@9\n", "a curve of two section line segments"},
        {"curve=@11\n", "curve=@8\n", "@8 names no line or arc"},
        {"curve=@11\n", "curve=@40\n", "@40 names no line or arc"},
        // A line whose segments (and their curves) are gone.
        {"objects=14", "objects=8", "a section line without segments"},
    };
    for (const Case& c : cases) {
        std::string damaged = replaced(good, c.what, c.with);
        // If the text was not found the file would still be good, and the case would say nothing
        // about damage.
        ASSERT_NE(damaged, good) << c.what;
        if (std::string(c.with) == "objects=8")
            damaged = damaged.substr(0, damaged.find("line id=9"));
        expect_refused(damaged, c.reason);
    }
    // SXB placed on a second drawing SH2 (@15): no section view of this line.
    std::string moved = replaced(good, "next_id=15 objects=14", "next_id=16 objects=15");
    // View 7 is SXB, which the section line still names, while its parent view 3 stays on drawing
    // 1.
    moved = replaced(moved, "member_view of=@7 drawing=@1 ", "member_view of=@7 drawing=@15 ");
    // The new drawing takes id 15, hence the next id of 16 and the count of 15 above. The name
    // record that goes with it is not counted as an object.
    moved += "drawing id=15 layers=1\nname of=@15 text=\"SH2\"\n";
    expect_refused(moved, "a section view on another drawing than its parent view");
}

TEST_F(Nx_Section_Lines, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "section_lines.prt");
    // An empty text is checked for first, so that a seed that could not be read is not mistaken
    // for a loading failure.
    ASSERT_FALSE(text.empty());
    tag_t part = NULL_TAG;
    std::string message;
    // The part is loaded from memory with an explicit length, under a name given only for the
    // occasion; on failure the message says why.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // Only the start of the stepped line is looked for, so the seed may hold further lines, views
    // or segments without breaking this test.
    EXPECT_NE(describe_lines(part).find("kind 2 arrow 0,-1 parent FRONT@1"), std::string::npos)
        << describe_lines(part);
    const std::string bad = quillon_test::read_all(dir + "section_lines_bad_segment_count.prt");
    ASSERT_FALSE(bad.empty());
    tag_t other = 7;
    // The damaged seed must be refused for its number of segments. The status alone would be the
    // same for other damage, so the message is checked as well.
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("too many segments of a section line"), std::string::npos) << message;
}

} // namespace
