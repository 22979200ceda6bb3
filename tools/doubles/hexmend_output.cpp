#include "tools/doubles/hexmend_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/kernel_session.h"
#include "runtime/messages.h"
#include "runtime/solid_summary.h"
#include "tools/doubles/hexmend_request.h"

namespace {

constexpr const char* XML_DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr const char* XML_ROOT_START = "<kw_progress>\n";
constexpr const char* XML_ROOT_END = "</kw_progress>\n";
// A cut number line: shorter than the first offset the writer reads beyond the count (16 in
// the text form, 50 in the XML form).
constexpr size_t SHORT_TEXT_LINE = 8;
constexpr size_t SHORT_XML_LINE = 40;

std::string transmit_name(const std::string& base, int split_number)
{
    if (split_number == 0) return base + ".xmt_txt";
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%2.2d.xmt_txt", split_number);
    return base + suffix;
}

int transmit_bodies(const std::string& path, const std::vector<int>& bodies)
{
    const int code = kernel_transmit(path.c_str(), static_cast<int>(bodies.size()), bodies.data());
    if (code != 0) {
        print_error_message("ERROR : %d writing ParaSolids file %s\n", code, path.c_str());
        return code;
    }
    print_info_message("INFO : ParaSolids file created - %s\n", path.c_str());
    return 0;
}

// A number line of the summary (text: a bar then a digit within the first field; XML: a
// B_Solid element) cut to the short length.
std::string cut_number_lines(const std::string& text, bool xml)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        at = end;
        const bool number_line = xml ? line.compare(0, 8, "<B_Solid") == 0
                                     : line.size() > SHORT_TEXT_LINE && line[0] == '|' &&
                                           line.find_first_of("0123456789") < SHORT_TEXT_LINE;
        const size_t keep = xml ? SHORT_XML_LINE : SHORT_TEXT_LINE;
        if (number_line && line.size() > keep) line = line.substr(0, keep) + "\n";
        out += line;
    }
    return out;
}

// The run's summary writer's text for the outcomes, caught in memory.
std::string summary_text()
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) return std::string();
    FILE* file = progress_log.progress_file;
    progress_log.progress_file = memory;
    print_solid_processing_summary();
    progress_log.progress_file = file;
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

} // namespace

int open_hexmend_progress(const Hexmend_Request& request)
{
    FILE* file = std::fopen(request.progress_file.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot open the progress file %s: %s\n",
                     request.progress_file.c_str(), std::strerror(errno));
        return -1;
    }
    reset_progress_log_switches();
    progress_log.progress_file = file;
    if (request.xml) {
        std::fputs(XML_DECLARATION, file);
        std::fputs(XML_ROOT_START, file);
        // Inside the root every channel writes its own element.
        progress_log.xml_mode = 1;
        progress_log.section = SECTION_READ_LEG;
    }
    return 0;
}

int close_hexmend_progress(const Hexmend_Request& request)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr) return -1;
    if (request.xml) std::fputs(XML_ROOT_END, file);
    const bool written = std::ferror(file) == 0;
    progress_log.progress_file = nullptr;
    const bool closed = std::fclose(file) == 0;
    reset_progress_log_switches();
    return written && closed ? 0 : -1;
}

int write_hexmend_transmit(const Hexmend_Request& request, const Hexmend_Output_Options& options,
                           const std::vector<Hexmend_Solid>& solids)
{
    std::vector<int> bodies;
    for (const Hexmend_Solid& s : solids)
        bodies.insert(bodies.end(), s.bodies.begin(), s.bodies.end());
    if (bodies.empty() || options.no_output) return 0;
    if (!options.split) return transmit_bodies(transmit_name(request.base, 0), bodies);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const int code =
            transmit_bodies(transmit_name(request.base, static_cast<int>(i) + 1), {bodies[i]});
        if (code != 0) return code;
    }
    return 0;
}

void write_hexmend_summary(const Hexmend_Output_Options& options,
                           const std::vector<Hexmend_Solid>& solids)
{
    if (options.no_summary || progress_log.progress_file == nullptr) return;
    solid_outcomes = Solid_Outcomes{};
    for (const Hexmend_Solid& s : solids) {
        Bsolid_Outcome o;
        o.gco_id = s.gco_id;
        o.success = s.built && options.failed_faces < 0;
        if (options.failed_faces >= 0) {
            o.faces_failed = options.failed_faces;
            o.faces_ok = s.faces > options.failed_faces ? s.faces - options.failed_faces : 0;
        } else if (!s.built) {
            o.faces_failed = s.faces;
        }
        solid_outcomes.bsolids.push_back(o);
    }
    std::string text = summary_text();
    if (options.short_summary) text = cut_number_lines(text, progress_log.xml_mode != 0);
    std::fputs(text.c_str(), progress_log.progress_file);
    solid_outcomes = Solid_Outcomes{};
}
