// hexmend381.exe, the double of the outside B-rep converter: the neutral file of a solid (or the
// shared neutral file of the whole model with the solid picked by "from" and "to") read by the
// neutral reader, each solid built as kernel bodies by the bridge (its faces and edges keep their
// he_id in "KWL/HE_ID"), the bodies written as a transmit file, and a progress file with the
// solid processing summary. The variables of ours (double_env.h) force its exit code and its
// outputs' forms.
#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tools/doubles/double_env.h"
#include "tools/doubles/hexmend_output.h"
#include "tools/doubles/hexmend_request.h"
#include "tools/doubles/hexmend_solids.h"

namespace {

// Kernel lengths are metres: a millimetre model is divided by 1000.
constexpr double KERNEL_UNITS_PER_METRE = 1000.0;
constexpr const char* ENTITY_LABEL = "ZID id";

struct Hexmend_Environment {
    std::optional<int> exit_code;
    Hexmend_Output_Options output;
};

Hexmend_Environment read_environment()
{
    Hexmend_Environment e;
    e.exit_code = double_env_int(HEXMEND_EXIT_VAR);
    e.output.no_output = double_env_switch(HEXMEND_NO_OUTPUT_VAR);
    e.output.split = double_env_switch(HEXMEND_SPLIT_VAR);
    e.output.no_summary = double_env_switch(HEXMEND_NO_SUMMARY_VAR);
    e.output.short_summary = double_env_switch(HEXMEND_SHORT_SUMMARY_VAR);
    e.output.failed_faces = double_env_int(HEXMEND_FAILED_FACES_VAR).value_or(-1);
    return e;
}

// The exit code of the conversion itself.
int outcome_code(const std::vector<Hexmend_Solid>& solids, int transmit_code)
{
    if (transmit_code != 0) return HEXMEND_CANT_OPEN_FILE;
    int built = 0;
    for (const Hexmend_Solid& s : solids) built += s.built ? 1 : 0;
    if (built == 0) return HEXMEND_FAILURE;
    return built < static_cast<int>(solids.size()) ? HEXMEND_WRITE_ERRORS : HEXMEND_OK;
}

// Read, select, build, write: the conversion's exit code.
int convert(const Hexmend_Request& request, const Hexmend_Output_Options& output)
{
    GCO_Block model{};
    model.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    const int count = get_gco(request.neutral_file.c_str(), &model);
    if (count <= 0) {
        print_error_message("ERROR : reading ZID file %s\n", request.neutral_file.c_str());
        free_gco_block(&model);
        return HEXMEND_FAILURE;
    }
    if (!(units_factor > 0.0)) {
        print_error_message("ERROR : ZID file units %g not above 0\n", units_factor);
        free_gco_block(&model);
        return HEXMEND_FAILURE;
    }
    scale_factor = KERNEL_UNITS_PER_METRE / units_factor;
    int skipped = 0;
    std::vector<Hexmend_Solid> solids = select_hexmend_solids(model, request, &skipped);
    int code = HEXMEND_NOTHING_APPLICABLE;
    if (solids.empty()) {
        print_error_message("ERROR : No applicable entities found (%d solids of other kinds)\n",
                            skipped);
    } else {
        build_hexmend_solids(&model, &solids);
        code = outcome_code(solids, write_hexmend_transmit(request, output, solids));
        write_hexmend_summary(output, solids);
    }
    free_gco_block(&model);
    return code;
}

int run(const Hexmend_Request& request, const Hexmend_Output_Options& output)
{
    Kernel_Start_Options kernel_options;
    if (kernel_start(&kernel_options) != 0) {
        print_error_message("ERROR : the modelling kernel did not start\n");
        return HEXMEND_FAILURE;
    }
    reset_ps_attribute_types();
    print_info_message("INFO : ZID->PS conversion of %s\n", request.neutral_file.c_str());
    const int code = convert(request, output);
    reset_ps_attribute_types();
    kernel_stop();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    const Hexmend_Environment environment = read_environment();
    log_double_arguments(HEXMEND_ARGS_LOG_VAR, argc, argv);
    Hexmend_Request request;
    std::string error;
    if (parse_hexmend_arguments(argc, argv, &request, &error) != 0) {
        std::fprintf(stderr, "hexmend381.exe: %s\n", error.c_str());
        return HEXMEND_BAD_ARGUMENTS;
    }
    std::snprintf(source_id_label, sizeof source_id_label, "%s", ENTITY_LABEL);
    if (open_hexmend_progress(request) != 0) return HEXMEND_FAILURE;
    int code = run(request, environment.output);
    if (close_hexmend_progress(request) != 0 && code == HEXMEND_OK) code = HEXMEND_FAILURE;
    return environment.exit_code.value_or(code);
}
