// The sketch write wrapper: the sketch made on its entity's layer by the sketch writer, whose
// status it gives.
#include "nx/write/driver/write_wrappers.h"
#include "tests/nx/write/features/sketch_test_support.h"

namespace {

using sketch_test::has;

class SketchWrapper : public sketch_test::Sketch_Test {
protected:
    static int layer_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.layer;
    }
};

TEST_F(SketchWrapper, SketchLayerIsTheWorkLayerAndTheWritersStatusIsGiven)
{
    const int a = add_line(0, 0, 0, 10, 0, 0);
    const int sk = add_sketch({{a}, {}, {}, {}, {}}, "WRAPPED");
    slot(sk).header->layer_number = 12;
    std::string text = messages([&] { EXPECT_EQ(wr_sketch_entity_ug(slots(), count(), sk), 0); });
    const tag_t sketch = sketch_named("WRAPPED");
    ASSERT_NE(sketch, NULL_TAG) << text;
    EXPECT_EQ(layer_of(sketch), 12);
    // A second sketch of the name fails, and the wrapper says so.
    const int twin = add_sketch({{a}, {}, {}, {}, {}}, "WRAPPED");
    slot(twin).header->layer_number = 3;
    text = messages([&] { EXPECT_EQ(wr_sketch_entity_ug(slots(), count(), twin), -1); });
    EXPECT_TRUE(has(text, "already in use")) << text;
}

} // namespace
