// Master-model drawing parts end to end, each step its own process: a CATIA V4 model with a
// model point and the drafts D1 and D2, one view each, written by v4tohost with KW_MASTER_MODEL
// and no drawing seed, its parts reopened here. Each drawing part "<part>_dr01.prt" and
// "_dr02.prt" holds one component, the master at the identity under the master's name, and the
// drawing "SHT1" with its member view; the master holds no drawing any more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/programs/program_runner.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// Planes 1 and 2; the draft D1's view FRONT on plane 1, D2's view SIDE on plane 2, two drawn
// points on each plane, and a model point.
Bytes two_draft_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Kept from the builder so that the numbers passed to model_doubles below are made for the
    // same flavour as the file around them.
    const Catia4Flavour f = b.flavour;
    Catia4Entry point = catia4_typed_entry(1);
    point.flags = 0x84;
    catia4_add_element(b, point, {{2, model_doubles({1, 2, 3}, f)}});
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    planes[1].origin[2] = 10;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_drafting_defaults({"SANS"}, 1, f)}});
    Catia4Draft d1 = catia4_add_draft(b, "D1");
    Catia4View front;
    front.plane = 1;
    front.name = "FRONT";
    front.tr[0] = 20;
    front.tr[1] = 30;
    catia4_add_view(b, d1, front);
    Catia4Draft d2 = catia4_add_draft(b, "D2");
    Catia4View side;
    side.plane = 2;
    side.name = "SIDE";
    side.tr[0] = 40;
    side.tr[1] = 30;
    catia4_add_view(b, d2, side);
    // The second argument is the plane number, which ties the point to the view on that plane: 1
    // for FRONT, 2 for SIDE. Two distinct points give a view an extent, here 4 to 14 across and 6
    // to 16 up.
    catia4_add_element(b, catia4_draw_entry(80, 1), {{2, model_doubles({4, 6}, f)}});
    catia4_add_element(b, catia4_draw_entry(80, 1), {{2, model_doubles({14, 16}, f)}});
    catia4_add_element(b, catia4_draw_entry(80, 2), {{2, model_doubles({7, 8}, f)}});
    catia4_add_element(b, catia4_draw_entry(80, 2), {{2, model_doubles({17, 28}, f)}});
    return catia4_file_bytes({catia4_structure(b)});
}

std::string name_of(tag_t t)
{
    // Starts as an empty string, so a call that writes nothing yields an empty name, which then
    // fails the comparison in the test.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(t, name);
    return name;
}

// What open_part found in one file. The two vectors run in parallel: member_views[i] is the number
// of member views of drawings[i].
struct Opened {
    tag_t part = NULL_TAG;
    std::vector<std::string> drawings;
    std::vector<int> member_views;
};

Opened open_part(const std::string& file)
{
    Opened o;
    UF_PART_load_status_t status;
    // The checks here are EXPECT because a fatal ASSERT cannot be used in a function that returns
    // a value. The caller has to assert that part is not NULL_TAG.
    EXPECT_EQ(UF_PART_open(file.c_str(), &o.part, &status), 0) << file;
    // Released before the early return, so a failed open frees its load status too.
    UF_PART_free_load_status(&status);
    if (o.part == NULL_TAG) return o;
    EXPECT_EQ(UF_PART_set_display_part(o.part), 0);
    // The cycle starts from NULL_TAG, feeds each found tag back in as the place to go on from, and
    // ends when NULL_TAG comes back.
    tag_t d = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(o.part, UF_drawing_type, &d) == 0 && d != NULL_TAG) {
        o.drawings.push_back(name_of(d));
        int n = 0;
        tag_t* views = nullptr;
        EXPECT_EQ(UF_DRAW_ask_views(d, &n, &views), 0);
        UF_free(views);
        o.member_views.push_back(n);
    }
    return o;
}

class V4tohost_Master_Model : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so the next test does not inherit a session or the
    // variable. Parts are closed while NX is still up, and the kernel stops last.
    void TearDown() override
    {
        unsetenv("KW_MASTER_MODEL");
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        if (kernel_started()) kernel_stop();
    }
};

TEST_F(V4tohost_Master_Model, EachDraftBecomesADrawingPartHoldingTheMasterAsItsComponent)
{
    Scratch s("master_model");
    const std::string model = s.path("master.model");
    catia4_write_file(model, two_draft_model());
    const std::string master_file = s.path("master.prt");
    // Set just around the child run and removed before NX starts in this process, so the session
    // that reopens the parts does not see it.
    setenv("KW_MASTER_MODEL", "1", 1);
    const auto w =
        run_program(s, {model, master_file, "draft"}, s.path("write.log"), V4TOHOST_PATH);
    unsetenv("KW_MASTER_MODEL");
    const std::string log = read_file(s.path("write.log"));
    ASSERT_EQ(w.code, 0) << w.screen << log;
    // Checked apart from the exit code, so a run that ends with 0 but logs this message still
    // fails.
    EXPECT_EQ(log.find("Errors processing master model"), std::string::npos) << log;

    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    const Opened master = open_part(master_file);
    ASSERT_NE(master.part, NULL_TAG);
    EXPECT_TRUE(master.drawings.empty()) << "the master gives its drawings up";
    // The suffix completes the file name: "dr01" opens "master_dr01.prt". The parts share the
    // drawing name "SHT1"; the draft names D1 and D2 are not expected there.
    for (const char* suffix : {"dr01", "dr02"}) {
        SCOPED_TRACE(suffix);
        const Opened part = open_part(s.path(std::string("master_") + suffix + ".prt"));
        ASSERT_NE(part.part, NULL_TAG);
        EXPECT_EQ(part.drawings, std::vector<std::string>{"SHT1"});
        EXPECT_EQ(part.member_views, std::vector<int>{1});
        const tag_t root = UF_ASSEM_ask_root_part_occ(part.part);
        ASSERT_NE(root, NULL_TAG);
        tag_t* children = nullptr;
        // The call returns the number of children, so asserting 1 also makes children[0] below
        // valid to read.
        ASSERT_EQ(UF_ASSEM_ask_part_occ_children(root, &children), 1);
        char file[MAX_FSPEC_BUFSIZE] = "", refset[NX_REFSET_NAME_BUFSIZE] = "",
             instance[UF_OBJ_NAME_BUFSIZE] = "";
        // The start values differ from the expected ones, so a call that fills nothing cannot
        // pass: the origin must change from 9 to 0, and the matrix needs ones on its diagonal
        // where it starts with zeros.
        double origin[3] = {9, 9, 9}, matrix[9] = {}, transform[4][4] = {};
        EXPECT_EQ(UF_ASSEM_ask_component_data(children[0], file, refset, instance, origin, matrix,
                                              transform),
                  0);
        UF_free(children);
        // The instance name is the master's file name without folder and extension, while the
        // component's file is compared as the full path.
        EXPECT_STREQ(instance, "master");
        EXPECT_EQ(std::string(file), master_file);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(matrix[i], identity[i]) << i;
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(origin[i], 0.0) << i;
        ASSERT_EQ(UF_PART_close(part.part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED),
                  0);
    }
}

} // namespace
