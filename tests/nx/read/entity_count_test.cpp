// The count of a part's objects to read: the cycle's order of types, the estimates, the solid
// table, view-dependent objects, the step limit and the cycle's traces.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nx/read/display_props.h"
#include "nx/read/driver/body_checks.h"
#include "nx/read/driver/entity_count.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Each test runs against the fixture's open part. The helpers create NX objects through UF calls
// and return their tags, so a test can compare the list of a count with exact tags in an exact
// order. Creation failures are reported with EXPECT, so a failed helper hands back a null tag and
// the test goes on.
class Entity_Count_Test : public Reader_Filter_Test {
protected:
    struct Count {
        // The start value -2 is neither the error result -1 nor the 0 of an empty part, so an
        // output that the count never writes shows up in the comparisons.
        int estimate = -2;
        int num_ents = -2;
        int num_sols = -2;
        std::vector<tag_t> tags;
    };
    // Tags go into a fresh vector on each call, but the place in the object cycle is kept outside
    // this fixture's Count. A count that reaches the end leaves the cycle ready to start over;
    // after one that stops at the step limit, call reset_next_entity_cycle() before counting
    // again.
    Count count(int step_limit = NX_COUNT_STEP_LIMIT)
    {
        Count c;
        c.estimate = count_ents_ug_within(&c.tags, &c.num_ents, &c.num_sols, step_limit);
        return c;
    }

    tag_t datum_axis()
    {
        const double from[3] = {0, 0, 0}, to[3] = {0, 0, 10};
        tag_t axis = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_fixed_daxis(from, to, &axis), 0);
        return axis;
    }
    // An untrimmed bilinear patch: order 2 both ways, knots 0 0 1 1, and four poles of x, y, z and
    // weight. The corners span 10 by 4 in the plane z = 0. It has no loops, which makes it the
    // case for the estimate's fallback of 4 edges.
    tag_t flat_bsurf()
    {
        const double k[4] = {0, 0, 1, 1};
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 4, 0, 1, 10, 4, 0, 1};
        tag_t t = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, poles, &t, &kf, &pf), 0);
        return t;
    }
    // The type defaults to modelling because view-dependent objects are listed for such views; a
    // drawing member view has to be asked for explicitly.
    tag_t model_view(const char* name, int type = NX_VIEW_TYPE_MODELING)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.type = type;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0) << name;
        return view;
    }
};

// The counts a block of six faces gives: 50 per face and one.
constexpr int BLOCK_FACES = 6;

} // namespace

TEST_F(Entity_Count_Test, TheCycleTableListsEachPairOnceWithBodiesLast)
{
    // The set refuses a pair it already holds, so a duplicate row fails at its own type and
    // subtype instead of only making the total wrong.
    std::set<std::pair<int, int>> seen;
    for (const Nx_Count_Type& t : NX_COUNT_TYPES)
        EXPECT_TRUE(seen.insert({t.type, t.subtype}).second) << t.type << "/" << t.subtype;
    EXPECT_EQ(seen.size(), 87u);
    EXPECT_EQ(NX_COUNT_TYPES[0].type, UF_point_type);
    // The set's size serves as the table's length, which holds only while no pair is repeated.
    // With 87 distinct pairs this is index 86, the same index the cycle's trace names at its end.
    const Nx_Count_Type& last = NX_COUNT_TYPES[seen.size() - 1];
    EXPECT_EQ(last.type, UF_solid_type);
    EXPECT_EQ(last.subtype, UF_solid_body_subtype);
    EXPECT_EQ(NX_COUNT_STEP_LIMIT, 5000000);
}

TEST_F(Entity_Count_Test, ObjectsAreListedInTheTableOrderNotTheirCreationOrder)
{
    addin_options.view.read_datum_axis = 1;
    // The objects are created in exactly the reverse of the expected order, so a list that
    // followed creation order could not pass by chance.
    const tag_t body = solid_block();
    const tag_t axis = datum_axis();
    const tag_t surface = flat_bsurf();
    const tag_t l = line(0, 0, 0, 1, 1, 1);
    const tag_t p = point(1, 2, 3);
    const Count c = count();
    // The b-surface comes after the curves, under the Surface flag.
    EXPECT_NE(surface, NULL_TAG);
    EXPECT_EQ(c.tags, (std::vector<tag_t>{p, l, surface, axis, body}));
    EXPECT_EQ(c.num_ents, 5);
    // Only the block counts as a solid; the b-surface is one of the five entities but not of the
    // solids.
    EXPECT_EQ(c.num_sols, 1);
    // point, line and axis 1 each, the untrimmed surface 12 x 4 items + 9, the block 50 x 6 + 1
    EXPECT_EQ(c.estimate, 1 + 1 + 1 + (12 * 4 + 9) + 50 * BLOCK_FACES + 1);
    // No reset is made between the two counts: the first ran to the end of the table, and that
    // alone puts the cycle back at its first entry.
    const Count again = count();
    EXPECT_EQ(again.tags, c.tags) << "each pair once a count, and the cycle starts over";
}

TEST_F(Entity_Count_Test, AnEmptyPartCountsNothing)
{
    const Count c = count();
    EXPECT_EQ(c.estimate, 0);
    EXPECT_EQ(c.num_ents, 0);
    EXPECT_EQ(c.num_sols, 0);
    EXPECT_TRUE(c.tags.empty());
    std::vector<tag_t> tags;
    int num_ents = -1, num_sols = -1;
    EXPECT_EQ(count_ents_ug(&tags, &num_ents, &num_sols), 0);
    // A missing tag list is an error, -1, which callers can tell from the 0 of a part without
    // objects.
    EXPECT_EQ(count_ents_ug(nullptr, &num_ents, &num_sols), -1);
}

TEST_F(Entity_Count_Test, ObjectsTheFilterRefusesAreNotListed)
{
    const tag_t shown = line(0, 0, 0, 1, 0, 0);
    const tag_t blanked = line(0, 0, 0, 0, 1, 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    const tag_t on_five = point(0, 0, 0);
    ASSERT_EQ(UF_OBJ_set_layer(on_five, 5), 0);
    // Mask value 0 refuses the layer, so the point is dropped for its layer and the second line
    // for its blank status: two separate reasons in one count.
    layer_mask[5] = 0;
    EXPECT_EQ(count().tags, std::vector<tag_t>{shown});
    noshow_option = 1;
    layer_mask[5] = 2;
    // With blanked objects allowed and layer 5 open, all three come back. The point leads although
    // it was made last, since points precede lines in the table; the two lines keep their creation
    // order.
    EXPECT_EQ(count().tags, (std::vector<tag_t>{on_five, shown, blanked}));
}

// The factor acts only when it is set, above 1, and there is at least one section view; it then
// multiplies the whole plain estimate, the added one included: 2 views with factor 3 give 3 x 301
// = 903. Otherwise more than 10 section views raise the rate from 50 to 150 a face: 10 views give
// 301, 11 give 901. With 11 views, factor 1 still gives 901 while factor 4 gives 4 x 301 = 1204,
// so the factor replaces the higher rate and is not added to it.
TEST_F(Entity_Count_Test, ABodyEstimatesFiftyPerFaceAndMoreWithSectionViews)
{
    const tag_t body = solid_block();
    EXPECT_EQ(estimate_body_entities_ug(body), 50 * BLOCK_FACES + 1);
    const struct {
        int section_views;
        bool factor_set;
        int factor;
        int estimate;
    } cases[] = {
        {10, false, 1, 50 * BLOCK_FACES + 1},      {11, false, 1, 150 * BLOCK_FACES + 1},
        {2, true, 3, 3 * (50 * BLOCK_FACES + 1)},  {11, true, 1, 150 * BLOCK_FACES + 1},
        {11, true, 4, 4 * (50 * BLOCK_FACES + 1)}, {0, true, 4, 50 * BLOCK_FACES + 1},
    };
    for (const auto& c : cases) {
        nx_reader_state.num_section_views = c.section_views;
        nx_reader_environment.xsec_gco_fac_set = c.factor_set;
        nx_reader_environment.xsec_gco_fac = c.factor;
        EXPECT_EQ(estimate_body_entities_ug(body), c.estimate)
            << c.section_views << " section views, factor " << c.factor;
    }
}

TEST_F(Entity_Count_Test, ABodyNxGivesNoCountsForAddsNothingButIsListed)
{
    const tag_t body = solid_block();
    // The suffix @1+ makes the call fail from its first use onwards, while a plain @1 fails the
    // first use only. A body without counts still goes into the list and the solid count; just its
    // share of the estimate is 0.
    ASSERT_EQ(nx_inject_faults("uf6546=ifail:947005@1+"), 0);
    const Count c = count();
    EXPECT_EQ(c.tags, std::vector<tag_t>{body});
    EXPECT_EQ(c.num_sols, 1);
    EXPECT_EQ(c.estimate, 0);
    nx_clear_faults();
    // Failing to get the list of faces is milder than failing to get the counts: the error is
    // logged, but the estimate stays 50 x 6 + 1 = 301.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_faces=ifail:947002@1"), 0);
    std::string log = messages([&] { EXPECT_EQ(estimate_body_entities_ug(body), 301); });
    EXPECT_TRUE(has(log, "ask body faces error 947002 for solid " + std::to_string(body) + "\n"));
}

// The fallback of 4 edges gives 12 x 4 + 9 = 57, both for an untrimmed surface and for a tag that
// is no surface at all. The trimmed sheet has its 4 loop edges added to those 4, so 12 x 8 + 9 =
// 105.
TEST_F(Entity_Count_Test, ASurfaceEstimatesTwelvePerLoopEdgeAndNine)
{
    EXPECT_EQ(estimate_surface_entities_ug(flat_bsurf()), 12 * 4 + 9) << "untrimmed: 4";
    EXPECT_EQ(estimate_surface_entities_ug(point(0, 0, 0)), 12 * 4 + 9) << "no surface: 4";
    // a swept rectangle: one loop of 4 edges, and 4 more for a trimmed surface
    EXPECT_EQ(estimate_surface_entities_ug(sheet()), 12 * (4 + 4) + 9);
}

// In these entries the first tag is the solid, the second another body it refers to, and the last
// number tells whether it is required. A body without an entry is read as usual, as the second
// block is in the first count.
TEST_F(Entity_Count_Test, TheSolidTableKeepsABodyOutUnlessAnInstanceIsRequired)
{
    const tag_t body = solid_block();
    const tag_t other = solid_block(1);
    nx_reader_state.solids = {{body, NULL_TAG, 0}};
    Count c;
    std::string log = messages([&] { c = count(); });
    EXPECT_EQ(c.tags, std::vector<tag_t>{other});
    EXPECT_EQ(c.num_sols, 1);
    EXPECT_TRUE(has(log, "<INFO> - NOT required (e.g. blanked etc) => Solid '" +
                             std::to_string(body) + "' ignored\n"));
    // The body's own entry still says 0, but the second entry names it in the middle place and is
    // required. That is enough to keep the body, so both blocks are listed.
    nx_reader_state.solids = {{body, NULL_TAG, 0}, {other, body, 1}};
    log = messages([&] { c = count(); });
    EXPECT_EQ(c.tags, (std::vector<tag_t>{body, other}));
    EXPECT_EQ(c.num_sols, 2);
    EXPECT_TRUE(
        has(log, "<INFO> - Solid '" + std::to_string(body) + "' - some instances are required\n"));
    nx_reader_state.solids = {{body, NULL_TAG, 1}};
    EXPECT_EQ(count().num_sols, 2) << "a required entry keeps its body";
}

TEST_F(Entity_Count_Test, ViewDependentObjectsNeedAModellingViewAndWithTheSwitchTheWorkView)
{
    const tag_t a = model_view("A"), b = model_view("B");
    const tag_t d = model_view("D", NX_VIEW_TYPE_DRAWING_MEMBER);
    const tag_t views[2] = {a, b};
    tag_t layout = NULL_TAG;
    // The layout makes A the work view, which decides what the work view switch keeps further
    // down. D is left out of the layout and is not a modelling view.
    ASSERT_EQ(nx_create_layout("L", views, 2, a, &layout), 0);
    const tag_t in_a = line(0, 0, 0, 1, 0, 0), in_b = line(0, 0, 0, 2, 0, 0);
    const tag_t in_d = line(0, 0, 0, 3, 0, 0), free = line(0, 0, 0, 4, 0, 0);
    ASSERT_EQ(nx_set_view_dependent(in_a, a), 0);
    ASSERT_EQ(nx_set_view_dependent(in_b, b), 0);
    ASSERT_EQ(nx_set_view_dependent(in_d, d), 0);
    nx_reader_environment.code_debug = true;
    Count c;
    std::string log = messages([&] { c = count(); });
    // Without the switch, being tied to any modelling view is enough, work view or not. Only the
    // line tied to the drawing member view is refused; the line tied to no view is never affected
    // by these settings.
    EXPECT_EQ(c.tags, (std::vector<tag_t>{in_a, in_b, free}));
    EXPECT_TRUE(has(log, "ignore view dep ent " + std::to_string(in_d)));
    nx_reader_environment.only_work_view_ents = true;
    nx_reader_environment.debug = true;
    log = messages([&] { c = count(); });
    EXPECT_EQ(c.tags, (std::vector<tag_t>{in_a, free}));
    EXPECT_TRUE(
        has(log, "Entity " + std::to_string(in_b) + ", view dep in view 'B', work_view = 'A'\n"));
    EXPECT_TRUE(has(log, "<DEBUG> - ignoring ent " + std::to_string(in_b) +
                             " (type 3, stype 0) - view dep in 'B' (work view = 'A')\n"));
    // A fresh environment clears the work view switch and both debug flags at once, so the next
    // count shows the effect of no_model_view_ents alone.
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_environment.no_model_view_ents = true;
    EXPECT_EQ(count().tags, std::vector<tag_t>{free});
    nx_reader_environment.no_model_view_ents = false;
    // Draft mode has the same effect as no_model_view_ents: every view-dependent line goes, even
    // those of modelling views. Switching both off brings the two lines back, so neither setting
    // leaves a lasting mark on the objects.
    draft = 1;
    EXPECT_EQ(count().tags, std::vector<tag_t>{free});
    draft = 0;
    EXPECT_EQ(count().tags, (std::vector<tag_t>{in_a, in_b, free}));
}

TEST_F(Entity_Count_Test, TheListGrowsPastItsFirstTwentyThousandTags)
{
    nx_stop();
    Nx_Start_Options options; // no journal kept in memory for so many calls
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    // The part of the fixture belonged to the session just stopped, so part_ has to be set to a
    // part of the new session.
    part_ = new_part("many.prt");
    std::vector<tag_t> points;
    // Five points more than 20000 force the list to grow. A point adds 1 to the estimate, so
    // estimate and entity count agree, and comparing the whole vector shows that no tag is lost,
    // repeated or moved by the growth.
    for (int i = 0; i < 20005; ++i) points.push_back(point(i, 0, 0));
    const Count c = count();
    EXPECT_EQ(c.estimate, 20005);
    EXPECT_EQ(c.num_ents, 20005);
    EXPECT_EQ(c.tags, points);
}

TEST_F(Entity_Count_Test, AViewDependentObjectWhoseViewNxCannotFindIsNotListed)
{
    const tag_t a = model_view("A");
    const tag_t in_a = line(0, 0, 0, 1, 0, 0), free = line(0, 0, 0, 2, 0, 0);
    ASSERT_EQ(nx_set_view_dependent(in_a, a), 0);
    // Only the first lookup fails. The object is left out because its view cannot be judged, yet
    // the count carries on to the free line, and the later count, whose lookup works, lists both.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_tag_of_view_name=ifail:947014@1"), 0);
    Count c;
    const std::string log = messages([&] { c = count(); });
    EXPECT_EQ(c.tags, std::vector<tag_t>{free});
    EXPECT_TRUE(has(log, "ERROR : UF_VIEW_ask_tag_of_view_name - ")) << log;
    EXPECT_EQ(count().tags, (std::vector<tag_t>{in_a, free}));
}

TEST_F(Entity_Count_Test, TheStepLimitStopsACountThatHasNotReachedTheEnd)
{
    std::vector<tag_t> points;
    for (int i = 0; i < 5; ++i) points.push_back(point(i, 0, 0));
    Count c;
    // Each listed object uses one step, and the end is noticed only by a step that finds nothing
    // more. Five points with limit 5 therefore return -1, while limit 6 succeeds. On the error the
    // outputs still hold what was found so far.
    std::string log = messages([&] { c = count(5); });
    EXPECT_EQ(c.estimate, -1) << "five objects need a sixth step to see the end";
    EXPECT_TRUE(has(log, "Error - maximum number of entities exceeded \n"));
    EXPECT_EQ(c.tags, points) << "the list is kept";
    EXPECT_EQ(c.num_ents, 5);
    // The stopped count left the cycle part of the way through; without the reset the next count
    // would not begin from a known place.
    reset_next_entity_cycle();
    EXPECT_EQ(count(6).estimate, 5);
    reset_next_entity_cycle();
    c = count(2);
    EXPECT_EQ(c.tags, (std::vector<tag_t>{points[0], points[1]}));
    Next_Entity next;
    // The cycle keeps its table position between calls, and the caller supplies the last tag.
    // Passing the second point therefore goes on to the third.
    next_entity_ug(points[1], &next);
    EXPECT_EQ(next.tag, points[2]) << "a count that stops early leaves the cycle where it was";
}

TEST_F(Entity_Count_Test, ACycleThatNeverEndsStopsAtTheLimitWithItsError)
{
    const tag_t first = point(0, 0, 0);
    const tag_t second = point(1, 0, 0);
    // The injected answer keeps NX from ever reporting the end of the objects, so the step limit
    // is the only thing that stops the count.
    const std::string fault = "UF_MODL_ask_object=answer:" + std::to_string(first) + "@1+";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    Count c;
    std::string log = messages([&] { c = count(1000); });
    EXPECT_EQ(c.estimate, -1);
    EXPECT_EQ(occurrences(log, "Error - maximum number of entities exceeded \n"), 1);
    // The limit counts steps, not distinct objects: the test makes two points, yet the list fills
    // to 1000 tags with repeats. The error line must come once, not once a step.
    ASSERT_EQ(c.tags.size(), 1000u);
    EXPECT_EQ(c.tags[0], first);
    EXPECT_EQ(c.tags[999], second);
}

TEST_F(Entity_Count_Test, TheCycleEndsAfterBodiesAndTracesItsStepsWithUgdiags)
{
    const tag_t p = point(0, 0, 0);
    Next_Entity next;
    // A null tag asks for the first object; passing the tag just received asks for the one after
    // it.
    next_entity_ug(NULL_TAG, &next);
    EXPECT_EQ(next.tag, p);
    EXPECT_EQ(next.type, UF_point_type);
    EXPECT_EQ(next.layer, 1);
    EXPECT_EQ(next.end, 0);
    face_split_diags = 1;
    // After the only point the cycle walks through the remaining types within a single call. The
    // trace shows it leaving index 0 for type 3 and stopping at 86, the last index of the 87
    // entries. The end is reported by the flag together with a null tag.
    const std::string log = messages([&] { next_entity_ug(p, &next); });
    EXPECT_EQ(next.end, 1);
    EXPECT_EQ(next.tag, NULL_TAG);
    EXPECT_TRUE(has(log, "next_entity call jadp " + std::to_string(p) + " type index 0 type 2"));
    EXPECT_TRUE(has(log, "   loop jadf = 0, type index 0  next type 3\n"));
    EXPECT_TRUE(has(log, "   loop jadf = 0, type index 86 end\n"));
    // No explicit reset is made here: reaching the end has already put the cycle back.
    next_entity_ug(NULL_TAG, &next);
    EXPECT_EQ(next.tag, p) << "back at the first entry";
}

TEST_F(Entity_Count_Test, ListingAllTypesNamesEveryObjectAndCountsEachPair)
{
    const tag_t a = point(0, 0, 0), b = point(1, 0, 0);
    nx_reader_environment.list_all_types = true;
    const std::string log = messages([&] { count(); });
    EXPECT_TRUE(has(log, "Ptype 2  Stype 0 Id " + std::to_string(a) + "\n"));
    EXPECT_TRUE(has(log, "Ptype 2  Stype 0 Id " + std::to_string(b) + "\n"));
    EXPECT_TRUE(has(log, "---Ptype 2  Stype 0 Count 2\n"));
}

TEST_F(Entity_Count_Test, NxTypesBecomeTheirZidTypes)
{
    // Several NX types share one result, such as 3 and 196, or the four that give 37. Types
    // without a counterpart, 0 included, give -1. Type 139 depends on an option: 28 normally, 47
    // once fsol2 is set.
    const struct {
        int nx, zid;
    } cases[] = {{2, 1},   {3, 3},    {196, 3},  {5, 2},   {6, 2},    {9, 6},    {25, 37},
                 {26, 37}, {151, 37}, {158, 37}, {45, 16}, {46, 22},  {197, 22}, {63, 36},
                 {70, 26}, {139, 28}, {8, -1},   {43, -1}, {251, -1}, {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(gco_type_of_ug_type(c.nx), c.zid) << c.nx;
    addin_options.body.fsol2 = 1;
    EXPECT_EQ(gco_type_of_ug_type(139), 47);
}

namespace {

// An assembly a of two components of b, each holding b's block: its body occurrences and
// part occurrences are objects of a.
class Entity_Count_Assembly_Test : public Entity_Count_Test {
protected:
    // The base fixture is set up first because making the block record relies on it. The record is
    // produced once and then reused as text in the part files the tests write.
    void SetUp() override
    {
        Entity_Count_Test::SetUp();
        solid_ = nx_test::block_solid_record(path("shape.prt"));
        ASSERT_FALSE(solid_.empty());
    }
    // The next_id passed is one above the highest record number in the file: 2 for a lone solid, 3
    // for two components.
    void write_part(const std::string& name, const std::string& id,
                    const std::vector<std::string>& records, int next_id)
    {
        nx_test::write_text(path(name), nx_test::part_file(id, next_id, records));
    }
    // A part can open while some of its components fail to load, so the status list must be empty
    // too. The part is then made the display part; the count itself is given no part tag.
    tag_t open(const std::string& name)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path(name).c_str(), &part, &status), 0) << nx_last_load_error();
        EXPECT_EQ(nx_test::listed(&status), "");
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        return part;
    }
    // The order of the input is kept, so the result can be compared directly with a list from NX.
    // Tags whose type cannot be asked are dropped.
    std::vector<tag_t> of_type(const std::vector<tag_t>& tags, int type)
    {
        std::vector<tag_t> out;
        for (const tag_t t : tags) {
            int ty = 0, st = 0;
            if (UF_OBJ_ask_type_and_subtype(t, &ty, &st) == 0 && ty == type) out.push_back(t);
        }
        return out;
    }
    std::string solid_;
};

} // namespace

// Both components are listed as objects of their own, while their body occurrences are skipped
// with a log line and do not add to the solid count.
TEST_F(Entity_Count_Assembly_Test, BodyOccurrencesAreReadElsewhereUnlessDittosAreOff)
{
    write_part("b.prt", "b", {solid_}, 2);
    write_part("a.prt", "a",
               {nx_test::component(1, "b.prt", "MODEL", "B1"),
                nx_test::component(2, "b.prt", "MODEL", "B2", "0,20,0")},
               3);
    const tag_t a = open("a.prt");
    const std::vector<tag_t> components = nx_test::children_of(UF_ASSEM_ask_root_part_occ(a));
    ASSERT_EQ(components.size(), 2u);
    const std::vector<tag_t> occurrences = nx_test::objects_of_type(a, UF_solid_type);
    ASSERT_EQ(occurrences.size(), 2u);
    Count c;
    const std::string log = messages([&] { c = count(); });
    EXPECT_EQ(of_type(c.tags, UF_component_type), components);
    EXPECT_TRUE(of_type(c.tags, UF_solid_type).empty());
    EXPECT_EQ(c.num_sols, 0);
    EXPECT_TRUE(has(log, "<FEAT> - solid - ent '" + std::to_string(occurrences[0]) + "' (proto "));
    EXPECT_TRUE(has(log, "is an occurrence - processed elsewhere\n"));

    catia4_driver_settings.component_mode = COMPONENT_ONLY;
    EXPECT_EQ(of_type(count().tags, UF_component_type), components) << "components stay";
    catia4_driver_settings.component_mode = COMPONENT_NONE;

    ditto = 0; // with the reference-set setting on, occurrences are not examined
    c = count();
    EXPECT_EQ(of_type(c.tags, UF_solid_type), occurrences);
    EXPECT_EQ(c.num_sols, 2);
    // With ditto still 0, turning the reference-set setting off removes the occurrences again.
    // Listing them here needs both: ditto at 0 and ref_set on.
    addin_options.assembly.ref_set = 0;
    EXPECT_TRUE(of_type(count().tags, UF_solid_type).empty());
}

// Part b holds its own solid, a component of c, and a promotion of c's body. Seen from a, there
// are occurrences of more than one body, and only the one whose prototype is the promoted body may
// be listed.
TEST_F(Entity_Count_Assembly_Test, AnOccurrenceOfAPromotionIsReadHere)
{
    write_part("c.prt", "c", {solid_}, 2);
    write_part(
        "b.prt", "b",
        {solid_, nx_test::component(2, "c.prt", "", "C"), "promotion of=@1 component=@2 body=1"},
        3);
    write_part("a.prt", "a", {nx_test::component(1, "b.prt", "", "B")}, 2);
    const tag_t a = open("a.prt");
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    const tag_t promoted = nx_test::objects_of_type(b, UF_solid_type).at(0);
    // The body was taken by position, so this check confirms that it is the promotion before the
    // rest of the test relies on it.
    ASSERT_EQ(UF_OBJ_is_object_a_promotion(promoted), 1);
    std::vector<tag_t> of_promotion;
    for (const tag_t body : nx_test::objects_of_type(a, UF_solid_type))
        if (UF_ASSEM_ask_prototype_of_occ(body) == promoted) of_promotion.push_back(body);
    ASSERT_EQ(of_promotion.size(), 1u);
    nx_reader_environment.code_debug = true;
    const Count c = count();
    EXPECT_EQ(of_type(c.tags, UF_solid_type), of_promotion);
    EXPECT_EQ(c.num_sols, 1);
}

// The log names the owner 'b', not the 'B1' given to the component, and the numbers 63 1 are the
// component's type and subtype.
TEST_F(Entity_Count_Assembly_Test, ABodyOccurrenceNamesItsComponent)
{
    write_part("b.prt", "b", {solid_}, 2);
    write_part("a.prt", "a", {nx_test::component(1, "b.prt", "MODEL", "B1")}, 2);
    const tag_t a = open("a.prt");
    const tag_t component = nx_test::children_of(UF_ASSEM_ask_root_part_occ(a)).at(0);
    const tag_t occurrence = nx_test::objects_of_type(a, UF_solid_type).at(0);
    tag_t owner = NULL_TAG;
    const std::string log =
        messages([&] { EXPECT_EQ(ask_component_of_body_occ(occurrence, &owner), 0); });
    EXPECT_EQ(owner, component);
    EXPECT_TRUE(has(log, "INFO : Body tag " + std::to_string(occurrence) + " "));
    EXPECT_TRUE(has(
        log, "     : is a Body Occurrence (occ Tag = " +
                 std::to_string(UF_ASSEM_ask_prototype_of_occ(occurrence)) +
                 ") - component owner = 'b', tag " + std::to_string(component) +
                 " (63 1), inst_tag = " + std::to_string(UF_ASSEM_ask_inst_of_part_occ(component))))
        << log;
}

TEST_F(Entity_Count_Assembly_Test, TheBodyEntryAlsoTakesOlderSurfacesBSurfacesAndPlanesButNoOther)
{
    // A body occurrence that NX gives under the body entry but names as another type: taken
    // types reach the occurrence rule (not type 70: ignored with its line), others are passed.
    write_part("b.prt", "b", {solid_}, 2);
    write_part("a.prt", "a", {nx_test::component(1, "b.prt", "MODEL", "B1")}, 2);
    const tag_t a = open("a.prt");
    const tag_t component = nx_test::children_of(UF_ASSEM_ask_root_part_occ(a)).at(0);
    const tag_t occurrence = nx_test::objects_of_type(a, UF_solid_type).at(0);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(occurrence);
    const struct {
        int type;
        bool taken;
    } cases[] = {{15, false}, {16, true},  {19, true},  {22, true},  {23, false},
                 {42, false}, {43, true},  {44, false}, {45, false}, {46, true},
                 {47, false}, {63, false}, {2, false}};
    nx_reader_environment.code_debug = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case ends with the cycle run to its end or altered by a fault, so every case starts
        // from the first entry explicitly.
        reset_next_entity_cycle();
        Next_Entity next;
        next_entity_ug(NULL_TAG, &next);
        ASSERT_EQ(next.tag, component) << "the component comes first";
        const std::string fault =
            "UF_OBJ_ask_type_and_subtype=answer:" + std::to_string(c.type) + "@1+";
        // The fault is set only after the component has been delivered, so the false type reaches
        // the body occurrence and not the component.
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        const std::string log = messages([&] { next_entity_ug(next.tag, &next); });
        nx_clear_faults();
        EXPECT_EQ(next.end, 1);
        EXPECT_EQ(next.tag, NULL_TAG) << "no occurrence but a component's is a candidate";
        const std::string ignored = "<INFO> - occurence  - ignoring ent '" +
                                    std::to_string(occurrence) + "', type " +
                                    std::to_string(c.type) + "\n";
        // The two log lines go together: type 46 must produce both, type 45 neither. The returned
        // result is the same in either case, so the log is what tells a taken type from a passed
        // one.
        EXPECT_EQ(has(log, ignored), c.taken) << log;
        EXPECT_EQ(has(log, "INFO : obj tag " + std::to_string(occurrence) +
                               " is an occurrence with  prototype  tag = " +
                               std::to_string(prototype) + "\n"),
                  c.taken);
    }
    // Its own type: the body occurrence rule, read elsewhere.
    reset_next_entity_cycle();
    const Count c = count();
    EXPECT_EQ(c.tags, std::vector<tag_t>{component});
    nx_reader_environment.code_debug = false;
    // This time the false type applies from the start of the count, so the component is no longer
    // recognised either and the list is empty.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:46@1+"), 0);
    std::string log = messages([&] { EXPECT_EQ(count().tags, std::vector<tag_t>{}); });
    EXPECT_FALSE(has(log, "ignoring ent")) << "the line is KWL_CODE_DEBUG's";
}

TEST_F(Entity_Count_Test, ABodyWhoseFaceListCannotBeCountedSaysSoOnTheReadChannel)
{
    const tag_t body = solid_block();
    // The empty fault string is the control case: nothing fails and the line must not appear.
    const struct {
        const char* faults;
        bool line;
    } cases[] = {{"", false}, {"UF_MODL_ask_list_count=ifail:947003@1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        int estimate = 0;
        const std::string log = messages([&] { estimate = estimate_body_entities_ug(body); });
        // The estimate comes from the face count NX gave first: 50 x 6 + 1.
        EXPECT_EQ(estimate, 301);
        EXPECT_EQ(has(log, "body " + std::to_string(body) + " face count 0 error 947003\n"), c.line)
            << log;
        // This holds in the failing case as well, so the list must be freed on the error path too.
        EXPECT_EQ(nx_allocated_count(), 0u) << "the face list is given back";
    }
    nx_clear_faults();
    // The same failure is injected again with the read channel off, so the missing line is due to
    // the channel and not to a call that worked.
    progress_log.read_ents_on = 0;
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_list_count=ifail:947003@1"), 0);
    EXPECT_FALSE(has(messages([&] { estimate_body_entities_ug(body); }), "face count"))
        << "a read channel line";
}

TEST_F(Entity_Count_Test, ABodysCodeDebugLinesGiveItsDisplayAndOccurrenceStatus)
{
    const tag_t body = solid_block();
    nx_reader_environment.code_debug = true;
    const struct {
        const char* faults;
        const char* blank;
    } cases[] = {
        {"", "0"},
        // The display asked a second time (the first is the cycle's) cannot be given: 0 shown.
        {"UF_OBJ_ask_display_properties=ifail:947005@2", "0"},
    };
    ASSERT_EQ(UF_OBJ_set_blank_status(body, UF_OBJ_BLANKED), 0);
    // Blanked objects have to be allowed here, or the body would be refused before its debug line
    // is reached; the line then reports it as show = 0 but still required.
    noshow_option = 1;
    const std::string blanked = "Object " + std::to_string(body) +
                                " is a solid body (blank_status = 1, show = 0, req = 1)\n";
    std::string log = messages([&] { EXPECT_EQ(count().tags, std::vector<tag_t>{body}); });
    EXPECT_TRUE(has(log, blanked)) << log;
    EXPECT_TRUE(has(log, "Occurrence status of solid " + std::to_string(body) + " = 0\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        ASSERT_EQ(UF_OBJ_set_blank_status(body, UF_OBJ_NOT_BLANKED), 0);
        // Clearing the journal limits the next check to this count's own calls.
        nx_journal_clear();
        log = messages([&] { EXPECT_EQ(count().tags, std::vector<tag_t>{body}); });
        // Two calls are expected: the cycle's, then the debug line's. The fault at @2 relies on
        // this order; if it hit the cycle's call instead, the test would no longer exercise the
        // debug line.
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_OBJ_ask_display_properties"), 2);
        // Both cases print the same log line, so only the journal can show that the fault really
        // took effect in the second case and that none occurred in the first.
        EXPECT_EQ(has(nx_journal_text(), "947005"), *c.faults != '\0') << nx_journal_text();
        EXPECT_TRUE(has(log, "Object " + std::to_string(body) +
                                 " is a solid body (blank_status = " + c.blank +
                                 ", show = 1, req = 1)\n"))
            << log;
    }
}
