// Bodies of the wireframe, surface, topology and assembly kinds: what each must hold, the bodies
// that stand for a slot without record, and the records the store's creators make of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

class ReaderGeometry : public Reader_Test {};

const char* const kAxes = "1,0,0,0,1,0,0,0,1";

TEST_F(ReaderGeometry, ConicsByTheirLetter)
{
    Read_Block read;
    // An arc keeps no theta nor minor axis.
    ASSERT_EQ(read_one(GCO_CONIC, std::string("1,97,1,2,3,0.3,5,4,0,1.5,") + kAxes, read), 2);
    const GCO_Conic* arc = read.record<GCO_Conic>(0);
    EXPECT_EQ(arc->type, 'a');
    EXPECT_EQ(arc->theta, 0.0);
    EXPECT_EQ(arc->hminor, 0.0);
    EXPECT_EQ(arc->hmajor, 5.0);
    EXPECT_EQ(arc->vertex.z, 3.0);
    // An ellipse and a hyperbola keep both; a parabola has no minor axis.
    for (auto [letter, minor] : {std::pair{'e', 4.0}, std::pair{'h', 4.0}, std::pair{'p', 0.0}}) {
        SCOPED_TRACE(letter);
        ASSERT_EQ(read_one(GCO_CONIC,
                           "1," + std::to_string((int)letter) + ",0,0,0,0.3,5,4,0,1.5," + kAxes,
                           read),
                  2);
        EXPECT_EQ(read.record<GCO_Conic>(0)->type, letter);
        EXPECT_EQ(read.record<GCO_Conic>(0)->theta, 0.3);
        EXPECT_EQ(read.record<GCO_Conic>(0)->hminor, minor);
    }
    std::string messages;
    EXPECT_EQ(
        read_one(GCO_CONIC, std::string("1,113,0,0,0,0.3,5,4,0,1.5,") + kAxes, read, &messages),
        -1);
    EXPECT_EQ(messages, "Error in creation of conic object\nError for gco id 0 - conic entity\n");
    // A frame the creator cannot make orthonormal.
    EXPECT_EQ(read_one(GCO_CONIC, "1,97,0,0,0,0,5,4,0,1.5,0,0,0,0,0,0,0,0,0", read, &messages), -1);
    EXPECT_EQ(messages, "Error in creation of conic object\nError for gco id 0 - conic entity\n");
}

TEST_F(ReaderGeometry, StringsAreOneSection)
{
    Read_Block read;
    ASSERT_EQ(read_one(GCO_STRING, "1,1,2,0,0,0,1,2,3", read), 2);
    const GCO_String* s = read.record<GCO_String>(0);
    ASSERT_EQ(s->nsections, 1);
    EXPECT_EQ(s->sections[0].npts, 2);
    EXPECT_EQ(s->sections[0].points[5], 3.0);
    std::string messages;
    EXPECT_EQ(read_one(GCO_STRING, "1,2,1,0,0,0,1,1,1,1", read, &messages), -1);
    EXPECT_EQ(messages, "Error in string read for nsegs 2\nError in creation of string object\n"
                        "Error for gco id 0 - string entity\n");
}

TEST_F(ReaderGeometry, PcurveAndPsurfaceKnots)
{
    Read_Block read;
    // A NURBS curve of degree 3 with 5 points reads 5 + 3 - 1 = 7 knots, then its tail.
    std::string points;
    for (int i = 0; i < 5; ++i) points += std::to_string(i) + ",0,0,1,";
    ASSERT_EQ(
        read_one(GCO_PCURVE, "1,110,3,5," + points + "0,0,0,1,2,2,2,0,0,0,1,0,2,1,0,0,126,1", read),
        2)
        << progress();
    const GCO_Pcurve* c = read.record<GCO_Pcurve>(0);
    EXPECT_EQ(c->knots[3], 1.0);
    EXPECT_EQ(c->knots[6], 2.0);
    EXPECT_EQ(c->trim, 1);
    EXPECT_EQ(c->extents[1], 2.0);
    EXPECT_EQ(c->iges_type, 126);
    // A psurface of degrees 2 and 3, 4 columns by 5 rows: 5 U knots, then 7 V knots.
    std::string net;
    for (int i = 0; i < 20; ++i) net += std::to_string(i) + ",0,0,1,";
    std::string knots = "10,11,12,13,14,20,21,22,23,24,25,26";
    ASSERT_EQ(
        read_one(GCO_PSURFACE, "1,110,2,3,4,5,0.5," + net + knots + ",0,0,0,1,1,0,0,0,0,1", read),
        2)
        << progress();
    const GCO_Psurface* s = read.record<GCO_Psurface>(0);
    EXPECT_EQ(s->uknots[4], 14.0);
    EXPECT_EQ(s->vknots[0], 20.0);
    EXPECT_EQ(s->vknots[6], 26.0);
    EXPECT_EQ(s->rows[4][3 * 4], 19.0);
    EXPECT_EQ(s->aux_value, 0.5);
    const std::vector<std::pair<int, std::string>> refused = {
        {GCO_PCURVE, "1,113,1,1,0,0,0,1"},   // no kind of pcurve
        {GCO_PCURVE, "1,115,1,0"},           // no points
        {GCO_PSURFACE, "1,115,1,1,0,2,0.5"}, // no columns
    };
    for (const auto& [type, body] : refused) {
        SCOPED_TRACE(body);
        std::string messages;
        EXPECT_EQ(read_one(type, body, read, &messages), -1);
        EXPECT_EQ(messages.rfind(std::string("Error in creation of ") + gco_entity_type_name(type) +
                                     " object\n",
                                 0),
                  0u);
    }
}

// No record holds an infinity or a NaN, and knots never go down: a coordinate, a weight or a knot
// that is not finite, or knots out of order, fail the entity with its record's message.
TEST_F(ReaderGeometry, NonFiniteValuesAndKnotsOutOfOrderAreRefused)
{
    auto pcurve = [](const std::string& pole, const std::string& knots) {
        std::string points = pole + ",";
        for (int i = 1; i < 5; ++i) points += std::to_string(i) + ",0,0,1,";
        return "1,110,3,5," + points + knots + ",0,0,0,1,0,2,1,0,0,126,1";
    };
    std::string net;
    for (int i = 0; i < 20; ++i) net += std::to_string(i) + ",0,0,1,";
    auto psurface = [&](const std::string& knots) {
        return "1,110,2,3,4,5,0.5," + net + knots + ",0,0,0,1,1,0,0,0,0,1";
    };
    const std::string ordered = "0,0,0,1,2,2,2";
    struct Case {
        int type;
        std::string body;
    };
    const Case cases[] = {
        {GCO_POINT, "1,nan,0,0"},
        {GCO_POINT, "1,0,inf,0"},
        {GCO_POINT, "1,0,0,-inf"},
        {GCO_POINT, "1,0,0,1e999"},
        {GCO_PCURVE, pcurve("nan,0,0,1", ordered)},                      // a pole
        {GCO_PCURVE, pcurve("0,0,0,nan", ordered)},                      // a weight
        {GCO_PCURVE, pcurve("0,0,0,1", "0,0,0,1,nan,2,2")},              // a knot
        {GCO_PCURVE, pcurve("0,0,0,1", "0,0,0,1,0,1,2")},                // knots going down
        {GCO_PSURFACE, psurface("10,11,12,11,14,20,21,22,23,24,25,26")}, // U knots down
        {GCO_PSURFACE, psurface("10,11,12,13,14,20,21,22,23,24,26,25")}, // V knots down
    };
    Read_Block read;
    ASSERT_EQ(read_one(GCO_PCURVE, pcurve("0,0,0,1", ordered), read), 2) << progress();
    ASSERT_EQ(read_one(GCO_PSURFACE, psurface("10,11,12,13,14,20,21,22,23,24,25,26"), read), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string messages;
        EXPECT_EQ(read_one(c.type, c.body, read, &messages), -1);
        const std::string name = gco_entity_type_name(c.type);
        EXPECT_EQ(messages, "Error in creation of " + name + " object\nError for gco id 0 - " +
                                name + " entity\n");
    }
    // The binary form: the 8 bytes of a NaN are no coordinate either.
    const std::string point = binary_frame(0, GCO_POINT) + be32(1) + be64(1.0) + be64(2.0);
    for (double z : {3.0, std::nan(""), -HUGE_VAL}) {
        SCOPED_TRACE(z);
        EXPECT_EQ(read_bytes(binary_header(1) + point + be64(z), read), std::isfinite(z) ? 1 : -1);
    }
}

TEST_F(ReaderGeometry, GeneratorsOfSweptSurfaces)
{
    Read_Block read;
    // A surface of revolution: its axis string, its angles, a generator holding a point.
    ASSERT_EQ(read_one(GCO_SREVOLUTION, "1,1,1,2,0,0,0,0,0,1,0.5,1.5,1,1,1,4,5,6", read), 2);
    const GCO_Srev* s = read.record<GCO_Srev>(0);
    EXPECT_EQ(s->end_angle, 1.5);
    ASSERT_EQ(s->generator->curve_type, GCO_POINT);
    EXPECT_EQ(static_cast<const GCO_Point*>(s->generator->curve)->z, 6.0);
    std::string messages;
    EXPECT_EQ(read_one(GCO_SREVOLUTION, "1,1,1,2,0,0,0,0,0,1,0.5,1.5,1,5,1,4,5,6", read, &messages),
              -1);
    EXPECT_EQ(messages, "Error in creation of generator object\n"
                        "Error in creation of srevolution object\n"
                        "Error for gco id 0 - srevolution entity\n");
}

TEST_F(ReaderGeometry, FacesEdgesAndVertices)
{
    Read_Block read;
    // Two domains of 2 and 1 edges, without edge curves.
    ASSERT_EQ(read_one(GCO_FACE, "1,1,0,2,2,1,1,-1,1,1,-1,1,0,-1", read), 2) << progress();
    const GCO_Face* f = read.record<GCO_Face>(0);
    EXPECT_EQ(f->nedges[1], 1);
    EXPECT_EQ(f->edgeptr[1], -1);
    EXPECT_EQ(f->direction[1], -1);
    EXPECT_EQ(f->edgecurve[0], nullptr);
    EXPECT_EQ(f->dirn, -1);
    // No domain: the flag and dirn alone; the store's one empty entry.
    ASSERT_EQ(read_one(GCO_FACE, "1,1,0,0,0,1", read), 2);
    f = read.record<GCO_Face>(0);
    EXPECT_EQ(f->ndom, 0);
    EXPECT_EQ(f->nedges[0], 0);
    EXPECT_EQ(f->direction[0], 1);
    // One entry with its edge curve, a B-spline whose knots the store gives it.
    ASSERT_EQ(read_one(GCO_FACE, "1,1,0,1,1,1,1,1,1,115,1,2,0,0,0,1,1,1,0,1,1", read), 2)
        << progress();
    f = read.record<GCO_Face>(0);
    ASSERT_NE(f->edgecurve[0], nullptr);
    EXPECT_EQ(f->edgecurve[0]->npoints, 2);
    EXPECT_NE(f->edgecurve[0]->knots, nullptr);
    // An edge: its four trailing ints never reach the record; a second face beyond its count
    // names none.
    ASSERT_EQ(read_one(GCO_EDGE, "1,1,1,1,1,0,1,9,9,9,9", read), 2);
    const GCO_Edge* e = read.record<GCO_Edge>(0);
    EXPECT_EQ(e->faceid[1], -1);
    EXPECT_EQ(e->catia_edge[0], 0);
    EXPECT_EQ(e->catia_curve[1], 0);
    ASSERT_EQ(read_one(GCO_VERTEX, "1,0,0,0,1,0", read), 2);
    EXPECT_EQ(read.record<GCO_Vertex>(0)->ncurves, 0);
    for (const auto& [type, body] : std::vector<std::pair<int, std::string>>{
             {GCO_EDGE, "1,1,3,1,1,0,1,0,0,0,0"}, // three faces overrun the two face ids
             {GCO_EDGE, "1,1,-1,1,1,0,1,0,0,0,0"},
             {GCO_FACE, "1,1,0,-1,0,1"},    // a negative domain count
             {GCO_FACE, "1,1,0,1,-1,0,1"},  // a negative edge count
             {GCO_VERTEX, "1,0,0,0,1,-2"},  // a negative edge count
             {GCO_VERTEX, "1,0,0,0,1,2,1"}, // an edge list cut short
         }) {
        SCOPED_TRACE(body);
        EXPECT_EQ(read_one(type, body, read), -1);
    }
}

TEST_F(ReaderGeometry, BodiesOfASlotWithoutRecord)
{
    struct Case {
        int type;
        const char* body;
    };
    const std::vector<Case> cases = {
        {GCO_BREP, "666999666,0,0"}, // no shells
        {GCO_BREP, "666999666,1,-2"},
        {GCO_DITTO, "3,-1"}, // the writer's mark of a missing ditto
        {GCO_DETAIL, "3,-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read_Block read;
        ASSERT_EQ(read_one(c.type, c.body, read), 2);
        EXPECT_EQ(read.slot(0).entity, nullptr);
        EXPECT_EQ(read.slot(0).header->entity_type, c.type);
    }
    // A detail of no member is a record without members.
    Read_Block read;
    ASSERT_EQ(read_one(GCO_DETAIL, "3,0", read), 2);
    EXPECT_EQ(read.record<GCO_Detail>(0)->num_ents, 0);
    std::string messages;
    EXPECT_EQ(read_one(GCO_BREP, "666999666,0,1,-1", read, &messages), -1);
    EXPECT_EQ(messages, "Error in creation of brep object\nError for gco id 0 - brep entity\n");
}

} // namespace
