// What a drawing part's passes ask of patterns and sheet views: uc5822 gives a pattern's name,
// archive, view dependency, layer, retrieve status and parameters; a sheet view "<drawing>@0" is
// found by name and cycled for what depends on it (patterns placed on the drawing too) and what it
// shows, while a model view's cycles stay as they were.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// A part without objects is enough here, because the tests look at the reference to the pattern
// file and not at its contents.
const char* const kPatternPart = "QPRT version=1\n"
                                 "part file_id=\"pat\" units=1 tolerance=0.01 modified=0 "
                                 "next_id=1 objects=0\n";

// The tests build a part with lines, patterns and views, then compare what the cycles and uc5822
// report. Helpers that return a value check with EXPECT, since gtest's ASSERT macros only work in
// functions returning void.
class Nx_Sheet_View_Objects : public Nx_Test {
protected:
    std::string pattern_part(const std::string& name)
    {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << kPatternPart;
        return p;
    }

    // Draws a line of length 1 along Y at the given x; different x values keep the lines of a test
    // apart.
    tag_t line(double x)
    {
        UF_CURVE_line_t l{{x, 0, 0}, {x, 1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // Collects tags in the order the cycle gives them, so the comparisons below check order as
    // well as content. It stops at NULL_TAG or a failing status, and the last status goes to a
    // caller that passes a pointer.
    static std::vector<tag_t> cycled(tag_t view, int kind, int* status = nullptr)
    {
        std::vector<tag_t> out;
        tag_t t = NULL_TAG;
        int s = 0;
        while ((s = UF_VIEW_cycle_objects(view, kind, &t)) == 0 && t != NULL_TAG) out.push_back(t);
        if (status != nullptr) *status = s;
        return out;
    }

    // Unit orientation, origin (5,6,0) and scale 2.
    double parameters_[NX_PATTERN_PARAMETER_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 0, 2};
};

// Holds the output buffers of one uc5822 call. The integers start at -1 so that an expected 0, as
// for view_dependent, shows the call really wrote it.
struct Pattern_Answer {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    char archive[MAX_FSPEC_BUFSIZE] = "";
    int view_dependent = -1, layer = -1, retrieve = -1;
    double parameters[NX_PATTERN_PARAMETER_COUNT] = {};

    int ask(tag_t pattern)
    {
        return uc5822(pattern, name, archive, &view_dependent, &layer, &retrieve, parameters);
    }
};

// One pattern is placed before a drawing is opened and one after, and uc5822 must tell them apart.
// The pattern file is then deleted to see the retrieve status change.
TEST_F(Nx_Sheet_View_Objects, PatternDataTellPlacementLayerAndWhetherThePatternPartIsStillThere)
{
    new_part("master.prt");
    const std::string valve = pattern_part("valve.prt");
    ASSERT_EQ(UF_LAYER_set_status(40, NX_LAYER_STATUS_WORK), 0);
    tag_t modelling = NULL_TAG, on_sheet = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(uc5823(valve.c_str(), "VALVE", NX_PATTERN_AUTOSCALE_KEEP, parameters_, &modelling),
              0);
    ASSERT_EQ(nx_create_drawing("D1", &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    ASSERT_EQ(uc5823(valve.c_str(), "MANU_TEXT", NX_PATTERN_AUTOSCALE_KEEP, parameters_, &on_sheet),
              0);

    Pattern_Answer a;
    ASSERT_EQ(a.ask(modelling), 0);
    EXPECT_STREQ(a.name, "VALVE");
    EXPECT_EQ(std::string(a.archive), valve);
    EXPECT_EQ(a.view_dependent, 0);
    EXPECT_EQ(a.layer, 40);
    EXPECT_EQ(a.retrieve, NX_PATTERN_RETRIEVED);
    for (int i = 0; i < NX_PATTERN_PARAMETER_COUNT; ++i) EXPECT_EQ(a.parameters[i], parameters_[i]);

    Pattern_Answer b;
    ASSERT_EQ(b.ask(on_sheet), 0);
    EXPECT_STREQ(b.name, "MANU_TEXT");
    EXPECT_EQ(b.view_dependent, 1) << "placed on a drawing";

    // The same pattern is asked again after its file is removed. The call still succeeds and only
    // the retrieve status reports the loss, so that status follows the file's presence at the time
    // of asking.
    ASSERT_EQ(std::remove(valve.c_str()), 0);
    Pattern_Answer gone;
    ASSERT_EQ(gone.ask(modelling), 0);
    EXPECT_EQ(gone.retrieve, NX_PATTERN_NOT_RETRIEVED);
    EXPECT_NE(nx_journal_text().find("uc5822"), std::string::npos);
}

// Separates the refusals by cause: a line is an object of the wrong type, while NULL_TAG is no
// object.
TEST_F(Nx_Sheet_View_Objects, PatternDataRefuseWhatIsNoPatternAndNullBuffers)
{
    new_part("master.prt");
    const tag_t l = line(0);
    Pattern_Answer a;
    EXPECT_EQ(a.ask(l), NX_status_wrong_type);
    EXPECT_EQ(a.ask(NULL_TAG), NX_status_bad_tag);
    int v = 0, layer = 0, r = 0;
    double p[NX_PATTERN_PARAMETER_COUNT];
    // The tag is still that of the line, which alone would give the wrong type status. Getting the
    // null argument status shows that buffers are checked before the object.
    EXPECT_EQ(uc5822(l, nullptr, a.archive, &v, &layer, &r, p), NX_status_null_argument);
    ASSERT_EQ(nx_inject_faults("uc5822=ifail:947004@1"), 0);
    // The injected status replaces the wrong type answer that the same call gave above.
    EXPECT_EQ(a.ask(l), 947004);
    // Faults are cleared so that they don't reach later calls.
    nx_clear_faults();
}

// Sets up a model line, two lines and a pattern on D1 and a line on D2, then checks that each
// sheet view reports its own objects only.
TEST_F(Nx_Sheet_View_Objects, ASheetViewIsFoundByNameAndCyclesWhatIsDrawnOnItOnly)
{
    new_part("master.prt");
    const std::string valve = pattern_part("valve.prt");
    line(0); // in the model: on no sheet
    tag_t d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("D1", &d1), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(d1), 0);
    const tag_t note_line = line(1);
    const tag_t hidden_line = line(2);
    // An open drawing does not put a curve on the sheet by itself in this test; uc6402 ties each
    // line to the sheet view by name. The pattern below needs no such call, as it is placed with
    // D1 open.
    ASSERT_EQ(uc6402("D1@0", note_line), 0);
    ASSERT_EQ(uc6402("D1@0", hidden_line), 0);
    // Blanking separates the two kinds of cycle: the line still depends on the view but is no
    // longer visible in it.
    ASSERT_EQ(UF_OBJ_set_blank_status(hidden_line, UF_OBJ_BLANKED), 0);
    tag_t pattern = NULL_TAG;
    ASSERT_EQ(uc5823(valve.c_str(), "P", NX_PATTERN_AUTOSCALE_KEEP, parameters_, &pattern), 0);
    ASSERT_EQ(nx_create_drawing("D2", &d2), 0);
    const tag_t other_sheet = line(3);
    ASSERT_EQ(uc6402("D2@0", other_sheet), 0);

    tag_t view = NULL_TAG, sheet = NULL_TAG, sheet2 = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("D1@0", &view), 0);
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(d1, &sheet), 0);
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(d2, &sheet2), 0);
    // The lookup by name and the one by drawing must lead to the same tag.
    EXPECT_EQ(view, sheet);
    EXPECT_EQ(cycled(view, NX_VIEW_CYCLE_DEPENDENT),
              (std::vector<tag_t>{note_line, hidden_line, pattern}));
    EXPECT_EQ(cycled(view, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{note_line, pattern}))
        << "the blanked line and the model line are not seen on the sheet";
    EXPECT_EQ(cycled(sheet2, NX_VIEW_CYCLE_DEPENDENT), (std::vector<tag_t>{other_sheet}));

    tag_t none = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("D9@0", &none), NX_status_not_found);
    // A sheet view's name needs the drawing's name before the @0, so the bare suffix finds
    // nothing.
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("@0", &none), NX_status_not_found);
    tag_t from = NULL_TAG;
    EXPECT_EQ(UF_VIEW_cycle_objects(view, 3, &from), NX_status_bad_value);
}

TEST_F(Nx_Sheet_View_Objects, AModelViewStillCyclesWhatDependsOnItAndWhatItShows)
{
    new_part("master.prt");
    const tag_t shown = line(0);
    const tag_t dependent = line(1);
    Nx_Model_View_Spec spec;
    spec.name = "FRONT";
    tag_t front = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &front), 0);
    ASSERT_EQ(uc6402("FRONT", dependent), 0);
    tag_t d1 = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("D1", &d1), 0);
    // This line depends on the sheet, so it must be missing from both lists of FRONT below. The
    // line tied to no view is visible there but not dependent.
    const tag_t on_sheet = line(2);
    ASSERT_EQ(uc6402("D1@0", on_sheet), 0);

    EXPECT_EQ(cycled(front, NX_VIEW_CYCLE_DEPENDENT), (std::vector<tag_t>{dependent}));
    EXPECT_EQ(cycled(front, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{shown, dependent}));
    tag_t by_name = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT", &by_name), 0);
    EXPECT_EQ(by_name, front);
}

} // namespace
