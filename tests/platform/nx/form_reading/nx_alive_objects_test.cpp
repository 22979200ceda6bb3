// Faces and edges a feature consumed: kept with their body and labels, alive again (the same
// tags, their kernel entities readable) while the feature is suppressed, through a replay, a
// save and a reopen in another process; UF_MODL_ask_alive_edge / _face and their scripted
// successor; UF_MODL_ask_feat_edges; the references of a feature whose edges it consumed.
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nx_bodies_test::edges_of;
using nx_bodies_test::faces_of;

// The ends of an edge (its points at its limits); false when it cannot be evaluated.
bool edge_ends(tag_t edge, double ends[6])
{
    UF_EVAL_p_t eval = nullptr;
    if (UF_EVAL_initialize(edge, &eval) != 0) return false;
    double limits[2], derivative[3];
    const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                    UF_EVAL_evaluate(eval, 0, limits[0], ends, derivative) == 0 &&
                    UF_EVAL_evaluate(eval, 0, limits[1], ends + 3, derivative) == 0;
    UF_EVAL_free(eval);
    return ok;
}

bool near(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-6;
}

// Whether the edge runs between the points, either way round.
bool runs_between(tag_t edge, const double p[3], const double q[3])
{
    double ends[6];
    return edge_ends(edge, ends) &&
           ((near(ends, p) && near(ends + 3, q)) || (near(ends, q) && near(ends + 3, p)));
}

// The body's straight edge along x at y, z from x 0 to 100 (NULL_TAG: none).
tag_t x_edge(tag_t body, double y, double z)
{
    const double p[3] = {0, y, z}, q[3] = {100, y, z};
    for (tag_t e : edges_of(body))
        if (runs_between(e, p, q)) return e;
    return NULL_TAG;
}

// The body's face flat at z (NULL_TAG: none).
tag_t face_at_z(tag_t body, double z)
{
    for (tag_t f : faces_of(body)) {
        double box[6];
        if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[2] - z) < 1e-6 &&
            std::fabs(box[5] - z) < 1e-6)
            return f;
    }
    return NULL_TAG;
}

uf_list_p_t list_of(const std::vector<tag_t>& items)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_create_list(&list), 0);
    for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
    return list;
}

int suppress(tag_t feature, bool on)
{
    uf_list_p_t list = list_of({feature});
    const int status = on ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

tag_t alive_edge(tag_t edge)
{
    tag_t alive = 7;
    EXPECT_EQ(UF_MODL_ask_alive_edge(edge, &alive), 0);
    return alive;
}

std::vector<tag_t> feat_edges(tag_t feature)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_edges(feature, &list), 0);
    EXPECT_NE(list, nullptr) << "a list, empty when it made none";
    return nx_bodies_test::take_items(list);
}

bool holds(const std::vector<tag_t>& list, tag_t t)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

// The block 100 x 50 x 20 from the origin and a blend of radius 2 on its two opposite x edges
// (y 0, z 0 and y 50, z 20): rounding two edges apart makes 8 faces, 12 vertices and so
// 12 + 8 - 2 = 18 edges, the 10 other block edges kept (shortened) and 8 new.
struct Blended {
    tag_t block = NULL_TAG, blend = NULL_TAG, body = NULL_TAG;
    tag_t low = NULL_TAG, high = NULL_TAG; // the blended edges
};

Blended make_blended()
{
    Blended b;
    double corner[3] = {0, 0, 0};
    char x[] = "100", y[] = "50", z[] = "20";
    char* lengths[3] = {x, y, z};
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &b.block), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(b.block, &b.body), 0);
    b.low = x_edge(b.body, 0, 0);
    b.high = x_edge(b.body, 50, 20);
    EXPECT_NE(b.low, NULL_TAG);
    EXPECT_NE(b.high, NULL_TAG);
    uf_list_p_t edges = list_of({b.low, b.high});
    char radius[] = "r=2";
    EXPECT_EQ(UF_MODL_create_blend(radius, edges, 0, 0, 0, 0.0, &b.blend), 0);
    UF_MODL_delete_list(&edges);
    return b;
}

// The reference parents of a feature, as tags.
std::vector<tag_t> references_of(tag_t feature)
{
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    EXPECT_EQ(UF_MODL_ask_references_of_features(&feature, 1, &parents, &texts, &count), 0);
    std::vector<tag_t> out(parents, parents + count);
    UF_free(parents);
    UF_free_string_array(count, texts);
    return out;
}

class NxAliveObjects : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("alive.prt");
    }
    tag_t part_ = NULL_TAG;
};

// The blended edges are consumed, not deleted: suppressing the blend brings the same tags back
// with kernel edges where they were, unsuppressing consumes them again; the blend's own edges
// take their turn the other way.
TEST_F(NxAliveObjects, ConsumedEdgesComeBackWhileTheBlendIsSuppressed)
{
    const Blended b = make_blended();
    const double low_from[3] = {0, 0, 0}, low_to[3] = {100, 0, 0};
    ASSERT_EQ(edges_of(b.body).size(), 18u);
    const std::vector<tag_t> made = feat_edges(b.blend);
    ASSERT_EQ(made.size(), 8u);
    for (tag_t e : {b.low, b.high}) {
        EXPECT_EQ(UF_OBJ_ask_status(e), NX_OBJ_CONSUMED);
        int type = 0, subtype = 0; // a consumed edge still is one
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(e, &type, &subtype), 0);
        EXPECT_EQ(subtype, UF_solid_edge_subtype);
        tag_t owner = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_edge_body(e, &owner), 0);
        EXPECT_EQ(owner, b.body);
        UF_OBJ_disp_props_t shown{};
        EXPECT_EQ(UF_OBJ_ask_display_properties(e, &shown), 0);
        EXPECT_EQ(shown.color, NX_DEFAULT_COLOR);
        EXPECT_EQ(UF_MODL_ask_face_body(e, &owner), NX_status_wrong_type);
        EXPECT_EQ(alive_edge(e), NULL_TAG);
        EXPECT_FALSE(holds(edges_of(b.body), e));
        tag_t ps = 7;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(e, &ps), NX_status_no_kernel_entity);
        EXPECT_EQ(ps, NULL_TAG);
    }

    ASSERT_EQ(suppress(b.blend, true), 0);
    ASSERT_EQ(edges_of(b.body).size(), 12u);
    for (tag_t e : {b.low, b.high}) {
        EXPECT_EQ(UF_OBJ_ask_status(e), UF_OBJ_ALIVE);
        EXPECT_EQ(alive_edge(e), e);
        EXPECT_TRUE(holds(edges_of(b.body), e));
        tag_t ps = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(e, &ps), 0);
        EXPECT_NE(ps, NULL_TAG);
    }
    EXPECT_TRUE(runs_between(b.low, low_from, low_to)) << "its kernel edge, read again";
    EXPECT_EQ(x_edge(b.body, 0, 0), b.low);
    EXPECT_TRUE(feat_edges(b.blend).empty());
    for (tag_t e : made) EXPECT_EQ(UF_OBJ_ask_status(e), NX_OBJ_CONSUMED);

    ASSERT_EQ(suppress(b.blend, false), 0);
    EXPECT_EQ(edges_of(b.body).size(), 18u);
    EXPECT_EQ(UF_OBJ_ask_status(b.low), NX_OBJ_CONSUMED);
    EXPECT_EQ(alive_edge(b.high), NULL_TAG);
    EXPECT_EQ(feat_edges(b.blend), made) << "the blend's edges, the same tags again";
}

// A block's edges are all its own; a blend's are the 8 it made (the 10 block edges it only
// shortened stay the block's); a suppressed blend's list is empty; a feature as data made none.
TEST_F(NxAliveObjects, FeatEdgesAreTheEdgesOfItsBodyTheFeatureMade)
{
    const Blended b = make_blended();
    const std::vector<tag_t> block_edges = feat_edges(b.block), blend_edges = feat_edges(b.blend);
    EXPECT_EQ(block_edges.size(), 10u) << "12, less the two consumed";
    EXPECT_EQ(blend_edges.size(), 8u);
    std::vector<tag_t> both = block_edges;
    both.insert(both.end(), blend_edges.begin(), blend_edges.end());
    std::vector<tag_t> body = edges_of(b.body);
    std::sort(both.begin(), both.end());
    std::sort(body.begin(), body.end());
    EXPECT_EQ(both, body) << "every edge made by one of the two";
    std::vector<tag_t> in_body_order;
    for (tag_t e : edges_of(b.body))
        if (holds(blend_edges, e)) in_body_order.push_back(e);
    EXPECT_EQ(blend_edges, in_body_order);

    uf_list_p_t list = reinterpret_cast<uf_list_p_t>(7);
    EXPECT_EQ(UF_MODL_ask_feat_edges(b.body, &list), NX_status_wrong_type);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(UF_MODL_ask_feat_edges(NULL_TAG, &list), NX_status_bad_tag);
    EXPECT_EQ(UF_MODL_ask_feat_edges(b.blend, nullptr), NX_status_null_argument);
}

// A feature read as a body made every edge of it, in body order; a feature as data without a
// body made none.
TEST_F(NxAliveObjects, FeatEdgesOfFeaturesAsData)
{
    const tag_t body = nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 1, 1, 1));
    tag_t brep = NULL_TAG, axis = NULL_TAG;
    ASSERT_EQ(nx_create_brep_feature(body, &brep), 0);
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_AXIS";
    ASSERT_EQ(nx_create_feature(&spec, &axis), 0);
    const std::vector<tag_t> all = edges_of(body);
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(feat_edges(brep), all);
    EXPECT_TRUE(feat_edges(axis).empty());
}

// The blend names its edges while it consumes them, so that a reader asks their status and
// their alive successor.
TEST_F(NxAliveObjects, ReferencesOfTheBlendNameTheEdgesItConsumed)
{
    const Blended b = make_blended();
    const std::vector<tag_t> parents = references_of(b.blend);
    EXPECT_TRUE(holds(parents, b.low));
    EXPECT_TRUE(holds(parents, b.high));
    ASSERT_EQ(suppress(b.blend, true), 0);
    EXPECT_EQ(references_of(b.blend), parents) << "the same while suppressed";
}

// A consumed face: a subtraction that cuts the whole top away consumes the top face, its
// suppression brings it back.
TEST_F(NxAliveObjects, ConsumedFaceComesBackWhenTheSubtractionIsSuppressed)
{
    double corner[3] = {0, 0, 0};
    char x[] = "100", y[] = "50", z[] = "20", tx[] = "120", ty[] = "70";
    char* lengths[3] = {x, y, z};
    tag_t block = NULL_TAG, cut = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
    const tag_t top = face_at_z(body, 20);
    ASSERT_NE(top, NULL_TAG);
    double tool_corner[3] = {-10, -10, 10};
    char* tool[3] = {tx, ty, z};
    ASSERT_EQ(UF_MODL_create_block1(UF_NEGATIVE, tool_corner, tool, &cut), 0);
    EXPECT_EQ(face_at_z(body, 20), NULL_TAG);
    EXPECT_EQ(UF_OBJ_ask_status(top), NX_OBJ_CONSUMED);
    tag_t alive = 7;
    EXPECT_EQ(UF_MODL_ask_alive_face(top, &alive), 0);
    EXPECT_EQ(alive, NULL_TAG);
    ASSERT_EQ(suppress(cut, true), 0);
    EXPECT_EQ(UF_OBJ_ask_status(top), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_MODL_ask_alive_face(top, &alive), 0);
    EXPECT_EQ(alive, top);
    EXPECT_EQ(face_at_z(body, 20), top) << "the same tag, its kernel face boxed again";
}

// A suppressed feature's new body holds no faces while it is rolled back: they are not alive,
// and come back, the same tags, with the body.
TEST_F(NxAliveObjects, FacesOfASuppressedFeaturesBodyAreNotAliveUntilItComesBack)
{
    double corner[3] = {0, 0, 0}, apart[3] = {300, 0, 0};
    char x[] = "100", y[] = "50", z[] = "20";
    char* lengths[3] = {x, y, z};
    tag_t first = NULL_TAG, second = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &first), 0);
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, apart, lengths, &second), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(second, &body), 0);
    const tag_t top = face_at_z(body, 20), edge = edges_of(body).front();
    ASSERT_EQ(suppress(second, true), 0);
    EXPECT_NE(UF_OBJ_ask_status(body), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_OBJ_ask_status(top), NX_OBJ_CONSUMED);
    EXPECT_EQ(alive_edge(edge), NULL_TAG);
    ASSERT_EQ(suppress(second, false), 0);
    EXPECT_EQ(UF_OBJ_ask_status(top), UF_OBJ_ALIVE);
    EXPECT_EQ(alive_edge(edge), edge);
    EXPECT_EQ(face_at_z(body, 20), top);
}

// A body that goes takes its faces and edges with it, the consumed ones too: they have no alive
// object (and no error, as they are faces and edges still).
TEST_F(NxAliveObjects, ADeletedBodyTakesItsConsumedEdgesAlong)
{
    const Blended b = make_blended();
    const tag_t kept = x_edge(b.body, 0, 20);
    ASSERT_NE(kept, NULL_TAG);
    ASSERT_EQ(UF_OBJ_delete_object(b.body), 0);
    for (tag_t e : {b.low, kept}) {
        EXPECT_EQ(UF_OBJ_ask_status(e), NX_OBJ_DELETED);
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(e, &type, &subtype), NX_status_bad_tag);
        tag_t owner = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_edge_body(e, &owner), NX_status_bad_tag);
        UF_OBJ_disp_props_t shown{};
        EXPECT_EQ(UF_OBJ_ask_display_properties(e, &shown), NX_status_bad_tag);
        EXPECT_EQ(alive_edge(e), NULL_TAG);
    }
}

// What is no edge (face) is refused; a script answers a successor for one use, journalled as
// every call; an injected failure changes nothing.
TEST_F(NxAliveObjects, AliveQueriesRefuseOtherObjectsAndTakeAScriptedSuccessor)
{
    const Blended b = make_blended();
    const tag_t face = faces_of(b.body).front(), edge = edges_of(b.body).front();
    const tag_t p = point(1, 2, 3);
    struct Case {
        const char* what;
        bool edge_query;
        tag_t item;
        int status;
    };
    const Case cases[] = {
        {"a face as an edge", true, face, NX_status_wrong_type},
        {"an edge as a face", false, edge, NX_status_wrong_type},
        {"a body", true, b.body, NX_status_wrong_type},
        {"a feature", false, b.blend, NX_status_wrong_type},
        {"a point", true, p, NX_status_wrong_type},
        {"no object", true, NULL_TAG, NX_status_bad_tag},
        {"no object", false, p + 100000, NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        tag_t alive = 7;
        EXPECT_EQ(c.edge_query ? UF_MODL_ask_alive_edge(c.item, &alive)
                               : UF_MODL_ask_alive_face(c.item, &alive),
                  c.status)
            << c.what;
        EXPECT_EQ(alive, NULL_TAG) << c.what;
    }
    EXPECT_EQ(UF_MODL_ask_alive_edge(edge, nullptr), NX_status_null_argument);
    tag_t alive = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_alive_face(face, &alive), 0);
    EXPECT_EQ(alive, face) << "an alive face is its own";

    const std::string faults = "UF_MODL_ask_alive_edge=answer:" + std::to_string(edge) +
                               "@1;UF_MODL_ask_alive_face=ifail:947001@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    nx_journal_clear();
    EXPECT_EQ(alive_edge(b.low), edge) << "the scripted successor";
    EXPECT_EQ(alive_edge(b.low), NULL_TAG) << "for one use";
    alive = 7;
    EXPECT_EQ(UF_MODL_ask_alive_face(face, &alive), 947001);
    const std::string text = nx_journal_text();
    EXPECT_NE(text.find("UF_MODL_ask_alive_edge(edge=" + std::to_string(b.low) +
                        ") -> alive=" + std::to_string(edge) + " status=0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("UF_MODL_ask_alive_face(face=" + std::to_string(face) +
                        ") -> status=947001 (injected)"),
              std::string::npos)
        << text;
}

// --- Saved and reopened: the consumed edges are saved consumed, with the blend's references.

// The blend's references, each's status, then again with the blend suppressed (a rebuild of a
// reopened model), the ends of the first reference edge; one line each.
std::string describe(tag_t)
{
    std::ostringstream out;
    tag_t f = NULL_TAG, blend = NULL_TAG;
    UF_MODL_ask_object(UF_feature_type, NX_feature_subtype, &f);
    for (; f != NULL_TAG; UF_MODL_ask_object(UF_feature_type, NX_feature_subtype, &f)) {
        char* type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) == 0 && std::string(type) == "BLEND") blend = f;
        UF_free(type);
    }
    if (blend == NULL_TAG) return "no blend";
    auto statuses = [&](const char* when) {
        out << when;
        for (tag_t e : references_of(blend)) {
            tag_t alive = 7;
            UF_MODL_ask_alive_edge(e, &alive);
            out << " " << UF_OBJ_ask_status(e)
                << (alive == e          ? "="
                    : alive == NULL_TAG ? "-"
                                        : "?");
        }
        out << " made " << feat_edges(blend).size() << "\n";
    };
    statuses("active");
    if (suppress(blend, true) != 0) return out.str() + "no suppression";
    statuses("suppressed");
    const std::vector<tag_t> refs = references_of(blend);
    double ends[6] = {};
    if (!refs.empty() && edge_ends(refs.back(), ends)) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "ends %.3f %.3f %.3f %.3f %.3f %.3f\n", ends[0],
                      ends[1], ends[2], ends[3], ends[4], ends[5]);
        out << buffer;
    }
    if (suppress(blend, false) != 0) return out.str() + "no unsuppression";
    statuses("again");
    return out.str();
}

TEST(NxAliveObjectsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxAliveObjects", describe);
}

// Hand-made: the references (the two edges) consumed (2, no alive edge) while the blend is
// active, alive (3, each its own alive edge) while it is suppressed; the high edge from
// (0, 50, 20) to (100, 50, 20), either way round.
TEST_F(NxAliveObjects, ConsumedEdgesReopenInAnotherProcessAndComeBack)
{
    make_blended();
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("alive.prt"));
    size_t consumed = 0;
    for (size_t at = text.find("consumed=1"); at != std::string::npos;
         at = text.find("consumed=1", at + 1))
        ++consumed;
    EXPECT_EQ(consumed, 2u) << text;
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    const std::string got =
        nx_test::reopened_in_child("NxAliveObjectsChild", path("alive.prt"), path("child.txt"));
    const std::vector<std::string> forward = {"ends 0.000 50.000 20.000 100.000 50.000 20.000\n",
                                              "ends 100.000 50.000 20.000 0.000 50.000 20.000\n"};
    const std::string before = "active 2- 2- made 8\nsuppressed 3= 3= made 0\n";
    const std::string after = "again 2- 2- made 8\n";
    EXPECT_TRUE(got == before + forward[0] + after || got == before + forward[1] + after) << got;
}

// A body whose faces and edges the kernel does not list at the save keeps no records of them,
// the consumed ones neither, nor the blend's references to them: the file reads back.
TEST_F(NxAliveObjects, ABodyWhoseEdgesTheSaveCannotListKeepsNoEdgeRecords)
{
    make_blended();
    ASSERT_EQ(kernel_inject_faults("IDCOEN=ifail:900@1+"), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    kernel_clear_faults();
    const std::string text = quillon_test::read_all(path("alive.prt"));
    EXPECT_EQ(text.find("\nedge id="), std::string::npos);
    EXPECT_EQ(text.find("\nfeature_parent "), std::string::npos);
    EXPECT_NE(text.find("\nsolid id="), std::string::npos);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "alive.prt", &part, &message), 0)
        << message;
}

// The seed loads, its blend's edges consumed; a consumed flag that is no 0 or 1, a consumed
// record whose label the body holds and an alive one whose label it lacks refuse the file.
TEST_F(NxAliveObjects, DamagedConsumedRecordsRefuseTheFile)
{
    const std::string seed = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/alive_objects.prt";
    const std::string good = quillon_test::read_all(seed);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "alive.prt", &part, &message), 0)
        << message;
    tag_t f = NULL_TAG, blend = NULL_TAG;
    for (UF_MODL_ask_object(UF_feature_type, NX_feature_subtype, &f); f != NULL_TAG;
         UF_MODL_ask_object(UF_feature_type, NX_feature_subtype, &f))
        blend = f; // the last feature
    const std::vector<tag_t> refs = references_of(blend);
    ASSERT_EQ(refs.size(), 2u);
    for (tag_t e : refs) EXPECT_EQ(UF_OBJ_ask_status(e), NX_OBJ_CONSUMED);
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);

    // The lines of a consumed edge and of an alive one.
    std::vector<size_t> consumed_at, alive_at;
    for (size_t at = 0; at < good.size(); at = good.find('\n', at) + 1) {
        if (good.compare(at, 8, "edge id=") == 0)
            (good.substr(at, good.find('\n', at) - at).find(" consumed=1") != std::string::npos
                 ? consumed_at
                 : alive_at)
                .push_back(at);
        if (good.find('\n', at) == std::string::npos) break;
    }
    ASSERT_EQ(consumed_at.size(), 2u);
    ASSERT_FALSE(alive_at.empty());
    struct Case {
        size_t line; // where the record starts
        std::string find, replace;
        const char* says;
    };
    const Case cases[] = {
        {consumed_at[0], " consumed=1", " consumed=2", "bad consumed flag"},
        {consumed_at[0], " consumed=1", " consumed=-1", "bad consumed flag"},
        {consumed_at[0], " consumed=1", "", "no label "},
        {alive_at[0], "\n", " consumed=1\n", "consumed label "},
    };
    for (const Case& k : cases) {
        std::string text = good;
        const size_t at = text.find(k.find, k.line);
        ASSERT_NE(at, std::string::npos) << k.find;
        text.replace(at, k.find.size(), k.replace);
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged)
            << k.replace;
        EXPECT_NE(message.find(k.says), std::string::npos) << k.replace << ": " << message;
        EXPECT_EQ(bad, NULL_TAG);
    }
}

} // namespace
