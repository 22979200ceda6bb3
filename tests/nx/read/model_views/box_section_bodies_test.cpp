// A box section's targets cut by the box in the NX part and read back: the piece inside the box
// as one B-rep tagged with the view's name and shown, the target hidden; a missed target hidden
// with nothing read; a component's body the view reports by its own tag left alone; the cut
// faces named and capped within the tolerance; a tool per target; the part as it was after
// every cut; a full block ending the reading with its error line.
#include "tests/nx/read/model_views/section_bodies_fixture.h"

#include <cstdlib>

#include "nx/read/display_props.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"

namespace {

using namespace section_bodies_test;

// The box from the corner lo with the edge lengths len along the axes, each plane's origin at
// the centre of its face; the far X origin moved by shift along +X.
Box_Section box_of(std::vector<double> lo, std::vector<double> len, double shift = 0)
{
    Box_Section b;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) { // far, start
            const int j = 2 * axis + side;
            for (int k = 0; k < 3; ++k) {
                b.origins[3 * j + k] = lo[k] + len[k] / 2;
                b.normals[3 * j + k] = 0;
            }
            b.origins[3 * j + axis] = side == 0 ? lo[axis] + len[axis] : lo[axis];
            b.normals[3 * j + axis] = side == 0 ? 1 : -1;
        }
        b.directions[3 * axis + axis] = 1;
        b.thicknesses[axis] = len[axis];
    }
    b.origins[0] += shift;
    return b;
}

class Box_Section_Test : public Section_Bodies_Test {
protected:
    int run(const Box_Section& box, const Section_Targets& t)
    {
        int result = -99;
        out_ = screen_of([&] {
            log_ = messages([&] { result = create_body_rep_of_box_section(view(), box, t); });
        });
        return result;
    }
    template <class F>
    static std::string screen_of(F call)
    {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
    std::string log_, out_;
};

struct Box_Case {
    const char* name;
    std::vector<double> lo, len;
    int breps;                          // B-reps read
    std::vector<double> cut_lo, cut_hi; // the piece's extents
    int cut_faces;
};

// Inside: the whole box is the piece, every face on a box plane. Through the side: the piece
// stops at the cube's face x = 100, 5 from the nearest plane origin: no cut face. Missed: no piece, the target hidden all
// the same.
TEST_F(Box_Section_Test, ThePieceInsideTheBoxIsReadShownAndTaggedAndTheTargetHidden)
{
    const std::vector<Box_Case> cases = {
        {"inside", {10, 20, 30}, {20, 30, 40}, 1, {10, 20, 30}, {30, 50, 70}, 6},
        {"through the side", {70, 20, 30}, {50, 30, 40}, 1, {70, 20, 30}, {100, 50, 70}, 5},
        {"missed", {200, 20, 30}, {20, 30, 40}, 0, {}, {}, 0},
    };
    for (const Box_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto before = part_objects();
        ASSERT_EQ(run(box_of(c.lo, c.len), targets()), 0);
        const std::vector<int> breps = new_breps();
        ASSERT_EQ(static_cast<int>(breps.size()), c.breps);
        EXPECT_EQ(vis_state(cube_), VIEW_VIS_HIDDEN);
        EXPECT_EQ(part_objects(), before);
        if (c.breps == 0) {
            EXPECT_EQ(block_.num_ents, view_slot_)
                << "nothing appended, the view left to its reader";
            continue;
        }
        const int b = breps[0];
        expect_box(extents_of(b), c.cut_lo, c.cut_hi);
        if (c.len[0] == 20) {
            EXPECT_NEAR(box_volume(b), 24000, 1e-6);
        }
        EXPECT_EQ(text_of(b, TAG_CODE), VIEW_NAME);
        EXPECT_EQ(vis_state(b), VIEW_VIS_VIEW_DEPENDENT);
        EXPECT_EQ(slot(b).header->layer_number, 7);
        EXPECT_EQ(named_cut_faces(b), c.cut_faces);
        EXPECT_TRUE(
            has(log_, "INFO : Cut body (gco id " + std::to_string(b) + ") added to view 'SECT'"));
    }
}

// The cap colour only on the cut faces and only with the cap shown; the cube's face x = 100
// keeps the cube's colour either way.
TEST_F(Box_Section_Test, CutFacesTakeTheCapColourOnlyWithTheCapShown)
{
    const int cube_rgb = colour_of(faces_of(cube_)[0]);
    const int cap_rgb = ug_colour_to_rgb(CAP_COLOUR);
    ASSERT_NE(cube_rgb, cap_rgb);
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        TearDown();
        SetUp();
        ASSERT_EQ(run(box_of({70, 20, 30}, {50, 30, 40}), targets(shown)), 0);
        ASSERT_EQ(new_breps().size(), 1u);
        int capped = 0, named = 0;
        for (const int f : faces_of(new_breps()[0])) {
            const bool cut = text_of(f, TAG_CODE).rfind("FACE_", 0) == 0;
            named += cut ? 1 : 0;
            const int rgb = colour_of(f);
            capped += rgb == cap_rgb ? 1 : 0;
            if (!cut || !shown) {
                EXPECT_EQ(rgb, cube_rgb);
            }
        }
        EXPECT_EQ(named, 5);
        EXPECT_EQ(capped, shown ? 5 : 0);
    }
}

// A face 0.0005 from its plane's origin is a cut face; one 0.001 away is not.
TEST_F(Box_Section_Test, AFaceCountsAsCutOnlyNearerThanTheTolerance)
{
    const struct {
        double shift;
        int named;
    } cases[] = {{0, 6}, {0.0005, 6}, {0.001, 5}, {-0.0005, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        TearDown();
        SetUp();
        ASSERT_EQ(run(box_of({10, 20, 30}, {20, 30, 40}, c.shift), targets()), 0);
        ASSERT_EQ(new_breps().size(), 1u);
        EXPECT_EQ(named_cut_faces(new_breps()[0]), c.named);
    }
}

// A body the owner query cannot place is a component's: when the view reports it by the slot's
// own tag it cannot be trimmed and stays visible, nothing cut or built.
TEST_F(Box_Section_Test, AForeignBodyReportedByItsOwnTagIsLeftVisible)
{
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_owning_part=ifail:1@1"), 0);
    const auto before = part_objects();
    ASSERT_EQ(run(box_of({10, 20, 30}, {20, 30, 40}), targets()), 0);
    EXPECT_TRUE(has(log_, "INFO : Body tag " + std::to_string(cube_tag_) +
                              " is not in current work part - can't trim"));
    EXPECT_TRUE(new_breps().empty());
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
    EXPECT_EQ(part_objects(), before);
}

// Targets below gco id 1 or past the count are passed over; each other target gets its own
// tool: three real targets, three extrusions and three pieces.
TEST_F(Box_Section_Test, EachTargetGetsItsOwnToolAndBadIdsArePassedOver)
{
    int ids[5] = {cube_, 0, cube_, 100000, cube_};
    tag_t tags[5] = {cube_tag_, cube_tag_, cube_tag_, cube_tag_, cube_tag_};
    Section_Targets t = targets();
    t.gco_ids = ids;
    t.tags = tags;
    t.count = 5;
    std::string journal;
    nx_journal_clear();
    ASSERT_EQ(run(box_of({10, 20, 30}, {20, 30, 40}), t), 0);
    journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "UF_MODL_create_extruded("), 3);
    EXPECT_EQ(new_breps().size(), 3u);
}

// A block with room for the view alone: the error line, the read status, nothing past the
// block's end, the target left visible; the part as it was.
TEST_F(Box_Section_Test, AFullBlockEndsTheReadingWithItsErrorLine)
{
    nx_reader_state.initial_capacity = view_slot_ + 1;
    const auto before = part_objects();
    ASSERT_EQ(run(box_of({10, 20, 30}, {20, 30, 40}), targets()), 0);
    EXPECT_TRUE(has(log_, "ERROR : No room in the entity block for create_body_rep_of_box_section "
                          "(view gco id " +
                              std::to_string(view_slot_) + ")"));
    EXPECT_NE(run_status.read_status, 0);
    EXPECT_EQ(block_.num_ents, view_slot_ + 1);
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
    EXPECT_EQ(part_objects(), before);
}

// No slots, or targets without their lists: nothing asked of NX, nothing appended.
TEST_F(Box_Section_Test, UnusableInputEndsTheCutAtOnce)
{
    Section_View no_slots = view();
    no_slots.slots = nullptr;
    Section_Targets no_tags = targets();
    no_tags.tags = nullptr;
    const int count = block_.num_ents;
    for (const auto& [v, t] : {std::pair{no_slots, targets()}, std::pair{view(), no_tags}}) {
        nx_journal_clear();
        EXPECT_EQ(create_body_rep_of_box_section(v, box_of({10, 20, 30}, {20, 30, 40}), t), 0);
        EXPECT_FALSE(has(nx_journal_text(), "UF_"));
        EXPECT_EQ(block_.num_ents, count);
    }
}

// Start planes that meet in no point (two normals parallel): no tool, the target as it was.
TEST_F(Box_Section_Test, StartPlanesWithoutACommonPointBuildNoTool)
{
    Box_Section b = box_of({10, 20, 30}, {20, 30, 40});
    b.normals[3 * 3 + 0] = -1; // Y start parallel to X start
    b.normals[3 * 3 + 1] = 0;
    nx_journal_clear();
    ASSERT_EQ(run(b, targets()), 0);
    EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_extruded("));
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
}

// A failing extrusion: reported with its context, the target keeps its visibility.
TEST_F(Box_Section_Test, AToolThatCannotBeExtrudedLeavesTheTargetAlone)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extruded=ifail:947004@1"), 0);
    const auto before = part_objects();
    ASSERT_EQ(run(box_of({10, 20, 30}, {20, 30, 40}), targets()), 0);
    EXPECT_TRUE(has(log_, "ERROR : UF_MODL_create_extruded"));
    EXPECT_TRUE(new_breps().empty());
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
    EXPECT_EQ(part_objects(), before);
}

// An NX exception (here of the undo mark): its line on the standard output, the result 0,
// nothing cut.
TEST_F(Box_Section_Test, AnExceptionIsWrittenOnTheStandardOutput)
{
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::SetUndoMark=text:1234/boom@1"), 0);
    const auto before = part_objects();
    EXPECT_EQ(run(box_of({10, 20, 30}, {20, 30, 40}), targets()), 0);
    EXPECT_TRUE(has(out_, "ERROR : Exception thrown in 'create_body_rep_of_box_section' for tag " +
                              std::to_string(VIEW_TAG) + " Message : boom Code : 1234"))
        << out_;
    EXPECT_TRUE(new_breps().empty());
    EXPECT_EQ(part_objects(), before);
}

// A component's body the view reports by its occurrence: the intersection of the occurrence
// is refused, so a promoted copy is cut through the Boolean builder; the piece in the assembly's
// coordinates, the assembly as it was.
TEST_F(Box_Section_Test, AComponentsBodyIsCutThroughItsPromotion)
{
    tag_t assembly = NULL_TAG, occurrence = NULL_TAG;
    int id = component_target(&assembly, &occurrence);
    ASSERT_GT(id, 0);
    const auto before = part_objects(assembly);
    Section_Targets t = targets();
    t.gco_ids = &id;
    t.tags = &occurrence;
    ASSERT_EQ(run(box_of({95, 10, -5}, {20, 30, 20}), t), 0);
    EXPECT_TRUE(has(log_, "INFO : Promoting body tag " + std::to_string(occurrence))) << log_;
    EXPECT_TRUE(has(log_, "INFO : No of feature tags from Promoted Body intersection = 1"));
    ASSERT_EQ(new_breps().size(), 1u);
    expect_box(extents_of(new_breps()[0]), {95, 20, 0}, {100, 30, 10});
    EXPECT_EQ(vis_state(id), VIEW_VIS_HIDDEN);
    EXPECT_EQ(part_objects(assembly), before);
}

// The Boolean builder's intersection of a body with a tool: its one result body, alive for the
// caller (with the cube's inner box volume), the list the caller frees; a tool that is no body
// of the part rejected by validation with -1 and nothing handed back.
TEST_F(Box_Section_Test, ThePromotedIntersectionHandsItsBodiesToTheCaller)
{
    const tag_t tool = cube(10, 20, 30, 20, 30, 40);
    tag_t* results = nullptr;
    int count = -1;
    ASSERT_EQ(intersect_promoted_body(cube_tag_, tool, &results, &count), 0);
    ASSERT_EQ(count, 1);
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.99};
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(results, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    EXPECT_NEAR(props[NX_MASS_VOLUME] * 1e9, 24000, 1e-3);
    std::free(results);
    EXPECT_TRUE(NXOpen::Session::GetSession()->UndoMarkNames().empty());

    results = nullptr;
    count = -1;
    EXPECT_EQ(intersect_promoted_body(cube_tag_, cube_tag_, &results, &count), -1);
    EXPECT_EQ(results, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(NXOpen::Session::GetSession()->UndoMarkNames().empty());
}

// An NX exception in the builder: its line, the result 0 and no list; the part taken back to
// before the Boolean.
TEST_F(Box_Section_Test, APromotedIntersectionThatThrowsHandsNothingBack)
{
    const tag_t tool = cube(10, 20, 30, 20, 30, 40);
    const auto before = part_objects();
    ASSERT_EQ(nx_inject_faults("NXOpen::Features::BooleanBuilder::Validate=text:77/no way@1"), 0);
    tag_t* results = nullptr;
    int count = -1;
    std::string out = screen_of(
        [&] { EXPECT_EQ(intersect_promoted_body(cube_tag_, tool, &results, &count), 0); });
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'intersect_promoted_body' for tag " +
                             std::to_string(cube_tag_) + " Message : no wayCode : 77"))
        << out;
    EXPECT_EQ(results, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(part_objects(), before);
    EXPECT_TRUE(NXOpen::Session::GetSession()->UndoMarkNames().empty());
}

} // namespace
