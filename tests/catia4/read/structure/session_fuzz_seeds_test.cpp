// The seed files of the session and assembly fuzz target, made with the
// builders: two plan bytes (debug level, flavour, component and ditto modes,
// product code) and a session or assembly file. With QUILLON_WRITE_FUZZ_SEEDS
// set the files are written; otherwise each committed seed must equal what
// the builders make now and must give references.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "catia4/read/structure/assembly_tree.h"
#include "catia4/read/structure/session_structure.h"
#include "tests/support/catia4/catia4_structure_test_support.h"

namespace {

// A committed seed is the two plan bytes followed by the file. The ending of the name is more than
// a label: the test below uses it to choose the reader that counts the references.
struct Seed {
    const char* name;
    unsigned char plan[2];
    Bytes file;
    size_t references; // as a session (.session) or as an assembly (.asm)
};

// Three instances of two models give three references, since references are counted by instance
// and not by model. The instances cover a doubled size, no transformation and a quarter turn; the
// models cover a file reference and one with both nickname and file.
Bytes session_of_two_models(Catia4Flavour flavour, bool no_id)
{
    Catia4SessionBuilder b = catia4_session_builder(flavour, no_id);
    const size_t wheel =
        catia4_session_add_model(b, "WHEELS", catia4_file_reference("WHEEL", "/parts"));
    catia4_session_add_instance(b, wheel, "FRONT", {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3});
    catia4_session_add_instance(b, wheel, "BACK", {});
    const size_t axle =
        catia4_session_add_model(b, "AXLES", catia4_nick_and_file_reference("AXLE", "A", "/x"));
    catia4_session_add_instance(b, axle, "MIDDLE", {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 5});
    return catia4_file_bytes({catia4_session_structure(b)});
}

Bytes small_session()
{
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_instance(b, catia4_session_add_model(b, "P", catia4_nick_reference("P")),
                                "ONE", {});
    return catia4_file_bytes({catia4_session_structure(b)});
}

std::vector<Seed> seeds()
{
    // Nine matrix values row by row, then the offset: no turn, moved 10 along x.
    const std::vector<double> placed = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
    Catia4Assembly products = catia4_product_assembly(
        "", {{"LEFT", "WHEEL", "parts/wheel.asm", "W1", placed},
             {"RIGHT", "WHEEL", "parts/wheel.asm", "W1", {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}}});
    Catia4Assembly broken = catia4_product_assembly("", {{"I", "P", "p.asm", "C", placed}});
    // The appended shape_part is damaged on purpose. The seed still has to give its one sound
    // product, so the reference count is 1.
    asm_append(broken, asm_cat({asm_name("shape_part"), Bytes{28, 27, 27, 28, 34, 1, 2, 3, 4}}));
    return {
        {"session_ids.session", {0, 0}, session_of_two_models(CATIA4_WORKSTATION, false), 3},
        {"session_no_ids.session", {4 | 1, 0}, session_of_two_models(CATIA4_MAINFRAME, true), 3},
        {"session_trace.session", {3, 0}, small_session(), 1},
        {"session_component.session", {8 | 16, 2}, small_session(), 1},
        {"part.asm",
         {1, 1},
         catia4_assembly_bytes(catia4_part_assembly("C1", "P", "m/p.model")),
         1},
        {"products.asm", {2, 0}, catia4_assembly_bytes(products), 2},
        {"products_shape_part.asm", {1 | 32, 0}, catia4_assembly_bytes(broken), 1},
    };
}

} // namespace

TEST_F(Catia4StructureTest, SessionFuzzSeedsAreTheBuildersFiles)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/catia4_session_fuzz/";
    const bool write = std::getenv("QUILLON_WRITE_FUZZ_SEEDS") != nullptr;
    if (write) std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        // The plan bytes belong to the fuzz target, so they are part of the comparison but are not
        // passed to the readers, which get seed.file alone.
        Bytes bytes(seed.plan, seed.plan + 2);
        bytes.insert(bytes.end(), seed.file.begin(), seed.file.end());
        const std::string file = folder + seed.name;
        // After writing, the test goes on and reads the file back, so a run that writes the seeds
        // checks them in the same way as a normal run.
        if (write) catia4_write_file(file, bytes);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file;
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes);
        const std::string p = put("seed", seed.file);
        std::vector<Part_Reference> refs;
        // Both readers must find exactly the stated number of references. This keeps a seed from
        // silently turning into a file that is rejected at once and exercises little.
        if (std::string(seed.name).find(".asm") != std::string::npos)
            read_assembly_references(nullptr, p.c_str(), 0, &refs);
        else
            refs = collect_session_references(p.c_str());
        EXPECT_EQ(refs.size(), seed.references);
    }
    // The loop above notices a missing seed but not a surplus one. Comparing the counts does:
    // after a seed is renamed, its old file stays in the folder and fails here until it is
    // deleted.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, seeds().size());
}
