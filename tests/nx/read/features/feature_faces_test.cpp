// Faces a feature owns read through the kernel: once (found again by their kernel tag of either
// sign), their edges shared from the base on, negated with a negative base; the objects and
// failures that read nothing; the face slot lookup; the mirror transform of a mirror set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nx/read/features/feature_faces.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_history.h"
#include "tests/nx/read/features/reference_fixture.h"

using reference_test::has;
using reference_test::Reference_Test;

namespace {

constexpr int UNTOUCHED = 77;
constexpr int READ_MODE_SENTINEL = 5;

class Feature_Face_Test : public Reference_Test {
protected:
    // get_feature_face_gco_id into the model; its log in *log when given.
    int read(quillon_test::Model& m, tag_t* face, int base, int* id, std::string* log = nullptr,
             int room = -1)
    {
        int result = 0, n = m.block.num_ents;
        const std::string text = messages([&] {
            result = get_feature_face_gco_id(face, m.slots(), &n,
                                             room < 0 ? m.block.max_ents : room, id, base);
        });
        m.block.num_ents = n;
        if (log != nullptr) *log = text;
        return result;
    }
    int read(tag_t face, int base, int* id, std::string* log = nullptr, int room = -1)
    {
        tag_t f = face;
        return read(m_, &f, base, id, log, room);
    }
    static std::vector<int> he_ids(quillon_test::Model& m, int from, int to)
    {
        std::vector<int> out;
        for (int id = from; id < to; ++id) out.push_back(m.slot(id).he_id);
        return out;
    }
};

// A planar face of the block reads as its plane, four edges with their curves, four vertices and
// the face (the face's kernel tag its he_id), every slot of usage 'g', lengths back in mm. Asked
// again, by either sign of its tag, it answers its slot on the read channel and adds nothing,
// whatever KWL_DEBUG says.
TEST_F(Feature_Face_Test, AFaceIsReadOnceAndFoundAgainByItsKernelTagOfEitherSign)
{
    const tag_t top = face_at(2, 20);
    const int first = next();
    int id = -1;
    std::string log;
    ASSERT_EQ(read(top, 0, &id, &log), 0) << log;
    EXPECT_EQ(next(), first + 14);
    EXPECT_EQ(kinds(first, next()),
              (std::map<int, int>{
                  {GCO_PCURVE, 4}, {GCO_PLANE, 1}, {GCO_VERTEX, 4}, {GCO_EDGE, 4}, {GCO_FACE, 1}}));
    ASSERT_EQ(type_of(id), GCO_FACE);
    const int ps = static_cast<int>(ps_tag(top));
    EXPECT_EQ(m_.slot(id).he_id, ps);
    expect_generator_usage(first, next());
    const auto* face = m_.record<GCO_Face>(id);
    ASSERT_EQ(type_of(face->surfid), GCO_PLANE);
    EXPECT_NEAR(m_.record<GCO_Plane>(face->surfid)->org.z, 20.0, 1e-9) << "metres back to mm";
    EXPECT_DOUBLE_EQ(scale_factor, 1000.0);
    const std::string pos = std::to_string(id);
    EXPECT_TRUE(has(log, "<FEAT> - face " + pos + " read into gco at pos " + pos + "\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - No of ents read via PS face processing = 14\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - surfid = " + std::to_string(face->surfid) +
                             ", *gco_face_id = " + pos + ", base = " + std::to_string(first) +
                             ", *ngco = " + std::to_string(next()) + "\n"))
        << log;

    nx_reader_environment.debug = false;
    const std::string found =
        "<FEAT> - face " + std::to_string(ps) + " already read into gco at pos " + pos + "\n";
    for (int sign : {1, -1}) {
        m_.slot(id).he_id = sign * ps;
        const int before = next();
        int again = UNTOUCHED;
        ASSERT_EQ(read(top, 0, &again, &log), 0) << log;
        EXPECT_EQ(again, id) << sign;
        EXPECT_EQ(next(), before) << sign;
        EXPECT_TRUE(has(log, found)) << log;
        EXPECT_FALSE(has(log, "Tag ")) << "traces only with KWL_DEBUG: " << log;
    }
}

// The base decides what a second face of the block shares with the first read before it: from
// the first face's slots on (base > 0) its common edge, that edge's curve and two vertices; from
// *num_ents on (base 0, base < 0) nothing. A negative base negates the he_ids of exactly the
// slots the read added, the first face's left as they were.
TEST_F(Feature_Face_Test, TheBaseDecidesWhatIsSharedAndANegativeOneNegatesTheAddedSlots)
{
    struct Case {
        const char* what;
        int base; // FIRST_FACE: the first face's first slot
        int added;
        bool negated;
    };
    constexpr int FIRST_FACE = 1; // slot 0 is someone else's
    const Case cases[] = {
        {"base > 0 shares the common edge", FIRST_FACE, 10, false},
        {"base 0 shares nothing", 0, 14, false},
        {"base < 0 shares nothing, negates", -1, 14, true},
    };
    const tag_t top = face_at(2, 20), front = face_at(1, 0);
    auto two_faces = [&](quillon_test::Model& m, int base, int* start) {
        m.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT));
        int id = -1;
        tag_t t = top, f = front;
        ASSERT_EQ(read(m, &t, 0, &id), 0);
        *start = m.block.num_ents;
        ASSERT_EQ(read(m, &f, base, &id), 0);
        ASSERT_EQ(f, front);
    };
    // The he_ids the second face's slots take as read.
    quillon_test::Model plain{reference_test::ROOM};
    int plain_start = 0;
    two_faces(plain, 0, &plain_start);
    const std::vector<int> as_read = he_ids(plain, plain_start, plain.block.num_ents);
    ASSERT_NE(std::count(as_read.begin(), as_read.end(), 0), 0) << "a slot of he_id 0 is added";
    for (const Case& c : cases) {
        quillon_test::Model m{reference_test::ROOM};
        int start = 0;
        two_faces(m, c.base, &start);
        EXPECT_EQ(m.block.num_ents - start, c.added) << c.what;
        EXPECT_EQ(he_ids(m, 0, start), he_ids(plain, 0, plain_start))
            << "earlier slots kept: " << c.what;
        if (c.added != 14) continue;
        std::vector<int> expected = as_read;
        if (c.negated)
            for (int& h : expected) h = h == 0 ? -1 : -h;
        EXPECT_EQ(he_ids(m, start, m.block.num_ents), expected) << c.what;
    }
}

// What reads nothing: an object that is no face, NX refusing the type or the kernel tag, a
// block without room for the face. Each says so whatever KWL_DEBUG says, leaves the face id
// and the read mode as they were; only the refusals answer NX's status.
TEST_F(Feature_Face_Test, WhatIsNoFaceOrCannotBeReadReadsNothing)
{
    nx_reader_environment.debug = false;
    const tag_t top = face_at(2, 20), edge = edges_[0], wire = line(0, 0, 0, 1, 0, 0);
    const std::string ps_top = std::to_string(ps_tag(top));
    struct Case {
        const char* what;
        tag_t object;
        const char* faults;
        int room; // -1 the block's
        int result;
        std::string line;
    } cases[] = {
        {"an edge", edge, "", -1, -1,
         "<FEAT> - ERROR - object " + std::to_string(edge) + " is not an face\n"},
        {"a line", wire, "", -1, -1,
         "<FEAT> - ERROR - object " + std::to_string(wire) + " is not an face\n"},
        {"no type", top, "UF_OBJ_ask_type_and_subtype=ifail:947002@1", -1, 947002,
         "Failure from UF_OBJ_ask_type_and_subtype"},
        {"no kernel tag", top, "UF_PS_ask_ps_tag_of_object=ifail:947002@1", -1, 947002,
         "<FEAT> - ERROR - getting ps tag for face " + std::to_string(top) + "\n"},
        {"a full block", top, "", next() + 13, -1,
         "<FEAT> - ERROR - reading face " + ps_top + " via PS\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        ps_read_mode = READ_MODE_SENTINEL;
        const int before = next();
        int id = UNTOUCHED;
        std::string log;
        EXPECT_EQ(read(c.object, 0, &id, &log, c.room), c.result) << c.what;
        EXPECT_TRUE(has(log, c.line)) << c.what << ": " << log;
        EXPECT_EQ(id, UNTOUCHED) << c.what;
        EXPECT_EQ(next(), before) << c.what;
        EXPECT_EQ(ps_read_mode, READ_MODE_SENTINEL) << c.what;
        ASSERT_EQ(nx_inject_faults(""), 0);
    }
    ps_read_mode = READ_MODE_SENTINEL;
    int id = -1;
    ASSERT_EQ(read(top, 0, &id), 0);
    EXPECT_EQ(ps_read_mode, READ_MODE_SENTINEL) << "given back after a read";
}

// A face that is no longer alive is read as the alive successor NX gives, which the caller's
// tag then holds; without one it is not read (said whatever KWL_DEBUG says).
TEST_F(Feature_Face_Test, ADeadFaceIsReadAsItsAliveSuccessor)
{
    const tag_t top = face_at(2, 20), front = face_at(1, 0);
    cut_top_away();
    ASSERT_NE(UF_OBJ_ask_status(top), UF_OBJ_ALIVE);
    const std::string faults = "UF_MODL_ask_alive_face=answer:" + std::to_string(front) + "@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    tag_t face = top;
    int id = -1;
    std::string log;
    ASSERT_EQ(read(m_, &face, 0, &id, &log), 0) << log;
    EXPECT_EQ(face, front);
    EXPECT_EQ(m_.slot(id).he_id, static_cast<int>(ps_tag(front)));
    EXPECT_TRUE(has(log, "<FEAT> - new tag is '" + std::to_string(front) + "', status = 3\n"))
        << log;
    EXPECT_TRUE(has(log, "<FEAT> - Tag " + std::to_string(front) + " has status 3\n")) << log;

    nx_reader_environment.debug = false;
    const std::string itself = "UF_MODL_ask_alive_face=answer:" + std::to_string(top) + "@1";
    struct Case {
        const char* what;
        std::string faults;
        const char* line; // besides NOT ALIVE
    } cases[] = {
        {"no successor", "", ""},
        {"a successor not alive", itself, ""},
        {"NX refusing", "UF_MODL_ask_alive_face=ifail:947002@1",
         "ERROR : UF_MODL_ask_alive_face - "},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.faults.c_str()), 0);
        face = top;
        id = UNTOUCHED;
        const int before = next();
        EXPECT_EQ(read(m_, &face, 0, &id, &log), -1) << c.what;
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_EQ(face, top) << c.what;
        EXPECT_EQ(id, UNTOUCHED) << c.what;
        EXPECT_EQ(next(), before) << c.what;
        EXPECT_TRUE(has(log, "<FEAT> - ERROR - face " + std::to_string(top) + " is NOT ALIVE\n"))
            << c.what << ": " << log;
        EXPECT_TRUE(has(log, c.line)) << c.what << ": " << log;
    }
}

// Arguments that name no face, output or block in use read nothing and answer -1 (0 for the
// transform, which writes nothing then).
TEST_F(Feature_Face_Test, ArgumentsWithoutFaceOutputOrBlockReadNothing)
{
    tag_t face = face_at(2, 20);
    int id = UNTOUCHED, n = next();
    EXPECT_EQ(get_feature_face_gco_id(nullptr, m_.slots(), &n, capacity(), &id, 0), -1);
    EXPECT_EQ(get_feature_face_gco_id(&face, m_.slots(), &n, capacity(), nullptr, 0), -1);
    EXPECT_EQ(get_feature_face_gco_id(&face, nullptr, &n, capacity(), &id, 0), -1);
    EXPECT_EQ(get_feature_face_gco_id(&face, m_.slots(), nullptr, capacity(), &id, 0), -1);
    int past = capacity() + 1, below = -1;
    EXPECT_EQ(get_feature_face_gco_id(&face, m_.slots(), &past, capacity(), &id, 0), -1);
    EXPECT_EQ(get_feature_face_gco_id(&face, m_.slots(), &below, capacity(), &id, 0), -1);
    EXPECT_EQ(id, UNTOUCHED);
    EXPECT_EQ(n, next());
    EXPECT_EQ(get_mirror_set_transform(NULL_TAG, NULL_TAG, nullptr, nullptr, nullptr, nullptr), 0);
}

// A slot matches when it has a header, is a face and its he_id is the identifier or its
// negation; the first one within the count decides.
TEST(Find_Face_Slot_Test, TheFirstFaceSlotWithinTheCountCarryingTheIdentifierOrItsNegation)
{
    quillon_test::Model m{16};
    const struct {
        int type; // 0: no header
        int he_id;
    } slots[] = {{GCO_DETAIL, 7}, {GCO_FACE, 7}, {0, 9},        {GCO_EDGE, 9},
                 {GCO_FACE, -9},  {GCO_FACE, 9}, {GCO_FACE, 11}};
    for (const auto& s : slots) {
        const int id = m.add(s.type == 0 ? GCO_FACE : s.type, nullptr);
        if (s.type == 0) free_entity_header(&m.slot(id).header);
        m.slot(id).he_id = s.he_id;
    }
    const struct {
        int id, count, found;
        const char* what;
    } cases[] = {
        {7, 7, 1, "a detail of the same he_id is no face"},
        {-7, 7, 1, "the negation"},
        {9, 7, 4, "no header, an edge: passed over; the negated face first"},
        {-9, 7, 4, "a negated identifier finds the negated slot"},
        {11, 6, -1, "past the count"},
        {11, 7, 6, "within it"},
        {5, 7, -1, "none"},
        {7, 0, -1, "nothing to search"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_face_slot(c.id, m.slots(), c.count), c.found) << c.what;
    EXPECT_EQ(find_face_slot(7, nullptr, 7), -1);
}

class Mirror_Transform_Test : public Reference_Test {
protected:
    void SetUp() override
    {
        Reference_Test::SetUp();
        mirrored_ = feature("CYLINDER", body_);
        member_ = feature("CYLINDER", body_);
        ASSERT_EQ(nx_create_mirror_set(&mirrored_, 1, &member_, 1, &set_), 0);
        // The mirrored feature's primitive after a slot of another type with its tag and a
        // primitive of another feature.
        m_.add(GCO_FACE, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(mirrored_));
        m_.add(GCO_PSOL, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(member_));
        primitive_ = m_.add(GCO_PSOL, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(mirrored_));
        m_.add(GCO_PSOL, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(mirrored_));
    }

    tag_t datum_plane(double x, double y, double z, double nx, double ny, double nz)
    {
        const double origin[3] = {x, y, z}, normal[3] = {nx, ny, nz};
        tag_t plane = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(origin, normal, 10, &plane), 0);
        return plane;
    }
    tag_t feature_over(const char* kind, const std::vector<tag_t>& objects)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.objects = objects.data();
        spec.object_count = static_cast<int>(objects.size());
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0) << kind;
        return f;
    }

    struct Answer {
        Transform4x3 t;
        int gco_id = -1;
        std::string log;
    };
    Answer transform(int count = -1)
    {
        Answer a;
        for (auto& row : a.t.m)
            for (double& v : row) v = UNTOUCHED;
        int n = count < 0 ? next() : count;
        a.log = messages([&] {
            EXPECT_EQ(get_mirror_set_transform(set_, mirrored_, &a.t, &a.gco_id, m_.slots(), &n),
                      0);
        });
        return a;
    }
    static void expect_transform(const Transform4x3& t, const double (&expected)[4][3],
                                 const char* what)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(t.m[r][c], expected[r][c], 1e-12) << what << " " << r << "," << c;
    }
    static bool untouched(const Transform4x3& t)
    {
        for (const auto& row : t.m)
            for (double v : row)
                if (v != UNTOUCHED) return false;
        return true;
    }

    tag_t mirrored_ = NULL_TAG, member_ = NULL_TAG, set_ = NULL_TAG;
    int primitive_ = -1;
};

// The mirror in the set's plane: a DATUM_PLANE feature's plane, or a DATUM_CSYS feature's plane
// through the feature's point with the normal of the plane's matrix. The 3x3 part row by row,
// the translation 2 (n.o) n last, and the first feature primitive of the mirrored feature.
TEST_F(Mirror_Transform_Test, ThePlaneOfTheSetGivesTheMirrorAndThePrimitiveOfTheMirroredFeature)
{
    struct Case {
        const char* what;
        const char* kind;
        double origin[3], normal[3];
        double expected[4][3];
    } cases[] = {
        {"a datum plane z = 5",
         NX_FEATURE_DATUM_PLANE,
         {0, 0, 5},
         {0, 0, 1},
         {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 10}}},
        {"a datum CSYS plane x = 3",
         NX_FEATURE_DATUM_CSYS,
         {3, 7, 1},
         {2, 0, 0},
         {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {6, 0, 0}}},
    };
    for (const Case& c : cases) {
        const tag_t plane = datum_plane(c.origin[0], c.origin[1], c.origin[2], c.normal[0],
                                        c.normal[1], c.normal[2]);
        std::vector<tag_t> objects = {plane};
        if (c.kind == NX_FEATURE_DATUM_CSYS)
            objects.insert(objects.begin(), point(c.origin[0], c.origin[1], c.origin[2]));
        const tag_t f = feature_over(c.kind, objects);
        ASSERT_EQ(nx_set_mirror_set_plane(set_, plane), 0) << c.what;
        const Answer a = transform();
        expect_transform(a.t, c.expected, c.what);
        EXPECT_EQ(a.gco_id, primitive_) << c.what;
        EXPECT_TRUE(has(a.log, "<FEAT> - feature tag of plane is " + std::to_string(f) +
                                   ", type '" + c.kind + "'\n"))
            << a.log;
        EXPECT_TRUE(
            has(a.log, "<FEAT> - gco id of mirror parent = " + std::to_string(primitive_) + "\n"))
            << a.log;
    }
    const Answer a = transform();
    EXPECT_TRUE(has(a.log, "Mirror transform matrix = \n-1.000000 0.000000 0.000000 6.000000\n"
                           "0.000000 1.000000 0.000000 0.000000\n"
                           "0.000000 0.000000 1.000000 0.000000\n"
                           "0.000000 0.000000 0.000000 1.000000\n"))
        << a.log;
    Transform4x3 alone{};
    EXPECT_EQ(get_mirror_set_transform(set_, mirrored_, &alone, nullptr, m_.slots(), nullptr), 0);
    EXPECT_DOUBLE_EQ(alone.m[3][0], 6.0) << "the transform without a gco id asked";
    const Answer below = transform(primitive_);
    EXPECT_EQ(below.gco_id, -1) << "a primitive at *num_ents or past it is not looked at";
    EXPECT_FALSE(untouched(below.t));
}

// What gives no plane leaves both outputs as they were: a set without a plane, a plane whose
// feature is neither a datum plane nor a datum CSYS, a datum CSYS without a point, NX refusing
// the mirror.
TEST_F(Mirror_Transform_Test, WhatGivesNoPlaneLeavesBothOutputs)
{
    const Answer none = transform();
    EXPECT_TRUE(untouched(none.t));
    EXPECT_EQ(none.gco_id, -1);
    EXPECT_TRUE(has(none.log, "ERROR : UF_MODL_ask_plane_of_mirror_set - ")) << none.log;

    struct Case {
        const char* what;
        const char* kind;
        bool with_point;
        const char* faults;
    } cases[] = {
        {"a plane of another feature", "SKETCH", true, ""},
        {"a datum CSYS without a point", NX_FEATURE_DATUM_CSYS, false, ""},
        {"the mirror refused", NX_FEATURE_DATUM_PLANE, false, "UF_MTX4_mirror=ifail:947002@1"},
        {"no feature of the plane", NX_FEATURE_DATUM_PLANE, false,
         "UF_MODL_ask_object_feat=ifail:947002@1"},
        {"no feature type", NX_FEATURE_DATUM_PLANE, false, "UF_MODL_ask_feat_type=ifail:947002@1"},
        {"no datum plane parameters", NX_FEATURE_DATUM_PLANE, false,
         "UF_MODL_ask_datum_plane_parms=ifail:947002@1"},
        {"no point data", NX_FEATURE_DATUM_CSYS, true, "UF_CURVE_ask_point_data=ifail:947002@1"},
        {"no frame matrix", NX_FEATURE_DATUM_CSYS, true,
         "UF_CSYS_ask_matrix_of_object=ifail:947002@1"},
        {"no matrix values", NX_FEATURE_DATUM_CSYS, true,
         "UF_CSYS_ask_matrix_values=ifail:947002@1"},
    };
    for (const Case& c : cases) {
        const tag_t plane = datum_plane(0, 0, 5, 0, 0, 1);
        std::vector<tag_t> objects = {plane};
        if (c.with_point) objects.push_back(point(0, 0, 5));
        feature_over(c.kind, objects);
        ASSERT_EQ(nx_set_mirror_set_plane(set_, plane), 0) << c.what;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const Answer a = transform();
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_TRUE(untouched(a.t)) << c.what;
        EXPECT_EQ(a.gco_id, -1) << c.what;
    }
}

} // namespace
