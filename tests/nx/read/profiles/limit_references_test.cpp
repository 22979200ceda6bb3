// The faces and datum planes that bound a sweep: its TRIM_FACE references read in reference order
// (others passed over), a datum plane the kernel read cannot give found read before or read from
// its feature into a blanked plane slot, one slot always left for the primitive; the feature
// information's kinds (one 8, two 5 and 8); the lines on the debug channel or straight into the
// progress file, escaped in an XML one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/features/feature_faces.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/surface_records.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_datums.h"
#include "tests/nx/read/features/reference_fixture.h"

using reference_test::has;
using reference_test::Reference_Test;

namespace {

constexpr int LAYER = 9;
constexpr const char* TRIM = " Trim Face  f";
constexpr const char* PROFILE = "profile String Object ";
constexpr const char* OTHER_FACE = "Face_ref";

class Limit_References_Test : public Reference_Test {
protected:
    // A DATUM_PLANE feature holding a fixed datum plane at height z; the plane.
    tag_t datum_plane(double z, tag_t* feature = nullptr)
    {
        const double origin[3] = {0, 0, z}, normal[3] = {0, 0, 1};
        tag_t plane = NULL_TAG;
        const tag_t f = datum_plane_feature(origin, normal, &plane);
        if (feature != nullptr) *feature = f;
        return plane;
    }

    // The sweep feature with the references, read as the sweep readers read it.
    int read(const std::vector<tag_t>& parents, const std::vector<const char*>& texts,
             Limit_References* refs, Limit_Reference_Options options = {},
             std::string* log = nullptr, int room = -1)
    {
        const tag_t sweep = feature(NX_FEATURE_EXTRUSION, body_, parents, texts);
        int n = next(), result = 0;
        Sweep_Work w;
        w.read.feature = sweep;
        w.read.layer = LAYER;
        w.read.slots = m_.slots();
        w.read.capacity = room < 0 ? capacity() : room;
        w.read.num_ents = &n;
        const std::string text =
            messages([&] { result = read_limit_references(&w, options, refs); });
        m_.block.num_ents = n;
        if (log != nullptr) *log = text;
        return result;
    }

    const GCO_Plane* plane_at(int id) { return m_.record<GCO_Plane>(id); }
};

// Faces bound by TRIM_FACE references read in reference order into the front entries; a profile
// and another face reference are passed over but keep their (unfilled) entries.
TEST_F(Limit_References_Test, TrimFacesAreReadInReferenceOrderOthersPassedOver)
{
    const tag_t top = face_at(2, 20), bottom = face_at(2, 0), side = face_at(0, 0);
    const tag_t curve = line(0, 0, 0, 1, 0, 0);
    Limit_References refs;
    ASSERT_EQ(read({curve, top, side, bottom}, {PROFILE, TRIM, OTHER_FACE, TRIM}, &refs), 0);
    ASSERT_EQ(refs.ids.size(), 4u) << "one entry per reference";
    ASSERT_EQ(refs.found, 2);
    for (int k = 0; k < 2; ++k) {
        ASSERT_GT(refs.ids[k], 0);
        EXPECT_EQ(type_of(refs.ids[k]), GCO_FACE);
        EXPECT_EQ(refs.kinds[k], 1) << "what the face read reports";
    }
    EXPECT_LT(refs.ids[0], refs.ids[1]) << "the top face, the first trim reference, first";
    EXPECT_EQ(refs.ids[2], -1);
    EXPECT_EQ(refs.ids[3], -1);
    EXPECT_EQ(find_face_slot(static_cast<int>(ps_tag(top)), m_.slots(), next()), refs.ids[0]);
}

// No reference at all, or none of TRIM_FACE: nothing recorded, the feature information empty.
TEST_F(Limit_References_Test, NoTrimReferenceRecordsNothing)
{
    Limit_References refs;
    ASSERT_EQ(read({}, {}, &refs), 0);
    EXPECT_EQ(refs.found, 0);
    EXPECT_TRUE(refs.ids.empty());
    ASSERT_EQ(read({face_at(2, 20)}, {OTHER_FACE}, &refs), 0);
    EXPECT_EQ(refs.found, 0);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    ASSERT_EQ(fill_limit_feature_info(refs, fi), 0);
    EXPECT_EQ(fi->num_faces, 0);
    EXPECT_EQ(fi->face_ids, nullptr);
    free_feature_info(&fi);
}

// Two datum planes the kernel read cannot give (their plane query fails) and that no slot holds:
// each read from its DATUM_PLANE feature into a new plane slot, blanked, serving, on the sweep's
// layer, he_id the feature; kind 1 each, the lines written whatever KWL_DEBUG says.
TEST_F(Limit_References_Test, UnreadDatumPlanesBecomeBlankedPlaneSlots)
{
    nx_reader_environment.debug = false;
    tag_t f1 = NULL_TAG, f2 = NULL_TAG;
    const tag_t p1 = datum_plane(30, &f1), p2 = datum_plane(-5, &f2);
    ASSERT_EQ(nx_inject_faults("uf5375=ifail:947017@1+"), 0);
    const int first = next();
    Limit_References refs;
    std::string log;
    ASSERT_EQ(read({p1, p2}, {TRIM, TRIM}, &refs, {}, &log), 0);
    nx_clear_faults();
    ASSERT_EQ(refs.found, 2) << log;
    EXPECT_EQ(next(), first + 2);
    const tag_t features[2] = {f1, f2};
    const double heights[2] = {30, -5};
    for (int k = 0; k < 2; ++k) {
        const int id = refs.ids[k];
        EXPECT_EQ(id, first + k);
        EXPECT_EQ(refs.kinds[k], 1);
        const GCO_Data& s = m_.slot(id);
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_PLANE);
        EXPECT_EQ(s.header->visible, 'n');
        EXPECT_EQ(s.header->status, 'y');
        EXPECT_EQ(s.header->usage, 'g');
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->layer_number, LAYER);
        EXPECT_EQ(s.he_id, static_cast<int>(features[k]));
        EXPECT_NEAR(plane_at(id)->org.z, heights[k], 1e-9);
        EXPECT_TRUE(has(log, "<FEAT> -     processing plane_id (" +
                                 std::to_string(k == 0 ? p1 : p2) + ") into gco id " +
                                 std::to_string(id) + "\n"))
            << log;
    }
}

// A datum plane already read as a plane slot whose he_id is its tag is taken again, nothing new
// read; the search looks at the slots afresh for every reference.
TEST_F(Limit_References_Test, ADatumPlaneAlreadyReadIsReused)
{
    const tag_t plane = datum_plane(12);
    const double origin[3] = {0, 0, 12}, normal[3] = {0, 0, 1};
    void* record = nullptr;
    ASSERT_EQ(build_plane_record_ug(origin, normal, &record), 0);
    const int earlier = m_.add(GCO_PLANE, record, GCO_REALM_MODEL, 0, static_cast<int>(plane));
    // The kernel read gives up on the plane's type; the fallback's own query answers.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947005@1"), 0);
    const int first = next();
    Limit_References refs;
    std::string log;
    ASSERT_EQ(read({plane}, {TRIM}, &refs, {}, &log), 0);
    nx_clear_faults();
    ASSERT_EQ(refs.found, 1) << log;
    EXPECT_EQ(refs.ids[0], earlier);
    EXPECT_EQ(refs.kinds[0], 1);
    EXPECT_EQ(next(), first) << "nothing read";
    EXPECT_TRUE(has(log, "<FEAT> -     plane_id (" + std::to_string(plane) +
                             ") already read (gco id = " + std::to_string(earlier) + ")\n"))
        << log;
}

// With room only for the primitive no trim reference is read into its slot: the face and the
// datum plane both give nothing, the slot stays empty.
TEST_F(Limit_References_Test, TheLastSlotStaysForThePrimitive)
{
    const tag_t plane = datum_plane(3);
    ASSERT_EQ(nx_inject_faults("uf5375=ifail:947017@1+"), 0);
    const int first = next();
    Limit_References refs;
    std::string log;
    ASSERT_EQ(read({face_at(2, 20), plane}, {TRIM, TRIM}, &refs, {}, &log, first + 1), 0);
    nx_clear_faults();
    EXPECT_EQ(refs.found, 0) << log;
    EXPECT_EQ(next(), first);
    EXPECT_EQ(m_.slot(first).header, nullptr);
    EXPECT_TRUE(has(log, "no room for datum plane " + std::to_string(plane))) << log;
}

// A datum plane that cannot be had by any way: its type not given, no feature holding it, or
// its feature's parameters not given. Nothing recorded, no slot added.
TEST_F(Limit_References_Test, ADatumPlaneThatCannotBeReadRecordsNothing)
{
    const double origin[3] = {0, 0, 4}, normal[3] = {0, 0, 1};
    tag_t bare = NULL_TAG; // a datum plane no feature holds
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 25, &bare), 0);
    const tag_t held = datum_plane(4);
    struct Case {
        const char* what;
        tag_t plane;
        const char* faults;
        const char* said;
    };
    const Case cases[] = {
        {"no type", held, "uf5375=ifail:947017@1+;UF_OBJ_ask_type_and_subtype=ifail:947005@1+",
         "Failure from UF_OBJ_ask_type_and_subtype"},
        {"no feature", bare, "uf5375=ifail:947017@1+", nullptr},
        {"no parameters", held,
         "uf5375=ifail:947017@1+;UF_MODL_ask_datum_plane_parms=ifail:947014@1+",
         "UF_MODL_ask_datum_plane_parms"},
    };
    for (const Case& c : cases) {
        const int first = next();
        ASSERT_EQ(nx_inject_faults(c.faults), 0) << c.what;
        Limit_References refs;
        std::string log;
        ASSERT_EQ(read({c.plane}, {TRIM}, &refs, {}, &log), 0) << c.what;
        nx_clear_faults();
        EXPECT_EQ(refs.found, 0) << c.what << log;
        EXPECT_EQ(next(), first) << c.what;
        EXPECT_EQ(m_.slot(first).header, nullptr) << c.what;
        if (c.said != nullptr) {
            EXPECT_TRUE(has(log, c.said)) << c.what << log;
        }
    }
}

// The reference query failing: its status, nothing recorded; a missing work or record: -1.
TEST_F(Limit_References_Test, AFailedReferenceQueryGivesItsStatus)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_references_of_features=ifail:947014@1"), 0);
    Limit_References refs;
    refs.found = 3;
    std::string log;
    EXPECT_EQ(read({face_at(2, 20)}, {TRIM}, &refs, {}, &log), NX_status_not_found);
    nx_clear_faults();
    EXPECT_EQ(refs.found, 0);
    EXPECT_TRUE(refs.ids.empty());
    EXPECT_TRUE(has(log, "Failure to ask references_of_features")) << log;
    Sweep_Work w;
    EXPECT_EQ(read_limit_references(&w, {}, &refs), -1);
    EXPECT_EQ(read_limit_references(nullptr, {}, &refs), -1);
    EXPECT_EQ(read_limit_references(&w, {}, nullptr), -1);
}

// The extrude feature's form: every reference's type traced (a profile one too), the plane lines
// straight into the progress file (there without the debug channel), escaped in an XML file and
// byte for byte in a plain one. The sweep form writes them on the debug channel and does not
// trace the references it passes over.
TEST_F(Limit_References_Test, TheExtrudeFormWritesIntoTheProgressFileEscapedInXml)
{
    const tag_t curve = line(0, 0, 0, 1, 0, 0);
    const tag_t plane = datum_plane(7);
    const std::string processing = " -     processing plane_id (" + std::to_string(plane) + ")";
    const std::string curve_type = " - ref_parent " + std::to_string(curve) + " is of type";
    Limit_Reference_Options extrude;
    extrude.trace_every_reference = true;
    extrude.channel = Check_Channel::progress_file;
    progress_log.debug_on = 0; // the debug channel off: only raw lines reach the file
    Limit_References refs;
    std::string plain, xml, sweep;
    ASSERT_EQ(nx_inject_faults("uf5375=ifail:947017@1+"), 0);
    ASSERT_EQ(read({curve, plane}, {PROFILE, TRIM}, &refs, extrude, &plain), 0);
    EXPECT_EQ(refs.found, 1);
    EXPECT_TRUE(has(plain, "<FEAT>" + processing)) << plain;
    EXPECT_TRUE(has(plain, "<FEAT>" + curve_type)) << plain;
    progress_log.xml_mode = 1;
    ASSERT_EQ(read({curve, plane}, {PROFILE, TRIM}, &refs, extrude, &xml), 0);
    progress_log.xml_mode = 0;
    EXPECT_TRUE(has(xml, "&lt;FEAT&gt;" + processing)) << xml;
    EXPECT_FALSE(has(xml, "<FEAT>")) << xml;
    ASSERT_EQ(read({curve, plane}, {PROFILE, TRIM}, &refs, {}, &sweep), 0);
    EXPECT_FALSE(has(sweep, processing)) << "the debug channel is off: " << sweep;
    progress_log.debug_on = 1;
    ASSERT_EQ(read({curve, plane}, {PROFILE, TRIM}, &refs, {}, &sweep), 0);
    nx_clear_faults();
    EXPECT_TRUE(has(sweep, "<FEAT>" + processing)) << sweep;
    EXPECT_FALSE(has(sweep, curve_type)) << sweep;
}

// The feature information: the found entries only, one reference kind 8, two 5 and 8, three
// their own kinds; the record's old arrays replaced; no memory or no record: -1, none held.
TEST_F(Limit_References_Test, TheFeatureInformationTakesTheKindsOfOneOrTwoReferences)
{
    struct Case {
        std::vector<int> ids, kinds;
        int found;
        std::vector<int> want_kinds;
    };
    const Case cases[] = {
        {{11, -1}, {1, -1}, 1, {8}},
        {{11, 12, -1}, {1, 1, -1}, 2, {5, 8}},
        {{11, 12, 13}, {1, 0, 1}, 3, {1, 0, 1}},
        {{11}, {1}, 4, {8}}, // a count past the entries is held to them
    };
    for (const Case& c : cases) {
        Limit_References refs{c.ids, c.kinds, c.found};
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
        fi->face_ids = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
        ASSERT_EQ(fill_limit_feature_info(refs, fi), 0);
        ASSERT_EQ(fi->num_faces, static_cast<int>(c.want_kinds.size()));
        for (int k = 0; k < fi->num_faces; ++k) {
            EXPECT_EQ(fi->face_ids[k], c.ids[k]);
            EXPECT_EQ(fi->face_flags[k], c.want_kinds[k]) << k;
        }
        free_feature_info(&fi);
    }
    Limit_References one{{11}, {1}, 1};
    EXPECT_EQ(fill_limit_feature_info(one, nullptr), -1);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    gco_fail_allocations_after(1);
    EXPECT_EQ(fill_limit_feature_info(one, fi), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(fi->num_faces, 0);
    EXPECT_EQ(fi->face_ids, nullptr);
    EXPECT_EQ(fi->face_flags, nullptr);
    free_feature_info(&fi);
}

} // namespace
