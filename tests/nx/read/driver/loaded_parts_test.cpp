// The structure walk's parts handed to the data package's copy: in the walk's order, with their
// detail ids and no occurrence, taken back whole (and listed while debugging).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/driver/loaded_parts.h"
#include "runtime/data_package.h"
#include "runtime/progress.h"
#include "tests/nx/read/driver/read_driver_fixture.h"

namespace {

class LoadedParts : public read_driver_test::Read_Driver_Test {
protected:
    void TearDown() override
    {
        free_loaded_parts();
        progress_log.debug_on = 0;
        Read_Driver_Test::TearDown();
    }
    static void walked(const std::string& name, int detail_id)
    {
        Struct_Read_Part p;
        p.part_name = name;
        p.gco_detail_id = detail_id;
        nx_reader_state.struct_read_parts.push_back(p);
    }
    static std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        for (const Loaded_Part* p = loaded_part_list; p != nullptr; p = p->next)
            out.push_back(std::string(p->path) + " " + std::to_string(p->detail_id) + " " +
                          std::to_string(p->occurrence_tag));
        return out;
    }
};

TEST_F(LoadedParts, TheWalksPartsInItsOrderThenTakenBack)
{
    walked("/parts/asm.prt", 4);
    walked("/parts/wheel.prt", -2); // a part without members keeps its -2
    ASSERT_EQ(publish_loaded_parts(), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"/parts/asm.prt 4 0", "/parts/wheel.prt -2 0"}));
    // Published again: the old list goes first, nothing is listed twice.
    ASSERT_EQ(publish_loaded_parts(), 0);
    EXPECT_EQ(listed().size(), 2u);
    progress_log.debug_on = 1;
    const std::string log = messages([] { free_loaded_parts(); });
    EXPECT_EQ(loaded_part_list, nullptr);
    EXPECT_TRUE(read_driver_test::has(log, "INFO : Part name  '/parts/asm.prt', detail id = 4,\n"))
        << log;
    EXPECT_TRUE(read_driver_test::has(log, "INFO : Part name  '/parts/wheel.prt', detail id = -2,\n"))
        << log;
}

TEST_F(LoadedParts, AWalkOfNoPartsPublishesAnEmptyList)
{
    ASSERT_EQ(publish_loaded_parts(), 0);
    EXPECT_EQ(loaded_part_list, nullptr);
    const std::string log = messages([] { free_loaded_parts(); });
    EXPECT_EQ(log.find("INFO : Part name"), std::string::npos);
}

} // namespace
