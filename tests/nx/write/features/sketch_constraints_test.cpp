// The sketch constraint pass: each sketch of a primitive constrained once, the ZID constraint
// codes as NX types (17-22 as 30-35), coincidences counted but left to NX, help data sent only
// for its own help type, bad vertex and help types warned and sent as 0, the sketch feature moved
// to the end of the history unless it has children, and an edge no body matches reported.
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/sketch_test_support.h"

namespace {

using sketch_test::has;
using sketch_test::occurrences;
using sketch_test::Sketch_Test;

// The defaults give a geometry with no vertex, help type, point or parameter, so a test names only
// what it varies. An id of 0 stands for an entity left unset. The point and parameter are stored
// whatever the help type is, which lets a test hand the writer data it has to drop.
Constraint_geometry geom(int id, int vertex = 0, int help = 0, Vec3 point = {0, 0, 0},
                         double parm = 0)
{
    // The braces set the whole record to zero first, so a field not assigned below cannot carry a
    // stray value into the write.
    Constraint_geometry g{};
    g.geom_id = id;
    g.vertex_type = vertex;
    g.use_help = help;
    g.help_point[0] = point.x, g.help_point[1] = point.y, g.help_point[2] = point.z;
    g.help_parm = parm;
    return g;
}

// Gives the tests two lines that meet at (10, 0, 0): a_ runs along X and b_ along Y. Both are kept
// as slot ids, not NX tags. The tag is read from the slot's tg_id after the sketch has been
// written.
class Sketch_Constraints : public Sketch_Test {
protected:
    // A sketch of two lines with the constraints; written and constrained, its tag.
    tag_t constrained(const std::vector<int>& cons, std::string* text)
    {
        // The lists go in a fixed order: geometry, dimensions, expressions, constraints,
        // primitives. The constraints belong in the fourth one.
        const int sk = add_sketch({{a_, b_}, {}, {}, cons, {}});
        return write_and_constrain(sk, text);
    }

    // Reads back what NX holds for one constraint. The array comes from NX, so it is copied to a
    // vector and released here, and callers own nothing. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    static std::vector<UF_SKET_con_geom_t> geoms_of(tag_t constraint)
    {
        int n = 0;
        UF_SKET_con_geom_t* g = nullptr;
        EXPECT_EQ(nx_sketch_constraint_geoms(constraint, &n, &g), 0);
        std::vector<UF_SKET_con_geom_t> out(g, g + n);
        UF_free(g);
        return out;
    }

    void SetUp() override
    {
        // add_line comes from the base fixture, so the base is set up before the lines are added.
        Sketch_Test::SetUp();
        a_ = add_line(0, 0, 0, 10, 0, 0);
        b_ = add_line(10, 0, 0, 10, 5, 0);
    }

    int a_ = 0, b_ = 0;
};

TEST_F(Sketch_Constraints, CodesReachNxAsTheirTypesWithSeventeenToTwentyTwoAsThirtyToThirtyFive)
{
    // The first five codes are compared with NX's named types. From 17 on the expected type is the
    // code plus 13: 17 gives 30 and 22 gives 35.
    const std::vector<std::pair<int, int>> cases = {{1, UF_SKET_fixed},
                                                    {2, UF_SKET_horizontal},
                                                    {5, UF_SKET_perpendicular},
                                                    {12, UF_SKET_concentric},
                                                    {16, UF_SKET_tangent},
                                                    {17, 30},
                                                    {18, 31},
                                                    {19, 32},
                                                    {20, 33},
                                                    {21, 34},
                                                    {22, 35}};
    std::vector<int> cons;
    // The constraints all sit on the same line, even for a code such as concentric, because only
    // the type that arrives in NX is compared.
    for (const auto& [code, nx] : cases) cons.push_back(add_constraint(code, {geom(a_)}));
    std::string text;
    const tag_t sketch = constrained(cons, &text);
    const std::vector<tag_t> made = constraints_of(sketch);
    // The loop below pairs made[i] with cases[i], so the counts have to agree first. It also
    // relies on the constraints being listed in the order in which the sketch names them.
    ASSERT_EQ(made.size(), cases.size()) << text;
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(constraint_type(made[i]), cases[i].second) << "code " << cases[i].first;
    // The 11 here and in the next check is the number of rows in the table, so both change when a
    // row is added.
    EXPECT_TRUE(has(text, "INFO : 11 Sketch Constraints out of 11 successfully created \n"))
        << text;
    EXPECT_EQ(occurrences(text, "ent type Sketch Constraint\n"), 11) << text;
}

// Separates the reported count from what NX holds. Of four constraints, the coincidence and the
// horizontal one count as created, which gives 2 out of 4, but only the horizontal one exists in
// NX afterwards.
TEST_F(Sketch_Constraints, CoincidenceCountsWithoutReachingNxNoneAndUnknownCodesDoNot)
{
    const int coincident = add_constraint(11, {geom(a_, 2), geom(b_, 1)});
    const int none = add_constraint(0, {geom(a_)});
    const int unknown = add_constraint(23, {geom(a_)});
    const int horizontal = add_constraint(2, {geom(a_)});
    std::string text;
    const tag_t sketch = constrained({coincident, none, unknown, horizontal}, &text);
    EXPECT_TRUE(
        has(text, "WARNING : constraint type COINCIDENT is inferred by UG - not created \n"))
        << text;
    EXPECT_TRUE(has(text, "WARNING : unsupported constraint type 23 \n")) << text;
    EXPECT_TRUE(has(text, "INFO : 2 Sketch Constraints out of 4 successfully created \n")) << text;
    const std::vector<tag_t> made = constraints_of(sketch);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(constraint_type(made[0]), UF_SKET_horizontal);
    // The coincidence still gets its own processing line, so it was skipped after being looked at
    // and not filtered out beforehand.
    EXPECT_TRUE(has(text, "INFO : Processing Gco id " + std::to_string(coincident) + " ")) << text;
}

// Sends the same point and parameter with different help types and reads back what NX received. A
// bad type is replaced by 0 while the rest of the geometry still goes through.
TEST_F(Sketch_Constraints, HelpPointOnlyForHelpTypeOneParameterOnlyForTwoBadTypesSentAsZero)
{
    // vertex and help are what the ZID record holds. The sent_ fields, the point and the parameter
    // are what NX must return, and a null warning means that no message is looked for.
    struct Case {
        int vertex, help;
        int sent_vertex, sent_help;
        Vec3 point;
        double parm;
        const char* warning;
    };
    const Vec3 p{1, 2, 3};
    const std::vector<Case> cases = {
        {1, 1, 1, 1, p, 0, nullptr},
        {2, 2, 2, 2, {0, 0, 0}, 0.25, nullptr},
        {3, 0, 3, 0, {0, 0, 0}, 0, nullptr},
        {7, 1, 0, 1, p, 0, "WARNING : unsupported constraint vertex type 7 \n"},
        {0, 3, 0, 0, {0, 0, 0}, 0, "WARNING : unsupported constraint use_help type 3 \n"},
    };
    std::vector<int> cons;
    // Both p and 0.25 are stored in each record, so a zero read back shows that the writer left
    // that value out. With help type 2, for example, the point returns as (0, 0, 0) and the
    // parameter as 0.25. With help type 3 both return as zero.
    for (const Case& c : cases)
        cons.push_back(add_constraint(14, {geom(a_, c.vertex, c.help, p, 0.25)}));
    std::string text;
    const std::vector<tag_t> made = constraints_of(constrained(cons, &text));
    ASSERT_EQ(made.size(), cases.size()) << text;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<UF_SKET_con_geom_t> g = geoms_of(made[i]);
        ASSERT_EQ(g.size(), 1u);
        // The geometry is sent as the line's NX tag, which the sketch write left in the slot of
        // a_.
        EXPECT_EQ(g[0].geom_tag, static_cast<tag_t>(slot(a_).tg_id));
        EXPECT_EQ(g[0].vertex_type, cases[i].sent_vertex) << i;
        EXPECT_EQ(g[0].use_help, cases[i].sent_help) << i;
        EXPECT_EQ(g[0].help_point[0], cases[i].point.x) << i;
        EXPECT_EQ(g[0].help_point[2], cases[i].point.z) << i;
        EXPECT_EQ(g[0].help_param, cases[i].parm) << i;
        if (cases[i].warning != nullptr) {
            EXPECT_TRUE(has(text, cases[i].warning)) << text;
        }
    }
}

// Covers two ways for a constraint to have no usable entity, each with its own error: an id of 0,
// and a slot that exists but never received an NX tag. Neither is counted, so the summary says 0
// out of 2.
TEST_F(Sketch_Constraints, MissingEntityIsNotSentAndNotCounted)
{
    const int unset = add_constraint(2, {geom(0)});
    // A string slot without a record gives a valid id that the sketch write does not turn into an
    // NX object.
    const int unwritable = add(GCO_STRING, nullptr);
    const int no_tag = add_constraint(2, {geom(unwritable)});
    std::string text;
    const tag_t sketch = constrained({unset, no_tag}, &text);
    EXPECT_TRUE(
        has(text, "ERROR : Constraint " + std::to_string(unset) + " datum has ZID entity unset\n"))
        << text;
    EXPECT_TRUE(has(text, "ERROR : ZID entity " + std::to_string(unwritable) +
                              " has no target id - cannot be used by sketch constraint \n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : 0 Sketch Constraints out of 2 successfully created \n")) << text;
    EXPECT_TRUE(constraints_of(sketch).empty());
}

// Runs the pass from two primitives that name the same sketch. The first run comes from the one in
// the middle of the list and constrains the sketch. The second finds that already done and prints
// no status line.
TEST_F(Sketch_Constraints, PrimitiveListedTwiceConstrainsItsSketchOnce)
{
    const int prim = add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_BOX));
    const int other = add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_BOX));
    const int horizontal = add_constraint(2, {geom(a_)});
    const int sk = add_sketch({{a_, b_}, {}, {}, {horizontal}, {prim, other, prim}}, "TWICE");
    // The sketch has to be written before it can be constrained. An ASSERT inside the lambda
    // leaves only the lambda, so the test body goes on after a failure here.
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    std::string text = messages([&] {
        EXPECT_EQ(constrain_primitive_sketches_ug(slots(), count(), other, 0, nullptr), 0);
    });
    EXPECT_EQ(occurrences(text, "SKETCH TWICE STATUS (2)"), 1) << text;
    text = messages(
        [&] { EXPECT_EQ(constrain_primitive_sketches_ug(slots(), count(), prim, 0, nullptr), 0); });
    EXPECT_EQ(occurrences(text, "SKETCH TWICE STATUS (2)"), 0) << "already constrained";
    const tag_t sketch = sketch_named("TWICE");
    // After the pass the sketch's slot holds its NX tag. A sketch that could not be constrained
    // keeps a value below 1 there, as the failed open further down shows.
    EXPECT_EQ(slot(sk).tg_id, static_cast<int32_t>(sketch));
    EXPECT_EQ(constraints_of(sketch).size(), 1u);
}

// The repeated entries are next to each other here, while the test above has another primitive
// between them. A single run for the primitive must still handle the sketch once.
TEST_F(Sketch_Constraints, PrimitiveListedTwiceInARowStillConstrainsOnce)
{
    const int prim = add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_BOX));
    const int horizontal = add_constraint(2, {geom(a_)});
    const int sk = add_sketch({{a_, b_}, {}, {}, {horizontal}, {prim, prim}}, "REPEAT");
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    const std::string text = messages(
        [&] { EXPECT_EQ(constrain_primitive_sketches_ug(slots(), count(), prim, 0, nullptr), 0); });
    // The 7 follows from the geometry: two lines have four end coordinates each in the sketch
    // plane, 8 in all, and the horizontal constraint takes one away.
    EXPECT_EQ(occurrences(text, "SKETCH REPEAT STATUS (2) : Under constrained - 7 constraints "
                                "required\n"),
              1)
        << text;
    EXPECT_EQ(constraints_of(sketch_named("REPEAT")).size(), 1u);
}

// First moves a sketch that nothing depends on behind a later block. Then it makes an extrusion
// from the sketch and checks that the same call reports the child and changes nothing.
TEST_F(Sketch_Constraints, SketchFeatureMovesToTheEndOfTheHistoryUnlessItHasChildren)
{
    const int sk = add_sketch({{a_, b_}, {}, {}, {}, {}}, "MOVED");
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    const tag_t sketch = sketch_named("MOVED");
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_sketch_feature(sketch, &feature), 0);
    double origin[3] = {0, 0, 20};
    tag_t block = NULL_TAG;
    char five[] = "5";
    char* edges[3] = {five, five, five};
    // The block is made after the sketch, so the sketch is no longer last and the reorder has
    // something to do.
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, origin, edges, &block), 0);
    ASSERT_EQ(reorder_sketch_feature_ug(sketch), 0);
    tag_t next = NULL_TAG;
    // No next feature means the sketch is last. The check from the block's side then shows that it
    // follows the block directly.
    ASSERT_EQ(UF_MODL_ask_next_feature(feature, &next), 0);
    EXPECT_EQ(next, NULL_TAG) << "the sketch comes last";
    ASSERT_EQ(UF_MODL_ask_next_feature(block, &next), 0);
    EXPECT_EQ(next, feature);

    // A feature made from the sketch keeps it where it is.
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    // The extrusion takes the sketch itself as its section, which makes the new feature a child of
    // the sketch feature.
    ASSERT_EQ(UF_MODL_put_list_item(list, sketch), 0);
    char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("5")};
    char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
    char taper[] = "0.0";
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    tag_t* features = nullptr;
    int n = 0;
    ASSERT_EQ(UF_MODL_create_extrusion(list, nullptr, taper, limits, offsets, point, false, true,
                                       direction, UF_NULLSIGN, &features, &n),
              0);
    UF_MODL_delete_list(&list);
    // Another block at the end gives the sketch a later place it could move to, so staying put is
    // a real result. The variable now holds this block and no longer the first one.
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, origin, edges, &block), 0);
    // The <FEAT> lines checked below are diagnostics, so they are switched on before the call.
    nx_write_settings.feat_diags = 1;
    // A sketch that cannot be moved is no failure: the call still returns 0 and only warns.
    const std::string text = messages([&] { EXPECT_EQ(reorder_sketch_feature_ug(sketch), 0); });
    EXPECT_TRUE(has(text, "<FEAT> : Warning - cannot reorder feature\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> : Child tags : " + std::to_string(features[0]))) << text;
    ASSERT_EQ(UF_MODL_ask_next_feature(feature, &next), 0);
    EXPECT_EQ(next, features[0]) << "the sketch stays before its extrusion";
    UF_free(features);
}

// The search makes use of the constraint's slot while it runs, so the test checks that the slot is
// handed back unchanged when nothing is found. It then checks what the constraint pass makes of
// the edge without a tag.
TEST_F(Sketch_Constraints, EdgeNoBodyMatchesIsWarnedAndTheOwnerSlotIsGivenBack)
{
    const int edge = add_edge(a_);
    const int cons = add_constraint(2, {geom(edge)});
    // The address of the record is kept because the same record has to be back in the slot, not
    // merely an equal one.
    void* const record = slot(cons).entity;
    const tag_t bodies[1] = {NULL_TAG};
    // The marker 1 is not a null tag, so the check below proves that the call itself clears the
    // result.
    tag_t found = 1;
    std::string text = messages(
        [&] { EXPECT_EQ(find_edge_tag_ug(slots(), count(), edge, cons, 1, bodies, &found), 0); });
    EXPECT_EQ(found, NULL_TAG);
    EXPECT_TRUE(
        has(text, "WARNING : failed to find edge tag for edge " + std::to_string(edge) + " \n"))
        << text;
    EXPECT_EQ(slot(cons).entity, record);
    EXPECT_EQ(slot(cons).header->entity_type, GCO_CONSTRAINT);
    // A failed search must not leave a tag behind, since a value above 0 would pass for a usable
    // target.
    EXPECT_LE(slot(edge).tg_id, 0);
    // The constraint that needs the edge then has no target.
    const int sk = add_sketch({{a_, b_}, {}, {}, {cons}, {}});
    text.clear();
    tag_t sketch = NULL_TAG;
    text = messages([&] {
        wr_sketch_ug(slots(), count(), sk);
        constrain_sketch_ug(slots(), count(), sk, 1, bodies, &sketch);
    });
    EXPECT_TRUE(has(text, "ERROR : ZID entity " + std::to_string(edge) +
                              " has no target id - cannot be used by sketch constraint \n"))
        << text;
    EXPECT_EQ(slot(cons).entity, record);
}

// A ZID edge along a side of a body written earlier is found on that body (the second one given),
// keeps its NX edge as its target, and the constraint on it reaches NX with that edge.
TEST_F(Sketch_Constraints, EdgeOnABodyIsFoundAndTheConstraintUsesIt)
{
    // Two blocks of side 10, one at the origin and one at (100, 100, 100). Only the first has a
    // side from (0, 0, 0) to (10, 0, 0), the line that the ZID edge lies on.
    double corner[3] = {0, 0, 0}, far_corner[3] = {100, 100, 100};
    char ten[] = "10";
    char* lengths[3] = {ten, ten, ten};
    tag_t far_block = NULL_TAG, block = NULL_TAG, far_body = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, far_corner, lengths, &far_block), 0);
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(far_block, &far_body), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
    const int edge = add_edge(a_); // (0, 0, 0) - (10, 0, 0): a side of the block at the origin
    const int cons = add_constraint(2, {geom(edge)});
    void* const record = slot(cons).entity;
    // The body without a match comes first, so the search has to go on to the second one to
    // succeed.
    const tag_t bodies[2] = {far_body, body};
    tag_t found = NULL_TAG;
    std::string text = messages(
        [&] { EXPECT_EQ(find_edge_tag_ug(slots(), count(), edge, cons, 2, bodies, &found), 0); });
    ASSERT_NE(found, NULL_TAG) << text;
    EXPECT_FALSE(has(text, "failed to find edge tag")) << text;
    EXPECT_EQ(slot(edge).tg_id, static_cast<int32_t>(found));
    EXPECT_EQ(slot(cons).entity, record);
    EXPECT_EQ(slot(cons).header->entity_type, GCO_CONSTRAINT);
    // The edge found is the body's side from the origin along X.
    UF_EVAL_p_t ev = nullptr;
    double limits[2], start[3], end[3];
    ASSERT_EQ(UF_EVAL_initialize(found, &ev), 0);
    UF_EVAL_ask_limits(ev, limits);
    UF_EVAL_evaluate(ev, 0, limits[0], start, nullptr);
    UF_EVAL_evaluate(ev, 0, limits[1], end, nullptr);
    UF_EVAL_free(ev);
    // The edge may run in either direction along X, so only the length of the step is compared.
    EXPECT_NEAR(std::fabs(end[0] - start[0]), 10.0, 1e-9);
    // This block has no negative coordinates, so a sum of 0 means that y and z are 0 at both ends.
    // The parallel side at y = 10 would give 20.
    EXPECT_NEAR(start[1] + end[1] + start[2] + end[2], 0.0, 1e-9);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(found, &type, &subtype), 0);
    // The sketch's own line covers the same two points. The solid type shows that an edge of the
    // body was found and not that curve.
    EXPECT_EQ(type, UF_solid_type);

    const int sk = add_sketch({{a_, b_}, {}, {}, {cons}, {}});
    tag_t sketch = NULL_TAG;
    text = messages([&] {
        wr_sketch_ug(slots(), count(), sk);
        constrain_sketch_ug(slots(), count(), sk, 2, bodies, &sketch);
    });
    EXPECT_FALSE(has(text, "has no target id")) << text;
    const std::vector<tag_t> made = constraints_of(sketch);
    ASSERT_EQ(made.size(), 1u) << text;
    const std::vector<UF_SKET_con_geom_t> g = geoms_of(made[0]);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].geom_tag, found);
}

// Makes two NX calls fail in turn on one sketch. A failed open must leave the slot ready for
// another attempt, and a failed update must still close the sketch. In both cases the WCS has to
// end as it began.
TEST_F(Sketch_Constraints, FailedOpenLeavesTheSketchUnconstrainedAndTheWcsAsItWas)
{
    const tag_t wcs_before = wcs();
    const int sk = add_sketch({{a_, b_}, {}, {}, {}, {}}, "CLOSED");
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    // The fault text names the NX function, the error code it returns and, after the @, which call
    // fails. Here it is the first one.
    ASSERT_EQ(nx_inject_faults("UF_SKET_initialize_sketch=ifail:947097@1"), 0);
    tag_t sketch = 1;
    // The NX error code is passed on as the result, so the caller can tell which step failed.
    messages(
        [&] { EXPECT_EQ(constrain_sketch_ug(slots(), count(), sk, 0, nullptr, &sketch), 947097); });
    EXPECT_EQ(sketch, NULL_TAG);
    EXPECT_LT(slot(sk).tg_id, 1) << "left for a later pass";
    EXPECT_EQ(wcs(), wcs_before);
    // A failed update still closes the sketch.
    ASSERT_EQ(nx_inject_faults("UF_SKET_update_sketch=ifail:947096@1"), 0);
    messages(
        [&] { EXPECT_EQ(constrain_sketch_ug(slots(), count(), sk, 0, nullptr, &sketch), 947096); });
    // Opening a second sketch would not work while the first was still active, so the success of
    // this probe shows that the failed pass closed its own. The probe is closed again before the
    // WCS is compared.
    char name[UF_OBJ_NAME_BUFSIZE] = "PROBE";
    tag_t probe = NULL_TAG;
    EXPECT_EQ(UF_SKET_initialize_sketch(name, &probe), 0);
    EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
    EXPECT_EQ(wcs(), wcs_before);
}

// Opening a sketch by a name that NX does not know would create it. The pass therefore has to
// notice that the sketch is missing, return -1 and leave the part without any sketch.
TEST_F(Sketch_Constraints, SketchNeverWrittenIsNotMadeByThePass)
{
    const int horizontal = add_constraint(2, {geom(a_)});
    const int sk = add_sketch({{a_, b_}, {}, {}, {horizontal}, {}}, "NEVER");
    tag_t sketch = 1;
    const std::string text = messages(
        [&] { EXPECT_EQ(constrain_sketch_ug(slots(), count(), sk, 0, nullptr, &sketch), -1); });
    EXPECT_TRUE(has(text, "ERROR : Sketch NEVER of gco id " + std::to_string(sk) +
                              " not found - not constrained\n"))
        << text;
    EXPECT_EQ(sketch, NULL_TAG);
    EXPECT_EQ(slot(sk).tg_id, GCO_ID_NONE);
    EXPECT_EQ(count_of(UF_sketch_type), 0);
}

TEST_F(Sketch_Constraints, UnsupportedVertexAndHelpTypesAreWarnedAndSentAsNone)
{
    // NX refuses a vertex type above 5 or a help type above 2: made at all, they went as 0.
    const Vec3 p{1, 2, 3};
    // One constraint has a bad vertex type and one a bad help type. The third uses 5 and 2, the
    // highest values NX accepts, and must go through without being changed.
    const int vertex = add_constraint(14, {geom(a_, 7, 1, p)});
    const int help = add_constraint(14, {geom(a_, 1, 3, p, 0.5)});
    const int fine = add_constraint(14, {geom(a_, 5, 2, p, 0.5)});
    nx_write_settings.feat_diags = 1;
    std::string text;
    const tag_t sketch = constrained({vertex, help, fine}, &text);
    EXPECT_TRUE(has(text, "WARNING : unsupported constraint vertex type 7 \n")) << text;
    EXPECT_TRUE(has(text, "WARNING : unsupported constraint use_help type 3 \n")) << text;
    // Three creation lines show that the two with bad types were made as well and not dropped
    // after their warnings.
    EXPECT_EQ(occurrences(text, "<FEAT> : Creating constraint type Point_on_curve \n"), 3) << text;
    EXPECT_TRUE(has(text, "INFO : 3 Sketch Constraints out of 3 successfully created \n")) << text;
    EXPECT_EQ(constraints_of(sketch).size(), 3u);
}

} // namespace
