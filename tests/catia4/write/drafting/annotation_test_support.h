// Fixture of the annotation writers' tests (texts, dimensions, symbols): an
// open model with one view made current, the text state cleared, and a
// block for the annotations.
#pragma once

#include "catia4/write/drafting/text_records.h"
#include "tests/catia4/write/drafting/dimension_fixture.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace drafting_test {

class AnnotationTest : public DraftingTest {
protected:
    Block block;
    Made view;

    void SetUp() override
    {
        DraftingTest::SetUp();
        reset_text_state_catia();
        open();
        view = new_view();
        catia_output_model.current_view_number = view.plane;
    }
    void TearDown() override
    {
        reset_text_state_catia();
        units_factor = 1.0;
        DraftingTest::TearDown();
    }
    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(block.slots()[id].entity); }
};

} // namespace drafting_test
