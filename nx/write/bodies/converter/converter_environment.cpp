/*
 * Takes a snapshot of the converters' environment variables into one shared struct, with a flag
 * that lets the ensure call skip the reading until a reset clears it.
 */
#include "nx/write/bodies/converter/converter_environment.h"

#include <cstdlib>

Converter_Environment converter_environment;

namespace {

bool environment_read = false;

Nx_Env_Text text_of(const char* name)
{
    return nx_env_text(name);
}

} // namespace

void read_converter_environment()
{
    Converter_Environment e;
    e.temp_dir = text_of("KWC_TEMP_DIR");
    e.load_lib = text_of("KWC_LOAD_LIB");
    e.install = text_of("KW_INST");
    e.schema = text_of("P_SCHEMA");
    e.prog_file = text_of("KWC_PROG_FILE");
    e.ge_proc = text_of("KWC_GE_PROC");
    // The switch is on when the variable exists, whatever its value: KWC_NO_DEL_PS_FILES=0 also
    // keeps the files.
    e.no_del_ps_files = std::getenv("KWC_NO_DEL_PS_FILES") != nullptr;
    e.retain_gco = std::getenv("KWC_RETAIN_GCO") != nullptr;
    converter_environment = e;
    environment_read = true;
}

void ensure_converter_environment()
{
    if (!environment_read) read_converter_environment();
}

void reset_converter_environment()
{
    environment_read = false;
}
