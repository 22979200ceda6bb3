// Blends, face blends and chamfers as a history reader asks them: made on the cube's edges by the
// creators and as features as data by the fixtures, their texts as made and as their
// expressions read now, the edge blend data handed out from the one allocator, each kept through
// a save and reopen, the calls' refusals, and a damaged part file refused record by record.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using nx_form_test::cube_face;
using nx_form_test::handle_of;
using nx_form_test::next_of_type;
using nx_form_test::x_edge;

// Makes blends, face blends and chamfers on a cube, asks them back through the UF queries and
// compares the answers as one line texts or tag lists. A test builds its feature with the creators
// or as data, queries it, and often calls reopen() and queries again with the tags that call
// returns, matching edges by handle rather than by their earlier tags. The helpers below free what
// the queries hand out, so nx_allocated_count() taken before and after a query shows whether
// anything was left behind. Refusal tests check the status and also that outputs and model stay as
// they were.
class NxBlendQueries : public nx_form_test::Form_Reading_Test {};

// A query that leaves the text null reads as "(none)", so a test can tell a refusal or missing
// data from an empty text.
std::string blend_radius(tag_t feature, int* status = nullptr)
{
    char* text = nullptr;
    const int s = UF_MODL_ask_blend_parms(feature, NX_PARMS_EDIT, &text);
    if (status != nullptr) *status = s;
    std::string out = text == nullptr ? "(none)" : text;
    // The text was copied into the string above, so the allocation can go back before returning.
    UF_free(text);
    return out;
}

// A chamfer's answer as one line: "subtype|offset1|offset2|angle".
std::string chamfer_answer(tag_t feature)
{
    int subtype = -1;
    char *o1 = nullptr, *o2 = nullptr, *a = nullptr;
    // A refusal returns here as "status N", before the three texts are read; building a string
    // from a null pointer would be undefined.
    if (const int s = UF_MODL_ask_chamfer_parms(feature, NX_PARMS_EDIT, &subtype, &o1, &o2, &a))
        return "status " + std::to_string(s);
    // The answer is put together in full before the frees, since it reads all three allocations.
    const std::string out = std::to_string(subtype) + "|" + o1 + "|" + o2 + "|" + a;
    UF_free(o1);
    UF_free(o2);
    UF_free(a);
    return out;
}

// The edge blend data as text, each edge "edge-handle/cliff-handle/first/second/points" with its
// points "radius@parameter"; the arrays freed.
std::string edge_blend_answer(tag_t feature, bool with_edges = true)
{
    // No field is set here: the struct's own defaults stand until the query fills it.
    UF_MODL_edge_blend_data_s d;
    if (const int s = UF_MODL_ask_edge_blend(feature, &d)) return "status " + std::to_string(s);
    // The five options run together without separators, so 1, 0, 1, -1, 7 reads "101-17";
    // std::to_string writes the tolerance with six decimals, 0.25 as "0.250000".
    std::string out = std::to_string(d.flag) + " " + std::to_string(d.option_1) +
                      std::to_string(d.option_2) + std::to_string(d.option_3) +
                      std::to_string(d.option_4) + std::to_string(d.option_5) + " " +
                      std::to_string(d.tolerance) + " [" + d.default_radius + "]";
    for (int i = 0; i < d.edge_count; ++i) {
        const UF_MODL_edge_blend_edge_s& e = d.edges[i];
        // With with_edges false the edge's handle becomes a plain "e", for comparing across a
        // reopen where the blended edges themselves are checked another way. A missing cliff edge
        // reads "-", so it cannot be taken for an empty text.
        out += " {" + (with_edges ? handle_of(e.edge) : std::string("e")) + "/" +
               (e.cliff_edge == NULL_TAG ? std::string("-") : handle_of(e.cliff_edge)) + "/" +
               e.first_text + "/" + e.second_text + "/";
        for (int k = 0; k < e.point_count; ++k)
            out +=
                std::string(e.points[k].radius) + "@" + std::to_string(e.points[k].parameter) + ";";
        out += "}";
        // Each edge owns its own point array, so the points go back while the edge array that
        // holds their pointers still stands.
        UF_free(e.points);
    }
    UF_free(d.edges);
    return out;
}

// The edges the blend's edge blend data names, in order; the arrays freed.
std::vector<tag_t> blend_edges(tag_t feature)
{
    // Every edge adds two entries, the edge at 2i and its cliff edge at 2i+1, so two edges give
    // four entries and the second edge stands at index 2.
    UF_MODL_edge_blend_data_s d;
    std::vector<tag_t> out;
    // A refusal reads as an empty list, so a caller that goes on to index the result has to check
    // its size first.
    if (UF_MODL_ask_edge_blend(feature, &d) != 0) return out;
    for (int i = 0; i < d.edge_count; ++i) {
        out.push_back(d.edges[i].edge);
        out.push_back(d.edges[i].cliff_edge);
        UF_free(d.edges[i].points);
    }
    UF_free(d.edges);
    return out;
}

// Returns the reference parents of one feature in the order the query lists them; the blend tests
// compare this order with the edges of the blend data.
std::vector<tag_t> references_of(tag_t feature)
{
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    // An expectation and not an assertion, as a function that returns a value cannot use a fatal
    // one. If the call fails leaving the null pointers and the count of 0, the vector below is
    // simply empty.
    EXPECT_EQ(UF_MODL_ask_references_of_features(&feature, 1, &parents, &texts, &count), 0);
    std::vector<tag_t> out(parents, parents + count);
    UF_free(parents);
    // The texts are an array of separately held strings, so they go back through the call that
    // takes the count, unlike the plain array of parents.
    UF_free_string_array(count, texts);
    return out;
}

// --- Made by the creators.

// A constant blend answers its radius as its expression reads now, and its edges from its
// reference parents in order, though it consumed them.
TEST_F(NxBlendQueries, ConstantBlendAnswersItsRadiusAndTheEdgesItConsumed)
{
    const tag_t e1 = x_edge(block_, 0, 0), e2 = x_edge(block_, 100, 100);
    tag_t named = NULL_TAG, plain = NULL_TAG;
    // The spaces around the equals sign matter: the radius query answers "r=2", read from the
    // expression, while the blend data further down still answers "r = 2", the text as given.
    ASSERT_EQ(blend("r = 2", {e1, e2}, &named), 0);
    EXPECT_EQ(blend_radius(named), "r=2");
    // The edit gives the expression its new value and the update brings the model up to it; the
    // blend is queried again after both.
    ASSERT_EQ(UF_MODL_edit_exp("r=3"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_EQ(blend_radius(named), "r=3");
    // A second cube gives the unnamed radius an edge that the first blend has not touched. A text
    // without a name comes back as the bare number.
    const tag_t other = cube();
    ASSERT_EQ(blend("1.5", {x_edge(other, 0, 100)}, &plain), 0);
    EXPECT_EQ(blend_radius(plain), "1.5");
    // The baseline is taken after all features are made, so the difference counts what this one
    // query hands out.
    const std::size_t before = nx_allocated_count();
    UF_MODL_edge_blend_data_s d;
    ASSERT_EQ(UF_MODL_ask_edge_blend(named, &d), 0);
    EXPECT_STREQ(d.default_radius, "r = 2"); // its text as made
    ASSERT_EQ(d.edge_count, 2);
    // The tags are those taken before the blend was made, in the order they were passed to it, so
    // a consumed edge keeps its tag within the session.
    EXPECT_EQ(d.edges[0].edge, e1);
    EXPECT_EQ(d.edges[1].edge, e2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d.edges[i].cliff_edge, NULL_TAG);
        EXPECT_EQ(d.edges[i].point_count, 0);
        EXPECT_EQ(d.edges[i].points, nullptr);
        EXPECT_STREQ(d.edges[i].first_text, "");
    }
    EXPECT_EQ(d.flag, 0);
    EXPECT_EQ(d.tolerance, 0);
    // Edges without points get a null array and no empty allocation, which is why two edges add
    // one allocation and not three.
    EXPECT_EQ(nx_allocated_count(), before + 1); // the edges alone
    UF_free(d.edges);
    EXPECT_EQ(nx_allocated_count(), before);
}

// Fills a request with a different value in nearly every field, so that a swapped or dropped field
// shows in the answer. The result points into both vectors, which must outlive it and not be
// resized; each must hold at least two elements. The edge tags are left to the caller.
UF_MODL_edge_blend_data_s edge_blend_request(std::vector<UF_MODL_edge_blend_edge_s>& edges,
                                             std::vector<UF_MODL_edge_blend_point_s>& points)
{
    UF_MODL_edge_blend_data_s data;
    data.flag = 1;
    data.option_1 = 1;
    data.option_2 = 0;
    data.option_3 = 1;
    // A negative option shows that the sign is kept; it is the "-1" inside "101-17".
    data.option_4 = -1;
    data.option_5 = 7;
    data.tolerance = 0.25;
    std::strcpy(data.default_radius, "d=3");
    std::strcpy(points[0].radius, "2");
    // One point has a bare number and the other a named expression, so both forms of a point's
    // radius are read back.
    std::strcpy(points[1].radius, "far=4");
    // The first point keeps the default parameter 0, so the two points stand at the ends of the
    // range from 0 to 1.
    points[1].parameter = 1;
    std::strcpy(edges[0].first_text, "first text");
    std::strcpy(edges[0].second_text, "second");
    // The points go to the second edge alone and the texts to the first alone, so an answer that
    // mixes up the edges cannot match.
    edges[1].point_count = 2;
    edges[1].points = points.data();
    data.edge_count = static_cast<int>(edges.size());
    data.edges = edges.data();
    return data;
}

// An edge blend keeps its flag, options, tolerance, cliff edges, texts and points; they read
// back the same after a reopen (the default radius and points as the feature model keeps them).
TEST_F(NxBlendQueries, EdgeBlendDataReadsBackAsMadeAndAfterAReopen)
{
    std::vector<UF_MODL_edge_blend_edge_s> edges(2);
    std::vector<UF_MODL_edge_blend_point_s> points(2);
    edges[0].edge = x_edge(block_, 0, 0);
    edges[0].cliff_edge = x_edge(block_, 100, 100); // far off: the blend keeps it
    edges[1].edge = x_edge(block_, 100, 0);
    UF_MODL_edge_blend_data_s data = edge_blend_request(edges, points);
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_edge_blend(&data, &feature), 0);
    // Taken before the reopen, since the handle is what can still be compared once the earlier
    // tags are gone.
    const std::string cliff = handle_of(edges[0].cliff_edge);
    const std::string expected = "1 101-17 0.250000 [d=3] {" + handle_of(edges[0].edge) + "/" +
                                 cliff + "/first text/second/} {" + handle_of(edges[1].edge) +
                                 "/-///2@0.000000;far=4@1.000000;}";
    EXPECT_EQ(edge_blend_answer(feature), expected);
    EXPECT_EQ(blend_radius(feature), "d=3");
    const std::size_t before = nx_allocated_count();
    // This second query is made for the allocation count around it; comparing the size keeps its
    // result in use.
    EXPECT_EQ(edge_blend_answer(feature).size(), expected.size());
    EXPECT_EQ(nx_allocated_count(), before) << "every array handed out was freed";
    const std::vector<tag_t> features = reopen();
    // The block's feature comes first in the list, so the blend stands at index 1.
    ASSERT_EQ(features.size(), 2u);
    // The blended edges come back with the file as the blend's reference parents.
    const std::string again = edge_blend_answer(features[1], false);
    EXPECT_EQ(again, "1 101-17 0.250000 [d=3] {e/" + cliff + "/first text/second/} {e/-///2@" +
                         "0.000000;far=4@1.000000;}");
    const std::vector<tag_t> references = references_of(features[1]);
    const std::vector<tag_t> answered = blend_edges(features[1]);
    ASSERT_EQ(references.size(), 2u);
    ASSERT_EQ(answered.size(), 4u);
    EXPECT_NE(references[0], NULL_TAG);
    // Indexes 0 and 2 are the two edges; 1 and 3 hold their cliff edges.
    EXPECT_EQ(answered[0], references[0]);
    EXPECT_EQ(answered[2], references[1]);
}

// A made blend whose reference parents a fixture replaced answers its edges by their labels.
TEST_F(NxBlendQueries, MadeBlendWithOtherParentsAnswersItsEdgesByLabel)
{
    const tag_t e1 = x_edge(block_, 0, 0), e2 = x_edge(block_, 100, 100);
    tag_t feature = NULL_TAG;
    ASSERT_EQ(blend("2", {e1, e2}, &feature), 0);
    const tag_t members[] = {e1, e2};
    tag_t container = NULL_TAG;
    // The members are already consumed by the blend at this point, and the container must still
    // take them.
    ASSERT_EQ(nx_create_smart_container(NX_SMART_WIREFRAME_CONTAINER, 1, members, 2, &container), 0)
        << "consumed edges stand in a container as they were";
    const tag_t parents[] = {container};
    const char* texts[] = {" edge  from BLOCK(1)"};
    // The struct holds pointers to the local arrays above, so these have to stay alive until
    // nx_set_feature_data has returned.
    Nx_Feature_Data data;
    data.parents = parents;
    data.descriptions = texts;
    data.parent_count = 1;
    ASSERT_EQ(nx_set_feature_data(feature, &data), 0);
    // The container is now the one parent, so the edges cannot be read off the parent list one for
    // one; the answer must still give both in order, each without a cliff edge.
    EXPECT_EQ(blend_edges(feature), (std::vector<tag_t>{e1, NULL_TAG, e2, NULL_TAG}));
}

// The edge blend creator refuses a cliff edge that is no edge of the part and an edge text
// without its end, making nothing.
TEST_F(NxBlendQueries, EdgeBlendCreatorRefusesBadCliffEdgesAndTexts)
{
    struct Case {
        const char* what;
        tag_t cliff;
        bool unended;
        int want;
    };
    // Each case damages one field of an otherwise good request, so the status wanted can be put
    // down to that field.
    const Case cases[] = {
        {"a face as cliff edge", cube_face(block_, 2, 0), false, NX_status_wrong_type},
        {"a cliff edge of no object", 999999, false, NX_status_bad_tag},
        {"a first text without its end", NULL_TAG, true, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        UF_MODL_edge_blend_edge_s e;
        e.edge = x_edge(block_, 0, 0);
        e.cliff_edge = c.cliff;
        // Fills the whole buffer and leaves no terminating zero, so a reader that trusted the text
        // to end would run past it.
        if (c.unended) std::memset(e.first_text, 'x', NX_EXPRESSION_TEXT_SIZE);
        UF_MODL_edge_blend_data_s d;
        std::strcpy(d.default_radius, "2");
        d.edge_count = 1;
        d.edges = &e;
        // Starts as a non-null value, so finding NULL_TAG afterwards proves that the refused call
        // cleared the output.
        tag_t feature = 7;
        EXPECT_EQ(UF_MODL_create_edge_blend(&d, &feature), c.want) << c.what;
        EXPECT_EQ(feature, NULL_TAG) << c.what;
    }
    // No feature may follow the block's own, which shows that none of the refusals left a half
    // made blend in the part.
    EXPECT_EQ(next_of_type(part_, UF_feature_type, block_feature_), NULL_TAG);
}

// A point's radius text an expression rename makes longer than the buffer holds refuses the
// query, with every array it had made freed.
TEST_F(NxBlendQueries, EdgeBlendTextGrownPastTheBufferFreesWhatWasMade)
{
    // The point text built below refers to p, so the expression has to exist before the blend is
    // made.
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("p=1", &exp), 0);
    std::string grown = "p";
    while (grown.size() + 2 <= static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) grown += "+0";
    // The loop adds "+0" while two more characters fit, which can stop one short; a blank fills
    // the rest. With a maximum of 10, "p" grows to 9 characters and one blank makes 10. The text
    // still evaluates to p, and is exactly as long as allowed.
    grown.resize(NX_EXPRESSION_TEXT_MAX, ' ');
    std::vector<UF_MODL_edge_blend_edge_s> edges(2);
    std::vector<UF_MODL_edge_blend_point_s> points(2);
    edges[0].edge = x_edge(block_, 0, 0);
    // The first edge has a good point on purpose: its array is made before the query reaches the
    // second edge's text and fails, so there is something to free.
    edges[0].point_count = 1;
    edges[0].points = &points[0];
    std::strcpy(points[0].radius, "2");
    edges[1].edge = x_edge(block_, 100, 100);
    edges[1].point_count = 1;
    edges[1].points = &points[1];
    // One byte more than the length is copied, to bring the terminating zero along.
    std::memcpy(points[1].radius, grown.c_str(), grown.size() + 1);
    UF_MODL_edge_blend_data_s data;
    std::strcpy(data.default_radius, "3");
    data.edge_count = 2;
    data.edges = edges.data();
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_edge_blend(&data, &feature), 0);
    // At exactly the longest length the text still answers, so the refusal after the rename comes
    // from the one added character.
    EXPECT_NE(edge_blend_answer(feature).find(grown), std::string::npos);
    // Held in writable arrays, as a string literal does not convert to a plain char pointer in
    // C++.
    char p[] = "p", longer[] = "pp";
    // Renaming p to pp rewrites the point's text with one character more, which takes it from the
    // maximum to one past it.
    ASSERT_EQ(UF_MODL_rename_exp(p, longer), 0);
    const std::size_t before = nx_allocated_count();
    EXPECT_EQ(edge_blend_answer(feature), "status " + std::to_string(NX_status_bad_value));
    // The failed query handed nothing out, so the caller has nothing to free, and the arrays made
    // on the way must be gone too.
    EXPECT_EQ(nx_allocated_count(), before);
}

// The chamfer's texts: those its subtype applies answer as their expressions read now, the
// others as they were given (they make no expression); kept through a reopen.
TEST_F(NxBlendQueries, ChamferAnswersItsSubtypeAndThreeTexts)
{
    struct Case {
        int subtype;
        const char* o1;
        const char* o2;
        const char* angle;
        const char* answer;
        const char* edit; // of the expression the subtype applies
        const char* edited;
    };
    // Each row has one named text that its subtype applies, which is the one edited. In the first,
    // "o = 3" reads back as "o=3" and follows the edit to "o=4", while "x=9" stays as typed
    // although it looks like an expression, since a single offset does not use it.
    const Case cases[] = {
        {NX_CHAMFER_SINGLE_OFFSET, "o = 3", "x=9", "any text", "1|o=3|x=9|any text", "o=4",
         "1|o=4|x=9|any text"},
        {NX_CHAMFER_DOUBLE_OFFSET, "2", "b=5", "", "2|2|b=5|", "b=6", "2|2|b=6|"},
        {NX_CHAMFER_OFFSET_ANGLE, "3", "un used", "a=30", "3|3|un used|a=30", "a=40",
         "3|3|un used|a=40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        // A fresh cube for each case, so that every chamfer finds its edge unchanged by the case
        // before.
        const tag_t body = cube();
        tag_t feature = NULL_TAG;
        ASSERT_EQ(chamfer(c.subtype, c.o1, c.o2, c.angle, {x_edge(body, 0, 0)}, &feature), 0);
        EXPECT_EQ(chamfer_answer(feature), c.answer);
        int count = 0;
        tag_t* exps = nullptr;
        ASSERT_EQ(UF_MODL_ask_exps_of_feature(feature, &count, &exps), 0);
        // Plain numbers do not count either: the double offset applies both "2" and "b=5" and
        // still has one expression.
        EXPECT_EQ(count, 1) << "a text the subtype does not use makes no expression";
        UF_free(exps);
        // The names o, b and a differ between the cases, so an edit reaches the chamfer of its own
        // case alone.
        ASSERT_EQ(UF_MODL_edit_exp(c.edit), 0);
        ASSERT_EQ(UF_MODL_update(), 0);
        EXPECT_EQ(chamfer_answer(feature), c.edited);
    }
}

TEST_F(NxBlendQueries, ChamferTextsAreKeptThroughAReopen)
{
    tag_t feature = NULL_TAG;
    // The second offset is not applied by an offset and angle chamfer, so it may be any text;
    // quotes, a backslash and blanks test that the file writes and reads such characters
    // unchanged.
    ASSERT_EQ(chamfer(NX_CHAMFER_OFFSET_ANGLE, "3", "\"quoted\" \\ 5", "a=30",
                      {x_edge(block_, 0, 0)}, &feature),
              0);
    const std::string made = chamfer_answer(feature);
    EXPECT_EQ(made, "3|3|\"quoted\" \\ 5|a=30");
    const std::vector<tag_t> features = reopen();
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(chamfer_answer(features[1]), made);
}

// A text the expression buffer cannot hold is refused when made, so that it always answers.
TEST_F(NxBlendQueries, ChamferTextBeyondTheExpressionBufferIsRefused)
{
    // The two lengths lie on either side of the limit, the maximum and one more. The text goes in
    // as the second offset, which a single offset does not apply, so its length is tested without
    // its having to evaluate.
    const std::string longest(NX_EXPRESSION_TEXT_MAX, 'x'), over = longest + "x";
    tag_t feature = NULL_TAG;
    EXPECT_EQ(
        chamfer(NX_CHAMFER_SINGLE_OFFSET, "2", over.c_str(), "0", {x_edge(block_, 0, 0)}, &feature),
        NX_status_bad_value);
    EXPECT_EQ(feature, NULL_TAG);
    // The same edge is used again, which also shows that the refused call did not consume it.
    ASSERT_EQ(chamfer(NX_CHAMFER_SINGLE_OFFSET, "2", longest.c_str(), "0", {x_edge(block_, 0, 0)},
                      &feature),
              0);
    EXPECT_EQ(chamfer_answer(feature), "1|2|" + longest + "|0");
}

// --- Features as data.

UF_MODL_edge_blend_data_s data_request(std::vector<UF_MODL_edge_blend_edge_s>& edges,
                                       std::vector<UF_MODL_edge_blend_point_s>& points)
{
    // Sets a few fields and leaves the rest at the struct's defaults, which read back as flag 0
    // and tolerance 0. The result points into both vectors, as edge_blend_request's does; two
    // edges and one point are needed.
    UF_MODL_edge_blend_data_s data;
    data.option_2 = 1;
    std::strcpy(data.default_radius, "5");
    std::strcpy(points[0].radius, "p=6");
    points[0].parameter = 0.5;
    edges[0].point_count = 1;
    edges[0].points = points.data();
    std::strcpy(edges[1].second_text, "t");
    data.edge_count = static_cast<int>(edges.size());
    data.edges = edges.data();
    return data;
}

// A blend as data whose parent is a container answers the data it was given, through a reopen.
TEST_F(NxBlendQueries, BlendAsDataAnswersItsDataThroughAReopen)
{
    const tag_t e1 = x_edge(block_, 0, 0), e2 = x_edge(block_, 100, 0);
    const tag_t members[] = {e1, e2};
    tag_t container = NULL_TAG;
    // The blend's parent is the container and not the edges, so the edges in the answer have to
    // come from the data set below.
    ASSERT_EQ(nx_create_smart_container(NX_SMART_WIREFRAME_CONTAINER, 1, members, 2, &container),
              0);
    const tag_t f = data_feature(NX_FEATURE_BLEND, {container}, {" edge  from BLOCK(1)"});
    // A feature made as data has no blend data until it is set: the full query refuses with not
    // found and the radius text stays null.
    EXPECT_EQ(edge_blend_answer(f), "status " + std::to_string(NX_status_not_found));
    EXPECT_EQ(blend_radius(f), "(none)");
    std::vector<UF_MODL_edge_blend_edge_s> edges(2);
    std::vector<UF_MODL_edge_blend_point_s> points(1);
    edges[0].edge = e1;
    edges[1].edge = e2;
    edges[1].cliff_edge = x_edge(block_, 100, 100);
    UF_MODL_edge_blend_data_s data = data_request(edges, points);
    ASSERT_EQ(nx_set_edge_blend_data(f, &data), 0);
    const std::string made = edge_blend_answer(f);
    // Option 2 alone is set, hence "01000". The first edge has the point and no cliff; the second
    // has the cliff, an empty first text and "t" as its second, which gives "//t/".
    EXPECT_EQ(made, "0 01000 0.000000 [5] {" + handle_of(e1) + "/-///p=6@0.500000;} {" +
                        handle_of(e2) + "/" + handle_of(edges[1].cliff_edge) + "//t/}");
    EXPECT_EQ(blend_radius(f), "5");
    const std::vector<tag_t> features = reopen();
    ASSERT_EQ(features.size(), 2u);
    // The whole line is compared here, edge handles included, where the made blend's test leaves
    // them out.
    EXPECT_EQ(edge_blend_answer(features[1]), made);
    EXPECT_EQ(blend_radius(features[1]), "5");
}

// Texts of the longest the buffers hold go through a reopen whole.
TEST_F(NxBlendQueries, LongestTextsGoThroughAReopen)
{
    const std::string longest(NX_EXPRESSION_TEXT_MAX, 'r');
    std::vector<UF_MODL_edge_blend_edge_s> edges(1);
    std::vector<UF_MODL_edge_blend_point_s> points(1);
    edges[0].edge = x_edge(block_, 0, 0);
    UF_MODL_edge_blend_data_s data;
    // The length plus one takes the terminating zero along; the text and its end must both fit the
    // buffer.
    std::memcpy(data.default_radius, longest.c_str(), longest.size() + 1);
    std::memcpy(edges[0].first_text, longest.c_str(), longest.size() + 1);
    std::memcpy(points[0].radius, longest.c_str(), longest.size() + 1);
    edges[0].point_count = 1;
    edges[0].points = points.data();
    data.edge_count = 1;
    data.edges = edges.data();
    // No parents are given, so the answers checked below rest on the data alone.
    const tag_t blend = data_feature(NX_FEATURE_BLEND, {}, {});
    ASSERT_EQ(nx_set_edge_blend_data(blend, &data), 0);
    const tag_t face = data_feature(NX_FEATURE_FACE_BLEND, {}, {});
    ASSERT_EQ(nx_set_face_blend_data(face, longest.c_str()), 0);
    const std::vector<tag_t> features = reopen();
    // The block, the blend and the face blend, in the order they were made, which fixes the
    // indexes 1 and 2 used below.
    ASSERT_EQ(features.size(), 3u);
    UF_MODL_edge_blend_data_s d;
    ASSERT_EQ(UF_MODL_ask_edge_blend(features[1], &d), 0);
    // The comparison with a std::string is by content, so a text cut short or run on would fail.
    EXPECT_EQ(d.default_radius, longest);
    ASSERT_EQ(d.edge_count, 1);
    EXPECT_EQ(d.edges[0].first_text, longest);
    ASSERT_EQ(d.edges[0].point_count, 1);
    EXPECT_EQ(d.edges[0].points[0].radius, longest);
    // The points go back first, as their pointer is held in the edge array freed next.
    UF_free(d.edges[0].points);
    UF_free(d.edges);
    UF_MODL_blend_face_data_s fd;
    UF_MODL_blend_face_limits_s limits;
    ASSERT_EQ(UF_MODL_ask_blend_face_data(features[2], &fd, &limits), 0);
    EXPECT_EQ(fd.radius, longest);
    UF_free(fd.radius);
}

// A face blend answers its radius and the faces its reference parents list (a face container's
// each), limits none; a chamfer as data its subtype and texts; both through a reopen.
TEST_F(NxBlendQueries, FaceBlendAndChamferAsDataAnswerTheirData)
{
    const tag_t top = cube_face(block_, 2, 100), side = cube_face(block_, 0, 0);
    // Three faces go into a container and two stand as parents themselves, so the query has to
    // count both kinds.
    const tag_t three[] = {cube_face(block_, 1, 0), cube_face(block_, 1, 100),
                           cube_face(block_, 0, 100)};
    tag_t container = NULL_TAG;
    ASSERT_EQ(nx_create_smart_container(NX_SMART_FACE_CONTAINER, 2, three, 3, &container), 0);
    const char* refs = " face_refs  from BLOCK(1)";
    // The body stands among the parents with a text of its own, as a parent that must not be
    // counted as a face.
    const tag_t face_blend = data_feature(NX_FEATURE_FACE_BLEND, {top, side, container, block_},
                                          {refs, refs, refs, "Target Body"});
    ASSERT_EQ(nx_set_face_blend_data(face_blend, "rb=5"), 0);
    const tag_t chamfer = data_feature(NX_FEATURE_CHAMFER, {}, {});
    ASSERT_EQ(nx_set_chamfer_data(chamfer, NX_CHAMFER_DOUBLE_OFFSET, "1", "o2=2", "45"), 0);
    EXPECT_EQ(chamfer_answer(chamfer), "2|1|o2=2|45");
    // The same checks run on the feature as made and then on the one read back from the file; the
    // reopen happens inside the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "made" : "reopened");
        UF_MODL_blend_face_data_s d;
        UF_MODL_blend_face_limits_s limits;
        // A value that cannot be right beforehand, so the 0 expected below proves that the query
        // wrote it.
        limits.limit_count = 9;
        const tag_t f = pass == 0 ? face_blend : reopen()[1];
        ASSERT_EQ(UF_MODL_ask_blend_face_data(f, &d, &limits), 0);
        EXPECT_STREQ(d.radius, "rb=5");
        // Two faces named directly and three from the container make 5; the body adds nothing.
        EXPECT_EQ(d.face_count, 5);
        EXPECT_EQ(limits.limit_count, 0);
        UF_free(d.radius);
        if (pass == 1) {
            // The chamfer was made right after the face blend, so it is the next feature after f
            // in the reopened part.
            EXPECT_EQ(chamfer_answer(next_of_type(part_, UF_feature_type, f)), "2|1|o2=2|45");
        }
    }
}

// Edges a later feature consumed keep their place in a blend's data and a container through a
// reopen.
TEST_F(NxBlendQueries, EdgesConsumedLaterKeepTheirPlaceThroughAReopen)
{
    const tag_t consumed = x_edge(block_, 0, 0), kept = x_edge(block_, 100, 100);
    const tag_t members[] = {consumed, kept};
    tag_t container = NULL_TAG;
    ASSERT_EQ(nx_create_smart_container(NX_SMART_WIREFRAME_CONTAINER, 3, members, 2, &container),
              0);
    const tag_t f = data_feature(NX_FEATURE_BLEND, {container}, {" edge  from BLOCK(1)"});
    std::vector<UF_MODL_edge_blend_edge_s> edges(2);
    edges[0].edge = consumed;
    // The consumed edge is named as edge and as cliff of the same record, so both fields are
    // tested with an edge that is no longer on the body.
    edges[0].cliff_edge = consumed;
    edges[1].edge = kept;
    std::strcpy(edges[1].first_text, "f");
    UF_MODL_edge_blend_data_s data;
    std::strcpy(data.default_radius, "7");
    data.edge_count = 2;
    data.edges = edges.data();
    ASSERT_EQ(nx_set_edge_blend_data(f, &data), 0);
    tag_t rounding = NULL_TAG;
    // The blend made as data comes first and this made blend consumes the edge afterwards, so the
    // data and the container refer to an edge that a later feature took away.
    ASSERT_EQ(blend("1", {consumed}, &rounding), 0);
    const std::string kept_handle = handle_of(kept); // ids are kept by the file
    const std::vector<tag_t> features = reopen();
    // The block, the blend as data and the rounding blend, in that order.
    ASSERT_EQ(features.size(), 3u);
    int rules = 0, count = 0;
    tag_t* answered = nullptr;
    ASSERT_EQ(UF_MODL_ask_smart_wireframe_container(next_of_type(part_, UF_smart_container_type),
                                                    &rules, &answered, &count),
              0);
    EXPECT_EQ(rules, 3);
    ASSERT_EQ(count, 2);
    // The consumed edge is found again by its place in the container; this tag then has to turn up
    // in each of the other places that named the edge.
    const tag_t consumed_now = answered[0];
    EXPECT_EQ(handle_of(answered[1]), kept_handle);
    UF_free(answered);
    // The rounding blend's one reference parent must be the very same object, and not a second
    // copy of the consumed edge.
    EXPECT_EQ(references_of(features[2]), std::vector<tag_t>{consumed_now});
    const std::vector<tag_t> data_edges = blend_edges(features[1]);
    // Two edges with their cliff places: the consumed edge fills the first two, then come the kept
    // edge and its empty cliff.
    ASSERT_EQ(data_edges.size(), 4u);
    EXPECT_EQ(data_edges[0], consumed_now);
    EXPECT_EQ(data_edges[1], consumed_now);
    EXPECT_EQ(handle_of(data_edges[2]), kept_handle);
    EXPECT_EQ(data_edges[3], NULL_TAG);
}

// A part file written before the chamfers kept their texts answers the texts they apply, the
// others empty.
TEST_F(NxBlendQueries, AnOlderFilesChamferAnswersTheTextsItApplies)
{
    const std::string seed =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/forms.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The length is passed along with the text, and message is shown if the load fails, so a
    // broken seed tells its reason.
    ASSERT_EQ(nx_load_part_text(seed.data(), seed.size(), "old.prt", &part, &message), 0)
        << message;
    tag_t f = NULL_TAG;
    // Starting from NULL_TAG asks for the first feature. The loop ends at the first chamfer, or
    // with f null if the part has none, which the assertion after it catches.
    while ((f = next_of_type(part, UF_feature_type, f)) != NULL_TAG) {
        char* kind = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_type(f, &kind), 0);
        const std::string k = kind;
        // The type name is copied before the free, as the comparison comes after it.
        UF_free(kind);
        if (k == NX_FEATURE_CHAMFER) break;
    }
    ASSERT_NE(f, NULL_TAG);
    // An offset and angle chamfer applies the first offset and the angle, so "3" and "a=30" are
    // there and the second offset is the empty one.
    EXPECT_EQ(chamfer_answer(f), "3|3||a=30");
}

// A made blend's text beyond what the edge blend data holds is refused there, never cut; its
// radius query hands it out whole.
TEST_F(NxBlendQueries, RadiusBeyondTheEdgeBlendBufferIsRefusedNotCut)
{
    // The sum "1+0+0..." grows until it is longer than the maximum, yet still evaluates to 1, so
    // the blend itself can be made.
    std::string sum = "1";
    while (sum.size() <= static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) sum += "+0";
    tag_t feature = NULL_TAG;
    ASSERT_EQ(blend(sum.c_str(), {x_edge(block_, 0, 0)}, &feature), 0);
    // This query allocates its text to fit, so the fixed size of the blend data's buffer does not
    // bind it.
    EXPECT_EQ(blend_radius(feature), sum);
    const std::size_t before = nx_allocated_count();
    EXPECT_EQ(edge_blend_answer(feature), "status " + std::to_string(NX_status_bad_value));
    // The refusal must not keep an edge array that it may already have made.
    EXPECT_EQ(nx_allocated_count(), before);
}

// --- Refusals.

TEST_F(NxBlendQueries, QueriesRefuseOtherFeaturesAndArguments)
{
    tag_t made_blend = NULL_TAG, made_chamfer = NULL_TAG;
    ASSERT_EQ(blend("2", {x_edge(block_, 0, 0)}, &made_blend), 0);
    ASSERT_EQ(
        chamfer(NX_CHAMFER_SINGLE_OFFSET, "1", "0", "0", {x_edge(block_, 100, 100)}, &made_chamfer),
        0);
    // Made without its data, for the case that must answer not found.
    const tag_t face_blend = data_feature(NX_FEATURE_FACE_BLEND, {}, {});
    char* text = nullptr;
    int subtype = 0;
    char *o1 = nullptr, *o2 = nullptr, *a = nullptr;
    UF_MODL_edge_blend_data_s d;
    UF_MODL_blend_face_data_s fd;
    UF_MODL_blend_face_limits_s limits;
    struct Case {
        const char* what;
        int status;
        int want;
    };
    // The calls run while this table is built, in the order written, and the loop below compares
    // the stored statuses. They share the output variables, so the checks after the loop cover all
    // the refusals together.
    const Case cases[] = {
        {"blend parms of a chamfer", UF_MODL_ask_blend_parms(made_chamfer, 1, &text),
         NX_status_wrong_type},
        {"blend parms of a body", UF_MODL_ask_blend_parms(block_, 1, &text), NX_status_wrong_type},
        {"blend parms of no object", UF_MODL_ask_blend_parms(NULL_TAG, 1, &text),
         NX_status_bad_tag},
        {"blend parms, edit 0", UF_MODL_ask_blend_parms(made_blend, 0, &text), NX_status_bad_value},
        {"blend parms, no place", UF_MODL_ask_blend_parms(made_blend, 1, nullptr),
         NX_status_null_argument},
        {"edge blend of a chamfer", UF_MODL_ask_edge_blend(made_chamfer, &d), NX_status_wrong_type},
        {"edge blend, no place", UF_MODL_ask_edge_blend(made_blend, nullptr),
         NX_status_null_argument},
        {"face data of a blend", UF_MODL_ask_blend_face_data(made_blend, &fd, &limits),
         NX_status_wrong_type},
        {"face data never set", UF_MODL_ask_blend_face_data(face_blend, &fd, &limits),
         NX_status_not_found},
        {"face data, no limits", UF_MODL_ask_blend_face_data(face_blend, &fd, nullptr),
         NX_status_null_argument},
        {"chamfer parms of a blend",
         UF_MODL_ask_chamfer_parms(made_blend, 1, &subtype, &o1, &o2, &a), NX_status_wrong_type},
        {"chamfer parms, no subtype place",
         UF_MODL_ask_chamfer_parms(made_chamfer, 1, nullptr, &o1, &o2, &a),
         NX_status_null_argument},
        {"chamfer parms, edit 2",
         UF_MODL_ask_chamfer_parms(made_chamfer, 2, &subtype, &o1, &o2, &a), NX_status_bad_value},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, c.want) << c.what;
    // The outputs started null and none of the calls succeeds, so any other value here would be a
    // pointer handed out by a refused query, which a caller would not know to free.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(o1, nullptr);
    EXPECT_EQ(d.edges, nullptr);
    EXPECT_EQ(fd.radius, nullptr);
}

// The fixtures take a feature as data of their kind only, and refuse bad counts and texts with
// nothing kept.
TEST_F(NxBlendQueries, FixturesRefuseOtherFeaturesBadCountsAndTexts)
{
    tag_t made_blend = NULL_TAG;
    ASSERT_EQ(blend("2", {x_edge(block_, 0, 0)}, &made_blend), 0);
    // From here the local names blend and chamfer hide the fixture's creators of the same names,
    // so the made blend has to be created above.
    const tag_t blend = data_feature(NX_FEATURE_BLEND, {}, {});
    const tag_t chamfer = data_feature(NX_FEATURE_CHAMFER, {}, {});
    const tag_t edge = x_edge(block_, 100, 100), face = cube_face(block_, 2, 0);
    const std::string over(NX_EXPRESSION_TEXT_SIZE, 'x');
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*damage)(UF_MODL_edge_blend_data_s&, UF_MODL_edge_blend_edge_s&,
                       UF_MODL_edge_blend_point_s&);
        int want;
    };
    // The undamaged case must stay first: it sets the data whose radius "4" the later cases read
    // back. Before it the feature has no data and blend_radius would answer "(none)".
    const Case cases[] = {
        {"no damage", [](auto&, auto&, auto&) {}, 0},
        {"edge count below 0", [](auto& d, auto&, auto&) { d.edge_count = -1; },
         NX_status_bad_value},
        {"edges missing", [](auto& d, auto&, auto&) { d.edges = nullptr; }, NX_status_bad_value},
        {"point count below 0", [](auto&, auto& e, auto&) { e.point_count = -1; },
         NX_status_bad_value},
        {"points missing", [](auto&, auto& e, auto&) { e.points = nullptr; }, NX_status_bad_value},
        {"parameter beyond 1", [](auto&, auto&, auto& p) { p.parameter = 1.5; },
         NX_status_bad_value},
        {"a tolerance not finite", [](auto& d, auto&, auto&) { d.tolerance = std::nan(""); },
         NX_status_bad_value},
        {"an edge that is no object", [](auto&, auto& e, auto&) { e.edge = NULL_TAG; },
         NX_status_bad_tag},
        {"a radius without its end",
         [](auto& d, auto&, auto&) { std::memset(d.default_radius, 'x', NX_EXPRESSION_TEXT_SIZE); },
         NX_status_bad_value},
        {"a point text without its end",
         [](auto&, auto&, auto& p) { std::memset(p.radius, 'x', NX_EXPRESSION_TEXT_SIZE); },
         NX_status_bad_value},
        {"a cliff edge that is no object", [](auto&, auto& e, auto&) { e.cliff_edge = 999999; },
         NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one case's damage does not reach the next.
        UF_MODL_edge_blend_edge_s e;
        UF_MODL_edge_blend_point_s p;
        e.edge = edge;
        e.point_count = 1;
        e.points = &p;
        UF_MODL_edge_blend_data_s d;
        std::strcpy(d.default_radius, "4");
        d.edge_count = 1;
        d.edges = &e;
        // The damage comes after every pointer and count is in place, so that it changes a
        // complete and valid request.
        c.damage(d, e, p);
        EXPECT_EQ(nx_set_edge_blend_data(blend, &d), c.want) << c.what;
        EXPECT_EQ(blend_radius(blend), "4") << c.what << ": a refusal changes nothing";
    }
    UF_MODL_edge_blend_edge_s e;
    // A face is an object of the part, so it is refused for its type, where a null or unknown tag
    // in the table above gives a bad tag.
    e.edge = face;
    UF_MODL_edge_blend_data_s d;
    d.edge_count = 1;
    d.edges = &e;
    EXPECT_EQ(nx_set_edge_blend_data(blend, &d), NX_status_wrong_type) << "a face as an edge";
    EXPECT_EQ(nx_set_edge_blend_data(made_blend, &d), NX_status_wrong_type) << "a made blend";
    EXPECT_EQ(nx_set_edge_blend_data(chamfer, &d), NX_status_wrong_type) << "a chamfer";
    EXPECT_EQ(nx_set_face_blend_data(blend, "1"), NX_status_wrong_type);
    // The text has as many characters as the buffer has bytes, which leaves no room for the
    // terminating zero.
    EXPECT_EQ(nx_set_face_blend_data(data_feature(NX_FEATURE_FACE_BLEND, {}, {}), over.c_str()),
              NX_status_bad_value);
    EXPECT_EQ(nx_set_chamfer_data(blend, 1, "1", "", ""), NX_status_wrong_type);
    // The values just outside the three subtypes, 1 to 3.
    for (int bad : {0, 4})
        EXPECT_EQ(nx_set_chamfer_data(chamfer, bad, "1", "", ""), NX_status_bad_value) << bad;
    EXPECT_EQ(nx_set_chamfer_data(chamfer, 1, "1", over.c_str(), ""), NX_status_bad_value);
    EXPECT_EQ(nx_set_chamfer_data(chamfer, 1, nullptr, "", ""), NX_status_null_argument);
    // After all the refused calls the chamfer still has no data, so not even the good first offset
    // was kept.
    EXPECT_EQ(chamfer_answer(chamfer), "status " + std::to_string(NX_status_not_found));
}

// --- The part file.

// The seed of the part fuzzer loads; each damage to a record of what blends, face blends and
// chamfers answer refuses the file, naming the line and the fault.
TEST_F(NxBlendQueries, DamagedFormDataRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "form_reading.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The seed must load undamaged first; otherwise the refusals below could come from something
    // other than the one change each case makes.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    struct Case {
        const char* what;
        // Has to be long enough to pick out the record meant, as the first line that starts with
        // it is taken.
        std::string record; // the start of the line changed
        std::string from, to;
        std::string reason;
    };
    const std::string over(NX_EXPRESSION_TEXT_SIZE, 'x');
    // The numbers lie just past a limit: 128 is one more than a signed byte's 127, and 4294967296
    // is 2 to the power 32, one more than even an unsigned 32 bit int holds. Other cases point a
    // record at an object of the wrong kind, such as a face where an edge is due.
    const Case cases[] = {
        {"an option past a byte", "form_data of=@21 ", "options=1,0,1,-1,7", "options=1,0,1,-1,128",
         "bad edge blend option"},
        {"a flag past an int", "form_data of=@21 ", "flag=1", "flag=4294967296",
         "bad value of field \"flag\""},
        {"a made chamfer's subtype not its own", "form_data of=@34 ", "subtype=3", "subtype=2",
         "bad chamfer subtype of the form_data"},
        {"a blend's subtype", "form_data of=@21 ", "subtype=0", "subtype=1",
         "bad chamfer subtype of the form_data"},
        {"a chamfer as data of subtype 4", "form_data of=@45 ", "subtype=2", "subtype=4",
         "bad chamfer subtype of the form_data"},
        {"a text too long", "form_data of=@44 ", "radius=\"rb=5\"", "radius=\"" + over + "\"",
         "a form_data text too long"},
        {"form_data of a block", "form_data of=@21 ", "of=@21", "of=@1",
         "form_data of a feature that is no blend, face blend or chamfer"},
        {"a second form_data", "form_data of=@45 ", "of=@45", "of=@34",
         "a second form_data of the feature"},
        {"a made blend's edge named", "blend_edge of=@21 ", "edge=@0", "edge=@14",
         "a made blend's blend_edge names its edge"},
        {"a made blend's edges past its targets", "blend_edge of=@43 edge=@20 cliff",
         "of=@43 edge=@20", "of=@21 edge=@0", "more blend_edge records than the blend's targets"},
        {"a cliff that is a face", "blend_edge of=@21 ", "cliff=@20", "cliff=@3",
         "@3 names no edge"},
        {"an edge as data that is a body", "blend_edge of=@43 ", "edge=@20", "edge=@2",
         "@2 names no edge"},
        {"a blend_edge text too long", "blend_edge of=@43 ", "second=\"\"",
         "second=\"" + over + "\"", "a blend_edge text too long"},
        {"a blend_edge of a chamfer", "blend_edge of=@43 ", "of=@43", "of=@45",
         "a blend_edge before its blend's form_data"},
        {"a point of no edge", "blend_point of=@43 ", "edge=0", "edge=2",
         "a blend_point of no blend_edge before it"},
        {"a point of a made blend", "blend_point of=@43 ", "of=@43", "of=@21",
         "a blend_point of a made blend"},
        {"a point's parameter beyond 1", "blend_point of=@43 ", "parameter=0.5", "parameter=2",
         "bad blend_point parameter"},
    };
    for (const Case& c : cases) {
        // The line break in the search ties the match to the start of a line, and the 1 added
        // steps over it. If nothing is found, npos plus 1 wraps round to 0, which the assertion
        // below catches.
        const size_t at = good.find("\n" + c.record) + 1;
        ASSERT_NE(at, 0u) << c.what;
        const size_t end = good.find('\n', at);
        std::string r = good.substr(at, end - at);
        // A case whose text is not in the record stops the test here, as the seed would otherwise
        // be loaded without its damage.
        const size_t p = r.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.what << ": " << r;
        r.replace(p, c.from.size(), c.to);
        // The line break at end stays with the tail, so the changed record is still one line and
        // all line numbers hold.
        const std::string text = good.substr(0, at) + r + good.substr(end);
        const int line = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(bad, NULL_TAG) << c.what;
        // The name passed to the load, the line and the reason must stand together in the message,
        // so a refusal for another fault or at another record does not pass.
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": " + c.reason),
                  std::string::npos)
            << c.what << ": " << message;
    }
    // The damaged seed.
    const std::string damaged = quillon_test::read_all(seeds + "form_reading_made_blend_point.prt");
    tag_t refused = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "seed.prt", &refused, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("seed.prt: line 93: a blend_point of a made blend"), std::string::npos)
        << message;
    // The model comes before the form_data, which is checked by whether the feature is made.
    const size_t model = good.find("\nfeature_model of=@34 ") + 1;
    const size_t data = good.find("\nform_data of=@34 ") + 1;
    // Includes the line break, so that the record moves as a whole line.
    const size_t data_end = good.find('\n', data) + 1;
    // Puts the form_data line in front of the feature_model line: the text before the model, the
    // form_data, the text from the model up to where the form_data stood, then the rest. Nothing
    // is lost or doubled, so the order is all that differs from the good file.
    const std::string swapped = good.substr(0, model) + good.substr(data, data_end - data) +
                                good.substr(model, data - model) + good.substr(data_end);
    tag_t bad = 7;
    EXPECT_EQ(nx_load_part_text(swapped.data(), swapped.size(), "bad.prt", &bad, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a feature_model after the feature's form_data"), std::string::npos)
        << message;
}

} // namespace
