/*
 * Formats a printf-style message and appends it to the progress file, as a warn or info element in
 * XML mode; without a file it does nothing, and text past 1023 characters is cut.
 */
#include "catia4/read/dimension2/access/progress_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {
constexpr int LINE_LIMIT = 1024;
}

void progress_line_v4(const char* format, ...)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr) return;
    char line[LINE_LIMIT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (progress_log.xml_mode)
        write_progress_element(std::strncmp(line, "Warning", 7) == 0 ? "warn" : "info", line);
    else
        std::fputs(line, file);
    std::fflush(file);
}
