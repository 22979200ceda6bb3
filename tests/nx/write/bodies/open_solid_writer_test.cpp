// The open-solid writer on the kernel bridge: an open solid of separate squares becomes one NX
// sheet per square, named from its TAG and listed on the open solid; the names without a TAG or
// with one that cleans to nothing; healing only under nocheck; the common colour or each face's
// own; a wire body, a bridge failure with and without filefail, a body NX refuses; the list
// capacity by the model's size.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/bodies/open_solids/open_solid_steps.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "parasolid/open_solids/open_solid_bodies.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/solid_summary.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;
using writer_test::has;
using writer_test::occurrences;

// Squares of side 10 on z = 0, 20 apart (apart: one body each) or side by side (shared: sewn).
struct Open_Model {
    // The builder fills this model through a pointer, so the model has to outlive it. The ids in
    // faces keep the order of the x values, which the colour tests rely on when they give faces[0]
    // and faces[1] different colours.
    brep_fixtures::Brep_Model m;
    std::vector<int> faces;
    int solid = 0;
    // Zero squares give an empty list of corners and so an open solid without faces, the input for
    // the test of a bridge that makes no body.
    Open_Model(int squares, bool shared = false) : Open_Model(corners(squares, shared), shared) {}
    // Squares from these x on; shared ones that touch are sewn.
    Open_Model(const std::vector<double>& xs, bool shared)
    {
        Sheet_Builder s(&m, shared);
        for (double x : xs) {
            // The corners run counter-clockwise seen from +z. With x = 20 they are (20,0), (30,0),
            // (30,10) and (20,10), all on z = 0, so neighbouring squares are coplanar and can be
            // merged into one face.
            faces.push_back(s.polygon({{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}},
                                      sew_fixtures::origin(), sew_fixtures::x_axis(),
                                      sew_fixtures::y_axis(), Curve_Kind::string, false));
        }
        // The body takes the face ids gathered in the loop, so it has to be made after it.
        solid = s.body(faces, GCO_OPEN_SOLID);
        s.finish();
    }
    GCO_Data* slots() { return m.block.gco_data; }
    int count() const { return m.block.num_ents; }
    static std::vector<double> corners(int squares, bool shared)
    {
        // Three squares start at 0, 20 and 40 when apart, which leaves gaps of 10, and at 0, 10
        // and 20 when shared, where each one's right edge is the next one's left edge.
        std::vector<double> xs;
        for (int k = 0; k < squares; ++k) xs.push_back(shared ? 10.0 * k : 20.0 * k);
        return xs;
    }
};

// What one call of the writer gave back. The tag starts as NULL_TAG, so a writer that returns
// without setting it reads as having no output tag.
struct Written {
    int status = 0;
    tag_t tag = NULL_TAG;
    std::string log;
};

// What the test bridge does around the landed one.
struct Fake_Bridge {
    int status = 0;                       // answered after the landed bridge ran
    bool add_wire = false;                // a wire body appended
    bool repeat_last = false;             // the last body given twice
    bool add_solid = false;               // a solid block appended
    int capacity = 0;                     // as the writer passed it
    std::string kernel_faults, nx_faults; // injected once the landed bridge is done
};
// The bridge's signature has no room for a context, so the tests steer fake_bridge through this
// global. reset_settings() puts it back to its defaults, so its fields must be set after that
// call.
Fake_Bridge fake;

// Runs the landed bridge for real and then alters its answer, so the writer gets genuine kernel
// bodies plus the disturbance a test asks for. The landed bridge's own return value is dropped in
// favour of fake.status. Extra bodies are put behind the ones already listed and counted in
// *ntags.
int fake_bridge(GCO_Block* block, int gco_id, int* tags, int* ntags, int capacity, int* ok,
                int* failed)
{
    fake.capacity = capacity;
    open_solid_to_ps_bodies(block, gco_id, tags, ntags, capacity, ok, failed);
    if (fake.add_wire) {
        const double p[3] = {0, 0, 5}, d[3] = {1, 0, 0};
        int line = 0, wire = 0, ifail = 0, none = 0;
        CRLICU(p, d, &line, &ifail);
        CRBYGE(&line, &none, nullptr, nullptr, &wire, &ifail);
        EXPECT_EQ(ifail, 0);
        tags[(*ntags)++] = wire;
    }
    // The block is a body of its own with no counterpart in the model. It lets a test see how the
    // writer reports a solid among sheets and which colour it gets.
    if (fake.add_solid) {
        const double c[3] = {0, 0, 0.1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, l[3] = {1, 1, 1};
        int solid = 0;
        EXPECT_EQ(kernel_make_block(c, x, y, l, &solid), 0);
        tags[(*ntags)++] = solid;
    }
    // Comes after the two additions, so with one of them switched on it would repeat the added
    // body and not the last sheet.
    if (fake.repeat_last && *ntags > 0) {
        tags[*ntags] = tags[*ntags - 1];
        ++*ntags;
    }
    // Armed last, so the occurrence numbers in a fault text count the calls the writer makes from
    // here on. The calls of the landed bridge and of the additions above do not use them up.
    if (!fake.kernel_faults.empty()) {
        EXPECT_EQ(kernel_inject_faults(fake.kernel_faults.c_str()), 0);
    }
    if (!fake.nx_faults.empty()) {
        EXPECT_EQ(nx_inject_faults(fake.nx_faults.c_str()), 0);
    }
    // A failing status does not empty the list: -1 can come back together with two good bodies,
    // which is the situation filefail decides about.
    return fake.status;
}

class OpenSolids : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        reset_settings();
    }
    // Mirrors SetUp in reverse order: this class puts its own settings back first, then the base
    // class takes down what it set up.
    void TearDown() override
    {
        reset_settings();
        Writer_Test::TearDown();
    }
    // These settings are globals of the process, so one left changed would leak into the next
    // test. It is static and can be called again inside a test, as the loop over the failing calls
    // does. It leaves run_status alone.
    static void reset_settings()
    {
        reset_bridge_settings();
        reset_open_solid_settings();
        reset_readback_settings();
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        solid_outcomes = Solid_Outcomes{};
        // With a null override the writer goes to the landed bridge again.
        open_solid_bridge_override = nullptr;
        fake = Fake_Bridge{};
        // The fault tables are cleared only where the kernel or NX has been started, since this
        // also runs around the base class's set-up and take-down.
        if (kernel_started()) kernel_clear_faults();
        if (nx_started()) nx_clear_faults();
    }

    // Slots and count are read when the writer is called, so attributes a test adds after building
    // the model are seen. The lambda fills status and tag by reference while messages() collects
    // the log.
    Written write(Open_Model& model)
    {
        Written w;
        w.log = messages([&] {
            w.status = wr_open_solid_ug(model.slots(), model.count(), model.solid, &w.tag);
        });
        return w;
    }

    static std::string name_of(tag_t object)
    {
        // Starts empty, so an object for which the call writes no name gives an empty string.
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }
    static int colour_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.color;
    }

    // The open solid's list of bodies, empty when it has none.
    static std::vector<int32_t> bodies_listed(Open_Model& model)
    {
        int row = -1;
        // No such attribute is a regular outcome, for one body as an example, and gives an empty
        // vector where a test would otherwise fail.
        if (find_attribute(model.slots(), model.solid, OPEN_SOLID_BODIES_CODE, &row) != 0)
            return {};
        const GCO_Attribute& r = model.slots()[model.solid].attributes->rows[row];
        EXPECT_EQ(r.unknown, ATTR_KNOWN);
        EXPECT_STREQ(r.name, OPEN_SOLID_BODIES_NAME);
        int32_t values[16];
        // Goes in as the room in values and comes back as the number of entries. Sixteen is ample
        // for the two or three bodies the tests list.
        int n = 16;
        EXPECT_EQ(get_int_attribute_values(model.slots(), model.solid, row, &n, values), 0);
        return std::vector<int32_t>(values, values + n);
    }

    // The body objects of the work part, in creation order.
    std::vector<tag_t> bodies_of_part() const
    {
        std::vector<tag_t> out;
        // NULL_TAG starts the cycle, and the same value coming back ends it.
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &o) == 0 && o != NULL_TAG) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
            // Faces and edges share the type UF_solid_type with bodies, so the subtype has to tell
            // them apart.
            if (subtype == UF_solid_body_subtype) out.push_back(o);
        }
        return out;
    }
};

// The first body takes the TAG as it stands and the later ones add # and their index from zero,
// while the log counts bodies from one. So made[1] is WING#1 but is logged as Body 2. The first
// body also serves as the output tag and as the tg_id of the open solid's slot.
TEST_F(OpenSolids, AWingOfThreeSquaresGivesThreeNamedBodiesListedOnTheOpenSolid)
{
    Open_Model wing(3);
    add_tag_attribute(wing.slots(), wing.solid, "WING");
    // Switched on beforehand so that the check further down can see the writer switch it off.
    nx_write_settings.create_wire = NX_CREATE_WIRE_ON;
    const Written w = write(wing);
    ASSERT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> made = bodies_of_part();
    ASSERT_EQ(made.size(), 3u) << w.log;
    EXPECT_EQ(name_of(made[0]), "WING");
    EXPECT_EQ(name_of(made[1]), "WING#1");
    EXPECT_EQ(name_of(made[2]), "WING#2");
    EXPECT_EQ(bodies_listed(wing),
              (std::vector<int32_t>{static_cast<int32_t>(made[0]), static_cast<int32_t>(made[1]),
                                    static_cast<int32_t>(made[2])}));
    EXPECT_EQ(w.tag, made[0]);
    EXPECT_EQ(wing.slots()[wing.solid].tg_id, static_cast<int32_t>(made[0]));
    EXPECT_TRUE(has(w.log, "INFO : Body 2 : Tag " + std::to_string(made[1]) +
                               " : Type SHEET BODY : Ident WING#1 : Colour " +
                               std::to_string(colour_of(made[1])) + " \n"))
        << w.log;
    // One face per square, so three squares count three good faces.
    EXPECT_EQ(solid_outcomes.open_faces_ok, 3);
    EXPECT_EQ(solid_outcomes.open_faces_failed, 0);
    EXPECT_EQ(nx_write_settings.create_wire, 0) << "switched off for the rest of the run";
    EXPECT_EQ(run_status.write_status, 0);
}

// The two drivers give the same two bodies here, so the log line written before the adjacent face
// merge is what tells them apart. With ps_fix_osol 1 and ps_use2d 1 the line must be absent, just
// as with ps_fix_osol 0.
TEST_F(OpenSolids, PsFixOsolTakesTheWholeTopologyDriverUnlessPsUse2dIsOn)
{
    struct Case {
        int fix, use2d;
        bool whole_topology;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        Open_Model pair(2);
        ps_fix_osol = c.fix;
        ps_use2d = c.use2d;
        const Written w = write(pair);
        EXPECT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(bodies_listed(pair).size(), 2u);
        // Only the whole-topology driver merges adjacent faces of the model first.
        EXPECT_EQ(has(w.log, "Eval brep topology (before adjacent face merge)"), c.whole_topology)
            << c.fix << c.use2d;
    }
}

// Without a TAG the name is made from the body's own tag: a body with tag 57 would be called
// ENT57. A single body is found through tg_id alone, so no list is attached to the open solid.
TEST_F(OpenSolids, OneBodyIsTheSlotsTagAndWithoutATagItIsNamedAfterItself)
{
    Open_Model square(1);
    const Written w = write(square);
    ASSERT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> made = bodies_of_part();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(w.tag, made[0]);
    EXPECT_EQ(square.slots()[square.solid].tg_id, static_cast<int32_t>(made[0]));
    EXPECT_EQ(name_of(made[0]), "ENT" + std::to_string(made[0]));
    EXPECT_TRUE(bodies_listed(square).empty()) << "one body is not listed";
}

// Three blanks clean to an empty base. The first body would get an empty name and falls back to
// ENT and its tag. The second gets the empty base plus #1, which is not empty and therefore
// stands.
TEST_F(OpenSolids, ANameThatCleansToNothingNamesTheFirstBodyAfterItselfAndTheSecondHash1)
{
    Open_Model pair(2);
    add_tag_attribute(pair.slots(), pair.solid, "   ");
    const Written w = write(pair);
    ASSERT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> made = bodies_of_part();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(name_of(made[0]), "ENT" + std::to_string(made[0]));
    EXPECT_EQ(name_of(made[1]), "#1");
}

// Healing needs both switches, and the log line of the heal call shows whether it took place. The
// two cases with one switch off show that neither is enough alone. Each case sets both, as
// settings last from one pass to the next.
TEST_F(OpenSolids, BodiesAreHealedOnlyUnderNocheckWithHealingOn)
{
    struct Case {
        int nocheck, heal_nx;
        bool healed;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        Open_Model square(1);
        nocheck = c.nocheck;
        nx_write_settings.heal_nx = c.heal_nx;
        const Written w = write(square);
        EXPECT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(has(w.log, "UF_BREP_heal_body returns"), c.healed)
            << c.nocheck << c.heal_nx << "\n"
            << w.log;
    }
}

TEST_F(OpenSolids, TheFacesCommonColourGoesOnTheBodyAndOtherwiseEachFaceTakesItsOwn)
{
    Open_Model common(1);
    add_colour_attribute(common.slots(), common.faces[0], 5, 36); // an NX colour number
    const Written w = write(common);
    ASSERT_EQ(w.status, 0) << w.log;
    // back() is the newest body. The part keeps the bodies of earlier writes, so the second half
    // of this test must not take the first one either.
    const tag_t body = bodies_of_part().back();
    EXPECT_EQ(colour_of(body), 36);
    EXPECT_TRUE(has(w.log, "Ident ENT" + std::to_string(body) + " : Colour 36 \n")) << w.log;

    Open_Model mixed(2, true); // sewn into one sheet of two faces
    mergen = 0;                // which MERGEN would make one
    add_colour_attribute(mixed.slots(), mixed.faces[0], 100, 0xFF0000);
    // Two different RGB values on one sheet leave it without a common colour, which sends the
    // writer to the faces one by one.
    add_colour_attribute(mixed.slots(), mixed.faces[1], 100, 0x0000FF);
    const Written m = write(mixed);
    ASSERT_EQ(m.status, 0) << m.log;
    const tag_t sheet = bodies_of_part().back();
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(sheet, &faces), 0);
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    ASSERT_EQ(n, 2);
    // Sets, because the order in which NX lists the faces is not the order of the model. Two faces
    // wrongly given one colour would shrink got to a single entry and fail the comparison.
    std::set<int> got, want;
    const double red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
    for (const double* rgb : {red, blue}) {
        int c = 0;
        // The expected numbers are asked from NX by the same closest-colour rule and not written
        // down, so the test does not depend on the palette of the part.
        ASSERT_EQ(
            UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &c), 0);
        want.insert(c);
    }
    for (int i = 0; i < n; ++i) {
        tag_t face = NULL_TAG;
        UF_MODL_ask_list_item(faces, i, &face);
        got.insert(colour_of(face));
    }
    // The list belongs to the caller and has to be freed here; the face tags in it stay valid.
    UF_MODL_delete_list(&faces);
    EXPECT_EQ(got, want) << m.log;
}

// Relies on mergen being on after the reset. Separate squares share no edge, so nothing merges and
// the log must not mention MERGEN. Two touching coplanar squares share an edge that is not needed,
// so their sheet ends with one face.
TEST_F(OpenSolids, MergenMergesWhatNeedNotBeApartAndSaysSoOnlyWhenItDid)
{
    Open_Model apart(2);
    const Written a = write(apart);
    ASSERT_EQ(a.status, 0) << a.log;
    EXPECT_FALSE(has(a.log, "MERGEN")) << "nothing to merge is silent";

    Open_Model side_by_side(2, true);
    const Written m = write(side_by_side);
    ASSERT_EQ(m.status, 0) << m.log;
    EXPECT_TRUE(has(m.log, "INFO : Entities merged via MERGEN on tag ")) << m.log;
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(bodies_of_part().back(), &faces), 0);
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    UF_MODL_delete_list(&faces);
    EXPECT_EQ(n, 1) << "the two coplanar faces merged";
}

// With two bodies the save before a body happens twice, while the saves around the bridge happen
// once in this order.
TEST_F(OpenSolids, AnExtraSaveComesBeforeTheBridgeAfterItAndBeforeEachBody)
{
    nx_write_settings.nx_extra_save = 1;
    Open_Model pair(2);
    const Written w = write(pair);
    ASSERT_EQ(w.status, 0) << w.log;
    const size_t before = w.log.find("INFO : Calling PS - saving...\n");
    const size_t after = w.log.find("INFO : PS file created - saving...\n");
    // Both positions must be found before they are compared: npos is the largest size_t, so a
    // missing second line would pass the less-than check.
    ASSERT_NE(before, std::string::npos) << w.log;
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(before, after);
    EXPECT_EQ(occurrences(w.log, "INFO : Saving PS into NX - saving...\n"), 2);
    EXPECT_FALSE(has(w.log, "Error in UF_PART_save"));
}

// The list has one place per kernel body, so a skipped body leaves 0 and the positions of the
// others do not shift. A wire body is no failure: the status stays 0 and the first sheet is still
// the output tag. It also gets no INFO line, hence two lines for three bodies.
TEST_F(OpenSolids, AWireBodyIsSkippedAndLeavesZeroInTheList)
{
    Open_Model pair(2);
    add_tag_attribute(pair.slots(), pair.solid, "WING");
    open_solid_bridge_override = fake_bridge;
    fake.add_wire = true;
    const Written w = write(pair);
    ASSERT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> made = bodies_of_part();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(bodies_listed(pair), (std::vector<int32_t>{static_cast<int32_t>(made[0]),
                                                         static_cast<int32_t>(made[1]), 0}));
    EXPECT_EQ(w.tag, made[0]);
    EXPECT_EQ(pair.slots()[pair.solid].tg_id, static_cast<int32_t>(made[0]));
    EXPECT_EQ(occurrences(w.log, "INFO : Body "), 2);
}

// The added block has no face in the model, yet it is logged with colour 36: the common colour of
// the open solid's faces goes on each body the bridge returned. The rest of the test follows the
// trace for two faces of different colours and for a face without one.
TEST_F(OpenSolids, ASolidBodyIsReportedAsOneAndTheColourTraceFollowsKwlDebug)
{
    set_env("KWL_DEBUG", "1");
    Open_Model square(1);
    add_colour_attribute(square.slots(), square.faces[0], 5, 36);
    open_solid_bridge_override = fake_bridge;
    fake.add_solid = true;
    const Written w = write(square);
    ASSERT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> made = bodies_of_part();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(has(w.log, "INFO : Body 2 : Tag " + std::to_string(made[1]) +
                               " : Type SOLID BODY : Ident ENT" + std::to_string(made[1]) +
                               " : Colour 36 \n"))
        << w.log;
    EXPECT_TRUE(has(w.log, "<DIAGS> : colour 36 set on solid entity " + std::to_string(made[1])));

    Open_Model mixed(2, true);
    mergen = 0;
    add_colour_attribute(mixed.slots(), mixed.faces[0], 100, 0xFF0000);
    add_colour_attribute(mixed.slots(), mixed.faces[1], 100, 0x0000FF);
    // The second model needs the landed bridge alone, without the extra block.
    open_solid_bridge_override = nullptr;
    const Written m = write(mixed);
    EXPECT_TRUE(has(m.log, "<DIAGS> : checking 2 faces for colour\n")) << m.log;
    // 0xFF0000 has 255 in its red byte and 0 in the others, and 255 / 255 gives 1.000000.
    EXPECT_TRUE(has(m.log, "<DIAGS> : RGB values = 1.000000 0.000000 0.000000\n")) << m.log;
    EXPECT_EQ(occurrences(m.log, "<DIAGS> : colour "), 2);
    EXPECT_EQ(occurrences(m.log, " has PS tag id "), 2);

    Open_Model plain(1);
    const Written p = write(plain);
    EXPECT_TRUE(has(p.log, "no colour attribute found for ps tag ")) << p.log;
    EXPECT_TRUE(has(p.log, "INFO : no colour attributes found on 1 faces\n")) << p.log;
}

// The landed bridge has made two bodies both times, and the status of -1 is the sole sign of
// failure. Without filefail they are dropped before NX sees them; with it they are written as if
// the bridge had succeeded.
TEST_F(OpenSolids, ABridgeFailureWritesNothingUnlessFilefailKeepsTheBodiesItMade)
{
    open_solid_bridge_override = fake_bridge;
    fake.status = -1;
    Open_Model refused(2);
    const Written w = write(refused);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : processing opensolid " + std::to_string(refused.solid) +
                               " in Parasolid\n"))
        << w.log;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(bodies_of_part().empty());
    EXPECT_EQ(w.tag, NULL_TAG);

    // The first write raised this flag, so it has to be lowered before the second can show that it
    // leaves it at 0.
    run_status.write_status = 0;
    nx_write_settings.filefail = 1;
    Open_Model kept(2);
    const Written k = write(kept);
    EXPECT_EQ(k.status, 0) << k.log;
    // Counts the whole part, so two here also confirms that the refused model added nothing.
    EXPECT_EQ(bodies_of_part().size(), 2u);
    EXPECT_EQ(bodies_listed(kept).size(), 2u);
    EXPECT_EQ(run_status.write_status, 0);
}

// filefail can keep only what was made. An open solid without faces gives no body, so the write
// fails all the same.
TEST_F(OpenSolids, ABridgeWithoutBodiesFailsEvenWithFilefail)
{
    nx_write_settings.filefail = 1;
    Open_Model empty(0);
    const Written w = write(empty);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : processing opensolid ")) << w.log;
    EXPECT_EQ(run_status.write_status, 1);
}

// The kernel list is A, B, B. The third entry is refused and leaves 0, like a skipped wire body,
// but here the refusal is also the last status and the open solid fails. The output tag and tg_id
// are then withheld although two bodies stand in the part.
TEST_F(OpenSolids, ABodyNxRefusesLeavesZeroAndTheFinalStatusFailsTheOpenSolid)
{
    Open_Model pair(2);
    open_solid_bridge_override = fake_bridge;
    fake.repeat_last = true; // the last kernel body given again: NX has it already
    const Written w = write(pair);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : creating UG object from PS tag ")) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : code ")) << w.log;
    const std::vector<tag_t> made = bodies_of_part();
    ASSERT_EQ(made.size(), 2u) << "the bodies made stay in the part";
    EXPECT_EQ(bodies_listed(pair), (std::vector<int32_t>{static_cast<int32_t>(made[0]),
                                                         static_cast<int32_t>(made[1]), 0}));
    EXPECT_EQ(w.tag, NULL_TAG) << "several bodies and a failure: no output tag";
    EXPECT_EQ(pair.slots()[pair.solid].tg_id, GCO_ID_NONE);
    EXPECT_EQ(run_status.write_status, 1);
}

// Two bodies of two faces of their own colours each (mergen off keeps the faces apart).
TEST_F(OpenSolids, EachFailingCallIsReportedAndOnlyTheLastStatusFailsTheOpenSolid)
{
    // Held as text because the codes go both into the fault texts and into the expected log lines.
    // A fault text names the call, the code it shall return and, after @, which occurrence fails:
    // @2 lets the first call through.
    const std::string bad = std::to_string(NX_status_bad_value);
    const std::string tag_fault = std::to_string(KI_bad_tag);
    // The display cases show the rule in the test's name. There are two bodies, so @1 hits the
    // first one, whose status the second then replaces with success, and the write gives 0. @2
    // hits the last one, nothing follows it, and the write gives -1.
    struct Case {
        const char* what;
        std::string before, kernel, nx; // NX faults before the write; faults after the bridge
        bool extra_save;
        int status, write_status, bodies;
        // Pieces that must appear in the log; an empty list checks none.
        std::vector<std::string> lines;
    } cases[] = {
        {"partition",
         "UF_PS_create_partition=ifail:" + bad + "@1",
         "",
         "",
         false,
         -1,
         1,
         0,
         {"ERROR : processing opensolid "}},
        {"body type",
         "",
         "ENBYTY=ifail:" + tag_fault + "@1",
         "",
         false,
         0,
         1,
         1,
         {"ERROR : enquiring body type of PS body "}},
        {"merge",
         "",
         "MERGEN=ifail:" + tag_fault + "@1",
         "",
         false,
         0,
         0,
         2,
         {"ERROR : " + tag_fault + " in MERGEN call for BODY tag "}},
        // The stand-in reads the first face's label once (is it still the face it was?) before
        // the writer reads the face's colour: the writer's read is the second.
        {"attribute",
         "",
         "OUTATT=ifail:" + tag_fault + "@2",
         "",
         false,
         0,
         0,
         2,
         {"ERROR : " + tag_fault + " outputting attribute\n"}},
        {"face tag",
         "",
         "",
         "UF_PS_ask_ps_tag_of_object=ifail:" + bad + "@1",
         false,
         0,
         0,
         2,
         {"ERROR : in getting ps tag for face ", "ERROR : code " + bad + ", "}},
        {"closest colour",
         "",
         "",
         "UF_DISP_ask_closest_color=ifail:" + bad + "@1",
         false,
         0,
         0,
         2,
         {"ERROR : obtaining UG colour from rgb value\n"}},
        {"save",
         "",
         "",
         "UF_PART_save=ifail:" + bad + "@1",
         true,
         0,
         0,
         2,
         {"Error in UF_PART_save - " + bad + "\n"}},
        {"last display",
         "",
         "",
         "UF_OBJ_ask_display_properties=ifail:" + bad + "@2",
         false,
         -1,
         1,
         2,
         {"ERROR : code " + bad + ", "}},
        {"first display",
         "",
         "",
         "UF_OBJ_ask_display_properties=ifail:" + bad + "@1",
         false,
         0,
         0,
         2,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the fake and the settings of the case before, so it must come ahead of the
        // assignments below.
        reset_settings();
        run_status.write_status = 0;
        // Merging is off except where MERGEN itself has to be called, as merged faces would leave
        // no pair of colours to read.
        mergen = c.what == std::string("merge") ? 1 : 0;
        nx_write_settings.nx_extra_save = c.extra_save ? 1 : 0;
        // The squares at 0 and 10 touch, and so do those at 40 and 50, which gives one sheet from
        // 0 to 20 and one from 40 to 60.
        Open_Model model({0, 10, 40, 50}, true); // two sheets of two faces
        for (int k = 0; k < 4; ++k)
            add_colour_attribute(model.slots(), model.faces[k], 100, k % 2 == 0 ? 0xFF0000 : 0xFF);
        // The part gathers bodies over the cases, so a case is judged by the increase.
        const size_t before = bodies_of_part().size();
        open_solid_bridge_override = fake_bridge;
        fake.kernel_faults = c.kernel;
        fake.nx_faults = c.nx;
        // Armed directly before the write so that it can hit calls the writer makes ahead of the
        // bridge, where the faults held in fake would come too late.
        if (!c.before.empty()) {
            ASSERT_EQ(nx_inject_faults(c.before.c_str()), 0);
        }
        const Written w = write(model);
        // Cleared before the checks, since bodies_of_part() calls NX itself and could run into a
        // fault that was not used up.
        nx_clear_faults();
        kernel_clear_faults();
        EXPECT_EQ(w.status, c.status) << w.log;
        EXPECT_EQ(run_status.write_status, c.write_status) << w.log;
        EXPECT_EQ(bodies_of_part().size() - before, static_cast<size_t>(c.bodies)) << w.log;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(has(w.log, line)) << line << "\n" << w.log;
    }
}

// The capacity falls in steps: 20000 below 1,000 slots, ten per slot below 10,000, two per slot
// below 50,000 and one per slot from there on. So 9999 slots give 99990 but 10000 give 20000. The
// cases sit on both sides of each step.
TEST_F(OpenSolids, TheBodyListsHoldAsManyBodiesAsTheModelsSizeAllows)
{
    struct Case {
        int slots, capacity;
    } cases[] = {{0, 20000},     {999, 20000},   {1000, 10000},  {9999, 99990},
                 {10000, 20000}, {49999, 99998}, {50000, 50000}, {200000, 200000}};
    for (const Case& c : cases) EXPECT_EQ(open_solid_list_capacity(c.slots), c.capacity) << c.slots;

    // The table checks the function alone; this write shows that the writer passes its result on
    // to the bridge.
    Open_Model square(1);
    open_solid_bridge_override = fake_bridge;
    write(square);
    EXPECT_EQ(fake.capacity, 20000) << "a model below 1,000 slots";
}

// The range line belongs to the trace and needs KWL_DEBUG, while the tracking itself comes from
// write_names. Its effect is seen on the face's slot, whose tg_id is no longer GCO_ID_NONE after
// the write.
TEST_F(OpenSolids, WithWriteNamesTheFacesAreTrackedOverTheOpenSolidsIdRange)
{
    set_env("KWL_DEBUG", "1");
    nx_write_settings.write_names = 1;
    Open_Model square(1);
    const Written w = write(square);
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(
        has(w.log, "<SURF_CHCK> - gco opensolid " + std::to_string(square.solid) + " ranges ("))
        << w.log;
    EXPECT_NE(square.slots()[square.faces[0]].tg_id, GCO_ID_NONE) << w.log;
}

} // namespace
