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

namespace {

// The lines of the log that hold the text, in order.
std::vector<std::string> lines_with(const std::string& log, const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    while (from < log.size()) {
        const size_t end = log.find('\n', from);
        const std::string line = log.substr(from, end == std::string::npos ? end : end - from);
        if (line.find(text) != std::string::npos) out.push_back(line);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return out;
}

size_t occurrences(const std::string& log, const std::string& text)
{
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

class Face_Tracking_Walks : public Face_Tracking {
protected:
    // The NX face or edge of the list that comes first and second among the two.
    static std::pair<tag_t, tag_t> in_list_order(const std::vector<tag_t>& list, tag_t a, tag_t b)
    {
        for (tag_t x : list) {
            if (x == a) return {a, b};
            if (x == b) return {b, a};
        }
        return {NULL_TAG, NULL_TAG};
    }
    // The NX edge whose ends' middle is the point.
    tag_t nx_edge_at(tag_t body, const std::vector<double>& p)
    {
        for (tag_t e : entities(body, false)) {
            const std::vector<double> m = edge_middle(e);
            if (std::hypot(m[0] - p[0], m[1] - p[1], m[2] - p[2]) < 1e-9) return e;
        }
        return NULL_TAG;
    }
    // The NX face's "KWL/HE_ID" replaced by he_id.
    void relabel(tag_t face, int he_id)
    {
        int ifail = 0, attribute = 0;
        const int ps = ps_of(face), definition = he_id_type();
        IDATEN(&ps, &definition, &attribute, &ifail);
        DELENT(&attribute, &ifail);
        set_he_id(face, he_id);
    }
    static std::string he_line(int id, int he_id, const char* what, tag_t tag)
    {
        return "<ATTR> - gco id [" + std::to_string(id) + "] - he_id '" + std::to_string(he_id) +
               "', " + what + " '" + std::to_string(tag) + "'";
    }
};

// One he_id on two face slots and an edge slot: the edge links only the edge slot, the faces
// only the face slots in id order, and the walk of a face never meets the edge slot.
TEST_F(Face_Tracking_Walks, HeIdSharedByFacesAndAnEdgeLinksEachKindApart)
{
    new_part();
    const tag_t body = cube_body();
    const int top = top_face(), bottom = bottom_face(), rim = top_front_edge();
    const int h = slots()[top].he_id;
    slots()[bottom].he_id = h;
    slots()[rim].he_id = h;
    label_body(body);
    int rc = -1;
    const std::string log = track_log(body, &rc);
    ASSERT_EQ(rc, 0) << log;
    const int lo = std::min(top, bottom), hi = std::max(top, bottom);
    const auto [f1, f2] =
        in_list_order(entities(body, true), nx_face_on(body, top), nx_face_on(body, bottom));
    const tag_t rim_nx = nx_edge_at(body, {5, 0, 10});
    EXPECT_EQ(slots()[rim].tg_id, static_cast<int32_t>(rim_nx));
    EXPECT_EQ(slots()[lo].tg_id, static_cast<int32_t>(f1));
    EXPECT_EQ(slots()[hi].tg_id, static_cast<int32_t>(f2));
    EXPECT_TRUE(split_list(lo).empty());
    EXPECT_TRUE(split_list(hi).empty());
    const std::string key = "] - he_id '" + std::to_string(h) + "'";
    std::vector<std::string> seen = lines_with(log, key);
    const std::vector<std::string> expected = {
        he_line(rim, h, "tg_id set to", rim_nx), he_line(lo, h, "tg_id set to", f1),
        he_line(lo, h, "has tg_id already set", f1), he_line(hi, h, "tg_id set to", f2)};
    EXPECT_EQ(seen, expected) << log;
    EXPECT_EQ(occurrences(log, "       - possible face split - search for other face(s)\n"), 1u)
        << log;
}

// He_ids that do not grow with the gco ids (every face's and edge's reversed among its kind):
// each NX face and edge still links the slot it lies on.
TEST_F(Face_Tracking_Walks, HeIdsOutOfIdOrderLinkTheSlotsTheyName)
{
    new_part();
    for (const int kind : {GCO_FACE, GCO_EDGE}) {
        std::vector<int> ids;
        for (int id = 0; id < count(); ++id)
            if (slots()[id].header != nullptr && slots()[id].header->entity_type == kind)
                ids.push_back(id);
        std::vector<int32_t> he;
        for (int id : ids) he.push_back(slots()[id].he_id);
        for (size_t k = 0; k < ids.size(); ++k) slots()[ids[k]].he_id = he[he.size() - 1 - k];
    }
    const tag_t body = cube_body();
    label_body(body);
    ASSERT_EQ(track(body), 0);
    for (int id : cube().face_ids)
        EXPECT_EQ(slots()[id].tg_id, static_cast<int32_t>(nx_face_on(body, id))) << id;
    for (tag_t e : entities(body, false)) {
        const int id = zid_edge_at(edge_middle(e));
        ASSERT_GE(id, 0);
        EXPECT_EQ(slots()[id].tg_id, static_cast<int32_t>(e)) << id;
    }
}

// Three NX faces on a he_id of two slots: the second NX face passes the linked first slot and
// takes the second (no split), the third finds both linked and joins the last one's
// FACE_SPLIT_LIST. Every slot the walks meet is traced, in order.
TEST_F(Face_Tracking_Walks, SplitFaceAfterLinkedSlotsJoinsTheLastLinked)
{
    new_part();
    const tag_t body = cube_body();
    const int top = top_face(), bottom = bottom_face(), side = zid_face_at({0, 5, 5});
    ASSERT_GE(side, 0);
    const int h = slots()[top].he_id;
    slots()[bottom].he_id = h;
    // A split list is kept only on a slot with attributes (facet points) already.
    const double point[3] = {5, 5, 10}, uv[2] = {0, 0};
    for (int id : {top, bottom}) add_facet_point_attribute(slots(), id, point, uv);
    label_body(body);
    const tag_t side_nx = nx_face_on(body, side);
    relabel(side_nx, h);
    std::vector<tag_t> with_h;
    for (tag_t f : entities(body, true))
        if (f == nx_face_on(body, top) || f == nx_face_on(body, bottom) || f == side_nx)
            with_h.push_back(f);
    ASSERT_EQ(with_h.size(), 3u);
    int rc = -1;
    const std::string log = track_log(body, &rc);
    ASSERT_EQ(rc, 0) << log;
    const int lo = std::min(top, bottom), hi = std::max(top, bottom);
    EXPECT_EQ(slots()[lo].tg_id, static_cast<int32_t>(with_h[0]));
    EXPECT_EQ(slots()[hi].tg_id, static_cast<int32_t>(with_h[1]));
    EXPECT_TRUE(split_list(lo).empty());
    EXPECT_EQ(split_list(hi), std::vector<int>{static_cast<int>(with_h[2])});
    EXPECT_EQ(slots()[side].tg_id, GCO_ID_NONE);
    const std::string split = "       - possible face split - search for other face(s)";
    const std::string no_other = "<ATTR> - No other faces split from gco id " + std::to_string(hi) +
                                 " (he_id " + std::to_string(h) + ") found in gco";
    std::vector<std::string> seen;
    for (const std::string& line : lines_with(log, ""))
        if (line.find("] - he_id '" + std::to_string(h) + "'") != std::string::npos ||
            line == split || line.find("No other faces split") != std::string::npos)
            seen.push_back(line);
    const std::vector<std::string> expected = {
        he_line(lo, h, "tg_id set to", with_h[0]),
        he_line(lo, h, "has tg_id already set", with_h[0]),
        split,
        he_line(hi, h, "tg_id set to", with_h[1]),
        he_line(lo, h, "has tg_id already set", with_h[0]),
        split,
        he_line(hi, h, "has tg_id already set", with_h[1]),
        split,
        no_other,
    };
    EXPECT_EQ(seen, expected) << log;
}

// Two NX edges on one edge slot's he_id: the second meets it linked, and an edge is never a
// split piece.
TEST_F(Face_Tracking_Walks, SecondEdgeOnALinkedSlotLinksNothing)
{
    new_part();
    const tag_t body = cube_body();
    label_body(body);
    const int rim = top_front_edge(), other = zid_edge_at({5, 0, 0});
    ASSERT_GE(other, 0);
    const tag_t rim_nx = nx_edge_at(body, {5, 0, 10}), other_nx = nx_edge_at(body, {5, 0, 0});
    relabel(other_nx, slots()[rim].he_id);
    int rc = -1;
    const std::string log = track_log(body, &rc);
    ASSERT_EQ(rc, 0) << log;
    const auto [first, second] = in_list_order(entities(body, false), rim_nx, other_nx);
    EXPECT_EQ(slots()[rim].tg_id, static_cast<int32_t>(first));
    EXPECT_EQ(slots()[other].tg_id, GCO_ID_NONE);
    EXPECT_TRUE(split_list(rim).empty());
    EXPECT_TRUE(has(log, he_line(rim, slots()[rim].he_id, "has tg_id already set", first))) << log;
    EXPECT_FALSE(has(log, "possible face split")) << log;
    EXPECT_FALSE(has(log, "No other faces split")) << log;
    (void)second;
}

// Two '#' edge slots whose curves coincide are at one distance from the NX edge: the lower
// gco id names it, whichever TAG it carries.
TEST_F(Face_Tracking_Walks, EdgeAtEqualDistancesIsNamedFromTheFirstSlot)
{
    for (const bool first_is_a : {true, false}) {
        SCOPED_TRACE(first_is_a);
        TearDown();
        SetUp();
        nx_write_settings.write_names = 1;
        new_part();
        const int rim = top_front_edge(), twin = zid_edge_at({5, 0, 0});
        ASSERT_GE(twin, 0);
        static_cast<GCO_Edge*>(slots()[twin].entity)->curvid =
            static_cast<GCO_Edge*>(slots()[rim].entity)->curvid;
        const int lo = std::min(rim, twin), hi = std::max(rim, twin);
        add_tag_attribute(slots(), lo, first_is_a ? "#A" : "#B");
        add_tag_attribute(slots(), hi, first_is_a ? "#B" : "#A");
        const tag_t body = cube_body();
        int rc = -1;
        const std::string log = track_log(body, &rc);
        ASSERT_EQ(rc, 0) << log;
        EXPECT_EQ(name_of(nx_edge_at(body, {5, 0, 10})), first_is_a ? "#A" : "#B") << log;
        const tag_t bottom_nx = nx_edge_at(body, {5, 0, 0});
        EXPECT_EQ(name_of(bottom_nx), "ENT" + std::to_string(bottom_nx));
    }
}

// The distance is to the whole NX edge, within 0.01 and not at it: past the end of a shorter
// edge, above a raised one, beside a circle of a cylinder (inside or out); and the same answer
// when the circle's geometry cannot be asked (every slot is then measured).
TEST_F(Face_Tracking_Walks, EdgeNamingMeasuresTheWholeEdgeWithinOneHundredth)
{
    enum class Shape { shorter_block, raised_block, cylinder };
    struct Case {
        Shape shape;
        double size; // the block's x length or its top; the cylinder's radius
        const char* fault;
        bool named;
    };
    const Case cases[] = {
        {Shape::shorter_block, 4.995, nullptr, true},
        {Shape::shorter_block, 4.985, nullptr, false},
        {Shape::raised_block, 10.0099, nullptr, true},
        {Shape::raised_block, 10.0101, nullptr, false},
        {Shape::cylinder, 5.005, nullptr, true},
        {Shape::cylinder, 4.995, nullptr, true},
        {Shape::cylinder, 5.02, nullptr, false},
        {Shape::cylinder, 5.005, "OUTCUR=ifail:7@1+", true},
        {Shape::cylinder, 5.02, "OUTCUR=ifail:7@1+", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " " << c.size << " "
                                        << (c.fault != nullptr ? c.fault : ""));
        TearDown();
        SetUp();
        nx_write_settings.write_names = 1;
        new_part();
        // The cylinder's circle reaches x = 0 at (0, 5, 10); the blocks' top front edge is near
        // (5, 0, 10).
        const int edge = c.shape == Shape::cylinder ? zid_edge_at({0, 5, 10}) : top_front_edge();
        ASSERT_GE(edge, 0);
        add_tag_attribute(slots(), edge, "#NEAR");
        tag_t body = NULL_TAG;
        if (c.shape == Shape::shorter_block) body = block_body(0, 0, 0, c.size, 10, 10);
        if (c.shape == Shape::raised_block) body = block_body(0, 0, 0, 10, 10, c.size);
        if (c.shape == Shape::cylinder) {
            const double base[3] = {5 * metres(), 5 * metres(), 0}, axis[3] = {0, 0, 1};
            int kernel = 0;
            ASSERT_EQ(kernel_make_cone(base, axis, c.size * metres(), c.size * metres(),
                                       10 * metres(), &kernel),
                      0);
            ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
        }
        if (c.fault != nullptr) {
            ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        }
        int rc = -1;
        const std::string log = track_log(body, &rc);
        kernel_clear_faults();
        ASSERT_EQ(rc, 0) << log;
        EXPECT_EQ(has(log, "TAG : Add tag name #NEAR to edge\n"), c.named) << log;
        int named = 0;
        for (tag_t e : entities(body, false)) named += name_of(e) == "#NEAR";
        EXPECT_EQ(named > 0, c.named) << log;
    }
}

// A cylinder cut by a plane tilted 30 degrees about x has an ellipse edge that passes (5, 0, 10),
// the middle of the top front edge, at radius 5: the edge is named from it within 0.01 (the
// ellipse's box reaches y = 5 - r only about its true plane), not at 0.02.
TEST_F(Face_Tracking_Walks, EllipseEdgeIsNamedWithinOneHundredth)
{
    const double angle = std::acos(-1.0) / 6;
    for (const auto& [radius, named] : {std::pair{5.005, true}, std::pair{5.02, false}}) {
        SCOPED_TRACE(radius);
        TearDown();
        SetUp();
        nx_write_settings.write_names = 1;
        new_part();
        add_tag_attribute(slots(), top_front_edge(), "#NEAR");
        const double m = metres(), c = std::cos(angle), s = std::sin(angle);
        const double base[3] = {5 * m, 5 * m, 0}, axis[3] = {0, 0, 1};
        int cylinder = 0, block = 0;
        ASSERT_EQ(kernel_make_cone(base, axis, radius * m, radius * m, 30 * m, &cylinder), 0);
        // The block's underside is the plane through (5, 5, 10 + 5 tan 30) along x and (0, c, s).
        const double x_axis[3] = {1, 0, 0}, y_axis[3] = {0, c, s};
        const double corner[3] = {(5 - 50) * m, (5 - 50 * c) * m, (10 + 5 * s / c - 50 * s) * m};
        const double lengths[3] = {100 * m, 100 * m, 100 * m};
        ASSERT_EQ(kernel_make_block(corner, x_axis, y_axis, lengths, &block), 0);
        const int tags = KI_list_tags, one = 1;
        int tools = 0, results = 0, n = 0, ifail = 0, result = 0;
        CRLIST(&tags, &tools, &ifail);
        PTTGLI(&tools, &one, &one, &block, &ifail);
        ASSERT_EQ(kernel_intersect_bodies(cylinder, tools, &results, &n), 0);
        ASSERT_EQ(n, 1);
        GTTGLI(&results, &one, &one, &result, &ifail);
        tag_t body = NULL_TAG;
        ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(result), &body), 0);
        int ellipses = 0;
        for (tag_t e : entities(body, false)) {
            const int ps = ps_of(e);
            int curve = 0, type = 0, sense = 0;
            double t[2] = {}, ends[6] = {};
            OUGEEF(&ps, &curve, &type, t, ends, &sense, &ifail);
            ellipses += ifail == 0 && type == KI_curve_ellipse;
        }
        ASSERT_GE(ellipses, 1);
        int rc = -1;
        const std::string log = track_log(body, &rc);
        ASSERT_EQ(rc, 0) << log;
        EXPECT_EQ(has(log, "TAG : Add tag name #NEAR to edge\n"), named) << log;
    }
}

// An invalid edge slot is reported and emptied once, however many NX edges are named after.
TEST_F(Face_Tracking_Walks, InvalidEdgeSlotIsReportedOnce)
{
    new_part();
    const int edge = top_front_edge();
    static_cast<GCO_Edge*>(slots()[edge].entity)->nface = 0;
    const tag_t body = cube_body();
    int rc = -1;
    const std::string log = track_log(body, &rc);
    ASSERT_EQ(rc, 0) << log;
    EXPECT_EQ(occurrences(log, "Invalid edge at gco id " + std::to_string(edge) +
                                   " - Edge has no associated face\n"),
              1u)
        << log;
    EXPECT_EQ(slots()[edge].header->entity_type, GCO_POINT);
}

} // namespace
