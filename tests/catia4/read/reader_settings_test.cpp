// The reader's environment switches: read once by the settings pass.
#include "catia4/read/model/index_entries.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_read_test_support.h"

// Two tests pin how environment variables reach the global catia4_read_environment: a settings
// pass copies presence into its flags, and the readers consult the flags. The first sets and
// unsets four variables around two passes. The second flips full_dra by hand and watches word 5 of
// an Index entry decode differently.
TEST_F(Catia4ReadTest, EnvironmentSwitchesAreReadOnceBySettingsPass)
{
    struct Case {
        const char* variable;
        bool Catia4_Read_Environment::*field;
    };
    const Case cases[] = {
        {"KW_QOV_FULL_DRA", &Catia4_Read_Environment::full_dra},
        {"KW_ALLOW_CATIA_POL_ENT", &Catia4_Read_Environment::allow_polyhedral},
        {"KW_CATIA4_CATIA5_FACES", &Catia4_Read_Environment::catia5_faces},
        {"KW_CATIA5_CATIA4", &Catia4_Read_Environment::catia5_colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        setenv(c.variable, "", 1); // set means present, whatever the value
        apply_settings_environment();
        EXPECT_TRUE(catia4_read_environment.*c.field);
        unsetenv(c.variable);
        EXPECT_TRUE(catia4_read_environment.*c.field); // until the next pass
        apply_settings_environment();
        EXPECT_FALSE(catia4_read_environment.*c.field);
    }
}

TEST_F(Catia4ReadTest, WordFiveRuleFollowsTheSwitchNotTheEnvironment)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t n = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    const uint32_t p = catia4_entry_of(b, n);
    // Pointers are 1-based in units of 8 bytes, so (p - 1) * 8 is the entry's byte offset and 20
    // more is word 5; its top byte now holds 01 above the element number.
    put_be32(b.index, (p - 1) * 8 + 20, 0x01000000u | n);
    ASSERT_EQ(load_single(b), 0);
    const int w = static_cast<int>(2 * p - 2);
    setenv("KW_QOV_FULL_DRA", "1", 1);
    uint32_t id = 0;
    ASSERT_TRUE(entry_catia_id_v4(w, &id));
    EXPECT_EQ(id, 0x01000000u | n); // the variable was not read by a settings pass
    unsetenv("KW_QOV_FULL_DRA");
    catia4_read_environment.full_dra = true;
    ASSERT_TRUE(entry_catia_id_v4(w, &id));
    EXPECT_EQ(id, n);
    EXPECT_EQ(get_index_link_v4(w, 5), static_cast<int>(2 * n - 2));
    // With the flag on the top byte is dropped, 0x7F000005 giving 5.
    EXPECT_EQ(catia_id_of_word5_v4(0x7F000005u), 5u);
    catia4_read_environment.full_dra = false;
    EXPECT_EQ(catia_id_of_word5_v4(0x7F000005u), 0x7F000005u);
    EXPECT_EQ(get_index_link_v4(w, 5), -1); // beyond the Data free pointer
}
