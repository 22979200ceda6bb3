// Facet models asked back: facets cycled in order, their vertices and normals (stored, or the
// facet's own), and a block faceted into a new model with a facet face per face, face tags as
// the parameters ask, the solid both ways and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_facets.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_bodies_test;

// The fixture gives each test a new part, and the tests get their facet models from two builders:
// one adds facets by hand with no solid behind them, the other facets a kernel block. The block
// stays in body_, so a test can go from the returned model back to its solid and faces. A second
// faceted_block call overwrites body_ with its own block, and deleting the body leaves the old tag
// value in the field.
class NxFacetsRead : public Nx_Test {
protected:
    // The base set-up runs before the part is made. The name facets.prt matters later: the tests
    // that save and reopen find the file again through path("facets.prt").
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("facets.prt");
    }

    // An imported model: a triangle with normals, then a square without.
    tag_t imported()
    {
        // The order of the two adds fixes the ids the tests use: the triangle becomes facet 0 and
        // the square facet 1. Edits are closed once, after both facets are in.
        tag_t model = NULL_TAG;
        EXPECT_EQ(UF_FACET_create_model(part_, &model), 0);
        const double tri[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // Three different unit normals (0.6 squared plus 0.8 squared is 1), two of them tilted
        // away from the triangle's own +z. A normal computed from the vertices could therefore not
        // pass for a stored one.
        const double tri_n[3][3] = {{0, 0, 1}, {0, 0.6, 0.8}, {0.6, 0, 0.8}};
        // The first two edges are (0, 2, 0) and (2, 0, 0). Their cross product is (0, 0, -4),
        // which scales to the -z normal expected when none is stored.
        const double square[4][3] = {{0, 0, 5}, {0, 2, 5}, {2, 2, 5}, {2, 0, 5}};
        int id = -1;
        EXPECT_EQ(UF_FACET_add_facet_to_model(model, 3, tri, tri_n, nullptr, &id), 0);
        EXPECT_EQ(UF_FACET_add_facet_to_model(model, 4, square, nullptr, nullptr, &id), 0);
        EXPECT_EQ(UF_FACET_model_edits_done(model), 0);
        return model;
    }

    // A 10 x 20 x 30 mm block faceted with the edge limit and face tags given.
    tag_t faceted_block(int max_edges, logical face_tags)
    {
        // The kernel takes metres, so 0.01 is 10 mm. Tests that check coordinates expect 10, 20
        // and 30 in this part.
        body_ = body_object(kernel_block(0, 0, 0, 0.01, 0.02, 0.03));
        UF_FACET_parameters_s p;
        p.max_facet_edges = max_edges;
        p.store_face_tags = face_tags;
        tag_t model = NULL_TAG;
        EXPECT_EQ(UF_FACET_facet_solid(body_, &p, &model), 0);
        return model;
    }

    // Collects facet ids in the order the cycle gives them. The id goes in as the end marker to
    // start, each call replaces it with the next facet, and the marker coming back ends the walk.
    // An error status ends it too, giving a shorter list and no failure of its own. The 10000 cap
    // stops a cycle that never comes back to the marker from hanging the test.
    std::vector<int> cycled(tag_t model)
    {
        std::vector<int> ids;
        int id = NX_FACET_CYCLE_END;
        while (UF_FACET_cycle_facets(model, &id) == 0 && id != NX_FACET_CYCLE_END &&
               ids.size() < 10000)
            ids.push_back(id);
        return ids;
    }

    tag_t part_ = NULL_TAG, body_ = NULL_TAG;
};

TEST_F(NxFacetsRead, ImportedModelCyclesItsFacetsAndGivesStoredOrOwnNormals)
{
    const tag_t model = imported();
    int n = 0;
    ASSERT_EQ(UF_FACET_ask_n_facets_in_model(model, &n), 0);
    EXPECT_EQ(n, 2);
    // The exact vector checks the order as well as the contents: ids start at 0 and follow the
    // order in which the facets were added.
    EXPECT_EQ(cycled(model), (std::vector<int>{0, 1}));
    ASSERT_EQ(UF_FACET_ask_num_verts_in_facet(model, 1, &n), 0);
    EXPECT_EQ(n, 4);
    double v[4][3], normals[4][3];
    ASSERT_EQ(UF_FACET_ask_vertices_of_facet(model, 1, &n, v), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(v[2][0], 2);
    EXPECT_EQ(v[2][1], 2);
    EXPECT_EQ(v[2][2], 5);
    ASSERT_EQ(UF_FACET_ask_normals_of_facet(model, 0, &n, normals), 0);
    EXPECT_EQ(normals[1][1], 0.6); // as stored
    // The square runs clockwise seen from +z: its own normal is -z at every vertex.
    ASSERT_EQ(UF_FACET_ask_normals_of_facet(model, 1, &n, normals), 0);
    // A small tolerance is used here because this normal is computed from the vertices, while the
    // stored 0.6 above must come back exactly.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(normals[i][0], 0, 1e-15);
        EXPECT_NEAR(normals[i][1], 0, 1e-15);
        EXPECT_NEAR(normals[i][2], -1, 1e-15);
    }
    // Starts at a value other than NULL_TAG, so the check below passes only if the call itself
    // writes the null. Having no solid is an answer with status 0, not an error.
    tag_t solid = 1;
    EXPECT_EQ(UF_FACET_ask_available_solid(model, &solid), 0);
    EXPECT_EQ(solid, NULL_TAG);
    EXPECT_EQ(UF_FACET_ask_num_faces(model, &n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(NxFacetsRead, WrongIdsTagsAndFacesAreRefused)
{
    const tag_t model = imported();
    const tag_t pt = point(0, 0, 0);
    // The imported model has facets 0 and 1, so 2 is the first id past the end.
    int n = 0, id = 2;
    double v[4][3];
    // The calls run in the order listed while the array is being filled, and the loop afterwards
    // only compares their statuses. They can share n, id and v because no case reads what an
    // earlier one left there. The last case passes a point and also a null output: the expected
    // status shows that the null argument is reported ahead of the wrong type.
    const struct {
        const char* what;
        int status;
        int expected;
    } cases[] = {
        {"cycle from a facet not there", UF_FACET_cycle_facets(model, &id), NX_status_bad_value},
        {"vertices of facet 2", UF_FACET_ask_vertices_of_facet(model, 2, &n, v),
         NX_status_bad_value},
        {"count of facet -1", UF_FACET_ask_num_verts_in_facet(model, -1, &n), NX_status_bad_value},
        {"facets of a point", UF_FACET_ask_n_facets_in_model(pt, &n), NX_status_wrong_type},
        {"facets in face 0 of an imported model", UF_FACET_ask_num_facets_in_face(model, 0, &n),
         NX_status_bad_value},
        {"point faceted", UF_FACET_facet_solid(pt, nullptr, &body_), NX_status_wrong_type},
        {"no model out", UF_FACET_facet_solid(pt, nullptr, nullptr), NX_status_null_argument},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
}

TEST_F(NxFacetsRead, BlockFacetedGivesAFacetFacePerFaceInPartUnits)
{
    // A limit of three edges makes every facet a triangle, which the three-row vertex and normal
    // arrays below depend on. Face tags are on because the test looks up facet faces by solid
    // face.
    const tag_t model = faceted_block(3, 1);
    const std::vector<tag_t> faces = faces_of(body_);
    ASSERT_EQ(faces.size(), 6u);
    int n_faces = 0, n_facets = 0;
    ASSERT_EQ(UF_FACET_ask_num_faces(model, &n_faces), 0);
    EXPECT_EQ(n_faces, 6);
    ASSERT_EQ(UF_FACET_ask_n_facets_in_model(model, &n_facets), 0);
    int in_faces = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        int face_id = -1, count = 0;
        ASSERT_EQ(UF_FACET_ask_face_id_of_solid_face(model, faces[i], &face_id), 0);
        // Facet face ids follow the order of faces_of: the face at index i is facet face i.
        EXPECT_EQ(face_id, static_cast<int>(i));
        ASSERT_EQ(UF_FACET_ask_num_facets_in_face(model, face_id, &count), 0);
        EXPECT_GE(count, 2); // a rectangle takes two triangles at least
        // Every facet of a block's face lies in one plane x, y or z = 0 or the length.
        std::set<int> cycled_here;
        // Cycling within a face uses the same start and end marker as cycling the whole model. The
        // ids go into a set, so a facet given twice would leave the set smaller than the count
        // asked for above.
        for (int f = NX_FACET_CYCLE_END;
             UF_FACET_cycle_facets_in_face(model, face_id, &f) == 0 && f != NX_FACET_CYCLE_END;)
            cycled_here.insert(f);
        EXPECT_EQ(static_cast<int>(cycled_here.size()), count);
        for (int f : cycled_here) {
            double v[3][3], normal[3][3];
            int n = 0;
            ASSERT_EQ(UF_FACET_ask_num_verts_in_facet(model, f, &n), 0);
            ASSERT_EQ(n, 3);
            ASSERT_EQ(UF_FACET_ask_vertices_of_facet(model, f, &n, v), 0);
            ASSERT_EQ(UF_FACET_ask_normals_of_facet(model, f, &n, normal), 0);
            int axis = 0;
            // The normal of a block's face has one component of 1 or -1 and the others near 0, so
            // 0.5 clearly picks out the axis.
            for (int k = 0; k < 3; ++k)
                if (std::fabs(normal[0][k]) > 0.5) axis = k;
            const double lengths[3] = {10, 20, 30};
            // Normals point out of the solid, so the sign tells which of the two parallel faces
            // this is. A normal of +y means the plane y = 20, and -y means y = 0.
            const double plane = normal[0][axis] > 0 ? lengths[axis] : 0;
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(v[j][axis], plane, 1e-9);
        }
        in_faces += count;
    }
    // The counts per face must add up to the model's total, so a facet that belongs to no face
    // shows up here.
    EXPECT_EQ(in_faces, n_facets);
}

TEST_F(NxFacetsRead, FacetedModelKnowsItsSolidUntilTheSolidGoes)
{
    const tag_t model = faceted_block(3, 1);
    tag_t solid = NULL_TAG;
    ASSERT_EQ(UF_FACET_ask_available_solid(model, &solid), 0);
    EXPECT_EQ(solid, body_);
    int count = 0;
    tag_t* models = nullptr;
    ASSERT_EQ(UF_FACET_ask_models_of_solid(body_, &count, &models), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(models[0], model);
    // The list is handed over to the caller, who releases it with UF_free.
    UF_free(models);
    ASSERT_EQ(UF_OBJ_delete_object(body_), 0);
    // After the delete the two questions part ways. The available solid becomes NULL_TAG, still
    // with status 0, while ask_solid_of_model goes on giving the tag the model was made from,
    // though that body is gone.
    ASSERT_EQ(UF_FACET_ask_available_solid(model, &solid), 0);
    EXPECT_EQ(solid, NULL_TAG);
    ASSERT_EQ(UF_FACET_ask_solid_of_model(model, &solid), 0);
    EXPECT_EQ(solid, body_);
}

TEST_F(NxFacetsRead, EdgeLimitAndFaceTagsFollowTheParameters)
{
    const tag_t quads = faceted_block(4, 0);
    int most = 0;
    // Facet ids count from 0, so f >= 0 is false at the end marker and stops the loop.
    for (int f = NX_FACET_CYCLE_END; UF_FACET_cycle_facets(quads, &f) == 0 && f >= 0;) {
        int n = 0;
        ASSERT_EQ(UF_FACET_ask_num_verts_in_facet(quads, f, &n), 0);
        most = std::max(most, n);
    }
    // Four edges is an upper limit, not a demand: triangles are accepted as well, but nothing
    // larger.
    EXPECT_GE(most, 3);
    EXPECT_LE(most, 4);
    int face_id = 0;
    EXPECT_EQ(UF_FACET_ask_face_id_of_solid_face(quads, faces_of(body_)[0], &face_id),
              NX_status_bad_value); // no face tags kept
    int count = 0;
    EXPECT_EQ(UF_FACET_ask_num_facets_in_face(quads, 0, &count), 0); // the facet faces are there
    EXPECT_GE(count, 1);
}

TEST_F(NxFacetsRead, InchPartFacetsInInchesAndARefusedMeshLeavesNoModel)
{
    const tag_t inch = new_part("inch.prt", UF_PART_ENGLISH);
    ASSERT_NE(inch, NULL_TAG);
    // 0.0254 m is one inch, so the z length is 0.0508 / 0.0254 = 2, the largest z expected below.
    // Coordinates given in millimetres would reach 50.8.
    body_ = body_object(kernel_block(0, 0, 0, 0.0254, 0.0254, 0.0508)); // 1 x 1 x 2 inches
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_facet_solid(body_, nullptr, &model), 0);
    double most = 0;
    for (int f = NX_FACET_CYCLE_END; UF_FACET_cycle_facets(model, &f) == 0 && f >= 0;) {
        // Room for three vertices, which relies on the default parameters (the null pointer above)
        // giving triangles.
        double v[3][3];
        int n = 0;
        ASSERT_EQ(UF_FACET_ask_vertices_of_facet(model, f, &n, v), 0);
        for (int i = 0; i < n; ++i) most = std::max(most, v[i][2]);
    }
    EXPECT_NEAR(most, 2, 1e-12);
    // An angle beyond a half turn is the kernel's to refuse: no second model.
    UF_FACET_parameters_s p;
    p.specify_surface_tolerance = 1;
    p.surface_dist_tolerance = 0.01;
    // The angle is in radians: 4 is more than pi, about 3.14.
    p.surface_angular_tolerance = 4;
    tag_t refused = NULL_TAG;
    EXPECT_EQ(UF_FACET_facet_solid(body_, &p, &refused), NX_status_kernel_failed);
    EXPECT_EQ(refused, NULL_TAG);
    int count = 0;
    tag_t* models = nullptr;
    // The one model left is the one from the first, accepted call. Asking the solid for its models
    // also catches a model that was made and then left behind by a refused call, which the null
    // output tag alone would not show.
    ASSERT_EQ(UF_FACET_ask_models_of_solid(body_, &count, &models), 0);
    EXPECT_EQ(count, 1);
    UF_free(models);
    // The injected fault makes the facet_solid call below return 7, the number in the fault text.
    // Faults are cleared straight after it, before the count is asked again, and the count must
    // still be 1.
    ASSERT_EQ(nx_inject_faults("UF_FACET_facet_solid=ifail:7@1"), 0);
    EXPECT_EQ(UF_FACET_facet_solid(body_, nullptr, &refused), 7);
    nx_clear_faults();
    ASSERT_EQ(UF_FACET_ask_models_of_solid(body_, &count, &models), 0);
    EXPECT_EQ(count, 1);
    UF_free(models);
}

TEST_F(NxFacetsRead, FaceCyclesAndParametersRefuseWhatIsNotTheirs)
{
    const tag_t model = faceted_block(3, 1);
    // A facet of face 0 is no place to go on from in face 1.
    int first = NX_FACET_CYCLE_END;
    ASSERT_EQ(UF_FACET_cycle_facets_in_face(model, 0, &first), 0);
    // The cycle call may overwrite the id it is given, so it gets a copy of face 0's first facet.
    int from = first;
    EXPECT_EQ(UF_FACET_cycle_facets_in_face(model, 1, &from), NX_status_bad_value);
    int count = 0;
    // The block's facet faces are 0 to 5, so 6 is the first id past the end.
    EXPECT_EQ(UF_FACET_ask_num_facets_in_face(model, 6, &count), NX_status_bad_value);
    // Fewer edges than a triangle's: refused, no model made.
    UF_FACET_parameters_s p;
    p.max_facet_edges = 2;
    tag_t refused = NULL_TAG;
    EXPECT_EQ(UF_FACET_facet_solid(body_, &p, &refused), NX_status_bad_value);
    tag_t* models = nullptr;
    ASSERT_EQ(UF_FACET_ask_models_of_solid(body_, &count, &models), 0);
    EXPECT_EQ(count, 1);
    UF_free(models);
    // Another block never faceted has no models and no list.
    const tag_t other = body_object(kernel_block(1, 0, 0, 0.01, 0.01, 0.01));
    // Points the list at a non-null address so that the nullptr check below proves the call
    // cleared it. This value is only a marker and must not be passed to UF_free.
    models = reinterpret_cast<tag_t*>(&count);
    ASSERT_EQ(UF_FACET_ask_models_of_solid(other, &count, &models), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(models, nullptr);
}

TEST_F(NxFacetsRead, FacetedModelKeepsItsSolidAndFacetFacesThroughSaveAndReopen)
{
    // Creation order matters: after the reopen the cycle gives the imported model first and the
    // faceted one second, and the checks below tell them apart by that order alone.
    const tag_t imported_model = imported();
    const tag_t model = faceted_block(3, 1);
    // The count is taken before the part closes and is compared with the reopened model's at the
    // end.
    int facets_in_face0 = 0;
    ASSERT_EQ(UF_FACET_ask_num_facets_in_face(model, 0, &facets_in_face0), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_NE(imported_model, NULL_TAG);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("facets.prt").c_str(), &part, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    tag_t body = NULL_TAG, first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &first), 0);
    // The cycle goes on from the object passed in, so starting from the first model gives the
    // second. Starting from NULL_TAG would give the first again.
    second = first;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &second), 0);
    ASSERT_NE(second, NULL_TAG);
    tag_t solid = 1;
    int faces = -1, count = 0;
    // The imported model stays solid-less, without facet faces.
    ASSERT_EQ(UF_FACET_ask_available_solid(first, &solid), 0);
    EXPECT_EQ(solid, NULL_TAG);
    ASSERT_EQ(UF_FACET_ask_num_faces(first, &faces), 0);
    EXPECT_EQ(faces, 0);
    ASSERT_EQ(UF_FACET_ask_available_solid(second, &solid), 0);
    // Both tags come from the reopened part, so this shows that the link from model to solid was
    // restored to the body now loaded.
    EXPECT_EQ(solid, body);
    ASSERT_EQ(UF_FACET_ask_num_faces(second, &faces), 0);
    EXPECT_EQ(faces, 6);
    ASSERT_EQ(UF_FACET_ask_num_facets_in_face(second, 0, &count), 0);
    EXPECT_EQ(count, facets_in_face0);
}

TEST_F(NxFacetsRead, DamagedFacetSolidAndFaceFieldsRefuseThePart)
{
    ASSERT_NE(imported(), NULL_TAG); // id 1: a facet model, no body
    faceted_block(3, 0);             // no face tags: their own checks come first
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    std::string saved;
    {
        // Binary mode keeps the bytes as they are, so the copies written below differ from the
        // saved part only in the piece replaced.
        std::ifstream in(path("facets.prt"), std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the block's model has six facet faces, so "faces=6" finds its record and not the
    // imported one, which has none. With the count cut to 1, facets still refer to faces past 0.
    // An id of 1 names an object that exists, the imported model, but not a body.
    const struct {
        const char *from, *to, *message;
    } cases[] = {{"faces=6", "faces=-1", "bad facet face count"},
                 {"faces=6", "faces=1", "a facet face beyond the model's"},
                 {" solid=@", " solid=@1", "names no body"}};
    for (const auto& c : cases) {
        std::string text = saved;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // The solid's id is replaced whole: "solid=@<id>" becomes "solid=@1".
        size_t end = at + std::strlen(c.from);
        // The end moves past the old digits. Without this, a solid with id 12 would turn into
        // "solid=@112" and not "solid=@1".
        if (std::string(c.from) == " solid=@")
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        text.replace(at, end - at, c.to);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before UF_PART_open reads it.
        std::ofstream(path("damaged.prt"), std::ios::binary) << text;
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_NE(UF_PART_open(path("damaged.prt").c_str(), &part, &status), 0) << c.to;
        UF_PART_free_load_status(&status);
        EXPECT_NE(nx_last_load_error().find(c.message), std::string::npos)
            << c.to << ": " << nx_last_load_error();
    }
}

// The saved part's text, and a copy of it with one piece replaced opened: the load error, empty
// when it opened.
class NxFacetFaceTags : public NxFacetsRead {
protected:
    // Reads the file on disk, so it shows the part as last saved. A file that cannot be opened
    // gives an empty string.
    std::string saved_text()
    {
        std::ifstream in(path("facets.prt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // On success all parts are closed again, so the next case can write and open damaged.prt
    // afresh. The load status is freed whether or not the part opened.
    std::string open_error(const std::string& text)
    {
        std::ofstream(path("damaged.prt"), std::ios::binary) << text;
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        const int opened = UF_PART_open(path("damaged.prt").c_str(), &part, &status);
        UF_PART_free_load_status(&status);
        if (opened == 0) UF_PART_close_all();
        return opened == 0 ? std::string() : nx_last_load_error();
    }
};

TEST_F(NxFacetFaceTags, FaceTagsOfAFacetedSolidAnswerAgainAfterReopen)
{
    const tag_t tagged = faceted_block(3, 1);
    // The default parameters store no face tags, which makes this second model of the same body
    // the untagged counterpart. It is made after the tagged one, and the cycle after the reopen
    // relies on that order.
    UF_FACET_parameters_s untagged_parameters;
    tag_t untagged = NULL_TAG;
    ASSERT_EQ(UF_FACET_facet_solid(body_, &untagged_parameters, &untagged), 0);
    // Each face named by its facet face id, the facets of each face counted.
    const std::vector<tag_t> faces = faces_of(body_);
    ASSERT_EQ(faces.size(), 6u);
    std::vector<int> facets_in(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        int id = -1;
        ASSERT_EQ(UF_FACET_ask_face_id_of_solid_face(tagged, faces[i], &id), 0);
        // The name carries the facet face id through the file: the face with id 3 is saved as
        // "F3". After the reopen the name tells which id the face had, without relying on old tags
        // or on the order of faces.
        ASSERT_EQ(UF_OBJ_set_name(faces[i], ("F" + std::to_string(id)).c_str()), 0);
        ASSERT_EQ(UF_FACET_ask_num_facets_in_face(tagged, id, &facets_in[id]), 0);
    }
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_NE(saved_text().find(" face_tags="), std::string::npos);
    ASSERT_EQ(UF_PART_close_all(), 0);

    tag_t part = NULL_TAG, body = NULL_TAG, model = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("facets.prt").c_str(), &part, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &model), 0);
    tag_t second = model;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &second), 0);
    ASSERT_NE(second, NULL_TAG);
    const std::vector<tag_t> reopened = faces_of(body);
    ASSERT_EQ(reopened.size(), 6u);
    std::set<int> ids;
    for (tag_t face : reopened) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(UF_OBJ_ask_name(face, name), 0);
        int id = -1, count = 0;
        ASSERT_EQ(UF_FACET_ask_face_id_of_solid_face(model, face, &id), 0) << name;
        EXPECT_EQ(name, "F" + std::to_string(id));
        ASSERT_EQ(UF_FACET_ask_num_facets_in_face(model, id, &count), 0);
        EXPECT_EQ(count, facets_in[id]) << name;
        ids.insert(id);
        // The model faceted without face tags still keeps none.
        EXPECT_EQ(UF_FACET_ask_face_id_of_solid_face(second, face, &id), NX_status_bad_value);
    }
    // Six faces giving the set 0 to 5 means that no two of them share a facet face.
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(NxFacetFaceTags, DamagedFaceTagsRefuseThePartAndAFileWithoutThemLoads)
{
    faceted_block(3, 1);
    // A second body supplies a face that is real but belongs to another solid. The object ids are
    // read here, before the part closes, because the file text names objects by id.
    const tag_t other = body_object(kernel_block(1, 1, 1, 0.01, 0.01, 0.01));
    const int other_face = object_id(faces_of(other)[0]);
    const int solid = object_id(body_);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    const std::string saved = saved_text();
    const size_t at = saved.find(" face_tags=");
    ASSERT_NE(at, std::string::npos);
    // The list runs from after the equals sign to the next space or line end. A list
    // "12,13,14,15,16,17" splits into first "12" and rest ",13,14,15,16,17". The rest keeps its
    // leading comma, so a new first id can be put straight in front of it.
    const size_t start = at + std::strlen(" face_tags="), end = saved.find_first_of(" \n", start);
    const std::string list = saved.substr(start, end - start);
    const std::string first = list.substr(0, list.find(','));
    const std::string rest = list.substr(list.find(','));
    const std::string solid_field = " solid=@" + std::to_string(solid);
    ASSERT_NE(saved.find(solid_field), std::string::npos);
    // Each case swaps one piece of the saved text and names part of the load error, where an empty
    // message means the part must open. The cases that replace an id keep the list at six entries,
    // so the count check cannot be what refuses them. For the face given twice, searching from
    // position 1 skips the leading comma and drops the second entry: "12,13,14,..." becomes
    // "12,12,14,...".
    const struct {
        std::string what, from, to, message;
    } cases[] = {
        {"one face short", list, list.substr(0, list.rfind(',')), "one a facet face"},
        {"no solid", solid_field, "", "facet face tags need the solid"},
        {"the solid itself", list, std::to_string(solid) + rest,
         "names no face of the faceted solid"},
        {"another body's face", list, std::to_string(other_face) + rest,
         "names no face of the faceted solid"},
        {"a face twice", list, first + "," + first + rest.substr(rest.find(',', 1)),
         "tags two facet faces"},
        {"no object", list, "0" + rest, "names no object of the list"},
        {"no list (an older file)", " face_tags=" + list, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = saved;
        const size_t from = text.find(c.from);
        ASSERT_NE(from, std::string::npos);
        text.replace(from, c.from.size(), c.to);
        const std::string error = open_error(text);
        if (c.message.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The fuzz seeds of a solid with a face-tagged facet model load whole: the face named TOP (the
// third face tag) is facet face 2 of the tagged model and of no face of the untagged one.
TEST_F(NxFacetFaceTags, TheFaceTagFuzzSeedsLoadAndAnswerFaceIds)
{
    for (const char* corpus : {"nx_part_fuzz", "nx_read_part_fuzz"}) {
        SCOPED_TRACE(corpus);
        // Closes the part made by SetUp and, on the second pass, the seed of the first, since both
        // seeds load under the name seed.prt.
        ASSERT_EQ(UF_PART_close_all(), 0);
        const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/" +
                                                        corpus + "/solid_facets.prt");
        tag_t part = NULL_TAG;
        std::string message;
        // Loads from text in memory, so no file has to be written. The message is shown if the
        // load fails.
        ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
            << message;
        tag_t body = NULL_TAG, top = NULL_TAG, tagged = NULL_TAG, untagged = NULL_TAG;
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body), 0);
        for (tag_t face : faces_of(body)) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            if (UF_OBJ_ask_name(face, name) == 0 && std::string(name) == "TOP") top = face;
        }
        ASSERT_NE(top, NULL_TAG);
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &tagged), 0);
        untagged = tagged;
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &untagged), 0);
        int id = -1, count = 0;
        ASSERT_EQ(UF_FACET_ask_face_id_of_solid_face(tagged, top, &id), 0);
        // Ids count from 0, so the third face tag is id 2.
        EXPECT_EQ(id, 2);
        ASSERT_EQ(UF_FACET_ask_num_facets_in_face(tagged, 2, &count), 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(UF_FACET_ask_face_id_of_solid_face(untagged, top, &id), NX_status_bad_value);
    }
}

// A model whose solid was deleted keeps no face tags in its file (their faces went with the
// solid), and the part reopens with the model solid-less.
TEST_F(NxFacetFaceTags, AModelWhoseSolidWentSavesNoFaceTagsAndReopens)
{
    const tag_t model = faceted_block(3, 1);
    ASSERT_NE(model, NULL_TAG);
    ASSERT_EQ(UF_OBJ_delete_object(body_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = saved_text();
    EXPECT_EQ(text.find(" face_tags="), std::string::npos) << text;
    ASSERT_EQ(UF_PART_close_all(), 0);
    // The text goes in unchanged, so this is a plain reopen through a copy of the file.
    EXPECT_EQ(open_error(text), "");
}

} // namespace
