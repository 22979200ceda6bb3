/*
 * Runs one translation from a CATIA V4 input to a neutral file, or to a surface-check file when
 * the program is started under its second name. The main routine sets up signals and channels,
 * parses the options, refuses outputs that name the input and opens the progress log; the run then
 * opens the input, reads it into a GCO_Block and writes the block out. Outcomes travel through the
 * global run_status, which the confirm file and the completion code draw on. The options must be
 * parsed before the prep settings are applied, since parsing resets them.
 */
#include "programs/v4toneutral/neutral_run.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/structure/assembly_tree.h"
#include "catia4/read/structure/session_structure.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/gco_block.h"
#include "programs/common/confirm_file.h"
#include "programs/common/input_guard.h"
#include "programs/common/summary_followups.h"
#include "programs/v4toneutral/neutral_options.h"
#include "programs/v4toneutral/option_table.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_summary.h"
#include "store_ops/reports/surface_check_summary.h"

namespace {

constexpr const char* PREP_NAME = "v4_prepmode";
// Characters in PREP_NAME without its terminator; the suffix test steps back by this many, so the
// two must change together.
constexpr size_t PREP_NAME_LENGTH = 11;
constexpr const char* MODEL_EXTENSION = ".model";
constexpr const char* CHECK_EXTENSION = ".fcp";
// Eighty characters of title and the terminating null.
constexpr int TITLE_SIZE = 81;

// False for MODEL_PREP_TMZ, so a tmz run still writes its neutral file.
bool prep_run()
{
    return neutral_options.model_prep_mode == MODEL_PREP_SURFACE_CHECK;
}

int read_input(const char* input, int kind, GCO_Block* block)
{
    // Assemblies and sessions are read by file name. A model was already opened by open_input, so
    // for it input serves only as a null test.
    if (kind == CATIA_INPUT_ASSEMBLY) return get_catasm_gco(input, block);
    if (kind == CATIA_INPUT_SESSION) return get_catses_gco(input, block);
    // A model that could not be opened reaches the run without input: an empty read.
    if (input == nullptr) return -1;
    // The status is kept before the model is closed, and the close happens whether or not the read
    // succeeded.
    const int status = get_cat_gco(block);
    close_cat_model(0);
    return status;
}

void write_neutral_file(const char* output, GCO_Block* block, const char* version)
{
    if (!quiet_mode) begin_write_leg("ZID", version);
    // The writer records its own failures in the write status.
    put_gco(output, neutral_file_form == KVN_FORM_TEXT ? KVN_FORM_TEXT : KVN_FORM_BINARY, block,
            block->num_ents);
    if (!quiet_mode) end_write_leg();
}

// The title becomes the base name of the tmz output file, blank-padded.
void apply_tmz_title(char* title)
{
    // With "/tmp/part.model" the title becomes "part" followed by 76 blanks; without an output
    // name the model's own title stays.
    const std::string& out = neutral_options.tmz_outfile;
    if (out.empty()) return;
    const size_t slash = out.find_last_of('/');
    std::string base = slash == std::string::npos ? out : out.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // A dot in first place is part of the name, so ".model" is kept whole; "a.b.model" gives
    // "a.b".
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    // The resize also cuts a longer name to 80 characters, so the copy below has exactly the bytes
    // it needs.
    base.resize(TITLE_SIZE - 1, ' ');
    std::memcpy(title, base.data(), TITLE_SIZE - 1);
    title[TITLE_SIZE - 1] = '\0';
}

void install_fatal_signal_handler()
{
    // The hook is set before the handlers go in, so a signal arriving at once finds it.
    fatal_signal_hook = on_fatal_signal;
    install_signal_handlers();
}

// Completion code once the run is over: the read status decides; a failed
// neutral-file write decides too unless a confirm file carries it.
int completion_code()
{
    if (run_status.read_status != 0) return NEUTRAL_FAILED;
    // A surface-check run skips write_neutral_file, so its write status is not counted here.
    if (run_status.write_status != 0 && confirm_number <= 0 && !prep_run()) return NEUTRAL_FAILED;
    return NEUTRAL_DONE;
}

int finish(int code)
{
    // The message must precede the closing of the progress file and its log. The code is returned
    // unchanged, so callers can end with it.
    print_info_message("CATIA->KVN returning completion code %d\n", code);
    end_progress_file();
    close_progress_log();
    std::fflush(stdout);
    return code;
}

// Identifies and opens the input; the kind, with title filled for a model
// (null input when the model could not be opened).
int open_input(const char* path, char* title, const char** input)
{
    const int kind = identify_cat_file(path, 1);
    *input = path;
    if (kind >= CATIA_INPUT_ASSEMBLY || kind == CATIA_INPUT_UNUSABLE) return kind;
    // A failed open still returns the model's kind; the null input makes read_input answer -1
    // later, instead of ending the run here.
    if (open_cat_model(title, path, 0, 1) != 0) {
        *input = nullptr;
        return kind;
    }
    // Comes after the open, which fills the title, and before the print, so the title shown is the
    // replaced one.
    apply_tmz_title(title);
    print_cat_title(title);
    *input = title;
    return kind;
}

int run_after_options(int argc, char** argv, const char* mask_name, bool parse_failed)
{
    // A usage error is reported to the confirm file as a stopped run, and argv[1] is not touched
    // because it may be missing.
    if (parse_failed) {
        run_status.read_status = RUN_STATUS_STOPPED;
        report_status_to_confirm_file(argc, argv);
        return finish(NEUTRAL_USAGE);
    }
    print_pending_option_lines();
    if (!quiet_mode) print_neutral_run_header(argv, NEUTRAL_VERSION);
    char title[TITLE_SIZE] = "";
    const char* input = nullptr;
    const int kind = open_input(argv[1], title, &input);
    // Leaves before the read leg begins, so no leg is left open.
    if (kind == CATIA_INPUT_UNUSABLE) return finish(NEUTRAL_NO_INPUT);
    reset_neutral_masks(mask_name);
    print_neutral_options(mask_name);
    begin_read_leg("CATIA V4", NEUTRAL_VERSION);
    run_cat_to_neutral(input, argv[2], kind, NEUTRAL_VERSION);
    return finish(completion_code());
}

} // namespace

std::string prep_mode_output_name(const std::string& input)
{
    const size_t slash = input.find_last_of('/');
    const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const size_t at = input.rfind(MODEL_EXTENSION);
    // The match may lie in a folder name: in "x.model/part" it is at 1 while the file name starts
    // at 8, so the result is empty.
    if (at == std::string::npos || at < name_start) return "";
    return input.substr(0, at) + CHECK_EXTENSION;
}

Prep_Arguments prep_mode_arguments(int argc, char** argv)
{
    Prep_Arguments a;
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) return a;
    const size_t n = std::strlen(argv[0]);
    // Only the end is compared, so a path may precede the name: "/usr/bin/v4_prepmode" has 20
    // characters and is compared from 9. The length test comes first to keep the pointer inside
    // the string.
    if (n < PREP_NAME_LENGTH || std::strcmp(argv[0] + n - PREP_NAME_LENGTH, PREP_NAME) != 0)
        return a;
    a.prep = true;
    const std::string derived = argc >= 2 && argv[1] ? prep_mode_output_name(argv[1]) : "";
    if (derived.empty()) {
        a.ok = false;
        return a;
    }
    // The derived name goes in at index 2, where an ordinary run has its output, so the user's
    // keywords move from 2 to 3, the parser's first keyword position.
    a.words = {argv[0], argv[1], derived};
    for (int i = 2; i < argc; ++i) a.words.emplace_back(argv[i] ? argv[i] : "");
    return a;
}

void print_neutral_run_header(char** argv, const char* version)
{
    // Needs argv[1] and argv[2], which a successful parse guarantees.
    const bool prep = prep_run();
    const char* const labels[] = {"CATIA Model", prep ? "FCP   File" : "ZID   File"};
    const char* const values[] = {argv[1], argv[2]};
    print_translator_header("CATIA", "", prep ? "FCP" : "ZID", "", version, 2, labels, values);
}

void run_cat_to_neutral(const char* input, const char* output, int kind, const char* version)
{
    GCO_Block block{};
    const int status = read_input(input, kind, &block);
    end_read_leg();
    // A surface-check run writes neither neutral file nor confirm file here; it goes straight to
    // freeing the block.
    if (!prep_run()) {
        int count = block.num_ents;
        // Without the list (quiet) the entities are counted all the same: a
        // model of its design entity alone is an empty read either way.
        if (status == 0 && !quiet_mode) print_entity_summary(&block, &count);
        if (status == 0 && quiet_mode && count_summary_entities(&block) == 0) count = 0;
        // A failed read, an empty block and a block with nothing countable all end as nothing
        // read, and no output is written.
        if (status != 0 || block.num_ents <= 0 || count <= 0) {
            run_status.read_status = RUN_STATUS_NOTHING_READ;
        } else {
            write_neutral_file(output, &block, version);
        }
        // The confirm file now carries the read status, so it is cleared and completion_code gives
        // NEUTRAL_DONE even after an empty read.
        if (confirm_number > 0) {
            write_confirm_file(confirm_number);
            run_status.read_status = 0;
        }
    }
    free_run_model(&block);
}

void on_fatal_signal(int signal_number)
{
    const bool stopped = signal_number == SIGINT || is_stop_request(signal_number);
    // Set before the confirm file is written, so that the file can carry it.
    run_status.write_status = stopped ? RUN_STATUS_STOPPED : RUN_STATUS_CRASHED;
    write_confirm_file_from_signal();
    // What the run owes its files: no unfinished neutral file, a progress
    // file that still parses.
    remove_unfinished_gco_file();
    end_progress_file_from_signal();
    // Unlike exit, this runs no exit handlers and flushes no stdio buffers, which a signal handler
    // must not do.
    _exit(SIGNAL_EXIT_CODE);
}

// Before the options are read only the screen channel is on: a usage error
// leaves the progress file empty.
void screen_channel_only()
{
    Progress_Log& l = progress_log;
    l.header_on = l.footer_on = l.list_ents_on = l.errors_on = l.options_on = 0;
    l.debug_on = l.write_ents_on = l.read_ents_on = l.warnings_on = l.info_on = 0;
    l.xml_mode = l.classify_mode = 0;
    l.screen_on = 1;
}

int v4toneutral_main(int argc, char** argv)
{
    install_fatal_signal_handler();
    screen_channel_only();
    // The options are looked up when the summary calls this, not now, so it can be installed
    // before the parse.
    entity_summary_followups = [](GCO_Block* block, int* count) {
        run_summary_followups(neutral_options, block, count);
    };
    set_program_systems('1', 'a');
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    Prep_Arguments prep = prep_mode_arguments(argc, argv);
    std::vector<char*> words;
    // These pointers lead into the strings of prep.words, so prep must stay unchanged while argv
    // is in use.
    for (std::string& w : prep.words) words.push_back(w.data());
    // Keeps the null that ends an ordinary argv.
    words.push_back(nullptr);
    if (prep.prep && prep.ok) {
        argc = static_cast<int>(prep.words.size());
        argv = words.data();
    }
    static char mask_name[MASK_NAME_SIZE];
    int failed = parse_catia_to_gco_options(argc, argv, mask_name);
    if (prep.prep && !prep.ok) {
        print_screen_message("  Usage - v4_prepmode CATIA_FILE_NAME.model [keywords]\n");
        print_screen_message("  Keywords, an example run and what it does not do: "
                             "doc/v4toneutral.md\n");
        failed = 1;
    }
    // Follows the parse, whose reset would undo it, and overrides any tmz keyword. The parser has
    // already built surface_check_request, so its flag is set here as well as surf_check.
    if (prep.prep && prep.ok) {
        neutral_options.model_prep_mode = MODEL_PREP_SURFACE_CHECK;
        surf_check = 1;
        surface_check_request.on = 1;
        catia4_driver_settings.surface_check_file = argv[2];
    }
    prepare_signal_confirm_file(confirm_number);
    // After a usage error argv may hold no output name, hence the empty text.
    const std::vector<Run_Output> outputs = {
        {prep.prep ? "surface check file" : "neutral file", argc > 2 && argv[2] ? argv[2] : ""},
        {"progress file", progress_log.progress_path}};
    // Tested before the progress log is opened, so an input named as the progress file is not
    // opened for writing. After a failed parse argv[1] may be missing, so the test is skipped.
    if (failed == 0 && refuse_output_naming_input(argv[1], outputs)) {
        run_status.read_status = RUN_STATUS_STOPPED;
        report_status_to_confirm_file(argc, argv);
        return NEUTRAL_USAGE;
    }
    if (open_progress_log() != 0) {
        run_status.read_status = RUN_STATUS_STOPPED;
        report_status_to_confirm_file(argc, argv);
        run_status.read_status = RUN_STATUS_STOPPED;
        report_status_to_confirm_file(argc, argv);
        return NEUTRAL_USAGE;
    }
    // A usage error passes through here too, so that it ends in finish with the log closed.
    return run_after_options(argc, argv, mask_name, failed != 0);
}
