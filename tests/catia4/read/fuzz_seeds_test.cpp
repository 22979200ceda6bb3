// The seed files of the model file fuzz target, made with the builder. With
// QUILLON_WRITE_FUZZ_SEEDS set the files are written; otherwise each committed
// seed must equal what the builder makes now, and must open and load.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/catia4/read/catia4_read_test_support.h"

namespace {

// Two model builders feed seeds(), which turns their structures into named byte strings. The test
// then takes each seed in turn: it optionally writes the file, reads it back, compares it byte for
// byte and loads it through the reader. Since the comparison follows the write on the same path, a
// writing run checks its own output too. The reader keeps global state, so the test closes and
// resets it before each open.
Catia4Structure elements_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    Catia4Entry p = typed(1);
    p.flags = 0x86;
    p.colour = 3;
    catia4_add_element(
        b, p, {{1, catia4_identification(flavour)}, {2, model_doubles({1, 2, 3}, flavour)}});
    catia4_add_element(
        b, typed(2),
        {{3, model_doubles({0, 5}, flavour)}, {2, model_doubles({1, 0, 0, 0, 0, 0}, flavour)}});
    const uint32_t plane =
        catia4_add_element(b, typed(4), {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, flavour)}});
    Catia4Entry conic = typed(3);
    // A link holds an index entry, while catia4_add_element returns the element's number, so
    // catia4_entry_of converts it. The plane must therefore be added before the conic.
    conic.links = {0, 0, 0, 0, catia4_entry_of(b, plane)};
    catia4_add_element(b, conic, {{2, model_doubles({0, 0, 0, 2, 0, 0, 1}, flavour)}});
    Bytes members(8, 0);
    put_be16(members, 0, 1);
    catia4_add_element(b, typed(28), {{2, members}});
    Catia4Entry draw = typed(81);
    catia4_add_element(b, draw, {{2, model_doubles({1, 0, 2, 0, 1}, flavour)}});
    return catia4_structure(b, "FUZZ ELEMENTS");
}

Catia4Structure drafting_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t ws = catia4_entry_of(b, catia4_add_element(b, typed(0, 2), {{2, Bytes(8, 0)}}));
    catia4_add_element(b, typed(0, 33), {{2, Bytes(8, 0)}});
    Catia4Entry view = typed(30);
    view.plane = 1;
    // The first argument lands in the top byte, above a 24-bit index entry: 80 gives 0x50 followed
    // by ws.
    view.links = {catia4_link(80, ws)};
    Bytes def(112, 0);
    put_model_single(def, 8, 1.0f, CATIA4_WORKSTATION);
    catia4_add_element(b, view, {{6, def}});
    catia4_add_element(b, typed(0, 161), {{2, Bytes(8, 0)}});
    Catia4Entry plane = typed(83, 128);
    plane.plane = 1;
    catia4_add_element(b, plane, {{2, Bytes(48, 0)}});
    return catia4_structure(b, "FUZZ DRAFTING");
}

struct Seed {
    const char* name;
    Bytes bytes;
};

std::vector<Seed> seeds()
{
    Catia4Structure padded_zero = elements_model(CATIA4_WORKSTATION);
    // Only this copy is changed; the first seed calls elements_model again and keeps the default
    // pad.
    padded_zero.pointer_pad = 0;
    return {
        {"workstation_elements.model", catia4_file_bytes({elements_model(CATIA4_WORKSTATION)})},
        {"mainframe_elements.model", catia4_file_bytes({elements_model(CATIA4_MAINFRAME)})},
        {"drafting.model", catia4_file_bytes({drafting_model()})},
        {"two_models_after_session.model",
         catia4_file_bytes({foreign_structure(), padded_zero, elements_model(CATIA4_MAINFRAME)})},
    };
}

} // namespace

TEST_F(Catia4ReadTest, FuzzSeedsAreTheBuildersModels)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/catia4_model_fuzz/";
    // Only the presence of the variable counts, so even an empty value turns writing on.
    const bool write = std::getenv("QUILLON_WRITE_FUZZ_SEEDS") != nullptr;
    for (const Seed& seed : seeds()) {
        const std::string file = folder + seed.name;
        if (write) catia4_write_file(file, seed.bytes);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file;
        // The extra parentheses keep this from being parsed as a function declaration.
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.bytes) << seed.name;
        close_model_file_v4();
        reset_reader_state_v4();
        ASSERT_EQ(open_model_file_v4(file.c_str()), 0);
        const int model = 1;
        // Starts at -1 so that a load which never sets the status fails the check.
        int ier = -1;
        load_model_v4(&model, file.c_str(), nullptr, nullptr, nullptr, &ier);
        EXPECT_EQ(ier, 0) << seed.name;
    }
}
