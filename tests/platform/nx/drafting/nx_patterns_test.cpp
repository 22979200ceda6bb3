// Drawing patterns: uc5823 places a pattern part's reference with its parameters on the work
// layer, refuses a file that is missing or no part and parameters out of their rules, and the
// pattern, its display switches and name come back from the part file; the checked loader
// refuses damaged pattern records; a note's origin is its first text's.
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// This is the smallest part text used here: a header line and a part record announcing no objects,
// so next_id can start at 1. A pattern's file has to load as a part, which is why the tests write
// this text and not an empty file.
const char* const kPatternPart = "QPRT version=1\n"
                                 "part file_id=\"pat\" units=1 tolerance=0.01 modified=0 "
                                 "next_id=1 objects=0\n";

// Each test makes its own drawing part and writes the pattern files it needs through pattern_part.
// Placed patterns are then read back with nx_pattern_data and compared with mirrored_, the shared
// parameter set.
class Nx_Patterns : public Nx_Test {
protected:
    // Returns the full path, since the tests expect a pattern to hand back the same file name it
    // was placed with. The stream is a temporary, so the file is flushed and closed before the
    // path is returned. Binary mode keeps the newlines as written.
    std::string pattern_part(const std::string& name, const char* text = kPatternPart)
    {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Counts by cycling from NULL_TAG, with t serving as both the cursor and the result. The loop
    // ends on NULL_TAG or on a failing status, so a part without patterns gives 0.
    int patterns_in(tag_t part)
    {
        int n = 0;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &t) == 0 && t != NULL_TAG;)
            ++n;
        return n;
    }

    // A mirrored orientation (Z reversed), origin (10, 20, 0), scale -2.
    double mirrored_[NX_PATTERN_PARAMETER_COUNT] = {0, 1, 0, 1, 0, 0, 0, 0, 1, 10, 20, 0, -2};
};

// Places one pattern with valid arguments and reads back each thing it should hold: type, file,
// mode, parameters, switches, layer and name.
TEST_F(Nx_Patterns, APatternKeepsItsFileModeAndParametersOnTheWorkLayer)
{
    const tag_t part = new_part("drawing.prt");
    const std::string valve = pattern_part("valve.prt");
    // The work layer must be set before the pattern is placed, because uc5823 takes no layer
    // argument. The check for layer 30 below depends on this order.
    ASSERT_EQ(UF_LAYER_set_status(30, NX_LAYER_STATUS_WORK), 0);
    tag_t pattern = NULL_TAG;
    ASSERT_EQ(uc5823(valve.c_str(), "VALVE", NX_PATTERN_AUTOSCALE_FIT, mirrored_, &pattern), 0);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(pattern, &type, &subtype), 0);
    EXPECT_EQ(type, UF_pattern_type);
    EXPECT_EQ(subtype, NX_pattern_subtype);
    Nx_Pattern_Data d;
    ASSERT_EQ(nx_pattern_data(pattern, &d), 0);
    EXPECT_EQ(std::string(d.file_name), valve);
    EXPECT_EQ(d.auto_scale, NX_PATTERN_AUTOSCALE_FIT);
    // Exact comparison is right here: the parameters are small whole numbers that should be stored
    // unchanged, with no normalising of the mirrored axes or the negative scale.
    for (int i = 0; i < NX_PATTERN_PARAMETER_COUNT; ++i) EXPECT_EQ(d.parameters[i], mirrored_[i]);
    // A new pattern starts with its three display switches on. The reopen test therefore sets a
    // different combination.
    for (int v : d.display) EXPECT_EQ(v, 1);
    EXPECT_EQ(d.drawing, NULL_TAG) << "placed in modelling";
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(pattern, &props), 0);
    EXPECT_EQ(props.layer, 30);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(pattern, name), 0);
    EXPECT_STREQ(name, "VALVE");
    EXPECT_EQ(patterns_in(part), 1);
}

// Each refusal must return its own status, clear the output tag and leave the part without a
// pattern. The arguments are otherwise valid, so the status can be traced to the one thing
// changed.
TEST_F(Nx_Patterns, AMissingFileAPartlessFileAndBadParametersAreRefusedAndMakeNothing)
{
    const tag_t part = new_part("drawing.prt");
    const std::string valve = pattern_part("valve.prt");
    const std::string junk = pattern_part("junk.prt", "not a part file\n");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A row names the file, the mode and at most one parameter to overwrite. Putting 0.5 at index
    // 0, for example, turns the first axis from (0,1,0) into (0.5,1,0), which is neither of unit
    // length nor at right angles to the second axis (1,0,0).
    const struct {
        const char* what;
        std::string file;
        int mode;
        int at;       // the parameter changed, -1 none
        double value; // its value
        int status;
    } cases[] = {
        {"missing file", path("none.prt"), NX_PATTERN_AUTOSCALE_KEEP, -1, 0,
         NX_status_file_missing},
        {"a folder", dir_, NX_PATTERN_AUTOSCALE_KEEP, -1, 0, NX_status_file_missing},
        {"no part", junk, NX_PATTERN_AUTOSCALE_KEEP, -1, 0, NX_status_file_damaged},
        {"empty name", "", NX_PATTERN_AUTOSCALE_KEEP, -1, 0, NX_status_bad_value},
        {"mode 3", valve, 3, -1, 0, NX_status_bad_value},
        {"mode 0", valve, 0, -1, 0, NX_status_bad_value},
        {"scale 0", valve, NX_PATTERN_AUTOSCALE_KEEP, NX_PATTERN_SCALE_AT, 0, NX_status_bad_value},
        {"not orthonormal", valve, NX_PATTERN_AUTOSCALE_KEEP, 0, 0.5, NX_status_bad_value},
        {"NaN origin", valve, NX_PATTERN_AUTOSCALE_KEEP, NX_PATTERN_ORIGIN_AT, nan,
         NX_status_bad_value},
    };
    for (const auto& c : cases) {
        double p[NX_PATTERN_PARAMETER_COUNT];
        // The parameters are copied afresh for every row, so a bad value from one case can't carry
        // over into the next.
        std::copy(mirrored_, mirrored_ + NX_PATTERN_PARAMETER_COUNT, p);
        if (c.at >= 0) p[c.at] = c.value;
        // The tag starts at a value other than NULL_TAG, so the check below proves that uc5823
        // clears the output when it refuses.
        tag_t pattern = 77;
        EXPECT_EQ(uc5823(c.file.c_str(), "", c.mode, p, &pattern), c.status) << c.what;
        EXPECT_EQ(pattern, NULL_TAG) << c.what;
    }
    tag_t pattern = NULL_TAG;
    EXPECT_EQ(uc5823(valve.c_str(), nullptr, 1, mirrored_, &pattern), NX_status_null_argument);
    EXPECT_EQ(uc5823(valve.c_str(), "", 1, nullptr, &pattern), NX_status_null_argument);
    // The name is one character over the limit, the shortest that must be refused. The temporary
    // string lives until the call has returned, so its c_str() stays valid.
    EXPECT_EQ(uc5823(valve.c_str(), std::string(NX_OBJ_NAME_MAX + 1, 'n').c_str(), 1, mirrored_,
                     &pattern),
              NX_status_name_too_long);
    // This count has to come before the parts are closed, as it needs the drawing part's tag. It
    // covers all the refusals above at once.
    EXPECT_EQ(patterns_in(part), 0);
    // With every part closed there is no work part to place into. The file, mode and parameters
    // are good, so only that can cause the refusal on the next line.
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(uc5823(valve.c_str(), "", 1, mirrored_, &pattern), NX_status_no_work_part);
}

// Covers the rules for setting the switches first, then a save, close and reopen, after which the
// pattern must still have its file, mode, parameters, switches, layer and name.
TEST_F(Nx_Patterns, DisplaySwitchesTakeZeroOrOneAndThePatternComesBackFromItsFile)
{
    new_part("drawing.prt");
    const std::string valve = pattern_part("valve.prt");
    tag_t pattern = NULL_TAG, point_tag = point(1, 2, 3);
    ASSERT_EQ(uc5823(valve.c_str(), "V1", NX_PATTERN_AUTOSCALE_KEEP, mirrored_, &pattern), 0);
    // Only the middle value breaks the rule of 0 or 1, so a check that looked at the first switch
    // alone would let this through.
    const int bad[NX_PATTERN_DISPLAY_VALUES] = {0, 2, 1};
    // This differs from the initial 1,1,1 in two places. If the switches were not saved, the
    // reopened pattern would show the difference.
    const int shown[NX_PATTERN_DISPLAY_VALUES] = {0, 1, 0};
    EXPECT_EQ(UF_PATT_set_params(pattern, bad), NX_status_bad_value);
    EXPECT_EQ(UF_PATT_set_params(point_tag, shown), NX_status_wrong_type);
    EXPECT_EQ(UF_PATT_set_params(pattern, nullptr), NX_status_null_argument);
    ASSERT_EQ(UF_PATT_set_params(pattern, shown), 0);
    // The layer is changed after placing, so the reopened pattern must carry its own current layer
    // and not the one it was created on.
    ASSERT_EQ(UF_OBJ_set_layer(pattern, 44), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // Closing everything forces the open below to read the file. Tags from before the close are
    // not used again; the pattern is found anew by cycling.
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("drawing.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t back = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &back), 0);
    Nx_Pattern_Data d;
    ASSERT_EQ(nx_pattern_data(back, &d), 0);
    EXPECT_EQ(std::string(d.file_name), valve);
    EXPECT_EQ(d.auto_scale, NX_PATTERN_AUTOSCALE_KEEP);
    for (int i = 0; i < NX_PATTERN_PARAMETER_COUNT; ++i) EXPECT_EQ(d.parameters[i], mirrored_[i]);
    for (int i = 0; i < NX_PATTERN_DISPLAY_VALUES; ++i) EXPECT_EQ(d.display[i], shown[i]);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(back, &props), 0);
    EXPECT_EQ(props.layer, 44);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(back, name), 0);
    EXPECT_STREQ(name, "V1");
}

// A pattern belongs to the drawing that is open when it is placed. The two patterns differ in name
// and in whether the drawing was open, and the link must survive although the reopened objects are
// looked up by new tags.
TEST_F(Nx_Patterns, APatternPlacedWithADrawingOpenIsOnItThroughSaveAndReopen)
{
    new_part("drawing.prt");
    const std::string valve = pattern_part("valve.prt");
    tag_t sheet = NULL_TAG, in_model = NULL_TAG, on_sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET1", &sheet), 0);
    // The drawing already exists here but has not been opened, so this pattern must get no
    // drawing. Moving this call below UF_DRAW_open_drawing would change what is tested.
    ASSERT_EQ(uc5823(valve.c_str(), "M", NX_PATTERN_AUTOSCALE_KEEP, mirrored_, &in_model), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    ASSERT_EQ(uc5823(valve.c_str(), "S", NX_PATTERN_AUTOSCALE_KEEP, mirrored_, &on_sheet), 0);
    Nx_Pattern_Data d;
    ASSERT_EQ(nx_pattern_data(in_model, &d), 0);
    EXPECT_EQ(d.drawing, NULL_TAG) << "the drawing was not open";
    ASSERT_EQ(nx_pattern_data(on_sheet, &d), 0);
    EXPECT_EQ(d.drawing, sheet);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("drawing.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t back_sheet = NULL_TAG, first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &back_sheet), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &first), 0);
    // Cycling continues after the tag passed in, so starting from the first pattern yields the
    // second. The checks below rely on the order of creation being kept in the file: M, then S.
    second = first;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &second), 0);
    ASSERT_EQ(nx_pattern_data(first, &d), 0);
    EXPECT_EQ(d.drawing, NULL_TAG);
    ASSERT_EQ(nx_pattern_data(second, &d), 0);
    // Without this check the next comparison could pass with both sides NULL_TAG.
    EXPECT_NE(back_sheet, NULL_TAG);
    EXPECT_EQ(d.drawing, back_sheet);
}

// Loads a small part text once per row with a different pattern record. One good record proves the
// surrounding text is valid, so the other rows fail because of the pattern alone.
TEST_F(Nx_Patterns, ADamagedPatternRecordIsRefusedWhole)
{
    const std::string head = "QPRT version=1\n"
                             "part file_id=\"d\" units=1 tolerance=0.01 modified=0 next_id=3 "
                             "objects=2\n"
                             "point id=2 at=0,0,0\n";
    // Thirteen values: nine for the orientation with Z reversed, then the origin 5,6,0 and the
    // scale 2. The -1 is at index 8.
    const std::string good_parameters = "1,0,0,0,1,0,0,0,-1,5,6,0,2";
    // The skewed row has axes (1,0,0) and (1,1,0), which are not at right angles. The row of
    // twelve values stops before the scale.
    const struct {
        const char* what;
        std::string record;
        bool loads;
    } cases[] = {
        {"good, mirrored", "file=\"v.prt\" mode=2 parameters=" + good_parameters + " display=1,0,1",
         true},
        {"mode 3", "file=\"v.prt\" mode=3 parameters=" + good_parameters + " display=1,1,1", false},
        {"no file", "file=\"\" mode=1 parameters=" + good_parameters + " display=1,1,1", false},
        {"scale 0", "file=\"v.prt\" mode=1 parameters=1,0,0,0,1,0,0,0,1,0,0,0,0 display=1,1,1",
         false},
        {"skewed", "file=\"v.prt\" mode=1 parameters=1,0,0,1,1,0,0,0,1,0,0,0,1 display=1,1,1",
         false},
        {"twelve values", "file=\"v.prt\" mode=1 parameters=1,0,0,0,1,0,0,0,1,0,0,0 display=1,1,1",
         false},
        {"display 2", "file=\"v.prt\" mode=1 parameters=" + good_parameters + " display=1,2,1",
         false},
        {"a point as drawing",
         "file=\"v.prt\" mode=1 parameters=" + good_parameters + " display=1,1,1 drawing=@2",
         false},
        {"no such drawing",
         "file=\"v.prt\" mode=1 parameters=" + good_parameters + " display=1,1,1 drawing=@9",
         false},
    };
    for (const auto& c : cases) {
        const std::string text = head + "pattern id=1 " + c.record + "\n";
        tag_t part = NULL_TAG;
        std::string message;
        const int r = nx_load_part_text(text.data(), text.size(), "d.prt", &part, &message);
        EXPECT_EQ(r == 0, c.loads) << c.what << ": " << message;
        // Only the first row loads, so the fixed values checked here are those of that record: the
        // reversed Z at index 8 and the middle switch of display=1,0,1.
        if (r == 0) {
            tag_t pattern = NULL_TAG;
            ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &pattern), 0);
            Nx_Pattern_Data d;
            ASSERT_EQ(nx_pattern_data(pattern, &d), 0);
            EXPECT_EQ(d.parameters[8], -1);
            EXPECT_EQ(d.display[1], 0);
            // Closes the loaded part so that the following rows start without it.
            UF_PART_close_all();
        } else {
            EXPECT_NE(message.find("line 4"), std::string::npos) << c.what << ": " << message;
        }
    }
}

// Follows UF_DRF_ask_origin through each kind of object: a note with two texts, a note with none,
// a point, a PMI dimension without data and a drawn dimension.
TEST_F(Nx_Patterns, ANotesOriginIsItsFirstTextsADimensionsItsOwnAndOtherObjectsHaveNone)
{
    // The first note's texts lie at 12,-4 and 99,99, so an answer taken from the last text would
    // show at once. The second note has no text record.
    const std::string text = "QPRT version=1\n"
                             "part file_id=\"n\" units=1 tolerance=0.01 modified=0 next_id=4 "
                             "objects=3\n"
                             "note id=1\n"
                             "note_text of=@1 type=1 font=0 origin=12,-4,0 size=1 height=1 "
                             "gap=0 line_spacing=0 lines=\"SEE <W@PUMP12> FOR DETAIL\"\n"
                             "note_text of=@1 type=1 font=0 origin=99,99,0 size=1 height=1 "
                             "gap=0 line_spacing=0 lines=\"SECOND\"\n"
                             "note id=2\n"
                             "point id=3 at=1,2,3\n";
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "n.prt", &part, &message), 0) << message;
    tag_t first = NULL_TAG, bare = NULL_TAG, pt = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &first), 0);
    // The cycle goes on from the first note, so bare becomes the note without text.
    bare = first;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &bare), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &pt), 0);
    double origin[3] = {7, 7, 7};
    ASSERT_EQ(UF_DRF_ask_origin(first, origin), 0);
    EXPECT_EQ(origin[0], 12);
    EXPECT_EQ(origin[1], -4);
    ASSERT_EQ(UF_DRF_ask_origin(bare, origin), 0);
    // The array still held 12 from the first note, so a 0 here shows that the origin is written
    // for a note without texts and not left alone.
    EXPECT_EQ(origin[0], 0);
    EXPECT_EQ(UF_DRF_ask_origin(pt, origin), NX_status_wrong_type);
    // A dimension's is the origin it was made with (a PMI one without data none).
    tag_t pmi = NULL_TAG, line = NULL_TAG, drafting = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &pmi), 0);
    ASSERT_EQ(UF_DRF_ask_origin(pmi, origin), 0);
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{0, 0, 0}));
    UF_CURVE_line_s l;
    l.end_point[0] = 10;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    // Both ends of the dimension refer to the same line. Only the modifiers, first end and last
    // end, tell them apart.
    UF_DRF_object_s a, b;
    a.object_tag = b.object_tag = line;
    a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    a.object_assoc_modifier = NX_DRF_END_FIRST;
    b.object_assoc_modifier = NX_DRF_END_LAST;
    UF_DRF_text_s no_text;
    // Three different values with mixed signs, so swapped or dropped coordinates would be noticed.
    double at[3] = {5, -6, 7};
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &no_text, at, &drafting), 0);
    ASSERT_EQ(UF_DRF_ask_origin(drafting, origin), 0);
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{5, -6, 7}));
    EXPECT_EQ(UF_DRF_ask_origin(first, nullptr), NX_status_null_argument);
}

} // namespace
