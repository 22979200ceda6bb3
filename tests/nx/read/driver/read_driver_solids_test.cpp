// read_ug_part's solids pass on assemblies and parts saved into a scratch folder: body
// occurrences of a promotion and the revision that keeps their occurrences out, a body whose
// display NX cannot give, smart's check of bodies that are no occurrence, the explosions kept
// for the view passes, and the default view's attributes on the design slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/driver/read_driver_steps.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using read_driver_test::has;

// Drives the solids pass over small parts in a scratch folder and checks what it leaves in
// nx_reader_state, in the log and in the journal of NX calls. Bodies come from kernel blocks made
// in the work part, or from one solid record written as text into the part files of an assembly,
// whose top part is opened and displayed before the pass runs. The pass fills global state, so a
// test that loops over cases resets it at the start of each round. The last test goes beyond the
// pass: it builds the read block by hand, then runs the whole read on the same part.
int occurrences_of(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes one character past each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string tag_text(tag_t tag)
{
    return std::to_string(tag);
}

// The helpers that return a value check with EXPECT, since gtest's ASSERT macros only compile in
// functions returning void. After a failed step they carry on, possibly with NULL_TAG, so the
// first failure reported is the one to look at.
class ReadDriverSolids : public read_driver_test::Read_Driver_Test {
protected:
    // Each block is 0.01 long on every axis, so the ones made at x 0 and x 1 do not touch.
    tag_t solid_block(double x)
    {
        const double corner[3] = {x, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
        const double lengths[3] = {0.01, 0.01, 0.01};
        int kernel_body = 0;
        EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
        tag_t body = NULL_TAG;
        // The kernel's own integer tag is not yet an NX object. The tag made here is the one the
        // pass lists and the tests compare.
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body), 0);
        return body;
    }

    // next_id is one above the highest id used in the records: ids 1 to 3 need 4, and an assembly
    // of two components needs 3.
    void write_part(const std::string& name, const std::string& id,
                    const std::vector<std::string>& records, int next_id)
    {
        nx_test::write_text(path(name), nx_test::part_file(id, next_id, records));
    }

    tag_t open(const std::string& name)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path(name).c_str(), &part, &status), 0) << nx_last_load_error();
        // The load status lists the parts that failed to load. It must be empty, because a
        // component that did not load would bring no body occurrences into the pass.
        EXPECT_EQ(nx_test::listed(&status), "");
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        return part;
    }

    // Looks in the part's own objects, so it gives the prototype body and not an occurrence of it.
    // The part must already be loaded, and at(0) throws if it holds no solid.
    tag_t first_solid(const std::string& name)
    {
        return nx_test::objects_of_type(UF_PART_ask_part_tag(path(name).c_str()), UF_solid_type)
            .at(0);
    }

    // The assembly a of `components` components of b; b holds its own block, promoted from its
    // component C of c, which holds a block too.
    tag_t promoted_assembly(int components)
    {
        // The record is made once per test and reused when later rounds write the parts again.
        if (solid_.empty()) solid_ = nx_test::block_solid_record(path("shape.prt"));
        const std::string& solid = solid_;
        EXPECT_FALSE(solid.empty());
        write_part("c.prt", "c", {solid}, 2);
        // Records refer to each other by id: @1 is b's own block and @2 the component C it is
        // promoted from.
        write_part(
            "b.prt", "b",
            {solid, nx_test::component(2, "c.prt", "", "C"), "promotion of=@1 component=@2 body=1"},
            3);
        std::vector<std::string> records;
        // Component i is called Bi and placed at 20 * i along x, so B1 is at 20 and B2 at 40.
        for (int i = 1; i <= components; ++i)
            records.push_back(nx_test::component(i, "b.prt", "", "B" + std::to_string(i),
                                                 std::to_string(20 * i) + ",0,0"));
        write_part("a.prt", "a", records, components + 1);
        return open("a.prt");
    }

    // Runs the pass alone, with only the part filled in on the run. The pass's verdict goes to
    // passed and the messages it logged are returned.
    std::string solids_pass(tag_t part, bool* passed)
    {
        Nx_Read_Run run;
        run.part = part;
        return messages([&] { *passed = run_nx_solids_pass(&run); });
    }

    std::string solid_; // the record of a 10 mm block
};

TEST_F(ReadDriverSolids, PromotedPrototypeIsListedPerOccurrenceAndEachOccurrenceOfItIsNotRead)
{
    const struct {
        int components;
        bool debug;
    } cases[] = {{1, false}, {1, true}, {2, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + " components, debug " +
                     std::to_string(c.debug));
        reset_nx_reader_state();
        const tag_t a = promoted_assembly(c.components);
        const tag_t promoted = first_solid("b.prt"), base = first_solid("c.prt");
        ASSERT_EQ(UF_OBJ_is_object_a_promotion(promoted), 1);
        // Two switches are at work: debug_on lets the INFO lines into the log in every round,
        // while the environment's debug decides whether the promotion is also mapped down.
        nx_reader_environment.debug = c.debug;
        progress_log.debug_on = 1;
        nx_journal_clear();
        bool passed = false;
        const std::string log = solids_pass(a, &passed);
        ASSERT_TRUE(passed);
        // Under each component: the occurrence of b's promoted block, then that of c's block.
        const size_t n = static_cast<size_t>(c.components);
        ASSERT_EQ(nx_reader_state.solids.size(), 2 * n);
        EXPECT_EQ(nx_reader_state.iocc, std::vector<char>(2 * n, 1));
        EXPECT_EQ(nx_reader_state.num_occurrences, 2 * c.components);
        // The list holds the prototype's tag once per occurrence, duplicates included: two
        // components give the same tag twice.
        EXPECT_EQ(nx_reader_state.promos, std::vector<tag_t>(n, promoted));
        for (const Solid_Req& s : nx_reader_state.solids) {
            SCOPED_TRACE(s.tag);
            // sol_occ holds the prototype body and tag the occurrence itself. With one component
            // there are two entries: the promoted block with required 0 and c's block with
            // required 1.
            if (s.sol_occ == promoted) {
                EXPECT_EQ(s.required, 0) << "read through its promotion's part";
                EXPECT_TRUE(has(log, "INFO : solid tag " + tag_text(s.tag) + " body proto " +
                                         tag_text(promoted) +
                                         " is a promotion - may not be required\n"))
                    << log;
                EXPECT_TRUE(has(log, "INFO : Body proto " + tag_text(promoted) + ", sol tag " +
                                         tag_text(s.tag) + " (req=0) is NOT required\n"))
                    << log;
            } else {
                EXPECT_EQ(s.sol_occ, base);
                EXPECT_EQ(s.required, 1);
            }
        }
        EXPECT_TRUE(has(log, "num_promos = " + std::to_string(c.components) + "\n"));
        EXPECT_TRUE(has(log, "INFO : revised solid processing requirements :-\n"));
        // The promotion maps down to c's own block, asked only when debugging.
        EXPECT_EQ(occurrences_of(log, "INFO : prom map obj down is tag " + tag_text(base) + "\n"),
                  c.debug ? c.components : 0)
            << log;
        EXPECT_EQ(has(nx_journal_text(), "UF_MODL_prom_map_object_down"), c.debug);
        // A flat count then reads the blocks of c once each, not again as the promotion.
        std::vector<tag_t> of_base;
        // Kept in the order of the solids list, because the comparison with the counted bodies
        // below checks order as well as content.
        for (const Solid_Req& s : nx_reader_state.solids)
            if (s.sol_occ == base) of_base.push_back(s.tag);
        ditto = 0;
        std::vector<tag_t> tags;
        int num_ents = 0, num_sols = 0;
        reset_next_entity_cycle();
        messages([&] { EXPECT_GT(count_ents_ug(&tags, &num_ents, &num_sols), 0); });
        // Put back so that the next round's pass starts from the same setting as the first.
        ditto = 1;
        // With two components four bodies are listed, two of them are required, and only those two
        // are counted.
        EXPECT_EQ(num_sols, c.components);
        std::vector<tag_t> bodies;
        // The count returns tags of other object types too, so the solids are picked out before
        // comparing.
        for (const tag_t t : tags) {
            int type = 0, subtype = 0;
            ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
            if (type == UF_solid_type) bodies.push_back(t);
        }
        EXPECT_EQ(bodies, of_base);
        // The next round rewrites a.prt, b.prt and c.prt under the same names. Closing everything
        // makes it load the new files instead of finding the old parts still in the session.
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(ReadDriverSolids, PromotionThatCannotBeMappedDownIsStillListed)
{
    const tag_t a = promoted_assembly(1);
    const tag_t promoted = first_solid("b.prt");
    // Debug must be on here, since otherwise the call that is made to fail would not be reached.
    nx_reader_environment.debug = true;
    progress_log.debug_on = 1;
    ASSERT_EQ(nx_inject_faults("UF_MODL_prom_map_object_down=ifail:947004@1"), 0);
    bool passed = false;
    const std::string log = solids_pass(a, &passed);
    ASSERT_TRUE(passed);
    EXPECT_TRUE(has(log, "ERROR : UF_MODL_prom_map_object_down - ")) << log;
    EXPECT_FALSE(has(log, "prom map obj down is tag")) << log;
    // The failed mapping costs only its own log line: the promotion is listed as if the call had
    // succeeded.
    EXPECT_EQ(nx_reader_state.promos, std::vector<tag_t>{promoted});
    EXPECT_TRUE(has(log, "is a promotion - may not be required\n"));
}

TEST_F(ReadDriverSolids, BodyWhoseDisplayNxCannotGiveIsNotRead)
{
    // The stand-in keeps every object on layers 1 to 256 (the setter and the part loader both
    // refuse others): a display that cannot be asked is the one way a body meets no such layer.
    const tag_t part = new_part("d.prt");
    const tag_t first = solid_block(0), second = solid_block(1);
    // The @1 limits the fault to the first call. The first block is left with layer 0, outside 1
    // to 256, while the second is asked as usual and stays required.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:947005@1"), 0);
    bool passed = false;
    const std::string log = solids_pass(part, &passed);
    ASSERT_TRUE(passed);
    ASSERT_EQ(nx_reader_state.solids.size(), 2u);
    EXPECT_EQ(nx_reader_state.solids[0].tag, first);
    EXPECT_EQ(nx_reader_state.solids[0].required, 0);
    EXPECT_EQ(nx_reader_state.solids[1].tag, second);
    EXPECT_EQ(nx_reader_state.solids[1].required, 1);
    EXPECT_TRUE(has(log, "ERROR : UF_OBJ_ask_display_properties - ")) << log;
    EXPECT_TRUE(
        has(log, "INFO : solid tag " + tag_text(first) + " is NOT required (invalid layer 0)\n"))
        << log;
    EXPECT_FALSE(has(log, "INFO : solid tag " + tag_text(second) + " is NOT required")) << log;
}

TEST_F(ReadDriverSolids, SmartListsABodyThatIsNoOccurrenceWhenItIsLinked)
{
    const tag_t part = new_part("w.prt");
    const tag_t linked = solid_block(0), source = solid_block(1);
    Nx_Feature_Spec spec;
    spec.kind = "LINKED_BODY";
    // The feature's body is the result of the link; the block it was linked from is given below as
    // its parent and link source.
    spec.body = linked;
    tag_t link = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &link), 0);
    const char* description = "Tool Body";
    Nx_Feature_Data data;
    // The feature data only points at these locals, so they have to stay alive until
    // nx_set_feature_data has been called.
    data.parents = &source;
    data.descriptions = &description;
    data.parent_count = 1;
    data.link_source = source;
    ASSERT_EQ(nx_set_feature_data(link, &data), 0);
    for (int smart : {0, 1}) {
        SCOPED_TRACE(smart);
        reset_nx_reader_state();
        catia4_driver_settings.smart = smart;
        bool passed = false;
        solids_pass(part, &passed);
        ASSERT_TRUE(passed);
        // Both blocks belong to the part itself, so neither is an occurrence, whatever smart is
        // set to.
        EXPECT_EQ(nx_reader_state.iocc, (std::vector<char>{0, 0}));
        if (smart == 0) {
            EXPECT_TRUE(nx_reader_state.promote_bodies.empty());
            continue;
        }
        // The source itself has no link: only the linked body is listed, from its source.
        ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
        EXPECT_EQ(nx_reader_state.promote_bodies[0].body_tag, linked);
        EXPECT_EQ(nx_reader_state.promote_bodies[0].parent_body_tag, source);
        EXPECT_EQ(nx_reader_state.promote_bodies[0].feature_tags, std::vector<tag_t>{link});
    }
}

TEST_F(ReadDriverSolids, ExplosionsAreCountedOnlyWhenViewsAndExplodedViewsAreRead)
{
    // The point between the two explosions shows that only explosions are counted: three objects
    // give 2.
    write_part("x.prt", "x", {"explosion id=1", "point id=2 at=0,0,0", "explosion id=3"}, 4);
    const tag_t part = open("x.prt");
    // Views count as read for any value above 0, so 2 behaves like 1 and -1 like 0. The last row
    // has both options on but the call fails, which gives 0 explosions and a logged error.
    const struct {
        int read_views, read_exploded_views;
        const char* faults;
        int explosions;
    } cases[] = {
        {1, 1, "", 2},  {2, 1, "", 2}, {0, 1, "", 0},
        {-1, 1, "", 0}, {1, 0, "", 0}, {1, 1, "UF_ASSEM_ask_explosions=ifail:947006@1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.read_views) + " " + std::to_string(c.read_exploded_views) +
                     " " + c.faults);
        reset_nx_reader_state();
        // Faults and the journal outlast a round, so both are cleared to keep one case from
        // showing up in the next.
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        addin_options.view.read_views = c.read_views;
        addin_options.view.read_exploded_views = c.read_exploded_views;
        nx_journal_clear();
        bool passed = false;
        const std::string log = solids_pass(part, &passed);
        ASSERT_TRUE(passed) << "explosions never end the read";
        EXPECT_EQ(nx_reader_state.num_explosions, c.explosions);
        // The failing case is still asked: the journal shows the call although the count stays 0.
        const bool asked = c.read_views > 0 && c.read_exploded_views != 0;
        EXPECT_EQ(has(nx_journal_text(), "UF_ASSEM_ask_explosions"), asked);
        EXPECT_EQ(has(log, "ERROR : UF_ASSEM_ask_explosions - "), *c.faults != '\0') << log;
        EXPECT_EQ(nx_allocated_count(), 0u) << "the list of explosions is given back";
    }
}

TEST_F(ReadDriverSolids, DefaultViewRowsOnTheDesignAndOnTheDefaultViewsEntity)
{
    // The design slot names the default work view; the view read into its view_3d carries the
    // same rows, and the read is complete.
    constexpr int DEF_VIEW_NAME_CODE = 20150213, DEF_VIEW_HEID_CODE = 20150216;
    save_part("v.prt", [&] {
        point(1, 2, 3);
        Nx_Model_View_Spec front;
        front.name = "FRONT";
        tag_t view = NULL_TAG, layout = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&front, &view), 0);
        // FRONT is both the only view of the layout and its work view, which is what makes it the
        // default view found later.
        ASSERT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);
    });
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "1"), 0);
    addin_options.view.read_views = 1;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("v.prt").c_str(), &part, &status), 0);
    // UF_PART_open allocates the lists inside the status, and the caller has to free them.
    UF_PART_free_load_status(&status);
    Nx_Read_Run run;
    run.part = part;
    run.part_path = run.this_part = path("v.prt");
    run.estimate = 1;
    // Must come before the block is built: it finds the default view whose name the design slot
    // then carries.
    set_up_nx_display_part(&run);
    ASSERT_EQ(nx_reader_state.default_view_name, "FRONT") << "a work view was found";
    ASSERT_NE(nx_reader_state.default_view_tag, NULL_TAG);
    ASSERT_TRUE(build_nx_read_block(&run, &block_));
    EXPECT_EQ(text(0, DEF_VIEW_NAME_CODE), "FRONT");
    EXPECT_NE(row(0, DEF_VIEW_HEID_CODE), nullptr);
    // The block and the part are both let go here, so that the full read below opens the file
    // itself and fills an empty block.
    free_gco_block(&block_);
    ASSERT_EQ(UF_PART_close_all(), 0);

    ditto = 0; // the flat route
    int result = 0;
    const std::string log = read("v.prt", &result);
    ASSERT_NE(block_.gco_data, nullptr);
    EXPECT_EQ(text(0, DEF_VIEW_NAME_CODE), "FRONT");
    EXPECT_EQ(run_status.read_status, 0) << log;
    int view_id = -1;
    // Slot 0 is the design, so the search starts at 1. Slots may have no header, and the entity is
    // cast to a view only once its type has been checked. If none matches, view_id stays -1 and
    // the assertion below stops the test before it is used as an index.
    for (int id = 1; id < block_.num_ents; ++id) {
        const GCO_Data& s = block_.gco_data[id];
        if (s.header != nullptr && s.header->entity_type == GCO_VIEW_3D &&
            std::string(static_cast<const GCO_View3d*>(s.entity)->name) == "FRONT")
            view_id = id;
    }
    ASSERT_GT(view_id, 0) << log;
    EXPECT_EQ(text(view_id, DEF_VIEW_NAME_CODE), "FRONT");
}

} // namespace
