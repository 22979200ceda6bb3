// Reads its input as the NX stand-in's load options file, through the file as
// UF_ASSEM_restore_load_options reads it and as text. A damaged file must give its message and
// change no option, never crash, hang or read outside the buffer; what loads keeps every option
// in its range. Each input gets a fresh session.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

bool same(const UF_ASSEM_options_t& a, const UF_ASSEM_options_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool in_range(const UF_ASSEM_options_t& o)
{
    UF_ASSEM_options_t copy = o;
    return UF_ASSEM_set_assem_options(&copy) == 0; // the setter checks every range
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return 0;
    UF_ASSEM_options_t before, after;
    UF_ASSEM_ask_assem_options(&before);
    Fuzz_Temp_File file("nx_load_options", data, size);
    if (file.ok) {
        const int status = UF_ASSEM_restore_load_options(file.path);
        UF_ASSEM_ask_assem_options(&after);
        if (status == NX_LOAD_OPTIONS_INVALID &&
            (nx_last_load_error().empty() || !same(before, after)))
            __builtin_trap(); // a refusal says why and changes nothing
        if (status == 0 && !in_range(after)) __builtin_trap();
        if (status != 0 && status != NX_LOAD_OPTIONS_INVALID) __builtin_trap();
    }
    UF_ASSEM_set_assem_options(&before);
    std::string message;
    const int status =
        nx_load_options_text(reinterpret_cast<const char*>(data), size, "fuzz.def", &message);
    UF_ASSEM_ask_assem_options(&after);
    if (status != 0 && (message.empty() || !same(before, after))) __builtin_trap();
    nx_stop();
    return 0;
}
