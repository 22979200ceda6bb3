// kvn_jt.cmd, the double of the outside JT conversion script: the neutral file read by the
// neutral reader, its solids written as facet models of a stand-in part saved under the JT
// file's name, and a progress file with the reader's "gco id " lines and a closing line. The
// variables of ours (double_env.h) force its exit code and log its arguments.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/gco_block.h"
#include "geometry/face_prep/facet_settings.h"
#include "platform/nx/nx_session.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tools/doubles/double_env.h"
#include "tools/doubles/kvn_jt_part.h"

namespace {

constexpr int KVN_JT_OK = 0;
constexpr int KVN_JT_SHORT = 1;         // a solid tessellated in part only
constexpr int KVN_JT_BAD_ARGUMENTS = 3; // the vector is not the script's
constexpr int KVN_JT_FAILURE = 255;     // the neutral file, the session or the save failed

// The fixed items: script, neutral file, "-o", JT file, "-z", configuration file,
// "progress_file", progress file, "tess_output", "quiet".
constexpr int KVN_JT_FIXED_ITEMS = 10;
struct Fixed_Word {
    int at;
    const char* word;
};
constexpr Fixed_Word FIXED_WORDS[] = {
    {2, "-o"}, {4, "-z"}, {6, "progress_file"}, {8, "tess_output"}, {9, "quiet"}};

struct Kvn_Jt_Request {
    std::string neutral_file, jt_file, config_file, progress_file;
    double sol_tol = -1.0; // "sol_tol" value; negative: not given
    bool debug = false;
};

bool parse_tail(int argc, char** argv, Kvn_Jt_Request* r)
{
    int at = KVN_JT_FIXED_ITEMS;
    if (at < argc && std::strcmp(argv[at], "sol_tol") == 0) {
        if (at + 1 >= argc || !settings_number_word(argv[at + 1])) return false;
        r->sol_tol = std::strtod(argv[at + 1], nullptr);
        at += 2;
    }
    if (at < argc && std::strcmp(argv[at], "debug") == 0) {
        r->debug = true;
        ++at;
    }
    return at == argc;
}

bool parse_arguments(int argc, char** argv, Kvn_Jt_Request* r)
{
    if (argc < KVN_JT_FIXED_ITEMS) return false;
    for (const Fixed_Word& fixed : FIXED_WORDS)
        if (std::strcmp(argv[fixed.at], fixed.word) != 0) return false;
    r->neutral_file = argv[1];
    r->jt_file = argv[3];
    r->config_file = argv[5];
    r->progress_file = argv[7];
    if (r->neutral_file.empty() || r->jt_file.empty() || r->progress_file.empty()) return false;
    return parse_tail(argc, argv, r);
}

int convert(const Kvn_Jt_Request& request)
{
    GCO_Block model{};
    model.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    if (get_gco(request.neutral_file.c_str(), &model) <= 0) {
        print_error_message("ERROR : reading ZID file %s\n", request.neutral_file.c_str());
        free_gco_block(&model);
        return KVN_JT_FAILURE;
    }
    if (!(units_factor > 0.0)) {
        print_error_message("ERROR : ZID file units %g not above 0\n", units_factor);
        free_gco_block(&model);
        return KVN_JT_FAILURE;
    }
    if (request.sol_tol > 0.0) surf_facet_tol = request.sol_tol;
    Nx_Start_Options options;
    int code = KVN_JT_FAILURE;
    Kvn_Jt_Result result;
    if (nx_start(&options) != 0) {
        print_error_message("ERROR : the NX session did not start\n");
    } else if (const int status = write_kvn_jt_part(&model, request.jt_file, &result);
               status != 0) {
        print_error_message("ERROR : %d writing JT file %s\n", status, request.jt_file.c_str());
    } else {
        print_info_message("INFO : JT file created - %s : %d facet models, %d facets\n",
                           request.jt_file.c_str(), result.models, result.facets);
        code = result.solids_short > 0 ? KVN_JT_SHORT : KVN_JT_OK;
    }
    if (nx_started()) nx_stop();
    free_gco_block(&model);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<int> forced = double_env_int(KVN_JT_EXIT_VAR);
    log_double_arguments(KVN_JT_ARGS_LOG_VAR, argc, argv);
    Kvn_Jt_Request request;
    if (!parse_arguments(argc, argv, &request)) {
        std::fprintf(stderr, "usage: kvn_jt.cmd neutral_file -o jt_file -z config_file "
                             "progress_file progress tess_output quiet [sol_tol value] [debug]\n");
        return KVN_JT_BAD_ARGUMENTS;
    }
    FILE* progress = std::fopen(request.progress_file.c_str(), "w");
    if (progress == nullptr) {
        std::fprintf(stderr, "cannot open the progress file %s: %s\n",
                     request.progress_file.c_str(), std::strerror(errno));
        return KVN_JT_FAILURE;
    }
    reset_progress_log_switches();
    progress_log.debug_on = request.debug ? 1 : 0;
    progress_log.progress_file = progress;
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "ZID id");
    print_info_message("INFO : KVN->JT conversion of %s\n", request.neutral_file.c_str());
    int code = convert(request);
    progress_log.progress_file = nullptr;
    if (std::fclose(progress) != 0 && code == KVN_JT_OK) code = KVN_JT_FAILURE;
    return forced.value_or(code);
}
