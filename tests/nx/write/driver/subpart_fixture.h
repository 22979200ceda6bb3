// The sub-part writer's tests: a stand-in session and scratch folder (the writer fixture), the
// top part "<scratch>/engine", an empty sub-part list and search path, and builders of details
// and dittos.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/driver/subpart_names.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/reports/nx_write_reports.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace subpart_test {

using writer_test::has;

// Twelve numbers hold a placement: three matrix rows, each the image of one axis, then the offset.
constexpr double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// Negates x only, so the determinant is -1 and the placement mirrors.
constexpr double MIRROR_X[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Values inherited from the shell would change the search path and block growth, so they are
// removed before and after each test.
inline void clear_search_variables()
{
    for (const char* v : {"KW_UG_SEARCH_PATH", "KW_SEARCH_PATH", "VOZ_PATH", "KWL_ALLOC_FACTOR"})
        unsetenv(v);
}

// The node list, the search path and the run record are globals that outlive a test. Both SetUp
// and TearDown therefore empty the list and forget the path, whatever an earlier test left.
class Subpart_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        clear_search_variables();
        Writer_Test::SetUp();
        subpart_nodes.clear();
        forget_subpart_search_path();
        // Set after the base set-up, which provides the scratch folder that path() refers to.
        nx_write_run.top_part_name = path("engine");
    }
    void TearDown() override
    {
        subpart_nodes.clear();
        forget_subpart_search_path();
        clear_search_variables();
        Writer_Test::TearDown();
    }

    // A member slot: usage 'g', as a detail's members arrive.
    int member(int type, void* record)
    {
        const int id = add(type, record);
        slot(id).header->usage = GCO_USAGE_GENERATOR;
        return id;
    }
    int point_member(double x, double y, double z)
    {
        return member(GCO_POINT, create_point(GCO_POINT_XYZ, x, y, z));
    }
    // Takes slot ids in order; an empty list makes a detail with count 0. The detail is itself a
    // generator, and a null tag adds no tag attribute.
    int detail(const std::vector<int>& members, const char* tag = nullptr)
    {
        const int id =
            add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()),
                                          members.data()));
        slot(id).header->usage = GCO_USAGE_GENERATOR;
        if (tag != nullptr) {
            EXPECT_EQ(add_tag_attribute(slots(), id, tag), 0);
        }
        return id;
    }
    void text(int id, int code, const char* value)
    {
        ASSERT_EQ(add_named_text_attribute(slots(), id, code, "NAME", value), 0);
    }
    // The defaults give an unscaled, unmoved ditto at top level. Pass GCO_USAGE_GENERATOR for one
    // that is to sit inside a detail.
    int ditto(int detail_id, double scale = 1.0, const double* placement = IDENTITY,
              char usage = GCO_USAGE_NORMAL)
    {
        const int id = add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_id, scale, placement));
        slot(id).header->usage = usage;
        return id;
    }
    // The cast is unchecked, so the id must be a ditto's. The reference points into the live
    // record and shows later changes.
    GCO_Ditto& ditto_record(int id) { return *static_cast<GCO_Ditto*>(slot(id).entity); }
    // Returns a copy of the ids, which stays valid when the detail's own list is changed.
    std::vector<int> members_of(int detail_id)
    {
        const auto* d = static_cast<const GCO_Detail*>(slot(detail_id).entity);
        return std::vector<int>(d->ents, d->ents + d->num_ents);
    }

    // File and node name of the ditto at that sign and scale.
    std::pair<std::string, std::string> names(int ditto_id, int mirror = 1, double scale = 1.0)
    {
        std::string file, node;
        EXPECT_EQ(
            make_subpart_name_ug(slots(), block_.num_ents, ditto_id, mirror, scale, &file, &node),
            0);
        return {file, node};
    }
};

} // namespace subpart_test
