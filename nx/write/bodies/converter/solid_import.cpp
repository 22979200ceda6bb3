/*
 * Turns the transmit files under one base name into NX bodies, optionally passing them through the
 * user's processor first. The three public functions are called in order:
 * post_process_transmit_files records in Transmit_Files whether the processor succeeded,
 * choose_import_files uses that record to pick raw or processed names, and import_transmit_files
 * loads them into one list. The first two look for the single file before the split ones, so both
 * settle on the same set.
 */
#include "nx/write/bodies/converter/solid_import.h"

#include <utility>

#include "nx/write/bodies/converter/converter_arguments.h"
#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/bodies/converter/solid_temp_files.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The code of an import that gave no body.
constexpr int NO_BODIES_IMPORTED = -1;

using File_Pair = std::pair<std::string, std::string>; // input, output

// base.xmt_txt, else every split file; empty after the error line when there is neither.
std::vector<File_Pair> post_processor_files(const std::string& base)
{
    // The single file wins: when it exists, split files are not looked at.
    if (file_exists(transmit_file_of(base).c_str()))
        return {{transmit_file_of(base), processed_file_of(base)}};
    std::vector<File_Pair> pairs;
    for (int n : split_transmit_numbers(base))
        pairs.emplace_back(split_transmit_file_of(base, n), split_processed_file_of(base, n));
    if (pairs.empty()) {
        print_error_message("ERROR : locating split PS file (%s) for pre-processing\n",
                            split_transmit_file_of(base, 1).c_str());
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return pairs;
}

// Only exit code 0 counts as success; a failed start or another code is reported, sets the write
// status and gives false.
bool run_post_processor(const File_Pair& pair, const char* kind_word)
{
    const std::string& processor = converter_environment.ge_proc.value;
    print_info_message("INFO : Invoking User Supplied Processor with the command : %s %s %s\n",
                       processor.c_str(), pair.first.c_str(), pair.second.c_str());
    const int code = run_argument_vector({processor, pair.first, pair.second});
    if (is_start_failure(code)) {
        print_error_message("ERROR : User Supplied Processor cannot be invoked - system error\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    if (code != 0) {
        print_error_message("ERROR : %d in User Supplied Processor for %s solid \n", code,
                            kind_word);
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    print_info_message("INFO : User Supplied Processor successfully invoked \n");
    return true;
}

// Whatever the failed import already put into the part goes again.
void delete_imported_bodies(uf_list_p_t list)
{
    int count = 0;
    // A list that cannot be counted is left as it is. The list itself is not freed here, since the
    // caller still holds it.
    if (list == nullptr || UF_MODL_ask_list_count(list, &count) != 0) return;
    for (int i = 0; i < count; ++i) {
        tag_t body = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &body) == 0) UF_OBJ_delete_object(body);
    }
}

} // namespace

// Without a processor set, or without files to give it, the record keeps its false defaults and
// the raw transmit files are imported.
void post_process_transmit_files(const std::string& base, const char* kind_word,
                                 Transmit_Files* files)
{
    if (!converter_environment.ge_proc.set) return;
    print_info_message("INFO : User Supplied ParaSolid Processor is :-%s\n",
                       converter_environment.ge_proc.c_str());
    const std::vector<File_Pair> pairs = post_processor_files(base);
    if (pairs.empty()) return;
    // Set before the first run, so that outputs of a run that fails halfway are deleted in the
    // clean-up too.
    files->post_processor_ran = true;
    bool all = true;
    // The call stands left of the &&, so one failure does not stop the rest. With three files and
    // the second failing, all three are run and the result is false; the raw files are then
    // imported for the whole solid, never a mixture.
    for (const File_Pair& pair : pairs) all = run_post_processor(pair, kind_word) && all;
    files->processed = all;
}

// Names are appended to the vector, which must come in empty: the final check takes a non-empty
// vector as proof that files were found.
bool choose_import_files(const std::string& base, const Transmit_Files& files,
                         std::vector<std::string>* names)
{
    if (files.processed)
        print_info_message("INFO : User processed ParaSolid file will be imported to NX\n");
    if (file_exists(transmit_file_of(base).c_str())) {
        names->push_back(files.processed ? processed_file_of(base) : transmit_file_of(base));
        return true;
    }
    for (int n : split_transmit_numbers(base)) {
        names->push_back(files.processed ? split_processed_file_of(base, n)
                                         : split_transmit_file_of(base, n));
        print_info_message("INFO : ParaSolid split file (%s) will be imported to NX\n",
                           names->back().c_str());
    }
    if (!names->empty()) return true;
    print_error_message(
        "ERROR : locating split PS file (%s) to import into NX\n",
        (files.processed ? split_processed_file_of(base, 1) : split_transmit_file_of(base, 1))
            .c_str());
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}

// The caller owns the list once it is made and must delete it after a failure as well as after a
// success.
int import_transmit_files(const std::vector<std::string>& names, const char* kind_word,
                          uf_list_p_t* list, int* count)
{
    *count = 0;
    int status = UF_MODL_create_list(list);
    if (status != 0) {
        print_error_message("ERROR : in Creating List of bodies for %s solid for NX\n", kind_word);
        return status;
    }
    // All files share one list, so when the third of three fails, the clean-up walks the list that
    // the first two were imported into as well.
    for (const std::string& name : names) {
        status = UF_PS_import_data(name.c_str(), *list);
        if (status == 0) continue;
        print_error_message("ERROR : in Importing of %s solid for NX\n", kind_word);
        delete_imported_bodies(*list);
        return status;
    }
    status = UF_MODL_ask_list_count(*list, count);
    if (status != 0) {
        print_error_message("ERROR : in Counting bodies in %s solid for NX\n", kind_word);
        delete_imported_bodies(*list);
        return status;
    }
    // Imports can all return 0 and still give nothing; an empty list is turned into a failure here
    // so that the caller need not check the count.
    if (*count > 0) return 0;
    print_error_message("ERROR : No bodies imported for %s solid for NX\n", kind_word);
    return NO_BODIES_IMPORTED;
}
