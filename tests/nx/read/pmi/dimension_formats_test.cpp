// A dimension's appearance and value formats from its drafting preferences: the dual method and
// tolerance type tables, the units (metres and feet and inches stored with a warning), the
// fallbacks of values out of range, and a failed preference query taking the fixed defaults
// rather than what the dimension read before left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gco/store/drafting_records.h"
#include "nx/read/pmi/dimension_formats.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Preferences are written onto one PMI dimension, dr_ug_dim2_appearance reads them into the
// appearance of a styled record, and the tests compare its fields and the warnings written. SetUp
// keeps a base set in p_; read() copies it, changes the named entries, stores the copy on the
// dimension and reads again. So changes of one read do not reach the next, while the record is
// reused and holds what the last read left. The accessors a(), first() and dual() look straight
// into that record and must follow a read.
struct Prefs {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "R", d[NX_DRF_SYMBOL_BUFSIZE] = "D";
};

class Dimension_Formats : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // The arrays begin as zeros, and a zero draws warnings of its own (as for the dual method
        // and the tolerance type), so the base set starts from NX's preferences.
        ASSERT_EQ(UF_DRF_ask_preferences(p_.mpi, p_.mpr, p_.r, p_.d), 0);
        // Sound values throughout, so that a case warns only of its own.
        p_.mpi[14] = 1, p_.mpi[21] = 1, p_.mpi[16] = 1, p_.mpi[6] = 1, p_.mpi[13] = 1;
        // Inches for the dual value against millimetres for the first (entry 13 = 1): a format
        // that took the other one's unit would show.
        p_.mpi[20] = 3, p_.mpi[19] = 1;
        ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &dim_), 0);
        // The styled form is asked for because the accessors dereference the appearance and its
        // first value without a check.
        record_ = create_dimension2(GCO_DIM2_BLANK_STYLED);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }
    // The appearance read with the entries changed; the messages written.
    std::string read(std::initializer_list<std::pair<int, int>> entries)
    {
        // A copy for this call, so p_ stays the sound base: read({{20, 1}}) after read({{13, 3}})
        // has entry 13 back at 1.
        Prefs p = p_;
        for (const auto& [at, value] : entries) p.mpi[at] = value;
        // EXPECT and not ASSERT: gtest's fatal assertions return without a value and do not
        // compile in a method that returns a string.
        EXPECT_EQ(UF_DRF_set_object_preferences(dim_, p.mpi, p.mpr, p.r, p.d), 0);
        return messages([&] { EXPECT_EQ(dr_ug_dim2_appearance(dim_, record_->appearance), 0); });
    }
    const GCO_Dim2_Appearance& a() const { return *record_->appearance; }
    const GCO_Dim2_Value_Format& first() const { return *record_->appearance->first_value; }
    const GCO_Dim2_Value_Format& dual() const { return *record_->appearance->dual_value; }

    Prefs p_;
    tag_t dim_ = NULL_TAG;
    GCO_Dimension2* record_ = nullptr;
};

TEST_F(Dimension_Formats, TheAppearanceIsAnsiSingleValueWithBothFormats)
{
    // Six different numbers for the six precision and denominator entries (2, 3, 8 for the first
    // value, 1, 4, 16 for the dual), so two entries exchanged by the reader cannot pass.
    const std::string log = read({{3, 2}, {4, 3}, {5, 8}, {22, 1}, {23, 4}, {24, 16}, {90, 1}});
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    EXPECT_EQ(a().standard, 2);
    EXPECT_EQ(a().presentation_type, 0);
    EXPECT_EQ(a().folded, 0);
    EXPECT_EQ(a().text_pos, 0);
    // Fatal, since dual() dereferences this pointer in the checks below.
    ASSERT_NE(a().dual_value, nullptr);
    EXPECT_EQ(first().value_show, 1);
    EXPECT_EQ(first().linear_precision, 2);
    EXPECT_EQ(first().toler_precision, 3);
    EXPECT_EQ(first().fraction_denominator, 8);
    EXPECT_EQ(dual().linear_precision, 1);
    EXPECT_EQ(dual().toler_precision, 4);
    EXPECT_EQ(dual().fraction_denominator, 16);
    EXPECT_EQ(first().suppress_trailing_zeros, 'y');
    EXPECT_STREQ(first().units, "MM");
    EXPECT_STREQ(dual().units, "IN");
    EXPECT_EQ(first().tolerance_show, 'n');
    EXPECT_EQ(first().tolerance_type, 0);
}

// The dual method (integer preference 19): display and position.
TEST_F(Dimension_Formats, DualMethodTable)
{
    // Methods 2 and 3 cross over: 2 gives position 3 and 3 gives position 2. Method 5 is a valid
    // "none" with 0 / 0 and no warning; 0 and 6 give the same pair but warn.
    const struct {
        int method, display, position;
        bool warns;
    } cases[] = {{1, 2, 1, false}, {2, 2, 3, false}, {3, 2, 2, false}, {4, 2, 4, false},
                 {5, 0, 0, false}, {0, 0, 0, true},  {6, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const std::string log = read({{19, c.method}});
        // The record still holds the case before: method 5 follows 4, so a field left unwritten
        // would read 2 / 4 here and not 0 / 0.
        EXPECT_EQ(a().dual_mode_display, c.display);
        EXPECT_EQ(a().dual_mode_position, c.position);
        EXPECT_EQ(
            has(log, "Warning Unexpected value " + std::to_string(c.method) + " for Dual Method\n"),
            c.warns)
            << log;
    }
}

// The tolerance type (integer preference 6) into show and ZID type, both formats alike.
TEST_F(Dimension_Formats, ToleranceTypeTable)
{
    // Not a plain shift: types 4 to 9 go one up (4 to 5, 9 to 10), while 10 and 11 fill the gaps
    // at 2 and 4. Type 12 and 0 end as type 1 does, 'n' and 0, but with a warning.
    const struct {
        int nx_type;
        char show;
        int type;
    } cases[] = {{1, 'n', 0},  {2, 'y', 1},  {3, 'y', 3}, {4, 'y', 5},  {5, 'y', 6},
                 {6, 'y', 7},  {7, 'y', 8},  {8, 'y', 9}, {9, 'y', 10}, {10, 'y', 2},
                 {11, 'y', 4}, {12, 'n', 0}, {0, 'n', 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nx_type);
        const std::string log = read({{6, c.nx_type}});
        EXPECT_EQ(first().tolerance_show, c.show);
        EXPECT_EQ(first().tolerance_type, c.type);
        EXPECT_EQ(dual().tolerance_type, c.type);
        const bool warns = c.nx_type < 1 || c.nx_type > 11;
        // Compared with the flag rather than only expected, so a warning for a type from 1 to 11
        // fails as well.
        EXPECT_EQ(has(log, "Warning Unexpected value " + std::to_string(c.nx_type) +
                               " for Tolerance Type\n"),
                  warns)
            << log;
    }
}

// Linear units of the first (13) and dual (20) value.
TEST_F(Dimension_Formats, UnitsTable)
{
    // Just two units can be stored: metres fall to MM, both feet and inches forms to IN, and an
    // unknown 9 to MM. A null warning means that the log may hold no warning at all.
    const struct {
        int units;
        const char* stored;
        const char* warning;
    } cases[] = {
        {1, "MM", nullptr},
        {2, "MM", "Warning Cannot cope with linear units - metres yet\n"},
        {3, "IN", nullptr},
        {4, "IN", "Warning Cannot cope with linear units - Architect ft/in yet\n"},
        {5, "IN", "Warning Cannot cope with linear units - Engineeer ft/in yet\n"},
        {9, "MM", "Warning Unexpected value 9 for linear units\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        std::string log = read({{13, c.units}});
        EXPECT_STREQ(first().units, c.stored);
        if (c.warning != nullptr)
            EXPECT_TRUE(has(log, c.warning)) << log;
        else
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
        log = read({{20, c.units}});
        EXPECT_STREQ(dual().units, c.stored);
        // This read began from the base set again, so the first value is back in millimetres
        // whatever the dual unit is.
        EXPECT_STREQ(first().units, "MM");
    }
}

TEST_F(Dimension_Formats, OtherEntriesAndTheirFallbacks)
{
    // One predicate a case lets a single table check fields of different types. Entry 12 shows a
    // silent fallback: 1 and 3 are kept, 7 becomes 2 without a warning, whereas 7 in entry 14 is
    // stored as 1 with one.
    const struct {
        int entry, value;
        const char* warning;
        std::function<bool(const GCO_Dim2_Value_Format&)> holds;
    } cases[] = {
        {14, 3, nullptr, [](const auto& f) { return f.value_show == 3; }},
        {14, 7, "Warning Invalid value 7 for Decimal/Fraction  - stored as decimal\n",
         [](const auto& f) { return f.value_show == 1; }},
        {15, 2, nullptr, [](const auto& f) { return f.angular_precision == 'd'; }},
        {15, 3, nullptr, [](const auto& f) { return f.angular_precision == 'm'; }},
        {15, 4, nullptr, [](const auto& f) { return f.angular_precision == 's'; }},
        {15, 1, nullptr, [](const auto& f) { return f.angular_precision == 'l'; }},
        {16, 2, nullptr, [](const auto& f) { return f.decimal_separator == ','; }},
        {16, 5, "Warning Unexpected value 5 for decimal_separator - set to .\n",
         [](const auto& f) { return f.decimal_separator == '.'; }},
        {90, 0, nullptr, [](const auto& f) { return f.suppress_trailing_zeros == 'n'; }},
        {12, 1, nullptr, [](const auto& f) { return f.tolerance_site == 1; }},
        {12, 3, nullptr, [](const auto& f) { return f.tolerance_site == 3; }},
        {12, 7, nullptr, [](const auto& f) { return f.tolerance_site == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " = " + std::to_string(c.value));
        const std::string log = read({{c.entry, c.value}});
        EXPECT_TRUE(c.holds(first()));
        if (c.warning != nullptr)
            EXPECT_TRUE(has(log, c.warning)) << log;
        else
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    }
    // The dual value shows by its own entry (21).
    read({{21, 2}});
    // Entry 14 is still 1 from SetUp, so 2 and 1 side by side show that the two values do not
    // share an entry.
    EXPECT_EQ(dual().value_show, 2);
    EXPECT_EQ(first().value_show, 1);
}

// A failed query reads the fixed defaults, not the preferences of the dimension read before.
TEST_F(Dimension_Formats, AFailedPreferenceQueryTakesTheDefaultsNotTheLastDimensions)
{
    // Each entry is set away from what the defaults give (tolerance type 5, precision 5, inches,
    // dual display 2), so anything left over would be seen below.
    read({{6, 4}, {3, 5}, {13, 3}, {19, 2}});
    EXPECT_EQ(first().tolerance_type, 5);
    // Set only after the first read, so that the query that fails is the second one.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1"), 0);
    const std::string log =
        messages([&] { EXPECT_EQ(dr_ug_dim2_appearance(dim_, record_->appearance), 0); });
    EXPECT_TRUE(has(log, "ERROR : Failure to ask object_preferences - ")) << log;
    // Every entry the formats read is 0 among the defaults.
    EXPECT_EQ(first().tolerance_show, 'n');
    EXPECT_EQ(first().tolerance_type, 0);
    EXPECT_EQ(first().linear_precision, 0);
    // A unit of 0 is not in the units table and falls to MM, where the read before had left IN.
    EXPECT_STREQ(first().units, "MM");
    EXPECT_EQ(a().dual_mode_display, 0);
    EXPECT_TRUE(has(log, "Warning Unexpected value 0 for Dual Method\n")) << log;
    EXPECT_EQ(dr_ug_dim2_appearance(dim_, nullptr), -1);
}

} // namespace
