// Feature readers whose records come from the primitive's own values:
// transforms, shells, thicknesses, drafts, fillet and chamfer values,
// variable fillets and the solids a macro brings.
#include <gtest/gtest.h>

#include <cmath>

#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "gco/store/csg_records.h"
#include "runtime/stack_store.h"
#include "tests/support/catia4/catia4_smart_solid_support.h"

namespace {

// Passed as the solid in each read. The transform, shell, draft and fillet tests expect it back in
// he_id, while the thickness test expects the primitive's own number there.
constexpr int SOLID_ID = 4321;

// The empty braces zero all twelve values, so after the diagonal is set the translation row m[3]
// stays zero.
Transform4x3 identity()
{
    Transform4x3 t{};
    t.m[0][0] = t.m[1][1] = t.m[2][2] = 1;
    return t;
}

// A test adds its elements to b first, then calls load(b), then reads. Elements added after load
// would not be in the loaded model, and entity counts are compared with values taken after it.
class Catia4FeatureReaderTest : public Catia4SmartSolidTest {
protected:
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);

    // Takes map.data() and the address of block as they stand at the call, so it is called after
    // load and, where a test uses it, after lay_map. Just trasfc can vary; traspa is the unit
    // matrix in each read.
    Feature_Read reader(uint32_t primitive, const Transform4x3& trasfc = identity())
    {
        Feature_Read r;
        r.solid = SOLID_ID;
        r.primitive = static_cast<int>(primitive);
        r.trasfc = trasfc;
        r.traspa = identity();
        r.gco_ids = map.data();
        r.block = &block;
        return r;
    }
    GCO_Psol* psol(int id) { return slot_psol(&block, id); }
};

// Sub-record 14 of a transform: number, code, the three rows and the translation.
Bytes transform_record(int number, int code, const std::vector<double>& rows,
                       const std::vector<double>& translation)
{
    // The doubles start at byte 40, right behind the two 16-bit fields at 36 and 38. Nine row
    // values come first and the three of the translation follow, twelve in all.
    Bytes d(40, 0);
    put_be16(d, 36, number);
    put_be16(d, 38, code);
    std::vector<double> all = rows;
    all.insert(all.end(), translation.begin(), translation.end());
    const Bytes v = model_doubles(all, CATIA4_WORKSTATION);
    d.insert(d.end(), v.begin(), v.end());
    return d;
}

TEST_F(Catia4FeatureReaderTest, Transforms)
{
    // This matrix equals its own transpose, so cases built on it cannot tell rows from columns.
    // The scaled rotation is the case that does.
    const std::vector<double> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A rotation about z, scaled by 2, stored by rows.
    const uint32_t rotation = element_with_pointers(
        b, BYTE_FEATURE_PRIMITIVE, 35, 0,
        {{14, transform_record(3, 2, {0, 2, 0, -2, 0, 0, 0, 0, 2}, {5, 6, 7})}});
    const uint32_t translation = element_with_pointers(
        b, BYTE_FEATURE_PRIMITIVE, 35, 0, {{14, transform_record(2, 1, unit, {1, 2, 3})}});
    const uint32_t unknown = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 35, 0,
                                                   {{14, transform_record(2, 7, unit, {1, 2, 3})}});
    // The record ends at byte 40, just where the matrix values would begin. Its number field holds
    // 0, yet the expected number is 1.
    const uint32_t unreadable =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 35, 0, {{14, Bytes(40, 0)}});
    // With u along y and v along z the frame differs from the unit matrix, so the mirror case
    // shows that origin, u and v each reach their own place in the result.
    const double o[3] = {1, 2, 3}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    const uint32_t plane = catia4_add_plane(b, o, u, v);
    // Number 5 and translation 9, 9, 9 are there to be ignored: the mirror case expects number 1
    // and the plane's own values.
    const uint32_t mirror = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 35, 1,
                                                  {{14, transform_record(5, 0, unit, {9, 9, 9})}});
    set_extra(b, mirror, 1, plane);
    load(b);
    // One negative axis turns the handedness of the placement, which is what flips the sign of the
    // number. The shift of 10 along x lets the test recognise this placement later in
    // feature_info->location.
    Transform4x3 mirrored = identity();
    mirrored.m[2][2] = -1;
    mirrored.m[3][0] = 10;
    struct Case {
        const char* name;
        uint32_t primitive;
        bool mirroring;
        int type, number;
        double scale;
        std::vector<double> matrix;
    };
    // In the rotation case the stored rows (0,2,0), (-2,0,0), (0,0,2) have length 2, which becomes
    // the scale. Divided by 2 and written out by columns they give 0,-1,0, 1,0,0, 0,0,1. The
    // translation 5,6,7 is not divided.
    const std::vector<Case> cases = {
        {"scaled rotation: rows to columns, unit columns",
         rotation,
         false,
         1,
         3,
         2,
         {0, -1, 0, 1, 0, 0, 0, 0, 1, 5, 6, 7}},
        {"translation", translation, false, 2, 2, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}},
        {"mirroring placement negates the number",
         translation,
         true,
         2,
         -2,
         1,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}},
        {"unknown code: unit matrix, scale 1",
         unknown,
         false,
         -1,
         2,
         1,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"unreadable: unit matrix, number 1",
         unreadable,
         false,
         -1,
         1,
         1,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"mirror: the plane's frame, number 1",
         mirror,
         true,
         4,
         1,
         1,
         {1, 2, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, which no case expects, so a reader that left either untouched would
        // fail.
        int id = -1, status = -1;
        read_transform_feature_cat(reader(c.primitive, c.mirroring ? mirrored : identity()), &id,
                                   &status);
        EXPECT_EQ(status, 0);
        // The new entity must be the last one in the block. This is an ASSERT because id is used
        // as an index below.
        ASSERT_EQ(id, block.num_ents - 1);
        const GCO_Psol* p = psol(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->prim_type, PSOL_TRANSFORM);
        const GCO_Ptransf* t = p->prim.ptransf;
        EXPECT_EQ(t->transf_type, c.type);
        EXPECT_EQ(t->number, c.number);
        // The text has to follow the sign too: the mirroring placement gives -2 and therefore
        // "-2".
        EXPECT_EQ(std::string(t->number_exp), std::to_string(c.number));
        EXPECT_EQ(t->scale, c.scale);
        EXPECT_EQ(std::string(t->scale_exp), feature_text("%.16g", c.scale));
        // The first nine values are directions or, for the mirror, the plane's origin, u and v.
        // The last three are the translation, which is zero for the mirror and for records of
        // unknown code.
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(t->matrix[i], c.matrix[i], 1e-12) << i;
        EXPECT_EQ(block.gco_data[id].he_id, SOLID_ID);
        EXPECT_EQ(usage_at(id), 'g');
        // The location comes from trasfc and not from the record. The mirror case also runs with
        // this placement, and its number stays 1 rather than turning negative.
        if (c.mirroring) {
            EXPECT_EQ(t->feature_info->location.x, 10);
        }
    }
}

// The two offsets lie at bytes 24 and 32. The record is then lengthened to 48 bytes so that the
// 16-bit field at 42 exists before it is written.
Bytes shell_record(double offset, double offset2, int stack)
{
    Bytes d(24, 0);
    const Bytes v = model_doubles({offset, offset2}, CATIA4_WORKSTATION);
    d.insert(d.end(), v.begin(), v.end());
    d.resize(48, 0);
    put_be16(d, 42, stack);
    return d;
}

TEST_F(Catia4FeatureReaderTest, Shells)
{
    const uint32_t shell =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 32, 0, {{14, shell_record(3, 0.5, 0)}});
    // Without sub-record 14 there are no offsets to read, which makes this the failing case.
    const uint32_t bare = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 32, 0);
    load(b);
    capture_all();
    int id = -1, status = -1;
    read_shell_feature_cat(reader(shell), &id, &status);
    EXPECT_EQ(status, 0);
    const GCO_Pshll* s = psol(id)->prim.pshll;
    EXPECT_EQ(s->offset1, 3);
    EXPECT_STREQ(s->offset1_exp, "3");
    // A second offset is stored as it is and the status stays 0; the reader just adds a warning,
    // checked below with 0.5 printed as 0.500000.
    EXPECT_EQ(s->offset2, 0.5);
    EXPECT_STREQ(s->offset2_exp, "0.5");
    EXPECT_EQ(block.gco_data[id].he_id, SOLID_ID);
    EXPECT_EQ(usage_at(id), 'n');
    char line[100];
    std::snprintf(line, sizeof line, "WARNING : shell %d unsupported non-zero offset2 (0.500000)\n",
                  static_cast<int>(shell));
    EXPECT_NE(captured().find(line), std::string::npos);
    const int before = block.num_ents;
    read_shell_feature_cat(reader(bare), &id, &status);
    EXPECT_EQ(status, 1);
    // A failed read must not leave a half-made entity behind, so the count stays as it was.
    EXPECT_EQ(block.num_ents, before);
    std::snprintf(line, sizeof line, "Error 1 - reading shell %d\n", static_cast<int>(bare));
    EXPECT_NE(captured().find(line), std::string::npos);
}

// The count is at byte 18, the first offset at 32 and each further one 24 bytes on. Three offsets
// give 104 bytes with values at 32, 56 and 80.
Bytes thickness_record(const std::vector<double>& offsets)
{
    Bytes d(32 + 24 * offsets.size(), 0);
    put_be16(d, 18, static_cast<int>(offsets.size()));
    for (size_t i = 0; i < offsets.size(); ++i) {
        const Bytes v = model_doubles({offsets[i]}, CATIA4_WORKSTATION);
        std::copy(v.begin(), v.end(), d.begin() + 32 + 24 * i);
    }
    return d;
}

TEST_F(Catia4FeatureReaderTest, ThicknessWithoutPicksAndUnreadable)
{
    const uint32_t thickness = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 40, 0,
                                                     {{14, thickness_record({1, 2, 3})}});
    // The count in the header still says three after the cut, so the reader has to notice the
    // missing bytes from the length of the record.
    Bytes cut = thickness_record({1, 2, 3});
    cut.resize(60); // the third offset reaches past the end
    const uint32_t short_one = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 40, 0, {{14, cut}});
    load(b);
    capture_all();
    int id = -1, status = -1;
    read_thickness_feature_cat(reader(thickness), &id, &status);
    EXPECT_EQ(status, 0);
    const GCO_Psol* p = psol(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->prim_type, PSOL_THICK);
    // Here he_id is the primitive's number, unlike the other features in these tests, which carry
    // the number of the solid.
    EXPECT_EQ(block.gco_data[id].he_id, static_cast<int>(thickness));
    // No picks: no faces, and (the store counting offsets by faces) no offsets.
    EXPECT_EQ(p->prim.pthck->feature_info->num_faces, 0);
    EXPECT_EQ(p->prim.pthck->offsets, nullptr);
    const int before = block.num_ents;
    read_thickness_feature_cat(reader(short_one), &id, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(block.num_ents, before);
    EXPECT_NE(captured().find("ERROR  : 1 (girseg) - reading thickness constraints\n"),
              std::string::npos);
}

// The direction fills bytes 40 to 63, zeros pad up to 80, and the angle follows at 80.
Bytes draft_record(const std::vector<double>& direction, double angle)
{
    Bytes d(40, 0);
    const Bytes v = model_doubles(direction, CATIA4_WORKSTATION);
    d.insert(d.end(), v.begin(), v.end());
    d.resize(80, 0);
    const Bytes a = model_doubles({angle}, CATIA4_WORKSTATION);
    d.insert(d.end(), a.begin(), a.end());
    return d;
}

TEST_F(Catia4FeatureReaderTest, Drafts)
{
    const double o[3] = {4, 5, 6}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const uint32_t plane = catia4_add_plane(b, o, u, v);
    const uint32_t on_plane = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 1,
                                                    {{14, draft_record({0, 0, 1}, 0.1)}});
    // Pointer 1 of a draft names its neutral element: a plane here, relimited edges in the cases
    // below.
    set_extra(b, on_plane, 1, plane);
    // A relimited neutral element on a non-planar face, one naming no face.
    const uint32_t S = bare_surface(b);
    const uint32_t face = face_on(b, S);
    const Local_Solid l = local_solid_of(b, {face});
    const uint32_t target = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    const uint32_t curved =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 1, {{14, draft_record({1, 0, 0}, 2)}});
    set_extra(b, curved, 1, relimited_edge(b, 41, 1, target));
    const uint32_t nowhere =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 1, {{14, draft_record({1, 0, 0}, 2)}});
    set_extra(b, nowhere, 1, relimited_edge(b, 61, 1, target)); // empty, status 0
    const uint32_t failing =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 1, {{14, draft_record({1, 0, 0}, 2)}});
    set_extra(b, failing, 1, relimited_edge(b, 41, 5, target)); // status 5
    // It has neither sub-record 14 nor a neutral element set, and is expected to fail with status
    // 1.
    const uint32_t unreadable = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 1);
    load(b);
    // Laid after load and before the first reader call, which takes the map's data pointer. The
    // entry names the target primitive and the local solid built from the one face.
    lay_map(1, {static_cast<int>(target), static_cast<int>(l.solid), 1});
    capture_all();
    int id = -1, status = -1;
    read_draft_feature_cat(reader(on_plane), &id, &status);
    EXPECT_EQ(status, 0);
    const GCO_Pdrft* d = psol(id)->prim.pdrft;
    EXPECT_EQ(d->taper_angle, 0.1);
    // The angle's text has sixteen digits after the point, unlike shell offsets and fillet radii,
    // whose text drops trailing zeros.
    EXPECT_STREQ(d->taper_angle_exp, "0.1000000000000000");
    // The location is the plane's origin 4, 5, 6, but x_dir is the direction from the draft's own
    // record, (0,0,1), and not the plane's u, (1,0,0).
    EXPECT_EQ(d->feature_info->location.x, 4);
    EXPECT_EQ(d->feature_info->location.z, 6);
    EXPECT_EQ(d->feature_info->x_dir.z, 1);
    EXPECT_EQ(block.gco_data[id].he_id, SOLID_ID);
    // Checked before the other drafts are read, because those do write this warning.
    EXPECT_EQ(captured().find("WARNING: Draft neutral entity not plane"), std::string::npos);

    // A status other than 0 does not by itself mean that no entity was made: with -1 it is kept,
    // angle included, while the statuses 1 and 5 below leave the count unchanged.
    for (uint32_t p : {curved, nowhere}) {
        SCOPED_TRACE(p);
        read_draft_feature_cat(reader(p), &id, &status);
        EXPECT_EQ(status, -1); // the psol kept, its position not found
        ASSERT_NE(psol(id), nullptr);
        EXPECT_STREQ(psol(id)->prim.pdrft->taper_angle_exp, "2.0000000000000000");
        EXPECT_NE(captured().find("WARNING: Draft neutral entity not plane\n"), std::string::npos);
    }
    const int before = block.num_ents;
    read_draft_feature_cat(reader(unreadable), &id, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(block.num_ents, before);
    // The status 5 of the neutral element is handed on unchanged, both as the draft's status and
    // in the message.
    read_draft_feature_cat(reader(failing), &id, &status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(block.num_ents, before);
    EXPECT_NE(captured().find("Error 5 - reading draft " + std::to_string(failing) + "\n"),
              std::string::npos);
}

// Sub-record 14 of a fillet: constraints of value records (code, flag,
// radius[, second, integer, third]).
struct Fillet_Value {
    // The code sets the length of the record, 56 bytes for 9 and 32 for others, and it comes back
    // in edge_values when the record is kept.
    int code, flag;
    double radius;
};
// A 32-bit count of constraints at byte 20 is followed by each constraint: an 8-byte head with its
// number of records at +2, then the records. One constraint with one record of code 8 takes 24 + 8
// + 32 = 64 bytes, and its radius lies at 56.
Bytes fillet_record(const std::vector<std::vector<Fillet_Value>>& constraints)
{
    Bytes d(24, 0);
    put_be32(d, 20, static_cast<uint32_t>(constraints.size()));
    for (const auto& c : constraints) {
        // The start is kept as an offset and not as a pointer, since the resize that follows may
        // move the bytes.
        size_t at = d.size();
        d.resize(at + 8, 0);
        put_be16(d, at + 2, static_cast<int>(c.size()));
        for (const Fillet_Value& v : c) {
            at = d.size();
            d.resize(at + (v.code == 9 ? 56 : 32), 0);
            put_be16(d, at + 2, v.code);
            put_be16(d, at + 4, v.flag);
            const Bytes r = model_doubles({v.radius}, CATIA4_WORKSTATION);
            std::copy(r.begin(), r.end(), d.begin() + at + 24);
        }
    }
    return d;
}

TEST_F(Catia4FeatureReaderTest, FilletValues)
{
    const uint32_t one = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 0,
                                               {{14, fillet_record({{{8, 0, 2.5}}})}});
    // The record of flag 2 and code 1 is passed over whole; the next is read.
    const uint32_t skipped =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 0,
                              {{14, fillet_record({{{1, 2, 7}, {4, 0, 3}}, {{5, 0, 4}}})}});
    Bytes cut = fillet_record({{{4, 0, 3}, {4, 0, 5}}});
    // The full record has 96 bytes and the second value starts at 64 with its radius at 88.
    // Cutting to 80 leaves the first radius whole and removes the second.
    cut.resize(cut.size() - 16);
    const uint32_t short_one = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 0, {{14, cut}});
    load(b);
    capture_all();
    struct Case {
        uint32_t primitive;
        int status;
        std::vector<double> radii;
        std::vector<int> numbers, edges;
    };
    // In the second case numbers keeps the record counts as stored, 2 and 1, although one record
    // was passed over and just two radii remain. The cut record gives no radii at all, not even
    // the intact 3.
    for (const Case& c : {Case{one, 0, {2.5}, {1}, {8}}, Case{skipped, 0, {3, 4}, {2, 1}, {4, 5}},
                          Case{short_one, 1, {}, {}, {}}}) {
        SCOPED_TRACE(c.primitive);
        // Each read adds one entry, a failed one too, so the list is emptied to let the size check
        // below count this read alone.
        csg_read_state_v4.fillet_chamfer_list.clear();
        // The id the new entity will take. The value entry carries it even when the read fails and
        // no entity is made.
        const int before = block.num_ents;
        int id = -1, status = -1;
        read_fillet_feature_cat(reader(c.primitive), &id, &status);
        ASSERT_EQ(csg_read_state_v4.fillet_chamfer_list.size(), 1u);
        const Fillet_Chamfer_Values& v = csg_read_state_v4.fillet_chamfer_list.back();
        EXPECT_EQ(v.gco_id, before);
        EXPECT_EQ(v.radii, c.radii);
        EXPECT_EQ(v.value_count, static_cast<int>(c.radii.size()));
        EXPECT_EQ(v.numbers, c.numbers);
        EXPECT_EQ(v.edge_values, c.edges);
        if (c.status != 0) {
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(block.num_ents, before);
            continue;
        }
        // No picks: the psol is made, its edge search finds nothing.
        ASSERT_NE(psol(before), nullptr);
        // The entity itself holds the first radius; the full set is in the value entry.
        EXPECT_EQ(psol(before)->prim.pfill->radius, c.radii[0]);
        EXPECT_EQ(std::string(psol(before)->prim.pfill->radius_exp),
                  feature_text("%.16g", c.radii[0]));
        EXPECT_EQ(block.gco_data[before].he_id, SOLID_ID);
    }
    int stack_length = 0, stack_count = 0;
    EXPECT_NE(stack_ask(1, &stack_length, &stack_count), 0); // the stacks were deleted
}

// Value sets of a chamfer: (type code, first, second).
Bytes chamfer_record(const std::vector<std::tuple<int, double, double>>& sets)
{
    // The one constraint has its head at bytes 24 to 31 with the number of sets at 26. Each set
    // takes 40 bytes, with the code at +16 and the two values from +24, so two sets make a record
    // of 112 bytes.
    Bytes d(24, 0);
    put_be32(d, 20, 1);
    d.resize(32, 0);
    put_be16(d, 26, static_cast<int>(sets.size()));
    for (const auto& [code, first, second] : sets) {
        const size_t at = d.size();
        d.resize(at + 40, 0);
        put_be16(d, at + 16, code);
        const Bytes v = model_doubles({first, second}, CATIA4_WORKSTATION);
        std::copy(v.begin(), v.end(), d.begin() + at + 24);
    }
    return d;
}

TEST_F(Catia4FeatureReaderTest, Chamfers)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<int, double, double>> sets;
        int type;
        double o1, o2, angle;
        std::string t1, t2, t3;
    };
    // For code 22 the two values are offsets, and comparing them picks type 1 or 2. For code 0 the
    // second value is the angle and offset2 repeats the first: 1.5 and 45 give 1.5, 1.5, 45. In
    // the mixed case the last set makes it type 3, yet 2, 3 and angle 0 come from the first.
    const std::vector<Case> cases = {
        {"code 22, equal values: single offset", {{22, 2, 2}}, 1, 2, 2, 0, "2", "2", "0"},
        {"code 22, different values: double offset", {{22, 2, 3}}, 2, 2, 3, 0, "2", "3", "0"},
        {"code 0: offset and angle", {{0, 1.5, 45}}, 3, 1.5, 1.5, 45, "1.5", "1.5", "45"},
        {"the type of the last set, the values of the first",
         {{22, 2, 3}, {0, 1, 30}},
         3,
         2,
         3,
         0,
         "2",
         "3",
         "0"},
    };
    std::vector<uint32_t> primitives;
    for (const Case& c : cases)
        primitives.push_back(element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 30, 0,
                                                   {{14, chamfer_record(c.sets)}}));
    const uint32_t bare = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 30, 0);
    load(b);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        int id = -1, status = -1;
        const int before = block.num_ents;
        read_chamfer_feature_cat(reader(primitives[i]), &id, &status);
        ASSERT_NE(psol(before), nullptr);
        const GCO_Pchmf* r = psol(before)->prim.pchmf;
        EXPECT_EQ(r->chamfer_type, c.type);
        EXPECT_EQ(r->offset1, c.o1);
        EXPECT_EQ(r->offset2, c.o2);
        EXPECT_EQ(r->angle, c.angle);
        EXPECT_EQ(std::string(r->offset1_exp), c.t1);
        EXPECT_EQ(std::string(r->offset2_exp), c.t2);
        EXPECT_EQ(std::string(r->angle_exp), c.t3);
        // The list is not emptied between these cases, so the entry of the latest read is taken
        // from its end.
        const Fillet_Chamfer_Values& v = csg_read_state_v4.fillet_chamfer_list.back();
        EXPECT_EQ(v.kind, FEATURE_VALUES_CHAMFER);
        EXPECT_EQ(v.value_count, static_cast<int>(c.sets.size()));
        // Each set counts as a constraint with one value: two sets give 1, 1, not a single 2.
        EXPECT_EQ(v.numbers, std::vector<int>(c.sets.size(), 1));
    }
    capture_all();
    const int before = block.num_ents;
    // Status starts at 0 so that the 1 expected below can come from nowhere but the reader.
    int id = -1, status = 0;
    read_chamfer_feature_cat(reader(bare), &id, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(block.num_ents, before);
    // The failed read still adds its entry, with no values in it.
    EXPECT_EQ(csg_read_state_v4.fillet_chamfer_list.back().value_count, 0);
    EXPECT_NE(captured().find("ERROR  : 1 - reading chamfer values for chamfer"),
              std::string::npos);
}

// Variable fillet data fed by the test: one block of constraints of the
// given types, each with one radius on a stack of its own.
std::vector<int> fed_types;
// The three fed functions are used in this order: the number of blocks, the constraints of a
// block, then the data of each constraint. The fillet asked for is ignored.
void fed_fillet(int, int, int* blocks, int* status)
{
    *blocks = 1;
    *status = 0;
}
void fed_block(int, int, int, int* constraints, int* propagation, int* status)
{
    *constraints = static_cast<int>(fed_types.size());
    *propagation = 1;
    *status = 0;
}
// k counts from 1, so it must lie between 1 and the size of fed_types. The radius output is the
// number of a stack, not a value; it is zeroed first so that the push opens a new stack.
void fed_constraint(int, int, int, int k, int* type, int* definition, int* radii, int* radius,
                    int* lambda, int* tangency_type, int* tangent, int* status)
{
    *type = fed_types[k - 1];
    *definition = *lambda = *tangency_type = *tangent = 0;
    *radius = 0;
    // The radius depends on k so that constraints can be told apart: the second one gives 3, the
    // value checked on the second edge.
    const double r = 1.5 * k;
    stack_push(sizeof r, radius, &r);
    *radii = 1;
    *status = 0;
}

TEST_F(Catia4FeatureReaderTest, VariableFillets)
{
    const uint32_t fillet = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 0);
    load(b);
    int id = -1, status = 0;
    // The emulated reads of this system answer with no data.
    read_var_fillet_feature_cat(reader(fillet), &id, &status);
    EXPECT_NE(status, 0);
    // Kept so that the swapped source can be put back for later tests.
    const Var_Fillet_Source saved = var_fillet_source;
    var_fillet_source = {fed_fillet, fed_block, fed_constraint};
    // Two constraints of type 4 are refused with -99 and no entity, whereas type 4 followed by
    // type 7 is accepted below.
    fed_types = {4, 4};
    const int before = block.num_ents;
    read_var_fillet_feature_cat(reader(fillet), &id, &status);
    EXPECT_EQ(status, -99);
    EXPECT_EQ(block.num_ents, before);
    fed_types = {4, 7};
    read_var_fillet_feature_cat(reader(fillet), &id, &status);
    // Put back before the first ASSERT, which leaves the test when it fails and would otherwise
    // keep the fed functions in place.
    var_fillet_source = saved;
    stack_delete(0);
    EXPECT_EQ(status, 0);
    ASSERT_NE(psol(id), nullptr);
    const GCO_Pvfll* v = psol(id)->prim.pvfll;
    ASSERT_EQ(v->num_fillet_edges, 2);
    // The types are translated on the way: 4 becomes constraint type 1 and 7 becomes 4, in the
    // order fed.
    EXPECT_EQ(v->fillet_edges[0]->constraint_type, 1);
    EXPECT_EQ(v->fillet_edges[1]->constraint_type, 4);
    ASSERT_EQ(v->fillet_edges[1]->num_points, 1);
    EXPECT_EQ(v->fillet_edges[1]->points[0]->radius, 3);
    EXPECT_STREQ(v->fillet_edges[1]->points[0]->radius_exp, "3");
    EXPECT_DOUBLE_EQ(v->tolerance, 0.01);
}

} // namespace

namespace {

TEST_F(Catia4FeatureReaderTest, MacroSolidsUnited)
{
    load(b);
    // Adds a solid at the end of the block. Room is made before the slot is filled, and num_ents
    // is raised last. The usage starts as 'n', so a later 'g' shows that the union touched it.
    auto solid = [&](int he_id, int layer) {
        const Csg_Operation op{1, 0, 0};
        const int32_t value = 0;
        const int id = block.num_ents;
        EXPECT_TRUE(brep_room(&block, id, 1));
        block.gco_data[id].entity = create_csol(GCO_CSOL_FULL, 1, &op, &value);
        block.gco_data[id].header = brep_header(GCO_CSOL, layer, 'n');
        block.gco_data[id].he_id = he_id;
        block.num_ents = id + 1;
        return id;
    };
    const int first = block.num_ents;
    // The declarators run from left to right, so the four ids follow one another. The second solid
    // has he_id 0, which keeps it out of the union.
    const int a = solid(7, 3), skipped = solid(0, 1), c1 = solid(8, 1), c2 = solid(9, 1);
    int status = 0;
    const int u = unite_macro_solids_gco(&block, first, &status);
    EXPECT_EQ(status, 0);
    // The union is appended directly behind the last solid.
    ASSERT_EQ(u, c2 + 1);
    const GCO_Csol* cs = static_cast<GCO_Csol*>(block.gco_data[u].entity);
    ASSERT_EQ(cs->num_ops, 2);
    // Three solids need two operations. The first joins a and c1; the second has -1 where a first
    // solid would stand, for the result so far, and adds c2.
    EXPECT_EQ(cs->ops[0], (Csg_Operation{1, a, c1}));
    EXPECT_EQ(cs->ops[1], (Csg_Operation{1, -1, c2}));
    EXPECT_EQ(cs->op_values[0], 1);
    EXPECT_EQ(cs->op_values[1], 1);
    for (int id : {a, c1, c2, u}) EXPECT_EQ(usage_at(id), 'g') << id;
    EXPECT_EQ(usage_at(skipped), 'n');
    // The layer comes from the first united solid, which is on 3, while the others are on 1.
    EXPECT_EQ(block.gco_data[u].header->layer_number, 3);
    // One solid is the macro's entity itself; none gives -1.
    const int lone_first = block.num_ents;
    const int lone = solid(5, 1);
    EXPECT_EQ(unite_macro_solids_gco(&block, lone_first, &status), lone);
    // With a single solid no union entity is added, so the count grows by that solid alone.
    EXPECT_EQ(block.num_ents, lone + 1);
    EXPECT_EQ(unite_macro_solids_gco(&block, block.num_ents, &status), -1);
}

} // namespace
