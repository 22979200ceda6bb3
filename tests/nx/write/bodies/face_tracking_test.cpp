// Tracking of an imported body's faces and edges back to the ZID cube they came from: through
// "KWL/HE_ID" (split faces, duplicated faces, '#' names), by distance without it (the face
// thresholds in millimetres and inches, coincident faces, edge names within 0.01), the emptying
// of invalid slots, the failures, and the system attributes of linked faces and edges.
#include <map>

#include "gco/store/curve_records.h"
#include "nx/write/bodies/face_tracking.h"
#include "nx/write/settings/nx_write_environment.h"
#include "tests/nx/write/bodies/body_stage_test_support.h"
#include "tests/platform/nx/nx_attribute_list.h"

namespace {

using body_test::Body_Test;
using body_test::has;

class Face_Tracking : public Body_Test {
protected:
    int track(tag_t body)
    {
        return track_body_faces_edges_ug(body, he_id_type(), 0, slots(), lowest(), highest());
    }
    std::string track_log(tag_t body, int* rc)
    {
        return messages([&] { *rc = track(body); });
    }
    // The NX face of the body whose middle lies on the ZID face.
    tag_t nx_face_on(tag_t body, int zid_face)
    {
        for (tag_t f : entities(body, true))
            if (zid_face_at(face_middle(f)) == zid_face) return f;
        return NULL_TAG;
    }
    // The ZID face of the cube whose plane is z = 10.
    int top_face() { return zid_face_at({5, 5, 10}); }
    int bottom_face() { return zid_face_at({5, 5, 0}); }
    // The ZID edge from (0, 0, 10) to (10, 0, 10).
    int top_front_edge() { return zid_edge_at({5, 0, 10}); }
};

// Every face and edge labelled: each ZID slot links the NX entity on it, and the '#' TAGs name
// them.
TEST_F(Face_Tracking, LinksEveryFaceAndEdgeThroughTheAttributeAndNamesHashTags)
{
    new_part();
    const tag_t body = cube_body();
    label_body(body);
    add_tag_attribute(slots(), top_face(), "#TOP FACE");
    add_tag_attribute(slots(), bottom_face(), "BOTTOM");
    add_tag_attribute(slots(), top_front_edge(), "#RIM");
    int rc = -1;
    const std::string log = track_log(body, &rc);
    EXPECT_EQ(rc, 0) << log;
    for (int id : cube().face_ids)
        EXPECT_EQ(slots()[id].tg_id, static_cast<int32_t>(nx_face_on(body, id))) << id;
    int edges = 0;
    for (int id = 0; id < count(); ++id)
        if (slots()[id].header->entity_type == GCO_EDGE) {
            EXPECT_NE(slots()[id].tg_id, GCO_ID_NONE) << id;
            ++edges;
        }
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(name_of(nx_face_on(body, top_face())), "#TOP_FACE");
    EXPECT_TRUE(has(log, "TAG : Add tag name #TOP_FACE to face\n")) << log;
    EXPECT_TRUE(has(log, "TAG : Add tag name #RIM to edge\n")) << log;
    EXPECT_EQ(name_of(static_cast<tag_t>(slots()[top_front_edge()].tg_id)), "#RIM");
    // Without '#' the TAG names nothing; the face keeps the fallback name it got first.
    const tag_t bottom = nx_face_on(body, bottom_face());
    EXPECT_EQ(name_of(bottom), "ENT" + std::to_string(bottom));
    EXPECT_TRUE(has(log, "<ATTR> - 12 entities to process\n")) << log;
    EXPECT_TRUE(has(log, "<ATTR> - 6 faces in gco body 0\n")) << log;
}

// Two NX faces with one he_id: the first links the slot, the second joins its FACE_SPLIT_LIST.
TEST_F(Face_Tracking, SecondFaceOfOneHeIdJoinsTheSplitList)
{
    new_part();
    const tag_t body = cube_body();
    label_body(body);
    const int top = top_face();
    add_facet_point_attribute(slots(), top, std::vector<double>{5, 5, 10}.data(),
                              std::vector<double>{0, 0}.data());
    const std::vector<tag_t> faces = entities(body, true);
    const tag_t top_nx = nx_face_on(body, top), bottom_nx = nx_face_on(body, bottom_face());
    // The bottom's own label is replaced by the top's he_id.
    int ifail = 0, attribute = 0;
    const int bottom_ps = ps_of(bottom_nx), definition = he_id_type();
    IDATEN(&bottom_ps, &definition, &attribute, &ifail);
    DELENT(&attribute, &ifail);
    set_he_id(bottom_nx, slots()[top].he_id);
    int rc = -1;
    const std::string log = track_log(body, &rc);
    EXPECT_EQ(rc, 0);
    size_t top_at = 0, bottom_at = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] == top_nx) top_at = i;
        if (faces[i] == bottom_nx) bottom_at = i;
    }
    const tag_t first = top_at < bottom_at ? top_nx : bottom_nx;
    const tag_t second = top_at < bottom_at ? bottom_nx : top_nx;
    EXPECT_EQ(slots()[top].tg_id, static_cast<int32_t>(first));
    EXPECT_EQ(split_list(top), std::vector<int>{static_cast<int>(second)});
    EXPECT_TRUE(has(log, "       - possible face split - search for other face(s)\n")) << log;
    EXPECT_EQ(slots()[bottom_face()].tg_id, GCO_ID_NONE);
}

// Two ZID faces with one he_id (a face duplicated in the model): the NX faces link them in order.
TEST_F(Face_Tracking, DuplicatedHeIdsLinkTheirSlotsInOrder)
{
    new_part();
    const tag_t body = cube_body();
    const int top = top_face(), bottom = bottom_face();
    slots()[std::max(top, bottom)].he_id = slots()[std::min(top, bottom)].he_id;
    label_body(body);
    int rc = -1;
    track_log(body, &rc);
    EXPECT_EQ(rc, 0);
    const std::vector<tag_t> faces = entities(body, true);
    std::vector<tag_t> in_order;
    for (tag_t f : faces)
        if (f == nx_face_on(body, top) || f == nx_face_on(body, bottom)) in_order.push_back(f);
    ASSERT_EQ(in_order.size(), 2u);
    EXPECT_EQ(slots()[std::min(top, bottom)].tg_id, static_cast<int32_t>(in_order[0]));
    EXPECT_EQ(slots()[std::max(top, bottom)].tg_id, static_cast<int32_t>(in_order[1]));
}

// Faces without the attribute link by distance: the top of a block raised by the offset lies
// within the match threshold (0.0001 mm), or links as the nearest, or is a tracking problem
// beyond 0.5 mm; in an inch model both thresholds are divided by 25.4. (KWL_DEBUG on: the
// traces of the walk.)
TEST_F(Face_Tracking, FacesWithoutTheAttributeLinkByDistanceWithThresholdsInMillimetres)
{
    struct Case {
        bool inches;
        double offset; // model units
        bool matched, problem;
    };
    const Case cases[] = {
        {false, 0.00005, true, false}, {false, 0.3, false, false},    {false, 0.8, false, true},
        {true, 0.000003, true, false}, {true, 0.00001, false, false}, {true, 0.03, false, true},
        {false, 0.03, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inches ? "in " : "mm ") << c.offset);
        TearDown();
        SetUp();
        new_part(c.inches);
        nx_write_environment.debug = true;
        add_tag_attribute(slots(), top_face(), "#LID");
        const tag_t body = block_body(0, 0, 0, 10, 10, 10 + c.offset);
        int rc = -1;
        const std::string log = track_log(body, &rc);
        EXPECT_EQ(rc, 0);
        const int top = top_face();
        tag_t top_nx = NULL_TAG;
        for (tag_t f : entities(body, true))
            if (face_middle(f)[2] > 10) top_nx = f;
        EXPECT_EQ(slots()[top].tg_id, static_cast<int32_t>(top_nx));
        for (int id : cube().face_ids) EXPECT_NE(slots()[id].tg_id, GCO_ID_NONE) << id;
        const std::string min_line =
            "(to gco  id " + std::to_string(top) + ", UG face tag " + std::to_string(top_nx) + ")";
        EXPECT_EQ(has(log, min_line), !c.matched) << log;
        const std::string problem = "<ATTR> - Face tracking problems - Possible surface errors "
                                    "for ug face ENT" +
                                    std::to_string(top_nx) + "\n";
        EXPECT_EQ(has(log, problem), c.problem) << log;
        // A slot the face lies on names it from its '#' TAG; the nearest slot does not.
        EXPECT_EQ(name_of(top_nx) == "#LID", c.matched) << log;
        EXPECT_TRUE(has(log, "<ATTR> - face gco id " + std::to_string(top) + ", he_id = ")) << log;
    }
}

// An NX face on two coincident ZID faces: both unlinked slots take it.
TEST_F(Face_Tracking, FaceOnTwoCoincidentSlotsLinksBoth)
{
    new_part();
    const tag_t body = cube_body();
    const int top = top_face(), bottom = bottom_face();
    auto* b = static_cast<GCO_Face*>(slots()[bottom].entity);
    b->surfid = static_cast<GCO_Face*>(slots()[top].entity)->surfid;
    int rc = -1;
    track_log(body, &rc);
    EXPECT_EQ(rc, 0);
    tag_t top_nx = NULL_TAG;
    for (tag_t f : entities(body, true))
        if (face_middle(f)[2] > 9) top_nx = f;
    EXPECT_EQ(slots()[top].tg_id, static_cast<int32_t>(top_nx));
    EXPECT_EQ(slots()[bottom].tg_id, static_cast<int32_t>(top_nx));
}

// Edges without the attribute are only named: from a '#' TAG edge whose middle lies within
// 0.01 (in inches too); a TAG without '#' names nothing, and write_names gives ENT<tag>.
TEST_F(Face_Tracking, EdgesWithoutTheAttributeAreNamedFromHashTagsWithinOneHundredth)
{
    struct Case {
        bool inches;
        double offset;
        const char* tag;
        bool named;
    };
    const Case cases[] = {{false, 0.005, "#RIM", true},
                          {false, 0.02, "#RIM", false},
                          {true, 0.005, "#RIM", true},
                          {false, 0, "RIM", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.tag);
        TearDown();
        SetUp();
        nx_write_settings.write_names = 1;
        new_part(c.inches);
        const int rim = top_front_edge();
        add_tag_attribute(slots(), rim, c.tag);
        const tag_t body = block_body(0, 0, 0, 10, 10, 10 + c.offset);
        int rc = -1;
        const std::string log = track_log(body, &rc);
        EXPECT_EQ(rc, 0);
        tag_t rim_nx = NULL_TAG;
        for (tag_t e : entities(body, false)) {
            const std::vector<double> m = edge_middle(e);
            if (std::fabs(m[0] - 5) < 1e-9 && std::fabs(m[1]) < 1e-9 && m[2] > 9) rim_nx = e;
        }
        ASSERT_NE(rim_nx, NULL_TAG);
        EXPECT_EQ(name_of(rim_nx), c.named ? std::string("#RIM") : "ENT" + std::to_string(rim_nx));
        EXPECT_EQ(has(log, "TAG : Add tag name #RIM to edge\n"), c.named) << log;
        EXPECT_EQ(slots()[rim].tg_id, GCO_ID_NONE);
    }
}

// Ids read from the model that point past the solid's range (an edge's face, a face's surface)
// are not followed: nothing is read outside the block, and those slots are not measured.
TEST_F(Face_Tracking, IdsOutsideTheSolidsRangeAreNotFollowed)
{
    nx_write_settings.write_names = 1;
    new_part();
    const int rim = top_front_edge(), top = top_face();
    add_tag_attribute(slots(), rim, "#RIM");
    static_cast<GCO_Edge*>(slots()[rim].entity)->faceid[0] = 1 << 20;
    static_cast<GCO_Face*>(slots()[top].entity)->surfid = 1 << 20;
    const tag_t body = cube_body();
    int rc = -1;
    const std::string log = track_log(body, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(has(log, "TAG : Add tag name #RIM to edge\n")) << log;
    EXPECT_EQ(slots()[top].tg_id, GCO_ID_NONE);
    EXPECT_TRUE(has(log, "<ATTR> - Face tracking problems - Possible surface errors")) << log;
}

// An invalid slot met on the distance walks becomes a point at the origin.
TEST_F(Face_Tracking, InvalidSlotsAreEmptiedIntoOriginPoints)
{
    new_part();
    const tag_t body = cube_body();
    const int edge = top_front_edge(), face = top_face();
    slots()[edge].he_id = -24;
    slots()[face].he_id = -3;
    int rc = -1;
    const std::string log = track_log(body, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "Invalid edge at gco id " + std::to_string(edge) +
                             " - Edge has no associated face\n"))
        << log;
    EXPECT_TRUE(has(log, "Invalid FACE at gco id " + std::to_string(face) + " - he_id = -3\n"))
        << log;
    for (int id : {edge, face}) {
        EXPECT_EQ(slots()[id].header->entity_type, GCO_POINT);
        EXPECT_EQ(slots()[id].he_id, GCO_ID_NONE);
        const auto* p = static_cast<GCO_Point*>(slots()[id].entity);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, 0);
        EXPECT_EQ(p->y, 0);
        EXPECT_EQ(p->z, 0);
    }
}

// An object that is no body: its edges cannot be listed, -1 with the body's type logged.
TEST_F(Face_Tracking, BodyWhoseEdgesCannotBeListedGivesMinusOne)
{
    new_part();
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    int rc = 0;
    const std::string log = track_log(point, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(has(log, "getting edges for UG body (tag " + std::to_string(point) + ")\n")) << log;
    EXPECT_TRUE(has(log, "<ATTR> - Body tag '" + std::to_string(point) + "' - type ")) << log;
    EXPECT_EQ(add_system_attributes_ug(point, 0, slots(), lowest(), highest()), -1);
}

TEST_F(Face_Tracking, AttributeTypeIsFoundByTitle)
{
    new_part();
    he_id_type();
    int definition = 0;
    std::string log =
        messages([&] { EXPECT_EQ(find_attribute_type_ps("KWL/HE_ID", &definition), 0); });
    EXPECT_EQ(definition, he_id_type());
    EXPECT_TRUE(has(log, "NOTE. 'KWL/HE_ID' attributes are preserved\n")) << log;
    log = messages([&] { EXPECT_EQ(find_attribute_type_ps("KWL/NO_SUCH", &definition), -1); });
    EXPECT_EQ(definition, 0);
    EXPECT_TRUE(has(log, "Warning - 'KWL/NO_SUCH' attributes have NOT been preserved\n")) << log;
}

// The user attributes of linked slots go onto their NX faces and edges; unlinked ones onto
// nothing.
TEST_F(Face_Tracking, SystemAttributesOfLinkedSlotsReachTheirEntities)
{
    new_part();
    const tag_t body = cube_body();
    label_body(body);
    add_named_text_attribute(slots(), top_face(), 0, "MATERIAL", "steel");
    add_named_text_attribute(slots(), top_front_edge(), 0, "FINISH", "ground");
    ASSERT_EQ(track(body), 0);
    slots()[bottom_face()].tg_id = GCO_ID_NONE;
    add_named_text_attribute(slots(), bottom_face(), 0, "LOST", "x");
    EXPECT_EQ(add_system_attributes_ug(body, 0, slots(), lowest(), highest()), 0);
    const auto face_attrs = nx_test::list_attributes(static_cast<tag_t>(slots()[top_face()].tg_id));
    ASSERT_EQ(face_attrs.size(), 1u);
    EXPECT_EQ(face_attrs[0].title, "MATERIAL");
    EXPECT_EQ(face_attrs[0].value, "steel");
    const auto edge_attrs =
        nx_test::list_attributes(static_cast<tag_t>(slots()[top_front_edge()].tg_id));
    ASSERT_EQ(edge_attrs.size(), 1u);
    EXPECT_EQ(edge_attrs[0].title, "FINISH");
    EXPECT_TRUE(nx_test::list_attributes(nx_face_on(body, bottom_face())).empty());
}

} // namespace

namespace {

// Kernel and NX failures on the way: a failing kernel routine loses only the entity it was
// handling (its line written), a failing kernel-entity question stops the body with its status.
// (OUTATT, COLIST and GTINLI are not injected: the stand-in's own listing of faces and edges
// uses them first.)
TEST_F(Face_Tracking, FailuresLoseOnlyTheirEntityOrStopTheBody)
{
    struct Case {
        const char* kernel_fault;
        const char* nx_fault;
        bool labelled;
        const char* line;
        int rc; // 0, -1, or 1 for the injected status
    };
    const Case cases[] = {
        {"CRLIST=ifail:7@1", nullptr, true, "Error 7 creating int list\n", 0},
        {"CRLIST=ifail:7@2", nullptr, true, "Error 7 creating string list\n", 0},
        {"CRLIST=ifail:7@3", nullptr, true, "Error 7 creating real list\n", 0},
        {"ENPBEN=ifail:9@1", nullptr, false, "Error 9 calling ENPBEN\n", 0},
        {"IDSOFF=ifail:9@1", nullptr, false, "Error 9 calling IDSOFF for face tag\n", 0},
        {"ENPOPS=ifail:9@1", nullptr, false, "Error 9 calling ENPOPS\n", 0},
        {nullptr, "UF_PS_ask_ps_tag_of_object=ifail:947017@1", true,
         "Error in getting ps tag for object ", 1},
        {nullptr, "UF_MODL_ask_body_faces=ifail:947017@1", true, "getting faces for UG body", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        new_part();
        const tag_t body = cube_body();
        if (c.labelled) label_body(body);
        he_id_type();
        if (c.kernel_fault != nullptr) {
            ASSERT_EQ(kernel_inject_faults(c.kernel_fault), 0);
        }
        if (c.nx_fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.nx_fault), 0);
        }
        int rc = -2;
        const std::string log = track_log(body, &rc);
        kernel_clear_faults();
        nx_clear_faults();
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(rc, c.rc == 1 ? NX_status_kernel_failed : c.rc) << log;
        // One entity lost at most: the others are linked.
        int unlinked = 0;
        for (int id = 0; id < count(); ++id) {
            const int type = slots()[id].header->entity_type;
            if ((type == GCO_FACE || (c.labelled && type == GCO_EDGE)) &&
                slots()[id].tg_id == GCO_ID_NONE)
                ++unlinked;
        }
        if (c.rc == 0) {
            EXPECT_EQ(unlinked, 1) << log;
        }
    }
}

} // namespace

namespace {

// A face whose he_id no slot carries links nothing; with write_names on that is traced.
TEST_F(Face_Tracking, HeIdOfNoSlotLinksNothing)
{
    nx_write_settings.write_names = 1;
    new_part();
    const tag_t body = cube_body();
    label_body(body);
    const tag_t top_nx = nx_face_on(body, top_face());
    int ifail = 0, attribute = 0;
    const int ps = ps_of(top_nx), definition = he_id_type();
    IDATEN(&ps, &definition, &attribute, &ifail);
    DELENT(&attribute, &ifail);
    set_he_id(top_nx, 9999);
    int rc = -1;
    const std::string log = track_log(body, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "<ATTR> - Error - no face match for attr value '9999'\n")) << log;
    EXPECT_EQ(slots()[top_face()].tg_id, GCO_ID_NONE);
}

} // namespace
