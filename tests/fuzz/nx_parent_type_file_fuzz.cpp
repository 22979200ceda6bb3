// Reads its input as a site's user parent type file, looked up with a parent text: the input's
// first NUL-separated part is the file, the second the parent text. A damaged file (no quotes,
// no line end, lines of any length, bytes of any value) must give a code of the table or 0,
// never crash, hang or read outside its buffers; the lookup through the environment's file
// gives a code of the table too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nx/read/features/parent_types.h"
#include "nx/read/reader_environment.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = fuzz_split_at_nul(data, size, 2);
    const std::string& file_text = parts[0];
    const std::string& parent = parts[1];
    Fuzz_Quiet_Stdout quiet;
    Fuzz_Temp_File file("nx_parent_types", reinterpret_cast<const uint8_t*>(file_text.data()),
                        file_text.size());
    if (!file.ok) return 0;
    const int user = read_parent_type_file(parent.c_str(), file.path);
    if (user < PARENT_NONE || user > ATTACHMENT_FACE) __builtin_trap();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_environment.parent_type_file_set = true;
    nx_reader_environment.parent_type_file = file.path;
    nx_reader_environment.debug = (size & 1) != 0;
    nx_reader_environment.no_extra_logic = (size & 2) != 0;
    const int code = get_parent_type_from_string(parent.c_str());
    if (code < PARENT_NONE || code > SELECT_FACES) __builtin_trap();
    nx_reader_environment = Nx_Reader_Environment{};
    return 0;
}
