// Sketch constraints into constraint records: the ZID type by NX type, each geometry's object,
// vertex and help data, an edge of the solid read through the kernel, objects not found, the
// lists of a sketch with a constraint that fails, and a full block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/nx/read/sketches/sketch_entity_fixture.h"

namespace sketch_entity_test {
namespace {

// Constraints are made on the sketch's objects a_, b_ and c_, whose gco ids are ids_[0] to
// ids_[2], and read either singly or as the list of the whole sketch. A single read leaves its
// record in the slot at the next gco id without counting it; keep() then makes it a proper slot,
// which has to happen before the next read uses that place. The list reader counts its records and
// gives them headers itself. Failures are injected by call number, so the tests depend on the
// order in which the reader asks NX.
class Sketch_Constraint_Reading : public Sketch_Entity_Test {
protected:
    int read(tag_t constraint, GCO_Constraint** out, std::string* text = nullptr)
    {
        int status = 0;
        const std::string written = messages([&] {
            // The count goes in by address because an edge met on the way is appended to the
            // block. The record then lies behind the edge, which is why next() is asked again
            // after the call.
            status = read_sketch_constraint_ug(sketch_, constraint, geometry(), m_.slots(),
                                               capacity(), &m_.block.num_ents);
        });
        if (text != nullptr) *text = written;
        *out = static_cast<GCO_Constraint*>(m_.slot(next()).entity);
        return status;
    }
    // Adding the record moves the next gco id past it. A read that failed has no record, and
    // nothing is added for it.
    void keep(GCO_Constraint* r)
    {
        if (r != nullptr) m_.add(GCO_CONSTRAINT, r);
    }
};

TEST_F(Sketch_Constraint_Reading, GeometricTypesMapOntoTheZidTypesAndTheRestToNone)
{
    struct Case {
        int nx_type;
        int zid_type;
        const char* answer; // a type the stand-in does not make
    };
    std::vector<Case> cases;
    // Types 1 to 16 keep their number.
    for (int t = 1; t <= 16; ++t) cases.push_back({t, t, nullptr});
    // Types 30 to 33 close up behind them: 30 - 13 = 17, and 33 - 13 = 20.
    for (int t = 30; t <= 33; ++t) cases.push_back({t, t - 13, nullptr});
    cases.push_back({34, 0, nullptr});
    cases.push_back({35, 0, nullptr});
    // The constraint is made as a fixed one and the type is replaced by 17, then 0, when it is
    // read. Both have to end as type 0, with the geometry still read.
    cases.push_back({UF_SKET_fixed, 0, "UF_SKET_read_geometric_constraint=answer:17@1"});
    cases.push_back({UF_SKET_fixed, 0, "UF_SKET_read_geometric_constraint=answer:0@1"});
    for (const Case& k : cases) {
        const tag_t c = constraint(k.nx_type, {on(a_)});
        // The constraint is made before the faults are set, so the injected answer is kept for the
        // read.
        nx_clear_faults();
        if (k.answer != nullptr) {
            ASSERT_EQ(nx_inject_faults(k.answer), 0);
        }
        GCO_Constraint* r = nullptr;
        ASSERT_EQ(read(c, &r), 0) << k.nx_type;
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->type, k.zid_type) << k.nx_type << (k.answer ? k.answer : "");
        ASSERT_EQ(r->no_of_geoms, 1);
        EXPECT_EQ(r->con_geoms[0]->geom_id, ids_[0]);
        keep(r);
    }
}

TEST_F(Sketch_Constraint_Reading, VerticesAndHelpDataAreCopiedOnlyWhereTheyMeanSomething)
{
    // Index 9 is given to a start vertex and has to come out as 0, because an index is kept just
    // for a spline's defining point.
    UF_SKET_con_geom_t start = on(a_, UF_SKET_start_vertex, 9);
    start.use_help = UF_SKET_help_point;
    start.help_point[0] = 1, start.help_point[1] = 2, start.help_point[2] = 3;
    // A parameter is set although the point is the help in use; it must not reach the record.
    start.help_param = 0.7;
    UF_SKET_con_geom_t defining = on(b_, UF_SKET_spline_defining_point, 3);
    defining.use_help = UF_SKET_help_parameter;
    // The reverse case: a point coordinate is set although the parameter is in use, and 0 is
    // expected for it.
    defining.help_point[0] = 4;
    defining.help_param = 0.5;
    const tag_t c = constraint(UF_SKET_coincident,
                               {start, defining, on(c_, UF_SKET_center_vertex, 2),
                                on(a_, UF_SKET_anchor_vertex, 1), on(b_, UF_SKET_end_vertex)});
    GCO_Constraint* r = nullptr;
    std::string text;
    ASSERT_EQ(read(c, &r, &text), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, 11);
    // a_ and b_ each occur twice with different vertices, and the entries are not merged.
    ASSERT_EQ(r->no_of_geoms, 5);
    struct Expected {
        int geom_id, vertex_type, vertex_index, use_help;
        double point0, parm;
    };
    // The vertex types come out as start 1, end 2, centre 3, defining point 4 and anchor 5. The
    // indices 9, 2 and 1 given for the start, centre and anchor vertices all become 0.
    const Expected expected[] = {
        {ids_[0], 1, 0, 1, 1, 0},   // the help point, not the parameter
        {ids_[1], 4, 3, 2, 0, 0.5}, // the index of a defining point; the parameter only
        {ids_[2], 3, 0, 0, 0, 0},   {ids_[0], 5, 0, 0, 0, 0}, {ids_[1], 2, 0, 0, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        const Constraint_geometry& g = *r->con_geoms[i];
        EXPECT_EQ(g.geom_id, expected[i].geom_id) << i;
        EXPECT_EQ(g.vertex_type, expected[i].vertex_type) << i;
        EXPECT_EQ(g.vertex_index, expected[i].vertex_index) << i;
        EXPECT_EQ(g.use_help, expected[i].use_help) << i;
        EXPECT_EQ(g.help_point[0], expected[i].point0) << i;
        EXPECT_EQ(g.help_parm, expected[i].parm) << i;
    }
    // The loop compares the first coordinate alone; the last one shows that the copy goes through
    // to the end of the point.
    EXPECT_EQ(r->con_geoms[0]->help_point[2], 3);
    EXPECT_TRUE(has(text, "<FEAT> SKETCH CONSTRAINT GEOM : tag " + std::to_string(b_) +
                              " : vertex type 4 (UF_SKET_spline_defining_point) : vertex index 3 "
                              ": use_help 2 (UF_SKET_use_help_param)"))
        << text;
    EXPECT_TRUE(has(text, "<FEAT> SKETCH CONSTRAINT GEOMETRY : tag " + std::to_string(c_) +
                              " : type 5 : sub_type 0 (UF_circle_type)\n"))
        << text;
    keep(r);
}

TEST_F(Sketch_Constraint_Reading, AnEdgeOfTheSolidIsReadThroughTheKernelAndGivenAHeader)
{
    const tag_t edge = edges_[0];
    const tag_t c = constraint(UF_SKET_parallel, {on(a_), on(edge)});
    // Taken before the read, to show below that the edge's slot is one the read added.
    const int before = next();
    GCO_Constraint* r = nullptr;
    std::string text;
    ASSERT_EQ(read(c, &r, &text), 0) << text;
    ASSERT_NE(r, nullptr);
    const int edge_id = r->con_geoms[1]->geom_id;
    // The edge lies from the old end of the block up to, but not including, the slot of the
    // constraint record, so it was appended first and counted.
    ASSERT_GE(edge_id, before);
    ASSERT_LT(edge_id, next());
    const GCO_Data& s = m_.slot(edge_id);
    EXPECT_EQ(s.header->entity_type, GCO_EDGE);
    EXPECT_EQ(s.header->layer_number, 0);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->status, 'y');
    EXPECT_EQ(s.header->visible, 'y');
    EXPECT_EQ(s.header->usage, 'g');
    EXPECT_EQ(s.he_id, static_cast<int>(edge));
    EXPECT_NE(s.entity, nullptr);
    EXPECT_TRUE(has(text, "UF_solid_type - Edge")) << text;
    // Needed before the second read, which would otherwise put its record into the slot that still
    // holds this one.
    keep(r);

    // A second constraint on the edge finds the slot: nothing more is read.
    const tag_t again = constraint(UF_SKET_perpendicular, {on(edge), on(b_)});
    const int read_before = next();
    ASSERT_EQ(read(again, &r), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->con_geoms[0]->geom_id, edge_id);
    // No slot was added in between, so the edge was found by the NX tag kept in its slot.
    EXPECT_EQ(next(), read_before);
    keep(r);
}

TEST_F(Sketch_Constraint_Reading, AnObjectNotFoundLeavesGeometryZeroAndAFailedTypeQueryNoRecord)
{
    const tag_t c = constraint(UF_SKET_horizontal, {on(a_), on(b_)});
    // The trace asks each object's type first (uses 1 and 2), then the lookup (uses 3 and 4).
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947004@4"), 0);
    GCO_Constraint* r = nullptr;
    std::string text;
    // An object that cannot be looked up does not fail the constraint: the record is made, its
    // entry keeps gco id 0, and the error is traced.
    ASSERT_EQ(read(c, &r, &text), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->con_geoms[0]->geom_id, ids_[0]);
    EXPECT_EQ(r->con_geoms[1]->geom_id, 0);
    EXPECT_TRUE(has(text, "ERROR : no geometry found for constraint " + std::to_string(c) + "\n"))
        << text;
    keep(r);

    nx_clear_faults();
    // This time the failing query is the one the trace makes for the second object. It ends the
    // read with the error, without a record and without moving the count.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947004@2"), 0);
    const int before = next();
    EXPECT_EQ(read(c, &r, &text), NX_status_bad_value);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(next(), before);
    EXPECT_TRUE(has(text, "Failure to ask object type")) << text;
}

TEST_F(Sketch_Constraint_Reading, TheListKeepsWhatWasReadAndEveryReadOneHasItsHeader)
{
    const tag_t first = constraint(UF_SKET_fixed, {on(a_)});
    constraint(UF_SKET_vertical, {on(b_)});
    const tag_t last = constraint(UF_SKET_concentric, {on(c_)});
    // The second read is that of the vertical constraint, so the failure falls between two that
    // succeed.
    ASSERT_EQ(nx_inject_faults("UF_SKET_read_geometric_constraint=ifail:947004@2"), 0);
    const int base = next();
    // Start values that the reader has to replace.
    int count = 0, *ids = nullptr, status = -9;
    const std::string text = messages([&] {
        status = read_sketch_constraints_ug(m_.slots(), capacity(), &m_.block.num_ents, sketch_,
                                            geometry(), &count, &ids);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(ids[0], base);
    // The failed constraint keeps its place as -1, so the list still runs parallel to the sketch's
    // constraints. It takes no slot: the third one follows at base + 1.
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[2], base + 1);
    EXPECT_EQ(next(), base + 2);
    for (int id : {ids[0], ids[2]}) {
        const GCO_Data& s = m_.slot(id);
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_CONSTRAINT);
        EXPECT_EQ(s.header->usage, 'g');
        EXPECT_EQ(s.tg_id, 0);
    }
    EXPECT_EQ(m_.slot(ids[0]).he_id, static_cast<int>(first));
    EXPECT_EQ(m_.slot(ids[2]).he_id, static_cast<int>(last));
    EXPECT_TRUE(has(text, "sketch constraint")) << text;
    // The list belongs to the caller and is released with std::free.
    std::free(ids);
}

TEST_F(Sketch_Constraint_Reading, TheTraceNamesEachObjectsTypeAndWarnsOfOthers)
{
    const tag_t c = constraint(UF_SKET_fixed, {on(a_)});
    struct Case {
        const char* answer;
        const char* line;
    };
    // Each answer replaces the first type query alone, the one made for the trace. The lookup asks
    // a second time and gets the true type, so a_ is found even where the trace warns that it
    // cannot process the object.
    const Case cases[] = {
        {"UF_OBJ_ask_type_and_subtype=answer:10@1", ": type 10 : sub_type 0 (UF_pattern_type)\n"},
        {"UF_OBJ_ask_type_and_subtype=answer:2@1", ": type 2 : sub_type 0 (UF_point_type)\n"},
        {"UF_OBJ_ask_type_and_subtype=answer:42@1",
         "WARNING : Associative object is of type 42 - cannot process \n"},
    };
    for (const Case& k : cases) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(k.answer), 0);
        GCO_Constraint* r = nullptr;
        std::string text;
        ASSERT_EQ(read(c, &r, &text), 0);
        EXPECT_TRUE(has(text, k.line)) << k.answer << ": " << text;
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->con_geoms[0]->geom_id, ids_[0]) << "the lookup asks again";
        keep(r);
    }
}

TEST_F(Sketch_Constraint_Reading, ASketchWithNoneGivesEmptyListsAndAFullBlockNoRecord)
{
    const struct {
        const char* fault;
        bool constraints;
    } asks[] = {{"UF_SKET_ask_geo_cons_of_sketch=ifail:947004@1", true},
                {"UF_SKET_ask_dimensions_of_sketch=ifail:947004@1", false}};
    // The query for the list itself fails here, once for constraints and once for dimensions. The
    // error is returned, and the count of -1 must have become 0.
    for (const auto& [fault, constraints] : asks) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(fault), 0);
        int count = -1, *ids = nullptr;
        tag_t* exps = nullptr;
        const int status =
            constraints ? read_sketch_constraints_ug(m_.slots(), capacity(), &m_.block.num_ents,
                                                     sketch_, geometry(), &count, &ids)
                        : read_sketch_dimensions_ug(m_.slots(), capacity(), &m_.block.num_ents,
                                                    sketch_, geometry(), &count, &ids, &exps);
        EXPECT_EQ(status, NX_status_bad_value) << fault;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(ids, nullptr);
    }
    nx_clear_faults();
    // Pointers that are not null and are never followed, so that the null expected below must have
    // been written by the reader.
    int count = -1, *ids = reinterpret_cast<int*>(1);
    tag_t* exps = reinterpret_cast<tag_t*>(1);
    // The sketch has no constraints yet, which is no error: status 0 with an empty list.
    EXPECT_EQ(read_sketch_constraints_ug(m_.slots(), capacity(), &m_.block.num_ents, sketch_,
                                         geometry(), &count, &ids),
              0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(read_sketch_dimensions_ug(m_.slots(), capacity(), &m_.block.num_ents, sketch_,
                                        geometry(), &count, &ids, &exps),
              0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(exps, nullptr);

    const tag_t c = constraint(UF_SKET_fixed, {on(a_)});
    // A copy of the count that also serves as the capacity, so the block is full for this call and
    // the model's own count is not touched.
    int n = next();
    int status = 0;
    const std::string text = messages(
        [&] { status = read_sketch_constraint_ug(sketch_, c, geometry(), m_.slots(), n, &n); });
    // A full block has a status of its own, apart from the NX errors, and it also marks the run.
    EXPECT_EQ(status, -2);
    EXPECT_EQ(n, next());
    EXPECT_EQ(m_.slot(n).entity, nullptr);
    EXPECT_TRUE(has(text, "ERROR : no room for sketch constraint NX id ")) << text;
    EXPECT_EQ(run_status.read_status, 1);
}

} // namespace
} // namespace sketch_entity_test
