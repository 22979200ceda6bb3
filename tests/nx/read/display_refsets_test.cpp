// The valid (part, reference set) pairs of an opened assembly: children before their parents and
// the root last, one entry a pair, "Empty" refused, and the force and facet substitutions.
#include <gtest/gtest.h>

#include "nx/read/driver/display_setup.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using namespace reader_base_test;
using nx_test::component;
using nx_test::part_file;

// Part files are written to disk and opened as a real assembly, so the collecting code walks
// occurrences that NX built. b.prt stands in it twice to test duplicates, and d.prt sits one level
// down to test depth and the "Empty" set together.
class NxAssemblyRefsets : public Reader_Base_Test {
protected:
    // asm: b (MODEL), c (FACET), b again (MODEL), sub (MODEL); sub: d (Empty).
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        // The files a parent refers to have to exist by the time asm.prt is opened, since opening
        // it loads its components.
        for (const char* leaf : {"b.prt", "c.prt", "d.prt"})
            write_file(leaf, part_file(leaf, 1, {}));
        write_file("sub.prt", part_file("sub.prt", 2, {component(1, "d.prt", "Empty", "D1")}));
        write_file("asm.prt", part_file("asm.prt", 5,
                                        {component(1, "b.prt", "MODEL", "B1"),
                                         component(2, "c.prt", "FACET", "C1"),
                                         component(3, "b.prt", "MODEL", "B2"),
                                         component(4, "sub.prt", "MODEL", "S1")}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("asm.prt").c_str(), &asm_, &status), 0);
        // No entry in the load status means that the components were found. A missing one would
        // make the pair lists below fail for a misleading reason.
        EXPECT_EQ(status.n_parts, 0);
        // NX allocates the lists inside the status, so they are released here once the count has
        // been checked.
        UF_PART_free_load_status(&status);
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The list's pairs, the root's without its reference set (NX gives the root none of its own).
    Pairs collected()
    {
        EXPECT_GE(collect_valid_refsets_ug(asm_), 0);
        Pairs p;
        for (const Valid_Refset& r : nx_reader_state.valid_refsets)
            p.emplace_back(r.part_name, r.part_name == path("asm.prt") ? "" : r.refset_name);
        return p;
    }

    tag_t asm_ = NULL_TAG;
};

TEST_F(NxAssemblyRefsets, ChildrenComeBeforeTheirParentsAndTheRootLast)
{
    // Five occurrences lie below the root, yet three pairs come from them: the second b.prt
    // repeats the first, and d.prt is refused for its "Empty" set.
    EXPECT_EQ(collected(), (Pairs{{path("b.prt"), "MODEL"},
                                  {path("c.prt"), "FACET"},
                                  {path("sub.prt"), "MODEL"},
                                  {path("asm.prt"), ""}}));
    const std::vector<Valid_Refset>& v = nx_reader_state.valid_refsets;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].has_children, 0);
    // sub.prt is marked as having children although its one child was refused. The flag follows
    // the assembly and not the list.
    EXPECT_EQ(v[2].has_children, 1);
    EXPECT_EQ(v[3].has_children, 1);
    EXPECT_EQ(v[3].occ_tag, UF_ASSEM_ask_root_part_occ(asm_));
}

TEST_F(NxAssemblyRefsets, EmptyPartsAreReadWhenAskedFor)
{
    addin_options.assembly.read_empty_parts = 1;
    const Pairs got = collected();
    ASSERT_EQ(got.size(), 5u);
    // d.prt is met inside sub.prt and so comes just before it: b, c, d, sub, asm.
    EXPECT_EQ(got[2], (std::pair<std::string, std::string>{path("d.prt"), "Empty"}));
}

TEST_F(NxAssemblyRefsets, TheForcedSetReplacesAllButEmptyAndTheFacetSetOnlyFacet)
{
    // d.prt stays out of the expected list. Its "Empty" set is not replaced by the forced name, so
    // it is still refused.
    addin_options.assembly.force_ref_set = "ALL";
    nx_reader_environment.debug = true;
    progress_log.debug_on = 1;
    std::string text = messages([&] {
        EXPECT_EQ(collected(), (Pairs{{path("b.prt"), "ALL"},
                                      {path("c.prt"), "ALL"},
                                      {path("sub.prt"), "ALL"},
                                      {path("asm.prt"), ""}}));
    });
    EXPECT_TRUE(has(text, "FORCE_REF_SET: Part name " + path("b.prt") + " refset_name = ALL\n"))
        << text;
    EXPECT_TRUE(has(text, "UF_ASSEM_ask_component_data for comp ")) << text;
    EXPECT_TRUE(has(text, "part_name = " + path("b.prt") + ", instance = ")) << text;
    EXPECT_TRUE(has(text, "instance_name = B1\n")) << text;
    // The list is shared state. It is emptied so that the second comparison sees the pairs of its
    // own run, and the forced name is removed so that the facet substitution acts alone.
    nx_reader_state.valid_refsets.clear();
    addin_options.assembly.force_ref_set.clear();
    addin_options.assembly.facet_ref_set = "LIGHT";
    text = messages([&] {
        // c.prt is the one component placed with "FACET", so just its name changes to "LIGHT".
        EXPECT_EQ(collected(), (Pairs{{path("b.prt"), "MODEL"},
                                      {path("c.prt"), "LIGHT"},
                                      {path("sub.prt"), "MODEL"},
                                      {path("asm.prt"), ""}}));
    });
    EXPECT_TRUE(has(text, "FACET_REF_SET: Part name " + path("c.prt") + " refset_name = LIGHT\n"))
        << text;
}

TEST_F(NxAssemblyRefsets, APartWithoutComponentsOrNoPartGivesNothing)
{
    EXPECT_EQ(collect_valid_refsets_ug(NULL_TAG), 0);
    // Opening the assembly has already loaded b.prt, so its tag can be asked by path. Opened as a
    // root it has no components, and the part itself is not listed either.
    tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    ASSERT_NE(b, NULL_TAG);
    EXPECT_EQ(collect_valid_refsets_ug(b), 0);
    EXPECT_TRUE(nx_reader_state.valid_refsets.empty());
    EXPECT_EQ(collect_component_refsets_ug(NULL_TAG), 0);
}

TEST_F(NxAssemblyRefsets, AnOccurrenceNxGivesNoDataForIsStillWalked)
{
    // The component data of the first occurrence asked (the root) is refused: its names stay
    // unset, its children are walked all the same.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_component_data=ifail:947002@1"), 0);
    const Pairs got = collected();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (std::pair<std::string, std::string>{path("b.prt"), "MODEL"}));
    // The root still has its entry, last as usual but without a part name. The pair's second half
    // is not compared, because collected() blanks the root's set by its path, which is missing
    // here.
    EXPECT_EQ(got[3].first, "");
}

} // namespace
