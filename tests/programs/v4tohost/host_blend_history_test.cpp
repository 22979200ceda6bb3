// A V4 block less its bore with a fillet of radius 2 on the four top edges, end to end: through
// v4tohost smart the part is written and reopened in another process, where it holds the block,
// the cylinder and a blend rounding those four edges, one solid of the hand-computed volume.
// hosttov4 smart reads the same part in its own process, and the part read here through its
// feature history gives the CSG solid of the subtraction and the fillet: a fillet primitive over
// the four edges as they stood before the blend, its radius 2 with the blend's expression text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/features/blend_reading.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_csg_reading.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using host_part_lines::lines_starting;
using program_test::Scratch;

namespace {

constexpr const char* child_part = "QUILLON_HOST_BLEND_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_BLEND_CHILD_OUT";
constexpr double TOP = 20; // the height of the block's top face

// The number after a text's last "=" (the whole text without one).
double text_value(const std::string& text)
{
    const size_t eq = text.rfind('=');
    return std::atof(text.c_str() + (eq == std::string::npos ? 0 : eq + 1));
}

// The part's first feature of the kind, NULL_TAG when it has none.
tag_t first_feature_of_kind(tag_t part, const char* wanted)
{
    for (tag_t f = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        char* kind = nullptr;
        nx_feature_kind(f, &kind);
        const bool found = kind != nullptr && std::string(kind) == wanted;
        UF_free(kind);
        if (found) return f;
    }
    return NULL_TAG;
}

// The blend's radius text as NX gives it, "" when it gives none.
std::string blend_radius_text(tag_t blend)
{
    char* radius = nullptr;
    const int status = UF_MODL_ask_blend_parms(blend, NX_PARMS_EDIT, &radius);
    const std::string text = status == 0 && radius != nullptr ? radius : "";
    UF_free(radius);
    return text;
}

// Beside the features and solids: "blend_face <type> <radius>" for each face the blend made and
// "blend_radius <text>", its radius text.
void write_blend_lines(tag_t part, std::ofstream& out)
{
    const tag_t blend = first_feature_of_kind(part, NX_FEATURE_BLEND);
    if (blend == NULL_TAG) return;
    uf_list_p_t faces = nullptr;
    int count = 0;
    if (UF_MODL_ask_feat_faces(blend, &faces) == 0) UF_MODL_ask_list_count(faces, &count);
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG;
        UF_MODL_ask_list_item(faces, i, &face);
        int type = 0, norm_dir = 0;
        double point[3], dir[3], box[6], radius = -1, rad_data = 0;
        UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir);
        out << "blend_face " << type << " " << radius << "\n";
    }
    UF_MODL_delete_list(&faces);
    out << "blend_radius " << blend_radius_text(blend) << "\n";
}

void describe_rounded_part(const char* part_file, const char* out_file)
{
    host_part_lines::describe_part_with(part_file, out_file, [](tag_t part, std::ofstream& out) {
        host_part_lines::write_part_lines(part, out);
        write_blend_lines(part, out);
    });
}

struct Written {
    int code = -1;
    std::string screen, log;
};

Written write_rounded_part(const Scratch& s)
{
    const std::string model = host_csg_models::write_rounded_block_model(s, "rounded.model");
    const auto run =
        program_test::run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    return {run.code, run.screen, quillon_test::read_file(s.path("prog.log"))};
}

} // namespace

TEST(BlendHistoryChild, DescribesTheRoundedPart)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by BlendHistory only";
    describe_rounded_part(part_file, out_file);
}

// v4tohost smart writes the block, the bore as a cylinder taken away by a Boolean, and one blend;
// reopened elsewhere, the
// blend made four cylindrical faces of radius 2, one for each edge, from its one radius
// expression, and the one solid is 100 x 50 x 20 less the bore's pi 10^2 20 less what the
// fillets took.
TEST(BlendHistory, V4tohostSmartWritesTheBoredBlockWithABlendOnItsFourTopEdges)
{
    Scratch s("host_blend_history_written");
    const Written w = write_rounded_part(s);
    ASSERT_EQ(w.code, 0) << w.screen << w.log;
    EXPECT_NE(w.log.find("INFO : FILLET Operation successful - 1 bodies"), std::string::npos)
        << w.log;
    EXPECT_EQ(w.log.find("Operation has failed"), std::string::npos) << w.log;
    const std::string lines = child_suite::run_child_suite(
        "BlendHistoryChild", child_part, s.path("out.prt"), child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed\n" << w.log;
    EXPECT_EQ(lines_starting(lines, "feature"),
              (std::vector<std::string>{std::string("feature ") + NX_FEATURE_BLOCK,
                                        std::string("feature ") + NX_FEATURE_CYLINDER,
                                        std::string("feature ") + NX_FEATURE_BOOLEAN,
                                        std::string("feature ") + NX_FEATURE_BLEND}))
        << lines;
    const std::vector<std::string> faces = lines_starting(lines, "blend_face");
    EXPECT_EQ(faces.size(), 4u) << lines;
    for (const std::string& f : faces) {
        std::istringstream in(f.substr(11));
        int type = 0;
        double radius = 0;
        in >> type >> radius;
        EXPECT_EQ(type, UF_MODL_CYLINDRICAL_FACE) << f;
        EXPECT_NEAR(radius, host_csg_models::ROUNDED_FILLET_RADIUS, 1e-9) << f;
    }
    const std::vector<std::string> texts = lines_starting(lines, "blend_radius");
    ASSERT_EQ(texts.size(), 1u) << lines;
    EXPECT_EQ(text_value(texts[0].substr(13)), host_csg_models::ROUNDED_FILLET_RADIUS) << texts[0];
    const std::vector<std::string> solids = lines_starting(lines, "solid");
    ASSERT_EQ(solids.size(), 1u) << lines;
    EXPECT_NEAR(std::stod(solids[0].substr(6)), host_csg_models::ROUNDED_VOLUME,
                1e-5 * host_csg_models::ROUNDED_VOLUME)
        << lines;
}

namespace {

// The lengths of the edges, when each is a ZID edge whose two vertices lie on the top face;
// empty (with the failures reported) otherwise.
std::vector<double> top_edge_lengths(const GCO_Block& block, const GCO_Feature_Info& fi)
{
    std::vector<double> lengths;
    for (int i = 0; i < fi.num_edges; ++i) {
        const int id = fi.edge_ids[i];
        if (id <= 0 || id >= block.num_ents || block.gco_data[id].header == nullptr ||
            block.gco_data[id].header->entity_type != GCO_EDGE) {
            ADD_FAILURE() << "edge " << i << ": slot " << id << " is no ZID edge";
            return {};
        }
        const auto* e = static_cast<const GCO_Edge*>(block.gco_data[id].entity);
        Vec3 ends[2];
        for (int k = 0; k < 2; ++k) {
            const int v = e->vertid[k];
            if (v <= 0 || v >= block.num_ents || block.gco_data[v].header == nullptr ||
                block.gco_data[v].header->entity_type != GCO_VERTEX) {
                ADD_FAILURE() << "edge " << i << ": vertex slot " << v << " is no ZID vertex";
                return {};
            }
            ends[k] = static_cast<const GCO_Vertex*>(block.gco_data[v].entity)->org;
            EXPECT_NEAR(ends[k].z, TOP, 1e-6) << "edge " << i << " vertex " << k;
        }
        lengths.push_back(
            std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y, ends[1].z - ends[0].z));
    }
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

} // namespace

// The whole road: v4tohost smart writes the part; hosttov4 smart, another process, reads it with
// every feature supported; the part read here with smart gives the CSG solid of the block less
// the cylinder (3) and the fillet on that result (11, -1): a fillet primitive (kind 23) over the
// four top edges as the blend found them, 100, 50, 100 and 50 long at z = 20, its radius 2 with
// the text of the blend's radius expression.
TEST(BlendHistory, Hosttov4SmartReadsTheBlendAsAFilletOverTheFourTopEdges)
{
    Scratch s("host_blend_history_hosttov4");
    const Written w = write_rounded_part(s);
    ASSERT_EQ(w.code, 0) << w.screen << w.log;
    const auto read =
        program_test::run_program(s, {s.path("out.prt"), s.path("out.model"), "ROUNDED", "smart"},
                                  s.path("nxv4.log"), HOSTTOV4_PATH);
    const std::string log = quillon_test::read_file(s.path("nxv4.log"));
    EXPECT_EQ(read.code, 0) << read.screen << log;
    EXPECT_EQ(log.find("features unsupported"), std::string::npos) << log;
    // The body done by its features: one body, one success.
    EXPECT_NE(log.find("| 1       | 1       | 0       |"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error for UG id"), std::string::npos);

    host_csg_reading::reset_reader();
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    // The blend's text as the part holds it, asked before the reader opens the part itself.
    std::string text;
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(s.path("out.prt").c_str(), &part, &status), 0);
        text = blend_radius_text(first_feature_of_kind(part, NX_FEATURE_BLEND));
        UF_PART_close_all();
    }
    EXPECT_EQ(text_value(text), host_csg_models::ROUNDED_FILLET_RADIUS) << text;
    catia4_driver_settings.smart = 1;
    GCO_Block block{};
    EXPECT_GT(read_ug_part(s.path("out.prt").c_str(), &block, "out"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    const int csg = host_csg_reading::first_csg_id(block);
    ASSERT_GE(csg, 0) << nx_journal_text();
    EXPECT_EQ(host_csg_reading::csg_op_lines(block.gco_data, csg),
              (std::vector<std::string>{"3 ppipd psol3", "11 -1 psol23"}));
    const auto* csol = static_cast<const GCO_Csol*>(block.gco_data[csg].entity);
    const GCO_Psol* fillet = csol->num_ops == 2
                                 ? host_csg_reading::psol_at(block.gco_data, csol->ops[1].right)
                                 : nullptr;
    if (fillet != nullptr && fillet->prim_type == PSOL_FILLET) {
        const auto* p = static_cast<const GCO_Pfill*>(fillet->prim.record);
        EXPECT_EQ(p->radius, host_csg_models::ROUNDED_FILLET_RADIUS);
        EXPECT_STREQ(p->radius_exp, text.c_str());
        ASSERT_NE(p->feature_info, nullptr);
        EXPECT_EQ(p->feature_info->num_edges, 4);
        const std::vector<double> lengths = top_edge_lengths(block, *p->feature_info);
        const std::vector<double> expected = {50, 50, 100, 100};
        ASSERT_EQ(lengths.size(), expected.size());
        for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], expected[i], 1e-6);
    }
    free_gco_block(&block);
    UF_PART_close_all();
    nx_stop();
    host_csg_reading::reset_reader();
}

// KW_UG_VAR_BLEND in the environment the reader reads: the same blend is read as a variable
// fillet (kind 30) over the four edges, each edge a constant-radius record of one point, the
// radius 2 at parameter 0.
TEST(BlendHistory, WithKwUgVarBlendTheBlendIsReadAsAVariableFillet)
{
    Scratch s("host_blend_history_var");
    const Written w = write_rounded_part(s);
    ASSERT_EQ(w.code, 0) << w.screen << w.log;
    host_csg_reading::reset_reader();
    // The reader reads its environment as the part's read starts.
    ASSERT_EQ(setenv("KW_UG_VAR_BLEND", "1", 1), 0);
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    catia4_driver_settings.smart = 1;
    GCO_Block block{};
    EXPECT_GT(read_ug_part(s.path("out.prt").c_str(), &block, "out"), 0);
    unsetenv("KW_UG_VAR_BLEND");
    EXPECT_EQ(run_status.read_status, 0);
    const int csg = host_csg_reading::first_csg_id(block);
    ASSERT_GE(csg, 0);
    EXPECT_EQ(host_csg_reading::csg_op_lines(block.gco_data, csg),
              (std::vector<std::string>{"3 ppipd psol3", "11 -1 psol30"}));
    const auto* csol = static_cast<const GCO_Csol*>(block.gco_data[csg].entity);
    const GCO_Psol* fillet = csol->num_ops == 2
                                 ? host_csg_reading::psol_at(block.gco_data, csol->ops[1].right)
                                 : nullptr;
    if (fillet != nullptr && fillet->prim_type == PSOL_VAR_FILLET) {
        const auto* v = static_cast<const GCO_Pvfll*>(fillet->prim.record);
        ASSERT_EQ(v->num_fillet_edges, 4);
        for (int k = 0; k < v->num_fillet_edges; ++k) {
            const GCO_Fillet_Edge* e = v->fillet_edges[k];
            EXPECT_EQ(e->constraint_type, FILLET_EDGE_CONSTANT) << k;
            ASSERT_EQ(e->num_points, 1) << k;
            EXPECT_EQ(e->points[0]->radius, host_csg_models::ROUNDED_FILLET_RADIUS) << k;
            EXPECT_EQ(e->points[0]->parameter, 0) << k;
        }
        ASSERT_NE(v->feature_info, nullptr);
        const std::vector<double> lengths = top_edge_lengths(block, *v->feature_info);
        const std::vector<double> expected = {50, 50, 100, 100};
        ASSERT_EQ(lengths.size(), expected.size());
        for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], expected[i], 1e-6);
    }
    free_gco_block(&block);
    UF_PART_close_all();
    nx_stop();
    host_csg_reading::reset_reader();
}
