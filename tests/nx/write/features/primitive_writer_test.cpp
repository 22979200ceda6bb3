// The primitive writer: the route of each kind (form features, unsupported kinds, kernel bodies
// for pipes, closed solids and pyramids, the solid writer for volumes), labels, colours, the
// kernel body made an NX body, and the walk of features and bodies into the operand's lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/tables/create_modes.h"
#include "maths/vecmath.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/primitives/primitive_writer_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/write/bodies/converter_test_support.h"
#include "tests/parasolid/convert/offset_test_support.h"
#include "tests/parasolid/convert/projection_test_support.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/store/slot_block.h"

namespace {

using driver_test::has;
using driver_test::occurrences;

const double kPi = std::acos(-1.0);

// What one call of the writer gave.
struct Written {
    // Starts at -99, which is neither success (0) nor a status the tests expect, so a call that
    // never stores its status fails the check instead of passing by chance.
    int status = -99;
    // A copy of the tags. write_in frees the array the writer handed out, so a test may keep these
    // after the call.
    std::vector<tag_t> bodies;
    std::string label, feature_name, text;
};

// The shared ground of these tests: one metric NX part, one cube B-rep whose block takes the
// primitives a test adds, and one operation record. A typical test builds a primitive with an add_
// method, passes its id to write() and then checks the result, the record's lists and the objects
// in the part. The record outlives a single write, so lists fill up across writes until
// forget_lists() drops them.
class Primitive_Writer_Test : public converter_test::Converter_Test {
protected:
    void SetUp() override
    {
        // The base comes first. The steps after it build on its session, and the attribute types
        // known from an earlier kernel session have to be forgotten before any test defines or
        // looks up one.
        Converter_Test::SetUp();
        reset_ps_attribute_types(); // the kernel session is new
        // The converter's double turns B-rep solids into bodies for the solid writer's routes.
        setenv("KWC_LOAD_LIB", QUILLON_BINARY_DIR "/tools/doubles", 1);
        // Runs after the setenv above, so the path just set is already in place when the
        // environment is read.
        read_converter_environment();
        ASSERT_EQ(closed_breps::build_cube(10.0, &cube_), 0);
        cube_.rec<GCO_Brep>(cube_.solid_id)->complet = 0; // closed
        // Metric, so lengths are millimetres and the 10 cube should come out as 1000 cubic
        // millimetres. objects() walks this part.
        ASSERT_EQ(UF_PART_new(path("prim.prt").c_str(), UF_PART_METRIC, &part_), 0);
    }

    void TearDown() override
    {
        // The lists are dropped before the base tears down, while the session that made them is
        // still as the test left it.
        forget_lists();
        Converter_Test::TearDown();
        reset_ps_attribute_types();
    }

    // A new slot of the cube's block (usage 'n'); its gco id.
    int add_slot(int type, void* entity)
    {
        GCO_Block& b = cube_.block;
        // Room is made before the slot is touched. The reference to the slot is taken from
        // gco_data only after a possible growth, so it points into the current array even if
        // growing moved it.
        if (b.num_ents >= b.max_ents) {
            EXPECT_EQ(expand_gco_block(&b, 16), 0);
        }
        // The old count is the index of the new slot and also its gco id, so ids run without gaps
        // in the order of the calls.
        const int id = b.num_ents++;
        GCO_Data& s = b.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', 'n');
        s.entity = entity;
        s.he_id = id;
        s.tg_id = GCO_ID_NONE;
        return id;
    }

    // Wraps a kind-specific record in a primitive of the given kind and stores it in the cube's
    // block. A null record gives a primitive without data, which some tests want. Kinds that name
    // a solid by id do not come through here; their tests fill prim.solid_id themselves.
    int add_psol(int kind, void* prim = nullptr)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = prim;
        return add_slot(GCO_PSOL, psol);
    }

    int add_line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        // Six numbers for two points of x, y and z, hence the point count of 2 below.
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        return add_slot(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END));
    }

    // A pipe of radius r along the curve.
    int add_pipe(int curve, double r)
    {
        GCO_Ppipe* p = create_ppipe(GCO_MODE_EMPTY);
        // The count has to match the length of curve_ids, which holds a single id here.
        p->num_curves = 1;
        p->curve_ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
        p->curve_ids[0] = curve;
        p->outer_radius = r;
        return add_psol(PSOL_PIPE, p);
    }

    // The triangle (0,0,0), (4,0,0), (0,4,0) under the apex (1,1,6): volume 8 * 6 / 3 = 16.
    int add_pyramid()
    {
        // The sides run head to tail and the third returns to the first corner, so the contour
        // closes. Elements of a braced list are evaluated left to right, so the three lines get
        // rising ids in contour order.
        const int32_t ids[3] = {add_line(0, 0, 0, 4, 0, 0), add_line(4, 0, 0, 0, 4, 0),
                                add_line(0, 4, 0, 0, 0, 0)};
        GCO_Feature_Info fi{};
        // Only the apex's z of 6 counts for the volume, as the base lies in z = 0. Its x and y
        // make the pyramid lean without changing the 16.
        const Vec3 apex{1, 1, 6};
        const Plane_Frame base{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        return add_psol(PSOL_PYRAMID, create_prmd(GCO_FEATURE_FULL, &fi, 3, ids, &apex, &base));
    }

    // A sphere (centre p1, radius r), cylinder (axis p1 to p2, radius r) or cone (radius 0 at p1,
    // r at p2) primitive.
    int add_prot(int kind, const Vec3& p1, const Vec3& p2, double r)
    {
        // A temporary: it is freed once create_prot has used it and does not go into the
        // primitive's slot.
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        char text[32];
        // A dimension is passed both as a number and as text. Sixteen significant digits keep the
        // two in step, and %g drops trailing zeros, so 5.0 becomes "5".
        std::snprintf(text, sizeof text, "%.16g", r);
        Vec3 axis{};
        // The height is the distance between the points: (100,0,0) to (100,0,10) gives 10.
        // Coincident points give 0, which the failing cylinder test relies on.
        vec_sub(p2, p1, &axis);
        char height[32];
        std::snprintf(height, sizeof height, "%.16g", vec_length(axis));
        GCO_Prot* prot =
            create_prot(GCO_FEATURE_FULL, fi, &p1, &p2, Feature_Value{0.0, "0"},
                        Feature_Value{r, text}, Feature_Value{vec_length(axis), height});
        free_feature_info(&fi);
        return add_psol(kind, prot);
    }

    // The parallelepiped at the origin along x, y and z with edges 10, 20 and 30.
    int add_ppipd(const Vec3& x, const Vec3& y, const Vec3& z)
    {
        // Numbers and texts go in pairs, index by index along x, y and z, so a changed edge needs
        // both changed.
        const double lengths[3] = {10, 20, 30};
        const char* texts[3] = {"10", "20", "30"};
        const Vec3 origin{0, 0, 0};
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Ppipd* p = create_ppipd(GCO_FEATURE_FULL, fi, &origin, &x, &y, &z, lengths, texts,
                                    Feature_Value{0.0, "0.0"});
        free_feature_info(&fi);
        return add_psol(PSOL_BOX, p);
    }

    // The operand's feature lists dropped, as the solid writer does between solids.
    void forget_lists()
    {
        // Taken by reference so that the delete call gets the address of the record's own pointer.
        // Null entries are skipped, so this can run on a record in which nothing was listed.
        for (uf_list_p_t& list : record_.feature_lists)
            if (list != nullptr) UF_MODL_delete_list(&list);
    }

    int listed(int operand)
    {
        // Minus one is no valid count, so a query that leaves it alone cannot pass for an empty
        // list.
        int n = -1;
        // An operand without a list counts as 0. The tests that must tell "no list" from "empty
        // list" look at the pointer itself.
        if (record_.feature_lists[operand] == nullptr) return 0;
        EXPECT_EQ(UF_MODL_ask_list_count(record_.feature_lists[operand], &n), 0);
        return n;
    }

    // Writes a primitive of the cube's block. The text in label_before lets a test see whether the
    // writer replaced the label or left it as it was.
    Written write(int id, int operand = 0, const char* label_before = "")
    {
        return write_in(cube_.block, id, operand, label_before);
    }

    // The primitive id of the model, as operand `operand` of the record.
    Written write_in(GCO_Block& model, int id, int operand = 0, const char* label_before = "")
    {
        // The operand number picks the slot the writer reads the id from and also the feature list
        // it fills, so a test on operand 1 can check that list 0 stays null.
        record_.operands[operand] = id;
        Written w;
        // The name is seeded with a text so that an empty feature_name afterwards proves the
        // writer cleared it, not that it was empty from the start.
        char label[CSG_LABEL_SIZE], name[CSG_FEATURE_NAME_SIZE] = "not cleared";
        std::snprintf(label, sizeof label, "%s", label_before);
        // With -1 the copying loop below does nothing if the writer never sets the count.
        int count = -1;
        tag_t* tags = nullptr;
        // A local copy, as the writer takes the number of entities by pointer.
        int entity_count = model.num_ents;
        w.text = messages([&] {
            w.status = wr_primitive_ug(model.gco_data, &entity_count, &record_, operand, label,
                                       name, &count, &tags);
        });
        // The tags are copied before the array goes. The caller owns that array and releases it
        // with free, which also accepts the null left when there are no bodies.
        for (int i = 0; i < count; ++i) w.bodies.push_back(tags[i]);
        std::free(tags);
        w.label = label;
        w.feature_name = name;
        return w;
    }

    // Live objects of the work part of the type (solid bodies only for UF_solid_type).
    std::vector<tag_t> objects(int type)
    {
        std::vector<tag_t> found;
        // The cycle starts from NULL_TAG, goes on from the object last returned and ends when it
        // gives NULL_TAG again. Resetting the variable inside the loop would start it over.
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &object) == 0 && object != NULL_TAG) {
            // NX files faces and edges under UF_solid_type too, so for solids the subtype decides.
            // Without it a single cube would yield more than one entry.
            int t = 0, subtype = 0;
            if (UF_OBJ_ask_type_and_subtype(object, &t, &subtype) == 0 &&
                (type != UF_solid_type || subtype == UF_solid_body_subtype))
                found.push_back(object);
        }
        return found;
    }

    static double volume_mm3(tag_t body)
    {
        // The properties are asked for in metres, so the volume is in cubic metres and 1e9 turns
        // it into cubic millimetres: the 10 cube gives 1e-6, hence 1000.
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[11] = {0.99};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9;
    }

    static int colour_of(tag_t object)
    {
        UF_OBJ_disp_props_t props{};
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.color;
    }

    // Owner of the block that add_slot() extends. Its own solid serves as the input of the closed,
    // volume and isolated solid tests.
    closed_breps::Brep_Model cube_;
    // The part that objects() searches for what a write left behind.
    tag_t part_ = NULL_TAG;
    // Carries the operand ids in and the feature lists out. write() fills only the operand it is
    // asked to write.
    Csg_Operation_Record record_;
};

// ---- kinds that build nothing, and kinds that are not supported

TEST_F(Primitive_Writer_Test, FormFeatureKindsSucceedWithNothingBuilt)
{
    // The label expected for a kind is the one visible trace of its route, since nothing is built
    // and no message is given.
    const struct {
        int kind;
        const char* label;
    } cases[] = {
        {PSOL_HOLE, "Primitive Hole"},       {PSOL_SLOT, "Primitive Slot"},
        {PSOL_GROOVE, "Primitive Groove"},   {PSOL_POCKET, "Primitive Pocket"},
        {PSOL_BOSS, "Primitive Boss"},       {PSOL_PAD, "Primitive Pad"},
        {PSOL_USER, "Primitive User"},       {PSOL_FILLET, "Primitive Fillet"},
        {PSOL_DRAFT, "Primitive Draft"},     {PSOL_CHAMFER, "Primitive Chamfer"},
        {PSOL_SHELL, "Primitive Shell"},     {PSOL_VAR_FILLET, "Primitive Variable Fillet"},
        {PSOL_THICK, "Primitive Thickness"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The hole gets an empty record and the other kinds none, so success here must not depend
        // on data being present.
        void* record = c.kind == PSOL_HOLE ? create_phole(GCO_MODE_EMPTY) : nullptr;
        // Operand 1 and the label "before" are passed so that the checks show the label replaced
        // and no list begun on that operand.
        const Written w = write(add_psol(c.kind, record), 1, "before");
        EXPECT_EQ(w.status, 0) << w.text;
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_EQ(w.label, c.label);
        EXPECT_EQ(w.feature_name, "");
        EXPECT_EQ(record_.feature_lists[1], nullptr);
        EXPECT_EQ(w.text, "");
    }
    // Checked after the loop on the whole part: neither a body nor a feature may remain from any
    // of the kinds above.
    EXPECT_TRUE(objects(UF_solid_type).empty());
    EXPECT_TRUE(objects(UF_feature_type).empty());
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Primitive_Writer_Test, UnsupportedKindsFailNamingTheKindAndKeepTheLabel)
{
    // The int{...} wrappers give the elements one common type, which a loop over a braced list
    // needs when enumerators and plain numbers are mixed.
    for (int kind :
         {int{PSOL_PLANE}, int{PSOL_INSTANCE}, int{PSOL_TRANSFORM}, 32, int{PSOL_NONE}, -1}) {
        SCOPED_TRACE(kind);
        // A failure sets the run's write status to 1 and later successes do not clear it, so it is
        // reset for each kind to prove that this very write raised it.
        run_status.write_status = 0;
        const Written w = write(add_psol(kind), 0, "before");
        EXPECT_EQ(w.status, -1);
        // The order is part of the check: first the cause, then the general line with which the
        // writer ends a failed write.
        EXPECT_EQ(w.text, "ERROR : unsupported primitive " + std::to_string(kind) +
                              "\nERROR : Primitive solid entity write failed\n");
        EXPECT_EQ(w.label, "before");
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_EQ(run_status.write_status, 1);
    }
}

TEST_F(Primitive_Writer_Test, AnOperandThatIsNoPrimitiveFails)
{
    // A real slot of the block, but a string and not a primitive, so the id is in range and only
    // the type is wrong.
    const int line = add_line(0, 0, 0, 1, 0, 0);
    const struct {
        const char* what;
        int id, operand;
        // Null stands for the message that contains the line's id, which is known only at run time
        // and is put together in the loop.
        const char* message;
    } cases[] = {
        {"a string", line, 0, nullptr},
        {"no operand", 0, 1, "ERROR : gco id 0 is not a primitive solid\n"},
        {"beyond the block", 99, 0, "ERROR : gco id 99 is not a primitive solid\n"},
        {"operand 2", line, 2, "ERROR : primitive operand 2 is neither 0 nor 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run_status.write_status = 0;
        // A record of its own for the case, with both operands naming the same id. In the "operand
        // 2" case that id is the string, yet the message is about the operand, so the operand
        // number is checked before the id is looked up.
        Csg_Operation_Record record;
        record.operands[0] = record.operands[1] = c.id;
        // The writer is called directly and not through write(), which would first store the id at
        // operands[2] in the last case. It also leaves count and tags visible as the writer set
        // them.
        char label[CSG_LABEL_SIZE] = "", name[CSG_FEATURE_NAME_SIZE] = "";
        // Starting at -1 shows that a failed write sets the count to 0 itself.
        int count = -1, entity_count = cube_.block.num_ents;
        tag_t* tags = nullptr;
        int status = 0;
        const std::string text = messages([&] {
            status = wr_primitive_ug(cube_.slots(), &entity_count, &record, c.operand, label, name,
                                     &count, &tags);
        });
        EXPECT_EQ(status, -1);
        const std::string first = c.message != nullptr ? c.message
                                                       : "ERROR : gco id " + std::to_string(line) +
                                                             " is not a primitive solid\n";
        EXPECT_EQ(text, first + "ERROR : Primitive solid entity write failed\n");
        EXPECT_EQ(count, 0);
        EXPECT_EQ(tags, nullptr);
        EXPECT_EQ(run_status.write_status, 1);
    }
}

TEST_F(Primitive_Writer_Test, MissingArgumentsFailWithoutTouchingAnything)
{
    // A hole is a primitive that would succeed, so the failures below come from the missing
    // pointer alone.
    const int prim = add_psol(PSOL_HOLE, create_phole(GCO_MODE_EMPTY));
    record_.operands[0] = prim;
    char label[CSG_LABEL_SIZE] = "", name[CSG_FEATURE_NAME_SIZE] = "";
    int count = 0, entity_count = cube_.block.num_ents;
    tag_t* tags = nullptr;
    const std::string text = messages([&] {
        // The four calls leave out one pointer at a time: the slots, the entity count, the record
        // and the body count. The others stay valid.
        EXPECT_EQ(wr_primitive_ug(nullptr, &entity_count, &record_, 0, label, name, &count, &tags),
                  -1);
        EXPECT_EQ(wr_primitive_ug(cube_.slots(), nullptr, &record_, 0, label, name, &count, &tags),
                  -1);
        EXPECT_EQ(
            wr_primitive_ug(cube_.slots(), &entity_count, nullptr, 0, label, name, &count, &tags),
            -1);
        EXPECT_EQ(
            wr_primitive_ug(cube_.slots(), &entity_count, &record_, 0, label, name, nullptr, &tags),
            -1);
    });
    // One general message for each of the four calls; a call that returned early in silence would
    // make this 3.
    EXPECT_EQ(occurrences(text, "ERROR : Primitive solid entity write failed\n"), 4);
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Primitive_Writer_Test, TheSketchConversionsAreTriedForSpheresBlocksCylindersAndCones)
{
    // Their labels, which stand when a conversion succeeds.
    const struct {
        int kind;
        const char* label;
    } cases[] = {
        {PSOL_SPHERE, "Primitive Rotational Sweep"},
        {PSOL_BOX, "Primitive Linear Sweep"},
        {PSOL_CYLINDER, "Primitive Linear Sweep"},
        {PSOL_CONE, "Primitive Rotational Sweep"},
    };
    for (const auto& c : cases) {
        // Only the table is read here, nothing is written. The route tests further down run the
        // conversions.
        const Primitive_Row& row = primitive_row(c.kind);
        EXPECT_NE(row.conversion, nullptr) << c.kind;
        EXPECT_STREQ(row.conversion_label, c.label);
    }
    // The loop goes one past PSOL_LAST_TYPE on purpose: a lookup beyond the last kind must still
    // return a row, one without a conversion.
    for (int kind = PSOL_TORUS; kind <= PSOL_LAST_TYPE + 1; ++kind)
        EXPECT_EQ(primitive_row(kind).conversion, nullptr) << kind;
}

// ---- routes not built yet, and routes whose data is missing

TEST_F(Primitive_Writer_Test, AFailedRouteFailsTheWriteWithTheLabelOfWhatRan)
{
    // Empty or dangling records that get as far as a creator and fail there. The label is then
    // that of the route that ran, unlike for an unsupported kind, where the old label stays.
    const struct {
        int kind;
        const char* label;
    } cases[] = {
        {PSOL_VASE, "Primitive Rotational Sweep"},
        {PSOL_PRISM, "Primitive Linear Sweep"},
        {PSOL_SWEEP, "Primitive Sweep along a guide"},
        {PSOL_CLOSE, "Primitive Closed"},    // names nothing the kernel can close
        {PSOL_PROJECT, "Primitive Project"}, // nor project
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        run_status.write_status = 0;
        void* record = nullptr;
        if (c.kind == PSOL_VASE) record = create_prswp(GCO_MODE_EMPTY);
        if (c.kind == PSOL_PRISM) record = create_plswp(GCO_MODE_EMPTY);
        if (c.kind == PSOL_CLOSE) {
            GCO_Pclos* p = create_pclos(GCO_MODE_EMPTY);
            // An id far past the slots of the cube's block, so the reference leads to nothing. The
            // projection below uses the same id.
            p->ref_id = 4000;
            record = p;
        }
        // A zeroed record: it is present, so the write gets past the check for missing data and
        // fails in the sweep itself.
        if (c.kind == PSOL_SWEEP) record = std::calloc(1, sizeof(GCO_Pswgd));
        if (c.kind == PSOL_PROJECT) {
            GCO_Pproj* p = create_pproj(GCO_MODE_EMPTY);
            p->ref_id = 4000;
            record = p;
        }
        const Written w = write(add_psol(c.kind, record));
        // Only "not 0" is asked for, as the status comes from the route and need not be the same
        // for the five kinds.
        EXPECT_NE(w.status, 0);
        EXPECT_EQ(w.label, c.label);
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_TRUE(has(w.text, "ERROR : Primitive solid entity write failed\n")) << w.text;
        EXPECT_EQ(run_status.write_status, 1);
    }
    EXPECT_TRUE(objects(UF_solid_type).empty());
}

TEST_F(Primitive_Writer_Test, APrimitiveWithoutItsRecordFailsBeforeItsCreator)
{
    // No record is passed, so the pointer is null. The exact text below holds just the two lines,
    // which shows that no tube or kernel call had the chance to report anything.
    const int id = add_psol(PSOL_PIPE);
    const Written w = write(id);
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.text, "ERROR : primitive " + std::to_string(id) +
                          " of kind 7 has no data\nERROR : Primitive solid entity write failed\n");
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Primitive_Writer_Test, AnOffsetWhoseThickenFailsIsRetriedThroughTheKernel)
{
    // Its base is no face or surface: the kernel's offset fails too.
    GCO_Pofst* offset = create_pofst(GCO_MODE_EMPTY);
    // As this id leads nowhere, both the thicken and the retry have to give up. The retry message
    // and the final error together show that both were tried.
    offset->ref_id = 4000;
    offset->offset1 = 2;
    const Written w = write(add_psol(PSOL_OFFSET, offset));
    EXPECT_NE(w.status, 0);
    EXPECT_TRUE(has(w.text, "INFO : Retrying using Parasolid")) << w.text;
    EXPECT_TRUE(has(w.text, "ERROR : Primitive solid entity write failed\n")) << w.text;
    EXPECT_EQ(w.label, "Primitive Offset");
}

// ---- kernel bodies

TEST_F(Primitive_Writer_Test, APipeWhoseTubeFailsIsOneKernelBodyInANewPartition)
{
    // The part after @ says which calls fail: "1+" means from the first one on, so the second pipe
    // of this test loses its tube as well. Other tests use "@1", which hits the first call only.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_tube=ifail:947005@1+"), 0);
    // Cleared just before the write, so that the counts below belong to this pipe alone.
    nx_journal_clear();
    // Radius 5 over a length of 100 gives pi * 25 * 100, about 7854.
    const Written w = write(add_pipe(add_line(0, 0, 0, 0, 0, 100), 5));
    ASSERT_EQ(w.status, 0) << w.text;
    EXPECT_EQ(w.label, "Primitive Pipe");
    ASSERT_EQ(w.bodies.size(), 1u);
    // The part holds exactly the body that was returned, so the failed tube left no solid behind.
    EXPECT_EQ(objects(UF_solid_type), w.bodies);
    EXPECT_NEAR(volume_mm3(w.bodies[0]), kPi * 25 * 100, 1e-2);
    EXPECT_EQ(record_.feature_lists[0], nullptr) << "a body is no feature";
    EXPECT_EQ(w.feature_name, "");
    const std::string journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "UF_PS_create_partition"), 1) << journal;
    EXPECT_EQ(occurrences(journal, "UF_PS_set_current_partition"), 1);
    // The partition must be current before the body is handed to NX. The position of the names in
    // the journal gives the order of the calls.
    EXPECT_LT(journal.find("UF_PS_set_current_partition"),
              journal.find("UF_PS_create_obj_from_ps_tag"));
    // A second pipe gets a partition of its own.
    nx_journal_clear();
    // Placed 50 away from the first pipe, whose radius is 5, so the two do not touch. The injected
    // fault is still in force.
    const Written second = write(add_pipe(add_line(50, 0, 0, 50, 0, 10), 1));
    ASSERT_EQ(second.status, 0) << second.text;
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_PS_create_partition"), 1);
    EXPECT_EQ(objects(UF_solid_type).size(), 2u);
    // The status of the write is 0, yet the run's write status is 1: a fallback that works does
    // not wipe out the failure reported on the way.
    EXPECT_EQ(run_status.write_status, 1) << "the failed tube is reported";
}

TEST_F(Primitive_Writer_Test, APartitionNXRefusesFailsThePrimitiveBeforeTheKernelBuilds)
{
    // Making the partition and making it current are separate calls. If either is refused the
    // write has to stop.
    for (const char* call : {"UF_PS_create_partition", "UF_PS_set_current_partition"}) {
        SCOPED_TRACE(call);
        // Without this reset the second pass would find the 1 left by the first and prove nothing.
        run_status.write_status = 0;
        // The tube fails, so the kernel's pipe is built.
        ASSERT_EQ(nx_inject_faults((std::string("UF_MODL_create_tube=ifail:947005@1;") + call +
                                    "=ifail:" + std::to_string(NX_status_bad_partition) + "@1")
                                       .c_str()),
                  0);
        nx_journal_clear();
        const Written w = write(add_pipe(add_line(0, 0, 0, 0, 0, 10), 1));
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(has(w.text, "ERROR : Failure to ")) << w.text;
        EXPECT_TRUE(has(w.text, "ERROR : Primitive solid entity write failed\n")) << w.text;
        // The journal shows that the write stopped at the partition: no kernel body was offered to
        // NX.
        EXPECT_FALSE(has(nx_journal_text(), "UF_PS_create_obj_from_ps_tag"));
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_EQ(run_status.write_status, 1);
    }
    EXPECT_TRUE(objects(UF_solid_type).empty());
}

TEST_F(Primitive_Writer_Test, AClosedBrepSolidIsItsKernelBody)
{
    // The record points at the cube's own solid, so the expected volume is 10 * 10 * 10 = 1000.
    const Written w =
        write(add_psol(PSOL_CLOSE, create_pclos(GCO_MODE_EMPTY, nullptr, cube_.solid_id)));
    ASSERT_EQ(w.status, 0) << w.text;
    EXPECT_EQ(w.label, "Primitive Closed");
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_NEAR(volume_mm3(w.bodies[0]), 1000, 1e-6);
}

TEST_F(Primitive_Writer_Test, AProjectionIsItsKernelBody)
{
    // The 10 x 20 rectangle at height 10 projected straight down onto the ground: a box.
    projection_test::Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    // The face must be built first, because the primitive added next refers to it as m.face.
    m.build({projection_test::rectangle(10)});
    m.add_primitive(m.face, {0, 0, -1}, projection_test::kGround);
    // This model has a block of its own, so write_in() is used. The record and the NX part are
    // still those of the fixture.
    const Written w = write_in(*m.model.block(), m.prim);
    ASSERT_EQ(w.status, 0) << w.text;
    EXPECT_EQ(w.label, "Primitive Project");
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_NEAR(volume_mm3(w.bodies[0]), 10 * 20 * 10, 1e-6);
}

TEST_F(Primitive_Writer_Test, AnOffsetWhoseThickenFailsIsTheKernelsOffset)
{
    // The flat 10 x 10 patch offset from 1 to 2: a slab of volume 100.
    Slot_Block model;
    // The patch lives in a separate block, and its id is what the offset record refers to.
    const int surface = model.add(GCO_PSURFACE, offset_test::flat_patch());
    GCO_Pofst* offset = create_pofst(GCO_MODE_EMPTY);
    offset->ref_id = surface;
    // The slab lies between the two offsets, so it is 2 - 1 = 1 thick, and 10 * 10 * 1 = 100.
    offset->offset1 = 1;
    offset->offset2 = 2;
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
    psol->prim.pofst = offset;
    const Written w = write_in(*model.block(), model.add(GCO_PSOL, psol));
    ASSERT_EQ(w.status, 0) << w.text;
    // No fault is injected here: the retry message shows that the thicken gave up on this patch by
    // itself and the body came from the kernel.
    EXPECT_TRUE(has(w.text, "INFO : Retrying using Parasolid")) << w.text;
    EXPECT_EQ(w.label, "Primitive Offset");
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_NEAR(volume_mm3(w.bodies[0]), 100, 1e-3);
}

TEST_F(Primitive_Writer_Test, AKernelBodyNXRefusesFailsThePrimitive)
{
    // Two faults in one string, separated by a semicolon. The first pushes the pipe onto the
    // kernel route and the second makes NX refuse the body that the kernel has built by then.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_tube=ifail:947005@1;"
                               "UF_PS_create_obj_from_ps_tag=ifail:947025@1"),
              0);
    const Written w = write(add_pipe(add_line(0, 0, 0, 0, 0, 10), 1));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.text, "ERROR : Creating UG object from PS body - ")) << w.text;
    EXPECT_TRUE(has(w.text, "ERROR : Primitive solid entity write failed\n")) << w.text;
    // A refused body is reported neither in the returned array nor, as the next check shows, in
    // the part.
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_TRUE(objects(UF_solid_type).empty());
    EXPECT_EQ(run_status.write_status, 1);
}

// ---- colours

TEST_F(Primitive_Writer_Test, TheColourAttributeColoursEveryBodyWithATraceEach)
{
    // The diags column has two uses: it switches the trace and is also the number of trace lines
    // expected, 1 or 0.
    const struct {
        const char* what;
        int kind, value, diags, colour;
    } cases[] = {
        {"an NX colour, traced", NX_COLOUR_KIND_NX, 6, 1, 6},
        {"an NX colour, quiet", NX_COLOUR_KIND_NX, 6, 0, 6},
        {"an unknown kind maps to 2", 42, 6, 1, NX_COLOUR_UNKNOWN_KIND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nx_write_settings.feat_diags = c.diags;
        // Debug output is on in all three cases, so only feat_diags decides whether the trace
        // appears.
        progress_log.debug_on = 1;
        const int prim = add_pipe(add_line(20.0 * c.colour, 0, 0, 20.0 * c.colour, 0, 10), 1);
        // The attribute is put on the primitive, not on a body, and has to be there before the
        // write that reads it.
        ASSERT_EQ(add_colour_attribute(cube_.slots(), prim, c.kind, c.value), 0);
        const Written w = write(prim);
        ASSERT_EQ(w.status, 0) << w.text;
        ASSERT_EQ(w.bodies.size(), 1u);
        EXPECT_EQ(colour_of(w.bodies[0]), c.colour);
        // The trace names the final colour, so for the unknown kind it shows the colour mapped to
        // and not the 6 that was stored.
        const std::string trace = "<FEAT> : Colouring solid tag " + std::to_string(w.bodies[0]) +
                                  " colour code " + std::to_string(c.colour) + "\n";
        EXPECT_EQ(occurrences(w.text, trace), c.diags) << w.text;
    }
}

TEST_F(Primitive_Writer_Test, WithoutAColourAttributeTheBodyKeepsItsColour)
{
    // The trace is switched on so that its absence means that no colouring took place, not that it
    // was silenced.
    nx_write_settings.feat_diags = 1;
    progress_log.debug_on = 1;
    const int prim = add_pipe(add_line(0, 0, 0, 0, 0, 10), 1);
    const Written w = write(prim);
    ASSERT_EQ(w.bodies.size(), 1u);
    const int colour = colour_of(w.bodies[0]);
    EXPECT_FALSE(has(w.text, "<FEAT> : Colouring")) << w.text;
    UF_OBJ_disp_props_t props{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(w.bodies[0], &props), 0);
    EXPECT_EQ(props.color, colour);
}

// ---- volumes, isolated solids and the pyramid through the solid writer

TEST_F(Primitive_Writer_Test, AVolumeOrIsolatedSolidIsItsSolidWrittenWithItsUsageKept)
{
    for (int kind : {PSOL_VOLUME, PSOL_ISOL}) {
        SCOPED_TRACE(kind);
        GCO_Header* solid = cube_.block.gco_data[cube_.solid_id].header;
        // A usage other than the 'n' that add_slot() gives, so the check at the end can tell a
        // kept mark from one that was overwritten during the write.
        solid->usage = 'g';
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        // These kinds hold the id of a solid and not a pointer to a record, which is why
        // add_psol() is not used.
        psol->prim.solid_id = cube_.solid_id;
        const Written w = write(add_slot(GCO_PSOL, psol));
        ASSERT_EQ(w.status, 0) << w.text;
        EXPECT_EQ(w.label, kind == PSOL_VOLUME ? "Primitive Volume" : "Primitive Isolated Solid");
        ASSERT_EQ(w.bodies.size(), 1u);
        EXPECT_NEAR(volume_mm3(w.bodies[0]), 1000, 1e-6);
        EXPECT_EQ(solid->usage, 'g');
    }
}

TEST_F(Primitive_Writer_Test, AVolumeNamingNoSolidFails)
{
    // One id below the valid range and one beyond the cube's slots. Both have to be caught before
    // they are used as an index.
    for (int solid : {-3, 500}) {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
        psol->prim.solid_id = solid;
        const int id = add_slot(GCO_PSOL, psol);
        const Written w = write(id);
        EXPECT_EQ(w.status, -1);
        EXPECT_EQ(w.text, "ERROR : primitive " + std::to_string(id) + " names no solid (gco id " +
                              std::to_string(solid) +
                              ")\nERROR : Primitive solid entity write failed\n");
    }
}

TEST_F(Primitive_Writer_Test, APyramidIsABrepSolidOfItsOwn)
{
    const int prim = add_pyramid();
    // Counted after add_pyramid(), so its three lines and the primitive are already included and
    // only slots added by the write itself would show.
    const int slots_before = cube_.block.num_ents;
    const Written w = write(prim);
    ASSERT_EQ(w.status, 0) << w.text;
    EXPECT_EQ(w.label, "Primitive Pyramid");
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_NEAR(volume_mm3(w.bodies[0]), 16, 1e-6);
    // This message tells the kernel route from any other way of reaching the same volume.
    EXPECT_TRUE(has(w.text, "INFO : Pyramid solid successfully created via Parasolid\n"));
    EXPECT_EQ(cube_.block.num_ents, slots_before) << "the B-rep lives in a block of its own";
}

TEST_F(Primitive_Writer_Test, APyramidWhoseContourOrBrepFailsGivesNoBody)
{
    {
        // A pcurve base curve of two coincident points cannot be separated.
        const int prim = add_pyramid();
        GCO_Pcurve* pc = create_pcurve(GCO_MODE_EMPTY);
        // Two points of four numbers make the 8 doubles below. As calloc zeroes them, the points
        // coincide.
        pc->npoints = 2;
        pc->points = static_cast<double*>(std::calloc(8, sizeof(double))); // x, y, z, w each
        // Replaces the middle side, so the contour has good curves before and after the bad one.
        cube_.rec<GCO_Psol>(prim)->prim.pprmd->curve_ids[1] = add_slot(GCO_PCURVE, pc);
        // Copied after the last add_slot() call, so it is the slot as it stands in the current
        // array. The creator takes it by value and is called directly, so the text holds only its
        // own message without the general line.
        GCO_Data slot = cube_.block.gco_data[prim];
        // A start value other than NULL_TAG proves that the failing creator resets the tag.
        tag_t tag = 1;
        int status = 0;
        const std::string text = messages([&] {
            status = create_pyramid_solid_ug(slot, cube_.slots(), cube_.block.num_ents, &tag);
        });
        EXPECT_EQ(status, -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(text, "ERROR : in contour curves for pyramid primitive\n");
    }
    {
        // No base curves at all.
        const int prim = add_pyramid();
        // Only the count is zeroed and the ids stay, so it is the count that must be checked
        // before any curve is read.
        cube_.rec<GCO_Psol>(prim)->prim.pprmd->num_curves = 0;
        const Written w = write(prim);
        EXPECT_EQ(w.status, -1);
        EXPECT_EQ(w.text, "ERROR : pyramid primitive has no base contour\n"
                          "ERROR : Primitive solid entity write failed\n");
    }
    {
        // A base curve beyond the block: the B-rep is not made, and what was made of it freed.
        const int prim = add_pyramid();
        // The last of the three curves, so two sides have been accepted when the failure comes.
        cube_.rec<GCO_Psol>(prim)->prim.pprmd->curve_ids[2] = 4000;
        const Written w = write(prim);
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(has(w.text, "ERROR : building the B-rep of the pyramid primitive\n")) << w.text;
        EXPECT_EQ(w.label, "Primitive Pyramid");
    }
    // Covers the three failures above together: none of them may leave a solid in the part.
    EXPECT_TRUE(objects(UF_solid_type).empty());
}

// ---- the analytic creators

TEST_F(Primitive_Writer_Test, AnalyticKindsAreFeaturesListedOnTheirOperand)
{
    // The same four shapes twice, first through the direct creators and then with the sketch
    // conversions on. The volumes must agree between the two runs; only the label and the
    // feature's name tell which route ran. For radius 5 and height 10 the cylinder is 250 pi,
    // about 785.4, and the cone a third of it, about 261.8.
    const struct {
        const char* what;
        int smart_sketch;
        int kind;
        const char* label;
        const char* kind_word;
        double volume;
    } cases[] = {
        {"sphere r 5", 0, PSOL_SPHERE, "Primitive Sphere", "SPHERE", 4 * kPi * 125 / 3},
        {"cylinder r 5 h 10", 0, PSOL_CYLINDER, "Primitive Cylinder", "CYLINDER", kPi * 250},
        {"block 10 x 20 x 30", 0, PSOL_BOX, "Primitive Parallelepiped", "BLOCK", 6000},
        {"cone r 0 and 5, h 10", 0, PSOL_CONE, "Primitive Cone", "CONE", kPi * 250 / 3},
        // The sketch conversions: revolutions and extrusions of profile sketches. The cone of
        // base radius 0 has no profile plane: its direct creator takes over.
        {"sphere, smart_sketch", 1, PSOL_SPHERE, "Primitive Rotational Sweep", NX_REVOLUTION_NAME,
         4 * kPi * 125 / 3},
        {"cylinder, smart_sketch", 1, PSOL_CYLINDER, "Primitive Linear Sweep", NX_EXTRUSION_NAME,
         kPi * 250},
        {"block, smart_sketch", 1, PSOL_BOX, "Primitive Linear Sweep", NX_EXTRUSION_NAME, 6000},
        {"cone, smart_sketch", 1, PSOL_CONE, "Primitive Cone", "CONE", kPi * 250 / 3},
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nx_write_settings.smart_sketch = c.smart_sketch;
        // Lists persist in the record, so without this the count of 1 below would hold for the
        // first case only.
        forget_lists();
        // Moves each round shape 100 further along x, well clear of the one before, whose radius
        // is 5. The block is placed at the origin whenever it is made.
        x += 100;
        const int prim = c.kind == PSOL_BOX ? add_ppipd({1, 0, 0}, {0, 1, 0}, {0, 0, 1})
                                            : add_prot(c.kind, {x, 0, 0}, {x, 0, 10}, 5);
        const Written w = write(prim, 1, "before");
        ASSERT_EQ(w.status, 0) << w.text;
        EXPECT_EQ(w.label, c.label);
        ASSERT_EQ(w.bodies.size(), 1u);
        // The tolerance is relative, a millionth of the volume, as the volumes run from about 262
        // to 6000.
        EXPECT_NEAR(volume_mm3(w.bodies[0]), c.volume, 1e-6 * c.volume);
        EXPECT_EQ(listed(1), 1);
        EXPECT_EQ(record_.feature_lists[0], nullptr);
        // rfind with position 0 tests for a prefix. NX adds a number to the word, so the whole
        // name is not compared.
        EXPECT_EQ(w.feature_name.rfind(c.kind_word, 0), 0u) << w.feature_name;
    }
    // Holds for the cone with smart_sketch too: passing from the conversion to the direct creator
    // there is no write failure.
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Primitive_Writer_Test, ABlockOfNoThirdEdgeFallsBackFromItsExtrusionToTheBlockCreator)
{
    nx_write_settings.smart_sketch = 1;
    const int prim = add_ppipd({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // Only the stored number is zeroed, not the text "30" that was given for this edge. The zero
    // is what the conversion trips over.
    cube_.rec<GCO_Psol>(prim)->prim.ppipd->lengths[2] = 0; // lengths 10, 20, 0
    const Written w = write(prim);
    EXPECT_TRUE(has(w.text, "ERROR : in parallelepiped definition - zero dist\n")) << w.text;
    EXPECT_TRUE(has(w.text, "Error processing cylinder parms for extrude\n")) << w.text;
    // The block creator ran: its label and its block feature.
    EXPECT_EQ(w.label, "Primitive Parallelepiped");
    EXPECT_EQ(w.feature_name.rfind("BLOCK", 0), 0u) << w.feature_name << "\n" << w.text;
    // The conversion that was given up must not leave a sketch in the part.
    EXPECT_TRUE(objects(UF_sketch_type).empty());
}

TEST_F(Primitive_Writer_Test, ALeaningParallelepipedIsAKernelBodyWithNoFeatureList)
{
    // y 89.9 degrees from x: NX's block cannot lean, so the kernel builds it.
    const double a = 89.9 * kPi / 180;
    // The second direction is about (0.001745, 0.999998, 0), still of unit length, so the edge
    // remains 20 and only the angle changes the volume: 6000 * sin(89.9 degrees) is about
    // 5999.991. The tolerance of 1e-6 is fine enough to tell that from an upright block's 6000.
    const int prim = add_ppipd({1, 0, 0}, {std::cos(a), std::sin(a), 0}, {0, 0, 1});
    ASSERT_EQ(add_colour_attribute(cube_.slots(), prim, NX_COLOUR_KIND_NX, 6), 0);
    const Written w = write(prim);
    ASSERT_EQ(w.status, 0) << w.text;
    EXPECT_EQ(w.label, "Primitive Parallelepiped");
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_EQ(objects(UF_solid_type), w.bodies);
    EXPECT_NEAR(volume_mm3(w.bodies[0]), 6000 * std::sin(a), 1e-6);
    EXPECT_EQ(record_.feature_lists[0], nullptr);
    EXPECT_EQ(w.feature_name, "");
    // Colour reaches a body that came straight from the kernel just as it does the body of a
    // feature.
    EXPECT_EQ(colour_of(w.bodies[0]), 6);
    // The block feature that could not be used must not be left in the part.
    EXPECT_TRUE(objects(UF_feature_type).empty());
}

TEST_F(Primitive_Writer_Test, AFailedCreatorFailsTheWriteWithItsStatus)
{
    // A cylinder of no height.
    nx_write_settings.smart_sketch = 1;
    // Both points are the same, so the axis has length 0. With the conversion switched on it is
    // tried first, and the label expected below is that of the direct creator that ran after it.
    const Written w = write(add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 0}, 5));
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.label, "Primitive Cylinder");
    EXPECT_TRUE(has(w.text, "ERROR : Primitive solid entity write failed\n")) << w.text;
    EXPECT_EQ(record_.feature_lists[0], nullptr);
    EXPECT_EQ(run_status.write_status, 1);
}

// ---- the walk of results

class Primitive_Walk_Test : public Primitive_Writer_Test {
protected:
    // A block feature of the stand-in (a real body), corner at x.
    static tag_t block_feature(double x)
    {
        double corner[3] = {x, 0, 0};
        // The edge lengths are passed to NX as expression texts through non-const pointers, so
        // they are writable arrays and not string literals. The result is a 10 x 10 x 10 block;
        // corners 50 apart keep the blocks of a test separate.
        char a[] = "10", b[] = "10", c[] = "10";
        char* lengths[3] = {a, b, c};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        return feature;
    }
    // Asks NX for the body of a feature, the same question the walk asks. Calling it while a fault
    // on UF_MODL_ask_feat_body is pending would use that fault up.
    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // What one walk gave. There is no label, since the walk does not take one.
    struct Walked {
        int status = -99;
        std::vector<tag_t> bodies;
        std::string name, text;
    };
    // Hands tags straight to the collecting step without a primitive or a creator, so a test can
    // choose any mix and order of features, bodies and other objects.
    Walked walk(const std::vector<tag_t>& results, int colour, int operand = 0)
    {
        Walked w;
        // Empty at the start, so a name found afterwards was put there by the walk.
        char name[CSG_FEATURE_NAME_SIZE] = "";
        int count = -1;
        tag_t* tags = nullptr;
        w.text = messages([&] {
            w.status = collect_primitive_bodies_ug(results.data(), static_cast<int>(results.size()),
                                                   colour, &record_, operand, name, &count, &tags);
        });
        for (int i = 0; i < count; ++i) w.bodies.push_back(tags[i]);
        std::free(tags);
        w.name = name;
        return w;
    }
};

TEST_F(Primitive_Walk_Test, FeaturesBecomeTheirBodiesAndAreListedOnTheirOperand)
{
    // The trace is on so that the colourings can be counted at the end.
    nx_write_settings.feat_diags = 1;
    progress_log.debug_on = 1;
    // Two features are kept as features, while the third block is passed as its bare body. All
    // three have a solid, but only the first two belong in a list.
    const tag_t first = block_feature(0), second = block_feature(50);
    const tag_t loose = body_of(block_feature(100));
    const Walked w = walk({first, loose, second}, 6, 1);
    ASSERT_EQ(w.status, 0) << w.text;
    // Bodies come back in the order of the results, whichever of them were features.
    EXPECT_EQ(w.bodies, (std::vector<tag_t>{body_of(first), loose, body_of(second)}));
    EXPECT_EQ(listed(1), 2) << "the two features, not the body";
    EXPECT_EQ(record_.feature_lists[0], nullptr);
    char* last = nullptr;
    // NX allocates the name it returns, so the test has to release it with UF_free.
    ASSERT_EQ(UF_MODL_ask_feat_name(second, &last), 0);
    EXPECT_EQ(w.name, last) << "the last feature's name";
    UF_free(last);
    for (tag_t body : w.bodies) EXPECT_EQ(colour_of(body), 6);
    EXPECT_EQ(occurrences(w.text, "<FEAT> : Colouring solid tag "), 3) << w.text;
}

TEST_F(Primitive_Walk_Test, ABodyFirstStillListsTheFeaturesAfterIt)
{
    // The body stands first so that a list made only when the first result is a feature would be
    // found out.
    const tag_t loose = body_of(block_feature(0));
    const tag_t feature = block_feature(50);
    const Walked w = walk({loose, feature}, 0);
    ASSERT_EQ(w.status, 0) << w.text;
    EXPECT_EQ(w.bodies, (std::vector<tag_t>{loose, body_of(feature)}));
    EXPECT_EQ(listed(0), 1);
}

TEST_F(Primitive_Walk_Test, AnObjectNeitherFeatureNorSolidEndsTheWalk)
{
    const double at[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    // A point is a valid NX object, so the tag itself is good and only its type is wrong.
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    const tag_t feature = block_feature(0), after = block_feature(50);
    // The point stands in the middle: the feature before it must be kept and the one after it
    // never reached. This differs from a call that NX refuses, after which the walk goes on.
    const Walked w = walk({feature, point, after}, 0);
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.text, "ERROR : feature/solid tag " + std::to_string(point) + " is invalid\n");
    EXPECT_EQ(w.bodies, std::vector<tag_t>{body_of(feature)}) << "what came before stays";
    EXPECT_EQ(listed(0), 1);
}

TEST_F(Primitive_Walk_Test, AFailedCallIsReportedTheWalkGoesOnAndItsStatusStays)
{
    // The first body refuses its colour; the second takes it, but the failure is returned.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_color=ifail:947025@1"), 0);
    // The bodies are taken before the walk so that the expected tags do not depend on it.
    const tag_t a = body_of(block_feature(0)), b = body_of(block_feature(50));
    const Walked w = walk({a, b}, 6);
    // The second colouring succeeds, but its 0 must not replace the status of the first.
    EXPECT_EQ(w.status, 947025);
    EXPECT_TRUE(has(w.text, "ERROR : colouring solid - ")) << w.text;
    // A body that could not be coloured is still returned; the colour is not a condition for
    // keeping it.
    EXPECT_EQ(w.bodies, (std::vector<tag_t>{a, b}));
    EXPECT_EQ(colour_of(b), 6);
}

TEST_F(Primitive_Walk_Test, AFeatureCallNXRefusesIsReportedAndItsBodyLeftOut)
{
    // The same status for the four faults, so a single comparison in the loop serves them all.
    const std::string bad = std::to_string(NX_status_bad_partition);
    const struct {
        const char* what;
        std::string fault;
        const char* context;
        // The counts follow from what a failed call costs the first of two features. Without its
        // name nothing is lost: 2 and 2. If the list or the item fails it is not listed, but its
        // body stays: 2 and 1. If the body fails it is listed all the same: 1 and 2.
        int bodies, listed;
    } cases[] = {
        {"name", "UF_MODL_ask_feat_name=ifail:" + bad + "@1", "asking feature name", 2, 2},
        {"list", "UF_MODL_create_list=ifail:" + bad + "@1", "Failure to create feature list", 2, 1},
        {"item", "UF_MODL_put_list_item=ifail:" + bad + "@1", "Failure to add to feature list", 2,
         1},
        {"body", "UF_MODL_ask_feat_body=ifail:" + bad + "@1", "converting feature tag to solid tag",
         1, 2},
    };
    // A list NX would not make is made for the next feature.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists of the case before would otherwise add to the count, and an existing list
        // would keep UF_MODL_create_list from being called.
        forget_lists();
        // The blocks are made before the fault is set, so the first call that meets it is the
        // walk's call for the first feature.
        const tag_t first = block_feature(0), second = block_feature(50);
        ASSERT_EQ(nx_inject_faults(c.fault.c_str()), 0);
        const Walked w = walk({first, second}, 0);
        EXPECT_EQ(w.status, NX_status_bad_partition) << "a later success keeps the failure";
        EXPECT_TRUE(has(w.text, std::string("ERROR : ") + c.context + " - ")) << w.text;
        EXPECT_EQ(static_cast<int>(w.bodies.size()), c.bodies);
        // A failed body query must leave the entry out altogether and not put an empty tag in its
        // place.
        for (tag_t body : w.bodies) EXPECT_NE(body, NULL_TAG);
        EXPECT_EQ(listed(0), c.listed);
        EXPECT_FALSE(w.name.empty()) << "the second feature's name";
    }
}

TEST_F(Primitive_Walk_Test, AFeatureWithoutABodyIsLeftOut)
{
    const char kind[] = "DATUM_CSYS";
    // Only the kind is set. The feature made from it is a genuine feature without a solid.
    Nx_Feature_Spec spec;
    spec.kind = kind;
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &bare), 0);
    const tag_t feature = block_feature(0);
    const Walked w = walk({bare, feature}, 0);
    // The failure is returned although the block after it goes through, and the walk does not stop
    // here as it does at the point.
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.text, "ERROR : feature tag " + std::to_string(bare) + " has no solid body\n"))
        << w.text;
    EXPECT_EQ(w.bodies, std::vector<tag_t>{body_of(feature)});
    // The feature without a body is listed too: joining the list does not depend on having a
    // solid.
    EXPECT_EQ(listed(0), 2);
}

TEST_F(Primitive_Walk_Test, NoResultsGiveNoArray)
{
    // An empty set of results is a success, not an error, and it must not begin a list that would
    // then stay empty.
    const Walked w = walk({}, 6);
    EXPECT_EQ(w.status, 0);
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_EQ(w.text, "");
    EXPECT_EQ(record_.feature_lists[0], nullptr);
}

} // namespace
