// The appearance readers' tables dropped with the model's: their routine is handed in when the
// program starts, called by every drop of the model tables, and missed by none without one.
#include <gtest/gtest.h>

#include "catia4/read/model/reader_state.h"

namespace {

int drops = 0;

void counting_drop()
{
    ++drops;
}

} // namespace

TEST(AppearanceTablesDrop, CalledWithEveryDropOfTheModelTables)
{
    const Model_Tables_Drop_V4 appearance = set_appearance_tables_drop_v4(counting_drop);
    EXPECT_NE(appearance, nullptr); // handed in before main
    drops = 0;
    drop_model_tables_v4();
    drop_model_tables_v4();
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(set_appearance_tables_drop_v4(nullptr), &counting_drop);
    drop_model_tables_v4(); // the model's own tables still go
    EXPECT_EQ(drops, 2);
    set_appearance_tables_drop_v4(appearance);
}
