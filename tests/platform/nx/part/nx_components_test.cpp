// Components added to a part in the session: the child loaded and placed, its part occurrence
// and body occurrences (their mass properties placed by the occurrence), what is refused with
// nothing changed, a child closed alone keeping its occurrence until loaded again, the record
// saved and read back, and the undo marks dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/ui/undo_marks.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// The child's X axis along the parent's Y, its Y along the parent's -X: a quarter turn about Z.
constexpr double quarter_turn_axes[6] = {0, 1, 0, -1, 0, 0};
// In millimetres of the parent. The three values differ, so a mixed-up axis shows in the results.
constexpr double placed_at[3] = {10, 20, 30};

// The status starts at -1, so a Mass that was not filled in cannot pass for a successful answer.
struct Mass {
    int status = -1;
    double volume = 0, centroid[3] = {0, 0, 0};
};

// Asks in metres while the parts are drawn in millimetres: the 10 mm block has a volume of 1e-6
// and its centroid at 0.005. The numbers mean something when status is 0; otherwise they hold what
// the call left in the zeroed array.
Mass mass_of(tag_t body)
{
    Mass m;
    double props[NX_MASS_PROPS_COUNT] = {}, statistics[NX_MASS_STATISTICS_COUNT] = {};
    const double accuracy[1] = {0.99};
    m.status = UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                         NX_MASS_ACCURACY_RELATIVE, accuracy, props, statistics);
    m.volume = props[NX_MASS_VOLUME];
    // The three coordinates lie side by side from NX_MASS_CENTROID on.
    for (int i = 0; i < 3; ++i) m.centroid[i] = props[NX_MASS_CENTROID + i];
    return m;
}

// Each tag returned is handed back to get the next, starting and ending with NULL_TAG. The result
// is empty for an occurrence without bodies, such as a sub-assembly whose bodies lie in its
// children.
std::vector<tag_t> ents_of(tag_t part_occ)
{
    std::vector<tag_t> out;
    for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(part_occ, NULL_TAG); o != NULL_TAG;
         o = UF_ASSEM_cycle_ents_in_part_occ(part_occ, o))
        out.push_back(o);
    return out;
}

// Gives each test a bolt.prt on disk that is not yet loaded, so the first add of it also tests the
// loading.
class NxComponents : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        const std::string solid = block_solid_record(path("shape.prt"));
        ASSERT_FALSE(solid.empty());
        // bolt.prt: one 10 mm block from the origin (centroid 5, 5, 5 mm).
        write_text(path("bolt.prt"), part_file("bolt", 2, {solid}));
    }

    // Adds a component without a name at placed_at, turned a quarter unless other axes are given.
    // The status is returned and not checked, so a test can expect a refusal. Tests that need a
    // name or another origin call UF_ASSEM_add_part_to_assembly themselves.
    int add(tag_t parent, const std::string& file, const char* refset, tag_t* instance,
            int layer = 0, const double* axes = quarter_turn_axes,
            UF_PART_load_status_t* status = nullptr)
    {
        return UF_ASSEM_add_part_to_assembly(parent, file.c_str(), refset, nullptr, placed_at, axes,
                                             layer, instance, status);
    }
};

TEST_F(NxComponents, AComponentIsPlacedWithItsOccurrenceAndItsBodyOccurrence)
{
    const tag_t top = new_part("top.prt");
    // The work layer is set before the component is added, because layer 0 in the call takes the
    // work layer of that moment.
    ASSERT_EQ(UF_LAYER_set_status(7, NX_LAYER_STATUS_WORK), 0);
    tag_t instance = NULL_TAG;
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    // Starting from NULL_TAG gives the first instance of the part.
    EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, NULL_TAG), instance);
    EXPECT_EQ(UF_PART_is_loaded(path("bolt.prt").c_str()), NX_PART_FULLY_LOADED);
    EXPECT_EQ(UF_PART_ask_display_part(), top) << "the child loads behind the parent";

    const tag_t root = UF_ASSEM_ask_root_part_occ(top);
    // With one level of components, asking without a parent occurrence and asking below the root
    // must give the same occurrence, as the later check shows.
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    ASSERT_NE(occ, NULL_TAG);
    UF_OBJ_disp_props_t display;
    ASSERT_EQ(UF_OBJ_ask_display_properties(occ, &display), 0);
    EXPECT_EQ(display.layer, 7) << "layer 0 is the work layer";
    EXPECT_EQ(UF_ASSEM_ask_part_occ_of_inst(root, instance), occ);
    EXPECT_EQ(children_of(root), std::vector<tag_t>{occ});
    const Component_Data d = component_data(occ);
    EXPECT_EQ(d.instance, "BOLT") << "no name: the file's, upper case";
    EXPECT_EQ(d.refset, "");
    // Columns of the rotation are the child's axes: X (0,1,0), Y (-1,0,0), Z (0,0,1).
    const double expected[4][4] = {{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 1, 30}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(d.transform[r][c], expected[r][c], 1e-12);

    const std::vector<tag_t> bodies = ents_of(occ);
    ASSERT_EQ(bodies.size(), 1u);
    int body_type = 0;
    EXPECT_EQ(UF_MODL_ask_body_type(bodies[0], &body_type), 0);
    EXPECT_EQ(body_type, NX_BODY_TYPE_SOLID);
    // The prototype's centroid (5, 5, 5) mm turned and moved: (-5 + 10, 5 + 20, 5 + 30) mm.
    const Mass m = mass_of(bodies[0]);
    // The status is asserted first, since the numbers below mean nothing after a failed call. A
    // cube of 10 mm has 1e-6 cubic metres, and turning and moving it must not change that.
    ASSERT_EQ(m.status, 0);
    EXPECT_NEAR(m.volume, 1e-6, 1e-12);
    EXPECT_NEAR(m.centroid[0], 0.005, 1e-9);
    EXPECT_NEAR(m.centroid[1], 0.025, 1e-9);
    EXPECT_NEAR(m.centroid[2], 0.035, 1e-9);
    // Y is the coordinate to compare: it is 0.025 for the occurrence and 0.005 for the prototype,
    // while X is 0.005 for both and would not tell them apart.
    const Mass prototype = mass_of(UF_ASSEM_ask_prototype_of_occ(bodies[0]));
    EXPECT_NEAR(prototype.centroid[1], 0.005, 1e-9) << "the prototype stays where it is";
}

TEST_F(NxComponents, TwoComponentsOfOneChildShareItAndEachHasItsOccurrence)
{
    const tag_t top = new_part("top.prt");
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &first), 0);
    const double identity_axes[6] = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &second, 0, identity_axes), 0);
    // Handing in the first instance gives the one added after it.
    EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, first), second);
    const tag_t a = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, first);
    const tag_t b = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, second);
    ASSERT_NE(b, NULL_TAG);
    EXPECT_NE(a, b);
    // The children come in the order they were added.
    EXPECT_EQ(children_of(UF_ASSEM_ask_root_part_occ(top)), (std::vector<tag_t>{a, b}));
    ASSERT_EQ(ents_of(b).size(), 1u);
    EXPECT_NEAR(mass_of(ents_of(b)[0]).centroid[0], 0.015, 1e-9) << "5 mm + 10 mm, unturned";
    // Each cycle walks its own part occurrence only.
    EXPECT_NE(ents_of(a)[0], ents_of(b)[0]);
}

TEST_F(NxComponents, ARefusedComponentChangesNothing)
{
    const tag_t top = new_part("top.prt");
    // The Y axis is twice the X axis, so the two span no plane and no Z axis follows from them.
    const double parallel[6] = {1, 0, 0, 2, 0, 0};
    const double zero_x[6] = {0, 0, 0, 0, 1, 0};
    // Each row is wrong in one argument and names the exact status expected. The other arguments
    // are those of a component that would be accepted.
    struct Case {
        const char* what;
        std::string file;
        const char* refset;
        int layer;
        const double* axes;
        int status;
    } cases[] = {
        {"a missing file", path("none.prt"), nullptr, 0, quarter_turn_axes, NX_status_file_missing},
        {"a reference set the child lacks", path("bolt.prt"), "MODEL", 0, quarter_turn_axes,
         NX_status_not_found},
        {"layer 257", path("bolt.prt"), nullptr, 257, quarter_turn_axes, NX_status_bad_value},
        {"layer -3", path("bolt.prt"), nullptr, -3, quarter_turn_axes, NX_status_bad_value},
        {"parallel axes", path("bolt.prt"), nullptr, 0, parallel, NX_status_bad_value},
        {"a zero X axis", path("bolt.prt"), nullptr, 0, zero_x, NX_status_bad_value},
        {"the parent itself", path("top.prt"), nullptr, 0, quarter_turn_axes,
         NX_status_part_loaded},
        {"an empty name", "", nullptr, 0, quarter_turn_axes, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        // A tag that is not null goes in, so NULL_TAG afterwards shows that the refused call
        // cleared it.
        tag_t instance = 1234;
        UF_PART_load_status_t status;
        EXPECT_EQ(add(top, c.file, c.refset, &instance, c.layer, c.axes, &status), c.status)
            << c.what;
        EXPECT_EQ(instance, NULL_TAG) << c.what;
        EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, NULL_TAG), NULL_TAG) << c.what;
        // A part without components has no root occurrence, so one found here would be left over
        // from the refused add.
        EXPECT_EQ(UF_ASSEM_ask_root_part_occ(top), NULL_TAG) << c.what;
        // The status can own lists of failed files, so it is freed in each round.
        UF_PART_free_load_status(&status);
    }
    UF_PART_load_status_t status;
    tag_t instance = NULL_TAG;
    // The returned status was checked in the table; this call is made for the list of failed
    // files.
    add(top, path("none.prt"), nullptr, &instance, 0, quarter_turn_axes, &status);
    EXPECT_EQ(listed(&status),
              "failed\n" + path("none.prt") + ":" + std::to_string(NX_status_file_missing) + "\n")
        << "the missing child is listed";
    EXPECT_EQ(add(NULL_TAG, path("bolt.prt"), nullptr, &instance), NX_status_not_part);
    // With no place to put the instance the call is refused before anything else can be told from
    // it, and the last count below shows no component was left behind.
    EXPECT_EQ(add(top, path("bolt.prt"), nullptr, nullptr), NX_status_null_argument);
    EXPECT_EQ(add(top, path("bolt.prt"), std::string(385, 'R').c_str(), &instance),
              NX_status_name_too_long)
        << "a reference set name beyond what the component record keeps";
    // Called directly, because add always passes an origin and here the origin is null.
    EXPECT_EQ(UF_ASSEM_add_part_to_assembly(top, path("bolt.prt").c_str(), nullptr, nullptr,
                                            nullptr, quarter_turn_axes, 0, &instance, nullptr),
              NX_status_null_argument);
    // The injected failure comes out as NX_status_bad_value and leaves no instance behind. The
    // fault has to be cleared before the next add, which must succeed.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_add_part_to_assembly=ifail:947004@1"), 0);
    EXPECT_EQ(add(top, path("bolt.prt"), nullptr, &instance), NX_status_bad_value);
    nx_clear_faults();
    EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, NULL_TAG), NULL_TAG);
    // The root's part is loaded: nothing to load.
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    EXPECT_EQ(UF_ASSEM_ensure_child_loaded(UF_ASSEM_ask_root_part_occ(top), nullptr), 0);
    // One character more than a name may have. The component before it was accepted with the same
    // file and placement, so the name is what is refused.
    EXPECT_EQ(UF_ASSEM_add_part_to_assembly(top, path("bolt.prt").c_str(), nullptr,
                                            std::string(NX_OBJ_NAME_MAX + 1, 'N').c_str(),
                                            placed_at, quarter_turn_axes, 0, &instance, nullptr),
              NX_status_name_too_long);
}

// The counterpart of the refused row above: the same reference set name is accepted once the child
// holds it.
TEST_F(NxComponents, AReferenceSetTheChildHoldsIsTaken)
{
    const tag_t bolt = new_part("nut.prt");
    nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t set = NULL_TAG;
    // The set is made without members, so its presence in the child is enough for the component to
    // take it.
    ASSERT_EQ(nx_create_ref_set("MODEL", origin, matrix, nullptr, 0, &set), 0);
    // The save works on the work part, so it has to come before top.prt is made.
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("top.prt");
    tag_t instance = NULL_TAG;
    ASSERT_EQ(add(top, path("nut.prt"), "MODEL", &instance), 0);
    EXPECT_EQ(component_data(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance)).refset, "MODEL");
    EXPECT_NE(bolt, NULL_TAG);
}

TEST_F(NxComponents, AChildClosedAloneKeepsItsOccurrenceUntilLoadedAgain)
{
    const tag_t top = new_part("top.prt");
    tag_t instance = NULL_TAG;
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    const tag_t bolt = UF_PART_ask_part_tag(path("bolt.prt").c_str());
    // Closes the child alone and leaves the parent open. The occurrence keeps its tag and the path
    // of its file, but has no prototype until the child is loaded again.
    ASSERT_EQ(UF_PART_close(bolt, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    EXPECT_EQ(UF_PART_is_loaded(path("bolt.prt").c_str()), NX_PART_NOT_LOADED);
    EXPECT_EQ(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance), occ);
    EXPECT_EQ(component_data(occ).part, path("bolt.prt"));
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(occ), NULL_TAG);

    UF_PART_load_status_t status;
    ASSERT_EQ(UF_ASSEM_ensure_child_loaded(occ, &status), 0);
    EXPECT_EQ(listed(&status), "");
    EXPECT_EQ(UF_PART_is_loaded(path("bolt.prt").c_str()), NX_PART_FULLY_LOADED);
    // The part's tag is asked for again, since the one taken before the close belongs to the
    // closed part.
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(occ), UF_PART_ask_part_tag(path("bolt.prt").c_str()));
    const std::vector<tag_t> bodies = ents_of(occ);
    ASSERT_EQ(bodies.size(), 1u) << "the body occurrence made again, once";
    // The centroid's Z is 5 + 30 = 35 mm, so the new body occurrence has the placement of the old
    // one.
    EXPECT_NEAR(mass_of(bodies[0]).centroid[2], 0.035, 1e-9);
    EXPECT_EQ(UF_ASSEM_ensure_child_loaded(occ, nullptr), 0) << "loaded: nothing to do";
    EXPECT_EQ(ents_of(occ).size(), 1u);

    // A child whose file went meanwhile: the open's status, listed.
    ASSERT_EQ(UF_PART_close(UF_PART_ask_part_tag(path("bolt.prt").c_str()), NX_PART_CLOSE_ONLY_PART,
                            NX_PART_CLOSE_EVEN_IF_MODIFIED),
              0);
    // The file is removed while the child is closed, so the next load has to go to the disk and
    // fails.
    ASSERT_EQ(std::remove(path("bolt.prt").c_str()), 0);
    EXPECT_EQ(UF_ASSEM_ensure_child_loaded(occ, &status), NX_status_file_missing);
    EXPECT_EQ(status.n_parts, 1);
    UF_PART_free_load_status(&status);
    // The call takes a part occurrence; the instance it belongs to is refused.
    EXPECT_EQ(UF_ASSEM_ensure_child_loaded(instance, nullptr), NX_status_bad_tag);
}

TEST_F(NxComponents, ASubAssemblyLoadedAgainGetsItsTreeBackOnce)
{
    // s.prt: bolt at the origin and bolt 100 mm along X; top.prt: s.prt placed a quarter turn.
    const tag_t s = new_part("s.prt");
    const double origin[3] = {0, 0, 0}, far[3] = {100, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t near_bolt = NULL_TAG, far_bolt = NULL_TAG;
    // Called directly because each bolt needs its own name and origin, which add does not offer.
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(s, path("bolt.prt").c_str(), nullptr, "NEAR", origin,
                                            axes, 0, &near_bolt, nullptr),
              0);
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(s, path("bolt.prt").c_str(), nullptr, "FAR", far, axes,
                                            0, &far_bolt, nullptr),
              0);
    // The save writes s.prt while it is still the work part. The reload further down reads this
    // file, so both bolts have to be in it.
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("top.prt");
    tag_t sub = NULL_TAG;
    ASSERT_EQ(add(top, path("s.prt"), nullptr, &sub), 0);
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, sub);
    ASSERT_EQ(children_of(occ).size(), 2u);
    // The colour is set on the occurrence of FAR seen from top.prt, not in s.prt, so reading s.prt
    // again cannot bring it back by itself.
    ASSERT_EQ(UF_OBJ_set_color(children_of(occ)[1], 11), 0);
    ASSERT_EQ(UF_PART_close(UF_PART_ask_part_tag(path("s.prt").c_str()), NX_PART_CLOSE_ONLY_PART,
                            NX_PART_CLOSE_EVEN_IF_MODIFIED),
              0);
    ASSERT_EQ(UF_ASSEM_ensure_child_loaded(occ, nullptr), 0);
    // The children are asked for again, as the occurrences under s.prt are made anew by the load.
    const std::vector<tag_t> below = children_of(occ);
    ASSERT_EQ(below.size(), 2u) << "the old children dropped, the new ones made once";
    EXPECT_TRUE(ents_of(occ).empty()) << "s.prt holds no body of its own";
    ASSERT_EQ(ents_of(below[1]).size(), 1u);
    // FAR's centroid (105, 5, 5) mm in s, turned a quarter about Z and moved by (10, 20, 30).
    const Mass m = mass_of(ents_of(below[1])[0]);
    // The turn takes (105, 5, 5) to (-5, 105, 5), and the move gives (5, 125, 35) mm. Leaving out
    // the step inside s.prt would give 25 mm in Y.
    EXPECT_NEAR(m.centroid[0], 0.005, 1e-9);
    EXPECT_NEAR(m.centroid[1], 0.125, 1e-9);
    EXPECT_NEAR(m.centroid[2], 0.035, 1e-9);
    EXPECT_EQ(component_data(below[1]).instance, "FAR");
    UF_OBJ_disp_props_t display;
    ASSERT_EQ(UF_OBJ_ask_display_properties(below[1], &display), 0);
    EXPECT_EQ(display.color, 11) << "what the occurrence held comes back by its path";
}

TEST_F(NxComponents, WalksByTypeSeeEveryBodyOccurrenceAfterATreeIsMadeAgain)
{
    const tag_t s = new_part("s.prt");
    const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    // Both bolts sit at the same place, as this test counts bodies and does not look at where they
    // are.
    for (const char* name : {"NEAR", "FAR"}) {
        tag_t bolt = NULL_TAG;
        ASSERT_EQ(UF_ASSEM_add_part_to_assembly(s, path("bolt.prt").c_str(), nullptr, name, origin,
                                                axes, 0, &bolt, nullptr),
                  0);
    }
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("top.prt");
    tag_t sub = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(add(top, path("s.prt"), nullptr, &sub), 0);
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    // Counts the solid bodies by walking on from each one found until none is left. The walk
    // starts afresh at each call.
    const auto solids = [] {
        int n = 0;
        for (tag_t o = NULL_TAG;
             UF_MODL_ask_object(UF_solid_type, UF_solid_body_subtype, &o) == 0 && o != NULL_TAG;)
            ++n;
        return n;
    };
    // Two bolts under s.prt and one directly under top.prt.
    ASSERT_EQ(solids(), 3);
    // More components after the walk, then the sub-assembly's tree dropped and made again in
    // the middle of the part's objects.
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    ASSERT_EQ(UF_PART_close(UF_PART_ask_part_tag(path("s.prt").c_str()), NX_PART_CLOSE_ONLY_PART,
                            NX_PART_CLOSE_EVEN_IF_MODIFIED),
              0);
    ASSERT_EQ(UF_ASSEM_ensure_child_loaded(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, sub), nullptr),
              0);
    // Three bolts directly under top.prt and the two of the new tree. Old occurrences still in the
    // walk would raise the count, and new ones left out would lower it.
    EXPECT_EQ(solids(), 5);
}

TEST_F(NxComponents, PlacedAndUnplacedBodiesAreWeighedTogether)
{
    const tag_t top = new_part("top.prt");
    tag_t instance = NULL_TAG;
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    const tag_t placed = ents_of(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance))[0];
    // The same block twice, once as placed in top.prt and once where its own part has it, so a
    // placement applied to both or to neither shows in the common centroid.
    const tag_t bodies[2] = {placed, UF_ASSEM_ask_prototype_of_occ(placed)};
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.99};
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(bodies, 2, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    // Equal volumes: the centroid halfway between (5, 25, 35) and (5, 5, 5) mm.
    EXPECT_NEAR(props[NX_MASS_VOLUME], 2e-6, 1e-12);
    // A 10 mm cube has six faces of 1e-4 square metres. Areas add up like volumes, with nothing
    // taken off where bodies might touch.
    EXPECT_NEAR(props[NX_MASS_AREA], 2 * 6e-4, 1e-10);
    EXPECT_NEAR(props[NX_MASS_CENTROID], 0.005, 1e-9);
    // Y is (25 + 5) / 2 = 15 mm and Z is (35 + 5) / 2 = 20 mm. X is 5 mm for both bodies.
    EXPECT_NEAR(props[NX_MASS_CENTROID + 1], 0.015, 1e-9);
    EXPECT_NEAR(props[NX_MASS_CENTROID + 2], 0.020, 1e-9);
    // A body occurrence whose child has closed has no body to weigh.
    ASSERT_EQ(UF_PART_close(UF_PART_ask_part_tag(path("bolt.prt").c_str()), NX_PART_CLOSE_ONLY_PART,
                            NX_PART_CLOSE_EVEN_IF_MODIFIED),
              0);
    // The occurrence's tag outlives the child, so the call has to report that there is no body and
    // not give a zero mass with status 0.
    EXPECT_NE(mass_of(placed).status, 0);
    int body_type = 0;
    EXPECT_EQ(UF_MODL_ask_body_type(placed, &body_type), NX_status_no_kernel_entity);
}

TEST_F(NxComponents, TheComponentIsSavedAndReadBackWithItsPlacement)
{
    const tag_t top = new_part("top.prt");
    tag_t instance = NULL_TAG;
    // The name and layer 3 differ from what the call would fill in by itself, which is BOLT and
    // the work layer, so they can only have come back from the file.
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, path("bolt.prt").c_str(), nullptr, "B-7",
                                            placed_at, quarter_turn_axes, 3, &instance, nullptr),
              0);
    ASSERT_EQ(UF_PART_save(), 0);
    // Everything is closed so that the open below has to read both parts from disk.
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &reopened, &status), 0);
    EXPECT_EQ(listed(&status), "");
    const std::vector<tag_t> children = children_of(UF_ASSEM_ask_root_part_occ(reopened));
    ASSERT_EQ(children.size(), 1u);
    const Component_Data d = component_data(children[0]);
    EXPECT_EQ(d.instance, "B-7");
    EXPECT_EQ(d.part, path("bolt.prt"));
    // These two entries stand for the whole placement: -1 comes from the quarter turn and 30 from
    // the move, and both would be 0 without a placement.
    EXPECT_NEAR(d.transform[0][1], -1, 1e-12);
    EXPECT_NEAR(d.transform[2][3], 30, 1e-12);
    UF_OBJ_disp_props_t display;
    ASSERT_EQ(UF_OBJ_ask_display_properties(children[0], &display), 0);
    EXPECT_EQ(display.layer, 3);
}

TEST_F(NxComponents, LookupsOfAnythingElseFindNothing)
{
    const tag_t top = new_part("top.prt");
    // A real object of the wrong kind. The lookups have to answer NULL_TAG for it, just as they do
    // when there is nothing to find.
    const tag_t p = point(0, 0, 0);
    EXPECT_EQ(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, p), NULL_TAG);
    EXPECT_EQ(UF_ASSEM_cycle_ents_in_part_occ(p, NULL_TAG), NULL_TAG);
    tag_t instance = NULL_TAG;
    ASSERT_EQ(add(top, path("bolt.prt"), nullptr, &instance), 0);
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    EXPECT_EQ(UF_ASSEM_ask_part_occ_of_inst(occ, instance), NULL_TAG) << "not below itself";
    // A parent that is no occurrence finds nothing, even though the instance itself is a good one.
    EXPECT_EQ(UF_ASSEM_ask_part_occ_of_inst(p, instance), NULL_TAG);
    // The root holds no object occurrence of its own.
    EXPECT_EQ(UF_ASSEM_cycle_ents_in_part_occ(UF_ASSEM_ask_root_part_occ(top), NULL_TAG), NULL_TAG);
}

TEST_F(NxComponents, DeletingAllUndoMarksLeavesNoneToGoBackTo)
{
    new_part("top.prt");
    unsigned first = 0, second = 0;
    ASSERT_EQ(nx::set_undo_mark(true, "one", &first), 0);
    ASSERT_EQ(nx::set_undo_mark(false, "two", &second), 0);
    // Both marks are counted first, so the zero after the deletion says something.
    ASSERT_EQ(nx::undo_mark_count(), 2);
    EXPECT_EQ(UF_UNDO_delete_all_marks(), 0);
    EXPECT_EQ(nx::undo_mark_count(), 0);
    // The number of a deleted mark is refused and does not lead back to some other state.
    EXPECT_EQ(nx::undo_to_mark(first), NX_status_not_found);
    EXPECT_EQ(UF_UNDO_delete_all_marks(), 0) << "none: still done";
}

} // namespace
