// A body made again from a copy of its own topology graph before it is read back: the copy (each
// node once, shared nodes linked again, tags 0, geometry re-attached), the cube rebuilt with its
// volume and six faces and read in place of the original, the problem states written per list,
// a failed rebuild reading the original, a sheet of several faces kept whole, and what is done
// when there is nothing to rebuild.
#include "tests/nx/read/bodies/ps_bodies_test_support.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "nx/read/bodies/ps_bodies_internal.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_uf_brep.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

using namespace ps_bodies_test;

namespace {

using Node = UF_BREP_topology_t;

class Brep_Rebuild_Test : public Ps_Bodies_Test {
protected:
    void SetUp() override
    {
        Ps_Bodies_Test::SetUp();
        addin_options.body.regen_brep = 1;
    }
    void TearDown() override
    {
        nx_clear_faults();
        Ps_Bodies_Test::TearDown();
    }
    // regenerate_brep_ug: its answer, the body made, the messages.
    int rebuild(tag_t body, tag_t* made, std::string* log)
    {
        int result = -100;
        *log = messages([&] { result = regenerate_brep_ug(body, made); });
        return result;
    }
};

std::vector<Node*> nodes_of(Node* root)
{
    std::vector<Node*> out{root};
    std::set<Node*> seen{root};
    for (size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < out[i]->num_children; ++k)
            if (seen.insert(out[i]->children[k].child).second)
                out.push_back(out[i]->children[k].child);
    return out;
}

double volume_mm3(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.99};
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    return props[NX_MASS_VOLUME] * 1e9;
}

double area_mm2(tag_t body, int type)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.99};
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, type, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    return props[NX_MASS_AREA] * 1e6;
}

// The copy of a block's graph: a node per source node (34), the same kinds, children and
// orientations, every tag 0, each shared edge reached twice as one copy, the geometry the
// source's, and the source's user data pointing at its copy.
TEST_F(Brep_Rebuild_Test, TheCopyHasEachNodeOnceWithTagZeroAndTheSourcesGeometry)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    Node* source = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &source), 0);
    Node* copy = nullptr;
    copy_brep_topology_ug(nullptr, source, 0, nullptr, &copy);
    ASSERT_NE(copy, nullptr);
    const std::vector<Node*> sources = nodes_of(source), copies = nodes_of(copy);
    EXPECT_EQ(sources.size(), 34u);
    ASSERT_EQ(copies.size(), sources.size());
    std::map<const Node*, const Node*> copy_of;
    for (size_t i = 0; i < sources.size(); ++i) {
        const Node* s = sources[i];
        const Node* c = copies[i];
        ASSERT_EQ(s->user_data, c) << i;
        copy_of[s] = c;
        EXPECT_EQ(c->type, s->type);
        EXPECT_EQ(c->tag, NULL_TAG);
        EXPECT_EQ(c->user_data, nullptr);
        EXPECT_EQ(c->geometry.kind, s->geometry.kind);
        EXPECT_EQ(c->geometry.entity, s->geometry.entity);
        EXPECT_EQ(c->geometry.sense, s->geometry.sense);
        ASSERT_EQ(c->num_children, s->num_children);
    }
    for (const Node* s : sources)
        for (int k = 0; k < s->num_children; ++k) {
            const Node* c = copy_of.at(s);
            EXPECT_EQ(c->children[k].child, copy_of.at(s->children[k].child));
            EXPECT_EQ(c->children[k].orientation, s->children[k].orientation);
        }
    EXPECT_EQ(UF_BREP_release_topology(source, nullptr), 0);
    EXPECT_EQ(UF_BREP_release_topology(copy, free_brep_copy_node), 0);
}

// A node copied before is linked into a later parent's slot with that parent's orientation.
TEST_F(Brep_Rebuild_Test, ASharedNodeIsCopiedOnceAndLinkedWithEachParentsOrientation)
{
    Node edge, first, second, top;
    edge.type = NX_BREP_KIND_EDGE;
    UF_BREP_oriented_child_t a[1], b[1], both[2];
    a[0].child = &edge;
    b[0].child = &edge;
    b[0].orientation = NX_BREP_REVERSED;
    first.type = second.type = NX_BREP_KIND_LOOP;
    first.num_children = second.num_children = 1;
    first.children = a;
    second.children = b;
    top.type = NX_BREP_KIND_FACE;
    top.num_children = 2;
    top.children = both;
    both[0].child = &first;
    both[1].child = &second;
    Node* copy = nullptr;
    std::string log = messages([&] { copy_brep_topology_ug(nullptr, &top, 0, nullptr, &copy); });
    ASSERT_NE(copy, nullptr);
    Node* c1 = copy->children[0].child;
    Node* c2 = copy->children[1].child;
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c1->children[0].child, c2->children[0].child);
    EXPECT_EQ(c1->children[0].orientation, NX_BREP_FORWARD);
    EXPECT_EQ(c2->children[0].orientation, NX_BREP_REVERSED);
    EXPECT_EQ(edge.user_data, c1->children[0].child);
    // The hand-made edge and face carry no geometry: the failed requests are reported.
    EXPECT_TRUE(has(log, "ERROR : UF_BREP_ask_geometry")) << log;
    EXPECT_EQ(nodes_of(copy).size(), 4u);
    EXPECT_EQ(UF_BREP_release_topology(copy, free_brep_copy_node), 0);
}

TEST_F(Brep_Rebuild_Test, ACubeRebuiltHasItsVolumeAndSixFacesAndIsReadInItsPlace)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    tag_t made = NULL_TAG;
    std::string log;
    ASSERT_EQ(rebuild(body, &made, &log), 0) << log;
    ASSERT_NE(made, NULL_TAG);
    EXPECT_NE(made, body);
    EXPECT_TRUE(has(log, "INFO : UF_BREP_validate_topology returns 0 problem states")) << log;
    EXPECT_TRUE(has(log, "INFO : Regenerated brep from topology OK")) << log;
    EXPECT_FALSE(has(log, "problem states\nINFO: state")) << log;
    EXPECT_FALSE(has(log, "UF_BREP_make_body returns")) << log;
    EXPECT_FALSE(has(log, "ERROR")) << log;
    EXPECT_NEAR(volume_mm3(made), 1000, 1e-6);
    EXPECT_EQ(nx_bodies_test::faces_of(made).size(), 6u);
    EXPECT_EQ(nx_bodies_test::edges_of(made).size(), 12u);
    EXPECT_NEAR(volume_mm3(body), 1000, 1e-6); // the original stays in the part

    // Read with the setting on: the brep is the rebuilt body's, under the caller's tag.
    const int first = block_.num_ents;
    ASSERT_EQ(read(body, 0, 0, &log), 0) << log;
    EXPECT_TRUE(has(log, "INFO : Regenerated brep from topology OK")) << log;
    ASSERT_EQ(ids_of(GCO_BREP, first).size(), 1u);
    EXPECT_EQ(slot(ids_of(GCO_BREP, first)[0]).he_id, static_cast<int>(body));
    const std::set<int> faces = he_ids_of(GCO_FACE, first);
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(ids_of(GCO_FACE, first).size(), 6u);
    EXPECT_EQ(ids_of(GCO_EDGE, first).size(), 12u);
    for (const std::set<int>& other :
         {as_ints(nx_bodies_test::faces_of(body)), as_ints(nx_bodies_test::faces_of(made))})
        for (const int face : faces) EXPECT_EQ(other.count(face), 0u) << face;
    EXPECT_EQ(faces.count(0), 0u); // every face mapped to an NX face of the new body
}

// What make_body and validation report is written per list; a body not made reverts to the
// original, which is read.
TEST_F(Brep_Rebuild_Test, StatesAreWrittenPerListAndAFailedMakeReadsTheOriginal)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(nx_inject_faults("UF_BREP_validate_topology=faults:226/1,227/0@1;"
                               "UF_BREP_make_body=faults:209/0,229/1@1"),
              0);
    tag_t made = 77;
    std::string log;
    EXPECT_EQ(rebuild(body, &made, &log), 1);
    EXPECT_EQ(made, NULL_TAG);
    const char* lines[] = {
        "INFO : UF_BREP_validate_topology returns 2 problem states\n",
        "INFO: state 0 code 226 () is fixed\n",
        "INFO: state 1 code 227 (required tolerance exceeds user request) is NOT fixed\n",
        "INFO : UF_BREP_make_body returns 2 problem states\n",
        "INFO: state 0 code 209 (Bad loop) is NOT fixed\n",
        "INFO: state 1 code 229 (Geometry does not pass checks) is fixed\n",
        "INFO : Error making brep from topology, reverting to original body\n",
    };
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found;
    }
    EXPECT_FALSE(has(log, "Regenerated brep from topology OK")) << log;

    // Every state fixed: the body is made and the states are still written.
    ASSERT_EQ(nx_inject_faults("UF_BREP_make_body=faults:227/1@1"), 0);
    EXPECT_EQ(rebuild(body, &made, &log), 0) << log;
    EXPECT_NE(made, NULL_TAG);
    EXPECT_TRUE(has(log, "INFO: state 0 code 227 (required tolerance exceeds user request) is "
                         "fixed"))
        << log;

    // A failed make in a read: the original body's own faces are read.
    ASSERT_EQ(nx_inject_faults("UF_BREP_make_body=ifail:947004@1"), 0);
    const int first = block_.num_ents;
    ASSERT_EQ(read(body, 0, 0, &log), 0);
    EXPECT_TRUE(has(log, "ERROR : UF_BREP_make_body")) << log;
    EXPECT_TRUE(has(log, "reverting to original body")) << log;
    EXPECT_EQ(slot(ids_of(GCO_BREP, first).at(0)).he_id, static_cast<int>(body));
    EXPECT_EQ(he_ids_of(GCO_FACE, first), as_ints(nx_bodies_test::faces_of(body)));
}

// A graph that cannot be had answers NX's status with its info line; the releases' failures are
// reported under their own names.
TEST_F(Brep_Rebuild_Test, AGraphThatCannotBeHadAnswersTheStatusAndFailedReleasesAreNamed)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(nx_inject_faults("UF_BREP_ask_topology=ifail:947017@1"), 0);
    tag_t made = 77;
    std::string log;
    EXPECT_EQ(rebuild(body, &made, &log), NX_status_kernel_failed);
    EXPECT_EQ(made, NULL_TAG);
    EXPECT_TRUE(has(log, "INFO : Can't regenerate brep (Tag " + std::to_string(body) +
                             ") toplogy processing error"))
        << log;
    EXPECT_FALSE(has(log, "reverting")) << log;

    // A graph that cannot be validated is still made into a body.
    ASSERT_EQ(nx_inject_faults("UF_BREP_validate_topology=ifail:947004@1"), 0);
    EXPECT_EQ(rebuild(body, &made, &log), 0) << log;
    EXPECT_TRUE(has(log, "ERROR : UF_BREP_validate_topology - ")) << log;
    EXPECT_FALSE(has(log, "UF_BREP_validate_topology returns")) << log;

    ASSERT_EQ(nx_inject_faults("UF_BREP_release_topology=ifail:947004@1+"), 0);
    EXPECT_EQ(rebuild(body, &made, &log), 0) << log;
    EXPECT_NE(made, NULL_TAG); // the body was made before the releases
    EXPECT_TRUE(has(log, "ERROR : UF_BREP_release_topology 1 - ")) << log;
    EXPECT_TRUE(has(log, "ERROR : UF_BREP_release_topology 2 - ")) << log;
}

// A sheet of five faces (an open box) is made from its root, so that it keeps every face.
TEST_F(Brep_Rebuild_Test, ASheetOfSeveralFacesIsRebuiltWhole)
{
    const double m = 0.001;
    const double c[3] = {0, 0, 0}, l[3] = {10 * m, 20 * m, 30 * m};
    const double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    int kernel = 0, ifail = 0;
    ASSERT_EQ(kernel_make_block(c, ax, ay, l, &kernel), 0);
    int top = 0;
    for (const int face : nx_bodies_test::kernel_entities(kernel, KI_class_face)) {
        double box[6];
        ENBXEN(&face, box, &ifail);
        if (box[2] > 0.029 && box[5] > 0.029) top = face;
    }
    ASSERT_NE(top, 0);
    PIERCE(&top, &ifail);
    ASSERT_EQ(ifail, 0);
    const tag_t sheet = nx_bodies_test::body_object(kernel);
    nx_journal_clear();
    tag_t made = NULL_TAG;
    std::string log;
    ASSERT_EQ(rebuild(sheet, &made, &log), 0) << log;
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(made, &type), 0);
    EXPECT_EQ(type, NX_BODY_TYPE_SHEET);
    EXPECT_EQ(nx_bodies_test::faces_of(made).size(), 5u);
    EXPECT_NEAR(area_mm2(made, NX_MASS_SHEET), 2200 - 200, 1e-6);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "UF_BREP_make_body(kind=2)")) << journal;
}

// A sheet of one face is made from that face, reached by first children.
TEST_F(Brep_Rebuild_Test, ASheetOfOneFaceIsMadeFromItsFace)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    Node* face = root->children[0].child->children[0].child;
    ASSERT_EQ(face->type, NX_BREP_KIND_FACE);
    tag_t sheet = NULL_TAG;
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    ASSERT_EQ(UF_BREP_make_body(face, &sheet, &count, &states), 0);
    ASSERT_NE(sheet, NULL_TAG);
    ASSERT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    nx_journal_clear();
    tag_t made = NULL_TAG;
    std::string log;
    ASSERT_EQ(rebuild(sheet, &made, &log), 0) << log;
    EXPECT_NE(made, sheet);
    EXPECT_EQ(nx_bodies_test::faces_of(made).size(), 1u);
    EXPECT_NEAR(area_mm2(made, NX_MASS_SHEET), 100, 1e-6);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "UF_BREP_make_body(kind=5)")) << journal;
}

TEST_F(Brep_Rebuild_Test, NothingIsRebuiltWithTheSettingOffOrForWhatIsNoBody)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    tag_t made = 77;
    std::string log;
    addin_options.body.regen_brep = 0;
    EXPECT_EQ(rebuild(body, &made, &log), 0);
    EXPECT_EQ(made, NULL_TAG);
    EXPECT_EQ(log, "");
    addin_options.body.regen_brep = 1;
    const double at[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    made = 77;
    EXPECT_EQ(rebuild(point, &made, &log), 0);
    EXPECT_EQ(made, NULL_TAG);
    EXPECT_EQ(log, "");
    const tag_t face = nx_bodies_test::faces_of(body).at(0);
    EXPECT_EQ(rebuild(face, &made, &log), 0);
    EXPECT_EQ(made, NULL_TAG);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947002@1"), 0);
    EXPECT_EQ(rebuild(body, &made, &log), 0);
    EXPECT_EQ(made, NULL_TAG);
}

} // namespace
