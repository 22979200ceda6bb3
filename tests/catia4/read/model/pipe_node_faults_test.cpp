// Pipe segments whose nodes or own sub-records are damaged: each gives the
// status that names what is missing (and which node), never values read
// from outside the record.
#include <vector>

#include "catia4/read/model/pipe_values.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

constexpr int STRAIGHT = 1, ARC = 2, CURVE = 3;

Catia4PipeSegment segment(int kind, uint32_t n1, uint32_t n2, std::vector<Catia4SubRecord> subs)
{
    Catia4PipeSegment s;
    s.kind = kind;
    s.node1 = n1;
    s.node2 = n2;
    s.subs = std::move(subs);
    return s;
}

int pipe_status(uint32_t pipe)
{
    const int id = static_cast<int>(pipe);
    int ier = 0, lmat = 0;
    cirsiz(&model1, &id, &lmat, &ier);
    if (ier != 0) return ier;
    std::vector<unsigned char> v(8 * 64, 0);
    int room = 64;
    read_element_values_v4(&model1, &id, &room, v.data(), &ier);
    return ier;
}

} // namespace

TEST_F(Catia4ReadTest, PipeSegmentsWithDamagedNodesOrRecords)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_pipe_node(b, {0, 0, 0}, 2.0);
    const uint32_t c = catia4_add_pipe_node(b, {0, 0, 5}, 2.0);
    Bytes pairs(32, 0);
    put_model_double(pairs, 16, 2.0, b.flavour);
    // a node of no sub-records, one without geometry, one of two reals
    const uint32_t bare = catia4_add_pipe_node_subs(b, {});
    const uint32_t no_geometry = catia4_add_pipe_node_subs(b, {{41, pairs}});
    const uint32_t short_geometry =
        catia4_add_pipe_node_subs(b, {{2, model_doubles({1, 2}, b.flavour)}, {41, pairs}});
    const double o[3] = {0, 0, 0}, p[3] = {1, 0, 0};
    const uint32_t line = catia4_add_line(b, o, p);
    const uint32_t not_a_node = catia4_entry_of(b, line);
    const std::vector<Catia4SubRecord> plain = {{2, Bytes(8, 0)}};
    const std::vector<Catia4SubRecord> other = {{41, Bytes(8, 0)}}; // no sub-record 2
    struct Case {
        const char* name;
        Catia4PipeSegment s;
        int ier;
    } cases[] = {
        // a pipe whose segment links a line where a node belongs is no pipe: no size rule
        {"straight: a line as first node", segment(STRAIGHT, not_a_node, c, plain),
         V4_NO_SIZE_RULE},
        {"straight: a line as second node", segment(STRAIGHT, a, not_a_node, plain),
         V4_NO_SIZE_RULE},
        {"arc: a line as node", segment(ARC, a, not_a_node, other), V4_NO_SIZE_RULE},
        // the end diameters are read before the geometry: a node of no sub-records fails there
        {"straight: first node without sub-records", segment(STRAIGHT, bare, c, plain),
         PIPE_DIAMETER_NO_SUBRECORDS},
        {"straight: second node without sub-records", segment(STRAIGHT, a, bare, plain),
         PIPE_DIAMETER_NO_SUBRECORDS},
        {"arc: first node without sub-records", segment(ARC, bare, c, other),
         PIPE_DIAMETER_NO_SUBRECORDS},
        {"straight: first node without geometry", segment(STRAIGHT, no_geometry, c, plain),
         PIPE_NODE_NO_GEOMETRY},
        {"straight: second node of two reals", segment(STRAIGHT, a, short_geometry, plain),
         PIPE_NODE_NO_GEOMETRY + 10},
        {"arc: second node without geometry", segment(ARC, a, no_geometry, other),
         PIPE_ARC_NODE_NO_GEOMETRY + 10},
        {"arc: no sub-records of its own", segment(ARC, a, c, {}), PIPE_ARC_NO_SUBRECORDS},
        {"arc: its geometry shorter than conic and plane", segment(ARC, a, c, plain),
         V4_INVALID_VALUES},
        // a curve segment without geometry has no values to count
        {"curve: no sub-records", segment(CURVE, a, c, {}), V4_NO_MEMORY},
        {"curve: geometry without limits", segment(CURVE, a, c, plain), PIPE_CURVE_INCOMPLETE},
    };
    std::vector<uint32_t> pipes;
    for (const Case& k : cases) pipes.push_back(catia4_add_pipe(b, {k.s}, "P"));
    ASSERT_EQ(load_single(b), 0);
    for (size_t i = 0; i < pipes.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(pipe_status(pipes[i]), cases[i].ier);
    }
}
