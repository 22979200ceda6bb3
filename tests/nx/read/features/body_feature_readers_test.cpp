// Features read as their bodies: B-rep entities read through the kernel (once per body), the
// volume primitive of a solid, the references a through-curve surface needs, the sewn body that
// replaces the bodies it was sewn from, and the skin's sweep dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/features/body_feature_readers.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/sweep_dump.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::occurrences;

namespace {

constexpr int LAYER = 3;
constexpr int ROOM = 600;

using Reader = int (*)(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int);

class Body_Feature_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        nx_reader_environment.debug = 1;
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT)); // someone else's slot 0
    }

    // Records of the features as the walk hands them on (each a FEAT_OPER to see it change).
    static std::vector<Feat_struc> records(const std::vector<tag_t>& features)
    {
        std::vector<Feat_struc> feat(features.size());
        for (size_t i = 0; i < features.size(); ++i) {
            feat[i].ug_tag = features[i];
            feat[i].fname = "F(" + std::to_string(i) + ")";
            feat[i].ftype_id = FEAT_OPER;
        }
        return feat;
    }

    int read(Reader reader, std::vector<Feat_struc>& feat, int idx, std::string* log = nullptr,
             int capacity = ROOM)
    {
        int result = 0, next_id = m_.block.num_ents;
        const std::string text = messages([&] {
            result =
                reader(feat[static_cast<size_t>(idx)].ug_tag, LAYER, idx, feat.data(),
                       static_cast<int>(feat.size()), m_.slots(), capacity, &next_id, &merge_, 0);
        });
        if (log != nullptr) *log = text;
        m_.block.num_ents = next_id;
        return result;
    }

    int type_of(int id) { return m_.slot(id).header->entity_type; }

    // The volume primitive in the slot: kind 14 over the B-rep, its source id given.
    void expect_volume(int id, int brep, int source)
    {
        ASSERT_EQ(type_of(id), GCO_PSOL);
        const auto* psol = m_.record<GCO_Psol>(id);
        EXPECT_EQ(psol->prim_type, PSOL_VOLUME);
        EXPECT_EQ(psol->prim.solid_id, brep);
        EXPECT_EQ(m_.slot(id).he_id, source);
        EXPECT_EQ(m_.slot(id).header->usage, 'g');
        EXPECT_EQ(m_.slot(id).header->layer_number, LAYER);
    }

    // Slots from..to-1 of the type.
    std::vector<int> of_type(int type, int from, int to)
    {
        std::vector<int> ids;
        for (int id = from; id < to; ++id)
            if (m_.slot(id).header != nullptr && type_of(id) == type) ids.push_back(id);
        return ids;
    }

    tag_t section_line() { return line(0, 0, 0, 0, 10, 0); }

    Model m_{ROOM};
    int merge_ = 0;
};

// A BREP's body is read once: the first feature reads it (the B-rep of usage 'g' and source id the
// body) and wraps it; a second feature of the same body only adds its volume primitive over it.
TEST_F(Body_Feature_Test, ABrepBodyReadBeforeIsNotReadAgain)
{
    const tag_t body = solid_block();
    const tag_t f1 = feature("BREP", body), f2 = feature("BREP", body);
    std::vector<Feat_struc> feat = records({f1, f2});
    const int first = m_.block.num_ents;
    ASSERT_EQ(read(read_brep_feature, feat, 0), FEATURE_READ);
    const std::vector<int> breps = of_type(GCO_BREP, first, m_.block.num_ents);
    ASSERT_EQ(breps.size(), 1u);
    const int brep = breps[0];
    EXPECT_EQ(m_.slot(brep).he_id, static_cast<int>(body));
    EXPECT_EQ(m_.slot(brep).header->usage, 'g');
    const int v1 = m_.block.num_ents - 1;
    expect_volume(v1, brep, static_cast<int>(f1));
    EXPECT_EQ(feat[0].gco_id, v1);

    std::string log;
    ASSERT_EQ(read(read_brep_feature, feat, 1, &log), FEATURE_READ);
    EXPECT_EQ(m_.block.num_ents, v1 + 2); // the volume primitive alone
    expect_volume(v1 + 1, brep, static_cast<int>(f2));
    EXPECT_EQ(feat[1].gco_id, v1 + 1);
    EXPECT_TRUE(has(log, "<FEAT> -     body_id (" + std::to_string(body) +
                             ") already read (gco id = " + std::to_string(brep) + ")\n"))
        << log;
    EXPECT_TRUE(has(log, "body id (" + std::to_string(body) + ") is a SOLID body\n")) << log;
}

// A skin sheet has no volume primitive: its feature stands for the open solid read. Without its
// references the skin says so, whatever the debug switch, and is read all the same.
TEST_F(Body_Feature_Test, ASkinSheetIsItsOpenSolidWithoutVolumePrimitive)
{
    nx_reader_environment.debug = 0;
    const tag_t body = sheet();
    const tag_t skin = feature("SKIN", body);
    std::vector<Feat_struc> feat = records({skin});
    const int first = m_.block.num_ents;
    std::string log;
    ASSERT_EQ(read(read_skin_feature, feat, 0, &log), FEATURE_READ);
    EXPECT_TRUE(has(log, "<FEAT> - Error getting parent sheet body tag for SKIN\n")) << log;
    const std::vector<int> open = of_type(GCO_OPEN_SOLID, first, m_.block.num_ents);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(feat[0].gco_id, open[0]);
    EXPECT_EQ(m_.slot(open[0]).header->usage, 'g');
    EXPECT_TRUE(of_type(GCO_PSOL, first, m_.block.num_ents).empty());
}

// A surface through curves needs the curves it runs through: without references nothing is read
// (-1); with them a sheet is its open solid and a solid gets its volume primitive.
TEST_F(Body_Feature_Test, AThroughCurveSurfaceIsReadOnlyWithItsReferences)
{
    struct Case {
        const char* what;
        bool references;
        bool solid;
        int result;
        int kind; // of feat.gco_id's slot
    };
    const Case cases[] = {
        {"no references", false, false, FEATURE_READ_PARTLY, 0},
        {"sheet", true, false, FEATURE_READ, GCO_OPEN_SOLID},
        {"solid", true, true, FEATURE_READ, GCO_PSOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t body = c.solid ? solid_block(0.5) : sheet();
        const tag_t curve = section_line();
        const tag_t f = c.references ? feature("THRU_CURVE", body, {curve}, {"Section String"})
                                     : feature("THRU_CURVE", body);
        std::vector<Feat_struc> feat = records({f});
        const int first = m_.block.num_ents;
        std::string log;
        EXPECT_EQ(read(read_thru_curve_feature, feat, 0, &log), c.result);
        if (c.kind == 0) {
            EXPECT_EQ(m_.block.num_ents, first);
            EXPECT_EQ(feat[0].gco_id, 0);
            continue;
        }
        EXPECT_TRUE(has(log, "<FEAT> -   num_ref_parents = 1\n")) << log;
        ASSERT_GT(feat[0].gco_id, first);
        EXPECT_EQ(type_of(feat[0].gco_id), c.kind);
        if (c.solid) {
            const std::vector<int> breps = of_type(GCO_BREP, first, m_.block.num_ents);
            ASSERT_EQ(breps.size(), 1u);
            expect_volume(feat[0].gco_id, breps[0], static_cast<int>(f));
        }
    }
}

// A feature without a body, and a solid whose volume primitive has no room, are given up:
// nothing is written past what the block holds.
TEST_F(Body_Feature_Test, NoBodyOrNoRoomGivesTheFeatureUp)
{
    const Reader readers[] = {read_brep_feature, read_skin_feature, read_thru_curve_feature,
                              read_sew_feature};
    for (Reader reader : readers) {
        const tag_t f = feature("BREP", NULL_TAG, {section_line()}, {"Section String"});
        std::vector<Feat_struc> feat = records({f});
        const int first = m_.block.num_ents;
        std::string log;
        EXPECT_EQ(read(reader, feat, 0, &log), FEATURE_READ_FAILED);
        EXPECT_TRUE(has(log, "has no body to read")) << log;
        EXPECT_EQ(m_.block.num_ents, first);
    }
    const tag_t body = solid_block();
    const tag_t f1 = feature("BREP", body), f2 = feature("BREP", body);
    std::vector<Feat_struc> feat = records({f1, f2});
    ASSERT_EQ(read(read_brep_feature, feat, 0), FEATURE_READ);
    const int full = m_.block.num_ents;
    std::string log;
    EXPECT_EQ(read(read_brep_feature, feat, 1, &log, full), FEATURE_READ_FAILED);
    EXPECT_TRUE(has(log, "no room for the volume primitive of 'F(1)'")) << log;
    EXPECT_EQ(m_.block.num_ents, full);
    EXPECT_EQ(m_.slot(full).header, nullptr);
}

// NX failures on the way: a body the kernel cannot read gives the feature up; a body whose type
// NX cannot give is read without volume primitive; references NX cannot give leave a surface
// through curves unread.
TEST_F(Body_Feature_Test, NxFailuresGiveUpOrReadLess)
{
    struct Case {
        const char* what;
        Reader reader;
        const char* fault;
        int result;
        const char* line;
        int kind; // of feat.gco_id's slot; 0: nothing read
    };
    const Case cases[] = {
        {"no kernel body", read_brep_feature, "UF_PS_ask_ps_tag_of_object=ifail:947005@1",
         FEATURE_READ_FAILED, "no B-rep of body", 0},
        {"no body type", read_brep_feature, "UF_MODL_ask_body_type=ifail:947005@1", FEATURE_READ,
         "not a SHEET or a SOLID body\n", GCO_BREP},
        {"no references", read_thru_curve_feature,
         "UF_MODL_ask_references_of_features=ifail:947005@1", FEATURE_READ_PARTLY,
         "Failure to ask references_of_features", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t body = solid_block(2.0);
        const tag_t f = feature(c.reader == read_brep_feature ? "BREP" : "THRU_CURVE", body,
                                {section_line()}, {"Section String"});
        std::vector<Feat_struc> feat = records({f});
        const int first = m_.block.num_ents;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        std::string log;
        EXPECT_EQ(read(c.reader, feat, 0, &log), c.result);
        nx_clear_faults();
        EXPECT_TRUE(has(log, c.line)) << log;
        if (c.kind == 0) {
            EXPECT_TRUE(of_type(GCO_PSOL, first, m_.block.num_ents).empty());
            EXPECT_EQ(feat[0].gco_id, 0);
        } else {
            EXPECT_EQ(type_of(feat[0].gco_id), c.kind);
            EXPECT_TRUE(of_type(GCO_PSOL, first, m_.block.num_ents).empty());
        }
    }
}

// A SEW of two sheets that two earlier features read: each sheet's first feature is invalidated
// and takes the sewn body's volume primitive (one replaced before follows it on), the SEW becomes
// a primitive, and the old open solids and everything on their faces lose their source ids.
TEST_F(Body_Feature_Test, ASewReplacesTheSheetsItWasSewnFrom)
{
    const tag_t s1 = sheet(), s2 = sheet(), sewn = solid_block(0.3);
    const tag_t earlier = feature("THRU_CURVE", s1), skin1 = feature("SKIN", s1),
                skin2 = feature("SKIN", s2), sew = feature("SEW", sewn);
    std::vector<Feat_struc> feat = records({earlier, skin1, skin2, sew});
    const int first = m_.block.num_ents;
    ASSERT_EQ(read(read_skin_feature, feat, 1), FEATURE_READ);
    const int second = m_.block.num_ents;
    ASSERT_EQ(read(read_skin_feature, feat, 2), FEATURE_READ);
    const int open1 = feat[1].gco_id, open2 = feat[2].gco_id;
    feat[0].gco_id = open1; // replaced by the first sheet before
    feat[0].ftype_id = FEAT_NOPROCESS;
    feat[3].target_ref_feats = {static_cast<int>(s1)};
    feat[3].tool_ref_feats = {static_cast<int>(s2)};
    const int sewn_first = m_.block.num_ents;
    std::string log;
    ASSERT_EQ(read(read_sew_feature, feat, 3, &log), FEATURE_READ);

    const std::vector<int> breps = of_type(GCO_BREP, sewn_first, m_.block.num_ents);
    ASSERT_EQ(breps.size(), 1u);
    const int volume = feat[3].gco_id;
    expect_volume(volume, breps[0], static_cast<int>(sewn)); // a sewn body's source is the body
    EXPECT_EQ(feat[3].ftype_id, FEAT_PRIM);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(feat[j].ftype_id, FEAT_NOPROCESS) << j;
        EXPECT_EQ(feat[j].gco_id, volume) << j;
    }
    for (const int id : {open1, open2}) EXPECT_EQ(m_.slot(id).he_id, -1) << id;
    for (const int type : {GCO_FACE, GCO_EDGE})
        for (const int id : of_type(type, first, sewn_first)) EXPECT_EQ(m_.slot(id).he_id, -1);
    for (const int id : of_type(GCO_FACE, sewn_first, m_.block.num_ents))
        EXPECT_GT(m_.slot(id).he_id, 0); // the sewn body's own faces keep theirs
    EXPECT_LT(first, second);
    EXPECT_TRUE(has(log, "<FEAT> - Setting previous tool 'feat[0].gco_id' 'F(0)' from " +
                             std::to_string(open1) + " to " + std::to_string(volume) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "<FEAT> - Setting Target 'feat[1].gco_id' 'F(1)' from " +
                             std::to_string(open1) + " to " + std::to_string(volume) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "<FEAT> - Setting Tool 'feat[2].gco_id' 'F(2)' from " +
                             std::to_string(open2) + " to " + std::to_string(volume) + "\n"))
        << log;
}

// A solid sewn into another stands in the history as its volume primitive: that is what the
// earlier feature is matched by. A reference no earlier entity has, and a B-rep no volume
// primitive stands for, are passed over.
TEST_F(Body_Feature_Test, ASewFindsASolidTargetThroughItsVolumePrimitive)
{
    const tag_t solid = solid_block(0.6), never_read = solid_block(0.9), sewn = solid_block(0.3);
    const tag_t plain = solid_block(1.2); // read as a body of the part: a B-rep, no primitive
    const tag_t brep = feature("BREP", solid), other = feature("BREP", plain),
                sew = feature("SEW", sewn);
    std::vector<Feat_struc> feat = records({brep, other, sew});
    const int first = m_.block.num_ents;
    ASSERT_EQ(read(read_brep_feature, feat, 0), FEATURE_READ);
    const int old_volume = feat[0].gco_id;
    const int old_brep = m_.record<GCO_Psol>(old_volume)->prim.solid_id;
    const int plain_first = m_.block.num_ents;
    ASSERT_EQ(RD_ps_solid_UG(plain, LAYER, m_.slots(), ROOM, &m_.block.num_ents, &merge_, 0), 0);
    const std::vector<int> plain_breps = of_type(GCO_BREP, plain_first, m_.block.num_ents);
    ASSERT_EQ(plain_breps.size(), 1u);
    const int plain_brep = plain_breps[0];
    feat[1].gco_id = plain_brep;
    feat[2].target_ref_feats = {static_cast<int>(never_read), static_cast<int>(plain),
                                static_cast<int>(solid)};
    ASSERT_EQ(read(read_sew_feature, feat, 2), FEATURE_READ);
    EXPECT_EQ(feat[0].ftype_id, FEAT_NOPROCESS);
    EXPECT_EQ(feat[0].gco_id, feat[2].gco_id);
    EXPECT_EQ(feat[1].ftype_id, FEAT_OPER); // nothing stands for the plain B-rep in the history
    EXPECT_EQ(feat[1].gco_id, plain_brep);
    EXPECT_EQ(m_.slot(plain_brep).he_id, static_cast<int>(plain));
    EXPECT_EQ(m_.slot(old_volume).he_id, -1);
    EXPECT_EQ(m_.slot(old_brep).he_id, -1);
    for (const int id : of_type(GCO_FACE, first, old_volume)) EXPECT_EQ(m_.slot(id).he_id, -1);
}

// A sewn body the kernel cannot read gives the SEW up and replaces nothing: the sheet's feature
// and its open solid stay as they were.
TEST_F(Body_Feature_Test, ASewWhoseBodyCannotBeReadReplacesNothing)
{
    const tag_t s1 = sheet(), sewn = solid_block(0.3);
    const tag_t skin = feature("SKIN", s1), sew = feature("SEW", sewn);
    std::vector<Feat_struc> feat = records({skin, sew});
    ASSERT_EQ(read(read_skin_feature, feat, 0), FEATURE_READ);
    const int open = feat[0].gco_id;
    feat[1].target_ref_feats = {static_cast<int>(s1)};
    ASSERT_EQ(nx_inject_faults("UF_PS_ask_ps_tag_of_object=ifail:947005@1"), 0);
    std::string log;
    EXPECT_EQ(read(read_sew_feature, feat, 1, &log), FEATURE_READ_FAILED);
    nx_clear_faults();
    EXPECT_TRUE(has(log, "no B-rep of body " + std::to_string(sewn) + " for feature 'F(1)'"))
        << log;
    EXPECT_EQ(feat[0].ftype_id, FEAT_OPER);
    EXPECT_EQ(feat[0].gco_id, open);
    EXPECT_EQ(feat[1].ftype_id, FEAT_OPER);
    EXPECT_EQ(m_.slot(open).he_id, static_cast<int>(s1));
}

// Only B-reps and open solids are invalidated; ids a B-rep holds outside the block are passed
// over, and what is not a face is left alone.
TEST_F(Body_Feature_Test, InvalidatingABrepStaysInsideTheBlock)
{
    EXPECT_EQ(invalidate_brep(m_.slots(), 0, ROOM), -1); // a detail
    EXPECT_EQ(invalidate_brep(m_.slots(), ROOM, ROOM), -1);
    EXPECT_EQ(invalidate_brep(nullptr, 0, ROOM), -1);
    const int not_a_face =
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT), GCO_REALM_MODEL, 0, 5);
    const int32_t nfaces[1] = {2};
    const int32_t faces[2] = {not_a_face, ROOM + 40};
    const int brep = m_.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faces),
                            GCO_REALM_MODEL, 0, 9);
    EXPECT_EQ(invalidate_brep(m_.slots(), brep, m_.block.num_ents), 0);
    EXPECT_EQ(m_.slot(not_a_face).he_id, 5);
    EXPECT_EQ(m_.slot(brep).he_id, 9); // the caller decides about the solid itself
}

// The sweep dump: a string's directions for its strings only (one a string), its ids for all.
TEST_F(Body_Feature_Test, TheSweepDumpWritesEachDirectionOnceAStringAndEveryId)
{
    int strings[2] = {2, 1}, dirs[2] = {1, -1};
    tag_t ids[3] = {11, 12, 13};
    Sweep_Definition d;
    d.guide.num = 2;
    d.guide.string = strings;
    d.guide.dir = dirs;
    d.guide.id = ids;
    d.scaling.method = 4;
    d.scaling.value[0] = 2.5;
    d.scaling.s_curve = &d.guide;
    d.body_type = 1;
    d.tol[1] = 0.5;
    const std::string log = messages([&] { print_sweep_definition(d); });
    for (const char* line : {"<FEAT> - s_guide->num = 2\n", "<FEAT> -   s_guide->string[1] = 1\n",
                             "<FEAT> -   num ids = 3\n", "<FEAT> -   s_guide->dir[1] = -1\n",
                             "<FEAT> -   s_guide->id[2] = 13\n", "<FEAT> - s_section->num = 0\n",
                             "<FEAT> - orientation->method = 0\n", "<FEAT> - scaling->method = 4\n",
                             "<FEAT> -    scaling->value[0],[1],[2] = 2.500000 0.000000 0.000000\n",
                             "<FEAT> - scaling.s_curve->num = 2\n", "<FEAT> - body_type = 1\n",
                             "<FEAT> - tol[0],[1],[2] = 0.000000 0.500000 0.000000\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    EXPECT_EQ(occurrences(log, "s_guide->dir["), 2);
    EXPECT_EQ(occurrences(log, "s_guide->id["), 3);
    EXPECT_EQ(occurrences(log, "orientation.s_curve"), 0);
    EXPECT_EQ(occurrences(log, "scaling.s_curve->dir["), 2);
}

} // namespace

namespace {

// The stand-in's own kinds: six square sheets, each an imported body's feature, sewn into a
// 10 mm cube. The sewn body (the target's tag) is read anew as a solid with its volume primitive;
// every sheet's feature is invalidated onto it.
TEST_F(Body_Feature_Test, RealSheetsSewnIntoACubeReplaceTheirFeatures)
{
    std::vector<tag_t> sheets;
    const double sides[6][6] = {{0, 0, 0, 10, 0, 0}, {0, 0, 10, 10, 0, 10},
                                {0, 0, 0, 10, 0, 0}, {0, 10, 0, 10, 10, 0},
                                {0, 0, 0, 0, 10, 0}, {10, 0, 0, 10, 10, 0}};
    const double sweeps[6][3] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (int k = 0; k < 6; ++k) {
        const double* p = sides[k];
        const tag_t generator = line(p[0], p[1], p[2], p[3], p[4], p[5]);
        const double limits[2] = {0, 10};
        tag_t sheet = NULL_TAG;
        uf5340(&generator, limits, sweeps[k], &sheet);
        ASSERT_NE(sheet, NULL_TAG);
        sheets.push_back(sheet);
    }
    std::vector<tag_t> features;
    for (const tag_t s : sheets) {
        tag_t f = NULL_TAG;
        ASSERT_EQ(nx_create_brep_feature(s, &f), 0);
        features.push_back(f);
    }
    std::vector<Feat_struc> feat = records(features);
    const int first = m_.block.num_ents;
    for (int k = 0; k < 6; ++k) ASSERT_EQ(read(read_brep_feature, feat, k), FEATURE_READ) << k;
    std::vector<int> open;
    for (const Feat_struc& f : feat) open.push_back(f.gco_id);
    tag_t sew = NULL_TAG;
    ASSERT_EQ(nx_create_sew_feature(sheets[0], sheets.data() + 1, 5, 0.01, &sew), 0);
    feat.push_back(records({sew})[0]);
    // The target and the tools, used up by the sewing, as the record completion finds them among
    // the references.
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int n = 0;
    ASSERT_EQ(UF_MODL_ask_references_of_features(&sew, 1, &parents, &texts, &n), 0);
    for (int k = 0; k < n; ++k) {
        const int role = get_parent_type_from_string(texts[k]);
        if (role == TARGET_BODY) feat[6].target_ref_feats.push_back(static_cast<int>(parents[k]));
        if (role == TOOL_BODY) feat[6].tool_ref_feats.push_back(static_cast<int>(parents[k]));
    }
    const std::vector<int> tools(sheets.begin() + 1, sheets.end());
    EXPECT_EQ(feat[6].tool_ref_feats, tools) << "every used-up sheet named by its tag";
    UF_free(parents);
    UF_free_string_array(n, texts);
    ASSERT_EQ(feat[6].target_ref_feats.size(), 1u);
    const int sewn_first = m_.block.num_ents;
    ASSERT_EQ(read(read_sew_feature, feat, 6), FEATURE_READ);
    const std::vector<int> breps = of_type(GCO_BREP, sewn_first, m_.block.num_ents);
    ASSERT_EQ(breps.size(), 1u);
    EXPECT_EQ(of_type(GCO_FACE, sewn_first, m_.block.num_ents).size(), 6u);
    expect_volume(feat[6].gco_id, breps[0], static_cast<int>(sheets[0]));
    EXPECT_EQ(feat[6].ftype_id, FEAT_PRIM);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(feat[k].ftype_id, FEAT_NOPROCESS) << k;
        EXPECT_EQ(feat[k].gco_id, feat[6].gco_id) << k;
        EXPECT_EQ(m_.slot(open[k]).he_id, -1) << k;
    }
    for (const int id : of_type(GCO_FACE, first, sewn_first)) EXPECT_EQ(m_.slot(id).he_id, -1);
}

// A real skin: a 10 mm line swept 20 along Z, a sheet read as its open solid; with the debug
// switch on its sweep definition is dumped as NX gives it back.
TEST_F(Body_Feature_Test, ARealSkinIsReadAndItsSweepDumped)
{
    const tag_t guide_line = line(0, 0, 0, 0, 0, 20), section_line = line(0, 0, 0, 10, 0, 0);
    UF_STRING_s guide, section, spine;
    UF_MODL_create_string_list(1, 1, &guide);
    guide.string[0] = 1, guide.dir[0] = NX_STRING_DIR_FORWARD, guide.id[0] = guide_line;
    UF_MODL_create_string_list(1, 1, &section);
    section.string[0] = 1, section.dir[0] = NX_STRING_DIR_REVERSE, section.id[0] = section_line;
    UF_MODL_init_string_list(&spine);
    UF_METHOD_s orientation, scaling;
    orientation.method = NX_SWEEP_ORIENT_VECTOR;
    orientation.value[2] = 1;
    scaling.method = NX_SWEEP_SCALE_CONSTANT;
    scaling.value[0] = 1;
    int alignment = NX_SWEEP_ALIGN_PARAMETER, inter = NX_SWEEP_INTERP_CUBIC,
        type = NX_SWEEP_BODY_SOLID;
    double tol[3] = {0.01, 0.5, 0.02};
    tag_t skin = NULL_TAG;
    ASSERT_EQ(nx_create_skin_feature(&guide, &section, &spine, &orientation, &scaling, &alignment,
                                     &inter, &type, tol, &skin),
              0);
    UF_MODL_free_string_list(&guide);
    UF_MODL_free_string_list(&section);
    std::vector<Feat_struc> feat = records({skin});
    std::string log;
    ASSERT_EQ(read(read_skin_feature, feat, 0, &log), FEATURE_READ);
    EXPECT_EQ(type_of(feat[0].gco_id), GCO_OPEN_SOLID);
    EXPECT_FALSE(has(log, "Error getting parent sheet body tag for SKIN")) << log;
    for (const std::string& line : std::vector<std::string>{
             "<FEAT> - s_guide->num = 1\n",
             "<FEAT> -   s_guide->id[0] = " + std::to_string(guide_line),
             "<FEAT> -   s_section->dir[0] = " + std::to_string(NX_STRING_DIR_REVERSE) + "\n",
             "<FEAT> - s_spine->num = 0\n",
             "<FEAT> - tol[0],[1],[2] = 0.010000 0.500000 0.020000\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
}

} // namespace
