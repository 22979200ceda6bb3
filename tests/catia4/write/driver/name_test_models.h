// Assemblies built in code for the tests of the detail file names and the structure file:
// details with TAG and MPARTNAME, dittos of them, and the name settings of the run put back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/structure_records.h"
#include "runtime/settings.h"
#include "tests/catia4/write/driver/driver_test_support.h"

namespace name_test {

constexpr double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

class Assembly_Block : public driver_test::Store_Block {
public:
    // A detail of the members, named by its TAG when one is given.
    int detail(const char* tag, std::vector<int32_t> members = {}, char usage = 'n')
    {
        const int id =
            add(GCO_DETAIL,
                create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data()),
                usage);
        if (tag != nullptr) {
            EXPECT_EQ(add_tag_attribute(block.gco_data, id, tag), 0);
        }
        return id;
    }
    void mpartname(int id, const char* text)
    {
        EXPECT_EQ(add_named_text_attribute(block.gco_data, id, MPARTNAME_ATTRIBUTE_CODE,
                                           "MPARTNAME", text),
                  0);
    }
    // A ditto of the detail: rotation rows then translation.
    int ditto(int detail_id, const double (&place)[12] = IDENTITY, char usage = 'n')
    {
        return add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_id, 1.0, place), usage);
    }
    // Members of a detail are held by it, not top-level.
    int member_point() { return point(0, 0, 0, GCO_USAGE_USED); }
    // Detail members are given when the detail is made; this one sets them afterwards.
    void set_members(int detail_id, std::vector<int32_t> members)
    {
        auto* d = static_cast<GCO_Detail*>(block.gco_data[detail_id].entity);
        std::free(d->ents);
        d->num_ents = static_cast<int32_t>(members.size());
        d->ents = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (members.size() + 1)));
        for (size_t i = 0; i < members.size(); ++i) d->ents[i] = members[i];
    }
};

// The variables of the names, unset, and read again as the write's start reads them.
inline void clear_name_environment()
{
    for (const char* v :
         {"KW_CATIA_PREFIX", "KW_CATIA_REPCHAR", "KW_CATIA_OUTCHARS", "CADDS_REP_CHAR"})
        unsetenv(v);
    apply_catia_write_environment();
}

inline void set_name_variable(const char* name, const char* value)
{
    setenv(name, value, 1);
    apply_catia_write_environment();
}

class NameTest : public driver_test::DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        clear_name_environment();
        run_status.write_status = RUN_STATUS_OK;
    }
    void TearDown() override
    {
        clear_name_environment();
        run_status.write_status = RUN_STATUS_OK;
        DriverTest::TearDown();
    }
    // What the progress file received during f.
    template <class F>
    std::string logged(F f)
    {
        std::fflush(log);
        const size_t before = quillon_test::read_from_start(log).size();
        f();
        std::fflush(log);
        return quillon_test::read_from_start(log).substr(before);
    }
};

} // namespace name_test
