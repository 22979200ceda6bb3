// Bodies brought into the work part: a component's body linked at its occurrence's placement
// (kind, link source, cycling with the component's body occurrences, replay), a part file's
// bodies imported by axes, origin and scale, bodies scaled about the WCS origin and mirrored in
// a datum plane; what is refused with nothing made; all saved and reopened in another process.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_wave.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// The child's X axis along the parent's Y, its Y along the parent's -X: a quarter turn about Z.
constexpr double quarter_turn_axes[6] = {0, 1, 0, -1, 0, 0};
// X axis then Y axis, three numbers each, as in the quarter turn above. These leave directions
// alone, so a bolt placed with them is only moved by its origin.
constexpr double identity_axes[6] = {1, 0, 0, 0, 1, 0};

// Starts out failed (status -1) with zero numbers, so the numbers mean something only once status
// is 0. expect_mass checks that first; describe prints them without looking at it.
struct Mass {
    int status = -1;
    double volume = 0, centroid[3] = {0, 0, 0}; // mm3, mm
};

// Asks for solid mass properties in metres and turns the answers into millimetres: volume times
// 1e9, centroid times 1e3. A 10 mm block comes back as 1e-6 m3 and is reported as 1000 mm3. The
// unit asked for is fixed, so the result reads the same for a metric part and an inch part.
Mass mass_of(tag_t body)
{
    Mass m;
    double props[NX_MASS_PROPS_COUNT] = {}, statistics[NX_MASS_STATISTICS_COUNT] = {};
    const double accuracy[1] = {0.999};
    m.status = UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                         NX_MASS_ACCURACY_RELATIVE, accuracy, props, statistics);
    m.volume = props[NX_MASS_VOLUME] * 1e9;
    for (int i = 0; i < 3; ++i) m.centroid[i] = props[NX_MASS_CENTROID + i] * 1e3;
    return m;
}

// The volume tolerance is relative (0.001 mm3 for a 1000 mm3 block), the centroid tolerance an
// absolute 1e-6 mm. A failed ASSERT here only leaves this helper: the calling test records the
// failure and carries on.
void expect_mass(tag_t body, double volume, const double (&centroid)[3], const std::string& what)
{
    const Mass m = mass_of(body);
    ASSERT_EQ(m.status, 0) << what;
    EXPECT_NEAR(m.volume, volume, 1e-6 * volume) << what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.centroid[i], centroid[i], 1e-6) << what << " " << i;
}

// Drops the const so that a literal can go to the calls that take char*. The characters must still
// not be written to, since string literals are read-only.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// A block of the work part from the corner with the edge lengths (texts); its body.
tag_t block(double x, double y, double z, const char* dx = "10", const char* dy = "10",
            const char* dz = "10")
{
    // The calls below are checked with EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns a tag. The edge lengths are expression texts, so a caller
    // may pass "edge=10" and later edit that expression by name.
    double corner[3] = {x, y, z};
    char* lengths[3] = {text(dx), text(dy), text(dz)};
    tag_t f = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(f, &body), 0);
    return body;
}

// Returns "?" when the kind cannot be read, so a failure shows up as a mismatch in the compared
// text. The string the call hands out belongs to the caller, so it is copied before UF_free.
std::string kind_of(tag_t feature)
{
    char* kind = nullptr;
    if (nx_feature_kind(feature, &kind) != 0 || kind == nullptr) return "?";
    std::string k = kind;
    UF_free(kind);
    return k;
}

// Tests that expect a refusal take this count before and after the refused calls; an unchanged
// count shows that no feature was left behind.
int feature_count(tag_t part)
{
    return static_cast<int>(objects_of_type(part, UF_feature_type).size());
}

class NxWave : public Nx_Test {
protected:
    // The base SetUp runs before the fixture's helpers are used here. A fatal failure in SetUp
    // makes gtest skip the test body, so no test runs without bolt.prt.
    void SetUp() override
    {
        Nx_Test::SetUp();
        // The record of a real block solid, reused as the only body record in the text of
        // bolt.prt, which is written by hand as a file rather than modelled and saved.
        const std::string solid = block_solid_record(path("shape.prt"));
        ASSERT_FALSE(solid.empty());
        // bolt.prt: one 10 mm block from the origin (centroid 5, 5, 5 mm).
        write_text(path("bolt.prt"), part_file("bolt", 2, {solid}));
    }

    // A component of bolt.prt in the part: its part occurrence.
    tag_t add_bolt(tag_t parent, const double (&origin)[3], const double* axes)
    {
        // The assembly call hands back an instance, while the transform and occurrence calls in
        // these tests work on part occurrences, so the tag is converted before it is returned. The
        // origin is in the units of the parent part: {1, 0, 0} is one inch in an inch part.
        tag_t instance = NULL_TAG;
        EXPECT_EQ(UF_ASSEM_add_part_to_assembly(parent, path("bolt.prt").c_str(), nullptr, nullptr,
                                                origin, axes, 0, &instance, nullptr),
                  0);
        return UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    }

    // pair.prt: a 10 mm block at the origin and a 10 x 20 x 30 block from (20, 0, 0).
    void write_pair()
    {
        // The new part is the work part, which is where block() and UF_PART_save() act, as neither
        // is given a part. It is closed at the end so that an import has to read the file, and so
        // that a test can check that importing does not leave it loaded.
        const tag_t pair = new_part("pair.prt");
        block(0, 0, 0);
        block(20, 0, 0, "10", "20", "30");
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close(pair, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    }
};

TEST_F(NxWave, ALinkedBodyCopiesTheComponentsBlockAtItsOccurrencesPlacement)
{
    const tag_t top = new_part("top.prt");
    // Far from the bolt, with its centre at (105, 5, 5), so that the two bodies cannot be confused
    // by position.
    const tag_t own = block(100, 0, 0);
    const tag_t occ = add_bolt(top, {10, 20, 30}, quarter_turn_axes);
    ASSERT_NE(occ, NULL_TAG);
    // Cycling the work part gives the component's body occurrence after the part's own body.
    const std::vector<tag_t> before = objects_of_type(top, UF_solid_type);
    // Must be an ASSERT: the elements are indexed just below, and a short vector would be read
    // past its end.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0], own);
    const tag_t body_occ = before[1];
    EXPECT_TRUE(UF_ASSEM_is_occurrence(body_occ));
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(body_occ), occ);

    tag_t xform = NULL_TAG, feature = NULL_TAG, linked = NULL_TAG, source = NULL_TAG;
    // Occurrence to NULL_TAG means from the component's space to that of the root part, so the
    // transform carries the full placement of the bolt.
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, &xform), 0);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(body_occ);
    // The link takes the prototype, the body in bolt.prt itself, with the placement given
    // separately by the transform. Passing the body occurrence instead is refused, as
    // RefusedLinksMakeNothing checks.
    ASSERT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &linked), 0);
    // (5, 5, 5) turned a quarter about Z is (-5, 5, 5), moved by (10, 20, 30).
    expect_mass(linked, 1000, {5, 25, 35}, "the linked block");
    expect_mass(body_occ, 1000, {5, 25, 35}, "its occurrence, where it stands");
    expect_mass(prototype, 1000, {5, 5, 5}, "the source, unchanged");
    EXPECT_EQ(kind_of(feature), NX_FEATURE_LINKED_BODY);
    // The source reported is the body in the component's own part, not the occurrence seen in the
    // assembly.
    ASSERT_EQ(UF_WAVE_ask_link_source(feature, false, &source), 0);
    EXPECT_EQ(source, prototype);
    int body_type = 0;
    EXPECT_EQ(UF_MODL_ask_body_type(linked, &body_type), 0);
    EXPECT_EQ(body_type, NX_BODY_TYPE_SOLID);

    // The census after linking: the own body, the occurrence, then the linked body; blanking
    // the occurrence keeps it cycled and reads back blanked.
    EXPECT_EQ(objects_of_type(top, UF_solid_type), (std::vector<tag_t>{own, body_occ, linked}));
    // Blanking is a display state and not a removal, so the body count at the end stays at 3, and
    // the linked body, being a separate object, stays visible.
    ASSERT_EQ(UF_OBJ_set_blank_status(body_occ, UF_OBJ_BLANKED), 0);
    UF_OBJ_disp_props_t display;
    ASSERT_EQ(UF_OBJ_ask_display_properties(body_occ, &display), 0);
    EXPECT_EQ(display.blank_status, UF_OBJ_BLANKED);
    ASSERT_EQ(UF_OBJ_ask_display_properties(linked, &display), 0);
    EXPECT_EQ(display.blank_status, UF_OBJ_NOT_BLANKED);
    EXPECT_EQ(objects_of_type(top, UF_solid_type).size(), 3u);
}

TEST_F(NxWave, TwoComponentsGiveTheirOccurrencesInCreationOrder)
{
    // The part's own block is made between the two components, so a cycle that listed own bodies
    // first, or occurrences first, would fail the order checked below.
    const tag_t top = new_part("top.prt");
    const tag_t first = add_bolt(top, {0, 0, 0}, identity_axes);
    const tag_t own = block(100, 0, 0);
    const tag_t second = add_bolt(top, {50, 0, 0}, identity_axes);
    const std::vector<tag_t> bodies = objects_of_type(top, UF_solid_type);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(bodies[0]), first);
    EXPECT_EQ(bodies[1], own);
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(bodies[2]), second);
}

TEST_F(NxWave, TheLinkedBodyIsPlacedByTheTransformItIsGiven)
{
    const tag_t top = new_part("top.prt");
    const tag_t turned = add_bolt(top, {10, 20, 30}, quarter_turn_axes);
    const tag_t raised = add_bolt(top, {0, 0, 5}, identity_axes);
    // Both components come from bolt.prt and share this one prototype. That lets the cases below
    // vary the transform alone, so any difference in position comes from it.
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(objects_of_type(top, UF_solid_type)[0]);
    struct Case {
        const char* what;
        tag_t from, to;
        double centroid[3];
    } cases[] = {
        {"the turned one in the root", turned, NULL_TAG, {5, 25, 35}},
        {"the turned one seen from the raised one", turned, raised, {5, 25, 30}},
        {"the raised one seen from the turned one", raised, turned, {-15, 5, -20}},
    };
    // Seen from the raised bolt, (5, 25, 35) loses its (0, 0, 5) offset and gives (5, 25, 30). The
    // other way, the raised centre (5, 5, 10) minus (10, 20, 30) is (-5, -15, -20), and turning
    // that back a quarter, (x, y) to (y, -x), gives (-15, 5, -20). A transform composed in the
    // wrong order or not inverted would miss these values.
    for (const Case& c : cases) {
        tag_t xform = NULL_TAG, feature = NULL_TAG, linked = NULL_TAG;
        ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, c.from, c.to, &xform), 0) << c.what;
        ASSERT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, false, &feature), 0) << c.what;
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &linked), 0) << c.what;
        expect_mass(linked, 1000, c.centroid, c.what);
    }
    // No transform: where the source stands in its own part.
    tag_t feature = NULL_TAG, linked = NULL_TAG;
    // A null transform is accepted and means identity, unlike a dead tag or a tag of the wrong
    // kind, which are refused.
    ASSERT_EQ(UF_WAVE_create_linked_body(prototype, NULL_TAG, top, true, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &linked), 0);
    expect_mass(linked, 1000, {5, 5, 5}, "no transform");
}

TEST_F(NxWave, RefusedLinksMakeNothing)
{
    const tag_t top = new_part("top.prt");
    const tag_t own = block(100, 0, 0);
    const tag_t occ = add_bolt(top, {10, 20, 30}, quarter_turn_axes);
    // Index 1 because the own block was made first and bodies cycle in creation order.
    const tag_t body_occ = objects_of_type(top, UF_solid_type)[1];
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(body_occ);
    tag_t xform = NULL_TAG, block_feature = NULL_TAG;
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, &xform), 0);
    ASSERT_EQ(UF_MODL_ask_object_feat(own, &block_feature), 0);
    // Taken after the block and the component are in place, so that only the refused calls could
    // change it.
    const int features = feature_count(top);
    struct Case {
        const char* what;
        tag_t body, xform, part;
        int status;
    } cases[] = {
        {"a body of the work part", own, xform, top, NX_status_wrong_type},
        {"a body occurrence", body_occ, xform, top, NX_status_wrong_type},
        {"a feature for the transform", prototype, block_feature, top, NX_status_wrong_type},
        {"a part occurrence for the transform", prototype, occ, top, NX_status_wrong_type},
        {"no part", prototype, xform, own, NX_status_not_part},
        {"a dead body", 999999, xform, top, NX_status_bad_tag},
    };
    // Each row spoils one argument and keeps the others valid, so the status can only come from
    // that argument. The "no part" row passes the own body where a part is expected.
    for (const Case& c : cases) {
        // A value that is not NULL_TAG, so the check below proves that a refused call clears its
        // output and does not just leave it untouched.
        tag_t feature = 1234;
        EXPECT_EQ(UF_WAVE_create_linked_body(c.body, c.xform, c.part, true, &feature), c.status)
            << c.what;
        EXPECT_EQ(feature, NULL_TAG) << c.what;
    }
    EXPECT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(feature_count(top), features);

    tag_t refused = 1234;
    EXPECT_EQ(UF_SO_create_xform_assy_ctxt(top, body_occ, NULL_TAG, &refused), NX_status_wrong_type)
        << "a body occurrence has no placement of its own";
    EXPECT_EQ(refused, NULL_TAG);
    // The target space must be a part occurrence or NULL_TAG; a plain body is neither. The next
    // line puts the same body in the place of the part, which gives a different status.
    EXPECT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, own, &refused), NX_status_wrong_type);
    EXPECT_EQ(UF_SO_create_xform_assy_ctxt(own, occ, NULL_TAG, &refused), NX_status_not_part);
    EXPECT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, nullptr), NX_status_null_argument);
}

TEST_F(NxWave, AFailedCopyOrAnInjectedFaultMakesNoLink)
{
    const tag_t top = new_part("top.prt");
    const tag_t occ = add_bolt(top, {10, 20, 30}, quarter_turn_axes);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(objects_of_type(top, UF_solid_type)[0]);
    tag_t xform = NULL_TAG, feature = 1234;
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, &xform), 0);
    const int features = feature_count(top);
    // Counted along with the features, because a body could be left behind even when its feature
    // was never made.
    const size_t solids = objects_of_type(top, UF_solid_type).size();
    // The first fault hits the kernel copy underneath and has to surface as the general kernel
    // status. The second hits the UF call itself, and its own code comes back unchanged. Both
    // counts are compared after the pair, so neither failure may leave a feature or a body.
    ASSERT_EQ(kernel_inject_faults("kernel_copy_body_transformed=ifail:5@1"), 0);
    EXPECT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, &feature),
              NX_status_kernel_failed);
    EXPECT_EQ(feature, NULL_TAG);
    ASSERT_EQ(nx_inject_faults("UF_WAVE_create_linked_body=ifail:947017@1"), 0);
    EXPECT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, &feature), 947017);
    EXPECT_EQ(feature_count(top), features);
    EXPECT_EQ(objects_of_type(top, UF_solid_type).size(), solids);
    // A transform of another part is refused.
    const tag_t other = new_part("other.prt");
    // The prototype and the target part are the same as before; only the transform belongs
    // elsewhere, so that alone must cause the refusal.
    const tag_t other_occ = add_bolt(other, {0, 0, 0}, identity_axes);
    tag_t other_xform = NULL_TAG;
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(other, other_occ, NULL_TAG, &other_xform), 0);
    EXPECT_EQ(UF_WAVE_create_linked_body(prototype, other_xform, top, true, &feature),
              NX_status_wrong_type);
    EXPECT_EQ(UF_WAVE_create_linked_body(prototype, 999999, top, true, &feature),
              NX_status_bad_tag);
}

TEST_F(NxWave, ALinkedBodyIsMadeAgainWhenAnEarlierFeatureIsReplayed)
{
    const tag_t top = new_part("top.prt");
    // Naming the expression "edge" gives the test something to edit. The block comes before the
    // link in feature order, so changing it replays the link as well.
    const tag_t own = block(100, 0, 0, "edge=10");
    const tag_t occ = add_bolt(top, {10, 20, 30}, quarter_turn_axes);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(objects_of_type(top, UF_solid_type)[1]);
    tag_t xform = NULL_TAG, feature = NULL_TAG, linked = NULL_TAG;
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, &xform), 0);
    ASSERT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &linked), 0);
    // Editing only changes the expression; the update is what rebuilds the features. With edge at
    // 20 the block runs from x = 100 to 120, so its centre moves to 110 and its volume doubles.
    ASSERT_EQ(UF_MODL_edit_exp("edge=20"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    expect_mass(own, 2000, {110, 5, 5}, "the block made again 20 long");
    // Tags held from before an update must stay usable, so the feature has to give back the same
    // body tag and not a fresh one.
    tag_t after = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &after), 0);
    EXPECT_EQ(after, linked) << "the linked body keeps its object";
    expect_mass(linked, 1000, {5, 25, 35}, "the linked body made again");

    // With the source's part closed the link is broken: a replay makes its last copy again.
    const tag_t bolt = UF_PART_ask_part_tag(path("bolt.prt").c_str());
    ASSERT_NE(bolt, NULL_TAG);
    // From here on the prototype tag must not be used, since its part is gone. The linked body
    // lives in top.prt and is checked through its own tag.
    ASSERT_EQ(UF_PART_close(bolt, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    // A new value is needed so that the update has something to rebuild and the link is replayed
    // while its source is absent.
    ASSERT_EQ(UF_MODL_edit_exp("edge=30"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    expect_mass(own, 3000, {115, 5, 5}, "the block made again 30 long");
    expect_mass(linked, 1000, {5, 25, 35}, "the broken link's last copy");
    // The broken state is a flag on a feature that still works: the query succeeds and the body is
    // still there.
    logical broken = 0;
    EXPECT_EQ(UF_WAVE_is_link_broken(feature, &broken), 0);
    EXPECT_TRUE(broken);
}

TEST_F(NxWave, ImportCopiesTheFilesBodiesPlacedByAxesOriginAndScale)
{
    // Called before top.prt is made, because the import goes into the work part and write_pair
    // makes and closes a part of its own.
    write_pair();
    const tag_t top = new_part("top.prt");
    UF_import_part_modes_s modes;
    modes.bodies = NX_IMPORT_BODIES;
    // The same quarter turn as quarter_turn_axes, combined here with a scale of 2. The scale acts
    // before the origin is added, so the offset of 100 is not doubled.
    double axes[6] = {0, 1, 0, -1, 0, 0}, origin[3] = {100, 0, 0};
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_PART_import(path("pair.prt").c_str(), &modes, axes, origin, 2.0, &group), 0);
    const std::vector<tag_t> bodies = objects_of_type(top, UF_solid_type);
    ASSERT_EQ(bodies.size(), 2u);
    // p -> 2 (-p.y, p.x, p.z) + (100, 0, 0): (5, 5, 5) -> (90, 10, 10), (25, 10, 15) -> (80, 50, 30).
    expect_mass(bodies[0], 8000, {90, 10, 10}, "the first block");
    // Volume grows with the cube of the scale: 10 x 20 x 30 is 6000 mm3, and 8 times that is
    // 48000.
    expect_mass(bodies[1], 48000, {80, 50, 30}, "the second block");
    int count = 0;
    tag_t* members = nullptr;
    ASSERT_EQ(UF_GROUP_ask_group_data(group, &members, &count), 0);
    // The group holds exactly the imported bodies, in the order in which the part cycles them. The
    // array is allocated by the call and is freed after the comparison.
    EXPECT_EQ(std::vector<tag_t>(members, members + count), bodies);
    UF_free(members);
    EXPECT_EQ(feature_count(top), 0) << "imported bodies have no feature";
    // The import reads the file without leaving it behind as a loaded part, unlike a component,
    // whose part stays loaded.
    EXPECT_EQ(UF_PART_is_loaded(path("pair.prt").c_str()), NX_PART_NOT_LOADED);
}

TEST_F(NxWave, AnInchPartPlacesLinksAndImportsInInches)
{
    write_pair();
    // Only placements are read in inches; the geometry keeps its real size. A 10 mm block stays
    // 1000 mm3, while an origin of 1 means 25.4 mm.
    const tag_t top = new_part("top.prt", UF_PART_ENGLISH);
    // The bolt (a 10 mm block) placed 1 inch along X, linked; pair.prt imported 2 inches up.
    const tag_t occ = add_bolt(top, {1, 0, 0}, identity_axes);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(objects_of_type(top, UF_solid_type)[0]);
    tag_t xform = NULL_TAG, feature = NULL_TAG, linked = NULL_TAG, group = NULL_TAG;
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, &xform), 0);
    ASSERT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &linked), 0);
    expect_mass(linked, 1000, {25.4 + 5, 5, 5}, "the link");
    UF_import_part_modes_s modes;
    modes.bodies = NX_IMPORT_BODIES;
    // An origin of 2 inches is 50.8 mm, so the first block's centre lands at z = 55.8. The scale
    // of 1 must not turn 10 mm into 10 inches.
    double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 2};
    ASSERT_EQ(UF_PART_import(path("pair.prt").c_str(), &modes, axes, origin, 1.0, &group), 0);
    const std::vector<tag_t> bodies = objects_of_type(top, UF_solid_type);
    // The indices 2 and 3 used below depend on this order: occurrence, link, then the imported
    // bodies in file order.
    ASSERT_EQ(bodies.size(), 4u) << "the occurrence, the link, two imported";
    expect_mass(bodies[2], 1000, {5, 5, 50.8 + 5}, "the first imported block");
    expect_mass(bodies[3], 6000, {25, 10, 50.8 + 15}, "the second imported block");
}

TEST_F(NxWave, RefusedImportsBringNothing)
{
    write_pair();
    write_text(path("damaged.prt"), "QPRT version=1\npart file_id=\"x\" units=1\n");
    // A file whose records check but whose body text the kernel cannot read.
    write_text(path("bad_body.prt"), part_file("bad", 2, {"solid id=1 body=\"nonsense\""}));
    const tag_t top = new_part("top.prt");
    // The parallel pair, (1, 0, 0) and (2, 0, 0), spans no plane, so no third axis and no rotation
    // can be derived from it.
    double axes[6] = {1, 0, 0, 0, 1, 0}, parallel[6] = {1, 0, 0, 2, 0, 0}, origin[3] = {0, 0, 0};
    struct Case {
        const char* what;
        // Held as a string and not as a pointer, because path() results are temporaries here and
        // c_str() is taken only later, in the loop.
        std::string file;
        int bodies, other;
        double* axes;
        double scale;
        int status;
    } cases[] = {
        {"a missing file", path("none.prt"), NX_IMPORT_BODIES, 0, axes, 1, NX_status_file_missing},
        {"a damaged file", path("damaged.prt"), NX_IMPORT_BODIES, 0, axes, 1,
         NX_status_file_damaged},
        {"a body the kernel cannot read", path("bad_body.prt"), NX_IMPORT_BODIES, 0, axes, 1,
         NX_status_file_damaged},
        {"no bodies asked for", path("pair.prt"), 0, 0, axes, 1, NX_status_not_built},
        {"other objects asked for", path("pair.prt"), NX_IMPORT_BODIES, 1, axes, 1,
         NX_status_not_built},
        {"scale 0", path("pair.prt"), NX_IMPORT_BODIES, 0, axes, 0, NX_status_bad_value},
        {"scale -1", path("pair.prt"), NX_IMPORT_BODIES, 0, axes, -1, NX_status_bad_value},
        {"parallel axes", path("pair.prt"), NX_IMPORT_BODIES, 0, parallel, 1, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        UF_import_part_modes_s modes;
        modes.bodies = c.bodies;
        // Asking for anything besides bodies refuses the whole import; the bodies are not brought
        // in on their own.
        modes.option_3 = c.other;
        tag_t group = 1234;
        EXPECT_EQ(UF_PART_import(c.file.c_str(), &modes, c.axes, origin, c.scale, &group), c.status)
            << c.what;
        EXPECT_EQ(group, NULL_TAG) << c.what;
    }
    // Groups are checked as well as bodies, since a successful import makes both and a failed one
    // could leave an empty group.
    EXPECT_TRUE(objects_of_type(top, UF_solid_type).empty());
    EXPECT_TRUE(objects_of_type(top, UF_group_type).empty());
}

TEST_F(NxWave, AUniformScaleScalesTheBodyInPlaceAboutTheWcsOrigin)
{
    const tag_t top = new_part("top.prt");
    const tag_t body = block(10, 0, 0);
    tag_t feature = NULL_TAG, scaled = NULL_TAG;
    // The text "s=2" makes an expression named s, which is edited further down to change the
    // factor of the existing feature.
    ASSERT_EQ(UF_MODL_create_uniform_scale(body, NX_UNIFORM_SCALE_WCS, text("s=2"), &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &scaled), 0);
    // Scaling changes the body it is given and keeps its tag, whereas a mirror makes a second
    // body.
    EXPECT_EQ(scaled, body);
    EXPECT_EQ(kind_of(feature), NX_FEATURE_SCALE);
    // Volume x8, centre (15, 5, 5) x2.
    expect_mass(body, 8000, {30, 10, 10}, "scaled by 2");
    // The factor applies to the body as it was before the scale, not to the scaled result: 15 x 3
    // is 45 and 27 x 1000 is 27000. Scaling the already doubled body would give a centre at 90.
    ASSERT_EQ(UF_MODL_edit_exp("s=3"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    expect_mass(body, 27000, {45, 15, 15}, "its factor edited to 3");

    // About a WCS at (10, 0, 0): the centre (15, 5, 5) goes to 10 + 2 (5, 5, 5).
    const tag_t other = block(10, 0, 0);
    // The matrix has to exist before the coordinate system that uses it, and that system before it
    // can become the WCS. Its axes are unturned, so only the origin differs from the first case.
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, at[3] = {10, 0, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(at, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    // In x, 10 + 2 x (15 - 10) = 20; y and z have no offset, so 5 becomes 10. Scaling about the
    // absolute origin would give 30 in x instead.
    ASSERT_EQ(UF_MODL_create_uniform_scale(other, NX_UNIFORM_SCALE_WCS, text("2"), &feature), 0);
    expect_mass(other, 8000, {20, 10, 10}, "about the moved WCS");
    (void)top;
}

TEST_F(NxWave, RefusedScalesAndMirrorsMakeNothing)
{
    const tag_t top = new_part("top.prt");
    const tag_t body = block(10, 0, 0);
    add_bolt(top, {0, 0, 50}, identity_axes);
    const tag_t body_occ = objects_of_type(top, UF_solid_type)[1];
    const double normal[3] = {1, 0, 0}, at[3] = {50, 0, 0};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(at, normal, 10, &plane), 0);
    // The this-> is needed: the new variable is already in scope in its own initialiser and would
    // hide the fixture's point().
    const tag_t point = this->point(1, 2, 3);
    // Counted after the datum plane and the point are made, so that they do not show up as a
    // difference.
    const int features = feature_count(top);
    struct Scale_Case {
        const char* what;
        tag_t body;
        int kind;
        const char* factor;
        int status;
    } scales[] = {
        {"another kind", body, NX_UNIFORM_SCALE_WCS - 1, "2", NX_status_not_built},
        {"factor 0", body, NX_UNIFORM_SCALE_WCS, "0", NX_status_bad_value},
        {"factor -2", body, NX_UNIFORM_SCALE_WCS, "-2", NX_status_bad_value},
        {"a body occurrence", body_occ, NX_UNIFORM_SCALE_WCS, "2", NX_status_wrong_type},
        {"a point", point, NX_UNIFORM_SCALE_WCS, "2", NX_status_wrong_type},
    };
    // A factor must be above zero, so both 0 and -2 are refused; a reflection is made with the
    // mirror call, not with a negative scale.
    for (const Scale_Case& c : scales) {
        tag_t feature = 1234;
        EXPECT_EQ(UF_MODL_create_uniform_scale(c.body, c.kind, text(c.factor), &feature), c.status)
            << c.what;
        EXPECT_EQ(feature, NULL_TAG) << c.what;
    }
    struct Mirror_Case {
        const char* what;
        tag_t body, plane;
        int status;
    } mirrors[] = {
        {"a point for the plane", body, point, NX_status_wrong_type},
        {"a body occurrence", body_occ, plane, NX_status_wrong_type},
        {"a dead plane", body, 999999, NX_status_bad_tag},
    };
    for (const Mirror_Case& c : mirrors) {
        tag_t feature = 1234;
        EXPECT_EQ(UF_MODL_create_mirror_body(c.body, c.plane, &feature), c.status) << c.what;
        EXPECT_EQ(feature, NULL_TAG) << c.what;
    }
    EXPECT_EQ(feature_count(top), features);
    // The feature count alone would not show a body scaled in place by a refused call, so its
    // volume and centre are checked too.
    expect_mass(body, 1000, {15, 5, 5}, "the body as it was");
}

TEST_F(NxWave, AMirrorBodyIsANewBodyReflectedInTheDatumPlane)
{
    const tag_t top = new_part("top.prt");
    const tag_t body = block(10, 0, 0);
    // In the plane x = 50 the centre goes from 15 to 2 x 50 - 15 = 85, and a normal of length 2
    // must not stretch that distance. In the plane x = y the two coordinates swap, so (15, 5, 5)
    // becomes (5, 15, 5).
    struct Case {
        const char* what;
        double origin[3], normal[3];
        double centroid[3];
    } cases[] = {
        {"the plane x = 50, its normal not unit", {50, 0, 0}, {2, 0, 0}, {85, 5, 5}},
        {"the plane x = y", {0, 0, 0}, {1, -1, 0}, {5, 15, 5}},
    };
    size_t made = 0;
    for (const Case& c : cases) {
        tag_t plane = NULL_TAG, feature = NULL_TAG, mirrored = NULL_TAG;
        // Copies, because the case is const and the datum call is given writable arrays.
        double origin[3] = {c.origin[0], c.origin[1], c.origin[2]},
               normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        ASSERT_EQ(UF_MODL_create_fixed_dplane(origin, normal, &plane), 0) << c.what;
        ASSERT_EQ(UF_MODL_create_mirror_body(body, plane, &feature), 0) << c.what;
        EXPECT_EQ(kind_of(feature), NX_FEATURE_MIRROR) << c.what;
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &mirrored), 0) << c.what;
        EXPECT_NE(mirrored, body) << c.what;
        expect_mass(mirrored, 1000, c.centroid, c.what);
        ++made;
    }
    expect_mass(body, 1000, {15, 5, 5}, "the body stays");
    // One original plus one body for each mirror, so neither call replaced the original or the
    // earlier mirror.
    EXPECT_EQ(objects_of_type(top, UF_solid_type).size(), 1 + made);
}

// Each feature of the part in order: kind, whether its link source is found, and its body's
// volume and centroid (mm3 and mm, to 0.01).
std::string describe(tag_t part)
{
    // The text is compared between two processes, so it holds kinds, numbers and states but no
    // tags, which need not match after a reopen. Nothing is asserted here: a query that fails just
    // yields different text.
    std::ostringstream out;
    for (tag_t f : objects_of_type(part, UF_feature_type)) {
        tag_t body = NULL_TAG, source = NULL_TAG;
        UF_MODL_ask_feat_body(f, &body);
        // Run on every feature, so a failing status is normal for those that are not links. Both a
        // zero status and a source tag are needed for the word "linked".
        const bool linked = UF_WAVE_ask_link_source(f, false, &source) == 0 && source != NULL_TAG;
        const Mass m = mass_of(body);
        char v[128];
        std::snprintf(v, sizeof v, "%.2f at %.2f %.2f %.2f", m.volume, m.centroid[0], m.centroid[1],
                      m.centroid[2]);
        out << kind_of(f) << (linked ? " linked" : "") << " " << v << "\n";
    }
    // Occurrences belong to components and have no feature in this part, so the loop above cannot
    // show them. The part's own bodies are skipped here because their features already describe
    // them.
    for (tag_t b : objects_of_type(part, UF_solid_type)) {
        UF_OBJ_disp_props_t d;
        if (UF_ASSEM_is_occurrence(b) && UF_OBJ_ask_display_properties(b, &d) == 0)
            out << "occurrence" << (d.blank_status == UF_OBJ_BLANKED ? " blanked" : " shown")
                << "\n";
    }
    return out.str();
}

// The function that describes the part in the child process. It is the same one the parent calls
// before saving, so the two texts can be compared directly.
TEST(NxWaveChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxWave", describe);
}

TEST_F(NxWave, LinksScalesAndMirrorsReopenInAnotherProcess)
{
    const tag_t top = new_part("top.prt");
    const tag_t occ = add_bolt(top, {10, 20, 30}, quarter_turn_axes);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(objects_of_type(top, UF_solid_type)[0]);
    tag_t xform = NULL_TAG, link = NULL_TAG, linked = NULL_TAG, feature = NULL_TAG,
          plane = NULL_TAG;
    ASSERT_EQ(UF_SO_create_xform_assy_ctxt(top, occ, NULL_TAG, &xform), 0);
    ASSERT_EQ(UF_WAVE_create_linked_body(prototype, xform, top, true, &link), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(link, &linked), 0);
    // Index 0 is the bolt's occurrence, as the component was added before the link was made.
    // Blanking it gives the saved file a display state to bring back.
    ASSERT_EQ(UF_OBJ_set_blank_status(objects_of_type(top, UF_solid_type)[0], UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_MODL_create_uniform_scale(linked, NX_UNIFORM_SCALE_WCS, text("2"), &feature), 0);
    const double at[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    ASSERT_EQ(nx_create_datum_plane(at, normal, 10, &plane), 0);
    ASSERT_EQ(UF_MODL_create_mirror_body(linked, plane, &feature), 0);
    // The scale works in place, so the link and the scale features report the same body, and both
    // lines show 8000 and not 1000 for the link. The mirror was made after the scale and therefore
    // reflects the scaled body, taking z from 70 to -70.
    const std::string expected = describe(top);
    // The link scaled by 2 about the origin: (5, 25, 35) -> (10, 50, 70); mirrored in z = 0.
    EXPECT_EQ(expected, "LINKED_BODY linked 8000.00 at 10.00 50.00 70.00\n"
                        "SCALE 8000.00 at 10.00 50.00 70.00\n"
                        "MIRROR 8000.00 at 10.00 50.00 -70.00\n"
                        "occurrence blanked\n");
    ASSERT_EQ(UF_PART_save(), 0);
    // The save has to come first, as the child reads top.prt from disk. The word "linked" in its
    // answer shows that the source in bolt.prt was found again there.
    EXPECT_EQ(nx_test::reopened_in_child("NxWaveChild", path("top.prt"), path("child.txt")),
              expected);
}

TEST_F(NxWave, TheLinkFuzzSeedLoadsWithItsFeatures)
{
    // Hides the text() helper inside this test. The contents are handed over with their size, and
    // the links.prt path names the loaded part without the test writing such a file.
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/wave_links.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("links.prt").c_str(), &part, &message), 0)
        << message;
    std::string kinds;
    // Cycled in feature order, so the check covers the order as well as the kinds: the link comes
    // first, then the scale and the mirror.
    for (tag_t f : objects_of_type(part, UF_feature_type)) kinds += kind_of(f) + " ";
    EXPECT_EQ(kinds, "LINKED_BODY SCALE MIRROR ");
}

} // namespace
