// Assembly files: the scan of the record area into part references, the
// reference search, the transformation, product and location readers, and
// the file's header words, each position checked against the file.
#include <algorithm>
#include <cstring>

#include "catia4/read/structure/assembly_file.h"
#include "catia4/read/structure/assembly_tree.h"
#include "tests/support/catia4/catia4_structure_test_support.h"

namespace {

// Assembles record areas and offset tables in memory and checks what the assembly readers make of
// them. Most tests add records with the asm_ builders, turn them into file bytes with load, and
// compare the references and status that scan returns; others write a file to disk and go through
// read_assembly_references or load_whole_file. Records refer to each other by four-byte keys,
// which the offset table turns into positions, so many tests damage a key, an offset or a length
// and check that the reader drops the instance or falls back to the identity.
const std::vector<double> TWELVE = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Derives location and code from the product, so WHEEL gives "sub/WHEEL.asm" and "C-WHEEL" and a
// test can tell which product a reference came from.
Catia4AsmInstance instance(const std::string& name, const std::string& product,
                           const std::vector<double>& transform = TWELVE)
{
    return {name, product, "sub/" + product + ".asm", "C-" + product, transform};
}

// The file of the assembly and its view: D and F where the builder puts them.
struct Loaded {
    Bytes file;
    Assembly_View view;
};

Loaded load(const Catia4Assembly& a)
{
    Loaded l;
    l.file = catia4_assembly_bytes(a);
    l.view.bytes = l.file.data();
    l.view.size = static_cast<long long>(l.file.size());
    // The record base follows the code and two further header parts. With a one-letter code and 64
    // bytes for those parts it is 65, the record area starts at 65 + 117 = 182, and the table
    // follows the area.
    l.view.record_base = static_cast<long long>(a.code.size()) + a.second + a.third;
    l.view.table_start = l.view.record_base + 117 + static_cast<long long>(a.area.size());
    // Reads through the bytes, size and positions set above, so it has to come last.
    read_offset_table(&l.view);
    return l;
}

// The file bytes die when this returns, so the tests can use the references only because these
// hold their own text and numbers.
std::vector<Part_Reference> scan(const Catia4Assembly& a, int* status)
{
    Loaded l = load(a);
    return parse_product_structure(l.view, status);
}

// The file position of the record with the key.
long long position_of(const Loaded& l, const Catia4Key& key)
{
    // Takes the first entry with the key, as the reader does for duplicates. Offsets count from 56
    // bytes past the record base, so a record at the start of the area, 117 past the base, has
    // offset 61.
    for (const Record_Offset& e : l.view.table)
        if (std::memcmp(e.key, key.data(), 4) == 0) return l.view.record_base + e.offset + 56;
    return -1;
}

} // namespace

class Catia4AssemblyFileTest : public Catia4StructureTest {};

// Identifier comes from the instance, while product, location and code come from the records it
// leads to; two instances with different names show that these are not mixed up.
TEST_F(Catia4AssemblyFileTest, OneReferencePerInstanceInFileOrder)
{
    int status = 99;
    const std::vector<Part_Reference> refs =
        scan(catia4_product_assembly("TOP", {instance("LEFT", "WHEEL"), instance("RIGHT", "AXLE")}),
             &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].identifier, "LEFT");
    EXPECT_EQ(refs[0].product, "WHEEL");
    EXPECT_EQ(refs[0].location, "sub/WHEEL.asm");
    EXPECT_EQ(refs[0].code, "C-WHEEL");
    EXPECT_EQ(refs[1].identifier, "RIGHT");
    EXPECT_EQ(refs[1].product, "AXLE");
    // The twelve values fill the rows in order, so row 3 holds 10, 11 and 12.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(refs[1].transform[i][j], 3 * i + j + 1);
}

// Whole rows of three are taken, four at most: 9 values fill three rows, 13, 15 or 30 fill four
// with the surplus ignored, and 2 values fill none.
TEST_F(Catia4AssemblyFileTest, TransformRowsFromTheRealCount)
{
    struct Case {
        int count;
        Catia4Flavour flavour;
        int rows; // rows taken from the file; the others keep the identity
    };
    const Case cases[] = {{12, CATIA4_WORKSTATION, 4}, {9, CATIA4_WORKSTATION, 3},
                          {13, CATIA4_WORKSTATION, 4}, {15, CATIA4_WORKSTATION, 4},
                          {30, CATIA4_WORKSTATION, 4}, {2, CATIA4_WORKSTATION, 0},
                          {12, CATIA4_MAINFRAME, 4}};
    const double identity[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The flag must agree with the flavour in which the values are written below, since it is
        // set before the reader decodes them.
        mainframe_model = c.flavour == CATIA4_MAINFRAME;
        std::vector<double> values;
        // Multiples of one half are exact in binary floating point, so the results can be compared
        // with EXPECT_EQ without a tolerance.
        for (int k = 0; k < c.count; ++k) values.push_back(0.5 * (k + 1));
        Catia4Assembly a = catia4_product_assembly("TOP", {instance("I", "P")});
        // The instance's transformation record with the values of the case.
        a = Catia4Assembly{};
        a.code = "TOP";
        // Records are added from the bottom up, because asm_add returns the key that the next
        // record has to embed. The instance comes last and reaches the transformation through the
        // relationship, and the product and location through usage and definition.
        const Catia4Key product = asm_add(a, asm_product("P"));
        const Catia4Key formation = asm_add(a, asm_formation(product));
        const Catia4Key location = asm_add(a, asm_product_location("p.asm", "C"));
        const Catia4Key usage =
            asm_add(a, asm_usage("I", asm_add(a, asm_definition(formation, location))));
        const Catia4Key t = asm_add(a, asm_transformation(values, c.flavour));
        asm_add(a, asm_instance(asm_add(a, asm_relationship(t)), usage));
        int status = 1;
        const std::vector<Part_Reference> refs = scan(a, &status);
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_EQ(refs[0].identifier, "I");
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(refs[0].transform[i][j],
                          i < c.rows ? 0.5 * (3 * i + j + 1) : identity[i][j])
                    << i << " " << j;
    }
}

// The text before the semicolon is the location and the text between semicolon and colon the code.
// Both may be empty, as in ";:", but a missing semicolon gives -3 and a missing colon -5.
TEST_F(Catia4AssemblyFileTest, ProductLocationNeedsItsSemicolonAndColon)
{
    struct Case {
        const char* text; // the location record's text after its 33 leading bytes
        int status;
        const char* location;
        const char* code;
    };
    const Case cases[] = {{"dir/p.asm;CODE:", 0, "dir/p.asm", "CODE"},
                          {";:", 0, "", ""},
                          {"dir/p.asm CODE:", -3, nullptr, nullptr},
                          {"dir/p.asm;CODE", -5, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Catia4Assembly a;
        a.code = "TOP";
        const Catia4Key formation = asm_add(a, asm_formation(asm_add(a, asm_product("P"))));
        // The record is put together by hand so that its text can lack a separator. The padding is
        // made of dashes, which cannot stand in for the missing character.
        const Catia4Key location =
            asm_add(a, asm_cat({asm_name("DS_ExternalLocation"),
                                asm_string(std::string(33, '-') + c.text + std::string(6, '-'))}));
        const Catia4Key usage =
            asm_add(a, asm_usage("I", asm_add(a, asm_definition(formation, location))));
        const Catia4Key t = asm_add(a, asm_transformation(TWELVE));
        asm_add(a, asm_instance(asm_add(a, asm_relationship(t)), usage));
        int status = 99;
        const std::vector<Part_Reference> refs = scan(a, &status);
        EXPECT_EQ(status, c.status);
        if (!c.location) {
            EXPECT_TRUE(refs.empty()); // the instance is dropped
            continue;
        }
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_EQ(refs[0].location, c.location);
        EXPECT_EQ(refs[0].code, c.code);
    }
}

// The status is overwritten by each instance, so 0 does not mean that all were read: a bad
// instance followed by a good one ends with 0 and one reference, the reverse order with -1 and
// also one.
TEST_F(Catia4AssemblyFileTest, StatusIsThatOfTheLastInstance)
{
    // An instance whose usage occurrence names no product definition fails with -1.
    auto add = [](Catia4Assembly& a, const std::string& name, bool broken) {
        const Catia4Key formation = asm_add(a, asm_formation(asm_add(a, asm_product(name))));
        const Catia4Key location = asm_add(a, asm_product_location(name + ".asm", "C"));
        const Catia4Key definition = asm_add(a, asm_definition(formation, location));
        const Catia4Key usage =
            asm_add(a, asm_usage(name, broken ? Catia4Key{'N', 'O', 'N', 'E'} : definition));
        const Catia4Key t = asm_add(a, asm_transformation(TWELVE));
        asm_add(a, asm_instance(asm_add(a, asm_relationship(t)), usage));
    };
    struct Case {
        bool bad_first;
        int status;
    };
    for (const Case& c : {Case{true, 0}, Case{false, -1}}) {
        SCOPED_TRACE(c.bad_first);
        Catia4Assembly a;
        a.code = "TOP";
        add(a, c.bad_first ? "BAD" : "GOOD", c.bad_first);
        add(a, c.bad_first ? "GOOD" : "BAD", !c.bad_first);
        int status = 99;
        const std::vector<Part_Reference> refs = scan(a, &status);
        EXPECT_EQ(status, c.status);
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_EQ(refs[0].identifier, "GOOD");
    }
}

// The decoy record is present in both halves of the test. What changes is whether its table entry
// stands behind or before the real one with the same key.
TEST_F(Catia4AssemblyFileTest, DuplicateKeysTheFirstEntryCounts)
{
    Catia4Assembly a = catia4_product_assembly("TOP", {instance("I", "REAL")});
    const Catia4Key product = a.table[0].key; // the first record: the product
    // The offset is taken before the record is appended, because the current end of the area is
    // where the record will start.
    const int32_t decoy = asm_offset_of(a.area.size());
    asm_append(a, asm_product("DECOY"));
    a.table.push_back({product, decoy}); // later: not used
    int status = 1;
    std::vector<Part_Reference> refs = scan(a, &status);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].product, "REAL");
    a.table.insert(a.table.begin(), {product, decoy}); // first: used
    refs = scan(a, &status);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].product, "DECOY");
}

// The scan reads names in file order and stops at shape_part, so a complete instance behind it
// yields nothing and the status is left alone.
TEST_F(Catia4AssemblyFileTest, ShapePartEndsTheScan)
{
    Catia4Assembly a;
    a.code = "TOP";
    asm_append(a, asm_name("shape_part"));
    const Catia4Assembly rest = catia4_product_assembly("TOP", {instance("I", "P")});
    const int32_t shift = static_cast<int32_t>(a.area.size());
    asm_append(a, rest.area);
    // The records were copied behind the marker, so each offset moves by the marker's length.
    // Without the shift the keys would lead to wrong places and the empty result would prove
    // nothing.
    for (Catia4AssemblyEntry e : rest.table) a.table.push_back({e.key, e.offset + shift});
    int status = 0;
    EXPECT_TRUE(scan(a, &status).empty());
    EXPECT_EQ(status, 0);
    // Without it the same records give the instance.
    a.area.erase(a.area.begin(), a.area.begin() + shift);
    for (Catia4AssemblyEntry& e : a.table) e.offset -= shift;
    EXPECT_EQ(scan(a, &status).size(), 1u);
}

// A file with a shape and no instances gives a single reference whose location is the model. Code
// and identifier are left unset rather than empty, which callers can tell apart.
TEST_F(Catia4AssemblyFileTest, PartFileGivesOneRecordNamingItsModel)
{
    int status = 99;
    std::vector<Part_Reference> refs =
        scan(catia4_part_assembly("PC", "BOLT", "models/bolt.model"), &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].location, "models/bolt.model");
    EXPECT_FALSE(refs[0].code);
    EXPECT_EQ(refs[0].product, "BOLT");
    EXPECT_FALSE(refs[0].identifier);
    // Without a product record: no product id (never text from the file's start).
    Catia4Assembly a;
    a.code = "PC";
    // The shape alone is enough for a reference, and a missing product leaves that field unset
    // without dropping the reference.
    asm_add(a, asm_shape(asm_add(a, asm_model_location("bolt.model"))));
    refs = scan(a, &status);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_FALSE(refs[0].product);
    // Two product records: the first is the part's.
    a = catia4_part_assembly("PC", "FIRST", "b.model");
    asm_add(a, asm_first_product("SECOND"));
    refs = scan(a, &status);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].product, "FIRST");
    // Neither instances nor a shape: nothing, and the status as it was.
    Catia4Assembly empty;
    empty.code = "E";
    asm_add(empty, asm_product("LONE"));
    status = 0;
    EXPECT_TRUE(scan(empty, &status).empty());
    EXPECT_EQ(status, 0);
}

// Looks for the n-th reference of a record, counted from 1. Parameters of different kinds and
// lengths lie between the references, so a wrong length for one of them would make the search miss
// the references behind it.
TEST_F(Catia4AssemblyFileTest, ReferenceSearchStepsOverParameters)
{
    Catia4Assembly a;
    a.code = "R";
    const Catia4Key first = asm_add(a, asm_product("ONE"));
    const Catia4Key second = asm_add(a, asm_product("TWO"));
    const Bytes pair_with_string = {28, 27, 25, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9};
    // Two valid references come first, then one with an unknown key, then one spelled out byte by
    // byte. The last must resolve to the same record as the first, which shows that the search
    // goes on past the unknown key.
    const Catia4Key record = asm_add(
        a, asm_cat({asm_name("r"), asm_open(), asm_string("TEXT"), asm_bytes({1, 2, 3}),
                    Bytes{28, 33, 1, 2, 3, 4}, pair_with_string, Bytes{28, 27, 27},
                    asm_reference(first), asm_open(), Bytes{28}, asm_reference(second),
                    asm_reference({'N', 'O', 'N', 'E'}), Bytes{28, 34, 'K', 'A', 'A', 'B'}}));
    const Loaded l = load(a);
    const long long r = position_of(l, record);
    struct Case {
        int n;
        long long expected;
    };
    const Case cases[] = {{1, position_of(l, first)},
                          {2, position_of(l, second)},
                          {3, 0}, // keys in no table entry: the search ends at them
                          {4, position_of(l, first)}, // an unknown key is stepped over
                          {5, 0},
                          {0, 0}};
    // The result is a file position, with 0 for nothing found. That covers n = 0, n beyond the
    // four references and a reference whose key is unknown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(find_record_reference(l.view, c.n, r), c.expected);
    }
    // The start position itself may lie outside the file, and the answer is then 0 as well.
    EXPECT_EQ(find_record_reference(l.view, 1, l.view.size + 10), 0);
}

// Each case spoils one stored number that the reader turns into a position. Bad offsets or a bad
// name length lose the reference, while a bad value count costs just the transformation.
TEST_F(Catia4AssemblyFileTest, PositionsFromTheFileStayInsideIt)
{
    capture_all();
    struct Case {
        const char* what;
        void (*damage)(Catia4Assembly&);
        size_t references;
    };
    const Case cases[] = {
        {"record offsets beyond the file",
         [](Catia4Assembly& a) {
             for (auto& e : a.table) e.offset = 0x7FFFFF00;
         },
         0},
        {"negative record offsets",
         [](Catia4Assembly& a) {
             // The record base is 3 + 64 = 67 here, so the position becomes 67 - 1000 + 56 = -877,
             // before the start of the file.
             for (auto& e : a.table) e.offset = -1000;
         },
         0},
        {"transformation count beyond the file: identity kept",
         [](Catia4Assembly& a) {
             // The instance record (the last one) moved first, so that the scan meets it.
             Catia4AssemblyEntry& last = a.table.back();
             // Turns the table offset into an index of the area by taking off the offset of its
             // first byte.
             const size_t from = static_cast<size_t>(last.offset - asm_offset_of(0));
             const Bytes record(a.area.begin() + static_cast<long>(from), a.area.end());
             a.area.resize(from);
             a.area.insert(a.area.begin(), record.begin(), record.end());
             // The other records move back by the length of the one put in front. The loop shifts
             // last as well, so its own offset has to be set after it.
             for (Catia4AssemblyEntry& e : a.table) e.offset += static_cast<int32_t>(record.size());
             last.offset = asm_offset_of(0);
             const std::string text = "TRSFM"; // the string before the real array
             auto at = std::search(a.area.begin(), a.area.end(), text.begin(), text.end());
             // Five bytes skip the string and three more reach the 16-bit count of the array. At
             // nine bytes a value, 30000 values would need 270000 bytes, far more than the file
             // holds.
             put_be16(a.area, static_cast<size_t>(at - a.area.begin()) + 5 + 3, 30000);
         },
         1},
        {"name length beyond the file", [](Catia4Assembly& a) { put_be16(a.area, 3, 0x7FFF); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catia4Assembly a = catia4_product_assembly("TOP", {instance("I", "P")});
        c.damage(a);
        int status = 0;
        const std::vector<Part_Reference> refs = scan(a, &status);
        ASSERT_EQ(refs.size(), c.references);
        if (c.references) {
            // The file's own value here would be 10, so 0 shows that the identity was kept.
            EXPECT_EQ(refs[0].transform[3][0], 0.0);
        }
    }
    EXPECT_NE(take_log().find("Error offset returned is not for transformation\n"),
              std::string::npos);
}

// Pins the exact debug output: the table line first, then one line per token with its file
// position. A change to a token's length shifts the positions of those behind it.
TEST_F(Catia4AssemblyFileTest, TokensAndTableAtDebugLevelTwo)
{
    Catia4Assembly a;
    a.code = "D";
    asm_add(a, asm_cat({asm_name("product"), asm_open(), asm_string("ID"),
                        asm_reference({'K', 'A', 'A', 'B'}), asm_bytes({7}), Bytes{28, 27},
                        Bytes{0}, asm_reals({1.5})}));
    debug_level = 2;
    capture_all();
    int status = 0;
    scan(a, &status);
    // The code is one letter, so the record base is 65 and the first token stands at 182. The
    // tokens take 37 + 14 = 51 bytes, which puts the table at 233.
    const long long d = 1 + 64, start = d + 117;
    const std::string log = take_log();
    // The steps between positions are the token lengths: 5 + 7 = 12 for the name, 1 for the
    // opening, 1 + 5 + 2 = 8 for the string and 6 for the reference with its four key bytes.
    const std::string expected =
        "(b " + std::to_string(start + a.area.size()) + ")  75  65  65  66\n" +
        std::to_string(start) + " - 25 0 0 7 product\n" + std::to_string(start + 12) + " -  27\n" +
        std::to_string(start + 13) + " - 28 25 0 0 2 ID\n" + std::to_string(start + 21) +
        " -  28  34  75  65  65  66\n" + std::to_string(start + 27) + " -  28  26   0   0 1   7\n" +
        std::to_string(start + 34) + " -  28  27\n" + std::to_string(start + 36) + " -  27\n" +
        std::to_string(start + 37) +
        " -  23   0   0  1 \n\n"; // a real array of one element: 5 + 9 bytes
    EXPECT_EQ(log, expected);
}

// Damaged lengths and positions give -1 and a code that differs gives -3. The code is compared
// over its stored length: with ABC stored, ABCD passes on its first three bytes, while AB fails at
// the third. A null code skips the comparison.
TEST_F(Catia4AssemblyFileTest, HeaderWordsAndCodeAreCheckedAgainstTheFile)
{
    capture_all();
    const Catia4Assembly good = catia4_product_assembly("ABC", {instance("I", "P")});
    struct Case {
        const char* what;
        const char* code; // null: the input file
        void (*damage)(Bytes&);
        int result;
    };
    const Case cases[] = {
        {"sound", nullptr, [](Bytes&) {}, 0},
        {"code matches", "ABC", [](Bytes&) {}, 0},
        {"code over L bytes only", "ABCD", [](Bytes&) {}, 0},
        {"other code", "ABD", [](Bytes&) {}, -3},
        {"shorter code", "AB", [](Bytes&) {}, -3},
        {"negative code length", "ABC", [](Bytes& b) { put_be32(b, 32, 0xFFFFFFF0u); }, -1},
        {"code length beyond the file", nullptr, [](Bytes& b) { put_be32(b, 32, 0x7FFFFFF0u); },
         -1},
        {"record area beyond the file", nullptr, [](Bytes& b) { put_be32(b, 36, 0x7FFFFF00u); },
         -1},
        {"negative record area", nullptr, [](Bytes& b) { put_be32(b, 40, 0x80000000u); }, -1},
        {"table beyond the file", nullptr, [](Bytes& b) { put_be32(b, 3 + 64 + 80, 0x7FFFFFF0u); },
         -1},
        {"no table entries", nullptr, [](Bytes& b) { b.resize(b.size() - 16 * 8 + 15); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = catia4_assembly_bytes(good);
        c.damage(file);
        const std::string p = put("a.asm", file);
        std::vector<Part_Reference> refs;
        EXPECT_EQ(read_assembly_references(c.code, p.c_str(), 1, &refs), c.result);
        EXPECT_EQ(refs.size(), c.result == 0 ? 1u : 0u);
    }
}

// A failure on the placement side keeps the instance with the identity and status 0, so the log is
// the sole sign of it. A failure on the usage side drops the instance, since identifier and
// product are found through it.
TEST_F(Catia4AssemblyFileTest, PlacementAndUsageFailuresAreReported)
{
    const Catia4Key unknown = {'N', 'O', 'N', 'E'};
    enum Damage {
        NO_THIRD_REFERENCE,
        PLACEMENT_NOT_RELATIONSHIP,
        PLACEMENT_UNKNOWN,
        USAGE_NOT_USAGE,
        USAGE_UNKNOWN
    };
    struct Case {
        Damage damage;
        const char* line;
        int status;
        bool kept;
    };
    const Case cases[] = {
        {NO_THIRD_REFERENCE, "Error failed to get offset for rrwt\n", 0, true},
        {PLACEMENT_NOT_RELATIONSHIP, "Error failed to find transformation block\n", 0, true},
        {PLACEMENT_UNKNOWN, "Error failed to find transformation block offset\n", 0, true},
        {USAGE_NOT_USAGE, "Error failed to find next_assembly_usage_occurrence\n", -2, false},
        {USAGE_UNKNOWN, "Error failed to find next_assembly_usage_occurrence offset\n", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Catia4Assembly a;
        a.code = "TOP";
        const Catia4Key product = asm_add(a, asm_product("P"));
        const Catia4Key formation = asm_add(a, asm_formation(product));
        const Catia4Key location = asm_add(a, asm_product_location("p.asm", "C"));
        const Catia4Key usage =
            asm_add(a, asm_usage("I", asm_add(a, asm_definition(formation, location))));
        const Catia4Key t = asm_add(a, asm_transformation(TWELVE));
        const Catia4Key relationship =
            c.damage == NO_THIRD_REFERENCE
                ? asm_add(a, asm_cat({asm_name("representation_relationship_with_transformation"),
                                      asm_open(), asm_reference(t)}))
                : asm_add(a, asm_relationship(t));
        // The product's key resolves to a record of the wrong kind, the unknown key to no record;
        // the two take different error paths with different messages.
        const Catia4Key placement = c.damage == PLACEMENT_NOT_RELATIONSHIP ? product
                                    : c.damage == PLACEMENT_UNKNOWN        ? unknown
                                                                           : relationship;
        const Catia4Key occurrence = c.damage == USAGE_NOT_USAGE ? product
                                     : c.damage == USAGE_UNKNOWN ? unknown
                                                                 : usage;
        asm_add(a, asm_instance(placement, occurrence));
        capture_all();
        int status = 99;
        const std::vector<Part_Reference> refs = scan(a, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(refs.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(refs[0].transform[3][0], 0.0); // the identity stands
        }
        EXPECT_NE(take_log().find(c.line), std::string::npos);
    }
}

// The definition names its formation but no location. The scan reports -10 for this, which
// read_assembly_references passes on to its own caller as -2.
TEST_F(Catia4AssemblyFileTest, MissingExternalLocationGivesMinusTwo)
{
    Catia4Assembly a;
    a.code = "X";
    const Catia4Key formation = asm_add(a, asm_formation(asm_add(a, asm_product("P"))));
    const Catia4Key definition =
        asm_add(a, asm_cat({asm_name("product_definition_with_associated_documents"), asm_open(),
                            asm_reference(formation)}));
    const Catia4Key usage = asm_add(a, asm_usage("I", definition));
    asm_add(a, asm_instance(asm_add(a, asm_relationship(asm_add(a, asm_transformation(TWELVE)))),
                            usage));
    int status = 0;
    EXPECT_TRUE(scan(a, &status).empty());
    EXPECT_EQ(status, -10);
    const std::string p = put("nolocation.asm", catia4_assembly_bytes(a));
    std::vector<Part_Reference> refs;
    EXPECT_EQ(read_assembly_references(nullptr, p.c_str(), 1, &refs), -2);
}

// A missing file and one of 20 bytes are both refused, and a refusal leaves the caller's status as
// it was, so the return value has to be checked.
TEST_F(Catia4AssemblyFileTest, LoadingRefusesWhatIdentifyRefuses)
{
    capture_all();
    std::vector<unsigned char> buffer;
    int status = 42;
    EXPECT_FALSE(load_whole_file((dir + "/none.asm").c_str(), 1, &buffer, &status));
    EXPECT_EQ(status, 42);
    const std::string tiny = put("tiny.asm", Bytes(20, 0));
    EXPECT_FALSE(load_whole_file(tiny.c_str(), 0, &buffer, &status));
    EXPECT_EQ(status, 42);
    const std::string whole =
        put("whole.asm", catia4_assembly_bytes(catia4_part_assembly("C", "P", "m")));
    ASSERT_TRUE(load_whole_file(whole.c_str(), 0, &buffer, &status));
    // The buffer must equal the whole file byte for byte, with nothing cut off or added.
    EXPECT_EQ(buffer, catia4_assembly_bytes(catia4_part_assembly("C", "P", "m")));
    EXPECT_NE(take_log().find("  Error in accessing file - check file name " + dir + "/none.asm"),
              std::string::npos);
}
