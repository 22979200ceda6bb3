// The neutral-file and pipeline-upload set: the progress environment, the
// options file's words before the caller's, and its loop from word 0.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "addin/options/addin_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;

namespace {

// No options file anywhere but where a test puts one.
struct No_Cfile_Around {
    Temp_Dir home;
    Temp_Dir cwd{true};
    Scoped_Env home_env{"HOME", home.path().c_str()};
    Scoped_Env cfile_env{"KW_CFILE", nullptr};
};

Parse_Result parse_neutral(std::vector<std::string> words)
{
    return parse(parse_nx_to_gco_options, Words(std::move(words)));
}

TEST(AddinNeutralSet, FileWordsComeFirstSoTheCommandLineWins)
{
    No_Cfile_Around env;
    quillon_test::write_file(env.cwd.file("opts"), "  units   inches\n* units feet\n\nread_pmi\n");
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile", "opts", "units", "mm"});
    EXPECT_EQ(units_factor, 1);
    EXPECT_EQ(addin_options.view.read_pmi, PMI_READ_RENDERED);
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "KW_CFILE", "opts"});
    EXPECT_EQ(units_factor, 25.4);
    // Only the two exact spellings name a file.
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "Kw_Cfile", "opts"});
    EXPECT_EQ(units_factor, 1);
}

TEST(AddinNeutralSet, AFolderStandsForItsKwCfile5a)
{
    No_Cfile_Around env;
    Temp_Dir folder;
    quillon_test::write_file(folder.file("kw_cfile.5a"), "ascii\n");
    {
        Scoped_Env cfile("KW_CFILE", folder.path().c_str());
        parse_neutral({"hosttoneutral", "p.prt", "o.kvn"});
        EXPECT_EQ(neutral_file_form, KVN_FORM_TEXT);
    }
    // Found in the current folder once the command line names kw_cfile without a file.
    quillon_test::write_file(env.cwd.file("kw_cfile.5a"), "kvn_prep 0.5\n");
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile"});
    EXPECT_EQ(surf_facet_tol, 0.5);
}

// KW_CFILE wins over the file the command line names, also when it resolves
// to no file: then only the caller's own words count.
TEST(AddinNeutralSet, EnvironmentFileReplacesTheCommandLinesFile)
{
    No_Cfile_Around env;
    Temp_Dir empty_folder;
    quillon_test::write_file(env.cwd.file("opts"), "quiet\n");
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile", "opts"});
    EXPECT_EQ(quiet_mode, 1) << "the command line's file alone";
    {
        Scoped_Env cfile("KW_CFILE", empty_folder.path().c_str());
        parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile", "opts"});
        EXPECT_EQ(quiet_mode, 0);
    }
    quillon_test::write_file(env.cwd.file("env_opts"), "ascii\n");
    Scoped_Env cfile("KW_CFILE", env.cwd.file("env_opts").c_str());
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile", "opts"});
    EXPECT_EQ(quiet_mode, 0);
    EXPECT_EQ(neutral_file_form, KVN_FORM_TEXT);
}

// A reader that fails (a pipe cannot be read twice) is reported and the
// caller's words are used; a pipe without a writer is not waited for.
TEST(AddinNeutralSet, ReaderFailuresAreReportedAndTheCallersWordsUsed)
{
    No_Cfile_Around env;
    const std::string fifo = env.cwd.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Parse_Result r = parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile", fifo, "quiet"});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "Error: processing config file " + fifo + "\n");
    EXPECT_EQ(quiet_mode, 1);
    EXPECT_EQ(neutral_file_form, KVN_FORM_BINARY);

    // A KW_CFILE that cannot be read drops the command line's file too.
    quillon_test::write_file(env.cwd.file("opts"), "ascii\n");
    Scoped_Env cfile("KW_CFILE", fifo.c_str());
    r = parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kw_cfile", "opts"});
    EXPECT_EQ(r.out, "Error: processing CFILE " + fifo + "\n");
    EXPECT_EQ(neutral_file_form, KVN_FORM_BINARY);
}

TEST(AddinNeutralSet, PipelineUploadCall)
{
    No_Cfile_Around env;
    const Parse_Result r =
        parse(parse_nx_to_gco_options, Words({"hosttoneutral", "p.prt", "o.kvn", "upload_WQX"}));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(addin_options.run.pipeline_mode, PIPELINE_SAVED_PART);
    EXPECT_EQ(addin_options.assembly.ref_set, 0);
}

TEST(AddinNeutralSet, LoopStartsAtWordZeroAndTestsLaterGroupsOnConsumedValues)
{
    No_Cfile_Around env;
    // The part path is tested as a keyword here, not in the CATIA V5 set.
    parse_neutral({"hosttoneutral", "quiet", "o.kvn"});
    EXPECT_EQ(quiet_mode, 1);
    parse(parse_nx_to_catia5_options, Words({"hosttov5", "quiet", "o.kvn"}));
    EXPECT_EQ(quiet_mode, 0);

    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "kvn_prep", "0.5", "summary"});
    EXPECT_EQ(surf_facet_tol, 0.5);
    EXPECT_EQ(progress_log.warnings_on, 0);
    // Group 4's value is tested by groups 5 to 7 here: ascii names the set and sets the form.
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "single_ref_set", "ascii"});
    EXPECT_EQ(addin_options.assembly.single_ref_set, "ascii");
    EXPECT_EQ(neutral_file_form, KVN_FORM_TEXT);
}

TEST(AddinNeutralSet, ProgressEnvironmentIsReadBeforeTheKeywords)
{
    No_Cfile_Around env;
    Scoped_Env progress("KW_PROGRESS", "SUMMARY");
    Scoped_Env xml("KW_PROGRESS_XML", "ON");
    parse_neutral({"hosttoneutral", "p.prt", "o.kvn", "warnings"});
    EXPECT_EQ(progress_log.info_on, 0);
    EXPECT_EQ(progress_log.warnings_on, 1);
    EXPECT_EQ(progress_log.xml_mode, 1);
    // The other sets choose their channels by keywords only.
    parse(parse_nx_to_catia5_options, {});
    EXPECT_EQ(progress_log.info_on, 1);
    EXPECT_EQ(progress_log.xml_mode, 0);
}

TEST(AddinNeutralSet, WordsAppliedDirectly)
{
    parse(parse_nx_to_catia5_options, {});
    Words words({"a.prt", "o.kvn", "equip_id", "ascii"});
    parse_nx_to_gco_option_words(words.count(), words.data(), mask_buffer());
    EXPECT_EQ(neutral_file_form, KVN_FORM_TEXT);
    EXPECT_STREQ(addin_options.run.equip_id, "o.kvn"); // word 1 of the list it is given
}

} // namespace
