// Reads its input as a dialog's options file: what the add-in reads of it (the configuration and
// its index) and its normalisation into the translator's argument lines. A damaged file must
// never crash, hang or read outside its bytes; the normalised file keeps every line, in order,
// each without trailing characters of code 0x20 or less.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hostaddin/host/dialog_handshake.h"
#include "hostaddin/host/run_script.h"
#include "tests/fuzz/support/fuzz_temp_file.h"
#include "tests/support/scratch_dir.h"

namespace {

// The input's lines as the normaliser sees them: pieces between line feeds, a last piece without
// one counted too.
size_t line_count(const uint8_t* data, size_t size)
{
    size_t lines = 0;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n') ++lines;
    return lines + (size > 0 && data[size - 1] != '\n' ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("dialog_options", data, size);
    if (!file.ok) return 0;
    Dialog_Answer answer = read_dialog_answer(file.path);
    if (!answer.read) std::abort();
    if (!answer.has_index && answer.configuration_index != -1) std::abort();
    if (convert_dialog_options_to_input_file(file.path) != 0) return 0;
    const std::string out = quillon_test::read_file(file.path);
    size_t lines = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\n') continue;
        ++lines;
        if (i > 0 && out[i - 1] != '\n' && static_cast<unsigned char>(out[i - 1]) <= ' ')
            std::abort();
    }
    if (lines != line_count(data, size) || (!out.empty() && out.back() != '\n')) std::abort();
    return 0;
}
