// The gco id of an object a sketch dimension or constraint names: the sketch's geometry list, a
// slot already holding it, a face read now into a block with room (the block's capacity, not the
// slots in use), and what is refused: bodies, other types, a failed query, a full block.
#include <gtest/gtest.h>

#include <string>

#include "tests/nx/read/sketches/sketch_entity_fixture.h"

namespace sketch_entity_test {
namespace {

class Sketch_Geometry_Id_Reading : public Sketch_Entity_Test {
protected:
    int id_of(tag_t object, std::string* text = nullptr, int room = -1)
    {
        int id = -9;
        const std::string written = messages([&] {
            id = get_sketch_geometry_gco_id(m_.slots(), room < 0 ? capacity() : room,
                                            &m_.block.num_ents, object, geometry());
        });
        if (text != nullptr) *text = written;
        return id;
    }
};

TEST_F(Sketch_Geometry_Id_Reading, TheListThenASlotHoldingTheObjectWithItsType)
{
    EXPECT_EQ(id_of(b_), ids_[1]);
    // Not taken in the list: the slot with its tag and type.
    ids_[2] = -1;
    EXPECT_EQ(id_of(c_), 3);
    // A slot of another type with the tag does not hold it.
    m_.slot(3).header->entity_type = GCO_STRING;
    const int holder = m_.add(GCO_CONIC, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(c_));
    EXPECT_EQ(id_of(c_), holder);
    EXPECT_EQ(next(), holder + 1) << "nothing read";
}

TEST_F(Sketch_Geometry_Id_Reading, ACurveNotYetReadIsReadAsSketchGeometryAndFoundAfter)
{
    const tag_t other = line(0, 20, 0, 5, 20, 0);
    const int before = next();
    std::string text;
    const int id = id_of(other, &text);
    ASSERT_EQ(id, before) << text;
    EXPECT_EQ(next(), before + 1);
    const GCO_Data& s = m_.slot(id);
    EXPECT_EQ(s.header->entity_type, GCO_STRING);
    EXPECT_EQ(s.header->layer_number, 0);
    EXPECT_EQ(s.header->usage, 'g');
    EXPECT_EQ(s.he_id, static_cast<int>(other));
    EXPECT_NE(s.entity, nullptr);
    EXPECT_EQ(id_of(other), id);
    EXPECT_EQ(next(), before + 1);
    EXPECT_EQ(id_of(line(0, 30, 0, 5, 30, 0), &text, next()), -1) << "a full block reads none";
    EXPECT_EQ(next(), before + 1);
}

TEST_F(Sketch_Geometry_Id_Reading, AFaceIsReadIntoTheRoomOfTheBlockAndFoundAfter)
{
    const int before = next();
    std::string text;
    const int id = id_of(faces_[0], &text);
    ASSERT_GE(id, before) << text;
    ASSERT_LT(id, next());
    const GCO_Data& s = m_.slot(id);
    EXPECT_EQ(s.header->entity_type, GCO_FACE);
    EXPECT_EQ(s.header->layer_number, 0);
    EXPECT_EQ(s.header->usage, 'g');
    EXPECT_EQ(s.he_id, static_cast<int>(faces_[0]));
    EXPECT_EQ(run_status.read_status, 0) << text;
    const int after = next();
    EXPECT_EQ(id_of(faces_[0]), id);
    EXPECT_EQ(next(), after);
}

TEST_F(Sketch_Geometry_Id_Reading, BodiesOtherTypesFailedQueriesAndAFullBlockGiveMinusOne)
{
    std::string text;
    EXPECT_EQ(id_of(body_, &text), -1);
    EXPECT_TRUE(has(text, "WARNING : Associative object is a body - cannot process \n")) << text;
    EXPECT_EQ(id_of(sketch_, &text), -1);
    EXPECT_TRUE(has(text, "WARNING : Associative object is of type " +
                              std::to_string(UF_sketch_type) + " - cannot process \n"))
        << text;
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947004@1"), 0);
    EXPECT_EQ(id_of(b_, &text), -1);
    EXPECT_TRUE(has(text, "Failure to ask object type")) << text;
    nx_clear_faults();
    const int before = next();
    EXPECT_EQ(id_of(faces_[1], &text, before), -1) << "a full block reads no face";
    EXPECT_EQ(next(), before);
    EXPECT_EQ(m_.slot(before).header, nullptr);
}

} // namespace
} // namespace sketch_entity_test
