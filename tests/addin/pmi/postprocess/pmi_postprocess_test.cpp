// The PMI post-processing of a model: which passes run as the add-in's words select, which
// dimensions are preprocessed, the snapshots, the debug channel and the font tables after a run.
#include "addin/pmi/postprocess/pmi_postprocess.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "gco/attributes/named_attributes.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/gco_block.h"
#include "runtime/settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/addin/pmi/check_fixtures.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using check_test::clean_block;
using check_test::clean_subtext;
using check_test::clean_text;
using check_test::has;

namespace {

// A model of dimension2 records in an installation of our own, the PMI settings at their
// defaults, the debug channel off and the banner taken as written.
struct Pmi_Run {
    // Members are built in this order and destroyed in reverse: KW_INST names the scratch folder
    // before the model is filled, and the folder is removed last, after the font tables have
    // dropped their paths.
    pmi_test::Install_Dir install;
    pmi_test::Clean_Fonts clean;
    quillon_test::Model model;
    quillon_test::Progress_Capture capture;
    Pmi_Run()
    {
        // Runs once the members are built, so a test sets its switches after constructing Pmi_Run;
        // a setting made before it is lost.
        reset_pmi_stroke_settings();
        progress_log.debug_on = 0;
        dim_check_banner_written = true;
    }
    ~Pmi_Run()
    {
        reset_pmi_stroke_settings();
        reset_dim_check_state(&dim_check_state);
    }
    Pmi_Run(const Pmi_Run&) = delete;
    Pmi_Run& operator=(const Pmi_Run&) = delete;

    // A note whose text has no lines: one repair for the check.
    int add(char realm = GCO_REALM_MODEL, int he_id = -2)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
        d->dim_type = DIM2_TEXT;
        d->sub_type = 0;
        // The zero line count is the defect the check finds, so a preprocessed record counts one
        // repair and ends with nlines 1.
        clean_text(d, {'A'}, TEXT_KIND_SIMPLE, 1, 1)->nlines = 0;
        // The model takes the record over and returns its slot id. Ids start at 0 in a fresh
        // model, which expected texts such as "dim2 id 0" rely on.
        return model.add(GCO_DIMENSION2, d, realm, 0, he_id);
    }
    // Looks the record up again on each call, because stroking and splitting put a new record in
    // the slot; a pointer taken before a run may be stale.
    GCO_Dimension2* at(int id) { return model.record<GCO_Dimension2>(id); }
    std::string base() const { return install.root() + "/part"; }
    std::string run(const char* name)
    {
        return capture.written([&] { postprocess_pmi_block(&model.block, name); });
    }
};

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

TEST(PostprocessPmi, BothSwitchesOffLeaveTheModelUntouchedAndWriteNothing)
{
    Pmi_Run r;
    int id = r.add();
    GCO_Dimension2* record = r.at(id);
    GCO_Dimension2* before = copy_dimension2(&record);
    // Debugging is asked for while both passes are off, so this also checks that stroke_debug by
    // itself neither writes nor leaves the channel on.
    pmi_stroke_settings.stroke_debug = 1;
    EXPECT_EQ(r.run(r.base().c_str()), "");
    // The address shows that the record was not replaced, the comparison with the deep copy that
    // it was not edited in place.
    EXPECT_EQ(r.at(id), record);
    EXPECT_TRUE(dimension2_equal(record, before));
    EXPECT_FALSE(exists(r.base() + ".pp"));
    EXPECT_FALSE(exists(r.base() + ".stroked"));
    EXPECT_EQ(progress_log.debug_on, 0);
    free_dimension2(&before);
}

TEST(PostprocessPmi, ANameGetsBothSnapshotsEvenWhenNothingIsStroked)
{
    // The only dimension lies in a view: preprocessed, not stroked.
    Pmi_Run r;
    int id = r.add(GCO_REALM_VIEW);
    pmi_stroke_settings.preprocess = pmi_stroke_settings.stroke = 1;
    std::string out;
    // Two captures are nested because the snapshot's name goes to stdout while the INFO lines go
    // to the message channels.
    std::string printed = quillon_test::stdout_of([&] { out = r.run(r.base().c_str()); });
    EXPECT_TRUE(has(printed, "part.stroked"));
    EXPECT_FALSE(has(out, "INFO : PMI has been stroked\n"));
    EXPECT_EQ(r.at(id)->text[0]->nlines, 1); // repaired
    EXPECT_NE(r.at(id)->sub_type, DIM2_SUB_RENDERED);
    for (const char* suffix : {".pp", ".stroked"}) {
        std::string path = r.base() + suffix;
        EXPECT_EQ(quillon_test::read_file(path).substr(0, KVN_MAGIC_SIZE), KVN_BINARY_MAGIC)
            << suffix;
        GCO_Block back{nullptr, 0, 0, -1};
        quillon_test::stdout_of([&] { EXPECT_EQ(get_gco(path.c_str(), &back), 1) << suffix; });
        ASSERT_GE(back.num_ents, 1);
        auto* d = static_cast<GCO_Dimension2*>(back.gco_data[0].entity);
        ASSERT_NE(d, nullptr);
        // Both snapshots hold the repaired count: ".pp" is written after the preprocessing, not
        // before it.
        EXPECT_EQ(d->text[0]->nlines, 1) << suffix;
        free_gco_block(&back);
    }
}

TEST(PostprocessPmi, AModelRealmDimensionIsStrokedAndSaidSo)
{
    Pmi_Run r;
    int id = r.add(GCO_REALM_MODEL);
    // Preprocessing stays off, so the dimension goes into the stroking with nlines still 0 and is
    // stroked all the same.
    pmi_stroke_settings.stroke = 1;
    std::string out = r.run(nullptr);
    EXPECT_TRUE(has(out, "INFO : PMI has been stroked\n")) << out;
    EXPECT_EQ(r.at(id)->sub_type, DIM2_SUB_RENDERED);
    // Without a name no snapshot.
    EXPECT_FALSE(exists(r.base() + ".stroked"));
}

TEST(PostprocessPmi, RenderedAndInvalidatedDimensionsAreNotPreprocessed)
{
    // Each later row departs from "plain" in one field. A he_id of -1 marks the skipped record
    // while -2 is still preprocessed, so the rule is not "negative".
    struct Case {
        const char* name;
        int dim_type, sub_type, he_id;
        bool preprocessed;
    } cases[] = {
        {"plain", DIM2_TEXT, 0, -2, true},
        {"rendered form", DIM2_TEXT, DIM2_SUB_RENDERED_FORM, -2, false},
        {"rendered", DIM2_TEXT, DIM2_SUB_RENDERED, -2, false},
        {"rendered text", DIM2_KIND_RENDERED_TEXT, 0, -2, false},
        {"rendered dim", DIM2_KIND_RENDERED_DIM, 0, -2, false},
        {"invalidated", DIM2_TEXT, 0, -1, false},
    };
    for (const Case& c : cases) {
        Pmi_Run r;
        int id = r.add(GCO_REALM_MODEL, c.he_id);
        r.at(id)->dim_type = c.dim_type;
        r.at(id)->sub_type = c.sub_type;
        progress_log.debug_on = 1;
        int total = -1;
        std::string out =
            r.capture.written([&] { total = preprocess_dim2_entities(&r.model.block); });
        EXPECT_EQ(has(out, "\nINFO : Preprocessing dim2 id 0\n"), c.preprocessed) << c.name;
        EXPECT_EQ(total, c.preprocessed ? 1 : 0) << c.name;
        EXPECT_EQ(r.at(id)->text[0]->nlines, c.preprocessed ? 1 : 0) << c.name;
    }
}

TEST(PostprocessPmi, ThePreprocessingResetsLinesSplitsTextsAndTotalsTheReports)
{
    Pmi_Run r;
    int first = r.add();
    int second = r.add();
    add_tag_attribute(r.model.slots(), second, "NOTE-7");
    // A lower-line sub-text under a framed line: the flags go first, then the split.
    GCO_Dimension2* d = r.at(second);
    Gco_char_block2* b = d->text[0];
    // Takes away the defect that add() puts in, so that nsymbols is what gets counted for this
    // record.
    b->nlines = 1;
    b->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    clean_subtext(b, {'B'}, 1)->origin_in_use = DIM2_ORIGIN_LOWER;
    d->nsymbols = -1; // the one repair the split record needs
    progress_log.debug_on = 1;
    int total = 0;
    std::string out = r.capture.written([&] { total = preprocess_dim2_entities(&r.model.block); });
    EXPECT_EQ(r.at(first)->text[0]->nlines, 1);
    ASSERT_EQ(r.at(second)->ntext, 2);
    EXPECT_EQ(r.at(second)->text[1]->stxt[0]->origin_in_use, DIM2_ORIGIN_RELATIVE);
    EXPECT_TRUE(has(out, "\nINFO : Preprocessing dim2 id 1 'NOTE-7'\n"));
    EXPECT_TRUE(has(out, "INFO : 1 mods made to dim2 id 0\n"));
    EXPECT_TRUE(has(out, "INFO : 1 mods made to dim2 id 1\n"));
    // One repair from the first record's line count and one from the second's symbol count: 1 + 1.
    EXPECT_EQ(total, 2);
    EXPECT_TRUE(has(out, "ZID DIMENSION2 OBJECT STRUCTURE"));
}

TEST(PostprocessPmi, StrokeDebugHoldsTheDebugChannelForBothPassesOnly)
{
    // stroke_debug decides alone: with debug_before 1 and stroke_debug 0 the channel is silenced
    // for the passes, and afterwards it is 1 again.
    for (int debug_before : {0, 1}) {
        for (int stroke_debug : {0, 1}) {
            Pmi_Run r;
            r.add();
            pmi_stroke_settings.preprocess = pmi_stroke_settings.stroke = 1;
            pmi_stroke_settings.stroke_debug = stroke_debug;
            progress_log.debug_on = debug_before;
            std::string out = r.run(nullptr);
            EXPECT_EQ(has(out, "INFO : Preprocessing dim2 id 0"), stroke_debug == 1);
            EXPECT_EQ(has(out, "INFO : Stroking dim2 id 0"), stroke_debug == 1);
            EXPECT_TRUE(has(out, "INFO : PMI has been stroked\n"));
            EXPECT_EQ(progress_log.debug_on, debug_before);
        }
    }
}

TEST(PostprocessPmi, EveryFontTableIsReleasedAfterAStrokingPassButTheMapPath)
{
    Pmi_Run r;
    r.add();
    std::string map = r.install.write("fonts.map", "DEFAULT KOREAN\nMS-GOTHIC JAPANESE\n");
    set_font_map_path(map.c_str());
    // The second pass starts from the released tables, and its result of 1 shows that stroking
    // works again from that state.
    for (int pass = 0; pass < 2; ++pass) {
        int result = -1;
        r.capture.written([&] { result = run_stroke_engine(&r.model.block); });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(stroke_fonts.map.count, 0) << pass;
        EXPECT_EQ(stroke_fonts.map.font_sys, nullptr);
        EXPECT_EQ(stroke_fonts.nfonts, 0);
        EXPECT_EQ(stroke_fonts.fonts, nullptr);
        EXPECT_EQ(stroke_fonts.nfont_files, -1);
        EXPECT_EQ(stroke_fonts.default_font_id, FONT_ID_NONE);
        ASSERT_NE(stroke_fonts.map_path, nullptr);
        EXPECT_EQ(std::string(stroke_fonts.map_path), map);
        // A rendered dimension is passed over unless stroke_all is set, so without this the second
        // pass would have nothing to stroke.
        r.at(0)->sub_type = 0; // again, as a second model would be
    }
}

TEST(PostprocessPmi, TheEngineFindsTheMapPathWhenNoneWasNamed)
{
    Pmi_Run r;
    r.add();
    // There is no set_font_map_path call here: font_map.txt in the stroked data folder under
    // KW_INST is what the search has to find.
    std::string map = r.install.write("font_map.txt", "DEFAULT ENGLISH\n");
    r.capture.written([&] { run_stroke_engine(&r.model.block); });
    ASSERT_NE(stroke_fonts.map_path, nullptr);
    EXPECT_EQ(std::string(stroke_fonts.map_path), map);
}

TEST(PostprocessPmi, TheEngineWithoutModelDimensionsDoesNothing)
{
    Pmi_Run r;
    progress_log.debug_on = 1;
    std::string out = r.capture.written([&] { EXPECT_EQ(run_stroke_engine(nullptr), 0); });
    EXPECT_EQ(out, "Stroke Engine : Null ZID Block\n");
    out = r.capture.written([&] { EXPECT_EQ(run_stroke_engine(&r.model.block), 0); });
    EXPECT_EQ(out, "INFO : Gco file contains 0 entities\nStroke Engine : No entities found\n");
    // The block now has a record, but in the drawing realm. The result is still 0 and the map path
    // still null, so the look for model dimensions comes before the font map search.
    r.add(GCO_REALM_DRAWING);
    EXPECT_EQ(run_stroke_engine(&r.model.block), 0);
    EXPECT_EQ(stroke_fonts.map_path, nullptr); // no search made
}

TEST(PostprocessPmi, EachOptionWordReachesTheSettingThePassesRead)
{
    using addin_test::parse;
    struct Case {
        std::initializer_list<std::string> words;
        // A word that clears comes last in its row: "write_stroked_pmi" sets both passes, and
        // "write_non_stroked_pmi", "read_pmi_2" or "read_semantic_pmi" after it takes both back.
        // "stroke_all_pmi" turns stroke on as well, but not preprocess.
        int preprocess, stroke, stroke_all, stroke_debug;
    } cases[] = {
        {{}, 0, 0, 0, 0},
        {{"pp_pmi"}, 1, 0, 0, 0},
        {{"PP_PMI"}, 1, 0, 0, 0},
        {{"stroke_pmi"}, 0, 1, 0, 0},
        {{"STROKE_PMI"}, 0, 1, 0, 0},
        {{"stroke_all_pmi"}, 0, 1, 1, 0},
        {{"STROKE_ALL_PMI"}, 0, 1, 1, 0},
        {{"write_stroked_pmi"}, 1, 1, 0, 0},
        {{"WRITE_STROKED_PMI"}, 1, 1, 0, 0},
        {{"pp_pmi", "stroke_pmi", "write_non_stroked_pmi"}, 0, 0, 0, 0},
        {{"write_stroked_pmi", "WRITE_NON_STROKED_PMI"}, 0, 0, 0, 0},
        {{"write_stroked_pmi", "read_pmi_2"}, 0, 0, 0, 0},
        {{"write_stroked_pmi", "read_semantic_pmi"}, 0, 0, 0, 0},
        {{"stroke_debug"}, 0, 0, 0, 1},
        {{"STROKE_DEBUG_ON"}, 0, 0, 0, 1},
        {{"stroke_debug", "no_stroke_debug"}, 0, 0, 0, 0},
        {{"stroke_debug", "STROKE_DEBUG_OFF"}, 0, 0, 0, 0},
    };
    for (addin_test::Parser parser :
         {parse_nx_to_gco_options, parse_nx_to_cadds_options, parse_nx_to_catia5_options}) {
        for (const Case& c : cases) {
            std::string words;
            for (const std::string& w : c.words) words += w + " ";
            // Nothing is reset between rows, so a parse has to start from the defaults:
            // "stroke_pmi" expects preprocess 0 although the row before it set it to 1.
            parse(parser, c.words);
            const Pmi_Stroke_Settings& s = pmi_stroke_settings;
            EXPECT_EQ(s.preprocess, c.preprocess) << words;
            EXPECT_EQ(s.stroke, c.stroke) << words;
            EXPECT_EQ(s.stroke_all, c.stroke_all) << words;
            EXPECT_EQ(s.stroke_debug, c.stroke_debug) << words;
        }
    }
    // The 3D PDF set strokes and preprocesses unless told otherwise.
    parse(parse_nx_to_3dpdf_options, {});
    // The switches are 0 or 1, so a sum of 2 means both on, and the 0 below means both off.
    EXPECT_EQ(pmi_stroke_settings.preprocess + pmi_stroke_settings.stroke, 2);
    parse(parse_nx_to_3dpdf_options, {"write_non_stroked_pmi"});
    EXPECT_EQ(pmi_stroke_settings.preprocess + pmi_stroke_settings.stroke, 0);
    reset_addin_options();
    reset_pmi_stroke_settings();
}

TEST(PostprocessPmi, TheParsedWordsDriveThePasses)
{
    // "stroke_all_pmi" restrokes a rendered dimension; KW_PREFIX_FAC is read with the words.
    Pmi_Run r;
    int id = r.add();
    r.at(id)->sub_type = DIM2_SUB_RENDERED;
    addin_test::Scoped_Env prefix("KW_PREFIX_FAC", "1.25");
    // Parsed after Pmi_Run is built, whose constructor would wipe the effect of the words, and
    // while KW_PREFIX_FAC is set.
    addin_test::parse(parse_nx_to_gco_options, {"stroke_all_pmi", "stroke_debug"});
    EXPECT_TRUE(pmi_stroke_settings.prefix_factor_set);
    EXPECT_DOUBLE_EQ(pmi_stroke_settings.prefix_factor, 1.25);
    // Kept as an address to compare; the run replaces the record, so it must not be read through
    // afterwards.
    GCO_Dimension2* before = r.at(id);
    std::string out = r.run(nullptr);
    EXPECT_NE(r.at(id), before);
    EXPECT_TRUE(has(out, "INFO : Stroking dim2 id 0"));
    EXPECT_FALSE(has(out, "Preprocessing"));
    reset_addin_options();
}
