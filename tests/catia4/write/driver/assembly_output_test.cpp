// Detail models of an assembly: one model file per detail and scale (a mirroring ditto shares
// it), the detail in its own axes at the ditto's scale and mirroring, files already there used as
// they are, the structure-only run, a signal in a detail model, ids from the model checked; the
// structure file's outcome; and the driver's detail walk around them. The generated names are
// read back from the detail file list, never spelt here.
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catia4/write/driver/assembly_output.h"
#include "catia4/write/driver/detail_blocks.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/driver/write_driver.h"
#include "catia4/write/write_settings.h"
#include "gco/store/structure_records.h"
#include "runtime/interrupts.h"
#include "tests/catia4/write/driver/driver_test_support.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using driver_test::DriverTest;
using driver_test::Store_Block;
using Point = std::array<double, 3>;

constexpr double DIMENSION = 10000.0;
constexpr double IDENTITY[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
// A mirror in x, moved: its rotation rows have the triple product -1.
constexpr double MIRROR_X[4][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {50, 0, 0}};
// A quarter turn about z, moved: no mirror, and neither turn nor move reaches the detail model.
constexpr double TURNED[4][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30}};

// A model with a detail of one point at (1, 2, 3), named, and the dittos that place it.
struct Assembly {
    Store_Block b;
    int detail = -1;

    explicit Assembly(const char* name = "bracket", Point at = {1, 2, 3})
    {
        const int member = b.point(at[0], at[1], at[2], 'g');
        detail = add_detail({member}, name);
    }
    int add_detail(std::vector<int32_t> members, const char* name)
    {
        const int id =
            b.add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()),
                                            members.data()));
        if (name != nullptr) add_tag_attribute(b.block.gco_data, id, name);
        return id;
    }
    int ditto(const double t[4][3], double scale, int detail_id = -2, char usage = 'n')
    {
        double rows[12];
        for (int k = 0; k < 12; ++k) rows[k] = t[k / 3][k % 3];
        return b.add(
            GCO_DITTO,
            create_ditto(GCO_DITTO_FULL, detail_id == -2 ? detail : detail_id, scale, rows), usage);
    }
};

// One run's detail file list and counters, as the driver holds them.
struct Detail_Run {
    Detail_File_Entry* list = nullptr;
    char title[CATIA_TITLE_BUFFER] = {};
    int written = 0, errors = 0, models = 0;

    Detail_Run() { detail_reuse_announced_catia = false; }
    ~Detail_Run() { free_detail_file_list(&list); }
    Detail_Run(const Detail_Run&) = delete;
    Detail_Run& operator=(const Detail_Run&) = delete;

    int write(const std::string& out, Assembly& a, const double t[4][3], double scale,
              int detail_id = -2)
    {
        title[0] = '\0';
        return write_detail_model_catia(
            out.c_str(), title, DIMENSION, &written, &errors, a.b.block.gco_data,
            a.b.block.num_ents, detail_id == -2 ? a.detail : detail_id, t, scale, &models, &list);
    }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const Detail_File_Entry* e = list; e != nullptr; e = e->next)
            out.push_back(e->file_name + ".model");
        return out;
    }
};

// The points the CATIA V4 reader finds in a model file.
std::vector<Point> points_in(const std::string& path)
{
    element_test::ReadBack r;
    std::vector<Point> out;
    if (r.read(path) != 0) return out;
    for (int id = 0; id < r.block.num_ents; ++id) {
        const GCO_Data& s = r.block.gco_data[id];
        if (s.header == nullptr || s.entity == nullptr || s.header->entity_type != GCO_POINT)
            continue;
        const auto* p = static_cast<const GCO_Point*>(s.entity);
        out.push_back({p->x, p->y, p->z});
    }
    return out;
}

void expect_points(const std::string& path, std::vector<Point> expected)
{
    const std::vector<Point> got = points_in(path);
    ASSERT_EQ(got.size(), expected.size()) << path;
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], expected[i][k], 1e-9) << path;
}

int jump_signal = 0;
int signalled_close(const char*, const char*)
{
    jump_to_signal_recovery(jump_signal);
    return 0;
}

class AssemblyOutputTest : public DriverTest {
protected:
    std::string out;
    std::string short_dir; // a session's folder has at most 44 characters
    void SetUp() override
    {
        DriverTest::SetUp();
        short_dir = "/tmp/q106_" + std::to_string(getpid());
        std::filesystem::remove_all(short_dir);
        std::filesystem::create_directories(short_dir + "/out");
        std::filesystem::create_directories(dir + "/out");
        out = dir + "/out/wing.model";
        run_status = Run_Status{0, 0};
        detail_reuse_announced_catia = false;
    }
    void TearDown() override
    {
        run_status = Run_Status{0, 0};
        std::filesystem::remove_all(short_dir);
        DriverTest::TearDown();
    }
    int drive(const std::string& name, GCO_Block* block, int type)
    {
        catia_write_settings.catia_file_type = type;
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        return write_catia_v4(buffer.data(), "", block);
    }
};

} // namespace

// A mirrored and an unmirrored ditto at scale 1 share one file, which holds the detail as the
// first of them in gco id order places it: mirrored by -1 on all three axes, or as it is. The
// ditto's turn and move never reach the file.
TEST_F(AssemblyOutputTest, MirroredAndUnmirroredDittosAtScale1ShareOneFile)
{
    struct Case {
        const char* name;
        const double (*first)[3];
        const double (*second)[3];
        Point held;
    };
    const Case cases[] = {
        {"unmirrored first", TURNED, MIRROR_X, {1, 2, 3}},
        {"mirrored first", MIRROR_X, IDENTITY, {-1, -2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assembly a;
        Detail_Run run;
        ASSERT_EQ(run.write(out, a, c.first, 1.0), 0) << captured();
        ASSERT_EQ(run.paths().size(), 1u);
        const std::string path = run.paths()[0];
        const std::string first_bytes = quillon_test::read_file(path);
        EXPECT_EQ(run.write(out, a, c.second, 1.0), 0) << captured();
        EXPECT_EQ(run.paths().size(), 1u) << "the second ditto shares the file";
        EXPECT_EQ(quillon_test::read_file(path), first_bytes) << "and does not write it again";
        EXPECT_EQ(run.models, 1);
        EXPECT_EQ(run.written, 1);
        EXPECT_EQ(run.errors, 0);
        expect_points(path, {c.held});
        std::filesystem::remove(path);
    }
}

// Scale 2 of a detail written at 1 is a second file, scaled by 2; mirrored at 2 by -2 on all
// three axes. The title buffer keeps the last model's base name.
TEST_F(AssemblyOutputTest, AnotherScaleIsAFileOfItsOwnScaledAndMirroredByScaleTimesSign)
{
    struct Case {
        const char* name;
        const double (*placement)[3];
        Point held;
    };
    const Case cases[] = {
        {"scale 2", TURNED, {2, 4, 6}},
        {"mirrored at 2", MIRROR_X, {-2, -4, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assembly a;
        Detail_Run run;
        ASSERT_EQ(run.write(out, a, IDENTITY, 1.0), 0) << captured();
        ASSERT_EQ(run.write(out, a, c.placement, 2.0), 0) << captured();
        const std::vector<std::string> paths = run.paths();
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_NE(paths[0], paths[1]);
        expect_points(paths[0], {{1, 2, 3}});
        expect_points(paths[1], {c.held});
        EXPECT_EQ(run.models, 2);
        const std::string base = std::filesystem::path(paths[1]).stem().string();
        EXPECT_STREQ(run.title, base.c_str());
        // The detail in the model is as it was: the scaling worked on a copy.
        const auto* p = static_cast<const GCO_Point*>(a.b[0].entity);
        EXPECT_EQ(p->x, 1.0);
        for (const std::string& path : paths) std::filesystem::remove(path);
    }
}

// A file already there without delete_parts: the first reuse of the run says so once, each
// reuse names its path, and the file stays as it was; with delete_parts it is written again.
TEST_F(AssemblyOutputTest, FilesAlreadyThereAreUsedAsTheyAreUnlessDeleteParts)
{
    Assembly a;
    const int nut = a.add_detail({a.b.point(4, 5, 6, 'g')}, "nut");
    std::vector<std::string> paths;
    {
        Detail_Run first;
        ASSERT_EQ(first.write(out, a, IDENTITY, 1.0), 0) << captured();
        ASSERT_EQ(first.write(out, a, IDENTITY, 1.0, nut), 0) << captured();
        paths = first.paths();
    }
    ASSERT_EQ(paths.size(), 2u);
    for (const std::string& path : paths) std::ofstream(path) << "earlier\n";
    Detail_Run second;
    std::string screen = screen_of([&] {
        EXPECT_EQ(second.write(out, a, IDENTITY, 1.0), 0);
        EXPECT_EQ(second.write(out, a, MIRROR_X, 1.0, nut), 0);
    });
    EXPECT_EQ(screen,
              "Warn: Sub-parts found which already exists these will be used in the assembly\n" +
                  paths[0] + "\n" + paths[1] + "\n");
    EXPECT_NE(captured().find("Warn: Sub-part already exists this will be used in the assemby\n" +
                              paths[1] + "\n"),
              std::string::npos)
        << captured();
    EXPECT_EQ(second.models, 2);
    EXPECT_EQ(second.written, 0);
    for (const std::string& path : paths) EXPECT_EQ(quillon_test::read_file(path), "earlier\n");

    catia_write_settings.delete_parts = true;
    Detail_Run third;
    screen = screen_of([&] { EXPECT_EQ(third.write(out, a, IDENTITY, 1.0), 0) << captured(); });
    EXPECT_EQ(screen.find("Sub-parts found"), std::string::npos) << screen;
    expect_points(paths[0], {{1, 2, 3}});
}

// ps_assy with struct_read writes no detail model; the file name is still made, so the
// structure can name it.
TEST_F(AssemblyOutputTest, AStructureOnlyRunWritesNoDetailModel)
{
    Assembly a;
    catia_write_settings.catia_file_type = CATIA_FILE_PS_ASSY;
    catia_write_settings.struct_read = true;
    Detail_Run run;
    EXPECT_EQ(run.write(out, a, IDENTITY, 1.0), 0) << captured();
    ASSERT_EQ(run.paths().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(run.paths()[0]));
    EXPECT_EQ(run.models, 0);
    // In a session struct_read does not stop the detail models.
    catia_write_settings.catia_file_type = CATIA_FILE_SESSION;
    Detail_Run session;
    EXPECT_EQ(session.write(out, a, IDENTITY, 1.0), 0) << captured();
    EXPECT_TRUE(std::filesystem::exists(session.paths()[0]));
}

// A signal in a detail model: the signal box names the output, the model and its record files
// are given up, the write status is set and the result asks the driver to end the walk.
TEST_F(AssemblyOutputTest, ASignalInADetailModelFailsItAndSetsTheWriteStatus)
{
    Assembly a;
    catia_model_write_steps.close = signalled_close;
    jump_signal = SIGSEGV;
    Detail_Run run;
    int result = 0;
    const std::string screen = screen_of([&] { result = run.write(out, a, IDENTITY, 1.0); });
    EXPECT_EQ(result, DETAIL_MODEL_SIGNAL);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    const std::string box = " ******************************************* \n"
                            "***  Signal    11 Error Occured - " +
                            out + "  ***\n ******************************************* \n";
    EXPECT_NE(screen.find("*** (*) segmentation violation \n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(box), std::string::npos) << screen;
    EXPECT_NE(captured().find(box), std::string::npos) << captured();
    EXPECT_EQ(recovery_top, nullptr);
    EXPECT_TRUE(temp_files("T").empty());
    ASSERT_EQ(run.paths().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(run.paths()[0]));
    // no_sigtrp: no recovery point of the detail model's own.
    reset_catia_model_write_steps();
    catia_write_settings.no_sigtrp = true;
    Assembly b;
    Detail_Run plain;
    EXPECT_EQ(plain.write(out, b, IDENTITY, 3.0), 0) << captured();
    EXPECT_EQ(recovery_top, nullptr);
}

// The ditto's detail id and the detail's member ids come from the model: an id that names no
// detail, or a member outside the block, fails the detail before anything is made of it. A detail
// the copy cannot carry, and a scale the transform refuses, fail it with their own lines.
TEST_F(AssemblyOutputTest, IdsFromTheModelAreCheckedAndFailuresAreReported)
{
    struct Case {
        const char* name;
        int detail; // -2: the fixture's detail
        double scale;
        const char* line;
    };
    Assembly a;
    const int point = a.b.point(0, 0, 0);
    auto* broken = static_cast<GCO_Detail*>(a.b[a.add_detail({0}, "broken")].entity);
    broken->ents[0] = 9999;
    const int nesting = a.add_detail({a.detail}, "nesting"); // a detail as a member
    const Case cases[] = {
        {"past the block", 9999, 1.0, "Error - gco id 9999 is no detail of the model\n"},
        {"negative", -1, 1.0, "Error - gco id -1 is no detail of the model\n"},
        {"a point", point, 1.0, "is no detail of the model\n"},
        {"member outside", nesting - 1, 1.0, "has member 9999 outside the model\n"},
        {"not copied", nesting, 1.0, "Error copying detail to gco block\n"},
        {"scale 0", -2, 0.0, "Error scaling detail \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Detail_Run run;
        EXPECT_NE(run.write(out, a, IDENTITY, c.scale, c.detail), 0);
        EXPECT_NE(captured().find(c.line), std::string::npos) << captured();
        EXPECT_EQ(run.models, 0);
        EXPECT_EQ(run.written, 0);
        for (const std::string& path : run.paths()) EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// The structure file that could not be made: its status box says so (code 3), the write status
// is set and the result is a failure.
TEST_F(AssemblyOutputTest, AStructureFileThatFailsIsAFailure)
{
    Assembly untagged(nullptr); // no TAG: the table cannot be built
    untagged.ditto(IDENTITY, 1.0);
    std::string screen = screen_of([&] {
        EXPECT_EQ(write_product_structure_catia(out.c_str(), &untagged.b.block, nullptr),
                  PRODUCT_STRUCTURE_FAILED);
    });
    EXPECT_NE(screen.find("Failure to write file data to"), std::string::npos) << screen;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    // A folder that cannot be made (a file stands in the way): the file is not written.
    run_status = Run_Status{0, 0};
    Assembly a;
    a.ditto(IDENTITY, 1.0);
    std::ofstream(dir + "/blocked") << "a file\n";
    const std::string blocked = dir + "/blocked/wing";
    screen = screen_of([&] {
        EXPECT_EQ(write_product_structure_catia(blocked.c_str(), &a.b.block, nullptr),
                  PRODUCT_STRUCTURE_FAILED);
    });
    EXPECT_NE(screen.find("Failure to write file data to"), std::string::npos) << screen;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(AssemblyOutputTest, AStructureFileWrittenIsReportedCreated)
{
    Assembly a;
    a.ditto(IDENTITY, 1.0);
    const std::string name = dir + "/out/wing";
    const std::string screen = screen_of([&] {
        EXPECT_EQ(write_product_structure_catia(name.c_str(), &a.b.block, nullptr), 0)
            << captured();
    });
    EXPECT_NE(screen.find("file successfully created"), std::string::npos) << screen;
    EXPECT_TRUE(std::filesystem::exists(name + "/_ps"));
    EXPECT_EQ(run_status.write_status, 0);
}

// ---- the driver's detail walk

// A detail that fails ends the walk with "Error creating scaled detail \n": the dittos after it
// are not visited, and the write fails, whatever the session or structure file does after.
TEST_F(AssemblyOutputTest, AFailedDetailEndsTheWalkAndFailsTheWrite)
{
    for (const int type : {CATIA_FILE_SESSION, CATIA_FILE_PS_ASSY}) {
        SCOPED_TRACE(type);
        Assembly a;
        a.ditto(IDENTITY, 1.0);
        a.ditto(IDENTITY, 1.0, 9999); // names no detail
        a.ditto(IDENTITY, 2.0);
        const std::string name = short_dir + "/walk" + std::to_string(type) + ".model";
        EXPECT_EQ(drive(name, &a.b.block, type), CATIA_WRITE_ASSEMBLY_FAILED);
        const std::string log = captured();
        EXPECT_NE(log.find("DITTO found ZID id 3, detail 9999, scale 1\n"), std::string::npos)
            << log;
        EXPECT_NE(log.find("Error creating scaled detail \n"), std::string::npos);
        EXPECT_EQ(log.find("DITTO found ZID id 4"), std::string::npos) << "the walk ended";
    }
    // Nothing written at all: the empty write's result.
    Assembly a;
    a.ditto(IDENTITY, 1.0, 9999);
    EXPECT_EQ(drive(dir + "/none.model", &a.b.block, CATIA_FILE_PS_ASSY), CATIA_WRITE_NOTHING);
}

// A signal in a detail model ends the walk too: the next ditto's detail is not written.
TEST_F(AssemblyOutputTest, ASignalInADetailEndsTheWalk)
{
    Assembly a;
    a.ditto(IDENTITY, 1.0);
    a.ditto(IDENTITY, 2.0);
    catia_model_write_steps.close = signalled_close;
    jump_signal = SIGFPE;
    int result = 0;
    screen_of([&] { result = drive(dir + "/signal.model", &a.b.block, CATIA_FILE_PS_ASSY); });
    EXPECT_EQ(result, CATIA_WRITE_ASSEMBLY_FAILED);
    const std::string log = captured();
    EXPECT_NE(log.find("Error creating scaled detail \n"), std::string::npos) << log;
    EXPECT_EQ(log.find("DITTO found ZID id 3"), std::string::npos) << log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(recovery_top, nullptr);
}

// A ditto without its record names no detail: an error of the write, not a silent skip.
TEST_F(AssemblyOutputTest, ARecordlessDittoIsReportedInTheWalk)
{
    Assembly a;
    const int bare = a.b.add(GCO_DITTO, nullptr);
    a.ditto(IDENTITY, 1.0);
    catia_write_settings.struct_read = true;
    screen_of([&] { drive(dir + "/bare.model", &a.b.block, CATIA_FILE_PS_ASSY); });
    EXPECT_NE(captured().find("Error - ditto gco id " + std::to_string(bare) +
                              " has no detail record: not written\n"),
              std::string::npos)
        << captured();
    EXPECT_NE(captured().find("DITTO found ZID id 3, detail 1"), std::string::npos);
}

// The run's reuse notice is said once per write: the driver clears it as each write begins.
TEST_F(AssemblyOutputTest, TheReuseNoticeIsOncePerWrite)
{
    Assembly a;
    a.ditto(IDENTITY, 1.0);
    for (int pass = 0; pass < 2; ++pass) {
        detail_reuse_announced_catia = true; // left from an earlier write
        const std::string name = short_dir + "/out/reuse.model";
        const std::string screen = screen_of([&] { drive(name, &a.b.block, CATIA_FILE_SESSION); });
        if (pass == 0) continue; // the first pass makes the detail's file
        EXPECT_NE(screen.find("Warn: Sub-parts found"), std::string::npos) << screen;
    }
}

// ps_assy with struct_read: no element is written, the structure file is, and the write is no
// empty write.
TEST_F(AssemblyOutputTest, AStructureOnlyWriteSucceedsWithItsStructureFile)
{
    Assembly a;
    a.ditto(IDENTITY, 1.0);
    catia_write_settings.struct_read = true;
    // ps_assy turns the whole name to lower case.
    const std::string name = short_dir + "/out/wing";
    const int result = drive(name, &a.b.block, CATIA_FILE_PS_ASSY);
    EXPECT_EQ(result, 0) << captured();
    EXPECT_TRUE(std::filesystem::exists(name + "/_ps"));
    for (const auto& e : std::filesystem::directory_iterator(short_dir + "/out"))
        EXPECT_NE(e.path().extension(), ".model") << e.path();
}

// ---- the block helpers

// transform_block_catia moves the slots first to last only; copy_detail_block_catia copies the
// detail alone, renumbered from slot 1 (slot 0 stands for the detail).
TEST(DetailBlocks, TheTransformKeepsToItsRangeAndTheCopyToItsDetail)
{
    Store_Block b;
    b.point(1, 0, 0);
    b.point(2, 0, 0);
    b.point(3, 0, 0);
    const double doubled[4][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 1}};
    EXPECT_EQ(transform_block_catia(b.block.gco_data, 1, 1, doubled), 0);
    const double expected[3][3] = {{1, 0, 0}, {4, 0, 1}, {3, 0, 0}};
    for (int id = 0; id < 3; ++id) {
        const auto* p = static_cast<const GCO_Point*>(b[id].entity);
        EXPECT_EQ(p->x, expected[id][0]) << id;
        EXPECT_EQ(p->z, expected[id][2]) << id;
        EXPECT_EQ(b[id].he_id, 100 + id) << "the slots set aside come back";
    }
    EXPECT_NE(transform_block_catia(b.block.gco_data, 2, 1, doubled), 0);
    EXPECT_NE(transform_block_catia(nullptr, 0, 0, doubled), 0);

    Assembly a;
    a.b.point(7, 7, 7); // not a member
    GCO_Block copy{};
    ASSERT_EQ(copy_detail_block_catia(a.b.block.gco_data, a.b.block.num_ents, a.detail, &copy), 0);
    ASSERT_EQ(copy.num_ents, 2);
    const auto* p = static_cast<const GCO_Point*>(copy.gco_data[1].entity);
    EXPECT_EQ(p->x, 1.0);
    EXPECT_EQ(copy.gco_data[0].entity, nullptr);
    free_gco_block(&copy);
    EXPECT_EQ(copy_detail_block_catia(a.b.block.gco_data, a.detail, a.detail, &copy),
              DETAIL_COPY_FAILED)
        << "the count bounds the id";
    EXPECT_EQ(copy.gco_data, nullptr);
}

// A detail that places another: its detail model holds its own geometry, and the nested ditto is
// left to the session or structure file that places it (no error for it).
TEST_F(AssemblyOutputTest, ANestedDittoIsLeftToThePlacement)
{
    Assembly a; // the inner detail, point (1, 2, 3)
    const int inner = a.ditto(TURNED, 1.0, a.detail, 'g');
    const int outer = a.add_detail({a.b.point(9, 9, 9, 'g'), inner}, "frame");
    Detail_Run run;
    ASSERT_EQ(run.write(out, a, IDENTITY, 1.0, outer), 0) << captured();
    EXPECT_EQ(run.errors, 0) << captured();
    expect_points(run.paths()[0], {{9, 9, 9}});
}

namespace {

int refused_create(int, const char*, const char*, double, double)
{
    return 312;
}
int close_meeting_a_stop(const char* path, const char* title)
{
    std::raise(SIGTERM);
    return close_written_model_catia(path, title);
}

} // namespace

// A detail model that cannot be created fails its detail with the model writer's status; a name
// that cannot be made (a path over the limit) fails it before anything is written.
TEST_F(AssemblyOutputTest, AModelOrANameThatCannotBeMadeFailsTheDetail)
{
    Assembly a;
    catia_model_write_steps.create = refused_create;
    Detail_Run run;
    EXPECT_NE(run.write(out, a, IDENTITY, 1.0), 0);
    EXPECT_EQ(run.models, 1) << "the model was tried";
    EXPECT_EQ(run.written, 0);
    reset_catia_model_write_steps();
    const std::string deep = dir + "/" + std::string(240, 'd');
    std::filesystem::create_directories(deep);
    Detail_Run long_name;
    EXPECT_EQ(long_name.write(deep + "/wing.model", a, IDENTITY, 1.0), DETAIL_MODEL_NO_NAME);
    EXPECT_EQ(long_name.models, 0);
}

// A request to stop met in a detail model ends the write at once: no structure file after it.
TEST_F(AssemblyOutputTest, AStopInADetailModelEndsTheWrite)
{
    Assembly a;
    a.ditto(IDENTITY, 1.0);
    catia_model_write_steps.close = close_meeting_a_stop;
    int result = 0;
    const std::string screen =
        screen_of([&] { result = drive(short_dir + "/out/wing", &a.b.block, CATIA_FILE_PS_ASSY); });
    EXPECT_EQ(result, CATIA_WRITE_SIGNAL);
    EXPECT_EQ(screen.find("_ps"), std::string::npos) << screen;
    EXPECT_FALSE(std::filesystem::exists(short_dir + "/out/wing/_ps"));
    EXPECT_EQ(pending_stop_request(), 0);
    EXPECT_EQ(recovery_top, nullptr);
}
