// The first whole menu action, each step its own process as in NX: the V4 sample written as an NX
// part by v4tohost; nxhost shows the part and calls the add-in's ufusr with "QUILLON_TO_CATIA4";
// the test dialog answers as the export dialog does; the installation's run script starts
// hosttov4. The model it writes reads (v4toneutral) as the model of hosttov4 run directly with the
// same words, and the summary box says the process completed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gco/store/gco_block.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tools/doubles/double_env.h"
#include "tools/kvn_compare/kvn_compare.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// The variables nxhost runs with: set ones and those taken away (a caller's must not steer it).
struct Child_Environment {
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
};

// The program with its arguments, standard output and error into the file; its exit code, -1
// when it did not exit.
int run_with_environment(const std::vector<std::string>& args, const Child_Environment& env,
                         const std::string& screen)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& name : env.unset) unsetenv(name.c_str());
        for (const auto& [name, value] : env.set) setenv(name.c_str(), value.c_str(), 1);
        const int fd = open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool link_into(const std::string& target, const std::string& link)
{
    std::error_code error;
    std::filesystem::create_directories(link.substr(0, link.rfind('/')), error);
    return !error && symlink(target.c_str(), link.c_str()) == 0;
}

// An installation: the run script and hosttov4 in bin, the export dialog where the add-in looks
// for it under the NX version folder v2606.
std::string make_installation(const Scratch& s)
{
    const std::string inst = s.path("inst");
    EXPECT_TRUE(link_into(QUILLON_RUNVANE_PATH, inst + "/bin/" + RUNVANE_PROGRAM_NAME));
    EXPECT_TRUE(link_into(HOSTTOV4_PATH, inst + "/bin/" + RUNVANE_CATIA4_PROGRAM));
    EXPECT_TRUE(
        link_into(QUILLON_TEST_PANEL_PATH, inst + "/ugmenus/v2606/ug_customisations/application/" +
                                               TEST_PANEL_LIBRARY_NAME));
    return inst;
}

struct Model {
    GCO_Block block{};
    bool read = false;
    explicit Model(const std::string& kvn) { read = get_gco(kvn.c_str(), &block) > 0; }
    ~Model() { free_gco_block(&block); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// What nxhost runs with: the installation, private folders, the dialog's and the script's
// records; every variable that would steer the run otherwise taken away.
Child_Environment export_environment(const Scratch& s, const std::string& inst)
{
    Child_Environment env;
    env.set = {{"KW_INST", inst},
               {"APPDATA", s.path("appdata")},
               {"TEMP", s.path("temp")},
               {"UGII_CUSTOM_DIRECTORY_FILE", s.path("custom_dirs.dat")},
               {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2606"},
               {"QUILLON_NX_JOURNAL", s.path("journal.txt")},
               {TEST_PANEL_ANSWER_VAR, s.path("answer.txt")},
               {TEST_PANEL_OUT_DIR_VAR, s.path("addin")},
               {TEST_PANEL_LOG_VAR, s.path("panel.log")},
               {RUNVANE_ARGS_LOG_VAR, s.path("runvane.log")}};
    env.unset = {"KWC_LOAD_LIB",
                 "KWL_DEBUG",
                 "KWC_DEBUG",
                 "KW_DEBUG",
                 "KW_OUT_DIR",
                 "QUILLON_ENV",
                 "QUILLON_CUSTOM_DIRECTORY_FILE",
                 "QUILLON_NX_FAULTS",
                 "QUILLON_NX_SCRIPT",
                 "KWC_PROG_FILE",
                 RUNVANE_EXIT_VAR,
                 RUNVANE_CONFIGS_VAR,
                 RUNVANE_LIST_EXIT_VAR,
                 TEST_PANEL_RESULT_VAR};
    return env;
}

// What each process of the command left, for a failure's message.
std::string run_trail(const Scratch& s, const std::string& progress)
{
    return "---- nxhost\n" + read_file(s.path("nxhost.txt")) + "---- panel\n" +
           read_file(s.path("panel.log")) + "---- runvane\n" + read_file(s.path("runvane.log")) +
           "---- progress\n" + read_file(progress);
}

// hosttov4 run directly with the words the script gave it; both models read by v4toneutral are
// one model.
void expect_model_as_hosttov4_writes_it(const Scratch& s, const std::string& part,
                                        const std::string& model)
{
    const std::string direct = s.path("direct/wing.model");
    ASSERT_EQ(run_program(s, {part, direct, "wing", "progress_file", s.path("direct/wing.log")},
                          s.path("direct/wing.log"), HOSTTOV4_PATH)
                  .code,
              0)
        << read_file(s.path("direct/wing.log"));
    for (const std::string& m : {model, direct})
        ASSERT_EQ(run_program(s, {m, m + ".kvn", "ascii"}, m + ".read.log").code, 0)
            << read_file(m + ".read.log");
    Model through_nx(model + ".kvn"), straight(direct + ".kvn");
    ASSERT_TRUE(through_nx.read && straight.read);
    EXPECT_GT(straight.block.num_ents, 1);
    EXPECT_EQ(joined(compare_round_trip(straight.block, through_nx.block)), "");
}

TEST(SavedExportEndToEnd, ThePartLeavesNxAsTheModelHosttov4WritesDirectly)
{
    Scratch s("saved_export_end_to_end");
    for (const char* folder : {"temp", "appdata", "addin", "direct"})
        ASSERT_EQ(mkdir(s.path(folder).c_str(), 0700), 0);
    const std::string sample = std::string(QUILLON_FIXTURES) + "/programs/sample.model";
    const std::string part = s.path("sample.prt");
    ASSERT_EQ(run_program(s, {sample, part}, s.path("v4tohost.log"), V4TOHOST_PATH).code, 0)
        << read_file(s.path("v4tohost.log"));

    // The export dialog's answer: the part, the model, the progress file, no configuration.
    const std::string model = s.path("addin/wing.model");
    const std::string progress = s.path("addin/wing.log");
    const std::vector<std::string> answer = {"Translator", part,      model, "progress_file",
                                             progress,     "default", "0"};
    quillon_test::write_file(s.path("answer.txt"), joined(answer).c_str());
    quillon_test::write_file(s.path("custom_dirs.dat"), "");

    const std::string inst = make_installation(s);
    const Child_Environment env = export_environment(s, inst);
    const int host = run_with_environment(
        {QUILLON_NXHOST_PATH, "--part", part, QUILLON_HOSTADDIN_PATH, "QUILLON_TO_CATIA4"}, env,
        s.path("nxhost.txt"));
    const std::string trail = run_trail(s, progress);
    ASSERT_EQ(host, NXHOST_OK) << trail;

    // The summary of a run whose script ended with 0, and no error box on the way.
    const std::string journal = read_file(s.path("journal.txt"));
    EXPECT_NE(journal.find("UF_UI_message_dialog(title=\"Translation Summary\", type=2, "
                           "num_messages=1, messages=[\"Process Completed\"]"),
              std::string::npos)
        << journal << trail;
    EXPECT_EQ(journal.find("title=\"Translation Error\""), std::string::npos) << journal;
    // The translation: the script with the run name, the part, the model and the dialog's
    // further lines, closed by the interactive word.
    std::string translation = std::string(inst) + "/bin/" + RUNVANE_PROGRAM_NAME + "\n" +
                              "NX2606_CATIA\n-i\n" + part + "\n-o\n" + model + "\n" +
                              "progress_file\n" + progress + "\ndefault\n0\ninterACTIVE\n----\n";
    // The handshake files of the command are gone once the translator has run.
    for (const char* handshake : {"UGNX_export_loadOptions0.txt", "UGNX_export_options0.txt"})
        EXPECT_FALSE(program_test::exists(s.path("temp/") + handshake)) << handshake;
    const std::string calls = read_file(s.path("runvane.log"));
    EXPECT_NE(calls.find(translation), std::string::npos) << calls;

    expect_model_as_hosttov4_writes_it(s, part, model);
}

} // namespace
