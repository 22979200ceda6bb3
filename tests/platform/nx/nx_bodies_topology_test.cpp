// Faces and edges of bodies as objects: one per kernel face or edge in the kernel's order, made
// when first asked and found again by label when the kernel changes the body; the kernel
// entities of bodies, faces and edges both ways; body objects of kernel bodies and what they
// refuse; display calls and deletion; the journal and an injected fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_bodies_test;

class NxBodiesTopology : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("bodies.prt");
        kernel_ = kernel_block(0, 0, 0, 0.01, 0.02, 0.03);
        body_ = body_object(kernel_);
    }

    tag_t part_ = NULL_TAG, body_ = NULL_TAG;
    int kernel_ = 0;
};

// A block has 6 faces and 12 edges: one object each, of the face and edge subtypes, in the
// kernel's order, the same objects every time they are asked.
TEST_F(NxBodiesTopology, BlockGivesAnObjectPerFaceAndEdgeInTheKernelsOrder)
{
    const struct {
        int cls, subtype;
        size_t count;
        std::vector<tag_t> (*ask)(tag_t);
    } cases[] = {{KI_class_face, UF_solid_face_subtype, 6, faces_of},
                 {KI_class_edge, UF_solid_edge_subtype, 12, edges_of}};
    for (const auto& k : cases) {
        const std::vector<tag_t> objects = k.ask(body_);
        const std::vector<int> kernel = kernel_entities(kernel_, k.cls);
        ASSERT_EQ(objects.size(), k.count);
        ASSERT_EQ(kernel.size(), k.count);
        for (size_t i = 0; i < objects.size(); ++i) {
            int type = 0, subtype = 0;
            EXPECT_EQ(UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype), 0);
            EXPECT_EQ(type, UF_solid_type);
            EXPECT_EQ(subtype, k.subtype);
            EXPECT_EQ(ps_tag(objects[i]), kernel[i]) << "position " << i;
            tag_t back = NULL_TAG;
            EXPECT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(kernel[i]), &back), 0);
            EXPECT_EQ(back, objects[i]);
        }
        EXPECT_EQ(std::set<tag_t>(objects.begin(), objects.end()).size(), k.count);
        EXPECT_EQ(k.ask(body_), objects) << "asked again: the same objects";
    }
    // The body's own kernel entity both ways.
    EXPECT_EQ(ps_tag(body_), kernel_);
    tag_t back = NULL_TAG;
    EXPECT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(kernel_), &back), 0);
    EXPECT_EQ(back, body_);
}

// Asking the object of a kernel face first makes the body's face objects; the list then holds
// the same object at the face's place.
TEST_F(NxBodiesTopology, ObjectOfAKernelFaceIsMadeWhenFirstAsked)
{
    const std::vector<int> kernel = kernel_entities(kernel_, KI_class_face);
    tag_t third = NULL_TAG;
    ASSERT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(kernel[2]), &third), 0);
    ASSERT_NE(third, NULL_TAG);
    EXPECT_EQ(faces_of(body_)[2], third);
}

// What answers "no kernel entity", and what is no face or edge of a body object.
TEST_F(NxBodiesTopology, ObjectsAndTagsWithoutKernelEntitiesAreRefused)
{
    const tag_t p = point(1, 2, 3);
    tag_t t = 99;
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(p, &t), NX_status_no_kernel_entity);
    EXPECT_EQ(t, NULL_TAG);
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(part_, &t), NX_status_no_kernel_entity);
    const int loose = kernel_block(1, 1, 1, 0.01, 0.01, 0.01); // no object made of it
    const int loose_face = kernel_entities(loose, KI_class_face)[0];
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    int plane = 0, ifail = 0;
    CRPLSU(origin, normal, &plane, &ifail);
    for (int ps : {0, loose, loose_face, plane, -1}) {
        t = 99;
        EXPECT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(ps), &t),
                  NX_status_no_kernel_entity)
            << ps;
        EXPECT_EQ(t, NULL_TAG);
    }
}

// Faces take their body's display when made; names and colours are the face's own from then.
TEST_F(NxBodiesTopology, FacesAndEdgesTakeDisplayCallsOfTheirOwn)
{
    ASSERT_EQ(UF_OBJ_set_color(body_, 7), 0);
    ASSERT_EQ(UF_OBJ_set_layer(body_, 20), 0);
    const std::vector<tag_t> faces = faces_of(body_), edges = edges_of(body_);
    UF_OBJ_disp_props_t d;
    ASSERT_EQ(UF_OBJ_ask_display_properties(faces[0], &d), 0);
    EXPECT_EQ(d.color, 7);
    EXPECT_EQ(d.layer, 20);
    ASSERT_EQ(UF_OBJ_set_color(faces[1], 42), 0);
    ASSERT_EQ(UF_OBJ_set_name(faces[1], "TOP"), 0);
    ASSERT_EQ(UF_OBJ_set_name(edges[4], "E5"), 0);
    ASSERT_EQ(UF_OBJ_ask_display_properties(faces[1], &d), 0);
    EXPECT_EQ(d.color, 42);
    ASSERT_EQ(UF_OBJ_ask_display_properties(body_, &d), 0);
    EXPECT_EQ(d.color, 7) << "the body keeps its colour";
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(faces[1], name), 0);
    EXPECT_STREQ(name, "TOP");
    ASSERT_EQ(UF_OBJ_ask_name(edges[4], name), 0);
    EXPECT_STREQ(name, "E5");
    EXPECT_EQ(UF_OBJ_ask_name(faces[0], name), NX_status_not_found);
}

// Faces and edges go only with their body, and are never cycled as bodies.
TEST_F(NxBodiesTopology, FacesAndEdgesGoWithTheirBodyAndAreNotCycled)
{
    const std::vector<tag_t> faces = faces_of(body_), edges = edges_of(body_);
    EXPECT_EQ(UF_OBJ_delete_object(faces[0]), NX_status_wrong_type);
    EXPECT_EQ(UF_OBJ_delete_object(edges[0]), NX_status_wrong_type);
    tag_t o = NULL_TAG;
    std::vector<tag_t> cycled;
    while (UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &o) == 0 && o != NULL_TAG)
        cycled.push_back(o);
    EXPECT_EQ(cycled, std::vector<tag_t>{body_});
    ASSERT_EQ(UF_OBJ_delete_object(body_), 0);
    int type = 0, subtype = 0;
    for (tag_t t : {faces[3], edges[7]})
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), NX_status_bad_tag);
    int body_type = 0, ifail = 0;
    ENBYTY(&kernel_, &body_type, &ifail);
    EXPECT_NE(ifail, 0) << "the kernel body went with the object";
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body_, &list), NX_status_bad_tag);
    EXPECT_EQ(UF_MODL_ask_body_edges(faces[0], &list), NX_status_bad_tag);
    EXPECT_EQ(list, nullptr);
}

TEST_F(NxBodiesTopology, OnlyBodiesHaveFacesAndEdges)
{
    const tag_t face = faces_of(body_)[0];
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(face, &list), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_body_edges(point(0, 0, 0), &list), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_body_faces(body_, nullptr), NX_status_null_argument);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(face, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(kernel_), nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_), nullptr),
              NX_status_null_argument);
}

// A Boolean that cuts a corner off keeps the block's six faces (trimmed) and adds three: the six
// keep their objects and names, the three get new ones with labels of their own.
TEST_F(NxBodiesTopology, FacesKeepTheirObjectsWhenTheKernelChangesTheBody)
{
    const std::vector<tag_t> before = faces_of(body_);
    ASSERT_EQ(UF_OBJ_set_name(before[5], "KEPT"), 0);
    const int tool = kernel_block(-0.005, -0.005, -0.005, 0.01, 0.01, 0.01);
    const int type = KI_list_tags, one = 1;
    int tools = 0, results = 0, nresults = 0, ifail = 0;
    CRLIST(&type, &tools, &ifail);
    PTTGLI(&tools, &one, &one, &tool, &ifail);
    SUBBYS(&kernel_, &tools, &results, &nresults, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(nresults, 1);
    const std::vector<tag_t> after = faces_of(body_);
    ASSERT_EQ(after.size(), 9u);
    for (tag_t t : before)
        EXPECT_NE(std::find(after.begin(), after.end(), t), after.end()) << "face " << t;
    std::set<int> ids;
    for (tag_t t : after) ids.insert(object_id(t));
    EXPECT_EQ(ids.size(), 9u);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(before[5], name), 0);
    EXPECT_STREQ(name, "KEPT");
    const std::vector<int> kernel = kernel_entities(kernel_, KI_class_face);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(ps_tag(after[i]), kernel[i]);
}

// A cut that takes the block's top face away: the top face's object is consumed, not alive
// (asking its kernel entity finds that out), the cut's new face gets a new object, the other five
// keep theirs.
TEST_F(NxBodiesTopology, AFaceTheKernelDropsIsConsumed)
{
    const std::vector<tag_t> before = faces_of(body_);
    tag_t top = NULL_TAG;
    for (tag_t f : before) {
        const int face = ps_tag(f);
        double box[6];
        int ifail = 0;
        ENBXEN(&face, box, &ifail);
        if (std::abs(box[2] - 0.03) < 1e-9 && std::abs(box[5] - 0.03) < 1e-9) top = f;
    }
    ASSERT_NE(top, NULL_TAG);
    const int tool = kernel_block(-0.01, -0.01, 0.025, 0.05, 0.05, 0.05);
    const int type = KI_list_tags, one = 1;
    int tools = 0, results = 0, nresults = 0, ifail = 0;
    CRLIST(&type, &tools, &ifail);
    PTTGLI(&tools, &one, &one, &tool, &ifail);
    SUBBYS(&kernel_, &tools, &results, &nresults, &ifail);
    ASSERT_EQ(ifail, 0);
    int face_type = -1; // a call on the stale object finds the kernel face gone
    EXPECT_EQ(UF_MODL_ask_face_type(top, &face_type), NX_status_no_kernel_entity);
    tag_t ps = 99;
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(top, &ps), NX_status_no_kernel_entity);
    EXPECT_EQ(ps, NULL_TAG);
    int t = 0, subtype = 0;
    EXPECT_EQ(UF_OBJ_ask_status(top), NX_OBJ_CONSUMED);
    EXPECT_EQ(UF_OBJ_ask_type_and_subtype(top, &t, &subtype), 0) << "a consumed face still is one";
    EXPECT_EQ(subtype, UF_solid_face_subtype);
    const std::vector<tag_t> after = faces_of(body_);
    ASSERT_EQ(after.size(), 6u);
    size_t kept = 0;
    for (tag_t f : after) kept += std::count(before.begin(), before.end(), f);
    EXPECT_EQ(kept, 5u);
}

// A kernel failure while labelling makes no object; the next ask makes them all.
TEST_F(NxBodiesTopology, AKernelFailureWhileLabellingMakesNoObject)
{
    ASSERT_EQ(kernel_inject_faults("CREATT=ifail:900@3"), 0);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body_, &list), NX_status_kernel_failed);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(kernel_inject_faults("IDATEN=ifail:900@1"), 0);
    EXPECT_EQ(UF_MODL_ask_body_edges(body_, &list), NX_status_kernel_failed);
    kernel_clear_faults();
    const std::vector<tag_t> faces = faces_of(body_);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(object_id(faces[0]), object_id(body_) + 1) << "no id was spent before";
    std::set<double> labels;
    for (tag_t f : faces) labels.insert(attribute_value(ps_tag(f), "QUILLON/NX_LABEL"));
    EXPECT_EQ(labels, (std::set<double>{1, 2, 3, 4, 5, 6}));
}

// A split face keeps its attributes on both pieces: the first piece keeps the object, the
// second gets an object and a label of its own.
TEST_F(NxBodiesTopology, SplitFacesGetLabelsOfTheirOwn)
{
    const double base[3] = {0.1, 0, 0}, axis[3] = {0, 0, 1};
    int cylinder = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 0.005, 0.005, 0.01, &cylinder), 0);
    const tag_t body = body_object(cylinder);
    const std::vector<tag_t> before = faces_of(body);
    int ifail = 0;
    SPLTEN(&cylinder, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::vector<int> kernel = kernel_entities(cylinder, KI_class_face);
    ASSERT_GT(kernel.size(), before.size()) << "the periodic face splits";
    const std::vector<tag_t> after = faces_of(body);
    ASSERT_EQ(after.size(), kernel.size());
    EXPECT_EQ(std::set<tag_t>(after.begin(), after.end()).size(), after.size());
    for (tag_t t : before)
        EXPECT_NE(std::find(after.begin(), after.end(), t), after.end()) << "face " << t;
    std::set<double> labels;
    for (int f : kernel) labels.insert(attribute_value(f, "QUILLON/NX_LABEL"));
    EXPECT_EQ(labels.size(), kernel.size()) << "every piece labelled apart";
    EXPECT_EQ(labels.count(-1), 0u);
}

// Body objects come from solid and sheet kernel bodies of the work part's partitions, once.
TEST_F(NxBodiesTopology, BodyObjectsOfKernelBodiesAndWhatIsRefused)
{
    const double origin[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, normal[3] = {0, 0, 1};
    int line = 0, plane = 0, wire = 0, sheet = 0, minimum = 0, vertex = 0, ifail = 0;
    const int noptions = 0;
    CRLICU(origin, dir, &line, &ifail);
    int bounded = 0;
    const double ends[6] = {0, 0, 0, 0.01, 0, 0};
    const int two = 2;
    CRCUPC(&line, &two, ends, &bounded, &ifail);
    CRBYGE(&bounded, &noptions, nullptr, nullptr, &wire, &ifail);
    ASSERT_EQ(ifail, 0);
    CRPLSU(origin, normal, &plane, &ifail);
    CRBYGE(&plane, &noptions, nullptr, nullptr, &sheet, &ifail);
    ASSERT_EQ(ifail, 0);
    CRMINO(&minimum, &vertex, &ifail);
    ASSERT_EQ(ifail, 0);
    const int face = kernel_entities(kernel_, KI_class_face)[0];
    const struct {
        int ps;
        int status;
    } refused[] = {{wire, NX_status_wrong_type}, {minimum, NX_status_wrong_type},
                   {face, NX_status_wrong_type}, {plane, NX_status_wrong_type},
                   {0, NX_status_wrong_type},    {kernel_, NX_status_in_use},
                   {-1, NX_status_wrong_type}};
    for (const auto& r : refused) {
        tag_t o = 99;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(r.ps), &o), r.status) << r.ps;
        EXPECT_EQ(o, NULL_TAG);
    }
    const tag_t s = body_object(sheet);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(s, &type), 0);
    EXPECT_EQ(type, KI_body_sheet);
    // A body of another part's partition, and none without a work part.
    const int other_parts = kernel_block(2, 0, 0, 0.01, 0.01, 0.01);
    new_part("other.prt");
    tag_t o = NULL_TAG;
    EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(other_parts), &o),
              NX_status_bad_partition);
    UF_PART_close_all();
    EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(other_parts), &o),
              NX_status_no_work_part);
}

// A body of a second partition of the part: its faces' labels live in its partition, so that
// the labels go when that partition goes.
TEST_F(NxBodiesTopology, LabelsOfABodyInAnotherPartitionLiveThere)
{
    tag_t second = NULL_TAG;
    ASSERT_EQ(UF_PS_create_partition(&second), 0);
    const int kernel = kernel_block(0, 0, 0.1, 0.01, 0.01, 0.01);
    const tag_t body = body_object(kernel);
    tag_t first = NULL_TAG;
    ASSERT_EQ(nx_part_partition(part_, &first), 0);
    ASSERT_EQ(UF_PS_set_current_partition(first), 0);
    const int entities_before = kernel_entity_count();
    EXPECT_EQ(faces_of(body).size(), 6u);
    EXPECT_EQ(kernel_entity_count(), entities_before) << "nothing left in the current partition";
}

TEST_F(NxBodiesTopology, CallsWriteTheirJournalLinesAndAnInjectedFaultChangesNothing)
{
    nx_journal_clear();
    const std::vector<tag_t> faces = faces_of(body_);
    const std::string journal = nx_journal_text();
    std::string expected = "UF_MODL_ask_body_faces(body=" + std::to_string(body_) + ") -> faces=[";
    for (size_t i = 0; i < faces.size(); ++i)
        expected += (i ? ", " : "") + std::to_string(faces[i]);
    EXPECT_NE(journal.find(expected + "] status=0"), std::string::npos) << journal;
    EXPECT_NE(journal.find("CREATT("), std::string::npos) << "the kernel's lines are there too";

    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_edges=ifail:947004@1;"
                               "UF_PS_ask_ps_tag_of_object=ifail:947017@1;"
                               "UF_PS_create_obj_from_ps_tag=ifail:947019@1"),
              0);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(body_, &list), NX_status_bad_value);
    EXPECT_EQ(list, nullptr);
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(body_, &t), NX_status_kernel_failed);
    const int loose = kernel_block(1, 0, 0, 0.01, 0.01, 0.01);
    EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(loose), &t),
              NX_status_tags_exhausted);
    EXPECT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(loose), &t), NX_status_no_kernel_entity)
        << "no object was made";
    // The failed call made no edge objects: the first edge takes the id after the faces.
    const std::vector<tag_t> edges = edges_of(body_);
    EXPECT_EQ(object_id(edges[0]), object_id(faces.back()) + 1);
}

} // namespace
