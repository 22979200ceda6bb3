// End to end with an assembly through the NX reader: a V4 detail holding a B-rep cube, placed
// twice (once moved, once turned a quarter about z and moved), written by v4tohost as a top part
// with components of a sub-part, and read back in this process (not the writer's) by
// read_ug_part with the default settings. What it reads is compared with what v4toneutral reads
// from the model: two dittos of one detail, each placed as the model places it (1e-9), the
// detail holding the one solid, and the dittos' details named as v4toneutral names them. With
// struct_read the same structure is read, its detail without geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_solid_models.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

using host_models::Converter_Environment;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr double SIDE = 10;
// Moved by (100, 0, 0); turned a quarter about z and moved by (0, 50, 0).
const std::vector<double> MOVED = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
const std::vector<double> TURNED = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 50, 0};

// The cube of side 10 from the origin as the only content of a detail workspace, and the two
// dittos of it on the master workspace.
std::string write_assembly_model(const Scratch& s, const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring detail = catia4_add_workspace(b);
    // The solid builders append to the master ring: point them at the detail's for the cube.
    std::swap(b.ring_tail, detail.tail);
    std::swap(b.ring_end, detail.end);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, SIDE);
    constexpr int VOLUME = 7;
    catia4_add_owner(b, VOLUME, 0, faces,
                     {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                               std::vector<int>(faces.size(), 1))}});
    std::swap(b.ring_tail, detail.tail);
    std::swap(b.ring_end, detail.end);
    catia4_add_ditto(b, nullptr, detail.workspace, MOVED);
    catia4_add_ditto(b, nullptr, detail.workspace, TURNED);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// One ditto as a read gives it: its placement, and its detail's name and solids.
struct Read_Ditto {
    double matrix[9] = {}, offset[3] = {}, scale = 0;
    std::string detail_name; // the detail's TAG
    int detail_id = -1, solids = 0, members = 0;
};

std::string tag_of(GCO_Block& block, int id)
{
    int row = -1;
    if (find_attribute(block.gco_data, id, GCO_ATTR_TAG_CODE, &row) != 0) return "";
    return block.gco_data[id].attributes->rows[row].values[0].t;
}

int type_of(const GCO_Block& block, int id)
{
    if (id < 0 || id >= block.num_ents) return -1;
    const GCO_Data& slot = block.gco_data[id];
    return slot.header != nullptr && slot.entity != nullptr ? slot.header->entity_type : -1;
}

Read_Ditto ditto_of(GCO_Block& block, const GCO_Ditto& d)
{
    Read_Ditto r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.matrix[3 * i + j] = d.matrix.m[i][j];
        r.offset[i] = d.offset[i];
    }
    r.scale = d.scale;
    r.detail_id = d.detail_id;
    if (type_of(block, d.detail_id) != GCO_DETAIL) return r;
    r.detail_name = tag_of(block, d.detail_id);
    const auto* detail = static_cast<const GCO_Detail*>(block.gco_data[d.detail_id].entity);
    r.members = detail->num_ents;
    for (int k = 0; k < detail->num_ents; ++k)
        r.solids += type_of(block, detail->ents[k]) == GCO_BREP;
    return r;
}

// The block's dittos in order of their offsets' x.
std::vector<Read_Ditto> dittos_of(GCO_Block& block)
{
    std::vector<Read_Ditto> out;
    for (int id = 0; id < block.num_ents; ++id)
        if (type_of(block, id) == GCO_DITTO)
            out.push_back(
                ditto_of(block, *static_cast<const GCO_Ditto*>(block.gco_data[id].entity)));
    std::sort(out.begin(), out.end(),
              [](const Read_Ditto& a, const Read_Ditto& b) { return a.offset[0] < b.offset[0]; });
    return out;
}

int count_of(const GCO_Block& block, int type)
{
    int n = 0;
    for (int id = 0; id < block.num_ents; ++id) n += type_of(block, id) == type;
    return n;
}

void reset_reader()
{
    reset_addin_options();
    reset_catia4_driver_settings();
    reset_readback_settings();
    units_factor = 1.0;
    run_status = Run_Status{0, 0};
    read_nx_reader_environment();
    reset_nx_reader_state();
    reset_next_entity_cycle();
}

class V4tohostAssemblyRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_reader();
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
    }
    void TearDown() override
    {
        free_gco_block(&nx_block_);
        free_gco_block(&v4_block_);
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        reset_reader();
    }

    // The model written by v4tohost and read by v4toneutral; false when either run failed.
    void write_and_read_model(const Scratch& s)
    {
        const std::string model = write_assembly_model(s, "assy.model");
        const auto written = run_program(s, {model, s.path("assy.prt")}, "", V4TOHOST_PATH);
        ASSERT_EQ(written.code, 0) << written.screen << read_file(s.path("prog.log"));
        const auto neutral = run_program(s, {model, s.path("assy.kvn")}, s.path("neutral.log"));
        ASSERT_EQ(neutral.code, 0) << neutral.screen << read_file(s.path("neutral.log"));
        v4_block_.block_mode = GCO_BLOCK_NEUTRAL_FILE;
        ASSERT_GT(get_gco(s.path("assy.kvn").c_str(), &v4_block_), 0);
    }

    // Both reads: two dittos placed alike (1e-9), scale 1, their details named alike.
    void expect_same_dittos(const std::string& log)
    {
        const std::vector<Read_Ditto> from_v4 = dittos_of(v4_block_);
        const std::vector<Read_Ditto> from_nx = dittos_of(nx_block_);
        ASSERT_EQ(from_v4.size(), 2u);
        ASSERT_EQ(from_nx.size(), 2u) << log;
        // Sorted by offset x: the turned one (0, 50, 0) first, then the moved one.
        const double offsets[2][3] = {{0, 50, 0}, {100, 0, 0}};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE("ditto " + std::to_string(k));
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(from_nx[k].matrix[i], from_v4[k].matrix[i], 1e-9) << i;
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(from_v4[k].offset[i], offsets[k][i], 1e-9) << i;
                EXPECT_NEAR(from_nx[k].offset[i], offsets[k][i], 1e-9) << i;
            }
            EXPECT_NEAR(from_nx[k].scale, 1.0, 1e-12);
            // v4tohost names the part of a V4 detail after the detail's id in the neutral read;
            // the detail read back carries that name.
            EXPECT_EQ(from_nx[k].detail_name, "Inst__" + std::to_string(from_v4[k].detail_id));
        }
        // One detail for both: the part is read once for its one reference set.
        EXPECT_EQ(from_nx[0].detail_id, from_nx[1].detail_id);
        EXPECT_NE(from_nx[0].detail_id, -1);
        // The quarter turn is a rotation: a proper orthonormal matrix with one off-diagonal pair.
        EXPECT_NEAR(std::abs(from_nx[0].matrix[1]), 1.0, 1e-9);
        EXPECT_NEAR(from_nx[0].matrix[1], -from_nx[0].matrix[3], 1e-9);
    }

    GCO_Block nx_block_{}, v4_block_{};
};

} // namespace

TEST_F(V4tohostAssemblyRead, TheWrittenAssemblyReadsBackAsTheModelReads)
{
    Scratch s("host_assembly_read");
    const Converter_Environment environment(s);
    write_and_read_model(s);
    if (HasFatalFailure()) return;
    ASSERT_GT(read_ug_part(s.path("assy.prt").c_str(), &nx_block_, "assy"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    expect_same_dittos("");
    const std::vector<Read_Ditto> from_nx = dittos_of(nx_block_);
    ASSERT_EQ(from_nx.size(), 2u);
    // The detail holds the cube, read once, as v4toneutral's holds it.
    EXPECT_EQ(from_nx[0].solids, 1);
    EXPECT_EQ(dittos_of(v4_block_)[0].solids, 1);
    EXPECT_EQ(count_of(nx_block_, GCO_BREP), 1);
    EXPECT_EQ(count_of(nx_block_, GCO_DETAIL), count_of(v4_block_, GCO_DETAIL));
}

TEST_F(V4tohostAssemblyRead, StructReadGivesTheSameStructureWithoutGeometry)
{
    Scratch s("host_assembly_struct_read");
    const Converter_Environment environment(s);
    write_and_read_model(s);
    if (HasFatalFailure()) return;
    catia4_driver_settings.struct_read = 1;
    ASSERT_GT(read_ug_part(s.path("assy.prt").c_str(), &nx_block_, "assy"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    expect_same_dittos("");
    EXPECT_EQ(count_of(nx_block_, GCO_BREP), 0);
}
