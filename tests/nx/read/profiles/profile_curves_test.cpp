// A sweep's profile objects as ZID curves: NX curves read into new slots with their headers, a
// curve read before reused, an edge whose curve a body read put in the block copied for the
// profile, other edges (or a dead edge's alive successor) read through the kernel; objects that
// cannot be read counted and skipped, a full block never written past.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/read/wireframe.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/nx/read/features/reference_fixture.h"

using reference_test::has;
using reference_test::Reference_Test;

namespace {

constexpr int NX_FAILURE = 947002;

class Profile_Curves_Test : public Reference_Test {
protected:
    struct Read {
        int result = 0;
        std::vector<int> ids;
        std::string text;
    };
    // The objects read into the block up to room slots (its capacity when room is negative).
    Read read(std::vector<tag_t>& tags, int room = -1)
    {
        Read r;
        int n = next();
        r.text = messages([&] {
            r.result = read_profile_curves(m_.slots(), room < 0 ? capacity() : room, &n,
                                           static_cast<int>(tags.size()), tags.data(), &r.ids);
        });
        m_.block.num_ents = n;
        return r;
    }
    Read read_one(tag_t tag, int room = -1)
    {
        std::vector<tag_t> tags = {tag};
        return read(tags, room);
    }

    // The arc of radius 5 about (10, 0, 0) from 0 to pi / 2 in the xy plane.
    tag_t arc()
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = 0;
        a.end_angle = 2 * std::atan(1.0);
        a.arc_center[0] = 10;
        a.arc_center[1] = 0;
        a.arc_center[2] = 0;
        a.radius = 5;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }
    // The arch (0,0,0) (1,2,0) (2,0,0) as a quadratic spline.
    tag_t spline()
    {
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        const double poles[12] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1};
        tag_t tag = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &tag, &kf, &pf), 0);
        return tag;
    }
    // A blend of radius 2 on the edge: the edge is consumed while the blend is active.
    tag_t round_edge(tag_t edge)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        EXPECT_EQ(UF_MODL_put_list_item(list, edge), 0);
        tag_t blend = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_blend(const_cast<char*>("2"), list, 0, 0, 0, 0.0, &blend), 0);
        UF_MODL_delete_list(&list);
        return blend;
    }
    // The block body read as a brep solid: its edge slots hold the NX edges' tags.
    void read_body()
    {
        int merge = 0;
        ASSERT_EQ(RD_ps_solid_UG(body_, 0, m_.slots(), capacity(), &m_.block.num_ents, &merge, 0),
                  0);
    }
    // The edge slot whose he_id is the tag, or -1.
    int edge_slot_of(tag_t edge)
    {
        for (int id = 0; id < next(); ++id)
            if (m_.slot(id).header != nullptr && type_of(id) == GCO_EDGE &&
                m_.slot(id).he_id == static_cast<int>(edge))
                return id;
        return -1;
    }
    std::vector<double> ends(int id)
    {
        std::vector<double> e(6, 0.0);
        EXPECT_EQ(curve_end_points(m_.slots(), id, e.data()), 0) << id;
        return e;
    }
    static void expect_same_points(const std::vector<double>& a, const std::vector<double>& b)
    {
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << k;
    }
    void expect_header(int id, int type, int layer, char visible)
    {
        const GCO_Header* h = m_.slot(id).header;
        ASSERT_NE(h, nullptr) << id;
        EXPECT_EQ(h->entity_type, type) << id;
        EXPECT_EQ(h->layer_number, layer) << id;
        EXPECT_EQ(h->realm, 'm') << id;
        EXPECT_EQ(h->status, 'y') << id;
        EXPECT_EQ(h->visible, visible) << id;
        EXPECT_EQ(h->usage, 'g') << id;
    }
};

// A line, an arc and a spline not in the block: one new slot each, in order, their tags as
// he_ids, headers of the object's layer, usage 'g', a blanked curve not visible.
TEST_F(Profile_Curves_Test, NxCurvesAreReadIntoNewSlotsWithTheirHeaders)
{
    const tag_t l = line(0, 0, 0, 10, 0, 0), a = arc(), s = spline();
    ASSERT_EQ(UF_OBJ_set_layer(a, 7), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(s, UF_OBJ_BLANKED), 0);
    std::vector<tag_t> tags = {l, a, s};
    const int first = next();
    const Read r = read(tags);
    EXPECT_EQ(r.result, 0) << r.text;
    EXPECT_EQ(r.ids, (std::vector<int>{first, first + 1, first + 2}));
    EXPECT_EQ(next(), first + 3);
    expect_header(first, GCO_STRING, 1, 'y');
    expect_header(first + 1, GCO_CONIC, 7, 'y');
    expect_header(first + 2, GCO_PCURVE, 1, 'n');
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m_.slot(first + k).he_id, static_cast<int>(tags[k]));
    expect_same_points(ends(first + 1), {15, 0, 0, 10, 5, 0});
    const std::string lt = std::to_string(l), pos = std::to_string(first);
    for (const std::string& line :
         {"<FEAT> -    Profile curve " + lt + " is of type 3, subtype 0\n",
          "<FEAT> - Warning - profile curve " + lt + " not found in gco\n",
          "<FEAT> - blank status of profile curve " + std::to_string(s) + " = 1\n",
          "<FEAT> - Reading curve " + lt + " (type 3) into gco\n",
          "<FEAT> - curve " + lt + " read into gco at pos " + pos + "\n",
          std::string("<FEAT> - Endpoints are 0.000000 0.000000 0.000000, 10.000000 0.000000 "
                      "0.000000\n"),
          std::string("<FEAT> - dist between ends = 10.000000\n")})
        EXPECT_TRUE(has(r.text, line)) << line << r.text;

    nx_reader_environment.debug = false;
    std::vector<tag_t> again = {line(0, 0, 0, 1, 0, 0)};
    EXPECT_EQ(read(again).text, "") << "the traces need KWL_DEBUG";
}

// A curve read before is taken again (usage 'g'); a slot of another kind under the same tag is
// passed over with a warning and the curve read anew.
TEST_F(Profile_Curves_Test, ACurveReadBeforeIsReusedAndOneOfAnotherKindIsPassedOver)
{
    const tag_t l = line(0, 0, 0, 10, 0, 0);
    const int first = next();
    ASSERT_EQ(read_one(l).result, 0);
    m_.slot(first).header->usage = 'n';
    const Read again = read_one(l);
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.ids, std::vector<int>{first});
    EXPECT_EQ(next(), first + 1) << "nothing new";
    EXPECT_EQ(m_.slot(first).header->usage, 'g');
    EXPECT_TRUE(has(again.text, "<FEAT> - gco id (" + std::to_string(first) +
                                    ") is he_id match and is type 3\n"))
        << again.text;
    EXPECT_TRUE(has(again.text,
                    "<FEAT> -   <DIAGS> - swcurves 0 is gco id " + std::to_string(first) + "\n"))
        << again.text;

    const tag_t a = arc();
    void* string = nullptr;
    const double p[3] = {0, 0, 0}, q[3] = {1, 1, 1};
    ASSERT_EQ(dr_ug_line(p, q, &string), 0);
    const int impostor = m_.add(GCO_STRING, string, 'm', 0, static_cast<int>(a));
    const Read arc_read = read_one(a);
    EXPECT_EQ(arc_read.result, 0);
    ASSERT_EQ(arc_read.ids.size(), 1u);
    EXPECT_EQ(arc_read.ids[0], impostor + 1);
    EXPECT_EQ(type_of(impostor + 1), GCO_CONIC);
    EXPECT_TRUE(has(arc_read.text, "<FEAT> - WARNING - matching he_id of curve " +
                                       std::to_string(a) +
                                       " is of type '3'\n"
                                       "<FEAT> -           - ignoring\n"))
        << arc_read.text;
}

// An edge whose curve a body read put in the block is not read again: the curve is copied into
// a slot of the profile's own and the list holds the copy; the body's edge keeps its curve. When
// NX cannot give the gco edge's body, its face's solid tells it.
TEST_F(Profile_Curves_Test, AnEdgeReadWithItsBodyHasItsCurveCopiedForTheProfile)
{
    read_body();
    const tag_t edge = edges_[3];
    const int edge_id = edge_slot_of(edge);
    ASSERT_GE(edge_id, 0);
    const int curve = m_.record<GCO_Edge>(edge_id)->curvid;
    for (const char* faults : {"", "UF_MODL_ask_edge_body=ifail:947002@2"}) {
        ASSERT_EQ(nx_inject_faults(faults), 0);
        const int first = next();
        const Read r = read_one(edge);
        EXPECT_EQ(r.ids, std::vector<int>{first}) << faults << r.text;
        EXPECT_EQ(next(), first + 1) << faults;
        EXPECT_EQ(type_of(first), type_of(curve)) << faults;
        EXPECT_NE(m_.slot(first).entity, m_.slot(curve).entity) << "a copy of its own";
        expect_same_points(ends(first), ends(curve));
        EXPECT_EQ(m_.record<GCO_Edge>(edge_id)->curvid, curve) << "the body's edge keeps it";
        EXPECT_EQ(m_.slot(first).header->usage, 'g');
        EXPECT_TRUE(has(r.text, "<FEAT> - gco id (" + std::to_string(curve) + ") is he_id match"))
            << r.text;
        if (faults[0] != '\0') {
            EXPECT_EQ(r.result, NX_FAILURE) << "the status of the loop's last NX call";
            EXPECT_TRUE(has(r.text, "<FEAT> -  gco edge " + std::to_string(edge_id) +
                                        " (he_id = " + std::to_string(edge) + ") is of body '" +
                                        std::to_string(body_) + "'\n"))
                << r.text;
        } else {
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(has(r.text, "<FEAT> -  edge is of body '" + std::to_string(body_) + "'\n"))
                << r.text;
        }
    }
    ASSERT_EQ(nx_inject_faults(""), 0);
}

// A gco edge under the tag that belongs to another body, or whose body nobody can tell, is not
// the profile edge: the edge is read through the kernel instead.
TEST_F(Profile_Curves_Test, AGcoEdgeOfAnotherBodyIsNotTakenAndTheEdgeIsReadAnew)
{
    read_body();
    double corner[3] = {500, 0, 0};
    char* lengths[3] = {const_cast<char*>("10"), const_cast<char*>("10"), const_cast<char*>("10")};
    tag_t other_feature = NULL_TAG, other_body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &other_feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(other_feature, &other_body), 0);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(other_body, &list), 0);
    tag_t other_edge = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(list, 0, &other_edge), 0);
    UF_MODL_delete_list(&list);
    // One of the first body's gco edges posing under the other body's edge.
    const int posing = edge_slot_of(edges_[0]);
    ASSERT_GE(posing, 0);
    m_.slot(posing).he_id = static_cast<int>(other_edge);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_edge_body=ifail:947002@2"), 0);
    const int first = next();
    const Read r = read_one(other_edge);
    EXPECT_EQ(r.result, 0) << r.text;
    ASSERT_EQ(r.ids.size(), 1u);
    EXPECT_GE(r.ids[0], first) << "read anew";
    EXPECT_TRUE(has(r.text, "<FEAT> - gco id edge is of body " + std::to_string(body_) + " (not " +
                                std::to_string(other_body) + ")\n"))
        << r.text;
    EXPECT_TRUE(has(r.text, "<FEAT> - edge read into gco at pos ")) << r.text;

    // Nor NX nor the edge's faces can tell: passed over with the warning.
    m_.record<GCO_Edge>(posing)->faceid[0] = -1;
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_edge_body=ifail:947002@2"), 0);
    const Read unknown = read_one(other_edge);
    EXPECT_TRUE(has(unknown.text, "<FEAT> - WARNING - matching he_id of curve " +
                                      std::to_string(other_edge) + " is of type '24'\n"))
        << unknown.text;
    EXPECT_EQ(unknown.ids.size(), 1u);
    ASSERT_EQ(nx_inject_faults(""), 0);
}

// An edge not in the block is read through the kernel with its curve; a dead edge is replaced
// in the tags by its alive successor, which is read; without one the edge fails.
TEST_F(Profile_Curves_Test, ADeadEdgeIsReplacedByItsAliveSuccessor)
{
    const tag_t edge = edges_[0];
    round_edge(edge);
    ASSERT_NE(UF_OBJ_ask_status(edge), UF_OBJ_ALIVE);
    tag_t successor = NULL_TAG;
    for (tag_t e : items(UF_MODL_ask_body_edges))
        if (UF_OBJ_ask_status(e) == UF_OBJ_ALIVE && successor == NULL_TAG) successor = e;
    ASSERT_NE(successor, NULL_TAG);

    const std::string answer = "UF_MODL_ask_alive_edge=answer:" + std::to_string(successor) + "@1";
    ASSERT_EQ(nx_inject_faults(answer.c_str()), 0);
    std::vector<tag_t> tags = {edge};
    const int first = next();
    const Read r = read(tags);
    EXPECT_EQ(r.result, 0) << r.text;
    EXPECT_EQ(tags[0], successor) << "the caller's tags name the successor";
    ASSERT_EQ(r.ids.size(), 1u);
    const int edge_id = edge_slot_of(successor);
    ASSERT_GE(edge_id, first);
    EXPECT_EQ(r.ids[0], m_.record<GCO_Edge>(edge_id)->curvid);
    EXPECT_TRUE(
        has(r.text, "<FEAT> - new tag is '" + std::to_string(successor) + "', status = 3\n"))
        << r.text;
    EXPECT_TRUE(
        has(r.text, "<FEAT> - status of profile edge " + std::to_string(successor) + " = 3\n"))
        << r.text;
    EXPECT_TRUE(has(r.text, "<FEAT> - edge read into gco at pos " + std::to_string(edge_id) +
                                " (edge curve = " + std::to_string(r.ids[0]) + ")\n"))
        << r.text;

    ASSERT_EQ(nx_inject_faults(""), 0);
    std::vector<tag_t> dead = {edge};
    const int before = next();
    const Read none = read(dead);
    EXPECT_EQ(none.result, -1);
    EXPECT_TRUE(none.ids.empty());
    EXPECT_EQ(dead[0], edge);
    EXPECT_EQ(next(), before);
    EXPECT_TRUE(has(none.text, "<FEAT> - Feature " + std::to_string(edge) + " - suppress status"))
        << none.text;
    EXPECT_TRUE(
        has(none.text, "<FEAT> - ERROR - edge is not alive and sweep has been suppressed\n"))
        << none.text;
}

// Objects that cannot be read are counted and skipped, the others still read: a point, a face,
// NX refusing the line's data or the edge's kernel tag. Their error lines need no KWL_DEBUG.
TEST_F(Profile_Curves_Test, ObjectsThatCannotBeReadAreCountedAndSkipped)
{
    nx_reader_environment.debug = false;
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    const tag_t l = line(0, 0, 0, 10, 0, 0), refused = line(0, 0, 0, 0, 10, 0);
    std::vector<tag_t> tags = {point, l, faces_[0]};
    const int first = next();
    const Read r = read(tags);
    EXPECT_EQ(r.result, -2);
    EXPECT_EQ(r.ids, std::vector<int>{first});
    EXPECT_TRUE(has(r.text, "<FEAT> - <ERROR> - profile_curve " + std::to_string(point) +
                                " is of type '2' (not processed)\n"))
        << r.text;
    EXPECT_TRUE(has(r.text, "<FEAT> - <ERROR> - profile_curve " + std::to_string(faces_[0]) +
                                " is of type '70' (not processed)\n"))
        << r.text;

    struct Case {
        const char* what;
        tag_t object;
        const char* faults;
        std::string line;
    } cases[] = {
        {"no line data", refused, "UF_CURVE_ask_line_data=ifail:947002@1",
         "<FEAT> - <ERROR> - reading curve " + std::to_string(refused) + " into gco\n"},
        {"no kernel tag", edges_[1], "UF_PS_ask_ps_tag_of_object=ifail:947002@1",
         "ERROR : Failure from UF_PS_ask_ps_tag_of_object"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const int before = next();
        const Read failed = read_one(c.object);
        EXPECT_EQ(failed.result, -1) << c.what;
        EXPECT_TRUE(failed.ids.empty()) << c.what;
        EXPECT_EQ(next(), before) << c.what;
        EXPECT_EQ(m_.slot(before).entity, nullptr) << c.what;
        EXPECT_TRUE(has(failed.text, c.line)) << c.what << ": " << failed.text;
    }
    ASSERT_EQ(nx_inject_faults(""), 0);
}

// With no slot left the objects that need one fail with an error line and the block is not
// written at or past its capacity: a new curve, an edge's copy, an edge read through the
// kernel.
TEST_F(Profile_Curves_Test, AFullBlockIsNeverWrittenPast)
{
    nx_reader_environment.debug = false;
    const tag_t l = line(0, 0, 0, 10, 0, 0);
    const int full = next();
    const Read curve = read_one(l, full);
    EXPECT_EQ(curve.result, -1);
    EXPECT_EQ(next(), full);
    EXPECT_EQ(m_.slot(full).header, nullptr);
    EXPECT_TRUE(has(curve.text, "<FEAT> - Error - no room in the gco block (" +
                                    std::to_string(full) + " slots) for profile curve " +
                                    std::to_string(l) + "\n"))
        << curve.text;

    const Read kernel_edge = read_one(edges_[2], next() + 1);
    EXPECT_EQ(kernel_edge.result, -1);
    EXPECT_LE(next(), full + 1);

    read_body();
    const int after_body = next();
    const Read copy = read_one(edges_[2], after_body);
    EXPECT_EQ(copy.result, -1);
    EXPECT_TRUE(copy.ids.empty());
    EXPECT_EQ(next(), after_body);
    EXPECT_EQ(m_.slot(after_body).header, nullptr);
}

// The result is the status of the loop's last NX call when every object was read; missing
// arguments fail every object.
TEST_F(Profile_Curves_Test, TheResultIsTheLastNxStatusAndBadArgumentsFailEveryObject)
{
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:947002@1"), 0);
    const Read r = read_one(line(0, 0, 0, 10, 0, 0));
    EXPECT_EQ(r.result, NX_FAILURE);
    EXPECT_EQ(r.ids.size(), 1u) << "read all the same";
    ASSERT_EQ(nx_inject_faults(""), 0);

    std::vector<tag_t> tags = {line(0, 0, 0, 1, 0, 0), line(0, 0, 0, 0, 1, 0)};
    std::vector<int> ids = {99};
    int n = next(), past = capacity() + 1;
    EXPECT_EQ(read_profile_curves(m_.slots(), capacity(), &n, 2, tags.data(), nullptr), -2);
    EXPECT_EQ(read_profile_curves(m_.slots(), capacity(), &past, 2, tags.data(), &ids), -2);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(read_profile_curves(nullptr, capacity(), &n, 2, tags.data(), &ids), -2);
    EXPECT_EQ(read_profile_curves(m_.slots(), capacity(), &n, 2, nullptr, &ids), -2);
    EXPECT_EQ(read_profile_curves(m_.slots(), capacity(), &n, 0, nullptr, &ids), 0);
    EXPECT_EQ(n, next());
}

// Memory running out while a curve is read or an edge's curve copied: the object fails and the
// block keeps no half-made slot (no record without a header, nothing past the counter).
TEST_F(Profile_Curves_Test, MemoryRunningOutLeavesNoHalfMadeSlot)
{
    nx_reader_environment.debug = false;
    int failed = 0, read_ok = 0;
    for (long k = 0; k < 12; ++k) {
        const tag_t l = line(0, 0, 0, 10, 0, k + 1.0);
        const int first = next();
        gco_fail_allocations_after(k);
        const Read r = read_one(l);
        gco_fail_allocations_after(-1);
        if (r.result == 0) {
            ++read_ok;
            EXPECT_EQ(next(), first + 1) << k;
            expect_header(first, GCO_STRING, 1, 'y');
            continue;
        }
        ++failed;
        EXPECT_EQ(r.result, -1) << k;
        EXPECT_TRUE(r.ids.empty()) << k;
        EXPECT_EQ(next(), first) << k;
        EXPECT_EQ(m_.slot(first).header, nullptr) << k;
        EXPECT_EQ(m_.slot(first).entity, nullptr) << k;
        EXPECT_TRUE(
            has(r.text, "<FEAT> - <ERROR> - reading curve " + std::to_string(l) + " into gco\n"))
            << k << ": " << r.text;
    }
    EXPECT_GT(failed, 1) << "the record and the header each ran out";
    EXPECT_GT(read_ok, 0);

    read_body();
    const int first = next();
    gco_fail_allocations_after(0);
    const Read copy = read_one(edges_[4]);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(copy.result, -1);
    EXPECT_TRUE(copy.ids.empty());
    EXPECT_EQ(next(), first);
    EXPECT_EQ(m_.slot(first).entity, nullptr);
    EXPECT_TRUE(has(copy.text, "<FEAT> - <ERROR> - copying edge curve ")) << copy.text;
}

} // namespace
