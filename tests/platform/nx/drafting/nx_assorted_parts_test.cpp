// Assorted parts dimensions and drafting aids: made from the four records as given (copies, not
// the caller's arrays), in the WCS and work view in modelling display or on the current drawing
// and its sheet view in drawing display, with the preferences then in force; every refused
// record makes no object.
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Two arcs, one arrow, a line of one segment and one of two, two texts.
struct Pieces {
    int arc_flags[2] = {1, 1};
    double arcs[10] = {1, 2, 3, 0, 1.5, -4, 5, 0.5, 6.1, 0.2 + 2 * M_PI};
    int arrow_types[1] = {NX_ARROWHEAD_FILLED};
    double arrows[3] = {10, 20, 3 * M_PI / 2};
    int segments[2] = {1, 2};
    double lines[12] = {0, 0, 10, 0, 0, 1, 5, 1, 5, 1, 5, 6};
    int text_flags[2] = {1, 1};
    double text_positions[4] = {2, 3, 4, 5};
    char first[8] = "12.5";
    char second[8] = "<$s>X";
    char* strings[2] = {first, second};

    UF_DRF_assortpart_arc_t arc{2, arc_flags, arcs};
    UF_DRF_assortpart_arrow_t arrow{1, arrow_types, arrows};
    UF_DRF_assortpart_line_t line{2, segments, lines};
    UF_DRF_assortpart_text_t text{2, text_flags, text_positions, strings};

    int dim(tag_t* tag) { return UF_DRF_create_assortpart_dim(&arc, &arrow, &line, &text, tag); }
    int aid(tag_t* tag) { return UF_DRF_create_assortpart_aid(&arc, &arrow, &line, &text, tag); }
};

// What the object was made from, asked back and released.
struct Asked {
    UF_DRF_assortpart_arc_t arc;
    UF_DRF_assortpart_arrow_t arrow;
    UF_DRF_assortpart_line_t line;
    UF_DRF_assortpart_text_t text;
    std::vector<double> arcs, arrows, lines, positions;
    std::vector<int> arc_flags, arrow_types, segments, text_flags;
    std::vector<std::string> strings;

    int ask(tag_t object)
    {
        const int status = nx_ask_assorted_parts(object, &arc, &arrow, &line, &text);
        if (status != 0) return status;
        arc_flags.assign(arc.flags, arc.flags + arc.count);
        arcs.assign(arc.data, arc.data + 5 * arc.count);
        arrow_types.assign(arrow.types, arrow.types + arrow.count);
        arrows.assign(arrow.data, arrow.data + 3 * arrow.count);
        int total = 0;
        for (int i = 0; i < line.count; ++i) total += line.segments[i];
        segments.assign(line.segments, line.segments + line.count);
        lines.assign(line.data, line.data + 4 * total);
        text_flags.assign(text.flags, text.flags + text.count);
        positions.assign(text.data, text.data + 2 * text.count);
        for (int i = 0; i < text.count; ++i) strings.emplace_back(text.strings[i]);
        nx_free_assorted_parts(&arc, &arrow, &line, &text);
        return 0;
    }
};

class Nx_Assorted_Parts : public Nx_Test {
protected:
    // A WCS at (1, 2, 3) turned 90 degrees about Z.
    void turned_wcs()
    {
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {1, 2, 3};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    }

    // A model view "TOP" made the work view of a layout.
    tag_t work_view()
    {
        Nx_Model_View_Spec spec;
        spec.name = "TOP";
        tag_t view = NULL_TAG, layout = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        EXPECT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);
        return view;
    }

    static std::string view_of(tag_t object)
    {
        int dependent = -1;
        char name[UF_OBJ_NAME_BUFSIZE] = "?";
        EXPECT_EQ(uc6409(object, &dependent, name), 0);
        return dependent == 1 ? name : dependent == 0 && name[0] == '\0' ? "" : "?";
    }

    static int objects_of_type(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), type, &t) == 0 &&
               t != NULL_TAG)
            ++n;
        return n;
    }
};

TEST_F(Nx_Assorted_Parts, InitGivesEmptyRecords)
{
    int flags[1] = {1};
    double data[5] = {};
    char* strings[1] = {nullptr};
    UF_DRF_assortpart_arc_t arc{3, flags, data};
    UF_DRF_assortpart_arrow_t arrow{3, flags, data};
    UF_DRF_assortpart_line_t line{3, flags, data};
    UF_DRF_assortpart_text_t text{3, flags, data, strings};
    new_part("a.prt");
    EXPECT_EQ(UF_DRF_init_assortpart_arc(&arc), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_arrow(&arrow), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_line(&line), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_text(&text), 0);
    EXPECT_TRUE(arc.count == 0 && arc.flags == nullptr && arc.data == nullptr);
    EXPECT_TRUE(arrow.count == 0 && arrow.types == nullptr && arrow.data == nullptr);
    EXPECT_TRUE(line.count == 0 && line.segments == nullptr && line.data == nullptr);
    EXPECT_TRUE(text.count == 0 && text.flags == nullptr && text.data == nullptr &&
                text.strings == nullptr);
    EXPECT_EQ(UF_DRF_init_assortpart_arc(nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_init_assortpart_text(nullptr), NX_status_null_argument);

    // Four empty records make an object of nothing.
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arc, &arrow, &line, &text, &dim), 0);
    Asked a;
    ASSERT_EQ(a.ask(dim), 0);
    EXPECT_TRUE(a.arcs.empty() && a.arrows.empty() && a.segments.empty() && a.strings.empty());
    EXPECT_TRUE(a.arc.flags == nullptr && a.text.strings == nullptr);
}

TEST_F(Nx_Assorted_Parts, ModellingDimensionKeepsCopiesInTheWcsAndWorkViewWithThePreferences)
{
    new_part("a.prt");
    turned_wcs();
    work_view();
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
    integers[29] = 4, reals[5] = 7.5;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, "RR", "DD"), 0);

    Pieces p;
    const Pieces given;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(p.dim(&dim), 0);
    // The caller's arrays change after the call; the object keeps what it was given.
    p.arcs[0] = 99, p.segments[1] = 0, p.lines[11] = -1, p.second[0] = 'Z', p.text_flags[0] = 0;
    p.arrow_types[0] = NX_ARROWHEAD_CLOSED;

    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(dim, &type, &subtype), 0);
    EXPECT_EQ(type, UF_dimension_type);
    EXPECT_EQ(subtype, UF_dim_assorted_parts_subtype);
    Asked a;
    ASSERT_EQ(a.ask(dim), 0);
    EXPECT_EQ(a.arc_flags, std::vector<int>(given.arc_flags, given.arc_flags + 2));
    EXPECT_EQ(a.arcs, std::vector<double>(given.arcs, given.arcs + 10));
    EXPECT_EQ(a.arrow_types, std::vector<int>{NX_ARROWHEAD_FILLED});
    EXPECT_EQ(a.arrows, std::vector<double>(given.arrows, given.arrows + 3));
    EXPECT_EQ(a.segments, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.lines, std::vector<double>(given.lines, given.lines + 12));
    EXPECT_EQ(a.text_flags, (std::vector<int>{1, 1}));
    EXPECT_EQ(a.positions, (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(a.strings, (std::vector<std::string>{"12.5", "<$s>X"}));

    tag_t drawing = 99;
    double matrix[9], origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(dim, &drawing, matrix, origin), 0);
    EXPECT_EQ(drawing, NULL_TAG);
    EXPECT_EQ(std::vector<double>(matrix, matrix + 9),
              (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(view_of(dim), "TOP");

    // Its preferences are those in force then, kept when the part's change.
    integers[29] = 2;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, "R", "DIA"), 0);
    int kept[NX_DRF_INTEGER_PREFERENCES];
    double kept_reals[NX_DRF_REAL_PREFERENCES];
    ASSERT_EQ(UF_DRF_ask_object_preferences(dim, kept, kept_reals, radius, diameter), 0);
    EXPECT_EQ(kept[29], 4);
    EXPECT_EQ(kept_reals[5], 7.5);
    EXPECT_STREQ(radius, "RR");
    EXPECT_STREQ(diameter, "DD");
}

TEST_F(Nx_Assorted_Parts, DrawingAidLiesOnTheCurrentDrawingAndDependsOnItsSheetView)
{
    new_part("a.prt");
    turned_wcs();
    work_view();
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    Pieces p;
    tag_t aid = NULL_TAG;
    ASSERT_EQ(p.aid(&aid), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(aid, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_assorted_parts_subtype);
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(aid, &drawing, matrix, origin), 0);
    EXPECT_EQ(drawing, sheet);
    EXPECT_EQ(std::vector<double>(matrix, matrix + 9),
              (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(view_of(aid), "SH1@0");

    // Back in modelling display the next one is the WCS's and the work view's again.
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
    tag_t dim = NULL_TAG;
    ASSERT_EQ(p.dim(&dim), 0);
    ASSERT_EQ(nx_ask_drafting_plane(dim, &drawing, matrix, origin), 0);
    EXPECT_EQ(drawing, NULL_TAG);
    EXPECT_EQ(origin[2], 3);
    EXPECT_EQ(view_of(dim), "TOP");
}

TEST_F(Nx_Assorted_Parts, WithOnlyThePartsOwnWorkViewTheObjectDependsOnNoView)
{
    new_part("a.prt");
    Pieces p;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(p.dim(&dim), 0);
    EXPECT_EQ(view_of(dim), "");
}

TEST_F(Nx_Assorted_Parts, EveryRefusedRecordMakesNoObject)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(Pieces&)> spoil;
    };
    const Case cases[] = {
        {"negative arc count", [](Pieces& p) { p.arc.count = -1; }},
        {"arc flags missing", [](Pieces& p) { p.arc.flags = nullptr; }},
        {"arc data missing", [](Pieces& p) { p.arc.data = nullptr; }},
        {"arc values past an int", [](Pieces& p) { p.arc.count = INT_MAX / 5 + 1; }},
        {"negative arrow count", [](Pieces& p) { p.arrow.count = -3; }},
        {"arrow types missing", [](Pieces& p) { p.arrow.types = nullptr; }},
        {"arrow data missing", [](Pieces& p) { p.arrow.data = nullptr; }},
        {"negative line count", [](Pieces& p) { p.line.count = -1; }},
        {"segment counts missing", [](Pieces& p) { p.line.segments = nullptr; }},
        {"negative segment count", [](Pieces& p) { p.segments[1] = -1; }},
        {"segments past an int", [](Pieces& p) { p.segments[0] = p.segments[1] = INT_MAX / 5; }},
        {"line data missing", [](Pieces& p) { p.line.data = nullptr; }},
        {"negative text count", [](Pieces& p) { p.text.count = -1; }},
        {"text flags missing", [](Pieces& p) { p.text.flags = nullptr; }},
        {"text positions missing", [](Pieces& p) { p.text.data = nullptr; }},
        {"strings missing", [](Pieces& p) { p.text.strings = nullptr; }},
        {"one string missing", [](Pieces& p) { p.strings[1] = nullptr; }},
        {"an arc value not a number", [nan](Pieces& p) { p.arcs[9] = nan; }},
        {"an arrow angle infinite", [inf](Pieces& p) { p.arrows[2] = inf; }},
        {"the last segment's end infinite", [inf](Pieces& p) { p.lines[11] = -inf; }},
        {"a text position not a number", [nan](Pieces& p) { p.text_positions[3] = nan; }},
    };
    new_part("a.prt");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (bool aid : {false, true}) {
            Pieces p;
            k.spoil(p);
            tag_t tag = 77;
            EXPECT_EQ(aid ? p.aid(&tag) : p.dim(&tag), NX_status_bad_value);
            EXPECT_EQ(tag, NULL_TAG);
        }
    }
    EXPECT_EQ(objects_of_type(UF_dimension_type), 0);
    EXPECT_EQ(objects_of_type(UF_drafting_entity_type), 0);

    Pieces p;
    tag_t tag = 77;
    EXPECT_EQ(UF_DRF_create_assortpart_dim(nullptr, &p.arrow, &p.line, &p.text, &tag),
              NX_status_null_argument);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(UF_DRF_create_assortpart_aid(&p.arc, &p.arrow, &p.line, nullptr, &tag),
              NX_status_null_argument);
    EXPECT_EQ(p.dim(nullptr), NX_status_null_argument);
    EXPECT_EQ(objects_of_type(UF_dimension_type), 0);
}

TEST_F(Nx_Assorted_Parts, CountsThatNeedNoArrayTakeNone)
{
    new_part("a.prt");
    // Lines of no segments need no data; empty counts need no arrays.
    int segments[2] = {0, 0};
    UF_DRF_assortpart_arc_t arc{0, nullptr, nullptr};
    UF_DRF_assortpart_arrow_t arrow{0, nullptr, nullptr};
    UF_DRF_assortpart_line_t line{2, segments, nullptr};
    UF_DRF_assortpart_text_t text{0, nullptr, nullptr, nullptr};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arc, &arrow, &line, &text, &dim), 0);
    Asked a;
    ASSERT_EQ(a.ask(dim), 0);
    EXPECT_EQ(a.segments, (std::vector<int>{0, 0}));
    EXPECT_TRUE(a.lines.empty());
}

TEST_F(Nx_Assorted_Parts, AskedArraysAreFreedWholeAndOtherObjectsAreRefused)
{
    new_part("a.prt");
    Pieces p;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(p.dim(&dim), 0);
    const size_t before = nx_allocated_count();
    UF_DRF_assortpart_arc_t arc;
    UF_DRF_assortpart_arrow_t arrow;
    UF_DRF_assortpart_line_t line;
    UF_DRF_assortpart_text_t text;
    ASSERT_EQ(nx_ask_assorted_parts(dim, &arc, &arrow, &line, &text), 0);
    EXPECT_GT(nx_allocated_count(), before);
    nx_free_assorted_parts(&arc, &arrow, &line, &text);
    EXPECT_EQ(nx_allocated_count(), before);
    EXPECT_TRUE(arc.count == 0 && text.strings == nullptr && line.data == nullptr);
    // The caller's own arrays are not ours to free: only the records are emptied.
    nx_free_assorted_parts(&p.arc, &p.arrow, &p.line, &p.text);
    EXPECT_EQ(p.text.count, 0);
    EXPECT_STREQ(p.first, "12.5");

    tag_t note = NULL_TAG, dim_without_pieces = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &note), 0);
    ASSERT_EQ(
        nx_create_pmi_object(UF_dimension_type, UF_dim_assorted_parts_subtype, &dim_without_pieces),
        0);
    const tag_t point_tag = point(0, 0, 0);
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    for (tag_t other : {note, dim_without_pieces, point_tag})
        EXPECT_EQ(nx_ask_assorted_parts(other, &arc, &arrow, &line, &text), NX_status_wrong_type);
    for (tag_t other : {dim_without_pieces, point_tag})
        EXPECT_EQ(nx_ask_drafting_plane(other, &drawing, matrix, origin), NX_status_wrong_type);
    // A note lies in a plane too; one that kept none answers identity at 0.
    ASSERT_EQ(nx_ask_drafting_plane(note, &drawing, matrix, origin), 0);
    EXPECT_EQ(drawing, NULL_TAG);
    EXPECT_EQ(std::vector<double>(matrix, matrix + 9),
              (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(nx_ask_assorted_parts(dim, nullptr, &arrow, &line, &text), NX_status_null_argument);
    EXPECT_EQ(nx_ask_drafting_plane(dim, &drawing, nullptr, origin), NX_status_null_argument);
}

TEST_F(Nx_Assorted_Parts, TheyAreObjectsLikeOthersAndGoWithTheirDrawing)
{
    const tag_t part = new_part("a.prt");
    Pieces p;
    tag_t model_dim = NULL_TAG, sheet_aid = NULL_TAG, independent = NULL_TAG, sheet = NULL_TAG;
    ASSERT_EQ(p.dim(&model_dim), 0);
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    ASSERT_EQ(p.aid(&sheet_aid), 0);
    ASSERT_EQ(p.dim(&independent), 0);
    ASSERT_EQ(uc6401("", independent), 0);

    ASSERT_EQ(UF_OBJ_set_color(model_dim, 5), 0);
    ASSERT_EQ(UF_OBJ_set_name(model_dim, "DIM_1"), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(model_dim, "T", UF_ATTR_NOT_ARRAY, "v", false), 0);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(model_dim, &props), 0);
    EXPECT_EQ(props.color, 5);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(model_dim, name), 0);
    EXPECT_STREQ(name, "DIM_1");
    EXPECT_EQ(objects_of_type(UF_dimension_type), 2);
    EXPECT_EQ(objects_of_type(UF_drafting_entity_type), 1);
    EXPECT_EQ(UF_OBJ_cycle_all(part, NULL_TAG), model_dim);

    // The drawing takes what lies on it, dependent on its sheet view or not; the model one stays.
    ASSERT_EQ(UF_OBJ_delete_object(sheet), 0);
    Asked a;
    EXPECT_EQ(a.ask(sheet_aid), NX_status_bad_tag);
    EXPECT_EQ(a.ask(independent), NX_status_bad_tag);
    ASSERT_EQ(a.ask(model_dim), 0);
    ASSERT_EQ(UF_OBJ_delete_object(model_dim), 0);
    EXPECT_EQ(a.ask(model_dim), NX_status_bad_tag);
    EXPECT_EQ(objects_of_type(UF_dimension_type), 0);
}

TEST_F(Nx_Assorted_Parts, TheCallJournalsItsArraysInFull)
{
    new_part("a.prt");
    Pieces p;
    nx_journal_clear();
    tag_t dim = NULL_TAG;
    ASSERT_EQ(p.dim(&dim), 0);
    p.arc.count = -1;
    EXPECT_EQ(p.dim(&dim), NX_status_bad_value);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_create_assortpart_dim(arcs=2, arrows=1, lines=2, texts=2, "
                           "arc_flags=[1, 1]"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("line_segments=[1, 2], line_data=[0, 0, 10, 0, 0, 1, 5, 1, 5, 1, 5, "
                           "6]"),
              std::string::npos);
    EXPECT_NE(journal.find("strings=[\"12.5\", \"<$s>X\"]) -> tag="), std::string::npos);
    // A refused record's arrays are not read.
    EXPECT_NE(journal.find("UF_DRF_create_assortpart_dim(arcs=-1, arrows=1, lines=2, texts=2) -> "
                           "status=947004"),
              std::string::npos);
}

TEST_F(Nx_Assorted_Parts, InjectedFailuresMakeNothing)
{
    new_part("a.prt");
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_assortpart_dim=ifail:947004@1;"
                               "UF_DRF_init_assortpart_line=ifail:947003@1"),
              0);
    Pieces p;
    tag_t dim = 77;
    EXPECT_EQ(p.dim(&dim), 947004);
    EXPECT_EQ(objects_of_type(UF_dimension_type), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_line(&p.line), 947003);
    EXPECT_EQ(p.line.count, 2); // untouched
    nx_clear_faults();
    EXPECT_EQ(p.dim(&dim), 0);
}

} // namespace
