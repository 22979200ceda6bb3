/*
 * Drives create_fsol_ug and create_fsol2_ug from end to end: a test builds a facetted record in
 * the slot store, has it written to the NX part, then reads the model back. The builders place
 * point i at x = i, so facets_of can turn coordinates back into indices. Return value and
 * run_status.write_status are checked separately, because a call can return 0 and still have lost
 * a facet, which sets the status to 1. Faults injected into named NX calls reach the failure
 * paths, and loops over failing cases reset the shared status before each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/facets/fsol_writer.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

using Triangle = std::vector<int>; // point indices

// Copies v into a malloc block that the caller puts into an entity record, so the record holds the
// pointer from then on and the caller does not free it.
int32_t* ints(const std::vector<int>& v)
{
    // The spare element keeps the request above zero bytes for an empty list, where malloc may
    // return null. It stays unset, so a reader must take the length from elsewhere: the leading
    // count of a loop, or nfacets for a face group.
    auto* p = static_cast<int32_t*>(std::malloc((v.size() + 1) * sizeof(int32_t)));
    for (size_t i = 0; i < v.size(); ++i) p[i] = v[i];
    return p;
}

// Point i at (i, i * i, 1) and, for a CGR fsol, its normal (0, 0, i + 1).
double coordinate(int i, int j)
{
    // The points lie on a parabola, so no three of them are in line and a triangle of three
    // different points has an area. Point 3 is (3, 9, 1). The x value must stay equal to i,
    // because facets_of reads the index back from it.
    const double p[3] = {double(i), double(i * i), 1.0};
    return p[j];
}

class Fsol_Writer_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the two switches are then removed before the environment is
        // read, so values left in the shell or by an earlier test do not reach the settings.
        Writer_Test::SetUp();
        for (const char* v : {"KWL_FACET_NO_NORMALS", "KWL_PRINT_FACET_PTS"}) unsetenv(v);
        read_nx_write_environment();
    }
    void TearDown() override
    {
        for (const char* v : {"KWL_FACET_NO_NORMALS", "KWL_PRINT_FACET_PTS"}) unsetenv(v);
        // Faults are cleared before the base tear-down, so one that a test left unused cannot hit
        // an NX call made there.
        nx_clear_faults();
        Writer_Test::TearDown();
    }

public:
    // A CGR fsol of n vertices and the given facets (domain count, vertex list).
    int cgr_fsol(int n, const std::vector<std::pair<int, std::vector<int>>>& facets)
    {
        // The point array is made twice as long as the number of vertices: entries 0 to n - 1 are
        // positions and entries n to 2n - 1 the normals. With n = 5, vertex 2 has its position in
        // entry 2 and its normal (0, 0, 3) in entry 7.
        GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 2 * n, static_cast<int>(facets.size()));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 3; ++j) {
                f->points[3 * i + j] = coordinate(i, j);
                f->points[3 * (n + i) + j] = j == 2 ? i + 1.0 : 0.0;
            }
        for (size_t k = 0; k < facets.size(); ++k) {
            std::vector<int> list = facets[k].second;
            // A loop is stored as its vertex count followed by the indices: {0, 1, 2} becomes {3,
            // 0, 1, 2}. The count comes from the list itself, so the two agree even when a test
            // passes indices that are out of range.
            list.insert(list.begin(), static_cast<int>(facets[k].second.size()));
            f->facets[k].nloops = facets[k].first;
            f->facets[k].loops = ints(list);
        }
        const int id = add(GCO_FSOL, f);
        // This attribute marks the record as a CGR one. Without it the same data would stand for a
        // plain fsol, with the normals in the second half taken as further points.
        EXPECT_EQ(add_named_text_attribute(slots(), id, FSOL_CGR_ATTR_CODE, FSOL_CGR_ATTR_NAME,
                                           FSOL_CGR_ATTR_VALUE),
                  0);
        return id;
    }

    // A plain fsol of n points and one-domain facets (or as many domains as given).
    int plain_fsol(int n, const std::vector<std::vector<int>>& facets, int domains = 1)
    {
        GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, n, static_cast<int>(facets.size()));
        // Here z is multiplied by 0, so all points lie in the plane z = 0, and there is no second
        // half with normals as in cgr_fsol.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 3; ++j) f->points[3 * i + j] = coordinate(i, j) * (j == 2 ? 0 : 1);
        for (size_t k = 0; k < facets.size(); ++k) {
            std::vector<int> list = facets[k];
            list.insert(list.begin(), static_cast<int>(facets[k].size()));
            // The domain count is stored as given, while the list below holds a single loop. A
            // value other than 1 therefore makes a record that contradicts itself, which the
            // domain count test asks for with 0.
            f->facets[k].nloops = domains;
            f->facets[k].loops = ints(list);
        }
        return add(GCO_FSOL, f);
    }

    // A fsol2 of n points with one face group holding every facet (kind, vertex list).
    int fsol2(int n, const std::vector<std::pair<int, std::vector<int>>>& facets,
              bool grouped = true)
    {
        // An fsol2 keeps positions and normals in two arrays with the same index, so a vertex
        // index is checked against n here and not against half the point count.
        GCO_Fsol2* f = create_fsol2(GCO_FSOL2_SIZES, n, static_cast<int>(facets.size()));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 3; ++j) {
                f->points[3 * i + j] = coordinate(i, j);
                f->normals[3 * i + j] = j == 2 ? 1.0 : 0.0;
            }
        std::vector<int> all;
        for (size_t k = 0; k < facets.size(); ++k) {
            std::vector<int> list = facets[k].second;
            list.insert(list.begin(), static_cast<int>(facets[k].second.size()));
            f->facets[k].facet_type = facets[k].first;
            f->facets[k].nloops = 1;
            f->facets[k].loops = ints(list);
            f->facets[k].colour = 0xFF0000;
            all.push_back(static_cast<int>(k));
        }
        // With grouped false, the facets are filled in but no face refers to them; that is the
        // record the writer is expected to refuse.
        if (grouped) {
            f->nfaces = 1;
            // One face pointer and one zeroed face. The id 7 is what the message tests look for.
            f->ffac = static_cast<Face_facets**>(std::calloc(1, sizeof(Face_facets*)));
            f->ffac[0] = static_cast<Face_facets*>(std::calloc(1, sizeof(Face_facets)));
            f->ffac[0]->face_id = 7;
            f->ffac[0]->nfacets = static_cast<int>(all.size());
            // The group's list has no leading count, unlike a loop: its length is in nfacets. For
            // two facets it is simply {0, 1}.
            f->ffac[0]->facets = ints(all);
        }
        return add(GCO_FSOL2, f);
    }

    // The facets of the model as point indices, found back from their x and y.
    static std::vector<Triangle> facets_of(tag_t model,
                                           std::vector<std::vector<double>>* normals = nullptr)
    {
        // The counts start at 0, so if the state query fails the loop below does not run and the
        // result is empty, next to the reported failure.
        int count = 0;
        logical finished = 0;
        EXPECT_EQ(nx_facet_model_state(model, &count, &finished), 0);
        std::vector<Triangle> out;
        for (int f = 0; f < count; ++f) {
            int n = 0;
            double *v = nullptr, *nv = nullptr;
            int* adj = nullptr;
            EXPECT_EQ(nx_facet_data(model, f, &n, &v, &nv, &adj), 0);
            Triangle t;
            std::vector<double> zs;
            for (int k = 0; k < n; ++k) {
                // Works only for models whose points come from coordinate(), where x is the index:
                // a vertex at (3, 9, 1) gives 3.
                t.push_back(static_cast<int>(v[3 * k]));
                // Only the z of a normal is kept, since the builders set x and y to 0. A null
                // array means the facet has no normals.
                if (nv != nullptr) zs.push_back(nv[3 * k + 2]);
            }
            out.push_back(t);
            // Pushed even when zs is empty, so that normals[f] belongs to facet f of the result.
            if (normals != nullptr) normals->push_back(zs);
            // The three arrays are allocated by NX for each facet and are given back with UF_free,
            // once their values are copied.
            UF_free(v);
            UF_free(nv);
            UF_free(adj);
        }
        return out;
    }

    // True once the edits of the model have been declared done; a model abandoned halfway stays in
    // the part and gives false.
    static bool finished(tag_t model)
    {
        int count = 0;
        logical done = 0;
        EXPECT_EQ(nx_facet_model_state(model, &count, &done), 0);
        return done != 0;
    }
};

// A = 0 ... E = 4.
TEST_F(Fsol_Writer_Test, CgrStripsSwapEverySecondTriangleAndFansTurnAboutTheirFirstVertex)
{
    // A strip of n vertices gives n - 2 triangles, the k-th from vertices k, k + 1, k + 2. Odd
    // ones have their first two swapped to keep the same winding, so 1 2 3 is expected as 2 1 3. A
    // fan joins vertex 0 with k + 1 and k + 2 instead.
    const struct {
        int domains;
        std::vector<Triangle> expected;
    } cases[] = {
        {1, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
        {FSOL_CGR_FAN_DOMAINS, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
    };
    for (const auto& c : cases) {
        const int id = cgr_fsol(5, {{c.domains, {0, 1, 2, 3, 4}}});
        tag_t tag = NULL_TAG;
        ASSERT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0);
        std::vector<std::vector<double>> normals;
        EXPECT_EQ(facets_of(tag, &normals), c.expected) << c.domains;
        // The normal of vertex v is entry v + npts/2: here (0, 0, v + 1).
        ASSERT_EQ(normals.size(), 3u);
        // The first corner of the second triangle tells the two cases apart: vertex 2 with normal
        // z 3 in the strip, vertex 0 with normal z 1 in the fan.
        EXPECT_EQ(normals[1][0], c.expected[1][0] + 1.0);
        EXPECT_TRUE(finished(tag));
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
        EXPECT_EQ(type, UF_faceted_model_type);
    }
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Fsol_Writer_Test, StripsOfTwoVerticesAddNothingAndNoNormalsIsHonoured)
{
    // Set before the write so that the writer sees it; the tear-down removes it again.
    set_env("KWL_FACET_NO_NORMALS", "1");
    // The first strip has 2 - 2 = 0 triangles, so it is skipped without an error and the second
    // strip supplies the model's only facet.
    const int id = cgr_fsol(4, {{1, {0, 1}}, {1, {1, 2, 3}}});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0);
    std::vector<std::vector<double>> normals;
    EXPECT_EQ(facets_of(tag, &normals), (std::vector<Triangle>{{1, 2, 3}}));
    EXPECT_TRUE(normals[0].empty());
}

TEST_F(Fsol_Writer_Test, PlainPolygonsAreSplitIntoTrianglesWithoutNormals)
{
    // A convex quadrilateral in z = 0: (0,0) (1,1) (2,4) (3,9) is not convex; use a square.
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 4, 1);
    // The corners have x = 0, 4, 4, 0, so x no longer names the point. That is why only the number
    // of triangles is checked below and not their indices.
    const double square[12] = {0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0};
    for (int i = 0; i < 12; ++i) f->points[i] = square[i];
    f->facets[0].nloops = 1;
    f->facets[0].loops = ints({4, 0, 1, 2, 3});
    f->facets[0].normal = Vec3{0, 0, 1};
    const int id = add(GCO_FSOL, f);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0);
    std::vector<std::vector<double>> normals;
    const std::vector<Triangle> t = facets_of(tag, &normals);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(normals[0].empty());
    EXPECT_EQ(run_status.write_status, 0);
}

// Two domains reach the writer only through a triangle (the triangulation joins a hole into its
// outer loop): a count other than 1 on a triangle stops the entity.
TEST_F(Fsol_Writer_Test, AWrongDomainCountStopsTheEntityAndFailsTheWrite)
{
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 8, 1);
    // The outer square runs counter-clockwise and the inner one clockwise, seen from +z.
    const double square[24] = {0, 0, 0, 9, 0, 0, 9, 9, 0, 0, 9, 0,
                               3, 3, 0, 3, 6, 0, 6, 6, 0, 6, 3, 0};
    for (int i = 0; i < 24; ++i) f->points[i] = square[i];
    f->facets[0].nloops = 2;
    // Two loops follow one another in the same array, each with its own count: 4, then points 0 to
    // 3, then 4 again, then points 4 to 7.
    f->facets[0].loops = ints({4, 0, 1, 2, 3, 4, 4, 5, 6, 7});
    f->facets[0].normal = Vec3{0, 0, 1};
    const int holed = add(GCO_FSOL, f);
    tag_t holed_tag = NULL_TAG;
    ASSERT_EQ(create_fsol_ug(slots(), block_.num_ents, holed, &holed_tag), 0);
    // Joining the hole to the outer loop uses two points twice, which makes a polygon of 8 + 2 =
    // 10 corners, and 10 - 2 = 8 triangles.
    EXPECT_EQ(facets_of(holed_tag).size(), 8u) << "a square with a square hole: eight triangles";
    EXPECT_EQ(run_status.write_status, 0);

    const int id = plain_fsol(3, {{0, 1, 2}}, 0);
    // Starts at a value that is not NULL_TAG, so the check below proves that the writer itself
    // clears the tag on failure.
    tag_t tag = 99;
    std::string out =
        messages([&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), -1); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "Error number of domains incorrect -facet 0\n")) << out;
    EXPECT_EQ(run_status.write_status, 1);
    // The model stays in the part, unfinished.
    tag_t model = NULL_TAG;
    // Cycling starts from NULL_TAG and returns the models one after the other: first the holed
    // square, which was written without error, then the one left by the failed write.
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_faceted_model_type, &model), 0);
    ASSERT_EQ(model, holed_tag);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_faceted_model_type, &model), 0);
    ASSERT_NE(model, NULL_TAG);
    EXPECT_FALSE(finished(model));
}

TEST_F(Fsol_Writer_Test, Fsol2FansAreOnePolygonOfAnySizeAndStripsAreTriangles)
{
    std::vector<int> big(150);
    for (int i = 0; i < 150; ++i) big[i] = i;
    // Expected facets are 1 for the first fan, 4 - 2 = 2 for the strip and 1 for the large fan, so
    // 4 in all and in the order of the record.
    const int id = fsol2(
        150, {{FSOL2_FAN, {0, 1, 2, 3, 4, 5}}, {FSOL2_STRIP, {0, 1, 2, 3}}, {FSOL2_FAN, big}});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_fsol2_ug(slots(), block_.num_ents, id, &tag), 0);
    const std::vector<Triangle> t = facets_of(tag);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], (Triangle{0, 1, 2, 3, 4, 5})) << "one hexagon, not four triangles";
    EXPECT_EQ(t[1], (Triangle{0, 1, 2}));
    EXPECT_EQ(t[2], (Triangle{2, 1, 3}));
    EXPECT_EQ(t[3], big) << "a fan over 100 vertices keeps every vertex";
    EXPECT_TRUE(finished(tag));
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Fsol_Writer_Test, Fsol2WithoutFaceGroupsIsRefusedWithoutFailingTheWrite)
{
    // The facet itself is valid, so the refusal can only come from the missing group. It returns
    // -1 and yet leaves write_status at 0, unlike the other refusals tested here.
    const int id = fsol2(3, {{FSOL2_FAN, {0, 1, 2}}}, false);
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(create_fsol2_ug(slots(), block_.num_ents, id, &tag), -1); });
    EXPECT_TRUE(has(out, "ERROR : fsol2 with no face grouping not yet done\n")) << out;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(run_status.write_status, 0);
}

// Point indices come from the file: one outside the points refuses its facet only.
TEST_F(Fsol_Writer_Test, IndicesOutsideThePointsRefuseTheFacet)
{
    const struct {
        const char* what;
        // Takes the fixture as a parameter because the table's lambdas capture nothing; each
        // builds its own record when its case is reached.
        std::function<int(Fsol_Writer_Test&)> make;
        bool fsol2;
        size_t facets_left;
    } cases[] = {
        // 4 positions: the normal index 4 + 4 would lie beyond the points.
        {"cgr strip",
         [](Fsol_Writer_Test& t) {
             // Index 4 would still fall inside the array of 8 entries, but on the normal of vertex
             // 0. The limit is therefore the 4 positions, and the second strip must still give its
             // triangle.
             return t.cgr_fsol(4, {{1, {0, 1, 4}}, {1, {0, 1, 2}}});
         },
         false, 1},
        {"cgr fan negative",
         [](Fsol_Writer_Test& t) {
             return t.cgr_fsol(4, {{FSOL_CGR_FAN_DOMAINS, {0, -1, 2}}});
         },
         false, 0},
        {"fsol2 fan",
         [](Fsol_Writer_Test& t) {
             return t.fsol2(3, {{FSOL2_FAN, {0, 1, 7}}, {FSOL2_FAN, {0, 1, 2}}});
         },
         true, 1},
        {"fsol2 strip",
         [](Fsol_Writer_Test& t) {
             return t.fsol2(3, {{FSOL2_STRIP, {0, 3, 2}}});
         },
         true, 0},
    };
    for (const auto& c : cases) {
        // Each case expects the status to become 1, so a value left by the case before would hide
        // a missing error.
        run_status.write_status = 0;
        const int id = c.make(*this);
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] {
            // The result stays 0 although a facet is refused: the model is completed with what
            // remains, and the loss shows in the message and the status.
            EXPECT_EQ(c.fsol2 ? create_fsol2_ug(slots(), block_.num_ents, id, &tag)
                              : create_fsol_ug(slots(), block_.num_ents, id, &tag),
                      0)
                << c.what;
        });
        EXPECT_TRUE(has(out, "Error vertex index ")) << c.what << out;
        EXPECT_EQ(facets_of(tag).size(), c.facets_left) << c.what;
        EXPECT_EQ(run_status.write_status, 1) << c.what;
    }
}

TEST_F(Fsol_Writer_Test, APlainPolygonPointingOutsideItsPointsIsRefusedBeforeNx)
{
    // Index 7 is beyond the 4 points. A quadrilateral has to be triangulated first, and that step
    // fails before a model is created, so the whole entity is refused rather than one facet.
    const int id = plain_fsol(4, {{0, 1, 2, 7}});
    tag_t tag = 99;
    const std::string out =
        messages([&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), -1); });
    EXPECT_TRUE(has(out, "Error converting facetted solid to triangular format\n")) << out;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(run_status.write_status, 1);
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_faceted_model_type, &model), 0);
    EXPECT_EQ(model, NULL_TAG) << "no model made";
}

TEST_F(Fsol_Writer_Test, Fsol2FacetListOutsideTheFacetsIsRefused)
{
    const int id = fsol2(3, {{FSOL2_FAN, {0, 1, 2}}});
    auto* f = static_cast<GCO_Fsol2*>(slot(id).entity);
    // Changed after building, because the helper writes only valid indices. The bad entry is
    // passed over, so the call still returns 0 while the status becomes 1.
    f->ffac[0]->facets[0] = 5;
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(create_fsol2_ug(slots(), block_.num_ents, id, &tag), 0); });
    EXPECT_TRUE(has(out, "Error facet index 5 outside the 1 facets -face id 7\n")) << out;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Fsol_Writer_Test, AFailedTriangleIsReportedAndTheNextIsTried)
{
    const int id = cgr_fsol(5, {{1, {0, 1, 2, 3, 4}}});
    // The fault hits the second add call. The strip gives three triangles, so the middle one, 2 1
    // 3, is lost, and the third keeps the winding it has by its place in the strip.
    ASSERT_EQ(nx_inject_faults("UF_FACET_add_facet_to_model=ifail:947004@2"), 0);
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0); });
    EXPECT_EQ(occurrences(out, "Error adding TRIstrip facet in Unigraphics\n"), 1) << out;
    EXPECT_TRUE(has(out, "Error code 947004, ")) << out;
    EXPECT_EQ(facets_of(tag), (std::vector<Triangle>{{0, 1, 2}, {2, 3, 4}}));
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Fsol_Writer_Test, ModelFailuresFailTheEntity)
{
    // Without a model nothing can follow, hence -1. A failure in the two closing steps returns 0
    // with the status set: after failed adjacencies the model is still finished, after a failed
    // completion it is not.
    const struct {
        const char* fault;
        const char* line;
        int result;
        bool finished_ok;
    } cases[] = {
        {"UF_FACET_create_model=ifail:947004@1", "Error creating facetted solid in Unigraphics\n",
         -1, false},
        {"UF_FACET_rebuild_adjacencies=ifail:947004@1",
         "Error rebuilding facet adjacencies in Unigraphics\n", 0, true},
        {"UF_FACET_model_edits_done=ifail:947004@1",
         "Error completing facetted model in Unigraphics\n", 0, false},
    };
    for (const auto& c : cases) {
        run_status.write_status = 0;
        const int id = cgr_fsol(3, {{1, {0, 1, 2}}});
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t tag = NULL_TAG;
        const std::string out = messages(
            [&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), c.result); });
        // Cleared before the model is queried, so that the checks below run against NX without
        // faults.
        nx_clear_faults();
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_EQ(run_status.write_status, 1) << c.fault;
        // When creation failed there is no model whose state could be asked.
        if (c.result == 0) {
            EXPECT_EQ(finished(tag), c.finished_ok) << c.fault;
        }
    }
}

TEST_F(Fsol_Writer_Test, PolyDiagsListAStripsIndicesNineOnTheFirstLine)
{
    nx_write_settings.poly_diags = NX_POLY_DIAGS_ON;
    // Twelve vertices make the list longer than one line of nine and give 10 triangles, so the
    // last facet id is 9.
    std::vector<int> v(12);
    for (int i = 0; i < 12; ++i) v[i] = i;
    const int id = cgr_fsol(12, {{1, v}});
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0); });
    EXPECT_TRUE(has(out, "INFO : Tristrip facet 0 has 12 vertices\n")) << out;
    EXPECT_TRUE(has(out, "0 1 2 3 4 5 6 7 8\n9 10 11\n")) << out;
    // The first triple gives places in the stored loop, where place 0 holds the count: places 2, 3
    // and 4 hold vertices 1, 2 and 3. As the second triangle of the strip it is swapped to 2 1 3.
    EXPECT_TRUE(has(out, "INFO : ifac (0),iverts (2 3 4) => vertex id = 2 1 3\n")) << out;
    EXPECT_TRUE(has(out, "Facet added to model - facet id 9\n")) << out;
}

TEST_F(Fsol_Writer_Test, PrintFacetPointsNamesAPointAtEachVertex)
{
    set_env("KWL_PRINT_FACET_PTS", "1");
    const int id = cgr_fsol(3, {{FSOL_CGR_FAN_DOMAINS, {0, 1, 2}}});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0);
    std::vector<std::string> names;
    // The cycle call hands back NULL_TAG after the last point, which ends the loop.
    for (tag_t p = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part_, UF_point_type, &p) == 0 && p != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(p, name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"F0", "F1", "F2"}));
}

TEST_F(Fsol_Writer_Test, Fsol2FaceColourLineWithTheDebugSwitch)
{
    // debug_level is a global, so it is put back to 0 as soon as the messages are caught.
    debug_level = 1;
    const int id = fsol2(3, {{FSOL2_FAN, {0, 1, 2}}});
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(create_fsol2_ug(slots(), block_.num_ents, id, &tag), 0); });
    debug_level = 0;
    EXPECT_TRUE(has(out, "     : Face colour = RGB (255 0 0) UG colour ='")) << out;
    EXPECT_TRUE(has(out, "INFO : Processing face id 7 (1 of 1), no of facets = 1\n")) << out;
    int r = 0, g = 0, b = 0, colour = 0;
    char name[NX_COLOR_NAME_MAX + 1] = "";
    // The colour is packed as 0xRRGGBB, so 0x00FF00 gives g = 255. The name returned must match
    // the one NX itself gives for the chosen colour number.
    EXPECT_EQ(fsol2_colour_name_ug(0x00FF00, &r, &g, &b, &colour, name), 0);
    EXPECT_EQ(g, 255);
    char* nx_name = nullptr;
    ASSERT_EQ(UF_DISP_ask_color(colour, NX_COLOR_MODEL_RGB, &nx_name, nullptr), 0);
    EXPECT_STREQ(name, nx_name);
    UF_free(nx_name);
}

} // namespace

namespace {

TEST_F(Fsol_Writer_Test, Fsol2FaultsEachStopOnlyWhatTheyMust)
{
    // A wrong domain count stops the entity; a failed fan is reported and the next facet added.
    const int bad = fsol2(3, {{FSOL2_FAN, {0, 1, 2}}});
    // Set by hand because the fsol2 helper always stores 1.
    static_cast<GCO_Fsol2*>(slot(bad).entity)->facets[0].nloops = 2;
    tag_t tag = 7;
    std::string out =
        messages([&] { EXPECT_EQ(create_fsol2_ug(slots(), block_.num_ents, bad, &tag), -1); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "Error number of domains incorrect -facet 0\n")) << out;
    EXPECT_EQ(run_status.write_status, 1);

    run_status.write_status = 0;
    const int id = fsol2(4, {{FSOL2_FAN, {0, 1, 2, 3}}, {FSOL2_FAN, {0, 1, 2}}});
    // The fault meets the first add call, the fan of four vertices. That fan is one facet, so all
    // of it is lost and only the second fan remains.
    ASSERT_EQ(nx_inject_faults("UF_FACET_add_facet_to_model=ifail:947004@1"), 0);
    out = messages([&] { EXPECT_EQ(create_fsol2_ug(slots(), block_.num_ents, id, &tag), 0); });
    EXPECT_TRUE(has(out, "Error adding facet (nverts=4) in Unigraphics\n")) << out;
    EXPECT_EQ(facets_of(tag), (std::vector<Triangle>{{0, 1, 2}}));
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Fsol_Writer_Test, PlainTriangleFailuresAndNoDisplayPart)
{
    nx_write_settings.poly_diags = NX_POLY_DIAGS_ON;
    debug_level = 1;
    const int id = plain_fsol(4, {{0, 1, 2}, {1, 2, 3}});
    ASSERT_EQ(nx_inject_faults("UF_FACET_add_facet_to_model=ifail:947004@1"), 0);
    tag_t tag = NULL_TAG;
    std::string out =
        messages([&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), 0); });
    debug_level = 0;
    EXPECT_TRUE(has(out, "Error adding facet in Unigraphics\n")) << out;
    // The second triangle gets id 0, because the failed one took no place in the model.
    EXPECT_TRUE(has(out, "Facet added to model - facet id 0\n")) << out;
    // Vertex 2 is the place within the triangle {1, 2, 3}, so it is point 3, at (3, 9, 0).
    EXPECT_TRUE(has(out, "Vertex 2 X=3.000000 Y=9.000000 Z=0.000000 \n")) << out;
    EXPECT_EQ(facets_of(tag), (std::vector<Triangle>{{1, 2, 3}}));
    EXPECT_EQ(run_status.write_status, 1);

    // With the parts closed there is nowhere to create a model. The record is still in the store,
    // so the same id can be written again, and the tag of the first write must be cleared.
    ASSERT_EQ(UF_PART_close_all(), 0);
    out = messages([&] { EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, id, &tag), -1); });
    EXPECT_TRUE(has(out, "Error part tag not obtained for facetted solid\n")) << out;
    EXPECT_EQ(tag, NULL_TAG);
}

} // namespace

namespace {

// Positions or normals missing from the record: no point may be named, nothing is read.
TEST_F(Fsol_Writer_Test, MissingPointArraysRefuseEveryFacet)
{
    const int two = fsol2(3, {{FSOL2_FAN, {0, 1, 2}}, {FSOL2_STRIP, {0, 1, 2}}});
    auto* f2 = static_cast<GCO_Fsol2*>(slot(two).entity);
    gco_free(f2->normals);
    // Set to null after freeing, so the record does not keep a pointer to released memory. Only
    // the normals go here; the positions remain, and the facets must be refused all the same.
    f2->normals = nullptr;
    const int one = cgr_fsol(3, {{1, {0, 1, 2}}});
    auto* f1 = static_cast<GCO_Fsol*>(slot(one).entity);
    gco_free(f1->points);
    f1->points = nullptr;
    tag_t a = NULL_TAG, b = NULL_TAG;
    const std::string out = messages([&] {
        // Both calls return 0 and leave a model without facets, with the refusals visible in the
        // messages and the status.
        EXPECT_EQ(create_fsol2_ug(slots(), block_.num_ents, two, &a), 0);
        EXPECT_EQ(create_fsol_ug(slots(), block_.num_ents, one, &b), 0);
    });
    EXPECT_TRUE(facets_of(a).empty());
    EXPECT_TRUE(facets_of(b).empty());
    EXPECT_TRUE(has(out, "Error vertex index 0 outside the 0 points -facet 0\n")) << out;
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace

namespace {

TEST_F(Fsol_Writer_Test, AFailedColourLookupIsItsStatus)
{
    int r = 0, g = 0, b = 0, colour = 0;
    char name[NX_COLOR_NAME_MAX + 1] = "kept";
    // Each fault applies to the first call of its function. The first lookup stops at the closest
    // colour; the second gets past it and fails on the name, so the two statuses show which step
    // failed.
    ASSERT_EQ(nx_inject_faults(
                  "UF_DISP_ask_closest_color=ifail:947004@1;UF_DISP_ask_color=ifail:947005@1"),
              0);
    EXPECT_EQ(fsol2_colour_name_ug(0x102030, &r, &g, &b, &colour, name), 947004);
    // The channels are split off before NX is asked, so they are set even when the lookup fails:
    // 0x10 is 16 and 0x30 is 48.
    EXPECT_EQ(r, 16);
    EXPECT_EQ(b, 48);
    EXPECT_EQ(fsol2_colour_name_ug(0x102030, &r, &g, &b, &colour, name), 947005);
    // The caller's name is written only after a successful lookup, so its text survives both
    // failures.
    EXPECT_STREQ(name, "kept");
}

} // namespace
