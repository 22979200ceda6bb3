// NX cylinders, spheres, cones and blocks into ZID feature primitives (type 29): the prot and
// ppipd records, their texts, the header and the slot; what fails makes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/primitive_features.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/base_fixture.h"

using namespace reader_base_test;

namespace {

// Handed to every reader call in these tests; psol_at expects it back as the header's layer
// number.
constexpr int LAYER = 7;
// Not 0, so a reader that ignored the caller's next free id and wrote at the start of the block
// would be caught. With room for four, slot 3 stays free behind the primitive and can be checked
// as untouched.
constexpr int FIRST_ID = 2;
// Valid ids are 0 to 3, and a next free id of 4 means full. The tracing test fills the block
// exactly, one slot for each of its four primitives.
constexpr int CAPACITY = 4;

// Creates real NX features in a saved part and holds the block the readers write into. A test
// makes a feature, passes its tag with a placement of its own choosing to a reader, and inspects
// the slot through psol_at. Slots left filled are freed in TearDown.
class Primitive_Features : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        // The cache is reached through a free function and outlives the fixture object, so it is
        // emptied on both sides of a test. Tests reuse names such as h with other values (50, 4,
        // 30).
        clear_parameter_expression_cache();
        // Value-initialised slots have null header and entity pointers, which the failure tests
        // take to mean that nothing was written.
        slots_.assign(CAPACITY, GCO_Data{});
        saved_part("prims.prt");
    }
    void TearDown() override
    {
        // Runs over filled and empty slots alike. A test that frees a slot itself must also reset
        // it to GCO_Data{}, or this loop would free the same records a second time.
        for (int id = 0; id < CAPACITY; ++id) free_gco_entity(slots_.data(), id);
        clear_parameter_expression_cache();
        Reader_Base_Test::TearDown();
    }

    // The sizes are NX expression texts: "h=50" defines a named expression h, while "50" has no
    // name. The failure check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value; a failed creation gives the caller NULL_TAG.
    tag_t cylinder(const char* height, const char* diameter)
    {
        // The placement is fixed here because the readers take theirs as arguments. A test can
        // therefore create at the origin along Z and read along another axis.
        double origin[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>(height),
                                      const_cast<char*>(diameter), dir, &f),
                  0);
        return f;
    }
    tag_t cone(const char* height, const char* base, const char* top)
    {
        double origin[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
        // Base first, then top: the reader's first radius is checked against the base and its
        // second against the top.
        char* diameters[2] = {const_cast<char*>(base), const_cast<char*>(top)};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, const_cast<char*>(height), diameters,
                                       dir, &f),
                  0);
        return f;
    }
    tag_t sphere(const char* diameter)
    {
        double centre[3] = {1, 2, 3};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>(diameter), &f), 0);
        return f;
    }
    tag_t block(const char* l, const char* w, const char* h)
    {
        double corner[3] = {0, 0, 0};
        // The order is length, width, height, the order in which the block's lengths are checked
        // along its X, Y and Z directions.
        char* edges[3] = {const_cast<char*>(l), const_cast<char*>(w), const_cast<char*>(h)};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &f), 0);
        return f;
    }

    // The primitive record of the psol at slot id, checking the slot and its header.
    const GCO_Psol* psol_at(int id, tag_t feature, int kind)
    {
        const GCO_Data& slot = slots_[id];
        EXPECT_NE(slot.header, nullptr);
        // EXPECT only records the failure and carries on, so the function has to leave before the
        // header is dereferenced.
        if (slot.header == nullptr) return nullptr;
        EXPECT_EQ(slot.header->entity_type, GCO_PSOL);
        EXPECT_EQ(slot.header->layer_number, LAYER);
        EXPECT_EQ(slot.header->realm, 'm');
        EXPECT_EQ(slot.header->status, 'y');
        EXPECT_EQ(slot.header->visible, 'y');
        EXPECT_EQ(slot.header->usage, 'g');
        // The slot keeps the NX feature tag as its he_id, so the primitive can be matched to the
        // feature it came from.
        EXPECT_EQ(slot.he_id, static_cast<int>(feature));
        const auto* psol = static_cast<const GCO_Psol*>(slot.entity);
        EXPECT_NE(psol, nullptr);
        if (psol == nullptr) return nullptr;
        // The kind tells which member of prim the caller may read next: prot for cylinder, cone
        // and sphere, ppipd for the box.
        EXPECT_EQ(psol->prim_type, kind);
        EXPECT_NE(psol->prim.record, nullptr);
        // A missing primitive record also gives null, so a single ASSERT on the result lets the
        // caller dereference prim.
        return psol->prim.record != nullptr ? psol : nullptr;
    }

    // Destroying the vector does not release the records its slots point to; that takes
    // free_gco_entity on each slot.
    std::vector<GCO_Data> slots_;
};

void expect_point(const Vec3& p, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

} // namespace

// The cylinder: axis from the location along the X direction for its height, solid (first
// radius 0), the second radius half the diameter with the diameter's text multiplied, the
// height with NX's text; named expressions and plain numbers alike.
TEST_F(Primitive_Features, ACylinderIsAProtAlongItsAxis)
{
    // The radius text is built from the diameter's text. "dia=20" has a name, so the result refers
    // to it as dia*0.5; a bare "20" has none, so the value itself goes in brackets, (20)*0.5. The
    // height text is expected back unchanged in both cases.
    const struct {
        const char* height;
        const char* diameter;
        const char* radius_text;
    } cases[] = {{"h=50", "dia=20", "dia*0.5"}, {"50", "20", "(20)*0.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        const tag_t f = cylinder(c.height, c.diameter);
        // Declared inside the loop because the reader overwrites it: it goes in as the unit
        // direction (0, 0, 1) and comes out as the end point (0, 0, 50). Reused for the second
        // case, it would no longer be a unit direction.
        double x_dir[3] = {0, 0, 1};
        const double location[3] = {0, 0, 0};
        int next = FIRST_ID;
        ASSERT_EQ(read_cylinder_feature(f, LAYER, 0, nullptr, 0, x_dir, location, slots_.data(),
                                        CAPACITY, &next),
                  FEATURE_READ);
        EXPECT_EQ(next, FIRST_ID + 1);
        expect_point(Vec3{x_dir[0], x_dir[1], x_dir[2]}, 0, 0, 50); // the end point over x_dir
        const GCO_Psol* psol = psol_at(FIRST_ID, f, PSOL_CYLINDER);
        ASSERT_NE(psol, nullptr);
        const GCO_Prot* prot = psol->prim.prot;
        expect_point(prot->point1, 0, 0, 0);
        expect_point(prot->point2, 0, 0, 50);
        EXPECT_DOUBLE_EQ(prot->radius1, 0.0);
        EXPECT_STREQ(prot->radius1_exp, "0.0");
        EXPECT_DOUBLE_EQ(prot->radius2, 10.0);
        EXPECT_STREQ(prot->radius2_exp, c.radius_text);
        EXPECT_DOUBLE_EQ(prot->height, 50.0);
        EXPECT_STREQ(prot->height_exp, c.height);
        EXPECT_NE(prot->feature_info, nullptr);
        // One primitive takes one slot, so the slot that next now names must still be empty.
        EXPECT_EQ(slots_[FIRST_ID + 1].entity, nullptr);
        // Counted while the record is still alive: its texts were just read, yet no NX allocation
        // remains, so they cannot be borrowed NX memory.
        EXPECT_EQ(nx_allocated_count(), 0u) << "every NX text went back";
        free_gco_entity(slots_.data(), FIRST_ID);
        // The second case writes to the same id, and TearDown frees every slot again, so the
        // pointers just freed must not stay behind.
        slots_[FIRST_ID] = GCO_Data{};
    }
}

// An axis off the origin and not along Z: the end point is location + height x direction.
TEST_F(Primitive_Features, TheAxisEndFollowsTheLocationAndDirection)
{
    const tag_t f = cylinder("h=4", "dia=2");
    // A unit vector (0.36 + 0.64 = 1), so the axis is as long as the height: 4 x 0.6 = 2.4 and 4 x
    // 0.8 = 3.2, which puts the end at (3.4, 5.2, 3).
    double x_dir[3] = {0.6, 0.8, 0};
    const double location[3] = {1, 2, 3};
    int next = FIRST_ID;
    ASSERT_EQ(read_cylinder_feature(f, LAYER, 0, nullptr, 0, x_dir, location, slots_.data(),
                                    CAPACITY, &next),
              FEATURE_READ);
    const GCO_Psol* psol = psol_at(FIRST_ID, f, PSOL_CYLINDER);
    ASSERT_NE(psol, nullptr);
    expect_point(psol->prim.prot->point1, 1, 2, 3);
    expect_point(psol->prim.prot->point2, 1 + 2.4, 2 + 3.2, 3);
}

// The cone: both radii from the diameters; a top diameter below 1e-7 is a point (radius 0).
TEST_F(Primitive_Features, AConesRadiiComeFromItsDiameters)
{
    // The second top diameter, 5e-8, lies under the limit: its radius must be exactly 0 and not
    // 2.5e-8. Its text is still expected as top*0.5, so only the value is flattened.
    const struct {
        const char* top;
        double top_radius;
    } cases[] = {{"top=6", 3.0}, {"top=0.00000005", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        // Both cases define h, base and top, and expression names are unique within a part. Each
        // case therefore gets a new part (conea.prt, then coneb.prt) and an emptied cache.
        UF_PART_close_all();
        clear_parameter_expression_cache();
        saved_part(std::string("cone") + (c.top_radius > 0 ? "a" : "b") + ".prt");
        const tag_t f = cone("h=30", "base=10", c.top);
        double x_dir[3] = {1, 0, 0};
        const double location[3] = {0, 0, 5};
        // Starts at 0 to show that the lowest id is accepted as a free slot.
        int next = 0;
        ASSERT_EQ(read_cone_feature(f, LAYER, 0, nullptr, 0, x_dir, location, slots_.data(),
                                    CAPACITY, &next),
                  FEATURE_READ);
        const GCO_Psol* psol = psol_at(0, f, PSOL_CONE);
        ASSERT_NE(psol, nullptr);
        const GCO_Prot* prot = psol->prim.prot;
        expect_point(prot->point1, 0, 0, 5);
        expect_point(prot->point2, 30, 0, 5);
        EXPECT_DOUBLE_EQ(prot->radius1, 5.0);
        EXPECT_STREQ(prot->radius1_exp, "base*0.5");
        EXPECT_EQ(prot->radius2, c.top_radius);
        EXPECT_STREQ(prot->radius2_exp, "top*0.5");
        EXPECT_DOUBLE_EQ(prot->height, 30.0);
        EXPECT_STREQ(prot->height_exp, "h=30");
        free_gco_entity(slots_.data(), 0);
        slots_[0] = GCO_Data{};
    }
}

// The sphere: the centre at both ends, no length, radius half the diameter.
TEST_F(Primitive_Features, ASphereIsAProtAtItsCentre)
{
    const tag_t f = sphere("d=8");
    // The sphere's reader takes a location but no direction; with both ends at this point the
    // height is 0 and its text the constant "0.0", not one from NX.
    const double location[3] = {1, 2, 3};
    int next = FIRST_ID;
    ASSERT_EQ(
        read_sphere_feature(f, LAYER, 0, nullptr, 0, location, slots_.data(), CAPACITY, &next),
        FEATURE_READ);
    const GCO_Psol* psol = psol_at(FIRST_ID, f, PSOL_SPHERE);
    ASSERT_NE(psol, nullptr);
    const GCO_Prot* prot = psol->prim.prot;
    expect_point(prot->point1, 1, 2, 3);
    expect_point(prot->point2, 1, 2, 3);
    EXPECT_DOUBLE_EQ(prot->radius1, 0.0);
    EXPECT_STREQ(prot->radius1_exp, "0.0");
    EXPECT_DOUBLE_EQ(prot->radius2, 4.0);
    EXPECT_STREQ(prot->radius2_exp, "d*0.5");
    EXPECT_DOUBLE_EQ(prot->height, 0.0);
    EXPECT_STREQ(prot->height_exp, "0.0");
}

// The block: a ppipd on the frame of its X and Y directions, Z = X x Y, the three sizes with
// NX's texts and a last value 0.0 "0.0".
TEST_F(Primitive_Features, ABlockIsAPpipdOnItsFrame)
{
    const tag_t f = block("l=100", "w=50", "h=20");
    // A turned frame: X x Y = (0, 1, 0) x (0, 0, 1) = (1, 0, 0). A reader that assumed Z to be (0,
    // 0, 1) would fail here.
    const double x_dir[3] = {0, 1, 0}, y_dir[3] = {0, 0, 1}, location[3] = {4, 5, 6};
    int next = FIRST_ID;
    ASSERT_EQ(read_block_feature(f, LAYER, 0, nullptr, 0, x_dir, y_dir, location, slots_.data(),
                                 CAPACITY, &next),
              FEATURE_READ);
    EXPECT_EQ(next, FIRST_ID + 1);
    const GCO_Psol* psol = psol_at(FIRST_ID, f, PSOL_BOX);
    ASSERT_NE(psol, nullptr);
    const GCO_Ppipd* p = psol->prim.ppipd;
    expect_point(p->origin, 4, 5, 6);
    expect_point(p->x_dir, 0, 1, 0);
    expect_point(p->y_dir, 0, 0, 1);
    expect_point(p->z_dir, 1, 0, 0);
    const double sizes[3] = {100, 50, 20};
    const char* texts[3] = {"l=100", "w=50", "h=20"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(p->lengths[k], sizes[k]);
        EXPECT_STREQ(p->lengths_exp[k], texts[k]);
    }
    EXPECT_DOUBLE_EQ(p->extra_length, 0.0);
    EXPECT_STREQ(p->extra_length_exp, "0.0");
    EXPECT_EQ(nx_allocated_count(), 0u);
}

namespace {

// Each reader, called on a feature tag, a full or an open block.
using Reader = std::function<int(tag_t, GCO_Data*, int, int*)>;

// Gives the four readers, whose placement arguments differ, one common signature, so that each
// failure test can run the same checks over all of them.
struct Reader_Case {
    // Serves as the trace label and also selects the feature or the readers to use in the tests
    // below.
    const char* kind;
    const char* failure; // the always written failure line, less the tag
    Reader read;
};

std::vector<Reader_Case> reader_cases()
{
    return {
        {"CYLINDER", "<FEAT> - Error obtaining CYLINDER parameters for entity ",
         [](tag_t f, GCO_Data* s, int cap, int* next) {
             // Local and not const: the reader writes the end point into it, so each call needs a
             // fresh unit direction.
             double x[3] = {0, 0, 1};
             const double o[3] = {0, 0, 0};
             return read_cylinder_feature(f, LAYER, 0, nullptr, 0, x, o, s, cap, next);
         }},
        {"SPHERE", "<FEAT> - Error obtaining SPHERE parameters for entity ",
         [](tag_t f, GCO_Data* s, int cap, int* next) {
             const double o[3] = {0, 0, 0};
             return read_sphere_feature(f, LAYER, 0, nullptr, 0, o, s, cap, next);
         }},
        {"CONE", "<FEAT> - Error obtaining CONE parameters for entity ",
         [](tag_t f, GCO_Data* s, int cap, int* next) {
             double x[3] = {0, 0, 1};
             const double o[3] = {0, 0, 0};
             return read_cone_feature(f, LAYER, 0, nullptr, 0, x, o, s, cap, next);
         }},
        {"BLOCK", "<FEAT> - Error obtaining BLOCK parameters for entity ",
         [](tag_t f, GCO_Data* s, int cap, int* next) {
             const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, o[3] = {0, 0, 0};
             return read_block_feature(f, LAYER, 0, nullptr, 0, x, y, o, s, cap, next);
         }},
    };
}

} // namespace

// Parameters NX cannot give (a feature of another kind) make nothing, always said, and the
// reader fails the feature: no slot written, the next free id unchanged.
TEST_F(Primitive_Features, ParametersThatFailMakeNothing)
{
    // A feature of another kind: a sphere for the three others, a block for the sphere. The
    // failure is written on the debug channel without KWL_DEBUG.
    progress_log.debug_on = 1;
    const tag_t a_sphere = sphere("d=2");
    const tag_t a_block = block("1", "2", "3");
    for (const Reader_Case& c : reader_cases()) {
        SCOPED_TRACE(c.kind);
        const tag_t wrong = std::string(c.kind) == "SPHERE" ? a_block : a_sphere;
        // Set again for each reader, so a change made by one cannot hide in the next.
        int next = FIRST_ID;
        int result = 0;
        const std::string log =
            messages([&] { result = c.read(wrong, slots_.data(), CAPACITY, &next); });
        EXPECT_EQ(result, FEATURE_READ_FAILED);
        EXPECT_EQ(next, FIRST_ID);
        // Entity and header are both checked, since a slot with only one of them set would be half
        // written.
        EXPECT_EQ(slots_[FIRST_ID].entity, nullptr);
        EXPECT_EQ(slots_[FIRST_ID].header, nullptr);
        EXPECT_TRUE(has(log, c.failure + std::to_string(static_cast<int>(wrong)) + "\n")) << log;
    }
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// A full block: the reader fails the feature before asking NX, and nothing is written past
// the block's end.
TEST_F(Primitive_Features, AFullBlockMakesNothing)
{
    // One cylinder serves all four readers. Its kind does not matter, because the room check must
    // come before any look at the feature.
    const tag_t f = cylinder("h=5", "dia=1");
    for (const Reader_Case& c : reader_cases()) {
        SCOPED_TRACE(c.kind);
        // The first id past the end (4), one further out (7) and a negative one; none of them
        // names a slot.
        for (const int start : {CAPACITY, CAPACITY + 3, -1}) {
            int next = start;
            int result = 0;
            const std::string log = messages([&] {
                const std::string j =
                    journal_of([&] { result = c.read(f, slots_.data(), CAPACITY, &next); });
                // The journal lists the NX calls made during the read; no parameter query may be
                // among them.
                EXPECT_FALSE(has(j, "_parms")) << j;
            });
            EXPECT_EQ(result, FEATURE_READ_FAILED);
            EXPECT_EQ(next, start);
            EXPECT_TRUE(has(log, "<FEAT> - Error - no room for the ")) << log;
        }
    }
    for (const GCO_Data& s : slots_) EXPECT_EQ(s.entity, nullptr);
}

// A caller without the placement gets a failure, not a crash: nothing made.
TEST_F(Primitive_Features, AMissingPlacementMakesNothing)
{
    const tag_t f = cylinder("h=5", "dia=1");
    double x[3] = {0, 0, 1};
    const double o[3] = {0, 0, 0};
    int next = 0;
    std::string log = messages([&] {
        EXPECT_EQ(read_cylinder_feature(f, LAYER, 0, nullptr, 0, nullptr, o, slots_.data(),
                                        CAPACITY, &next),
                  FEATURE_READ_FAILED);
        EXPECT_EQ(
            read_cone_feature(f, LAYER, 0, nullptr, 0, x, nullptr, slots_.data(), CAPACITY, &next),
            FEATURE_READ_FAILED);
        EXPECT_EQ(
            read_sphere_feature(f, LAYER, 0, nullptr, 0, nullptr, slots_.data(), CAPACITY, &next),
            FEATURE_READ_FAILED);
        EXPECT_EQ(read_block_feature(f, LAYER, 0, nullptr, 0, x, nullptr, o, slots_.data(),
                                     CAPACITY, &next),
                  FEATURE_READ_FAILED);
        // Here the placement is complete and only the next free id is missing. This must fail too,
        // but without the placement message, which is why four lines are expected from five calls.
        EXPECT_EQ(
            read_cylinder_feature(f, LAYER, 0, nullptr, 0, x, o, slots_.data(), CAPACITY, nullptr),
            FEATURE_READ_FAILED);
    });
    EXPECT_EQ(occurrences(log, "<FEAT> - Error - primitive feature without its placement\n"), 4)
        << log;
    EXPECT_EQ(next, 0);
    for (const GCO_Data& s : slots_) EXPECT_EQ(s.entity, nullptr);
}

// Memory running out at each allocation in turn: the reader fails the feature and leaves the slot
// and the next free id alone (the sanitizer sees anything left unfreed), until enough is
// allowed and the primitive is made.
TEST_F(Primitive_Features, MemoryRunningOutMakesNothing)
{
    const tag_t cyl = cylinder("h=5", "dia=1");
    // The height is called h2 because the cylinder in the same part already defines h.
    const tag_t blk = block("l=1", "w=2", "h2=3");
    for (const Reader_Case& c : reader_cases()) {
        // One reader for each record form is enough: the cylinder makes a prot, the block a ppipd.
        if (c.kind != std::string("CYLINDER") && c.kind != std::string("BLOCK")) continue;
        SCOPED_TRACE(c.kind);
        const tag_t f = c.kind == std::string("BLOCK") ? blk : cyl;
        bool made = false;
        // Each round lets one more allocation succeed, so the failure moves through the reader
        // step by step until the first success ends the loop. The limit of 64 only keeps a reader
        // that never succeeds from looping forever; the check after the loop then reports it.
        for (long allowed = 0; allowed < 64 && !made; ++allowed) {
            int next = FIRST_ID;
            gco_fail_allocations_after(allowed);
            const int result = c.read(f, slots_.data(), CAPACITY, &next);
            // Switched off straight after the call, before the checks and the clean-up run.
            gco_fail_allocations_after(-1);
            made = result == FEATURE_READ;
            // Next id, entity and header must agree in every round: all changed when the primitive
            // was made, none when it was not.
            EXPECT_EQ(next, made ? FIRST_ID + 1 : FIRST_ID) << allowed;
            EXPECT_EQ(slots_[FIRST_ID].entity != nullptr, made) << allowed;
            EXPECT_EQ(slots_[FIRST_ID].header != nullptr, made) << allowed;
        }
        EXPECT_TRUE(made);
        free_gco_entity(slots_.data(), FIRST_ID);
        slots_[FIRST_ID] = GCO_Data{};
    }
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// KWL_DEBUG, read into the environment, traces the sizes and the primitive made; without it the
// reader is silent.
TEST_F(Primitive_Features, KwlDebugTracesTheReading)
{
    const tag_t cyl = cylinder("h=50", "dia=20");
    // All four features share one part, so every expression has a name of its own.
    const tag_t con = cone("ch=3", "cb=4", "ct=2");
    const tag_t sph = sphere("sd=8");
    const tag_t blk = block("l=1", "w=2", "h2=3");
    setenv("KWL_DEBUG", "1", 1);
    // Setting the variable is not enough; this call takes it over into the reader's settings, and
    // it is repeated after unsetenv for the same reason.
    read_nx_reader_environment();
    // Stays on for the second run as well, so the silence expected there comes from KWL_DEBUG
    // alone.
    progress_log.debug_on = 1;
    const double location[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // Runs twice, with and without tracing. The next id and the directions are local, so both runs
    // begin at slot 0 with unit directions.
    const auto read_all = [&] {
        int next = 0;
        // Two copies, because the cylinder's reader leaves its end point in the first and the cone
        // needs a unit direction.
        double d1[3] = {0, 0, 1}, d2[3] = {0, 0, 1};
        read_cylinder_feature(cyl, LAYER, 0, nullptr, 0, d1, location, slots_.data(), CAPACITY,
                              &next);
        read_cone_feature(con, LAYER, 0, nullptr, 0, d2, location, slots_.data(), CAPACITY, &next);
        read_sphere_feature(sph, LAYER, 0, nullptr, 0, location, slots_.data(), CAPACITY, &next);
        read_block_feature(blk, LAYER, 0, nullptr, 0, x, y, location, slots_.data(), CAPACITY,
                           &next);
        EXPECT_EQ(next, 4);
    };
    const std::string log = messages(read_all);
    // The ids 0 to 3 follow from the reading order above. The dir_x[2] line shows the end point, 0
    // + 50 x 1, and not the direction passed in. For the half angle only the label is compared,
    // not its value.
    for (const char* line : {
             "<FEAT> -   Cylinder Diameter = dia=20 Value = 20.000000\n",
             "<FEAT> -            Height = h=50 Value = 50.000000\n",
             "<FEAT> -   dir_x[0] = 0.000000\n",
             "<FEAT> -   dir_x[2] = 50.000000\n",
             "<FEAT> -    creating cylinder prim at gco id 0\n",
             "<FEAT> -   Cone  Base Diameter = cb=4 Value 4.000000\n",
             "<FEAT> -         Top  Diameter = ct=2 Value 2.000000\n",
             "<FEAT> -         Height        = ch=3 Value 3.000000\n",
             "<FEAT> -         Half angle    = ",
             "<FEAT> -    creating cone prim at gco id 1\n",
             "<FEAT> -   Sphere Diameter = sd=8 Value 8.000000 \n",
             "<FEAT> -    creating sphere prim at gco id 2\n",
             "<FEAT> -   Block size : Length = l=1 (1.000000) Width = w=2 (2.000000) Height = h2=3 "
             "(3.000000)\n",
             "<FEAT> -    creating block prim at gco id 3\n",
         })
        EXPECT_TRUE(has(log, line)) << line << log;
    // The environment belongs to the whole process, so it is also put back for the tests that
    // follow.
    unsetenv("KWL_DEBUG");
    read_nx_reader_environment();
    // The second run fills ids 0 to 3 again, so the first run's primitives have to be freed and
    // their slots emptied first.
    for (int id = 0; id < CAPACITY; ++id) {
        free_gco_entity(slots_.data(), id);
        slots_[id] = GCO_Data{};
    }
    const std::string quiet = messages(read_all);
    EXPECT_FALSE(has(quiet, "<FEAT>")) << quiet;
}
