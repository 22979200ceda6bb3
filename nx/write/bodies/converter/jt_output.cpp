/*
 * Turns a block into a JT file by writing it to a temporary neutral file and running the
 * conversion script on that. write_gco_for_jt owns the neutral file: it reserves the name, has it
 * filled, calls run_kvn_jt_converter and deletes the file unless KWC_RETAIN_GCO is set.
 * run_kvn_jt_converter also works alone on files the caller names, and then sees to the
 * environment itself. Both return 0 or -1; a missing script, a failed start, a nonzero exit code
 * or a failed deletion also marks the shared run_status.
 */
#include "nx/write/bodies/jt_output.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "gco/store/gco_block.h"
#include "nx/write/bodies/converter/converter_arguments.h"
#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/bodies/converter/converter_location.h"
#include "nx/write/bodies/converter/converter_progress.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_writer.h"

namespace {

constexpr const char* PART_FILE_ENDING = ".prt";
constexpr const char* NEUTRAL_ENDING = ".kvn";
constexpr const char* NEUTRAL_SECOND_ENDING = "_jjtt.kvn";
constexpr const char* JT_ENDING = ".jt";
constexpr mode_t NEUTRAL_FILE_MODE = 0644;

std::string base_of(const std::string& part_name)
{
    const std::string ending = PART_FILE_ENDING;
    // The size is compared first so that the subtraction cannot wrap. "wing.prt" gives "wing",
    // while "wing.PRT" is kept whole because the comparison is case-sensitive.
    if (part_name.size() >= ending.size() &&
        part_name.compare(part_name.size() - ending.size(), ending.size(), ending) == 0)
        return part_name.substr(0, part_name.size() - ending.size());
    return part_name;
}

// The name made ours before anything is written: no existing file is ever written over.
// 0, EEXIST, or the error of the creation.
int create_exclusively(const std::string& name)
{
    // O_EXCL makes the test for an existing file and the creation one step, so two runs cannot
    // both take the same name.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, NEUTRAL_FILE_MODE);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

// base.kvn, else base_jjtt.kvn; false after the error line when neither can be had.
bool reserve_neutral_file(const std::string& base, std::string* name)
{
    *name = base + NEUTRAL_ENDING;
    int error = create_exclusively(*name);
    // Only a taken name leads to the second try, as from "wing.kvn" to "wing_jjtt.kvn"; any other
    // error is reported at once. The name last tried stays in *name for the error lines.
    if (error == EEXIST) {
        *name = base + NEUTRAL_SECOND_ENDING;
        error = create_exclusively(*name);
    }
    if (error == 0) return true;
    if (error == EEXIST) {
        print_error_message("ERROR : Temporary ZID file %s already exists \n", name->c_str());
    } else {
        print_error_message("Error - failure to open binary file for write access\n");
        print_error_message("File name %s\n", name->c_str());
    }
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}

bool write_neutral_file(const std::string& name, GCO_Block* block)
{
    const int screen = progress_log.screen_on;
    // Screen output is off while the neutral file is written. The earlier value is put back rather
    // than 1, so a run that was already quiet stays quiet.
    progress_log.screen_on = 0;
    const int r = put_gco(name.c_str(), KVN_MODE_BINARY, block, block->num_ents);
    progress_log.screen_on = screen;
    return r == 0;
}

void report_start_failure()
{
    run_status.write_status = RUN_STATUS_FAILED;
    print_error_message("ERROR : KVN->JT converter cannot be invoked - system error\n");
    print_error_message("ERROR : This is usually caused by lack of processes ");
    print_error_message("ERROR : - try closing some processes and resubmit job.\n");
}

void copy_jt_progress(const std::string& name)
{
    if (name == NULL_DEVICE) return; // nothing to copy, nothing to copy into
    FILE* in = open_regular_file(name.c_str(), "r");
    if (in == nullptr) {
        print_error_message("ERROR : opening KVN->JT progress file \n");
        // Marks the run as failed, but the return value of run_kvn_jt_converter still follows the
        // script's exit code.
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    // The default options mean text form and no summary, so this copy only filters the "gco id "
    // lines.
    copy_converter_progress(in, Progress_Copy_Options{});
    fclose(in);
}

bool script_found(const std::string& script)
{
    if (file_exists(script.c_str())) return true;
    print_screen_message("ERROR : KVN->JT Script (%s) not found \n", script.c_str());
    print_error_message("ERROR : KVN->JT Script (%s) not found \n", script.c_str());
    print_error_message(
        "ERROR : The environment variable KW_INST needs setting to the location \n");
    print_error_message("ERROR : of the Brazelin Converter Installation \n");
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}

} // namespace

int run_kvn_jt_converter(const char* neutral_file, const char* jt_file)
{
    if (neutral_file == nullptr || jt_file == nullptr) return -1;
    // Reads nothing when write_gco_for_jt has just done so; a direct call may be the first to need
    // the variables.
    ensure_converter_environment();
    const Jt_Script_Location where = locate_jt_script();
    if (!script_found(where.script)) return -1;
    // The fields are filled by position and are all strings, so a swapped pair would still
    // compile.
    Jt_Converter_Call call{where.script, neutral_file, jt_file, where.config,
                           run_progress_file_with(JT_PROGRESS_SUFFIX)};
    print_info_message("INFO : Progress file for KVN->JT converter assumed to be %s\n",
                       call.progress_file.c_str());
    const Argument_Vector arguments = jt_converter_arguments(call);
    log_converter_command("INFO : Invoking KVN->JT converter with the command :", arguments);
    // An earlier run's is never copied for this one's.
    if (call.progress_file != NULL_DEVICE) unlink(call.progress_file.c_str());
    const int code = run_argument_vector(arguments);
    if (is_start_failure(code)) {
        report_start_failure();
        return -1;
    }
    // Copied before the exit code is judged, so that the messages of a failed conversion reach the
    // run's progress file too.
    copy_jt_progress(call.progress_file);
    if (code == 0) return 0;
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

int write_gco_for_jt(const char* part_name, GCO_Block* block)
{
    if (part_name == nullptr || block == nullptr) {
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    // A full read rather than the ensure call, so that each run sees the variables as they are
    // now.
    read_converter_environment();
    const std::string base = base_of(part_name);
    std::string neutral;
    // Nothing has been created when this fails, so there is nothing to delete.
    if (!reserve_neutral_file(base, &neutral)) return -1;
    const std::string jt = base + JT_ENDING;
    // Stands when the neutral file cannot be written. The script is then skipped, but the reserved
    // file is still removed below.
    int result = -1;
    if (write_neutral_file(neutral, block))
        result = run_kvn_jt_converter(neutral.c_str(), jt.c_str());
    if (converter_environment.retain_gco) return result;
    // A failed deletion turns even a successful conversion into -1, although the JT file is left
    // in place.
    if (unlink(neutral.c_str()) != 0) {
        print_error_message("ERROR : in Deleting Temporary ZID file %s \n", neutral.c_str());
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    return result;
}
