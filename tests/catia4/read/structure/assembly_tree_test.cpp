// The assembly tree: products as details holding their models' entities or
// their own dittos, instances as dittos, the candidate paths of product and
// model files, the component modes, structure-only reads, exploded dittos,
// files naming themselves, and a signal during a part model's read.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/structure/assembly_tree.h"
#include "gco/store/curve_records.h"
#include "runtime/interrupts.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_LSAN 1
#endif
#endif
#if QUILLON_LSAN
#include <sanitizer/lsan_interface.h>
#endif
#include "tests/support/catia4/catia4_structure_test_support.h"

namespace {

const std::vector<double> DOUBLED = {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 20, 30};
const std::vector<double> TURNED = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0};
const std::vector<double> IDENTITY = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

std::vector<double> moved(double x, double y, double z)
{
    return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
}

// A model whose named workspace holds a point, placed once by a ditto.
Bytes ditto_model(const std::string& workspace, double x, double y, double z)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring ring = catia4_add_named_workspace(b, workspace);
    Catia4Entry p = catia4_typed_entry(1);
    p.flags = 0x84;
    catia4_add_element_to(b, ring, p, {{2, model_doubles({x, y, z}, b.flavour)}});
    catia4_add_ditto(b, nullptr, ring.workspace, IDENTITY);
    return catia4_file_bytes({catia4_structure(b)});
}

} // namespace

class Catia4AssemblyTreeTest : public Catia4StructureTest {
protected:
    // A part file of the code and product naming the model file, and the model.
    void part(const std::string& file, const std::string& code, const std::string& product,
              const std::string& model, double x, double y, double z)
    {
        put(file, catia4_assembly_bytes(catia4_part_assembly(code, product, model)));
        put(model, point_model_bytes(x, y, z, "MODEL " + product));
    }

    void assembly(const std::string& file, const std::string& code,
                  const std::vector<Catia4AsmInstance>& instances)
    {
        put(file, catia4_assembly_bytes(catia4_product_assembly(code, instances)));
    }

    // Two instances LEFT (doubled) and RIGHT (turned) of the part PART1.
    void two_instances_of_one_part(const std::vector<double>& left = DOUBLED)
    {
        part("part1.asm", "C1", "PART1", "part1.model", 1, 2, 3);
        assembly("top.asm", "",
                 {{"LEFT", "PART1", "part1.asm", "C1", left},
                  {"RIGHT", "PART1", "part1.asm", "C1", TURNED}});
    }

    int read(const char* input = "top.asm") { return get_catasm_gco(input, &block); }

    // The points of the block, as (x, y, z) triples.
    std::vector<std::array<double, 3>> points() const
    {
        std::vector<std::array<double, 3>> out;
        for (int id : slots_of_type(GCO_POINT)) {
            const GCO_Point* p = static_cast<const GCO_Point*>(block.gco_data[id].entity);
            out.push_back({p->x, p->y, p->z});
        }
        return out;
    }

    long long mtime_of(const std::string& file) const
    {
        struct stat st;
        return stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
    }
};

TEST_F(Catia4AssemblyTreeTest, TwoInstancesOfOnePartReadItsModelOnce)
{
    two_instances_of_one_part();
    capture_all();
    EXPECT_EQ(read(), 0);
    ASSERT_EQ(block.num_ents, 5);
    // The model's design and point, members of the part's detail.
    EXPECT_EQ(block.gco_data[0].header->entity_type, GCO_DESIGN);
    EXPECT_EQ(block.gco_data[1].header->entity_type, GCO_POINT);
    for (int id : {0, 1}) EXPECT_EQ(block.gco_data[id].header->usage, 'g');
    ASSERT_EQ(slots_of_type(GCO_DETAIL), std::vector<int>{2});
    const GCO_Detail* d = detail_at(2);
    ASSERT_EQ(d->num_ents, 2);
    EXPECT_EQ(d->ents[0], 0);
    EXPECT_EQ(d->ents[1], 1);
    EXPECT_EQ(block.gco_data[2].he_id, 1);
    EXPECT_EQ(tag_of(2), "PART1");
    EXPECT_EQ(text_attribute(2, GCO_ATTR_MTIME_CODE), std::to_string(mtime_of("part1.model")));
    EXPECT_EQ(text_attribute(2, 21101), "part1.model");
    EXPECT_EQ(text_attribute(2, MPARTNAME_ATTRIBUTE_CODE), "part1");
    // Two dittos of it, standalone, each with he_id of its reference's first slot + 1.
    ASSERT_EQ(slots_of_type(GCO_DITTO), (std::vector<int>{3, 4}));
    EXPECT_EQ(tag_of(3), "LEFT");
    EXPECT_EQ(tag_of(4), "RIGHT");
    EXPECT_EQ(block.gco_data[3].he_id, 1);
    EXPECT_EQ(block.gco_data[4].he_id, 5);
    for (int id : {3, 4}) {
        EXPECT_EQ(block.gco_data[id].header->usage, 'n');
        EXPECT_EQ(ditto_at(id)->detail_id, 2);
    }
    const GCO_Ditto* left = ditto_at(3);
    EXPECT_EQ(left->scale, 2.0);
    EXPECT_EQ(left->matrix.m[0][0], 1.0);
    EXPECT_EQ(left->matrix.m[2][2], 1.0);
    EXPECT_EQ(left->offset.z, 30.0);
    EXPECT_EQ(ditto_at(4)->scale, 1.0);
    EXPECT_EQ(ditto_at(4)->matrix.m[1][0], -1.0);
    const std::string log = take_log();
    EXPECT_EQ(count_of(log, "    CATIA title   : MODEL PART1\n"), 1u);
    EXPECT_NE(log.find("Add detail PART1 2 part1\n   containing 2 entities\n\n"),
              std::string::npos);
    EXPECT_NE(log.find("Add ditto 3 2 LEFT from file part1.asm\n"), std::string::npos);
    EXPECT_NE(log.find("Add ditto 4 2 RIGHT from file part1.asm\n"), std::string::npos);
}

TEST_F(Catia4AssemblyTreeTest, SubAssemblyUsedTwiceIsReadOnce)
{
    part("part.asm", "PC", "PART", "part.model", 1, 2, 3);
    assembly("sub.asm", "SC", {{"INNER", "PART", "part.asm", "PC", moved(1, 0, 0)}});
    assembly("top.asm", "",
             {{"S1", "SUB", "sub.asm", "SC", moved(0, 5, 0)},
              {"S2", "SUB", "sub.asm", "SC", moved(0, 9, 0)}});
    capture_all();
    debug_level = 7; // the members of each detail are listed
    read();
    ASSERT_EQ(block.num_ents, 7);
    EXPECT_EQ(slots_of_type(GCO_DETAIL), (std::vector<int>{2, 4}));
    EXPECT_EQ(tag_of(2), "PART");
    EXPECT_EQ(tag_of(4), "SUB");
    // The sub-assembly's detail holds its own ditto (usage 'g').
    ASSERT_EQ(detail_at(4)->num_ents, 1);
    EXPECT_EQ(detail_at(4)->ents[0], 3);
    EXPECT_EQ(block.gco_data[3].header->usage, 'g');
    EXPECT_EQ(ditto_at(3)->detail_id, 2);
    EXPECT_EQ(tag_of(3), "INNER");
    // No model file in its build: no model attributes.
    EXPECT_EQ(text_attribute(4, MPARTNAME_ATTRIBUTE_CODE), "<none>");
    ASSERT_EQ(slots_of_type(GCO_DITTO), (std::vector<int>{3, 5, 6}));
    for (int id : {5, 6}) {
        EXPECT_EQ(ditto_at(id)->detail_id, 4);
        EXPECT_EQ(block.gco_data[id].header->usage, 'n');
    }
    EXPECT_EQ(ditto_at(6)->offset.y, 9.0);
    EXPECT_EQ(block.gco_data[6].he_id, 7);
    const std::string log = take_log();
    EXPECT_EQ(count_of(log, "0 sub.asm\n"), 1u);
    EXPECT_NE(
        log.find("Add detail SUB 4 sub\n   containing 1 entities\n     3      (Ditto ) INNER\n"),
        std::string::npos);
    EXPECT_NE(log.find("     0      (Design) part\n     1      (     ) \n"), std::string::npos);
    EXPECT_EQ(count_of(log, "Add detail SUB "), 1u);
}

TEST_F(Catia4AssemblyTreeTest, ProductFileReadingFailuresStopTheSearchWithAnEmptyDetail)
{
    // A product file without its external location: its instance's definition has
    // no second reference.
    Catia4Assembly no_location;
    no_location.code = "X";
    const Catia4Key formation =
        asm_add(no_location, asm_formation(asm_add(no_location, asm_product("Q"))));
    const Catia4Key definition =
        asm_add(no_location, asm_cat({asm_name("product_definition_with_associated_documents"),
                                      asm_open(), asm_reference(formation)}));
    const Catia4Key usage = asm_add(no_location, asm_usage("J", definition));
    const Catia4Key t = asm_add(no_location, asm_transformation(IDENTITY));
    asm_add(no_location, asm_instance(asm_add(no_location, asm_relationship(t)), usage));
    struct Case {
        const char* what;
        Bytes product_file;
        const char* line;
    };
    const Case cases[] = {
        {"another code", catia4_assembly_bytes(catia4_part_assembly("PC", "P", "p.model")),
         "Error: Failed to match code in assembly file p.asm\n"},
        {"no external location", catia4_assembly_bytes(no_location),
         "Error: Failed to locate DS_ExternalLocation in assembly file p.asm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_structure_read_state();
        free_gco_block(&block);
        put("p.asm", c.product_file);
        part("alt/p.asm", "X", "P", "p.model", 1, 2, 3); // would read: not tried
        assembly("top.asm", "", {{"I", "P", "p.asm", "X", IDENTITY}});
        search_in(dir + "/alt");
        capture_all();
        progress_log.screen_on = 1;
        testing::internal::CaptureStdout();
        read();
        const std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_NE(screen.find("    Error Reading : p.asm\n"), std::string::npos);
        const std::string log = take_log();
        EXPECT_NE(log.find(c.line), std::string::npos);
        EXPECT_EQ(log.find(dir + "/alt/p.asm"), std::string::npos);
        EXPECT_NE(log.find("Add empty detail P 0 p\n"), std::string::npos);
        ASSERT_EQ(block.num_ents, 2);
        EXPECT_EQ(tag_of(0), "P");
        EXPECT_EQ(detail_at(0)->num_ents, 0);
        EXPECT_EQ(block.gco_data[0].he_id, 1);
        EXPECT_EQ(ditto_at(1)->detail_id, 0);
        EXPECT_EQ(tag_of(1), "I");
    }
}

TEST_F(Catia4AssemblyTreeTest, StructureOnlyAndLocateOnlyReads)
{
    two_instances_of_one_part();
    struct Case {
        const char* what;
        int struct_read, locate_only;
        bool located; // REFASSYNAME and MTIME
    };
    const Case cases[] = {{"struct_read", 1, 0, false},
                          {"struct_read and add_refassyname", 1, 1, true},
                          {"add_refassyname", 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_structure_read_state();
        free_gco_block(&block);
        catia4_driver_settings.struct_read = c.struct_read;
        add_refassyname = c.locate_only;
        capture_all();
        read();
        ASSERT_EQ(block.num_ents, 3); // the detail and its two dittos: no model contents
        EXPECT_EQ(tag_of(0), "PART1");
        EXPECT_EQ(detail_at(0)->num_ents, 0);
        EXPECT_EQ(text_attribute(0, MPARTNAME_ATTRIBUTE_CODE), "part1");
        EXPECT_EQ(text_attribute(0, 21101), c.located ? "part1.model" : "<none>");
        EXPECT_EQ(text_attribute(0, GCO_ATTR_MTIME_CODE) != "<none>", c.located);
        EXPECT_EQ(slots_of_type(GCO_DITTO), (std::vector<int>{1, 2}));
        EXPECT_EQ(count_of(take_log(), "CATIA title   : MODEL PART1"), c.located ? 1u : 0u);
    }
}

TEST_F(Catia4AssemblyTreeTest, OffDittoExplodesAtTheEnd)
{
    two_instances_of_one_part();
    catia4_driver_settings.ditto_structure = 0;
    read();
    EXPECT_EQ(catia4_driver_settings.ditto_structure, 0);
    EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
    auto p = points();
    std::sort(p.begin(), p.end());
    ASSERT_EQ(p.size(), 2u);
    // (1, 2, 3) turned and moved by (5, 0, 0); doubled and moved by (10, 20, 30).
    EXPECT_EQ(p[0], (std::array<double, 3>{3, 1, 3}));
    EXPECT_EQ(p[1], (std::array<double, 3>{12, 24, 36}));
}

TEST_F(Catia4AssemblyTreeTest, ComponentOfADeepProductReadsItsSubtreeOnly)
{
    part("partx.asm", "PX", "PARTX", "mx.model", 1, 0, 0);
    part("party.asm", "PY", "PARTY", "my.model", 7, 7, 7);
    assembly("sub1.asm", "S1", {{"X1", "PARTX", "partx.asm", "PX", moved(0, 10, 0)}});
    assembly("top.asm", "",
             {{"SUB", "SUB1", "sub1.asm", "S1", moved(100, 0, 0)},
              {"Y1", "PARTY", "party.asm", "PY", IDENTITY}});
    catia4_driver_settings.component_mode = COMPONENT_ONLY;
    catia4_driver_settings.component_name = "PARTX";
    capture_all();
    read();
    // Placed by its own instance in its parent, nothing else read, no structure.
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::array<double, 3>{1, 10, 0}));
    EXPECT_TRUE(slots_of_type(GCO_DETAIL).empty());
    EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
    EXPECT_EQ(take_log().find("party.asm"), std::string::npos);
    EXPECT_EQ(catia4_driver_settings.ditto_structure, 0);
}

TEST_F(Catia4AssemblyTreeTest, AssemblyNamingItselfIsRefused)
{
    assembly("top.asm", "", {{"SELF", "LOOP", "top.asm", "", IDENTITY}});
    assembly("a.asm", "", {{"TO_B", "B", "b.asm", "BC", IDENTITY}});
    assembly("b.asm", "BC", {{"TO_A", "A", "a.asm", "", IDENTITY}});
    capture_all();
    read();
    std::string log = take_log();
    EXPECT_NE(log.find("Error: assembly file top.asm names itself - not read again\n"),
              std::string::npos);
    EXPECT_NE(log.find("Error: Failed to locate assembly file top.asm\n"), std::string::npos);
    ASSERT_EQ(block.num_ents, 2); // the empty detail and its ditto
    EXPECT_EQ(tag_of(0), "LOOP");
    free_gco_block(&block);
    reset_structure_read_state();
    read("a.asm");
    log = take_log();
    // Refused under both of its names: as it stands and in the current folder.
    EXPECT_EQ(count_of(log, "Error: assembly file a.asm names itself - not read again\n"), 2u);
    // b's detail holds a ditto of the empty detail of A; a holds a ditto of b's detail.
    EXPECT_EQ(slots_of_type(GCO_DETAIL), (std::vector<int>{0, 2}));
    EXPECT_EQ(tag_of(0), "A");
    EXPECT_EQ(tag_of(2), "B");
    EXPECT_EQ(ditto_at(3)->detail_id, 2);
}

TEST_F(Catia4AssemblyTreeTest, InstanceWithoutScaleGetsNoDitto)
{
    two_instances_of_one_part({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    capture_all();
    read();
    EXPECT_EQ(slots_of_type(GCO_DITTO), std::vector<int>{3});
    EXPECT_EQ(tag_of(3), "RIGHT");
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_NE(take_log().find("Error: transformation of instance LEFT has no scale - not placed\n"),
              std::string::npos);
}

TEST_F(Catia4AssemblyTreeTest, CandidatePathsOfProductFilesStayInTheirFolders)
{
    search_in("alt");
    struct Case {
        const char* location;
        std::vector<std::string> tried;
        const char* missing; // the name the failure names
    };
    const Case cases[] = {
        {"dir1/dir2/p.asm", {"dir1/dir2/p.asm", "alt/p.asm", "p.asm"}, "p.asm"},
        {"x/..", {"x/.."}, ".."},
        {"x/", {"x/"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        reset_structure_read_state();
        free_gco_block(&block);
        assembly("top.asm", "", {{"I", "P", c.location, "PC", IDENTITY}});
        capture_all();
        read();
        std::string expected;
        for (const std::string& t : c.tried) expected += "0 " + t + "\n";
        const std::string log = take_log();
        EXPECT_NE(log.find(expected + "Error: Failed to locate assembly file " + c.missing + "\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(count_of(log, "\n0 "), c.tried.size());
    }
}

TEST_F(Catia4AssemblyTreeTest, PartModelCandidatesAndTheSearchPathOnly)
{
    put("top.asm", catia4_assembly_bytes(catia4_part_assembly("", "P", "models/m.model")));
    put("models/m.model", point_model_bytes(1, 1, 1, "AS IT STANDS"));
    put("alt/m.model", point_model_bytes(2, 2, 2, "SEARCH FOLDER"));
    put("m.model", point_model_bytes(3, 3, 3, "CURRENT FOLDER"));
    struct Case {
        bool only_search_path;
        const char* folders; // null: none
        double x;            // 0: nothing read
    };
    const Case cases[] = {{false, "alt", 1}, {true, "alt", 2}, {true, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        reset_structure_read_state();
        free_gco_block(&block);
        if (c.folders)
            search_in(c.folders);
        else
            set_search_path_option(nullptr);
        only_use_search_path = c.only_search_path;
        capture_all();
        read();
        const auto p = points();
        if (c.x == 0) {
            EXPECT_TRUE(p.empty());
            EXPECT_NE(take_log().find("Error: Failed to locate catia model m.model\n"),
                      std::string::npos);
            continue;
        }
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0][0], c.x);
        // The input's own part: its entities stay standalone.
        EXPECT_EQ(block.gco_data[slots_of_type(GCO_POINT)[0]].header->usage, 'n');
    }
}

TEST_F(Catia4AssemblyTreeTest, BlanksOfAModelFileNameBecomeB1)
{
    put("top.asm", catia4_assembly_bytes(catia4_part_assembly("", "P", "my part.model")));
    put("my\xB1part.model", point_model_bytes(4, 5, 6, "BLANKS"));
    read();
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::array<double, 3>{4, 5, 6}));
}

TEST_F(Catia4AssemblyTreeTest, UnreadableInputAddsNothing)
{
    capture_all();
    put("top.asm", Bytes(40, 0));
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(block.num_ents, 0);
    EXPECT_EQ(block.max_ents, 1000);
    EXPECT_EQ(read((dir + "/none.asm").c_str()), 0);
    EXPECT_EQ(block.num_ents, 0);
}

// ---- a signal while a part model is read

namespace {

// A progress file that raises SIGINT when a line holding the trigger is
// written, and keeps a copy of everything written.
struct Raising_Log {
    std::string trigger;
    bool raised = false;
    std::string text;
};

// Allocations made while it lives are not reported as leaks.
struct Leaks_Ignored {
#if QUILLON_LSAN
    Leaks_Ignored()
    {
        __lsan_disable();
    }
    ~Leaks_Ignored()
    {
        __lsan_enable();
    }
#endif
};

ssize_t raising_write(void* cookie, const char* bytes, size_t n)
{
    Raising_Log* log = static_cast<Raising_Log*>(cookie);
    log->text.append(bytes, n);
    if (!log->raised && log->text.find(log->trigger) != std::string::npos) {
        log->raised = true;
        std::raise(SIGINT);
    }
    return static_cast<ssize_t>(n);
}

} // namespace

TEST_F(Catia4AssemblyTreeTest, SignalDuringAPartReadTriesTheNextCandidate)
{
    put("top.asm", catia4_assembly_bytes(catia4_part_assembly("", "P", "m.model")));
    put("m.model", point_model_bytes(1, 1, 1, "BOOM"));
    put("alt/m.model", point_model_bytes(4, 5, 6, "GOOD"));
    search_in("alt");
    // Raised while the element loop reads the first model, its local block filled.
    Raising_Log raising{"catia id 1 layer 0 processed", false, ""};
    cookie_io_functions_t io = {nullptr, raising_write, nullptr, nullptr};
    FILE* sink = fopencookie(&raising, "w", io);
    ASSERT_NE(sink, nullptr);
    progress_log.progress_file = sink;
    progress_log.errors_on = progress_log.info_on = progress_log.debug_on = 1;
    progress_log.read_ents_on = 1;
    debug_level = 7;
    testing::internal::CaptureStdout();
    {
        // What the driver's own frames held when the signal left them is
        // abandoned with them, as in a run.
        Leaks_Ignored ignored;
        read();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    progress_log.progress_file = nullptr;
    std::fclose(sink);
    EXPECT_TRUE(raising.raised);
    const std::string& log = raising.text;
    EXPECT_NE(log.find(" ******************************************* \n*** unknown signal error\n"
                       "***  Signal 2 Error Occured - EXITING\n"
                       " ******************************************* \n\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Info: Iret : -9 m.model\n"), std::string::npos);
    EXPECT_NE(log.find("Info: Iret : 0 alt/m.model\n"), std::string::npos);
    EXPECT_NE(out.find("*** unknown signal error\n"), std::string::npos);
    // The next candidate was read whole by a reset reader.
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::array<double, 3>{4, 5, 6}));
    EXPECT_EQ(recovery_top, nullptr);
    // With no other candidate the interrupted model is left closed, its reader reset.
    put("one/m.model", point_model_bytes(1, 1, 1, "BOOM"));
    free_gco_block(&block);
    reset_structure_read_state();
    search_in("one");
    only_use_search_path = 1;
    raising.raised = false;
    raising.text.clear();
    sink = fopencookie(&raising, "w", io);
    progress_log.progress_file = sink;
    testing::internal::CaptureStdout();
    {
        Leaks_Ignored ignored;
        read();
    }
    testing::internal::GetCapturedStdout();
    progress_log.progress_file = nullptr;
    std::fclose(sink);
    EXPECT_TRUE(raising.raised);
    EXPECT_TRUE(points().empty());
    EXPECT_FALSE(model_file_is_open_v4());
    EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
    EXPECT_EQ(reader_state_v4.counts.sessions, 0);
}

TEST_F(Catia4AssemblyTreeTest, CandidateThatDoesNotOpenIsClosedBeforeTheNext)
{
    put("top.asm", catia4_assembly_bytes(catia4_part_assembly("", "P", "m.model")));
    // A file of another kind where the model is first looked for, half a model next.
    Bytes broken = point_model_bytes(9, 9, 9, "BROKEN");
    broken.resize(400);
    put("m.model", broken);
    put("alt/m.model", point_model_bytes(4, 5, 6, "GOOD"));
    search_in("alt");
    debug_level = 7;
    capture_all();
    read();
    const std::string log = take_log();
    EXPECT_NE(log.find("Warning unable to open catia file\nm.model\n"), std::string::npos);
    EXPECT_NE(log.find("Info: Iret : 0 alt/m.model\n"), std::string::npos);
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::array<double, 3>{4, 5, 6}));
}

TEST_F(Catia4AssemblyTreeTest, SubassyBuildsTheNamedSubAssemblyWithoutModelContents)
{
    part("part.asm", "PC", "PART", "part.model", 1, 2, 3);
    part("party.asm", "PY", "PARTY", "my.model", 7, 7, 7);
    assembly("sub.asm", "SC", {{"INNER", "PART", "part.asm", "PC", moved(1, 0, 0)}});
    assembly("top.asm", "",
             {{"S1", "SUB", "sub.asm", "SC", moved(0, 5, 0)},
              {"Y1", "PARTY", "party.asm", "PY", IDENTITY}});
    catia4_driver_settings.component_mode = COMPONENT_SUBASSY;
    catia4_driver_settings.component_name = "SUB";
    capture_all();
    read();
    // The structure below SUB: its part's detail (no members: structure only)
    // and the ditto placing it; SUB itself gets no detail and nothing else is read.
    ASSERT_EQ(block.num_ents, 2);
    ASSERT_EQ(slots_of_type(GCO_DETAIL), std::vector<int>{0});
    EXPECT_EQ(tag_of(0), "PART");
    EXPECT_EQ(detail_at(0)->num_ents, 0);
    EXPECT_EQ(text_attribute(0, MPARTNAME_ATTRIBUTE_CODE), "part");
    EXPECT_EQ(text_attribute(0, 21101), "<none>"); // the model was not looked for
    ASSERT_EQ(slots_of_type(GCO_DITTO), std::vector<int>{1});
    EXPECT_EQ(tag_of(1), "INNER");
    EXPECT_EQ(ditto_at(1)->detail_id, 0);
    EXPECT_EQ(block.gco_data[1].header->usage, 'g');
    const std::string log = take_log();
    EXPECT_EQ(log.find("CATIA title"), std::string::npos);
    EXPECT_EQ(log.find("party.asm"), std::string::npos);
    // The read leaves the structure-only settings as the mode set them.
    EXPECT_EQ(catia4_driver_settings.ditto_structure, 1);
    EXPECT_EQ(catia4_driver_settings.struct_read, 1);
}

TEST_F(Catia4AssemblyTreeTest, MissingProductInsideExplodedComponentIsReportedAndSkipped)
{
    part("part2.asm", "P2", "PART2", "m2.model", 1, 2, 3);
    assembly("sub.asm", "SC",
             {{"LOST", "GONE", "gone.asm", "GC", IDENTITY},
              {"INNER2", "PART2", "part2.asm", "P2", moved(0, 1, 0)}});
    assembly("top.asm", "", {{"S1", "SUB", "sub.asm", "SC", moved(100, 0, 0)}});
    catia4_driver_settings.component_mode = COMPONENT_EXPLODED;
    catia4_driver_settings.component_name = "SUB";
    capture_all();
    read();
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: Failed to locate assembly file gone.asm\n"), std::string::npos);
    // Without dittos no empty detail stands in for it.
    EXPECT_NE(log.find("Error: Failed to create ditto GONE\n"), std::string::npos);
    EXPECT_TRUE(slots_of_type(GCO_DETAIL).empty());
    EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
    // The next instance is still read, placed by its instance and then by SUB's.
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::array<double, 3>{101, 3, 3}));
}

TEST_F(Catia4AssemblyTreeTest, ASignalInsideADittoLeavesTheLayerMaskAndDraftingLevelAsTheyWere)
{
    // The part model holds a ditto of workspace WHEEL: while the ditto is read
    // every layer is on; the signal comes from inside it.
    put("top.asm", catia4_assembly_bytes(catia4_part_assembly("", "P", "m.model")));
    put("m.model", ditto_model("WHEEL", 1, 2, 3));
    layer_mask[5] = 0;
    entity_mask[MASK_POINT] = 1;
    catia4_driver_settings.drafting_level = 2;
    Raising_Log raising{"***detail entities from", false, ""};
    cookie_io_functions_t io = {nullptr, raising_write, nullptr, nullptr};
    FILE* sink = fopencookie(&raising, "w", io);
    ASSERT_NE(sink, nullptr);
    progress_log.progress_file = sink;
    progress_log.errors_on = progress_log.info_on = progress_log.debug_on = 1;
    debug_level = 7;
    testing::internal::CaptureStdout();
    {
        Leaks_Ignored ignored;
        read();
    }
    testing::internal::GetCapturedStdout();
    progress_log.progress_file = nullptr;
    std::fclose(sink);
    ASSERT_TRUE(raising.raised) << raising.text;
    EXPECT_EQ(recovery_top, nullptr);
    EXPECT_EQ(layer_mask[5], 0);
    EXPECT_EQ(layer_mask[0], 1);
    EXPECT_EQ(catia4_driver_settings.drafting_level, 2);
}

TEST_F(Catia4AssemblyTreeTest, AProductIsNotPlacedOnAPartModelsWorkspaceOfItsName)
{
    // body.model holds a ditto of its workspace BOLT, whose detail is TAGged
    // BOLT; the product BOLT is another part, bolt.model.
    put("body.asm", catia4_assembly_bytes(catia4_part_assembly("CB", "BODY", "body.model")));
    put("body.model", ditto_model("BOLT", 1, 1, 1));
    part("bolt.asm", "CT", "BOLT", "bolt.model", 4, 5, 6);
    assembly(
        "top.asm", "",
        {{"B1", "BODY", "body.asm", "CB", IDENTITY}, {"T1", "BOLT", "bolt.asm", "CT", IDENTITY}});
    capture_all();
    EXPECT_EQ(read(), 0);
    // bolt.model was read: its point is in the block beside body's.
    const auto p3 = points();
    ASSERT_EQ(p3.size(), 2u);
    EXPECT_EQ(p3[1], (std::array<double, 3>{4, 5, 6}));
    // The instance T1 places the product's own detail.
    int t1 = -1;
    for (int id : slots_of_type(GCO_DITTO))
        if (tag_of(id) == "T1") t1 = id;
    ASSERT_GE(t1, 0);
    const int detail = ditto_at(t1)->detail_id;
    EXPECT_EQ(tag_of(detail), "BOLT");
    EXPECT_EQ(text_attribute(detail, MPARTNAME_ATTRIBUTE_CODE), "bolt");
}
