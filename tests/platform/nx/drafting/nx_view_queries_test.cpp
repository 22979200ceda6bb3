// A model view's own values by tag: XY clip, Z clip, projection, centre and rotation, for a new
// view and after their setters; refusals; kept in the part file (another process reads them
// back), damaged records refused, a file without them loading with a new view's values.
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything the five queries answer for a view, on one line.
std::string describe_view(tag_t view)
{
    // Each status is streamed ahead of the values its call fills. This relies on << evaluating its
    // operands from left to right, guaranteed since C++17; otherwise xy[0] could be read before
    // the query has written it.
    std::ostringstream out;
    double xy[4] = {}, centre[3] = {}, matrix[9] = {}, front = 0, back = 0, distance = 0;
    int front_status = 0, back_status = 0, type = 0;
    out << UF_VIEW_ask_xy_clip(view, xy) << " xy=" << xy[0] << "," << xy[1] << "," << xy[2] << ","
        << xy[3];
    out << " " << UF_VIEW_ask_Z_clip(view, &front_status, &back_status, &front, &back)
        << " z=" << front_status << "," << back_status << "," << front << "," << back;
    out << " " << UF_VIEW_ask_perspective(view, &type, &distance) << " p=" << type << ","
        << distance;
    out << " " << UF_VIEW_ask_center(view, centre) << " c=" << centre[0] << "," << centre[1] << ","
        << centre[2];
    out << " " << UF_VIEW_ask_rotation(view, matrix) << " m=";
    for (int i = 0; i < 9; ++i) out << (i > 0 ? "," : "") << matrix[i];
    return out.str();
}

// Front, and Top: the work view, whose state is the part's work view settings.
std::string describe_front_and_top(tag_t)
{
    // The tag parameter has no name because the views are looked up by name with no part given.
    // The caller must therefore have made the wanted part current first, as the fuzz seed test
    // does with UF_PART_set_display_part.
    std::string text;
    for (const char* name : {"Front", "Top"}) {
        tag_t view = NULL_TAG;
        // A missing view becomes the text "no Front" or "no Top" instead of an assertion, so it
        // shows up in whatever comparison the caller makes, also across processes.
        if (UF_VIEW_ask_tag_of_view_name(name, &view) != 0) return std::string("no ") + name;
        text += describe_view(view) + "\n";
    }
    return text;
}

// Each test starts from its own new part q.prt, with front_ already holding the tag of its Front
// view.
class Nx_View_Queries : public Nx_Test {
protected:
    // The tests take Front and Top from the new part by name and create neither, so new parts must
    // not be bare here.
    bool bare_new_parts() const override { return false; }

    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("q.prt");
        front_ = tag_of("Front");
    }

    tag_t tag_of(const char* name)
    {
        // EXPECT is used because gtest's ASSERT macros need a function returning void. After a
        // failed lookup the test goes on with whatever t holds, which is NULL_TAG unless the call
        // wrote to it.
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &t), 0) << name;
        return t;
    }

    // Front changed by every setter the queries answer.
    void change_front()
    {
        // A failed ASSERT in this helper leaves only the helper, not the test that called it; the
        // caller's own comparison with changed_front then fails as well.
        const double centre[3] = {1.5, -2, 4};
        ASSERT_EQ(uc6431("Front", centre, 2.0), 0);
        // The front plane is clipped at 9. The back plane is automatic, yet its distance 1 is
        // still answered: the description reads z=2,3,9,1.
        ASSERT_EQ(uc6437("Front", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AUTOMATIC, 9, 1), 0);
        // The order is minimum x, maximum x, minimum y, maximum y, and each minimum must lie
        // strictly below its maximum.
        const double xy[4] = {-5, 20, 0.5, 7.25};
        ASSERT_EQ(nx_set_view_xy_clip(front_, xy), 0);
        ASSERT_EQ(nx_set_view_perspective(front_, NX_VIEW_PERSPECTIVE, 250), 0);
    }

    tag_t part_ = NULL_TAG;
    tag_t front_ = NULL_TAG;
};

// Front looks along +Y: X across, Z up, the eye on -Y.
constexpr const char* fresh_front = "0 xy=-1000,1000,-1000,1000 0 z=1,1,0,0 0 p=1,0 0 c=0,0,0 "
                                    "0 m=1,0,0,0,0,1,0,-1,0";
// The matrix is the same as in fresh_front, since change_front moves the centre but leaves the
// rotation alone.
constexpr const char* changed_front = "0 xy=-5,20,0.5,7.25 0 z=2,3,9,1 0 p=2,250 0 c=1.5,-2,4 "
                                      "0 m=1,0,0,0,0,1,0,-1,0";

TEST_F(Nx_View_Queries, ANewViewAnswersItsDefaultsAndTheSettersChangeThem)
{
    EXPECT_EQ(describe_view(front_), fresh_front);
    change_front();
    EXPECT_EQ(describe_view(front_), changed_front);
    // The name calls see the same state.
    int fs = 0, bs = 0;
    double f = 0, b = 0;
    // Front's Z clip was set by name in change_front and read by tag above; reading it by name
    // closes the circle.
    ASSERT_EQ(uc6436("Front", &fs, &bs, &f, &b), 0);
    EXPECT_EQ(f, 9);
    // Back to parallel: the eye's distance given is not kept.
    ASSERT_EQ(nx_set_view_perspective(front_, NX_VIEW_PARALLEL, 42), 0);
    int type = 0;
    // Starting at -1 means the 0 expected below must have been written by the query.
    double distance = -1;
    ASSERT_EQ(UF_VIEW_ask_perspective(front_, &type, &distance), 0);
    EXPECT_EQ(type, NX_VIEW_PARALLEL);
    EXPECT_EQ(distance, 0);
    // The work view by tag is the part's work view settings.
    const tag_t top = tag_of("Top");
    const double xy[4] = {0, 1, 0, 1};
    ASSERT_EQ(nx_set_view_xy_clip(top, xy), 0);
    // The copy is made after the clip is set on Top, so TopCopy answering 0,1,0,1 shows that the
    // setter by tag reached the state the copy is taken from.
    ASSERT_EQ(uc6450("", "TopCopy", 1, 1), 0);
    double copied[4] = {};
    ASSERT_EQ(UF_VIEW_ask_xy_clip(tag_of("TopCopy"), copied), 0);
    // Compared as vectors because EXPECT_EQ on two plain arrays would compare their addresses.
    EXPECT_EQ(std::vector<double>(copied, copied + 4), std::vector<double>(xy, xy + 4));
}

TEST_F(Nx_View_Queries, SettersRefuseValuesOutOfTheirRulesAndChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equal limits are refused as well as reversed ones, in x and in y. The clip from -inf to 1 is
    // in order, so a check of order alone would let it through: the limits must be finite too.
    const std::vector<std::vector<double>> bad_clips = {
        {5, 5, 0, 1}, {6, 5, 0, 1}, {0, 1, 2, 2}, {0, 1, 3, 2}, {-inf, 1, 0, 1}, {0, nan, 0, 1}};
    for (const std::vector<double>& clip : bad_clips)
        EXPECT_EQ(nx_set_view_xy_clip(front_, clip.data()), NX_status_bad_value) << clip[0];
    EXPECT_EQ(nx_set_view_xy_clip(front_, nullptr), NX_status_null_argument);
    struct Projection {
        int type;
        double distance;
    };
    // A perspective needs a finite distance above 0. Types 0 and 3 lie just outside the two valid
    // types, 1 and 2, and come with a good distance, so the type alone is the reason for refusal.
    for (const Projection p :
         {Projection{NX_VIEW_PERSPECTIVE, 0}, Projection{NX_VIEW_PERSPECTIVE, -3},
          Projection{NX_VIEW_PERSPECTIVE, inf}, Projection{NX_VIEW_PERSPECTIVE, nan},
          Projection{0, 10}, Projection{3, 10}})
        EXPECT_EQ(nx_set_view_perspective(front_, p.type, p.distance), NX_status_bad_value)
            << p.type << " " << p.distance;
    // One comparison after all the refusals is enough: a value stored by any of them would differ
    // from the fresh state.
    EXPECT_EQ(describe_view(front_), fresh_front);
}

TEST_F(Nx_View_Queries, TagsThatAreNoModelViewAreRefused)
{
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &drawing), 0);
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet), 0);
    const tag_t p = point(1, 2, 3);
    // A view is made and deleted again to get a tag that was valid once but no longer names an
    // object.
    ASSERT_EQ(uc6450("", "Gone", 1, 1), 0);
    const tag_t gone = tag_of("Gone");
    ASSERT_EQ(UF_VIEW_delete(gone), 0);
    struct Case {
        tag_t view;
        int status;
    };
    const double xy[4] = {0, 1, 0, 1};
    // A tag with no live object behind it answers bad_tag; a live object that is no model view,
    // such as the point or the sheet's view, answers wrong_type.
    for (const Case c : {Case{NULL_TAG, NX_status_bad_tag}, Case{gone, NX_status_bad_tag},
                         Case{p, NX_status_wrong_type}, Case{sheet, NX_status_wrong_type}}) {
        // Nine values are room enough for the largest answer, the rotation matrix, so one buffer
        // serves all five queries.
        double values[9] = {};
        int a = 0, b = 0;
        EXPECT_EQ(UF_VIEW_ask_xy_clip(c.view, values), c.status);
        EXPECT_EQ(UF_VIEW_ask_Z_clip(c.view, &a, &b, values, values + 1), c.status);
        EXPECT_EQ(UF_VIEW_ask_perspective(c.view, &a, values), c.status);
        EXPECT_EQ(UF_VIEW_ask_center(c.view, values), c.status);
        EXPECT_EQ(UF_VIEW_ask_rotation(c.view, values), c.status);
        // The setters get values they would accept for a model view, so only the tag can cause the
        // refusal.
        EXPECT_EQ(nx_set_view_xy_clip(c.view, xy), c.status);
        EXPECT_EQ(nx_set_view_perspective(c.view, NX_VIEW_PERSPECTIVE, 5), c.status);
    }
    int a = 0;
    double d = 0;
    EXPECT_EQ(UF_VIEW_ask_xy_clip(front_, nullptr), NX_status_null_argument);
    // A single null among the four outputs is enough to be refused.
    EXPECT_EQ(UF_VIEW_ask_Z_clip(front_, &a, nullptr, &d, &d), NX_status_null_argument);
    EXPECT_EQ(UF_VIEW_ask_perspective(front_, nullptr, &d), NX_status_null_argument);
    EXPECT_EQ(UF_VIEW_ask_center(front_, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_VIEW_ask_rotation(front_, nullptr), NX_status_null_argument);
}

TEST_F(Nx_View_Queries, CallsAreJournalledAndInjectedFaultsReachTheCaller)
{
    change_front();
    nx_journal_clear();
    double xy[4] = {};
    ASSERT_EQ(UF_VIEW_ask_xy_clip(front_, xy), 0);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_VIEW_ask_xy_clip(view=" + std::to_string(front_) +
                           ") -> xy_clip=[-5, 20, 0.5, 7.25]"),
              std::string::npos)
        << journal;
    // The number after @ is the use that fails, counted from the injection: change_front has
    // already called nx_set_view_xy_clip once, and yet @1 strikes the next call.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_perspective=ifail:947004@1;"
                               "UF_VIEW_ask_rotation=ifail:947004@1;"
                               "nx_set_view_xy_clip=ifail:947004@1"),
              0);
    int type = 0;
    double distance = 0, matrix[9] = {};
    EXPECT_EQ(UF_VIEW_ask_perspective(front_, &type, &distance), 947004);
    EXPECT_EQ(UF_VIEW_ask_rotation(front_, matrix), 947004);
    const double clip[4] = {0, 1, 0, 1};
    EXPECT_EQ(nx_set_view_xy_clip(front_, clip), 947004);
    ASSERT_EQ(UF_VIEW_ask_xy_clip(front_, xy), 0);
    EXPECT_EQ(xy[0], -5); // the refused setter changed nothing
}

TEST(Nx_View_Queries_Child, DescribesThePartItIsGiven)
{
    // The parent test below starts this one by its suite name. Both sides use
    // describe_front_and_top, so their texts can be compared character by character.
    nx_test::describe_in_child("Nx_View_Queries", describe_front_and_top);
}

TEST_F(Nx_View_Queries, TheValuesComeBackInAnotherProcess)
{
    change_front();
    const tag_t top = tag_of("Top");
    const double xy[4] = {-1, 1, -2, 2};
    ASSERT_EQ(nx_set_view_xy_clip(top, xy), 0);
    ASSERT_EQ(nx_set_view_perspective(top, NX_VIEW_PERSPECTIVE, 0.5), 0);
    // Taken before the save and the close, while the views' tags are still valid.
    const std::string expected = describe_front_and_top(part_);
    EXPECT_EQ(expected.substr(0, expected.find('\n')), changed_front);
    // The leading line break ties the match to the start of the second line, which is Top's; the
    // space after 0.5 keeps a longer number such as 0.55 from matching.
    EXPECT_NE(expected.find("\n0 xy=-1,1,-2,2 0 z=1,1,0,0 0 p=2,0.5 "), std::string::npos)
        << expected;
    // The part is saved and then closed, so the child's answers come from what the file holds.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Nx_View_Queries_Child", path("q.prt"), path("out.txt")),
              expected);
}

// A part of one model view whose record ends with the fields given.
std::string part_with_view(const std::string& fields)
{
    return "QPRT version=1\n"
           "part file_id=\"v\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
           "modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1" +
           fields + "\nname of=@1 text=\"V\"\n";
}

TEST_F(Nx_View_Queries, ViewRecordsWithoutTheValuesLoadTheDefaultsAndDamagedOnesAreRefused)
{
    struct Case {
        const char* fields;
        const char* error; // "" loads with the description
        const char* answers = "";
    };
    // Leaving out all the fields, or giving projection=1 alone, loads the defaults, but an eye
    // distance without a projection is refused. The inf is rejected as a bad number, so its
    // message names the field and not the clip's rule.
    const Case cases[] = {
        {"", "", "0 xy=-1000,1000,-1000,1000 0 z=1,1,0,0 0 p=1,0"},
        {" xy_clip=-1,2,-3,4 projection=2 eye_distance=12.5", "",
         "0 xy=-1,2,-3,4 0 z=1,1,0,0 0 p=2,12.5"},
        {" projection=1", "", "0 xy=-1000,1000,-1000,1000 0 z=1,1,0,0 0 p=1,0"},
        {" xy_clip=1,2,3", "a view's XY clip needs four values, each minimum below its maximum"},
        {" xy_clip=2,1,3,4", "a view's XY clip needs four values, each minimum below its maximum"},
        {" xy_clip=1,2,4,4", "a view's XY clip needs four values, each minimum below its maximum"},
        {" xy_clip=1,inf,3,4", "bad value of field \"xy_clip\""},
        {" projection=2", "a view's perspective needs its eye distance, finite above 0"},
        {" projection=2 eye_distance=0",
         "a view's perspective needs its eye distance, finite above 0"},
        {" projection=2 eye_distance=1,2",
         "a view's perspective needs its eye distance, finite above 0"},
        {" projection=3 eye_distance=5",
         "a view's perspective needs its eye distance, finite above 0"},
        {" eye_distance=5", "a view's perspective needs its eye distance, finite above 0"},
    };
    for (const Case& c : cases) {
        const std::string file = path("v.prt");
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before UF_PART_open reads it.
        std::ofstream(file, std::ios::binary) << part_with_view(c.fields);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        const int opened = UF_PART_open(file.c_str(), &part, &status);
        // Freed before the branch, so that refused and loaded files both release it.
        UF_PART_free_load_status(&status);
        if (c.error[0] != '\0') {
            EXPECT_EQ(opened, NX_status_file_damaged) << c.fields;
            EXPECT_EQ(nx_last_load_error(), file + ": line 3: " + c.error) << c.fields;
            continue;
        }
        ASSERT_EQ(opened, 0) << c.fields << nx_last_load_error();
        tag_t view = NULL_TAG;
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V", &view), 0);
        // Only the start of the description is compared: the expected answers stop after the
        // projection, leaving out centre and rotation.
        EXPECT_EQ(describe_view(view).substr(0, std::string(c.answers).size()), c.answers)
            << c.fields;
        // Each round writes the same v.prt, so a loaded part is closed before the next round opens
        // that path again.
        EXPECT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    }
}

TEST_F(Nx_View_Queries, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "view_projection.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // describe_front_and_top ignores the tag it is given, so the loaded part has to be made the
    // display part first.
    ASSERT_EQ(UF_PART_set_display_part(part), 0);
    EXPECT_EQ(describe_front_and_top(part),
              "0 xy=-1,1,-1,1 0 z=1,1,0,0 0 p=1,0 0 c=0,0,0 0 m=1,0,0,0,0,1,0,-1,0\n"
              "0 xy=-5,20,0.5,7.25 0 z=1,1,0,0 0 p=2,250 0 c=0,0,0 0 m=1,0,0,0,1,0,0,0,1\n");
    const std::string bad = quillon_test::read_all(dir + "view_projection_bad_eye.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    // The message begins with the name handed to nx_load_part_text, since the text comes from
    // memory and not from a path.
    EXPECT_EQ(message,
              "bad.prt: line 3: a view's perspective needs its eye distance, finite above 0");
}

} // namespace
