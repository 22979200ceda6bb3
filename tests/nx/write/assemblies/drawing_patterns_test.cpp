// A ditto of an empty detail naming VALVE1 as drawing patterns: where the mapping file, the
// fallback and the transform file place them, the ditto's and the outer transform's mirror and
// scale, the pattern folder, the auto-scale mode, the failures that end the call (patterns
// retrieved before staying), and with qex the group, the pattern layer, hidden origin markers
// and the triangle markers linked to the pattern part's text notes.
#include "nx/write/assemblies/drawing_patterns.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "nx/write/driver/process_entity.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

// No notes and no objects at all, so a pattern retrieved from this text can bring no markers with
// it. part_file writes it unless a test passes other text.
const char* const kEmptyPart = "QPRT version=1\n"
                               "part file_id=\"pat\" units=1 tolerance=0.01 modified=0 "
                               "next_id=1 objects=0\n";

// A pattern part with four notes: one linking PUMP12, one with "<W" but no '@' after it, one
// plain, one linking TAIL with no closing '>'.
const char* const kNotedPart =
    "QPRT version=1\n"
    "part file_id=\"noted\" units=1 tolerance=0.01 modified=0 next_id=5 objects=4\n"
    "note id=1\n"
    "note_text of=@1 type=1 font=0 origin=5,6,0 size=1 height=1 gap=0 line_spacing=0 "
    "lines=\"SEE <W@PUMP12> FOR DETAIL\"\n"
    "note id=2\n"
    "note_text of=@2 type=1 font=0 origin=1,1,0 size=1 height=1 gap=0 line_spacing=0 "
    "lines=\"@ BEFORE <W ONLY\"\n"
    "note id=3\n"
    "note_text of=@3 type=1 font=0 origin=2,2,0 size=1 height=1 gap=0 line_spacing=0 "
    "lines=\"PLAIN\"\n"
    "note id=4\n"
    "note_text of=@4 type=1 font=0 origin=-1,-2,0 size=1 height=1 gap=0 line_spacing=0 "
    "lines=\"TO <W@TAIL\"\n";

// Cleared before and after each test. Some tests set KW_PATTERN_GROUP_NAME, KW_NO_GROUPS and
// KW_PATT_ORG_DISP_OFF with plain setenv, and this list is what removes them again, so a further
// variable set that way has to be added here.
const char* const kPatternVariables[] = {"KW_PATTERN_MAP_FILE", "KWL_QEX_IGNORE_PATT_TRANSFORM",
                                         "KW_QEX_ATTR_PATTERN", "KW_PATTERN_GROUP_NAME",
                                         "KW_NO_GROUPS",        "KW_PATT_ORG_DISP_OFF",
                                         "KWL_PATT_NONAME",     "KWL_PATTERN_LAYER",
                                         "KWL_PATT_AUTOSCALE",  "UGII_PATDIR"};

// One pattern as the tests compare it: the full path of its part file and its origin in x and y.
// The z of the origin is left out and checked apart, in the mirror test.
struct Placed {
    std::string file;
    double x, y;
};

class Drawing_Patterns : public writer_test::Writer_Test {
protected:
    // The variables go first, so that a value inherited from the shell that runs the tests is
    // already gone when the base class sets up.
    void SetUp() override
    {
        clear_variables();
        Writer_Test::SetUp();
    }
    // Clearing the environment does not by itself undo what has been read from it, so it is read
    // once more at the end. Otherwise the settings of one test could still hold in the next.
    void TearDown() override
    {
        Writer_Test::TearDown();
        clear_variables();
        read_nx_write_environment();
    }
    // unsetenv succeeds on a name that is not set, so this may run at both ends of a test whatever
    // the test has set.
    static void clear_variables()
    {
        for (const char* v : kPatternVariables) unsetenv(v);
    }

    std::string part_file(const std::string& name, const char* text = kEmptyPart)
    {
        return file(name, text);
    }

    // An empty detail naming reference (none: no EXT_REF_PART) and a ditto of it.
    int ditto(const char* reference, const double m[9], const double offset[3], double scale = 1)
    {
        // The detail is added before the ditto because create_ditto takes its number. The trace
        // test counts on this order too: it expects the detail at the ditto's id minus 1.
        const int detail = add(GCO_DETAIL, create_detail(0));
        if (reference != nullptr) {
            GCO_Attributes* l = create_attributes(1900, 1, NX_ATTR_EXT_REF_PART, 'u',
                                                  "EXT_REF_PART", 't', 1, reference);
            EXPECT_EQ(add_attribute_record(slots(), detail, l), 0);
            free_attributes(&l);
        }
        // The ditto takes its placement as one array of twelve: the nine matrix values first, then
        // the offset from index 9. The outer transforms passed to write have the same layout.
        double values[12];
        for (int i = 0; i < 9; ++i) values[i] = m[i];
        for (int i = 0; i < 3; ++i) values[9 + i] = offset[i];
        return add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, scale, values));
    }
    // The default origin (100, 50) is behind most expected positions: a mapping offset of 10 20
    // gives 110, 70, and 1 1 gives 101, 51.
    int valve_ditto(double x = 100, double y = 50)
    {
        const double offset[3] = {x, y, 0};
        return ditto("VALVE1", identity_, offset);
    }

    // Runs the call under test and returns its result, with the messages it gave in said when
    // asked for. Without an outer transform an identity with no translation is used. Tests often
    // build the ditto within the argument list; it is then already added when block_.num_ents is
    // read here.
    int write(int id, tag_t* tag, std::string* said = nullptr, double scale = 1,
              const double* outer = nullptr)
    {
        static const double plain[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        // A value no test expects, so a call that never assigned its result cannot pass for a
        // success or for the -1 of a failure.
        int r = -7;
        const std::string m = messages([&] {
            r = wr_drawing_pattern_ug(slots(), block_.num_ents, id, scale,
                                      outer != nullptr ? outer : plain, tag);
        });
        if (said != nullptr) *said = m;
        return r;
    }

    // Collects the patterns of the part in the order the cycle gives them. The tests take this as
    // the order of creation: the last element is compared with the tag the call returns. A cycle
    // call that fails ends the loop like the end of the list, so it shows as too few patterns.
    std::vector<tag_t> patterns() const
    {
        std::vector<tag_t> out;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_pattern_type, &t) == 0 && t != NULL_TAG;)
            out.push_back(t);
        return out;
    }
    static Nx_Pattern_Data data(tag_t pattern)
    {
        Nx_Pattern_Data d;
        // A failed expectation does not leave the function, so the test carries on and the failure
        // is reported along with whatever it compares next.
        EXPECT_EQ(nx_pattern_data(pattern, &d), 0);
        return d;
    }
    std::vector<Placed> placed() const
    {
        std::vector<Placed> out;
        for (tag_t t : patterns()) {
            const Nx_Pattern_Data d = data(t);
            out.push_back({d.file_name, d.parameters[NX_PATTERN_ORIGIN_AT],
                           d.parameters[NX_PATTERN_ORIGIN_AT + 1]});
        }
        return out;
    }
    // Compares files and origins in order, so a swapped pair fails as much as a wrong position.
    // The origins are results of arithmetic and get a tolerance of 1e-9.
    void expect_placed(const std::vector<Placed>& expected, const char* what) const
    {
        const std::vector<Placed> got = placed();
        // The sizes must agree before expected is indexed. The assertion returns from this helper
        // alone; the calling test goes on after it.
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].file, expected[i].file) << what;
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << what;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << what;
        }
    }
    // The tags are gathered into a vector first and deleted afterwards, so no object is removed
    // while the cycle over the part is still stepping through it.
    void remove_patterns()
    {
        for (tag_t t : patterns()) UF_OBJ_delete_object(t);
    }

    const double identity_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The first case adds each entry's offsets to the ditto's origin: 100 + 10 and 50 + 20 for
// valve_a, 100 + 30 and 50 + 40 for valve_b. In the other three the mapping gives no entry, as the
// line has only one offset, names another reference or there is no mapping file. The reference
// itself is then the pattern's name, placed at the bare origin (100, 50).
TEST_F(Drawing_Patterns, TheMappingFileOrTheReferenceItselfGivesThePatterns)
{
    set_env("UGII_PATDIR", dir_);
    for (const char* p : {"valve_a.prt", "valve_b.prt", "VALVE1.prt"}) part_file(p);
    const std::string a = path("valve_a.prt"), b = path("valve_b.prt"), v = path("VALVE1.prt");
    const struct {
        const char* map; // null: no KW_PATTERN_MAP_FILE
        std::vector<Placed> expected;
    } cases[] = {
        {"VALVE1 valve_a 10 20 1 valve_b 30 40\n", {{a, 110, 70}, {b, 130, 90}}},
        {"VALVE1 valve_a 10\n", {{v, 100, 50}}},
        {"PUMP valve_a 1 1\n", {{v, 100, 50}}},
        {nullptr, {{v, 100, 50}}},
    };
    for (const auto& c : cases) {
        if (c.map != nullptr)
            set_env("KW_PATTERN_MAP_FILE", file("patterns.map", c.map));
        else {
            // unsetenv changes just the process environment; the reread is what lets the writer
            // see that the mapping file is no longer named.
            unsetenv("KW_PATTERN_MAP_FILE");
            read_nx_write_environment();
        }
        tag_t tag = NULL_TAG;
        EXPECT_EQ(write(valve_ditto(), &tag), 0) << (c.map ? c.map : "no map");
        expect_placed(c.expected, c.map ? c.map : "no map");
        ASSERT_FALSE(patterns().empty());
        EXPECT_EQ(tag, patterns().back()) << "the last pattern's tag";
        // Each case compares the complete list of patterns in the part, so those of one case must
        // be gone before the next.
        remove_patterns();
    }
}

// Through the entity dispatch: with drafting on, the ditto of an empty detail naming an outside
// part is a pattern, its slot keeping the pattern's tag; with drafting off it is no pattern.
TEST_F(Drawing_Patterns, TheDispatchWritesTheDittoAsAPatternWithDraftingOn)
{
    set_env("UGII_PATDIR", dir_);
    part_file("VALVE1.prt");
    // The mapping file is not set here, so the ditto resolves to VALVE1.prt in the pattern folder
    // and the drafting level alone separates the two halves of the test.
    catia4_driver_settings.drafting_level = DRAFTING_ALL;
    const int id = valve_ditto();
    EXPECT_EQ(process_entity(path("part.prt").c_str(), slots(), block_.num_ents, id, 1.0,
                             NX_IDENTITY_TRANSFORM),
              0);
    ASSERT_EQ(patterns().size(), 1u);
    EXPECT_EQ(static_cast<tag_t>(slot(id).tg_id), patterns()[0]);
    catia4_driver_settings.drafting_level = 0;
    const int other = valve_ditto();
    // The result is left unchecked. What counts is that the number of patterns stays at the 1
    // written by the first half.
    process_entity(path("part.prt").c_str(), slots(), block_.num_ents, other, 1.0,
                   NX_IDENTITY_TRANSFORM);
    EXPECT_EQ(patterns().size(), 1u) << "written as a component, not a pattern";
}

TEST_F(Drawing_Patterns, AMissingPatternPartEndsTheCallAndThoseRetrievedStay)
{
    set_env("UGII_PATDIR", dir_);
    part_file("valve_a.prt");
    set_env("KW_PATTERN_MAP_FILE", file("p.map", "VALVE1 valve_a 1 1 1 gone 2 2\n"));
    // Starts as something other than NULL_TAG, so the check after the call shows that a failure
    // resets the tag instead of leaving the caller's value in place, even though one pattern was
    // retrieved.
    tag_t tag = 5;
    std::string said;
    EXPECT_EQ(write(valve_ditto(), &tag, &said), -1);
    EXPECT_EQ(tag, NULL_TAG);
    expect_placed({{path("valve_a.prt"), 101, 51}}, "the first stays");
    const std::string warning = "<PATTERN_INFO> Warning - pattern part " + path("gone.prt") +
                                " is not found or no read access\n";
    EXPECT_TRUE(has(said, warning)) << said;
    // The call returns -1 and warns, yet neither the run's status nor its error count changes: a
    // pattern part that cannot be found does not make the whole run a failed one.
    EXPECT_EQ(run_status.write_status, 0) << "no write error";
    EXPECT_EQ(nx_write_run.error_count, 0);
    // Without the pattern folder the local name is all there is.
    remove_patterns();
    // The mapping file stays as it was. With no folder to put in front, the first entry, valve_a,
    // already fails, so this time no pattern is left behind, and the message shows the bare name
    // with .prt added.
    unsetenv("UGII_PATDIR");
    read_nx_write_environment();
    EXPECT_EQ(write(valve_ditto(), &tag, &said), -1);
    EXPECT_TRUE(has(said, "pattern part valve_a.prt is not found")) << said;
    EXPECT_TRUE(patterns().empty());
    // A name that reads where it stands needs no folder.
    set_env("KW_PATTERN_MAP_FILE", file("p.map", "VALVE1 " + path("valve_a") + " 1 1\n"));
    // UGII_PATDIR is still unset. The mapped name is a full path without its extension, and the
    // file found is that path with .prt added.
    EXPECT_EQ(write(valve_ditto(), &tag, &said), 0);
    expect_placed({{path("valve_a.prt"), 101, 51}}, "found where it stands");
}

TEST_F(Drawing_Patterns, APatternPartThatIsNoPartFailsItsRetrieval)
{
    set_env("UGII_PATDIR", dir_);
    // The file exists and can be read, so it gets past the check that reports a part as not found.
    // The failure comes from the retrieval itself, with an error text and return code of its own.
    part_file("VALVE1.prt", "not a part\n");
    tag_t tag = 5;
    std::string said;
    EXPECT_EQ(write(valve_ditto(), &tag, &said), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(said, "ERROR : Error from uc5823 (pattern 'VALVE1') - ")) << said;
    EXPECT_TRUE(has(said, "retcode from uc5823 = " + std::to_string(NX_status_file_damaged)))
        << said;
    // The shown name can be left out.
    set_env("KWL_PATT_NONAME", "1");
    // Only the name within the quotes goes; the failure and its result stay the same.
    EXPECT_EQ(write(valve_ditto(), &tag, &said), -1);
    EXPECT_TRUE(has(said, "Error from uc5823 (pattern '') - ")) << said;
}

TEST_F(Drawing_Patterns, NoReferenceOrARejectedMatrixEndsTheCallWithNoPattern)
{
    set_env("UGII_PATDIR", dir_);
    // The pattern part is there and readable, so neither failure below can come from a missing
    // file.
    part_file("VALVE1.prt");
    const double offset[3] = {100, 50, 0};
    tag_t tag = 5;
    std::string said;
    EXPECT_EQ(write(ditto(nullptr, identity_, offset), &tag, &said), -1);
    EXPECT_TRUE(has(said, "Error getting EXT_REF_PART attr details")) << said;
    // Columns (1,0,0), (0,1,0.001), (0,0.001,1): the column products sum to 0.002.
    const double skew[9] = {1, 0, 0, 0, 1, 0.001, 0, 0.001, 1};
    // The matrix is symmetric, so its rows give the same 0.002 as its columns: 0 * 0 + 1 * 0.001 +
    // 0.001 * 1. The case shows that such a deviation is refused, but not whether rows or columns
    // are compared.
    EXPECT_EQ(write(ditto("VALVE1", skew, offset), &tag, &said), -1);
    EXPECT_TRUE(has(said, "Error in transformation - not-orthogonal\n")) << said;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(patterns().empty());
    EXPECT_EQ(nx_write_run.error_count, 0);
}

// The ditto's mirror stays in the orientation; the outer transform's determinant multiplies the
// origin and its sign the scale.
TEST_F(Drawing_Patterns, MirrorsAndScalesPlaceThePattern)
{
    set_env("UGII_PATDIR", dir_);
    part_file("VALVE1.prt");
    // Swaps x and y, which makes its determinant -1. With the plain outer transform the expected
    // scale is still positive, so this mirror shows in the nine orientation values and nowhere
    // else.
    const double mirrored[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    // The translation 7, 7, 7 must leave no trace: the expected origins are the ditto's offset
    // times factor and determinant, with nothing added.
    const double outer_mirror[12] = {1, 0, 0, 0, 1, 0, 0, 0, -1, 7, 7, 7};
    const double outer_plain[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 7, 7};
    const double offset[3] = {100, 50, 2};
    // The scale is the ditto's 1.5 times the factor 2, so 3, and -3 under the mirrored outer
    // transform. The origin is (100, 50, 2) times 2, and times -1 in the second case. The third
    // origin value records that product but is not compared, since the z written is expected to be
    // 0.
    const struct {
        const char* what;
        const double* outer;
        double factor;
        double origin[3];
        double scale;
    } cases[] = {
        {"plain outer", outer_plain, 2, {200, 100, 4}, 3},
        {"mirrored outer", outer_mirror, 2, {-200, -100, -4}, -3},
    };
    for (const auto& c : cases) {
        tag_t tag = NULL_TAG;
        ASSERT_EQ(write(ditto("VALVE1", mirrored, offset, 1.5), &tag, nullptr, c.factor, c.outer),
                  0)
            << c.what;
        const Nx_Pattern_Data d = data(tag);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(d.parameters[i], mirrored[i], 1e-12) << c.what;
        EXPECT_NEAR(d.parameters[NX_PATTERN_ORIGIN_AT], c.origin[0], 1e-9) << c.what;
        EXPECT_NEAR(d.parameters[NX_PATTERN_ORIGIN_AT + 1], c.origin[1], 1e-9) << c.what;
        EXPECT_EQ(d.parameters[NX_PATTERN_ORIGIN_AT + 2], 0) << "patterns lie in the drawing";
        EXPECT_NEAR(d.parameters[NX_PATTERN_SCALE_AT], c.scale, 1e-12) << c.what;
    }
}

// The entry in the transform file replaces the turned matrix by the identity and the ditto's
// offset by zero, before the mapping offsets are added. The pattern therefore lands at 0 + 10 and
// 0 + 20, not at 110 and 70.
TEST_F(Drawing_Patterns, ATransformFileEntryPlacesUnrotatedFromTheOrigin)
{
    set_env("UGII_PATDIR", dir_);
    part_file("valve_a.prt");
    set_env("KW_PATTERN_MAP_FILE", file("p.map", "VALVE1 valve_a 10 20\n"));
    set_env("KWL_QEX_IGNORE_PATT_TRANSFORM", file("t.lst", "PUMP\nVALVE1\n"));
    const double turned[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double offset[3] = {100, 50, 0};
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(ditto("VALVE1", turned, offset), &tag), 0);
    const Nx_Pattern_Data d = data(tag);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.parameters[i], identity_[i]);
    EXPECT_EQ(d.parameters[NX_PATTERN_ORIGIN_AT], 10);
    EXPECT_EQ(d.parameters[NX_PATTERN_ORIGIN_AT + 1], 20);
}

// Unset, out of range and not a number all end at mode 2. The patterns of earlier cases may stay
// in the part, because each check reads the pattern by the tag just returned.
TEST_F(Drawing_Patterns, TheAutoScaleModeIsOneOrTwoElseTwo)
{
    set_env("UGII_PATDIR", dir_);
    part_file("VALVE1.prt");
    const struct {
        const char* value; // null: unset
        int mode;
    } cases[] = {{nullptr, 2}, {"1", 1}, {"2", 2}, {"3", 2}, {"x", 2}};
    for (const auto& c : cases) {
        if (c.value != nullptr)
            set_env("KWL_PATT_AUTOSCALE", c.value);
        else
            unsetenv("KWL_PATT_AUTOSCALE");
        read_nx_write_environment();
        tag_t tag = NULL_TAG;
        ASSERT_EQ(write(valve_ditto(), &tag), 0);
        EXPECT_EQ(data(tag).auto_scale, c.mode) << (c.value ? c.value : "unset");
    }
}

TEST_F(Drawing_Patterns, WithQexSeveralPatternsShareOneGroup)
{
    set_env("UGII_PATDIR", dir_);
    part_file("a.prt");
    part_file("b.prt");
    tag_t named = NULL_TAG;
    // Made once and kept through all cases, which is why groups_after is never below 1. A case
    // expecting 1 expects that no further group was made.
    ASSERT_EQ(UF_GROUP_create_group(nullptr, 0, &named), 0);
    ASSERT_EQ(UF_OBJ_set_name(named, "PATTS"), 0);
    const struct {
        const char* what;
        int qex;
        const char* map;
        const char* group_name; // null: unset
        bool no_groups;
        int groups_after; // groups in the part after the call, the named one counted
        bool in_named;
    } cases[] = {
        {"a new group", 1, "VALVE1 a 0 0 1 b 1 1\n", nullptr, false, 2, false},
        {"the named group", 1, "VALVE1 a 0 0 1 b 1 1\n", "PATTS", false, 1, true},
        {"a new named group", 1, "VALVE1 a 0 0 1 b 1 1\n", "OTHER", false, 2, false},
        {"no groups asked", 1, "VALVE1 a 0 0 1 b 1 1\n", nullptr, true, 1, false},
        {"one pattern", 1, "VALVE1 a 0 0\n", nullptr, false, 1, false},
        {"no qex", 0, "VALVE1 a 0 0 1 b 1 1\n", nullptr, false, 1, false},
    };
    for (const auto& c : cases) {
        nx_write_settings.qex = c.qex;
        set_env("KW_PATTERN_MAP_FILE", file("p.map", c.map));
        if (c.group_name != nullptr)
            setenv("KW_PATTERN_GROUP_NAME", c.group_name, 1);
        else
            unsetenv("KW_PATTERN_GROUP_NAME");
        if (c.no_groups)
            setenv("KW_NO_GROUPS", "1", 1);
        else
            unsetenv("KW_NO_GROUPS");
        // The variables above are set or removed without a reread of their own, so this one call
        // brings both into effect before the write.
        read_nx_write_environment();
        std::vector<tag_t> before;
        for (tag_t g = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_group_type, &g) == 0 && g != NULL_TAG;)
            before.push_back(g);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(write(valve_ditto(), &tag), 0) << c.what;
        std::vector<tag_t> groups;
        for (tag_t g = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_group_type, &g) == 0 && g != NULL_TAG;)
            groups.push_back(g);
        EXPECT_EQ(groups.size(), static_cast<size_t>(c.groups_after)) << c.what;
        // A group made by the call is the last one in the cycle. If there is none, the named group
        // is looked at instead, which must then be empty unless the case joins it.
        const tag_t holder = groups.size() > before.size() ? groups.back() : named;
        tag_t* members = nullptr;
        int count = 0;
        ASSERT_EQ(UF_GROUP_ask_group_data(holder, &members, &count), 0);
        const bool grouped = c.in_named || groups.size() > before.size();
        // Two members when the case groups, none otherwise. The zero matters as well: it shows
        // that patterns do not slip into the named group when nothing asked for it.
        EXPECT_EQ(count, grouped ? 2 : 0) << c.what;
        if (grouped && count == 2) {
            // Members keep the order in which they were added, so the second is the last pattern,
            // whose tag the call returned.
            EXPECT_EQ(members[1], tag) << c.what;
        }
        UF_free(members);
        if (groups.size() > before.size() && c.group_name != nullptr) {
            char name[UF_OBJ_NAME_BUFSIZE] = {};
            EXPECT_EQ(UF_OBJ_ask_name(holder, name), 0);
            EXPECT_STREQ(name, c.group_name) << c.what;
        }
        if (grouped && c.in_named) {
            // Empty the named group again for the next case.
            for (tag_t p : patterns()) UF_GROUP_del_member_from_group(p, named);
        }
        // Groups already there before the call come first in the cycle, so everything from
        // before.size() on was made by this case. Deleting it leaves just the named group for the
        // next one.
        for (size_t i = before.size(); i < groups.size(); ++i) UF_OBJ_delete_object(groups[i]);
        remove_patterns();
    }
}

TEST_F(Drawing_Patterns, WithQexPatternsGoToThePatternLayerAndMarkersMayBeHidden)
{
    set_env("UGII_PATDIR", dir_);
    part_file("VALVE1.prt");
    set_env("KWL_PATTERN_LAYER", "40");
    // KWL_PATTERN_LAYER is 40 in all three cases, so layer 1 without qex shows that the layer is
    // applied under qex alone. Hiding the origin markers does not depend on it: the last case has
    // qex off and its display values are still 0.
    const struct {
        int qex;
        bool markers_off;
        int layer;
        int display;
    } cases[] = {{1, false, 40, 1}, {0, false, 1, 1}, {0, true, 1, 0}};
    for (const auto& c : cases) {
        nx_write_settings.qex = c.qex;
        if (c.markers_off)
            setenv("KW_PATT_ORG_DISP_OFF", "1", 1);
        else
            unsetenv("KW_PATT_ORG_DISP_OFF");
        read_nx_write_environment();
        tag_t tag = NULL_TAG;
        ASSERT_EQ(write(valve_ditto(), &tag), 0);
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
        EXPECT_EQ(props.layer, c.layer) << "qex " << c.qex;
        const Nx_Pattern_Data d = data(tag);
        for (int v : d.display) EXPECT_EQ(v, c.display) << "markers off " << c.markers_off;
    } // A layer out of range is reported and the pattern stays where it was made.
    nx_write_settings.qex = 1;
    set_env("KWL_PATTERN_LAYER", "300");
    tag_t tag = NULL_TAG;
    std::string said;
    // The call still returns 0: a layer that cannot be set costs the pattern neither its place nor
    // its tag.
    ASSERT_EQ(write(valve_ditto(), &tag, &said), 0);
    EXPECT_TRUE(has(said, "ERROR : OF_OBJ_set_layer - ")) << said;
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
    EXPECT_EQ(props.layer, 1);
}

TEST_F(Drawing_Patterns, TheDebugTraceFollowsTheGroupTheLayerAndTheMarkers)
{
    nx_write_settings.qex = 1;
    set_env("UGII_PATDIR", dir_);
    part_file("a.prt");
    part_file("b.prt");
    set_env("KW_PATTERN_MAP_FILE", file("p.map", "VALVE1 a 0 0 1 b 1 1\n"));
    set_env("KW_PATTERN_GROUP_NAME", "OTHER");
    set_env("KWL_PATTERN_LAYER", "40");
    set_env("KW_PATT_ORG_DISP_OFF", "1");
    set_env("KWL_DEBUG", "1");
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(write(valve_ditto(), &tag, &said), 0);
    const std::vector<tag_t> all = patterns();
    ASSERT_EQ(all.size(), 2u);
    // The first pattern opens the new group and the second joins it, and each is traced with a
    // different line, so the two tags must not be swapped.
    const std::string first = std::to_string(all[0]), second = std::to_string(all[1]);
    // All elements of the list need one type, hence the std::string around the plain literals.
    // Each line is searched for by itself, so their order in the trace is not checked.
    for (const std::string& line :
         {std::string("<PATTERN_INFO> - layer set to = '40'\n"),
          std::string("<PATTERN_INFO> - Setting pattern origin markers invisible\n"),
          "<PATTERN_INFO> - pattern tag '" + first + "' added to new pattern group\n",
          std::string("<PATTERN_INFO> - pattern group named 'OTHER'\n"),
          "<PATTERN_INFO> - pattern tag '" + second + "' added to pattern group\n",
          std::string("<PATTERN_INFO> - Pattern layer set to 40\n"),
          std::string("<PATTERN_INFO> - No in group = 2\n"),
          "<PATTERN_INFO> - Group member 2 = '" + second + "'\n"})
        EXPECT_TRUE(has(said, line)) << line << " in\n" << said;
}

// "SEE <W@PUMP12> FOR DETAIL" in a pattern part whose file name holds KW_QEX_ATTR_PATTERN: a
// "dreieck" pattern at the note's origin plus the entry's position, named MANU_TEXT, carrying
// TEXTLINK PUMP12, on the pattern layer and in the group; the pattern part is closed again.
TEST_F(Drawing_Patterns, ANoteLinkingANameGetsATriangleMarker)
{
    // Of the four notes in the part two give a marker. In the second the '@' stands before "<W",
    // with none after it, and the third has no link at all.
    nx_write_settings.qex = 1;
    set_env("UGII_PATDIR", dir_);
    part_file("valve_a.prt", kNotedPart);
    part_file("plain_b.prt", kNotedPart);
    part_file("dreieck.prt");
    // With the ditto at (100, 50), valve_a lies at (110, 70), the position its markers are
    // measured from. plain_b holds the same notes but its name lacks "valve", so it shows that the
    // name decides and not the notes.
    set_env("KW_PATTERN_MAP_FILE", file("p.map", "VALVE1 valve_a 10 20 1 plain_b 0 0\n"));
    set_env("KW_QEX_ATTR_PATTERN", "valve");
    set_env("KWL_PATTERN_LAYER", "40");
    // Hidden beforehand, so that the status checked further down can only come from the call,
    // which makes the pattern layer selectable.
    ASSERT_EQ(UF_LAYER_set_status(40, NX_LAYER_STATUS_INVISIBLE), 0);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(valve_ditto(), &tag), 0);
    EXPECT_EQ(UF_PART_ask_display_part(), part_) << "the part written stays displayed";
    EXPECT_EQ(UF_PART_ask_part_tag(path("valve_a.prt").c_str()), NULL_TAG) << "closed again";
    const std::vector<tag_t> all = patterns();
    ASSERT_EQ(all.size(), 4u) << "valve_a, its two markers, plain_b (whose name does not match)";
    // Markers follow directly after the pattern they belong to, in the order of the notes: all[1]
    // is for PUMP12, all[2] for TAIL, and plain_b comes last.
    const tag_t marker = all[1];
    const Nx_Pattern_Data d = data(marker);
    EXPECT_EQ(std::string(d.file_name), path("dreieck.prt"));
    EXPECT_EQ(d.auto_scale, NX_PATTERN_AUTOSCALE_FIT);
    EXPECT_NEAR(d.parameters[NX_PATTERN_ORIGIN_AT], 5 + 110, 1e-9);
    EXPECT_NEAR(d.parameters[NX_PATTERN_ORIGIN_AT + 1], 6 + 70, 1e-9);
    EXPECT_EQ(d.parameters[NX_PATTERN_SCALE_AT], 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.parameters[i], identity_[i]) << "the WCS's";
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(marker, name), 0);
    EXPECT_STREQ(name, "MANU_TEXT");
    int type = 0;
    ASSERT_EQ(UF_ATTR_find_attribute(marker, UF_ATTR_string, "TEXTLINK", &type), 0);
    EXPECT_EQ(type, UF_ATTR_string);
    int n = 0;
    ASSERT_EQ(nx_attribute_count(marker, &n), 0);
    ASSERT_EQ(n, 1);
    Nx_Attribute_View a;
    ASSERT_EQ(nx_attribute_at(marker, 0, &a), 0);
    EXPECT_STREQ(a.value.value.string, "PUMP12");
    ASSERT_EQ(nx_attribute_at(all[2], 0, &a), 0);
    EXPECT_STREQ(a.value.value.string, "TAIL") << "the name runs to the end of the text";
    // The fourth note's origin is (-1, -2), so its marker lies at y = -2 + 70 = 68; negative note
    // coordinates are added like any others.
    EXPECT_NEAR(data(all[2]).parameters[NX_PATTERN_ORIGIN_AT + 1], -2 + 70, 1e-9);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(marker, &props), 0);
    EXPECT_EQ(props.layer, 40);
    int status = 0;
    ASSERT_EQ(UF_LAYER_ask_status(40, &status), 0);
    EXPECT_EQ(status, NX_LAYER_STATUS_SELECTABLE);
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_group_type, &group), 0);
    tag_t* members = nullptr;
    int count = 0;
    ASSERT_EQ(UF_GROUP_ask_group_data(group, &members, &count), 0);
    // The markers are members too: both patterns and both triangles, in the order they were made.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(members[1], marker);
    UF_free(members);
}

// A marker that cannot be retrieved is reported and the patterns go on; a pattern layer that is
// the work layer is left as it is.
TEST_F(Drawing_Patterns, AMissingTrianglePartIsReportedAndThePatternStays)
{
    nx_write_settings.qex = 1;
    set_env("UGII_PATDIR", dir_);
    // There is a noted part but no dreieck.prt in the folder, so each of the two linking notes
    // fails once. Without a mapping file the name matched against "VALVE" is that of the
    // reference's own part.
    part_file("VALVE1.prt", kNotedPart);
    set_env("KW_QEX_ATTR_PATTERN", "VALVE");
    set_env("KWL_PATTERN_LAYER", "1");
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(write(valve_ditto(), &tag, &said), 0);
    EXPECT_EQ(writer_test::occurrences(said, "ERROR : uc5823 retrieving triangle pattern - "), 2)
        << said;
    EXPECT_EQ(patterns().size(), 1u);
    int status = 0;
    ASSERT_EQ(UF_LAYER_ask_status(1, &status), 0);
    // The call may make a pattern layer selectable, but layer 1 is the work layer here and has to
    // keep that status.
    EXPECT_EQ(status, NX_LAYER_STATUS_WORK);
}

TEST_F(Drawing_Patterns, TheTraceSaysTheStateTheTransformAndTheOrigin)
{
    set_env("UGII_PATDIR", dir_);
    part_file("VALVE1.prt");
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(write(valve_ditto(), &tag, &said), 0);
    EXPECT_TRUE(has(said, "<INFO> - Pattern origin (100.000000,50.000000)\n")) << said;
    // The origin line depends on x: at (0, 50) it is missing although y is not zero, and the
    // pattern is written all the same.
    ASSERT_EQ(write(valve_ditto(0, 50), &tag, &said), 0);
    EXPECT_FALSE(has(said, "Pattern origin")) << "x is 0: " << said;
    set_env("KWL_DEBUG", "1");
    const int id = valve_ditto();
    ASSERT_EQ(write(id, &tag, &said), 0);
    for (const std::string& line :
         {std::string("<PATTERN_INFO> - current state = 'Modelling'\n"),
          "Ditto " + std::to_string(id) + " references (pattern part) detail " +
              std::to_string(id - 1) + " at scale 1.000000\n",
          std::string("Translation vector = 100.000000 50.000000 0.000000\n"),
          std::string("transform matrix = \n1.000000 0.000000 0.000000\n"),
          std::string("ditto_scale = 1.000000, det = 1.000000\n"),
          std::string("EXT_PART_REF name = VALVE1\n"),
          "<PATTERN_INFO> - patdir mapped name = '" + path("VALVE1.prt") + "'\n",
          std::string("<PATTERN_INFO> - pattern auto_scale = 2\n"),
          std::string("<PATTERN_INFO> - Pattern part (1) VALVE1 successfully retrieved\n")})
        EXPECT_TRUE(has(said, line)) << line << " in\n" << said;
    // With KWL_DEBUG set the short origin line gives way to the detailed trace, even though x is
    // 100 again.
    EXPECT_FALSE(has(said, "<INFO> - Pattern origin")) << said;
    // On a drawing: its name and the drawing state, and the pattern goes onto it.
    tag_t sheet = NULL_TAG;
    // The drawing has to be open, not just created, for the state to read 'Draw' and the pattern
    // to land on it. KWL_DEBUG is still set, which is why these lines appear.
    ASSERT_EQ(nx_create_drawing("SHEET1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    ASSERT_EQ(write(valve_ditto(), &tag, &said), 0);
    EXPECT_TRUE(has(said, "<PATTERN_INFO> - current dwg = 'SHEET1'\n"
                          "<PATTERN_INFO> - current state = 'Draw'\n"))
        << said;
    EXPECT_EQ(data(tag).drawing, sheet);
}

} // namespace
