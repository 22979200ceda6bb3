// A work part with a detail, its dittos and the part files written for them: child parts holding
// 10 mm blocks at given corners, the component part list's records, and the component bodies'
// and transforms' calls with their messages.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/features/component_bodies.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

namespace component_test {

using writer_test::has;

// Builds the assemblies that the component tests run on and gathers the results of the calls under
// test. SetUp makes the detail, ditto and child supply a placed copy and a part file, and node
// joins them in subpart_nodes, where the writer looks them up. macroprimitive and transform both
// go through collect, which checks the returned array, copies it and frees it. The remaining
// helpers read instances, placements, boxes and blanking back from NX.
constexpr double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr double BLOCK_MM = 10;

using Corner = std::array<double, 3>;
using Box = std::array<double, 6>;

struct Written {
    int status = 0;
    std::vector<tag_t> bodies;
    std::string log;
};

class Component_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        // The list outlives a single test, so it is emptied here and again in TearDown to keep one
        // test's records out of another's lookup.
        subpart_nodes.clear();
        // Added before the detail so that the point gets id 0, which the refusal test uses as an
        // id that is no ditto.
        const int p = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        detail_ = add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 1, &p));
    }
    void TearDown() override
    {
        subpart_nodes.clear();
        // Faults go before the base class tears down, so that an injected failure left by a test
        // cannot hit its calls.
        if (nx_started()) nx_clear_faults();
        Writer_Test::TearDown();
    }

    // A part file holding a 10 mm block at each corner (mm), closed again; its path.
    std::string child(const std::string& name, const std::vector<Corner>& corners)
    {
        tag_t part = NULL_TAG;
        const std::string file = path(name);
        EXPECT_EQ(UF_PART_new(file.c_str(), UF_PART_METRIC, &part), 0);
        // The kernel works in metres: 10 mm becomes 0.01, and a corner at 20 mm becomes 0.02.
        const double edge = BLOCK_MM / 1000;
        for (const Corner& c : corners)
            nx_bodies_test::body_object(nx_bodies_test::kernel_block(
                c[0] / 1000, c[1] / 1000, c[2] / 1000, edge, edge, edge));
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
        // UF_PART_new made the child the displayed part. Without this step, later calls on the
        // current part would not act on the test's work part.
        EXPECT_EQ(UF_PART_set_display_part(part_), 0);
        return file;
    }

    // The placement is twelve numbers, three axis rows followed by the origin in mm. Returns the
    // id of the new record.
    int ditto(const double* placement = IDENTITY, double scale = 1.0)
    {
        return add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_, scale, placement));
    }

    // A record of the component part list holding the dittos, named N<id>.
    void node(const std::string& file, const std::vector<int>& dittos, int mirror = 1,
              double scale = 1.0)
    {
        Subpart_Node n;
        n.file_name = file;
        n.detail_id = detail_;
        n.ditto_ids = dittos;
        // Names run parallel to ditto_ids: the name at an index belongs to the ditto at the same
        // index.
        for (int d : dittos) n.node_names.push_back("N" + std::to_string(d));
        n.scale = scale;
        // The sign is kept apart from the scale: a mirrored record has mirror -1 and a positive
        // scale.
        n.mirror = mirror;
        subpart_nodes.push_back(n);
    }

    std::string work_part() const { return path("part.prt"); }

    Written macroprimitive(int ditto_id, const std::string& part_name = "")
    {
        return collect([&](int* n, tag_t** tags) {
            const std::string name = part_name.empty() ? work_part() : part_name;
            return wr_macroprimitive_ug(name.c_str(), slots(), block_.num_ents, ditto_id, n, tags);
        });
    }

    Written transform(int ditto_id, int transform_id)
    {
        return collect([&](int* n, tag_t** tags) {
            return wr_transform_ug(work_part().c_str(), slots(), block_.num_ents, ditto_id,
                                   transform_id, n, tags);
        });
    }

    // Runs a call that returns a count and an allocated array, and turns them into a Written that
    // owns its data.
    template <class Call>
    Written collect(Call call)
    {
        Written w;
        // Starts at an impossible count, so a call that returns without setting it fails the check
        // below.
        int n = -1;
        tag_t* tags = nullptr;
        w.log = messages([&] { w.status = call(&n, &tags); });
        EXPECT_GE(n, 0);
        // The array must be null exactly when the count is zero, on failure as well as on success.
        EXPECT_TRUE((n == 0) == (tags == nullptr));
        if (tags != nullptr) w.bodies.assign(tags, tags + n);
        // The caller owns the array, and it is released with free, not delete. The tags were
        // copied out just before.
        std::free(tags);
        return w;
    }

    // The component instances of the work part, in order.
    std::vector<tag_t> instances() const
    {
        std::vector<tag_t> out;
        // NULL_TAG asks for the first instance, and each answer is passed back in to get the next,
        // until NULL_TAG returns.
        for (tag_t i = UF_ASSEM_cycle_inst_of_part(part_, NULL_TAG); i != NULL_TAG;
             i = UF_ASSEM_cycle_inst_of_part(part_, i))
            out.push_back(i);
        return out;
    }
    static nx_test::Component_Data placement(tag_t instance)
    {
        return nx_test::component_data(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance));
    }

    static Box box(tag_t body)
    {
        Box b{};
        EXPECT_EQ(UF_MODL_ask_bounding_box(body, b.data()), 0);
        return b;
    }
    static int blank_status(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.blank_status;
    }
    static int count_of(const std::string& text, const std::string& what)
    {
        int n = 0;
        // Resumes one character after each match, so overlapping matches count too: "aa" is found
        // twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    int detail_ = -1;
};

// Compares the minimum corner, then the maximum, in mm; a failure names the coordinate by its
// index 0 to 5.
inline void expect_box(const Box& got, const Box& want, double tol = 1e-6)
{
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], tol) << "coordinate " << i;
}

} // namespace component_test
