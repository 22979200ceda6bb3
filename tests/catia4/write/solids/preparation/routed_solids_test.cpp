// Routed primitives written as solids: converted in a block of their own, prepared there and
// handed to the solid writer from slot 0, or to the facetted solid writer when the planar fix
// made the solid a facetted one. The writers are stood in for: what they are given is the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "catia4/write/elements/entities/solid_entity_writers.h"
#include "gco/store/attributes.h"
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/store/slot_block.h"

namespace {

using prep_test::Log_Capture;
using prep_test::Settings_Scope;

// What the stand-in writers were given.
struct Written {
    // Calls made to each writer. Both are counted so that a test can show that one was used and
    // the other was not.
    int solide = 0, fsol = 0;
    int slot0_type = -1;
    // This flag and surfaces_patched start true and are only ever cleared, so they mean something
    // only when solide shows that the writer was called.
    bool work_marked = true;      // every slot's tg_id -3
    bool attributes = false;      // slot 0 holds the primitive's attributes
    bool surfaces_patched = true; // every live surface a psurface or plane
};
Written written;

int stand_in_solide(int, GCO_Block* block, int gco_id, int32_t* element)
{
    ++written.solide;
    // The type is read from the slot the caller names, while the attributes below are read from
    // slot 0.
    written.slot0_type = block->gco_data[gco_id].header->entity_type;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (!s.header) continue;
        // Slots without a header are skipped, but one with a negative he_id must still carry the
        // mark.
        if (s.tg_id != -3) written.work_marked = false;
        const int type = s.header->entity_type;
        // Surfaces whose he_id is negative are passed over: an original surface that was replaced
        // may stay in the block without counting as unpatched.
        if (s.he_id >= 0 && gco_type_is_surface(type) && type != GCO_PSURFACE && type != GCO_PLANE)
            written.surfaces_patched = false;
    }
    // The code 4711 is the one Routed_Model::add gives the primitive, so finding it here shows
    // that the attributes travelled to the new block.
    written.attributes = block->gco_data[0].attributes != nullptr &&
                         block->gco_data[0].attributes->count == 1 &&
                         block->gco_data[0].attributes->rows[0].code == 4711;
    *element = 123;
    return 0;
}

// This writer receives the slot itself, not a block and an index, so nothing about the other slots
// can be recorded here.
int stand_in_fsol(int, GCO_Data* slot, int32_t* element)
{
    ++written.fsol;
    written.slot0_type = slot->header->entity_type;
    *element = 456;
    return 0;
}

// The stand-ins in place for one test.
struct Writers_Scope {
    // Initialised before the constructor's body runs, so it holds the writers from before the
    // replacement. The destructor puts them back even when an assertion leaves the test early.
    Catia_Solid_Writers saved = catia_solid_writers;
    Writers_Scope()
    {
        written = Written{};
        catia_solid_writers.solide = stand_in_solide;
        catia_solid_writers.fsol = stand_in_fsol;
    }
    ~Writers_Scope() { catia_solid_writers = saved; }
};

// A model of a straight pipe along x (a two-point string centre line) or a linear sweep of a
// rectangle along z.
struct Routed_Model {
    Slot_Block b;
    // Index of the primitive last added; write() hands this one to the routed writer, so a
    // primitive has to be added first.
    int psol = -1;
    // Returns the record that stays in the model, so that a test can see what writing did to its
    // radius and tolerance.
    GCO_Psol* pipe(double outer, double inner, double tol)
    {
        const double p[6] = {0, 0, 0, 50, 0, 0};
        int32_t ids[1] = {
            b.add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END))};
        GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
        ps->prim.ppipe = create_ppipe(GCO_FEATURE_FULL, fi, 1, ids, {outer, ""}, {inner, ""}, tol);
        free_feature_info(&fi);
        return add(ps);
    }
    // The closed contour of the four corners' segments, in the plane.
    GCO_Cont_Def* rectangle(const double (&corners)[4][3], const Plane_Frame& plane)
    {
        std::vector<int> ids;
        for (int i = 0; i < 4; ++i) {
            // Each segment runs from one corner to the next and the last returns to the first, so
            // the order of the corners gives the direction of the loop.
            const double* a = corners[i];
            const double* c = corners[(i + 1) % 4];
            const double seg[6] = {a[0], a[1], a[2], c[0], c[1], c[2]};
            ids.push_back(
                b.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END)));
        }
        std::vector<double> values(4, 0.0);
        std::vector<const char*> texts(4, "0.0");
        GCO_Cont_Dom* dom =
            create_cont_dom(GCO_FEATURE_FULL, 4, ids.data(), values.data(), texts.data());
        GCO_Cont_Sol* sol = create_cont_sol(GCO_FEATURE_FULL, 1, &dom, 1);
        GCO_Cont_Def* contour = create_cont_def(GCO_FEATURE_FULL, 1, &sol, &plane);
        // The domain and the solution are released only after the contour has been built from
        // them.
        free_cont_dom(&dom);
        free_cont_sol(&sol);
        return contour;
    }
    GCO_Psol* prism()
    {
        // A rectangle of 10 by 20 swept 10 along z gives a solid bounded by planes alone, which is
        // what the planar fix looks for.
        const double corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}};
        GCO_Plswp* r = create_plswp(GCO_MODE_EMPTY);
        r->contour = rectangle(corners, Plane_Frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        r->direction = Vec3{0, 0, 1};
        r->parallel_limits = 1;
        r->start_dist = 0.0;
        r->end_dist = 10.0;
        r->start_plane = Plane_Frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        r->end_plane = Plane_Frame{{0, 0, 10}, {1, 0, 0}, {0, 1, 0}};
        GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        ps->prim.plswp = r;
        return add(ps);
    }
    // A rectangle in the xz plane from x 10 to 20, turned a full turn about z: a ring.
    GCO_Psol* vase()
    {
        const double corners[4][3] = {{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}};
        GCO_Prswp* r = create_prswp(GCO_MODE_EMPTY);
        // The plane's second axis is z, so that the profile's plane contains the axis it is turned
        // about.
        r->contour = rectangle(corners, Plane_Frame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        r->axis_point = {0, 0, 0};
        r->axis_dir = {0, 0, 1};
        r->start_angle = 0.0;
        // A full turn in radians. The ring has an inner radius of 10, an outer radius of 20 and a
        // height of 10.
        r->end_angle = 6.283185307179586;
        GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_VASE);
        ps->prim.prswp = r;
        return add(ps);
    }
    GCO_Psol* add(GCO_Psol* ps)
    {
        psol = b.add(GCO_PSOL, ps);
        // The single row with code 4711 is what stand_in_solide looks for; change both together.
        b.block()->gco_data[psol].attributes =
            create_attributes(1900, 1, 4711, 'k', "routed", 'i', 1, 7);
        return ps;
    }
    int32_t write()
    {
        // Starting from 0 lets a test see that no element was made, as for a sub type that is not
        // supported.
        int32_t element = 0;
        write_routed_solid_catia(0, b.block(), psol, &element);
        return element;
    }
};

TEST(RoutedSolids, APipeIsConvertedPreparedAndWrittenFromSlotZeroOfItsOwnBlock)
{
    Settings_Scope settings;
    Writers_Scope writers;
    Routed_Model m;
    GCO_Psol* ps = m.pipe(5.0, 3.0, 0.0005);
    // Taken before writing, to show afterwards that the conversion put its slots elsewhere and not
    // into this model.
    const int slots = m.b.block()->num_ents;
    EXPECT_EQ(m.write(), 123);
    EXPECT_EQ(written.solide, 1);
    EXPECT_EQ(written.slot0_type, GCO_BREP);
    EXPECT_TRUE(written.work_marked);
    EXPECT_TRUE(written.attributes) << "a copy of the primitive's attributes";
    EXPECT_TRUE(written.surfaces_patched) << "prepared: every surface a psurface or plane";
    // The replaced tolerance shows up in the model's own record, not only in the converted solid.
    EXPECT_EQ(ps->prim.ppipe->tolerance, 0.1) << "a sampling of 0.0005 is taken as 0.1";
    EXPECT_EQ(ps->prim.ppipe->inner_radius, 3.0);
    EXPECT_EQ(m.b.block()->num_ents, slots) << "the model gains nothing";
}

TEST(RoutedSolids, TheRoutedSettingDecidesWhatIsWrittenAndOfTheInnerRadius)
{
    struct Case {
        const char* word;
        int writes;
        double inner_after;
    };
    // Expected per word: no_routed writes nothing and leaves the radius at 3;
    // no_routed_inner_radius writes the pipe and sets the radius to 0 in the record; routed writes
    // it with the radius untouched.
    const Case cases[] = {
        {"no_routed", 0, 3.0}, {"no_routed_inner_radius", 1, 0.0}, {"routed", 1, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A new scope per round resets the writer's settings, so a word from one round does not
        // reach the next. It must come before the keyword is applied, or it would undo it.
        Settings_Scope settings;
        std::string word = c.word;
        // The keyword reader takes writable character pointers, hence the copy of the word in a
        // string.
        char* words[] = {word.data()};
        int p = 0;
        ASSERT_EQ(apply_catia_write_keyword(1, words, &p), 1);
        Writers_Scope writers;
        Routed_Model m;
        GCO_Psol* ps = m.pipe(5.0, 3.0, 0.01);
        m.write();
        EXPECT_EQ(written.solide, c.writes);
        EXPECT_EQ(ps->prim.ppipe->inner_radius, c.inner_after) << "kept in the model";
    }
}

// At debug level 4 the element the solide writer gave and its status are shown; a pass that
// fails is reported and the solid is still written.
TEST(RoutedSolids, TheResultLineAndAFailedPassAreReportedAndTheSolidStillWritten)
{
    Settings_Scope settings;
    // Set after the scope is made, because its constructor puts the level to 0.
    debug_level = 4;
    Writers_Scope writers;
    Routed_Model m;
    m.pipe(5.0, 3.0, 0.01);
    void* (*saved)(size_t) = psurface_refit_alloc;
    // An allocator that returns null makes the refit of the faces fail without needing bad
    // geometry.
    psurface_refit_alloc = [](size_t) -> void* { return nullptr; };
    Log_Capture log;
    progress_log.debug_on = 1;
    const int32_t element = m.write();
    // Put back straight after the write, so the failing allocator is in force for that one call
    // only.
    psurface_refit_alloc = saved;
    EXPECT_EQ(element, 123);
    EXPECT_EQ(written.solide, 1);
    EXPECT_TRUE(log.has("Error: Converting face for routed geometry\n")) << log.text();
    EXPECT_TRUE(log.has("DEBUG primsol 123 0\n")) << log.text();
}

// The ring takes the same path as the pipe: converted to a B-rep, its surfaces made psurfaces or
// planes, and its attributes carried along.
TEST(RoutedSolids, ARotationalSweepIsWrittenAsASolidToo)
{
    Settings_Scope settings;
    Writers_Scope writers;
    Routed_Model m;
    m.vase();
    EXPECT_EQ(m.write(), 123);
    EXPECT_EQ(written.solide, 1);
    EXPECT_EQ(written.slot0_type, GCO_BREP);
    EXPECT_TRUE(written.attributes);
    EXPECT_TRUE(written.surfaces_patched);
}

TEST(RoutedSolids, AnotherSubTypeGivesItsLineAndNothingElse)
{
    Settings_Scope settings;
    Writers_Scope writers;
    Routed_Model m;
    m.add(create_psol(GCO_FEATURE_FULL, PSOL_CYLINDER));
    Log_Capture log;
    EXPECT_EQ(m.write(), 0);
    EXPECT_EQ(written.solide + written.fsol, 0);
    // The whole log is compared, so an extra message would fail the test as well as a missing one.
    EXPECT_EQ(log.text(), "PRIM SOLID : gco sub type [3] not supported\n");
}

TEST(RoutedSolids, APlanarSweepFacettedByThePlanarFixGoesToTheFacettedSolidWriter)
{
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        Settings_Scope settings;
        // Set after the scope, whose constructor resets the environment.
        catia_write_run_environment.planar_solid_fix = fix;
        Writers_Scope writers;
        Routed_Model m;
        m.prism();
        const int32_t element = m.write();
        EXPECT_EQ(written.fsol, fix ? 1 : 0);
        EXPECT_EQ(written.solide, fix ? 0 : 1);
        EXPECT_EQ(written.slot0_type, fix ? GCO_FSOL : GCO_BREP);
        // The element returned must come from the writer that was called: 456 from the facetted
        // one, 123 from the other.
        EXPECT_EQ(element, fix ? 456 : 123);
    }
}

} // namespace
