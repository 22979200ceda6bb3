// Reads its input as the progress file of the B-rep converter, in the text form and in the XML
// form, through the copy the solid writer makes of it (and the JT output, in the text form
// without a summary). A damaged file must be copied line by line without a crash, a hang or a
// read outside its lines; a summary is only ever obtained with counts that say one B-solid, and
// counts not found stay -1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "nx/write/bodies/converter/converter_progress.h"
#include "runtime/messages.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void check_summary(const Converter_Summary& s)
{
    if (summary_obtained(s)) {
        check(s.read && s.bsolids == 1 && s.successes >= 0 && s.failures >= 0);
        check(s.successes + s.failures == 1);
    }
    if (!s.read) check(s.bsolids == -1 && s.successes == -1 && s.failures == -1);
    if (!s.faces_read) check(s.faces_ok == 0 && s.faces_failed == 0);
}

void copy_as(const char* path, Progress_Form form, bool summary, size_t size)
{
    FILE* in = std::fopen(path, "r");
    if (in == nullptr) return;
    Progress_Copy_Options o;
    o.form = form;
    o.read_summary = summary;
    o.brep = summary;
    const Progress_Copy c = copy_converter_progress(in, o);
    std::fclose(in);
    check(c.suppressed >= 0 && static_cast<size_t>(c.suppressed) <= size);
    check_summary(c.summary);
    if (!summary) check(!c.summary.read && !c.summary.transmit_made);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    Fuzz_Temp_File file("nx_converter_progress", data, size);
    if (!file.ok) return 0;
    progress_log.progress_file = sink;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    copy_as(file.path, Progress_Form::text, true, size);
    copy_as(file.path, Progress_Form::text, false, size);
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_WRITE_LEG;
    copy_as(file.path, Progress_Form::xml, true, size);
    progress_log.xml_mode = 0;
    progress_log.section = SECTION_NONE;
    progress_log.progress_file = nullptr;
    return 0;
}
