// The read-back driver on bodies of the kernel layer: regions and their shell groups, sheets of
// several shells, wire and minimum bodies, the body record and its mass properties, MERGEN, the
// body check, faces that fail and are read again alone, and the liteprep regrouping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/topology_records.h"
#include "parasolid/readback/rd_bodies.h"
#include "parasolid/readback/rd_single_face.h"
#include "parasolid/readback/rd_surface_check.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/progress_capture.h"
#include "tests/support/round_bodies.h"

namespace {

using namespace kernel_bodies;

constexpr double MM = 0.001; // kernel units (metres) per model millimetre

class Read_Bodies : public Readback_Test {
protected:
    int debug_was = 0;
    void SetUp() override
    {
        Readback_Test::SetUp();
        ASSERT_EQ(expand_gco_block(&block, 2000), 0);
        slots = block.gco_data;
        units_factor = 1.0;
        set_readback_scale_factor();
        debug_was = progress_log.debug_on;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        progress_log.debug_on = debug_was;
        unsetenv("KW_UG_MASS_PROP_ACC");
        surf_check = 0;
        Readback_Test::TearDown();
    }
    // read_ps_bodies on the body from slot `next`; its log in *log.
    int read(int body, std::string* log, int* mergen_status = nullptr)
    {
        int status = 0, merged = 0;
        *log = log_of([&] { status = read_ps_bodies(body, &block, &next, &merged); });
        slots = block.gco_data;
        if (mergen_status) *mergen_status = merged;
        return status;
    }
    // Slots of the type from..next with he_id not negative.
    std::vector<int> valid_of(int type, int from = 0)
    {
        std::vector<int> ids;
        for (int id = from; id < next; ++id)
            if (type_of(id) == type && slots[id].he_id >= 0) ids.push_back(id);
        return ids;
    }
    const GCO_Brep* brep(int id) { return rec<GCO_Brep>(id); }
    // A 4 mm cube with a 1 mm cavity per corner given.
    static Built cube_with_cavities(const std::vector<Point>& cavities)
    {
        Polyhedron p = cuboid({0, 0, 0}, 4 * MM, 4 * MM, 4 * MM);
        for (const Point& c : cavities) p = joined(p, reversed(cuboid(c, MM, MM, MM)));
        return solid_body(p);
    }
    // Three separate 1 mm squares as the shells of one sheet.
    static Built three_square_sheet()
    {
        Polyhedron p = single_face(cuboid({0, 0, 0}, MM, MM, MM), 4);
        p = joined(p, single_face(cuboid({3 * MM, 0, 0}, MM, MM, MM), 4));
        p = joined(p, single_face(cuboid({6 * MM, 0, 0}, MM, MM, MM), 4));
        return sheet_body(p);
    }
    // The use (from 1) of the call `name` whose journal line first holds part(body), in a read of
    // a body that make() builds, done aside in a block of its own. Reading an identical body
    // makes the same calls in the same order, so a fault injected at that use hits that call.
    int use_in_read(const std::function<Built()>& make,
                    const std::function<std::string(const Built&)>& part, const char* name)
    {
        const Built dry = make();
        GCO_Block aside{};
        EXPECT_EQ(expand_gco_block(&aside, 2000), 0);
        int n = 0, merged = 0;
        const int debug = progress_log.debug_on;
        journal();
        log_of([&] { read_ps_bodies(dry.body, &aside, &n, &merged); });
        const std::vector<std::string> lines = calls_of(journal(), name);
        aside.num_ents = aside.max_ents;
        free_gco_block(&aside);
        progress_log.debug_on = debug;
        run_status = {0, 0};
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part(dry)) != std::string::npos) return static_cast<int>(i) + 1;
        ADD_FAILURE() << "no " << name << " call holds " << part(dry);
        return 0;
    }
    static std::string loops_of_face(int face)
    {
        return "IDCOEN(entity=" + std::to_string(face) + ", class=5003)";
    }
    static std::string faces_of_shell(int shell)
    {
        return "IDCOEN(entity=" + std::to_string(shell) + ", class=5004)";
    }
    static std::vector<int> shells_of(int body)
    {
        int n = 0, *tags = nullptr;
        EXPECT_EQ(PK_BODY_ask_shells(body, &n, &tags), 0);
        std::vector<int> out(tags, tags + n);
        PK_MEMORY_free(tags);
        return out;
    }
    static Built cube() { return solid_body(cuboid({0, 0, 0}, MM, MM, MM)); }
    // The face's surface swapped for a cylinder of radius 0.1 mm on an axis 7 m away: the
    // body still reads, but no (u,v) curve of the face's edges can be made on that surface.
    static void put_face_on_a_far_cylinder(int face)
    {
        int ifail = 0, one = 1, lenient = KI_param_attach_lenient, was = 0;
        OUINTP(&lenient, &was, &ifail);
        SEINTP(&lenient, &one, &ifail);
        const double at[3] = {5, 5, 5}, axis[3] = {0, 0, 1}, r = 0.1 * MM;
        int surface = 0, old = 0, sense = 0;
        CRCYSU(at, axis, &r, &surface, &ifail);
        IDSOFF(&face, &old, &sense, &ifail);
        DETGEO(&old, &ifail);
        ATTGEO(&face, &surface, &one, &ifail);
        EXPECT_EQ(ifail, 0);
        SEINTP(&lenient, &was, &ifail);
    }
    // A 2 mm cube at the origin and a 1 mm cube 5 mm along x, sewn from their faces into one
    // body of two solid regions.
    static Built two_region_body()
    {
        return sewn_disjoint(
            {cuboid({0, 0, 0}, 2 * MM, 2 * MM, 2 * MM), cuboid({5 * MM, 0, 0}, MM, MM, MM)});
    }
    // The same with the second a 3 mm cube at x 5 mm around a 1 mm cavity at its centre.
    static Built two_regions_one_with_a_cavity()
    {
        return sewn_disjoint({cuboid({0, 0, 0}, 2 * MM, 2 * MM, 2 * MM),
                              cuboid({5 * MM, 0, 0}, 3 * MM, 3 * MM, 3 * MM),
                              cuboid({6 * MM, MM, MM}, MM, MM, MM)});
    }
    static Built sewn_disjoint(const std::vector<Polyhedron>& boxes)
    {
        std::vector<int> sheets;
        for (const Polyhedron& box : boxes)
            for (size_t f = 0; f < 6; ++f) sheets.push_back(sheet_body(single_face(box, f)).body);
        PK_BODY_sew_bodies_o_t options;
        options.allow_disjoint_result = PK_LOGICAL_true;
        int n_sewn = 0, n_unsewn = 0, n_problems = 0;
        PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
        PK_BODY_problem_group_t* problems = nullptr;
        EXPECT_EQ(PK_BODY_sew_bodies(static_cast<int>(sheets.size()), sheets.data(), 1e-5, &options,
                                     &n_sewn, &sewn, &n_unsewn, &unsewn, &n_problems, &problems),
                  0);
        Built b;
        if (n_sewn == 1) b.body = sewn[0];
        PK_MEMORY_free(sewn);
        PK_MEMORY_free(unsewn);
        PK_MEMORY_free(problems);
        return b;
    }
    static std::vector<int> regions_of(int body)
    {
        int n = 0, *tags = nullptr;
        EXPECT_EQ(PK_BODY_ask_regions(body, &n, &tags), 0);
        std::vector<int> out(tags, tags + n);
        PK_MEMORY_free(tags);
        return out;
    }
    static std::vector<int> shells_of_region(int region)
    {
        int n = 0, *tags = nullptr;
        EXPECT_EQ(PK_REGION_ask_shells(region, &n, &tags), 0);
        std::vector<int> out(tags, tags + n);
        PK_MEMORY_free(tags);
        return out;
    }
    // The largest coordinate of the brep's vertices: 2 for the 2 mm cube, 6 for the other.
    double reach_of(int brep_id)
    {
        double reach = 0;
        const GCO_Brep* s = brep(brep_id);
        for (int k = 0; k < s->nfaces[0]; ++k) {
            const GCO_Face* f = rec<GCO_Face>(s->faceid[k]);
            for (int i = 0; i < f->nedges[0]; ++i)
                for (int v : rec<GCO_Edge>(f->edgeptr[i])->vertid)
                    for (int c = 0; c < 3; ++c) reach = std::max(reach, rec<GCO_Vertex>(v)->org[c]);
        }
        return reach;
    }
    // A 4 x 4 x 2 mm block with a hole of radius 1 mm through it: its top and bottom faces
    // have two loops.
    static int holed_block()
    {
        const Built b = solid_body(cuboid({0, 0, 0}, 4 * MM, 4 * MM, 2 * MM));
        const double at[3] = {2 * MM, 2 * MM, -MM}, axis[3] = {0, 0, 1}, r = MM, h = 4 * MM;
        int cylinder = 0, ifail = 0, body = b.body;
        CRCYSO(at, axis, &r, &h, &cylinder, &ifail);
        int type = KI_list_tags, list = 0, one = 1, results = 0, n = 0;
        CRLIST(&type, &list, &ifail);
        PTTGLI(&list, &one, &one, &cylinder, &ifail);
        SUBBYS(&body, &list, &results, &n, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(n, 1);
        return body;
    }
    // The body's faces with two loops.
    static std::vector<int> faces_of_two_loops(int body)
    {
        std::vector<int> out;
        int list = 0, count = 0, ifail = 0;
        const int face_class = KI_class_face, loop_class = KI_class_loop, one = 1;
        IDCOEN(&body, &face_class, &list, &count, &ifail);
        std::vector<int> faces(count);
        GTTGLI(&list, &one, &count, faces.data(), &ifail);
        for (int f : faces) {
            int loops = 0, n = 0;
            IDCOEN(&f, &loop_class, &loops, &n, &ifail);
            if (n == 2) out.push_back(f);
        }
        return out;
    }
    // How many valid face slots from `from` on carry each kernel face tag.
    std::map<int, int> face_copies(int from = 0)
    {
        std::map<int, int> copies;
        for (int id : valid_of(GCO_FACE, from)) ++copies[slots[id].he_id];
        return copies;
    }
};

TEST_F(Read_Bodies, AnExternalShellAndTwoVoidsMakeOneBrepSolidOfThreeShells)
{
    const Built b = cube_with_cavities({{MM, MM, MM}, {2 * MM, 2 * MM, 2.5 * MM}});
    ASSERT_NE(b.body, 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    const std::vector<int> solids = valid_of(GCO_BREP);
    ASSERT_EQ(solids.size(), 1u) << log;
    const GCO_Brep* s = brep(solids[0]);
    EXPECT_EQ(s->complet, 0);
    ASSERT_EQ(s->nshells, 3);
    EXPECT_EQ(s->nfaces[0] + s->nfaces[1] + s->nfaces[2], 18);
    EXPECT_EQ(slots[solids[0]].he_id, b.body);
    EXPECT_TRUE(has(log, "INFO : Body " + std::to_string(b.body) + " Region ")) << log;
    EXPECT_TRUE(has(log, "with negative sense ignored\n"));
    EXPECT_TRUE(has(log, "INFO : Reading 3 shell(s) for solid region "));
    EXPECT_TRUE(has(log, "type SOLID body\n"));
    EXPECT_TRUE(has(log, "INFO : PS body tag " + std::to_string(b.body) + " Stored as ZID object " +
                             std::to_string(solids[0]) + " type brep solid\n"));
    EXPECT_EQ(run_status.read_status, 0);
    // every face names the brep; surfaces and curves are its members
    for (int k = 0; k < 18; ++k) {
        const GCO_Face* f = rec<GCO_Face>(s->faceid[k]);
        EXPECT_EQ(f->solid, solids[0]);
        EXPECT_EQ(slots[f->surfid].header->usage, 'g');
    }
}

TEST_F(Read_Bodies, TwoExternalShellsInARegionAreReportedAndReadAsTwoBreps)
{
    const Built b = cube_with_cavities({{MM, MM, MM}});
    ASSERT_EQ(kernel_inject_faults("PK_SHELL_find_sign=answer:3550@2"), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    int regions = 0, *tags = nullptr;
    PK_BODY_ask_regions(b.body, &regions, &tags);
    const int region = tags[1];
    PK_MEMORY_free(tags);
    EXPECT_TRUE(has(log, "ERROR : inconsistent shells in region " + std::to_string(region) +
                             " for body " + std::to_string(b.body) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "ERROR : 2 Outer shells and 0 Inner shells \n"));
    const std::vector<int> solids = valid_of(GCO_BREP);
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_EQ(brep(solids[0])->nshells, 1);
    EXPECT_EQ(brep(solids[1])->nshells, 1);
}

TEST_F(Read_Bodies, ARegionWhoseOnlyShellIsVoidIsReadAsOneGroupAndOpenShellsAreIgnored)
{
    const Built a = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    ASSERT_EQ(kernel_inject_faults("PK_SHELL_find_sign=answer:3551@1"), 0);
    std::string log;
    EXPECT_EQ(read(a.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "Void Shell ")) << log;
    EXPECT_EQ(valid_of(GCO_BREP).size(), 1u);

    const Built b = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    ASSERT_EQ(kernel_inject_faults("PK_SHELL_find_sign=answer:3552@1"), 0);
    const int from = next;
    EXPECT_EQ(read(b.body, &log), 0);
    EXPECT_TRUE(has(log, " in region ")) << log;
    EXPECT_TRUE(has(log, " ignored \n"));
    EXPECT_EQ(next, from) << "an open shell opens no group";
}

TEST_F(Read_Bodies, ABodyOfTwoSolidRegionsGivesABrepSolidPerRegionWithItsOwnMass)
{
    mprops = MPROPS_ON;
    const Built b = two_region_body();
    ASSERT_NE(b.body, 0);
    const std::vector<int> regions = regions_of(b.body);
    ASSERT_EQ(regions.size(), 3u);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "INFO : Body " + std::to_string(b.body) + " Region " +
                             std::to_string(regions[0]) + " with negative sense ignored\n"))
        << log;
    for (int r = 1; r < 3; ++r)
        EXPECT_TRUE(has(log, "INFO : Reading 1 shell(s) for solid region " +
                                 std::to_string(regions[r]) + "\n"))
            << log;
    const std::vector<int> solids = valid_of(GCO_BREP);
    ASSERT_EQ(solids.size(), 2u) << log;
    EXPECT_TRUE(valid_of(GCO_OPEN_SOLID).empty());
    for (int id : solids) {
        EXPECT_EQ(slots[id].he_id, b.body);
        EXPECT_EQ(brep(id)->complet, 0);
        ASSERT_EQ(brep(id)->nshells, 1);
        ASSERT_EQ(brep(id)->nfaces[0], 6);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(rec<GCO_Face>(brep(id)->faceid[k])->solid, id);
        EXPECT_TRUE(has(log, "Stored as ZID object " + std::to_string(id) + " type brep solid\n"));
        // each brep carries its own region's mass: the 2 mm cube, or the 1 mm one at x 5 mm
        int row = 0, n = GCO_MPROPS_VALUES;
        ASSERT_EQ(find_attribute(slots, id, GCO_ATTR_MPROPS_CODE, &row), 0);
        double v[GCO_MPROPS_VALUES];
        ASSERT_EQ(get_double_attribute_values(slots, id, row, &n, v), 0);
        if (reach_of(id) < 3)
            expect_near({v, v + 5}, {8, 24, 1, 1, 1}, 1e-9);
        else
            expect_near({v, v + 5}, {1, 6, 5.5, 0.5, 0.5}, 1e-9);
    }
    EXPECT_NE(reach_of(solids[0]) < 3, reach_of(solids[1]) < 3) << "one brep per cube";
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Read_Bodies, AFailedRegionIsReadAgainFaceByFaceAndTheOtherRegionsBrepStays)
{
    for (int failing : {1, 2}) {
        const int use = use_in_read(
            two_region_body,
            [failing](const Built& b) {
                return faces_of_shell(shells_of_region(regions_of(b.body)[failing])[0]);
            },
            "IDCOEN");
        const Built b = two_region_body();
        const std::vector<int> regions = regions_of(b.body);
        const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
        ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
        const int from = next;
        std::string log;
        EXPECT_EQ(read(b.body, &log), 0) << log;
        EXPECT_TRUE(has(log, "Error in reading region " + std::to_string(regions[failing]) +
                                 " for body " + std::to_string(b.body) + "\n"))
            << log;
        EXPECT_FALSE(has(log, "INFO : invalidated gco brep ")) << "the failed group made none";
        // the other region's brep solid, and six one-face open solids of the failed region
        const std::vector<int> solids = valid_of(GCO_BREP, from);
        ASSERT_EQ(solids.size(), 1u) << log;
        EXPECT_EQ(slots[solids[0]].he_id, b.body);
        EXPECT_EQ(brep(solids[0])->nfaces[0], 6);
        const std::vector<int> opens = valid_of(GCO_OPEN_SOLID, from);
        ASSERT_EQ(opens.size(), 6u);
        for (int id : opens) EXPECT_EQ(brep(id)->nfaces[0], 1);
        std::map<int, int> copies = face_copies(from), want;
        int ifail = 0, list = 0, count = 0;
        const int cls = KI_class_face;
        IDCOEN(&b.body, &cls, &list, &count, &ifail);
        std::vector<int> faces(count);
        const int one = 1;
        GTTGLI(&list, &one, &count, faces.data(), &ifail);
        for (int f : faces) want[f] = 1;
        EXPECT_EQ(copies, want) << "every face once";
        kernel_clear_faults();
        run_status = {0, 0};
    }
}

TEST_F(Read_Bodies, AReReadRegionInvalidatesItsOwnBrepsOnly)
{
    // the region with the cavity read as two groups (its void shell answered as external); the
    // second group's face list fails, so the region is read again face by face
    auto make = []() {
        const Built b = two_regions_one_with_a_cavity();
        const std::vector<int> regions = regions_of(b.body);
        int with_cavity = 0;
        for (size_t r = 1; r < regions.size(); ++r)
            if (shells_of_region(regions[r]).size() == 2) with_cavity = static_cast<int>(r);
        // the signs asked: the other region's shell, then this one's two (or this one's first)
        const int second = with_cavity == 1 ? 2 : 3;
        const std::string answer = "PK_SHELL_find_sign=answer:3550@" + std::to_string(second);
        EXPECT_EQ(kernel_inject_faults(answer.c_str()), 0);
        return b;
    };
    auto cavity_region = [](const Built& b) {
        for (int region : regions_of(b.body))
            if (shells_of_region(region).size() == 2) return region;
        return 0;
    };
    const int use = use_in_read(
        make, [&](const Built& b) { return faces_of_shell(shells_of_region(cavity_region(b))[1]); },
        "IDCOEN");
    const Built b = make();
    const int region = cavity_region(b);
    ASSERT_NE(region, 0);
    const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "ERROR : inconsistent shells in region " + std::to_string(region))) << log;
    EXPECT_TRUE(has(log, "Error in reading region " + std::to_string(region) + " for body " +
                             std::to_string(b.body) + "\n"))
        << log;
    // one brep invalidated: the first group's of the failed region; the 2 mm cube's stays
    const size_t at = log.find("INFO : invalidated gco brep ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("INFO : invalidated gco brep ", at + 1), std::string::npos) << log;
    const std::vector<int> solids = valid_of(GCO_BREP);
    ASSERT_EQ(solids.size(), 1u) << log;
    EXPECT_LT(reach_of(solids[0]), 3) << "the 2 mm cube at the origin";
    EXPECT_EQ(brep(solids[0])->nfaces[0], 6);
    // the failed region's twelve faces once each, in one-face open solids
    const std::vector<int> opens = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(opens.size(), 12u);
    std::map<int, int> want;
    int list = 0, count = 0, ifail = 0;
    const int cls = KI_class_face, one = 1;
    IDCOEN(&b.body, &cls, &list, &count, &ifail);
    std::vector<int> faces(count);
    GTTGLI(&list, &one, &count, faces.data(), &ifail);
    for (int f : faces) want[f] = 1;
    EXPECT_EQ(face_copies(), want);
}

TEST_F(Read_Bodies, ASheetOfThreeShellsGivesThreeOpenSolids)
{
    const Built b = three_square_sheet();
    ASSERT_NE(b.body, 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "type SHEET body\n"));
    EXPECT_TRUE(has(log, "INFO : Reading 3 shell(s) for open region ")) << log;
    const std::vector<int> solids = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(solids.size(), 3u);
    for (int id : solids) {
        EXPECT_EQ(brep(id)->complet, 1);
        EXPECT_EQ(brep(id)->nfaces[0], 1);
        EXPECT_EQ(slots[id].he_id, b.body);
        EXPECT_TRUE(has(log, "Stored as ZID object " + std::to_string(id) + " type open solid\n"));
    }
}

TEST_F(Read_Bodies, WireAndMinimumBodiesAreReadWhateverTheMaskAndAWireOfTwoShellsIsPassedOver)
{
    mask_solid_entry = mask_face_entry = 0;
    const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, r = 2 * MM;
    int curve = 0, wire = 0, ifail = 0, none = 0;
    CRCICU(c, n, &r, &curve, &ifail);
    CRBYGE(&curve, &none, nullptr, nullptr, &wire, &ifail);
    ASSERT_EQ(ifail, 0);
    std::string log;
    EXPECT_EQ(read(wire, &log), 0) << log;
    EXPECT_TRUE(has(log, "type WIRE body\n"));
    ASSERT_EQ(next, 1);
    EXPECT_EQ(type_of(0), GCO_CONIC);
    EXPECT_TRUE(has(log, "INFO : PS body tag " + std::to_string(wire) +
                             " Stored as ZID object 0 type conic arc\n"))
        << log;

    PK_POINT_sf_t sf{{MM, 2 * MM, 3 * MM}};
    int point = 0, minimum = 0;
    ASSERT_EQ(PK_POINT_create(&sf, &point), 0);
    ASSERT_EQ(PK_POINT_make_minimum_body(point, &minimum), 0);
    EXPECT_EQ(read(minimum, &log), 0) << log;
    EXPECT_TRUE(has(log, "type MINIMUM body\n"));
    ASSERT_EQ(type_of(1), GCO_POINT);

    // a sheet of two shells answered as a wire: its region is passed over
    mask_solid_entry = mask_face_entry = 1;
    Polyhedron p = single_face(cuboid({0, 0, 0}, MM, MM, MM), 4);
    const Built two = sheet_body(joined(p, single_face(cuboid({3 * MM, 0, 0}, MM, MM, MM), 4)));
    ASSERT_EQ(kernel_inject_faults("ENBYTY=answer:5604@1"), 0);
    EXPECT_EQ(read(two.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "type WIRE body\n"));
    EXPECT_EQ(next, 2);
}

TEST_F(Read_Bodies, TheMaskWithoutSolidsReadsEveryFaceAloneAndWithoutFacesReadsNothing)
{
    const Built b = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    mask_solid_entry = 0;
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_EQ(valid_of(GCO_OPEN_SOLID).size(), 6u);
    EXPECT_TRUE(valid_of(GCO_BREP).empty());
    mask_face_entry = 0;
    const int from = next;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_EQ(next, from);
}

TEST_F(Read_Bodies, TheLabelLineNamesTheBodyAndItsProductLabel)
{
    const Built b = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    const char* name = "QUILLON_LABEL";
    const int length = 13, nkeys = 3;
    auto int_list = [](std::vector<int> v) {
        int type = KI_list_integers, list = 0, ifail = 0, one = 1, n = static_cast<int>(v.size());
        CRLIST(&type, &list, &ifail);
        PTINLI(&list, &one, &n, v.data(), &ifail);
        return list;
    };
    const int keys[3] = {KI_attkey_class, KI_attkey_owners, KI_attkey_fields};
    const int lists[3] = {int_list({KI_attclass_simple}), int_list({KI_class_body}),
                          int_list({KI_field_integer})};
    int definition = 0, attribute = 0, ifail = 0;
    CRATDF(name, &length, &nkeys, keys, lists, &definition, &ifail);
    ASSERT_EQ(ifail, 0);
    const int label = 4711, one = 1, zero = 0;
    CREATT(&b.body, &definition, &one, &label, &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    ASSERT_EQ(ifail, 0);
    read_diags = 1;
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0);
    const std::string line = "INFO : Parasolid body id " +
                             std::to_string(ps_identifier_of(b.body)) + " (tag " +
                             std::to_string(b.body) + ") QUILLON_LABEL = 4711 type SOLID body\n";
    EXPECT_TRUE(has(log, line)) << log;

    const Built plain = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    EXPECT_EQ(read(plain.body, &log), 0);
    EXPECT_TRUE(has(log, "(tag " + std::to_string(plain.body) + ") type SOLID body\n")) << log;
    // a failed label step is reported, leaves no list behind, and the read goes on
    struct Case {
        const char* fault;
        const char* message;
    } cases[] = {
        {"IDATEN=ifail:3@1", "Error 3 reading QUILLON_LABEL attribute for body "},
        {"OUTATT=ifail:3@1", "Error 3 outputting QUILLON_LABEL attribute for body "},
        {"GTINLI=ifail:3@1", "Error 3 extracting QUILLON_LABEL attribute for body "},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        const int before = kernel_entity_count();
        EXPECT_EQ(read(b.body, &log), 0);
        EXPECT_TRUE(has(log, c.message + std::to_string(b.body) + "\n")) << log;
        EXPECT_TRUE(has(log, "(tag " + std::to_string(b.body) + ") type SOLID body\n")) << log;
        EXPECT_EQ(kernel_entity_count(), before) << c.fault;
        kernel_clear_faults();
    }
    // without an identifier the line names the tag and still the label
    ASSERT_EQ(kernel_inject_faults("OUIDEN=ifail:3@1"), 0);
    EXPECT_EQ(read(b.body, &log), 0);
    EXPECT_TRUE(has(log, "INFO : Parasolid body tag " + std::to_string(b.body) +
                             " QUILLON_LABEL = 4711 type SOLID body\n"))
        << log;
}

TEST_F(Read_Bodies, MassPropertiesOfATwoMillimetreCubeAreStoredInModelUnits)
{
    mprops = MPROPS_ON;
    struct Case {
        const char* accuracy;
        double used;
    } cases[] = {{nullptr, 0.99}, {"2", 0.99}, {"0.5", 0.5}};
    for (const Case& c : cases) {
        if (c.accuracy)
            setenv("KW_UG_MASS_PROP_ACC", c.accuracy, 1);
        else
            unsetenv("KW_UG_MASS_PROP_ACC");
        apply_readback_environment();
        const Built b = solid_body(cuboid({0, 0, 0}, 2 * MM, 2 * MM, 2 * MM));
        journal();
        std::string log;
        const int from = next;
        ASSERT_EQ(read(b.body, &log), 0) << log;
        const std::vector<std::string> calls = calls_of(journal(), "PK_TOPOL_eval_mass_props");
        ASSERT_EQ(calls.size(), 1u);
        expect_near(input_of(calls[0], "accuracy"), {c.used});
        char used[64];
        std::snprintf(used, sizeof used, "INFO : Using Accuracy of %f for Mass Props calculation\n",
                      c.used);
        EXPECT_TRUE(has(log, used)) << log;
        const std::vector<int> solids = valid_of(GCO_BREP, from);
        ASSERT_EQ(solids.size(), 1u);
        int row = 0;
        ASSERT_EQ(find_attribute(slots, solids[0], GCO_ATTR_MPROPS_CODE, &row), 0);
        double values[GCO_MPROPS_VALUES];
        int n = GCO_MPROPS_VALUES;
        ASSERT_EQ(get_double_attribute_values(slots, solids[0], row, &n, values), 0);
        ASSERT_EQ(n, GCO_MPROPS_VALUES);
        expect_near({values, values + 5}, {8, 24, 1, 1, 1}, 1e-9);
    }
}

TEST_F(Read_Bodies, ASheetsMassPropertiesAreItsAreaAndCentreOnEveryOpenSolid)
{
    mprops = MPROPS_ON;
    const Built b = three_square_sheet();
    std::string log;
    ASSERT_EQ(read(b.body, &log), 0) << log;
    const std::vector<int> solids = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(solids.size(), 3u);
    for (int id : solids) {
        int row = 0, n = GCO_MPROPS_VALUES;
        ASSERT_EQ(find_attribute(slots, id, GCO_ATTR_MPROPS_CODE, &row), 0);
        double v[GCO_MPROPS_VALUES];
        ASSERT_EQ(get_double_attribute_values(slots, id, row, &n, v), 0);
        // three 1 mm squares centred at x 0.5, 3.5 and 6.5
        expect_near({v, v + 5}, {0, 3, 3.5, 0.5, 0}, 1e-9);
    }
    // a failed evaluation is reported and the body is read without values
    const Built c = cube();
    ASSERT_EQ(kernel_inject_faults("PK_TOPOL_eval_mass_props=ifail:3@1"), 0);
    const int from = next;
    ASSERT_EQ(read(c.body, &log), 0);
    EXPECT_TRUE(has(log, "ERROR 3 evaluating mass properties for region ")) << log;
    int row = 0, n = GCO_MPROPS_VALUES;
    const int solid = valid_of(GCO_BREP, from)[0];
    ASSERT_EQ(find_attribute(slots, solid, GCO_ATTR_MPROPS_CODE, &row), 0);
    double v[GCO_MPROPS_VALUES];
    ASSERT_EQ(get_double_attribute_values(slots, solid, row, &n, v), 0);
    expect_near({v, v + 5}, {0, 0, 0, 0, 0});
}

TEST_F(Read_Bodies, AShellWithoutItsSignIsDroppedAfterTheFirstOrTakenAsExternal)
{
    struct Case {
        const char* fault;
        int shells;
    } cases[] = {{"PK_SHELL_find_sign=ifail:3@2", 1}, {"PK_SHELL_find_sign=ifail:3@1", 2}};
    for (const Case& c : cases) {
        const Built b = cube_with_cavities({{MM, MM, MM}});
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        const int from = next;
        std::string log;
        EXPECT_EQ(read(b.body, &log), 0) << log;
        EXPECT_TRUE(has(log, "ERROR 3 finding sign for shell ")) << log;
        const std::vector<int> solids = valid_of(GCO_BREP, from);
        ASSERT_EQ(solids.size(), 1u) << c.fault;
        EXPECT_EQ(brep(solids[0])->nshells, c.shells) << c.fault;
        kernel_clear_faults();
    }
}

TEST_F(Read_Bodies, LabelAndIdentifierFailuresLeaveThePlainBodyLine)
{
    struct Case {
        const char* fault;
        const char* message;
    } cases[] = {
        {"ENDFNM=ifail:3@1", "Error 3 reading attribute type for QUILLON_LABEL\n"},
        {"OUIDEN=ifail:3@1", ""},
    };
    for (const Case& c : cases) {
        const Built b = cube();
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        std::string log;
        EXPECT_EQ(read(b.body, &log), 0);
        EXPECT_TRUE(has(log, c.message)) << log;
        if (std::strcmp(c.fault, "OUIDEN=ifail:3@1") == 0) {
            EXPECT_TRUE(has(log, "INFO : Parasolid body tag " + std::to_string(b.body) +
                                     " type SOLID body\n"))
                << log;
        }
        kernel_clear_faults();
    }
}

TEST_F(Read_Bodies, MergenRunsOnlyWithoutTheAssemblyStructure)
{
    const Built b = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    std::string log;
    int status = 0;
    journal();
    EXPECT_EQ(read(b.body, &log, &status), 0);
    EXPECT_EQ(status, MERGEN_NOT_RUN);
    EXPECT_TRUE(calls_of(journal(), "MERGEN").empty());

    ditto = 0;
    read_diags = 1;
    const Built c = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    EXPECT_EQ(read(c.body, &log, &status), 0);
    EXPECT_EQ(status, KI_nothing_merged);
    EXPECT_TRUE(has(log, "No entities merged via MERGEN on tag " + std::to_string(c.body) + "\n"))
        << log;

    const Built e = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    ASSERT_EQ(kernel_inject_faults("MERGEN=ifail:7@1"), 0);
    EXPECT_EQ(read(e.body, &log, &status), 0);
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(has(log, "Error 7 in MERGEN call for BODY tag " + std::to_string(e.body) + "\n"))
        << log;

    // two squares of one plane: MERGEN makes them one face
    Polyhedron p;
    for (double y : {0.0, MM})
        for (double x : {0.0, MM, 2 * MM}) p.points.push_back({x, y, 0});
    p.shells = {{{0, 1, 4, 3}, {1, 2, 5, 4}}};
    const Built two = sheet_body(p);
    const int from = next;
    EXPECT_EQ(read(two.body, &log, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(log, "Entities merged via MERGEN on tag " + std::to_string(two.body) + "\n"))
        << log;
    ASSERT_EQ(valid_of(GCO_OPEN_SOLID, from).size(), 1u);
    EXPECT_EQ(brep(valid_of(GCO_OPEN_SOLID, from)[0])->nfaces[0], 1) << "read as merged";

    draft = DRAFT_ALL;
    const Built d = solid_body(cuboid({0, 0, 0}, MM, MM, MM));
    EXPECT_EQ(read(d.body, &log, &status), 0);
    EXPECT_EQ(status, MERGEN_NOT_RUN) << "not while drafts are read";
}

TEST_F(Read_Bodies, AFaceFailingInAShellComesBackAloneAndTheBrepBecomesAnOpenSolid)
{
    const int use = use_in_read(
        cube, [](const Built& b) { return loops_of_face(b.faces[2]); }, "IDCOEN");
    const Built b = cube();
    const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    const std::vector<int> opens = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(opens.size(), 2u) << log;
    // the face read alone stands before the body's open solid of the five others
    const int alone = opens[0], body = opens[1];
    EXPECT_EQ(slots[alone].he_id, ps_identifier_of(b.faces[2]));
    EXPECT_EQ(brep(alone)->nfaces[0], 1);
    EXPECT_EQ(slots[body].he_id, b.body);
    EXPECT_EQ(brep(body)->complet, 1);
    EXPECT_EQ(brep(body)->nfaces[0], 5);
    EXPECT_TRUE(has(log, "INFO : PS body tag " + std::to_string(b.body) + " Stored as ZID object " +
                             std::to_string(body) + " type open solid\n"))
        << log;
    EXPECT_TRUE(valid_of(GCO_BREP).empty());
    // no slot of the failed attempt is left: every face is in one of the two solids
    int faces = 0;
    for (int id = 0; id < next; ++id) faces += type_of(id) == GCO_FACE;
    EXPECT_EQ(faces, 6);
}

TEST_F(Read_Bodies, AFaceWithoutSurfaceIsLostAndTheSolidIsStoredOpen)
{
    const Built b = cube();
    int surface = 0, sense = 0, ifail = 0;
    IDSOFF(&b.faces[2], &surface, &sense, &ifail);
    DETGEO(&surface, &ifail);
    ASSERT_EQ(ifail, 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "Error in creating single face - face_id ")) << log;
    const std::vector<int> opens = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(brep(opens[0])->nfaces[0], 5);
}

TEST_F(Read_Bodies, ASolidsFaceThatCannotBeFinishedIsTakenOutAndTheSolidStoredOpen)
{
    const Built b = cube();
    const int lost = b.faces[2];
    put_face_on_a_far_cylinder(lost);
    read_diags = 1;
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    // the face was read with the others and finished in its turn
    const size_t removing = log.find("INFO : removing failed face (");
    ASSERT_NE(removing, std::string::npos) << log;
    int face = -1, brep_id = -1;
    ASSERT_EQ(std::sscanf(log.c_str() + removing, "INFO : removing failed face (%d) from brep %d\n",
                          &face, &brep_id),
              2);
    EXPECT_TRUE(has(log, "Process edges for face 2 id " + std::to_string(face) + "\n")) << log;
    const std::string stored = "ERROR: PS Solid body tag " + std::to_string(b.body) +
                               " Stored as ZID object " + std::to_string(brep_id) +
                               " type open solid\n";
    EXPECT_GT(log.find(stored), removing) << log;
    EXPECT_FALSE(has(log, "type brep solid"));
    EXPECT_EQ(run_status.read_status, 1);
    // the brep became an open solid of the five other faces
    EXPECT_TRUE(valid_of(GCO_BREP).empty());
    ASSERT_EQ(valid_of(GCO_OPEN_SOLID), std::vector<int>{brep_id});
    const GCO_Brep* s = brep(brep_id);
    EXPECT_EQ(s->complet, 1);
    EXPECT_EQ(s->record_type, GCO_OPEN_SOLID);
    EXPECT_EQ(slots[brep_id].he_id, b.body);
    ASSERT_EQ(s->nshells, 1);
    ASSERT_EQ(s->nfaces[0], 5);
    // its slot is cleared; the others are kept once each, and no edge names it any more
    EXPECT_EQ(type_of(face), 0);
    EXPECT_EQ(slots[face].entity, nullptr);
    EXPECT_EQ(slots[face].he_id, -1);
    std::map<int, int> want;
    for (int f : b.faces)
        if (f != lost) want[f] = 1;
    EXPECT_EQ(face_copies(), want);
    int one_sided = 0;
    for (int k = 0; k < 5; ++k) {
        const GCO_Face* f = rec<GCO_Face>(s->faceid[k]);
        EXPECT_EQ(f->solid, brep_id);
        for (int i = 0; i < f->nedges[0]; ++i) {
            const GCO_Edge* e = rec<GCO_Edge>(f->edgeptr[i]);
            ASSERT_NE(e, nullptr);
            for (int n = 0; n < e->nface; ++n) EXPECT_NE(e->faceid[n], face);
            one_sided += e->nface == 1;
        }
    }
    EXPECT_EQ(one_sided, 4) << "the lost face's four edges border one face now";
}

TEST_F(Read_Bodies, ASolidOfWhichNoFaceCanBeFinishedLeavesNoEmptySolid)
{
    const Built b = cube();
    for (int face : b.faces) put_face_on_a_far_cylinder(face);
    std::string log;
    EXPECT_EQ(read(b.body, &log), -1) << log;
    EXPECT_TRUE(has(log, "Error in reading region ")) << log;
    EXPECT_TRUE(has(log, "Reprocess body and read shell faces independently ...\n"));
    EXPECT_EQ(run_status.read_status, 1);
    // the brep that lost every face gives way; nothing of the body is left to be written
    EXPECT_TRUE(valid_of(GCO_BREP).empty());
    EXPECT_TRUE(valid_of(GCO_OPEN_SOLID).empty());
    EXPECT_TRUE(face_copies().empty());
}

TEST_F(Read_Bodies, FacesOfSeveralLoopsAreFinishedAloneWithoutPreparationOrNativelyRead)
{
    struct Case {
        int prep, nurbs;
    } cases[] = {{PREPSOL_NONE, 1}, {PREPSOL_NONE, 0}, {PREPSOL_FULL, 0}};
    for (const Case& c : cases) {
        prepsol = c.prep;
        read_nurbs = c.nurbs;
        const int body = holed_block();
        ASSERT_EQ(faces_of_two_loops(body).size(), 2u);
        const int from = next;
        std::string log;
        const std::string which = std::to_string(c.prep) + std::to_string(c.nurbs);
        EXPECT_EQ(read(body, &log), 0) << which << log;
        const std::vector<int> solids = valid_of(GCO_BREP, from);
        ASSERT_EQ(solids.size(), 1u) << which << log;
        const GCO_Brep* s = brep(solids[0]);
        ASSERT_EQ(s->nfaces[0], 7) << which;
        // only the faces of two loops are finished: theirs have (u,v) curves, the others none
        int finished = 0;
        for (int k = 0; k < s->nfaces[0]; ++k) {
            const GCO_Face* f = rec<GCO_Face>(s->faceid[k]);
            int with_curve = 0, entries = 0;
            for (int d = 0; d < f->ndom; ++d) entries += f->nedges[d];
            for (int i = 0; i < entries; ++i) with_curve += f->edgecurve[i] != nullptr;
            EXPECT_EQ(with_curve, f->ndom == 2 ? entries : 0) << which << " face " << k;
            finished += f->ndom == 2;
        }
        EXPECT_EQ(finished, 2) << which;
        EXPECT_TRUE(
            has(log, "Stored as ZID object " + std::to_string(solids[0]) + " type brep solid\n"))
            << which << log;
    }
}

TEST_F(Read_Bodies, AGroupOfWhichNoFaceReadsFailsAndSetsTheReadStatus)
{
    const Built b = sheet_body(single_face(cuboid({0, 0, 0}, MM, MM, MM), 0));
    int surface = 0, sense = 0, ifail = 0;
    IDSOFF(&b.faces[0], &surface, &sense, &ifail);
    DETGEO(&surface, &ifail);
    std::string log;
    // the face read again alone is passed over as a face without surface
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "Error in reading shell ")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(next, 0);
}

TEST_F(Read_Bodies, AShellWhoseFacesAllLackASurfaceGivesZeroAndNoSlot)
{
    const Built b =
        run_crtoby(table_of(single_face(cuboid({0, 0, 0}, MM, MM, MM), 0)), KI_crtoby_sheet);
    ASSERT_NE(b.body, 0);
    read_diags = 1;
    int status = -5;
    const std::string log =
        log_of([&] { status = RD_shell_faces(shells_of(b.body)[0], &block, &next); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, 0);
    EXPECT_TRUE(has(log, "has no geometry - rubber face\n \n")) << log;
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Read_Bodies, FacesThatCannotBeFinishedAloneAreEachNamedByTheirIdentifier)
{
    // Two faces of a cube read alone, one after the other, fail to be finished: the second is
    // read into the slots the first gave back, yet each message names its own face, by the
    // identifier the kernel knows it by.
    const Built b = cube();
    const int lost[2] = {b.faces[1], b.faces[2]};
    for (int face : lost) put_face_on_a_far_cylinder(face);
    int status = -5;
    const std::string log =
        log_of([&] { status = RD_shell_faces(shells_of(b.body)[0], &block, &next); });
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(run_status.read_status, 1);
    const std::string message = "Error in processing single face edges - face id ";
    std::vector<int> named;
    for (size_t at = log.find(message); at != std::string::npos; at = log.find(message, at + 1))
        named.push_back(std::atoi(log.c_str() + at + message.size()));
    EXPECT_EQ(named, (std::vector<int>{ps_identifier_of(lost[0]), ps_identifier_of(lost[1])}))
        << log;
    EXPECT_NE(named.front(), named.back());
    EXPECT_EQ(valid_of(GCO_OPEN_SOLID).size(), 4u) << "the four other faces, each alone";
}

TEST_F(Read_Bodies, NoRoomForTheBrepAfterItsFacesGivesEverySlotBack)
{
    // the last face fails in the shell and is read alone into the block's last slots
    const int use = use_in_read(
        cube, [](const Built& b) { return loops_of_face(b.faces[5]); }, "IDCOEN");
    GCO_Block aside{};
    ASSERT_EQ(expand_gco_block(&aside, 2000), 0);
    int n = 0;
    {
        const Built dry = cube();
        const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
        ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
        const std::vector<int> shells = shells_of(dry.body);
        const double centre[3] = {0, 0, 0};
        log_of([&] {
            ps_body_to_gco(dry.body, 1, shells.data(), KI_body_solid, &aside, &n, 0, 0, centre);
        });
    }
    aside.num_ents = aside.max_ents;
    free_gco_block(&aside);
    const int needed = n - 1; // the faces' slots and the lone face's open solid, not the brep
    GCO_Block tight{};
    ASSERT_EQ(expand_gco_block(&tight, needed), 0);
    tight.max_ents = needed; // the capacity the readers keep to
    const Built b = cube();
    const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    const std::vector<int> shells = shells_of(b.body);
    const double centre[3] = {0, 0, 0};
    int at = 0, status = 0;
    const std::string log = log_of([&] {
        status = ps_body_to_gco(b.body, 1, shells.data(), KI_body_solid, &tight, &at, 0, 0, centre);
    });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(log, "Error in entity input - " + std::to_string(needed) + " allocated, " +
                             std::to_string(needed + 1) + " input\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(tight.num_ents, 0);
    for (int id = 0; id < needed; ++id) EXPECT_EQ(tight.gco_data[id].header, nullptr) << id;
    free_gco_block(&tight);
}

TEST_F(Read_Bodies, AFailedSolidRegionIsReadAgainFaceByFaceAndLiteprepRegroupsItsFaces)
{
    // two external shells: the second group's face list fails once, after the first was read
    auto make = []() {
        const Built b = cube_with_cavities({{MM, MM, MM}});
        EXPECT_EQ(kernel_inject_faults("PK_SHELL_find_sign=answer:3550@2"), 0);
        return b;
    };
    const int use = use_in_read(
        make, [](const Built& b) { return faces_of_shell(shells_of(b.body)[1]); }, "IDCOEN");
    prepsol = PREPSOL_LITE;
    const Built b = make();
    const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "Error 3 in identifying face list for shell ")) << log;
    EXPECT_TRUE(has(log, "Error in reading region ")) << log;
    EXPECT_TRUE(has(log, "Reprocess body and read shell faces independently ...\n"));
    EXPECT_EQ(run_status.read_status, 1);
    // the first group's brep gives way to the re-read
    EXPECT_TRUE(has(log, "INFO : invalidated gco brep ")) << log;
    EXPECT_TRUE(valid_of(GCO_BREP).empty());
    // the re-read's twelve one-face open solids become one
    EXPECT_TRUE(has(log, "LITEPREP - Regroup OPEN solids with 1 or 2 faces - range ")) << log;
    const std::vector<int> opens = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(brep(opens[0])->nfaces[0], 12);
    EXPECT_TRUE(
        has(log, "LITEPREP - OPEN solids " + std::to_string(opens[0]) + " face count 12\n"));
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(rec<GCO_Face>(brep(opens[0])->faceid[k])->solid, opens[0]);
}

TEST_F(Read_Bodies, AFaceReadAloneInAGroupOfAFailedRegionIsNotKeptBesideItsReRead)
{
    // two external shells: a face of the first group is read alone, then the second group's
    // face list fails and the region is read again face by face
    auto make = []() {
        const Built b = cube_with_cavities({{MM, MM, MM}});
        EXPECT_EQ(kernel_inject_faults("PK_SHELL_find_sign=answer:3550@2"), 0);
        return b;
    };
    const int loops = use_in_read(
        make, [](const Built& b) { return loops_of_face(b.faces[1]); }, "IDCOEN");
    const std::string first = "IDCOEN=ifail:3@" + std::to_string(loops);
    auto make_failing = [&]() {
        const Built b = make();
        EXPECT_EQ(kernel_inject_faults(first.c_str()), 0);
        return b;
    };
    const int list = use_in_read(
        make_failing, [](const Built& b) { return faces_of_shell(shells_of(b.body)[1]); },
        "IDCOEN");
    const Built b = make_failing();
    const std::string second = "IDCOEN=ifail:3@" + std::to_string(list);
    ASSERT_EQ(kernel_inject_faults(second.c_str()), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "Error in reading region ")) << log;
    // the lone face's open solid and the first group's brep both give way to the re-read
    for (int tag : {ps_identifier_of(b.faces[1]), b.body}) {
        const size_t at = log.find(" (tag " + std::to_string(tag) + ")\n");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.rfind("INFO : invalidated gco brep ", at), log.rfind('\n', at) + 1) << log;
    }
    EXPECT_TRUE(valid_of(GCO_BREP).empty());
    // every face of the body once, in the re-read's twelve one-face open solids
    std::map<int, int> want;
    for (int f : b.faces) want[f] = 1;
    EXPECT_EQ(face_copies(), want) << log;
    const std::vector<int> opens = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(opens.size(), 12u);
    for (int id : opens) {
        ASSERT_EQ(brep(id)->nfaces[0], 1);
        EXPECT_GE(slots[brep(id)->faceid[0]].he_id, 0);
        EXPECT_EQ(rec<GCO_Face>(brep(id)->faceid[0])->solid, id);
    }
}

TEST_F(Read_Bodies, WithoutPreparationAFailedGroupIsNotReadAgain)
{
    const int use = use_in_read(
        cube, [](const Built& b) { return faces_of_shell(shells_of(b.body)[0]); }, "IDCOEN");
    prepsol = PREPSOL_NONE;
    const Built b = cube();
    const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), -1) << log;
    EXPECT_FALSE(has(log, "Reprocess body"));
    EXPECT_EQ(next, 0);
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Read_Bodies, AFailedSheetShellIsReadAgainFaceByFace)
{
    const int use = use_in_read(
        three_square_sheet, [](const Built& b) { return faces_of_shell(shells_of(b.body)[1]); },
        "IDCOEN");
    const Built b = three_square_sheet();
    const std::vector<int> shells = shells_of(b.body);
    const std::string fault = "IDCOEN=ifail:3@" + std::to_string(use);
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    int regions = 0, *tags = nullptr;
    PK_BODY_ask_regions(b.body, &regions, &tags);
    const int region = tags[0];
    PK_MEMORY_free(tags);
    EXPECT_TRUE(has(log, "Error in reading shell " + std::to_string(shells[1]) + " region " +
                             std::to_string(region) + " for body " + std::to_string(b.body) + "\n"))
        << log;
    EXPECT_FALSE(has(log, "Error in reading region "));
    // three open solids still: two of the body's, one of the face read alone
    const std::vector<int> opens = valid_of(GCO_OPEN_SOLID);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(slots[opens[1]].he_id, ps_identifier_of(b.faces[1]));
}

TEST_F(Read_Bodies, EnquiryFailuresOfTheBodyAndItsRegionsReturnMinusOne)
{
    struct Case {
        const char* fault;
        const char* message;
    } cases[] = {
        {"ENBYTY=ifail:3@1", "Error 3 in determination of body "},
        {"PK_BODY_ask_regions=ifail:3@1", "ERROR 3 retrieving regions for body "},
        {"PK_REGION_is_solid=ifail:3@2", "ERROR 3 getting sense for region "},
        {"PK_REGION_ask_shells=ifail:3@1", "ERROR 3 asking shells for region "},
    };
    for (const Case& c : cases) {
        const Built b = cube();
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        std::string log;
        EXPECT_EQ(read(b.body, &log), -1) << c.fault;
        EXPECT_TRUE(has(log, c.message)) << log;
        kernel_clear_faults();
    }
    EXPECT_EQ(next, 0);
}

TEST_F(Read_Bodies, TheSurfaceCheckRunsOnEveryNewFace)
{
    surf_check = 1;
    reset_surface_check_settings();
    const Built b = cube();
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0) << log;
    EXPECT_TRUE(has(log, "<SURF_CHCK> - Facetting tol set to '0.010000'\n")) << log;
    int with_points = 0;
    for (int id : valid_of(GCO_FACE)) {
        int row = 0;
        with_points += find_attribute(slots, id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;
    }
    EXPECT_EQ(with_points, 6) << log;
    reset_surface_check_settings();
}

TEST(Liteprep, OneAndTwoFaceSolidsGatherIntoTheFirstTheOthersStay)
{
    GCO_Block b{};
    ASSERT_EQ(expand_gco_block(&b, 20), 0);
    const int32_t counts[4] = {1, 2, 3, 1};
    const int32_t faces[4][3] = {{10, 0, 0}, {11, 12, 0}, {13, 14, 15}, {16, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        GCO_Brep* s = create_bsolid(GCO_BSOLID_FULL, 1, 1, &counts[k], faces[k]);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(place_readback_slot(b.gco_data, k, GCO_OPEN_SOLID, s, 'n', 100 + k), 0);
    }
    b.num_ents = 4;
    quillon_test::Progress_Capture capture;
    const std::string log =
        capture.written([&] { regroup_liteprep_open_solids(b.gco_data, 0, 4); });
    EXPECT_NE(log.find("LITEPREP - Regroup OPEN solids with 1 or 2 faces - range 0-4\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("LITEPREP - OPEN solids 2 multiple faces - ignored\n"), std::string::npos);
    EXPECT_NE(log.find("LITEPREP - OPEN solids 0 face count 4\n"), std::string::npos);
    const GCO_Brep* c = static_cast<const GCO_Brep*>(b.gco_data[0].entity);
    ASSERT_EQ(c->nfaces[0], 4);
    const int32_t want[4] = {10, 11, 12, 16};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c->faceid[k], want[k]);
    const int he[4] = {100, -1, 102, -1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b.gco_data[k].he_id, he[k]) << k;
    EXPECT_EQ(capture.written([&] { regroup_liteprep_open_solids(b.gco_data, 2, 2); }), "");
    free_gco_block(&b);
}

TEST_F(Read_Bodies, ACylinderIsOneBrepSolidWhateverTheSurfacesAndThePreparation)
{
    struct Case {
        int nurbs, prep;
    } cases[] = {{1, PREPSOL_FULL}, {0, PREPSOL_FULL}, {1, PREPSOL_NONE}, {0, PREPSOL_NONE}};
    for (const Case& c : cases) {
        read_nurbs = c.nurbs;
        prepsol = c.prep;
        const double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 2 * MM, h = 3 * MM;
        int body = 0, ifail = 0;
        CRCYSO(at, axis, &r, &h, &body, &ifail);
        ASSERT_EQ(ifail, 0);
        const int from = next;
        std::string log;
        EXPECT_EQ(read(body, &log), 0) << log;
        const std::vector<int> solids = valid_of(GCO_BREP, from);
        ASSERT_EQ(solids.size(), 1u) << c.nurbs << c.prep << log;
        const GCO_Brep* s = brep(solids[0]);
        int faces = 0;
        for (int k = 0; k < s->nfaces[0]; ++k) {
            const GCO_Face* f = rec<GCO_Face>(s->faceid[k]);
            EXPECT_EQ(f->solid, solids[0]);
            ++faces;
            int entries = 0;
            for (int d = 0; d < f->ndom; ++d) entries += f->nedges[d];
            for (int i = 0; i < entries; ++i)
                if (f->edgeptr[i] > 0)
                    for (int v : rec<GCO_Edge>(f->edgeptr[i])->vertid)
                        if (v >= 0) {
                            EXPECT_EQ(rec<GCO_Vertex>(v)->solid, solids[0]);
                        }
        }
        EXPECT_GE(faces, 3) << "the side may be split at its seam";
        EXPECT_TRUE(has(log, "type brep solid\n"));
    }
}

TEST_F(Read_Bodies, DensityIsStoredOnTheBrepWhenAsked)
{
    const Built b = cube();
    const char* name = "SDL/TYSA_DENSITY";
    const int length = static_cast<int>(std::strlen(name));
    int definition = 0, attribute = 0, ifail = 0;
    ENDFNM(name, &length, &definition, &ifail);
    ASSERT_NE(definition, 0);
    const double d = 7850; // kg per cubic metre
    const int zero = 0, one = 1;
    CREATT(&b.body, &definition, &zero, nullptr, &one, &d, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    ASSERT_EQ(ifail, 0);
    std::string log;
    ASSERT_EQ(read(b.body, &log), 0);
    int row = 0;
    EXPECT_NE(find_attribute(slots, valid_of(GCO_BREP)[0], 80002, &row), 0) << "not asked";
    density = 1;
    const Built c = cube();
    CREATT(&c.body, &definition, &zero, nullptr, &one, &d, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    const int from = next;
    ASSERT_EQ(read(c.body, &log), 0);
    const int solid = valid_of(GCO_BREP, from)[0];
    ASSERT_EQ(find_attribute(slots, solid, 80002, &row), 0);
    double value = 0;
    int n = 1;
    ASSERT_EQ(get_double_attribute_values(slots, solid, row, &n, &value), 0);
    EXPECT_NEAR(value, d / 1e6, 1e-12) << "per cubic millimetre";
}

TEST_F(Read_Bodies, ShellsWithoutFacesGiveNoBrep)
{
    const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, r = 2 * MM;
    int curve = 0, wire = 0, ifail = 0, none = 0;
    CRCICU(c, n, &r, &curve, &ifail);
    CRBYGE(&curve, &none, nullptr, nullptr, &wire, &ifail);
    const int shell = shells_of(wire)[0];
    const int two[2] = {shell, shell};
    const double centre[3] = {0, 0, 0};
    int status = 0;
    std::string log = log_of(
        [&] { status = ps_body_to_gco(wire, 1, two, KI_body_sheet, &block, &next, 0, 0, centre); });
    EXPECT_EQ(status, PS_BODY_NO_FACES);
    EXPECT_EQ(log, "Shell has no faces \n");
    log = log_of(
        [&] { status = ps_body_to_gco(wire, 2, two, KI_body_sheet, &block, &next, 0, 0, centre); });
    EXPECT_EQ(status, PS_BODY_NO_FACES);
    EXPECT_EQ(log, "Body has no faces \n");
    EXPECT_EQ(next, 0);
}

class Body_Check : public Read_Bodies {
protected:
    // The check's report of the faults injected into a cube's check.
    std::string report(const std::string& faults, const Built& b)
    {
        EXPECT_EQ(kernel_inject_faults(faults.c_str()), 0);
        return log_of([&] { check_ps_body_before_read(b.body); });
    }
};

TEST_F(Body_Check, AValidBodyIsSaidValidAndLeavesNothingInTheKernel)
{
    const Built b = cube();
    const int before = kernel_entity_count();
    const std::string log = log_of([&] { check_ps_body_before_read(b.body); });
    EXPECT_EQ(log, "Body check : body to be read is valid\n");
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(kernel_entity_count(), before);
    ASSERT_EQ(kernel_inject_faults("CHCKEN=ifail:3@1"), 0);
    EXPECT_EQ(log_of([&] { check_ps_body_before_read(b.body); }),
              "Error 3 in attempt to check validity of the body\n");
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Body_Check, EachFaultIsReportedByItsTokenBetweenTheReportLines)
{
    const Built b = cube();
    const int before = kernel_entity_count();
    const std::string edge = std::to_string(b.edges[0]), face = std::to_string(b.faces[0]);
    const std::string eid = std::to_string(ps_identifier_of(b.edges[0]));
    const std::string fid = std::to_string(ps_identifier_of(b.faces[0]));
    const std::string log = report("CHCKEN=faults:13801,13818,13822,13823,13821@1", b);
    EXPECT_EQ(log, "Error - body to be read is invalid\n"
                   "Error report follows ------------------------------\n"
                   "Body is inside out\n"
                   "Vertex not on curvefor edge tag " +
                       edge + " id " + eid +
                       "\n"
                       "Vertex not on surfacefor face tag " +
                       face + " id " + fid +
                       "\n"
                       "Edge not on surfacefor face tag " +
                       face + " id " + fid +
                       "\n"
                       "CHCKEN error 13821 tag " +
                       edge + " id " + eid +
                       "\n"
                       "Error report ends ---------------------------------\n");
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(kernel_entity_count(), before) << "the check's lists are deleted";
}

TEST_F(Body_Check, EntitiesWithoutIdentifierAreNamedByTheirTagsAlone)
{
    const Built b = cube();
    const std::string edge = std::to_string(b.edges[0]), face = std::to_string(b.faces[0]);
    const std::string log =
        report("OUIDEN=ifail:3@1+;CHCKEN=faults:13818,13822,13823,13821,13829,13821/-1@1", b);
    EXPECT_EQ(log, "Error - body to be read is invalid\n"
                   "Error report follows ------------------------------\n"
                   "Vertex not on curvefor edge tag " +
                       edge +
                       "\n"
                       "Vertex not on surfacefor face tag " +
                       face +
                       "\n"
                       "Edge not on surfacefor face tag " +
                       face +
                       "\n"
                       "CHCKEN error 13821 tag " +
                       edge +
                       "\n"
                       "Error - face - face check\n"
                       "   face tag " +
                       face + "   face tag " + std::to_string(b.faces[1]) +
                       "\n"
                       "CHCKEN error 13821 \n"
                       "Error report ends ---------------------------------\n");
}

TEST_F(Body_Check, PositionsAreInModelUnitsAndFacePairsNameBothFaces)
{
    const Built b = cube();
    // the same faults twice: the first check read here, the second reported
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13805@1;CHCKEN=faults:13805@2"), 0);
    int n = 0, tokens = 0, entities = 0, positions = 0, ifail = 0, one = 1, list = 0;
    const int none = 0;
    CHCKEN(&b.body, &none, nullptr, &n, &tokens, &entities, &positions, &ifail);
    ASSERT_EQ(n, 1);
    GTTGLI(&positions, &one, &one, &list, &ifail);
    double p[3];
    const int three = 3;
    GTRLLI(&list, &one, &three, p, &ifail);
    ASSERT_EQ(ifail, 0);
    char where[128];
    std::snprintf(where, sizeof where, " in region of X %f Y %f Z %f\n", p[0] * 1000, p[1] * 1000,
                  p[2] * 1000);
    std::string log = log_of([&] { check_ps_body_before_read(b.body); });
    EXPECT_TRUE(has(log, std::string("Error - geometry self intersects\n") + where)) << log;

    log = report("CHCKEN=faults:13806@1", b);
    EXPECT_TRUE(has(log, "Error - degenerate geometry\n in region of X ")) << log;
    log = report("CHCKEN=faults:13816@1", b);
    const std::string pair = "\n   face tag " + std::to_string(b.faces[0]) + " id " +
                             std::to_string(ps_identifier_of(b.faces[0])) + "   face tag " +
                             std::to_string(b.faces[1]) + " id " +
                             std::to_string(ps_identifier_of(b.faces[1])) + "\n";
    EXPECT_TRUE(has(log, "Error - face - face inconsistency\n")) << log;
    EXPECT_TRUE(has(log, pair)) << log;
    log = report("CHCKEN=faults:13816@1;COLIST=ifail:3@1", b);
    EXPECT_TRUE(has(log, " but cannot get face tags 3 0\n")) << log;
    log = report("CHCKEN=faults:13829@1;COLIST=ifail:3@1", b);
    EXPECT_TRUE(has(log, "Error - face - face check\n cannot get face tags 3 0\n")) << log;
    EXPECT_TRUE(has(log, "Error report ends ---------------------------------\n"));
}

TEST_F(Body_Check, WithChecksolTheDriverChecksAndReadsOn)
{
    checksol = 1;
    const Built b = cube();
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13801@1"), 0);
    std::string log;
    EXPECT_EQ(read(b.body, &log), 0);
    EXPECT_TRUE(has(log, "Body is inside out\n")) << log;
    EXPECT_EQ(valid_of(GCO_BREP).size(), 1u);
    EXPECT_EQ(run_status.read_status, 1);
}

} // namespace

namespace {

// Bodies whose faces lie on closed surfaces, given as the bridge gives them (circles without
// seams): each reads back whole, every closed face split in two halves (its circles in two, a
// split line on each side between them or down to a pole).
TEST_F(Read_Bodies, BodiesOfClosedFacesReadBackWithEachClosedFaceInTwoHalves)
{
    struct Case {
        round_bodies::Round_Body body;
        int faces, edges, vertices;
    };
    const Case cases[] = {
        {round_bodies::sphere(5 * MM), 4, 6, 4},
        {round_bodies::sphere_band_and_caps(5 * MM, 3 * MM), 6, 10, 6},
        {round_bodies::cylinder(5 * MM, 10 * MM), 4, 6, 4},
        {round_bodies::cylinder_with_seam(5 * MM, 10 * MM), 4, 6, 4},
        {round_bodies::frustum(5 * MM, 2 * MM, 6 * MM), 4, 6, 4},
        {round_bodies::cone(5 * MM, 6 * MM), 3, 4, 3},
        {round_bodies::torus(10 * MM, 3 * MM), 4, 8, 4},
        {round_bodies::torus_on_meridians(10 * MM, 3 * MM), 4, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.name);
        int failure = 0;
        const int body = round_bodies::build(c.body.spec, &failure);
        ASSERT_NE(body, 0) << failure;
        const int from = next;
        std::string log;
        EXPECT_EQ(read(body, &log), 0) << log;
        EXPECT_FALSE(has(log, "Error")) << log;
        EXPECT_EQ(valid_of(GCO_BREP, from).size(), 1u) << log;
        EXPECT_EQ(valid_of(GCO_FACE, from).size(), static_cast<size_t>(c.faces));
        EXPECT_EQ(valid_of(GCO_EDGE, from).size(), static_cast<size_t>(c.edges));
        EXPECT_EQ(valid_of(GCO_VERTEX, from).size(), static_cast<size_t>(c.vertices));
    }
}

} // namespace
