// The seed files of the dimension2 fuzz target, made with the builder: sixteen
// plan bytes (standard override, formatter arguments, a double) and a cached
// annotation. With QUILLON_WRITE_FUZZ_SEEDS set the files are written;
// otherwise each committed seed must equal what the builder makes now.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// Makes the seed files in memory and compares them with those on disk. seed joins the plan bytes
// and a cached annotation, seeds lists each file name with its bytes, and the test writes the
// files first when asked and then reads every one back. A change to the builder or to an
// annotation here changes the bytes, so the files have to be written again with it.
Bytes seed(std::initializer_list<int> plan, double value, const Ann& a)
{
    // Plan bytes that are not given stay 0. The double starts at byte 8, so a plan holds at most
    // eight numbers before it would be overwritten.
    Bytes b(16, 0);
    size_t i = 0;
    for (int p : plan) put_u8(b, i++, p);
    put_model_double(b, 8, value, WS); // IEEE big-endian, as the target reads it
    const Bytes cache = catia4_annotation_cache(a.cached());
    b.insert(b.end(), cache.begin(), cache.end());
    return b;
}

Ann numbered_plain(int type)
{
    Ann a = plain(type);
    Catia4AnnDescription d;
    d.reals = {1, 2};
    // Singles 0, 0.5, 1 and so on up to 19.5, so neighbouring fields differ.
    for (int i = 0; i < 40; ++i) d.singles.push_back(0.5f * static_cast<float>(i));
    d.halves.assign(12, 1);
    d.bytes.assign(64, 1);
    a.description = catia4_ann_description(d, WS);
    return a;
}

// In the plans the shift binds before the or: 1 | 2 << 1 is 1 | 4 = 5.
std::vector<std::pair<const char*, Bytes>> seeds()
{
    Ann dual = numbered_plain(1);
    // Two tolerances for each of two values: 10 mm and the same length in inches, 10 / 25.4 =
    // 0.3937.
    dual.values = catia4_ann_values({{10.0, 0.01, 1.0f, 1}, {0.3937, 0.001, 1.0f, 3}},
                                    {{1, 1, 0.1}, {1, 2, -0.1}, {2, 1, 0.004}, {2, 2, -0.004}}, WS);
    dual.texts = catia4_ann_texts({{3, "R"}, {14, "("}, {17, ")"}}, 3.5f, WS);
    dual.stack = catia4_ann_stack(1, 0x21, catia4_stack_entry(1, 8, 9, 0, 8));
    Ann note = numbered_plain(9);
    note.general = general(9, 0, 2);
    note.texts =
        catia4_ann_texts({{9, "FIRST"}, {9, "SECOND"}, {9, "THIRD", 1.0f, 1, 1}}, 2.5f, WS);
    note.stack = group_items(3);
    Ann chamfer = numbered_plain(6);
    // A distance and an angle: 0.7853981634 is 45 degrees in radians, with format 6.
    chamfer.values = catia4_ann_values({{2.0, 0.1, 1.0f, 1}, {0.7853981634, 1, 1.0f, 6}}, {}, WS);
    chamfer.geometry = geometry_bytes(200, {{49, 1}, {97, 1}, {69, 2}, {5, 2}});
    Ann fraction = numbered_plain(3);
    // With the font word 48 the values take 40 bytes each, so this seed covers the larger layout.
    fraction.values = catia4_ann_values({{2.5, 8.0, 1.0f, 1, 2}}, {{1, 7, 0.125}}, WS, -1, 48);
    Ann leader = numbered_plain(15);
    Bytes g(56 + 16 + 48, 0);
    put_be16(g, 48, 1);
    put_u8(g, 56 + 8, 2);
    put_u8(g, 56 + 11, 8);
    leader.geometry = g;
    leader.texts = catia4_ann_texts({{9, "LEADER"}}, 3.0f, WS);
    return {
        {"dual_distance.bin", seed({0, 1, 1, 100, 1}, 12.5, dual)},
        {"note_lines.bin", seed({1 | 2 << 1, 2, 2, 16, 2}, 0.75, note)},
        {"chamfer.bin", seed({0, 6, 1, 1, 1}, 0.0261799, chamfer)},
        {"angular_fraction.bin", seed({1 | 5 << 1, 9, 2, 4, 0}, -0.25, fraction)},
        {"leader.bin", seed({0, 7, 1, 10, 1}, 2.999, leader)},
    };
}

} // namespace

TEST(Dimension2FuzzSeeds, SeedsAreTheBuildersAnnotations)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/catia4_dimension2_fuzz/";
    // Only the presence of the variable counts, not its value: setting it to 0 also writes.
    const bool write = std::getenv("QUILLON_WRITE_FUZZ_SEEDS") != nullptr;
    if (write) std::filesystem::create_directories(folder);
    const auto all = seeds();
    for (const auto& [name, bytes] : all) {
        SCOPED_TRACE(name);
        const std::string file = folder + name;
        if (write) catia4_write_file(file, bytes);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file;
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes);
    }
    // Counting the files finds one that no longer has an entry in the list. Writing does not
    // remove such a file, so after a renaming the old one has to be deleted by hand.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, all.size());
}
