// What the GD&T writers read of an annotation: frame rows, compartments, related entities and
// first values, every id from the file checked against the block, and a frame line split into
// its compartments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/drafting/gdt_queries.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using namespace quillon_test;

namespace {

// These character codes sit directly in the text units of a sub-text. The tests build text lines
// from them, and the queries translate them into results such as GDT_CONDITION_MAXIMUM.
constexpr int kPosition = 160; // the symbol character of the position characteristic
constexpr int kDivision = 200; // the separator of a frame line's compartments
constexpr int kMaximum = 167;  // the maximum material condition
constexpr int kRegardless = 168;
constexpr int kLeast = 169;

// Overwrites the slot's relations pointer without freeing what it held, so free the old list
// before relating the same slot twice. The pairs keep their order, which the row and list tests
// depend on. It returns void because a fatal gtest assertion cannot be used in a function that
// returns a value.
void relate(Model* m, int id, std::vector<std::pair<int, int>> code_value)
{
    std::vector<GCO_Relation> entries;
    for (auto [code, value] : code_value) entries.push_back({'k', code, value});
    m->slot(id).relations =
        create_relations(GCO_RELATIONS_COPY, static_cast<int>(entries.size()), entries.data());
    ASSERT_NE(m->slot(id).relations, nullptr);
}

// Returns the new record's id. In an empty Model the first annotation gets id 0, and later
// additions count up from there; several expectations below use ids beyond that count as out of
// range.
int annotation(Model* m, int dim_type = DIM2_GDT)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = dim_type;
    return m->add(GCO_DIMENSION2, d);
}

// Gives the record that the block itself holds, so changes made through the pointer are what the
// queries read.
GCO_Dimension2* dim(Model* m, int id)
{
    return m->record<GCO_Dimension2>(id);
}

// A text line of the dimension2 holding one sub-text per list of characters.
Gco_char_block2* line_of_texts(GCO_Dimension2* d, std::vector<std::vector<int32_t>> texts)
{
    Gco_char_block2* b = add_block(d, 0, 0, 0);
    for (const auto& t : texts) {
        GCO_Dim2_Subtext* s = add_subtext(b, {});
        // The empty string that add_subtext made is replaced by one of the wanted size. One unit
        // more than the text is allocated, so a closing zero follows it and even an empty text has
        // a buffer. For {kPosition} that is two units with nchars 1.
        std::free(s->string->gco_chars);
        s->string->gco_chars = zeroed_array<int32_t>(t.size() + 1);
        std::copy(t.begin(), t.end(), s->string->gco_chars);
        s->string->nchars = static_cast<int32_t>(t.size());
    }
    return b;
}

void add_datum_of(GCO_Dimension2* d, int he_id, int type)
{
    auto* t = zeroed_array<GCO_Dim2_Datum>();
    *t = {he_id, 0, type, DATUM_NO_POINT};
    // The pointer list grows by one place per call. realloc on a null list acts as malloc, so the
    // first datum needs no special case.
    d->datum = static_cast<GCO_Dim2_Datum**>(
        std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
    d->datum[d->ndatum++] = t;
}

// The value count comes from v alone, so the upper and lower lists must be as long as v. The three
// pointers are overwritten without a free, so call this once per record.
void set_values(GCO_Dimension2* d, std::initializer_list<double> v,
                std::initializer_list<double> upper, std::initializer_list<double> lower)
{
    d->value = double_array(v);
    d->upper_tol_value = double_array(upper);
    d->lower_tol_value = double_array(lower);
    d->nvals = static_cast<int32_t>(v.size());
}

// Takes over a list returned by a query: copies it, then frees it. A null list with count 0 gives
// an empty vector. The caller's pointer dangles afterwards, until the next query writes it again.
std::vector<int> taken(int* list, int count)
{
    std::vector<int> v(list, list + count);
    std::free(list);
    return v;
}

// Reads exactly nchars units, so the closing zero is not part of the result.
std::vector<int> chars(const GCO_Dim2_Subtext* s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// Read afresh at each call because tests add entities between queries. As ids start at 0, the
// value is also the first id outside the block.
int count(Model& m)
{
    return m.block.num_ents;
}

// ---- frame rows

TEST(GdtQueries, RowDatumsAreTheReferencesBetweenSeparators)
{
    Model m;
    const int a = annotation(&m);
    int r[6];
    for (int& id : r) id = annotation(&m, DIM2_DATUM_FEATURE);
    // The REL_NEXT_FRAME entries cut the list into rows. Row 1 holds r[0] and r[1], row 2 holds
    // r[2], r[3] and r[4], and the separator at the end leaves row 3 empty. The applies-to and
    // datum-target entries between them take no place in a row.
    relate(&m, a,
           {{REL_APPLIES_TO, r[0]},
            {REL_DATUM_REFERENCE, r[0]},
            {REL_DATUM_REFERENCE, r[1]},
            {REL_NEXT_FRAME, 0},
            {REL_DATUM_REFERENCE, r[2]},
            {REL_DATUM_TARGET, r[5]},
            {REL_DATUM_REFERENCE, r[3]},
            {REL_DATUM_REFERENCE, r[4]},
            {REL_DATUM_REFERENCE, r[5]}, // a fourth in its row: no place for it
            {REL_NEXT_FRAME, 0}});
    struct Case {
        int row;
        int primary, secondary, tertiary;
    } cases[] = {{1, r[0], r[1], -1}, {2, r[2], r[3], r[4]}, {3, -1, -1, -1}, {0, -1, -1, -1}};
    for (const Case& c : cases) {
        // Starting from 7 shows that the query itself writes -1 into absent places. Rows 3 and 0
        // hold nothing, yet the call still returns 0.
        int p = 7, s = 7, t = 7;
        EXPECT_EQ(get_gdt_row_datums(m.slots(), count(m), a, c.row, &p, &s, &t), 0) << c.row;
        EXPECT_EQ(std::vector<int>({p, s, t}),
                  std::vector<int>({c.primary, c.secondary, c.tertiary}))
            << "row " << c.row;
    }
}

TEST(GdtQueries, RowDatumOutsideTheBlockKeepsItsPlace)
{
    Model m;
    const int a = annotation(&m);
    const int b = annotation(&m, DIM2_DATUM_FEATURE);
    // The block holds ids 0 and 1 here, so 40 is too high and -3 too low; b is the one valid
    // reference.
    relate(&m, a, {{REL_DATUM_REFERENCE, 40}, {REL_DATUM_REFERENCE, b}, {REL_DATUM_REFERENCE, -3}});
    int p = 0, s = 0, t = 0;
    Progress_Capture progress;
    std::string out = progress.written(
        [&] { EXPECT_EQ(get_gdt_row_datums(m.slots(), count(m), a, 1, &p, &s, &t), -2); });
    // A bad primary is not closed up: b stays secondary instead of moving to the first place,
    // although the call returns -2.
    EXPECT_EQ(std::vector<int>({p, s, t}), std::vector<int>({-1, b, -1}));
    EXPECT_NE(out.find("gco id 40 met in GD&T annotation 0 is outside the model"),
              std::string::npos)
        << out;
    // No annotation: nothing read, every place absent.
    const int point = m.add(GCO_POINT, create_point(-1));
    // Three ways of not being an annotation: an entity of another type, a negative id, and the
    // first id past the end. They share the result -1, unlike the -2 for a bad reference inside a
    // valid annotation.
    for (int id : {point, -1, count(m)}) {
        p = s = t = 5;
        EXPECT_EQ(get_gdt_row_datums(m.slots(), count(m), id, 1, &p, &s, &t), -1) << id;
        EXPECT_EQ(std::vector<int>({p, s, t}), std::vector<int>({-1, -1, -1}));
    }
}

TEST(GdtQueries, RowToleranceValueAndCondition)
{
    // A line split into sub-texts has its tolerance in the second one. A line holding nothing but
    // the symbol sends the query to the first sub-text of the next line, so {'0', '.', '5',
    // kLeast} gives the least condition and the kMaximum after it is not read. When symbol and
    // tolerance share one sub-text, no condition is found even though kMaximum is in it.
    struct Case {
        const char* what;
        std::vector<std::vector<std::vector<int32_t>>> lines;
        int line;
        int condition;
    } cases[] = {
        {"tolerance compartment",
         {{{kPosition}, {131, '0', '.', '1', kMaximum}, {'A'}}},
         1,
         GDT_CONDITION_MAXIMUM},
        {"last condition wins",
         {{{kPosition}, {kMaximum, '1', kRegardless}}},
         1,
         GDT_CONDITION_REGARDLESS},
        {"symbol alone: the next line",
         {{{kPosition}}, {{'0', '.', '5', kLeast}, {kMaximum}}},
         1,
         GDT_CONDITION_LEAST},
        {"symbol alone on the last line", {{{'x'}}, {{kPosition}}}, 2, GDT_CONDITION_NONE},
        {"one unsplit sub-text", {{{kPosition, '0', '.', '1', kMaximum}}}, 1, GDT_CONDITION_NONE},
        {"no condition", {{{kPosition}, {'0', '.', '1'}}}, 1, GDT_CONDITION_NONE},
        {"line beyond the text", {{{kPosition}, {kMaximum}}}, 4, GDT_CONDITION_NONE},
    };
    for (const Case& c : cases) {
        Model m;
        const int a = annotation(&m);
        for (const auto& l : c.lines) line_of_texts(dim(&m, a), l);
        // Two values are set because the query below asks for row 2 in each case. The value 0.25
        // is picked by row, while the condition is picked by line, so the two are independent.
        set_values(dim(&m, a), {0.1, 0.25}, {0, 0}, {0, 0});
        double value = -1;
        int condition = -1;
        EXPECT_EQ(get_gdt_row_tolerance(m.slots(), count(m), a, 2, c.line, &value, &condition), 0)
            << c.what;
        EXPECT_EQ(value, 0.25) << c.what;
        EXPECT_EQ(condition, c.condition) << c.what;
    }
}

TEST(GdtQueries, RowToleranceRefusals)
{
    Model m;
    const int a = annotation(&m);
    line_of_texts(dim(&m, a), {{kPosition}, {kMaximum}});
    set_values(dim(&m, a), {0.1}, {0}, {0});
    // This annotation has the same text and value as the first, so its type alone can cause the
    // refusal.
    const int linear = annotation(&m, DIM2_LINEAR);
    line_of_texts(dim(&m, linear), {{kPosition}, {kMaximum}});
    set_values(dim(&m, linear), {0.1}, {0}, {0});
    struct Case {
        // Rows count from 1 up to the number of values. With one value, rows 0 and 2 give -2,
        // while a wrong type or an id outside the block gives -1.
        int id, row, result;
    } cases[] = {{a, 0, -2}, {a, 2, -2}, {linear, 1, -1}, {count(m), 1, -1}, {-2, 1, -1}};
    for (const Case& c : cases) {
        double value = 9;
        int condition = 9;
        EXPECT_EQ(get_gdt_row_tolerance(m.slots(), count(m), c.id, c.row, 1, &value, &condition),
                  c.result)
            << c.id << " " << c.row;
        // A refused call leaves both outputs as they were, in contrast to get_gdt_row_datums,
        // which resets its places to -1.
        EXPECT_EQ(value, 9);
        EXPECT_EQ(condition, 9);
    }
}

TEST(GdtQueries, CompartmentConditionOfEachDatum)
{
    Model m;
    const int a = annotation(&m);
    line_of_texts(dim(&m, a),
                  {{kPosition}, {'0', '.', '1'}, {'A', kMaximum}, {'B'}, {'C', kLeast}});
    line_of_texts(dim(&m, a), {{kPosition}, {'0', '.', '1'}, {'A', kRegardless}});
    // The line has a primary compartment with a condition, so the -1 expected for it comes from
    // the annotation's type and not from its text.
    const int plain = annotation(&m, DIM2_DATUM_FEATURE);
    line_of_texts(dim(&m, plain), {{kPosition}, {'0'}, {'A', kMaximum}});
    // The results keep three refusals apart: -1 for the annotation, -2 for a line outside the
    // text, and -3 for a compartment the line does not have. A compartment that exists without a
    // condition gives GDT_CONDITION_NONE instead.
    struct Case {
        int id, line, compartment, result;
    } cases[] = {
        {a, 1, GDT_PRIMARY_DATUM, GDT_CONDITION_MAXIMUM},
        {a, 1, GDT_SECONDARY_DATUM, GDT_CONDITION_NONE},
        {a, 1, GDT_TERTIARY_DATUM, GDT_CONDITION_LEAST},
        {a, 2, GDT_PRIMARY_DATUM, GDT_CONDITION_REGARDLESS},
        {a, 2, GDT_SECONDARY_DATUM, -3},
        {a, 1, GDT_TERTIARY_DATUM + 1, -3},
        {a, 3, GDT_PRIMARY_DATUM, -2},
        {a, 0, GDT_PRIMARY_DATUM, -2},
        {plain, 1, GDT_PRIMARY_DATUM, -1},
        {99, 1, GDT_PRIMARY_DATUM, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(get_gdt_compartment_condition(m.slots(), count(m), c.id, c.line, c.compartment),
                  c.result)
            << c.id << " line " << c.line << " compartment " << c.compartment;
}

TEST(GdtQueries, FirstValues)
{
    Model m;
    const int a = annotation(&m, DIM2_LINEAR);
    // Two values with different tolerances show that index 0 is read from each of the three
    // arrays.
    set_values(dim(&m, a), {20.0, 30.0}, {0.1, 0.2}, {0.05, 0.3});
    const int none = annotation(&m);
    double v = 0, up = 0, lo = 0;
    EXPECT_EQ(get_dim2_first_values(m.slots(), count(m), a, &v, &up, &lo), 0);
    EXPECT_EQ(std::vector<double>({v, up, lo}), std::vector<double>({20.0, 0.1, 0.05}));
    v = up = lo = 7;
    EXPECT_EQ(get_dim2_first_values(m.slots(), count(m), none, &v, &up, &lo), -2);
    const int point = m.add(GCO_POINT, create_point(-1));
    EXPECT_EQ(get_dim2_first_values(m.slots(), count(m), point, &v, &up, &lo), -1);
    EXPECT_EQ(get_dim2_first_values(m.slots(), count(m), count(m), &v, &up, &lo), -1);
    // The 7s were set before three refused calls, so this one check shows that none of them wrote
    // an output: no values (-2), another entity type (-1) and an id past the end (-1).
    EXPECT_EQ(std::vector<double>({v, up, lo}), std::vector<double>({7, 7, 7}));
}

// ---- related entities

TEST(GdtQueries, RelatedListsInRelationOrder)
{
    Model m;
    const int a = annotation(&m);
    int f[4];
    for (int& id : f) id = m.add(GCO_FACE, create_face(-1));
    // The faces are related out of id order, so a sorted result would fail: the origin faces must
    // come back as f[2], f[0]. f[1] appears under two codes and must be listed for the
    // datum-target one only.
    relate(&m, a,
           {{REL_DIRECTED_FACE, f[2]},
            {REL_DATUM_TARGET, f[3]},
            {REL_APPLIES_TO, f[1]},
            {REL_DIRECTED_FACE, f[0]},
            {REL_DATUM_TARGET, f[1]}});
    int* list = nullptr;
    int n = -1;
    EXPECT_EQ(get_gdt_origin_faces(m.slots(), count(m), a, &list, &n), 0);
    EXPECT_EQ(taken(list, n), std::vector<int>({f[2], f[0]}));
    EXPECT_EQ(get_gdt_datum_targets(m.slots(), count(m), a, &list, &n), 0);
    EXPECT_EQ(taken(list, n), std::vector<int>({f[3], f[1]}));
    // After taken, list still holds a freed address and n is 2. The null and 0 expected below must
    // therefore have been written by the query.
    const int bare = annotation(&m);
    EXPECT_EQ(get_gdt_origin_faces(m.slots(), count(m), bare, &list, &n), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(n, 0);
}

TEST(GdtQueries, RelatedIdsOutsideTheBlockAreLeftOut)
{
    Model m;
    const int a = annotation(&m);
    const int face = m.add(GCO_FACE, create_face(-1));
    // With an annotation and one face in the block, count(m) is 2, so the applies-to entry names
    // the first id past the end.
    relate(&m, a,
           {{REL_DIRECTED_FACE, 1000},
            {REL_DIRECTED_FACE, face},
            {REL_DATUM_TARGET, -1},
            {REL_APPLIES_TO, count(m)}});
    int* list = nullptr;
    int n = -1, all_over = -1;
    Progress_Capture progress;
    std::string out = progress.written(
        [&] { EXPECT_EQ(get_gdt_origin_faces(m.slots(), count(m), a, &list, &n), -2); });
    // The result -2 does not mean an empty list: the valid face is still delivered and must still
    // be freed.
    EXPECT_EQ(taken(list, n), std::vector<int>({face}));
    EXPECT_NE(out.find("gco id 1000 met"), std::string::npos) << out;
    EXPECT_EQ(get_gdt_datum_targets(m.slots(), count(m), a, &list, &n), -2);
    // When the single target is dropped nothing remains, and the list is null rather than an empty
    // allocation.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(n, 0);
    // A toleranced-face relation outside the block is still one: the datums are not read instead.
    add_datum_of(dim(&m, a), face, DATUM_FACE);
    EXPECT_EQ(get_gdt_toleranced_entities(m.slots(), count(m), a, &list, &n, &all_over), -2);
    EXPECT_EQ(n, 0);
    // The annotation itself outside the block.
    EXPECT_EQ(get_gdt_datum_targets(m.slots(), count(m), count(m), &list, &n), -2);
    EXPECT_EQ(get_gdt_toleranced_entities(m.slots(), count(m), -4, &list, &n, &all_over), -2);
    EXPECT_EQ(list, nullptr);
}

TEST(GdtQueries, TolerancedEntitiesFromRelationsWithTheAllOverFlag)
{
    Model m;
    const int a = annotation(&m);
    const int f1 = m.add(GCO_FACE, create_face(-1));
    const int f2 = m.add(GCO_FACE, create_face(-1));
    const int edge = m.add(GCO_EDGE, create_edge(0));
    add_datum_of(dim(&m, a), edge, DATUM_EDGE); // relations come first: not read
    // The ids must come back in relation order, f2 before f1, without the datum reference between
    // them. The last case gives REL_GDT_FLAG the value 0 and still expects all_over 1: the
    // presence of the relation counts, not its value.
    struct Case {
        std::vector<std::pair<int, int>> relations;
        std::vector<int> ids;
        int all_over;
    } cases[] = {
        {{{REL_APPLIES_TO, f2}, {REL_DATUM_REFERENCE, f1}, {REL_APPLIES_TO, f1}}, {f2, f1}, 0},
        {{{REL_GDT_FLAG, 1}, {REL_APPLIES_TO, f1}}, {f1}, 1},
        {{{REL_APPLIES_TO, f1}, {REL_GDT_FLAG, 0}}, {f1}, 1},
    };
    for (const Case& c : cases) {
        // relate overwrites the pointer, so the list of the previous case is freed first.
        if (m.slot(a).relations != nullptr) free_relations(&m.slot(a).relations);
        relate(&m, a, c.relations);
        int* list = nullptr;
        int n = -1, all_over = -1;
        EXPECT_EQ(get_gdt_toleranced_entities(m.slots(), count(m), a, &list, &n, &all_over), 0);
        EXPECT_EQ(taken(list, n), c.ids);
        EXPECT_EQ(all_over, c.all_over);
    }
}

TEST(GdtQueries, TolerancedEntitiesThroughTheDatumsFacesFirst)
{
    Model m;
    const int a = annotation(&m, DIM2_LINEAR);
    const int point = m.add(GCO_POINT, create_point(-1));
    const int edge = m.add(GCO_EDGE, create_edge(0));
    const int f1 = m.add(GCO_FACE, create_face(-1));
    const int circle = m.add(GCO_CONIC, create_conic(-1));
    const int f2 = m.add(GCO_FACE, create_face(-1));
    const int vertex = m.add(GCO_VERTEX, create_vertex(0));
    const int other = annotation(&m);
    GCO_Dimension2* d = dim(&m, a);
    add_datum_of(d, point, DATUM_POINT);
    add_datum_of(d, edge, DATUM_EDGE);
    add_datum_of(d, f1, DATUM_FACE);
    add_datum_of(d, -1, DATUM_POINT); // a drawing position: no entity
    add_datum_of(d, circle, DATUM_ARC);
    add_datum_of(d, f2, DATUM_FACE);
    add_datum_of(d, f1, DATUM_FACE); // named twice, listed once
    add_datum_of(d, vertex, DATUM_POINT);
    add_datum_of(d, other, DATUM_LINE); // no geometry
    // A flag relation alone does not count as a toleranced entity, so the datums are still read
    // while all_over becomes 1.
    relate(&m, a, {{REL_GDT_FLAG, 1}});
    int* list = nullptr;
    int n = -1, all_over = -1;
    EXPECT_EQ(get_gdt_toleranced_entities(m.slots(), count(m), a, &list, &n, &all_over), 0);
    // Faces come first in datum order, then the remaining entities in theirs. With ids given in
    // order of creation this is 3, 5, 2, 1, 4, 6, so neither id order nor plain datum order would
    // pass.
    EXPECT_EQ(taken(list, n), std::vector<int>({f1, f2, edge, point, circle, vertex}));
    EXPECT_EQ(all_over, 1);
    // A datum entity outside the block is reported once; the others are still read.
    add_datum_of(d, 77, DATUM_FACE);
    Progress_Capture progress;
    std::string out = progress.written([&] {
        EXPECT_EQ(get_gdt_toleranced_entities(m.slots(), count(m), a, &list, &n, &all_over), -2);
    });
    EXPECT_EQ(taken(list, n), std::vector<int>({f1, f2, edge, point, circle, vertex}));
    // Equal first and last positions mean at most one report. They would also be equal if the text
    // were absent, which the next check rules out.
    EXPECT_EQ(out.find("gco id 77"), out.rfind("gco id 77")) << out;
    EXPECT_NE(out.find("gco id 77"), std::string::npos) << out;
    // Not a dimension2 and no relations: nothing.
    EXPECT_EQ(get_gdt_toleranced_entities(m.slots(), count(m), point, &list, &n, &all_over), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(all_over, 0);
}

TEST(GdtQueries, ListsWhenMemoryRunsOut)
{
    Model m;
    const int a = annotation(&m);
    const int face = m.add(GCO_FACE, create_face(-1));
    relate(&m, a, {{REL_APPLIES_TO, face}, {REL_DIRECTED_FACE, face}, {REL_DATUM_TARGET, face}});
    // Any non-null address serves here. It is not read, and it shows that the failing query sets
    // the list to null itself.
    int* list = reinterpret_cast<int*>(&m);
    int n = -1, all_over = -1;
    // A budget of 0 refuses the first allocation, and -1 lifts the limit again. The limit is
    // lifted before the checks so that it covers the query alone.
    gco_fail_allocations_after(0);
    const int tolerated = get_gdt_toleranced_entities(m.slots(), count(m), a, &list, &n, &all_over);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(tolerated, -1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(n, 0);
    // Both queries have the same signature, so one loop can check them through function pointers.
    for (auto read : {get_gdt_origin_faces, get_gdt_datum_targets}) {
        list = reinterpret_cast<int*>(&m);
        gco_fail_allocations_after(0);
        const int result = read(m.slots(), count(m), a, &list, &n);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(n, 0);
    }
}

// ---- compartments

TEST(GdtQueries, SplitIntoCompartments)
{
    Model m;
    const int a = annotation(&m);
    GCO_Dimension2* d = dim(&m, a);
    line_of_texts(d, {{'x'}});
    // Four separators give five compartments. Blanks at the end of a compartment are dropped, as
    // after kPosition and '1', and the two separators in a row enclose an empty compartment that
    // is kept.
    Gco_char_block2* b = line_of_texts(d, {{kPosition, ' ', kDivision, 131, '0', '.', '1', ' ', ' ',
                                            kDivision, 'A', kDivision, kDivision, 'C', ' '}});
    GCO_Dim2_Subtext* source = b->stxt[0];
    // The layout, origin, text parameters and frame get recognisable values, so a compartment that
    // missed part of the copy shows up in the loop below.
    source->nline = 2;
    source->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    source->origin = {3.0, 4.0};
    source->params.height = 3.5;
    source->params.colour = 6;
    source->frame = zeroed_array<GCO_Text_Frame>();
    source->frame->type = TEXT_FRAME_COMPOSITE;
    source->frame->colour = 2;
    source->frame->length = 40.0;
    Progress_Capture progress;
    std::string out = progress.written(
        [&] { EXPECT_EQ(split_dim2_text_compartments(m.slots(), count(m), a, 2), 0); });
    // Fatal, because the loop below indexes five sub-texts.
    ASSERT_EQ(b->nstxt, 5);
    const std::vector<std::vector<int>> expected = {
        {kPosition}, {131, '0', '.', '1'}, {'A'}, {}, {'C'}};
    for (int k = 0; k < 5; ++k) {
        const GCO_Dim2_Subtext* s = b->stxt[k];
        EXPECT_EQ(chars(s), expected[k]) << k;
        // Even the empty fourth compartment needs a string buffer, since its closing zero is read
        // next.
        ASSERT_NE(s->string->gco_chars, nullptr);
        EXPECT_EQ(s->string->gco_chars[s->string->nchars], 0) << k;
        EXPECT_EQ(s->nline, 2);
        EXPECT_EQ(s->origin_in_use, DIM2_ORIGIN_ABSOLUTE);
        EXPECT_EQ(s->origin.x, 3.0);
        EXPECT_EQ(s->params.height, 3.5);
        ASSERT_NE(s->frame, nullptr);
        EXPECT_EQ(s->frame->type, TEXT_FRAME_COMPOSITE);
        EXPECT_EQ(s->frame->colour, 2);
        EXPECT_EQ(s->frame->length, 40.0);
    }
    EXPECT_NE(b->stxt[0]->frame, b->stxt[1]->frame); // each its own copy
    // Dumped before and after.
    const std::string head = "ZID DIMENSION2 OBJECT STRUCTURE";
    // First and last positions that differ prove at least two dumps. If the heading were absent,
    // both searches would give npos and the check would fail.
    EXPECT_NE(out.find(head), out.rfind(head)) << out;
    // Split again: a line of several sub-texts stays.
    EXPECT_EQ(split_dim2_text_compartments(m.slots(), count(m), a, 2), 0);
    EXPECT_EQ(b->nstxt, 5);
}

TEST(GdtQueries, SplitWithoutFrameGetsAPlainOneOfItsColour)
{
    Model m;
    const int a = annotation(&m);
    Gco_char_block2* b = line_of_texts(dim(&m, a), {{kPosition, kDivision, '1'}});
    // The sub-text has no frame, so its text colour is the one source for the colour of the new
    // frames.
    b->stxt[0]->params.colour = 5;
    EXPECT_EQ(split_dim2_text_compartments(m.slots(), count(m), a, 1), 0);
    ASSERT_EQ(b->nstxt, 2);
    for (int k = 0; k < 2; ++k) {
        const GCO_Text_Frame* f = b->stxt[k]->frame;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, TEXT_FRAME_RECTANGULAR);
        EXPECT_EQ(f->colour, 5);
        EXPECT_EQ(f->line_font, LINE_FONT_SOLID);
    }
}

TEST(GdtQueries, SplitLeavesWhatItCannotSplit)
{
    // A line that is left alone is mostly not an error: without a separator, with several
    // sub-texts or with the UTF-8 font the result is 0. A line number outside the text gives -2;
    // the lines count from 1.
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> texts;
        int font;
        int line;
        int result;
        int nstxt;
    } cases[] = {
        {"no separator", {{kPosition, ' ', ' '}}, 0, 1, 0, 1},
        {"several sub-texts", {{kPosition, kDivision, '1'}, {'A'}}, 0, 1, 0, 2},
        {"UTF-8 bytes", {{kPosition, kDivision, '1'}}, DIM2_FONT_UTF8, 1, 0, 1},
        {"no such line", {{kPosition, kDivision, '1'}}, 0, 2, -2, 1},
        {"line 0", {{kPosition, kDivision, '1'}}, 0, 0, -2, 1},
    };
    for (const Case& c : cases) {
        Model m;
        const int a = annotation(&m);
        Gco_char_block2* b = line_of_texts(dim(&m, a), c.texts);
        b->stxt[0]->params.font_id = c.font;
        EXPECT_EQ(split_dim2_text_compartments(m.slots(), count(m), a, c.line), c.result) << c.what;
        EXPECT_EQ(b->nstxt, c.nstxt) << c.what;
        // The size check also shows that the blanks after kPosition survive when nothing is split:
        // three units stay three.
        EXPECT_EQ(chars(b->stxt[0]).size(), c.texts[0].size()) << c.what;
    }
    Model m;
    const int point = m.add(GCO_POINT, create_point(-1));
    EXPECT_EQ(split_dim2_text_compartments(m.slots(), count(m), point, 1), -2);
    // The block holds one entity, so id 3 is outside it. This gives the same -2 as an entity of
    // another type.
    EXPECT_EQ(split_dim2_text_compartments(m.slots(), count(m), 3, 1), -2);
}

TEST(GdtQueries, SplitWhenMemoryRunsOutLeavesTheLine)
{
    // Every allocation the split makes fails in turn; the line is whole each time.
    for (long budget = 0;; ++budget) {
        // A new model per round keeps one failed attempt from affecting the next.
        Model m;
        const int a = annotation(&m);
        Gco_char_block2* b =
            line_of_texts(dim(&m, a), {{kPosition, kDivision, '1', kDivision, 'A'}});
        GCO_Dim2_Subtext* source = b->stxt[0];
        // With a frame on the source, copying the frame is among the allocations that get refused.
        source->frame = zeroed_array<GCO_Text_Frame>();
        gco_fail_allocations_after(budget);
        const int result = split_dim2_text_compartments(m.slots(), count(m), a, 1);
        gco_fail_allocations_after(-1);
        if (result == 0) {
            EXPECT_EQ(b->nstxt, 3);
            // Success at a budget above 3 means that at least four different allocations were
            // refused before it.
            EXPECT_GT(budget, 3);
            break;
        }
        EXPECT_EQ(result, -1) << budget;
        ASSERT_EQ(b->nstxt, 1) << budget;
        // The same pointer must still be in place, not an equal copy, so the split may replace the
        // source only once the new sub-texts exist.
        EXPECT_EQ(b->stxt[0], source);
        EXPECT_EQ(chars(source), std::vector<int>({kPosition, kDivision, '1', kDivision, 'A'}));
        // Bounds the loop, which otherwise ends only when a split succeeds.
        ASSERT_LT(budget, 100);
    }
}

} // namespace
