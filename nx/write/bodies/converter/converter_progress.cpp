/*
 * Copies a converter's progress file into the run's own while a small state machine picks the
 * solid's counts out of the same lines. When a summary is wanted, copy_converter_progress shows
 * each piece to the reader first, and the answer decides whether the piece is exempt from the "gco
 * id " filter. The reader goes from the title to the counts and, in the text form after a failure,
 * on to the face counts; then it takes no more counts. summary_obtained judges afterwards whether
 * the counts fit a single solid.
 */
#include "nx/write/bodies/converter/converter_progress.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/messages.h"

namespace {

constexpr const char* READ_LINE_MARK = "gco id ";
constexpr const char* XML_DECLARATION_MARK = "xml version";
constexpr const char* XML_ROOT_MARK = "kw_progress";
constexpr const char* XML_ROOT_END = "_sub>\n";
constexpr const char* TEXT_SUMMARY_MARK = "Solid Processing Summary";
constexpr const char* XML_SUMMARY_MARK = "Solid_Processing_Summary";
constexpr const char* TRANSMIT_MADE_MARK = "ParaSolids file created";

bool contains(const char* line, const char* what)
{
    return std::strstr(line, what) != nullptr;
}

// The converter's root element ends with "_sub>" so that it nests in the run's own.
void rename_root(std::string& line)
{
    // "<kw_progress>" becomes "<kw_progress_sub>", and the closing tag changes in the same way.
    // The erase also takes the line end, which XML_ROOT_END puts back.
    const size_t at = line.rfind('>');
    if (at == std::string::npos) return;
    line.erase(at);
    line += XML_ROOT_END;
}

// The solid summary, read once: the first summary of the file is the converter's.
class Summary_Reader {
public:
    Summary_Reader(const Progress_Copy_Options& o, Converter_Summary* s) : o_(o), s_(s) {}

    // True for a line of the summary after its title: it is copied as it is, whatever it holds
    // (the face table's title names the gco id).
    bool look(const char* line)
    {
        const bool xml = o_.form == Progress_Form::xml;
        // Tested ahead of the B-rep check and at every stage, because this line is wanted for
        // other solids too and may stand outside the summary.
        if (!xml && contains(line, TRANSMIT_MADE_MARK)) s_->transmit_made = true;
        if (!o_.brep) return false;
        switch (stage_) {
        // The title line itself answers false and so passes through the ordinary filter; counting
        // starts with the line after it.
        case Stage::looking: start_if_marked(line, xml); return false;
        case Stage::counts: xml ? xml_count_line(line) : text_count_line(line); return true;
        case Stage::faces: face_line(line); return true;
        case Stage::done: return false;
        }
        return false;
    }

private:
    enum class Stage { looking, counts, faces, done };

    void start_if_marked(const char* line, bool xml)
    {
        if (!contains(line, xml ? XML_SUMMARY_MARK : TEXT_SUMMARY_MARK)) return;
        stage_ = Stage::counts;
        seen_ = 0;
        complete_ = true;
    }

    void text_count_line(const char* line)
    {
        // Three lines after the title are passed over and the fourth is read.
        if (++seen_ < TEXT_SUMMARY_COUNT_LINE) return;
        int n = 0, ok = 0, failed = 0;
        // The values go to locals first, so a line with a missing count leaves the summary's -1
        // values as they were.
        s_->read = read_column(line, TEXT_SUMMARY_BSOLIDS_COLUMN, &n) &&
                   read_column(line, TEXT_SUMMARY_SUCCESSES_COLUMN, &ok) &&
                   read_column(line, TEXT_SUMMARY_FAILURES_COLUMN, &failed);
        stage_ = Stage::done;
        if (!s_->read) return;
        s_->bsolids = n;
        s_->successes = ok;
        s_->failures = failed;
        // Only a reported failure is followed by a face table. The count restarts at zero, so the
        // face line is the fourth after this one.
        if (failed > 0) {
            stage_ = Stage::faces;
            seen_ = 0;
        }
    }

    void xml_count_line(const char* line)
    {
        static constexpr size_t columns[XML_SUMMARY_LINES] = {
            XML_SUMMARY_BSOLIDS_COLUMN, XML_SUMMARY_SUCCESSES_COLUMN, XML_SUMMARY_FAILURES_COLUMN};
        int value = 0;
        // A line without its count still uses up its place, which keeps the next line matched to
        // its own column. After the third line the stage is done, so seen_ never indexes past the
        // arrays.
        if (read_column(line, columns[seen_], &value))
            values_[seen_] = value;
        else
            complete_ = false;
        if (++seen_ < XML_SUMMARY_LINES) return;
        stage_ = Stage::done;
        s_->read = complete_;
        if (!complete_) return;
        s_->bsolids = values_[0];
        s_->successes = values_[1];
        s_->failures = values_[2];
    }

    void face_line(const char* line)
    {
        if (++seen_ < TEXT_SUMMARY_FACE_LINE) return;
        // The stage ends whether or not the face counts can be read; on failure faces_read stays
        // false and the solid's counts remain valid.
        stage_ = Stage::done;
        int ok = 0, failed = 0;
        if (!read_column(line, TEXT_SUMMARY_FACES_OK_COLUMN, &ok) ||
            !read_column(line, TEXT_SUMMARY_FACES_FAILED_COLUMN, &failed))
            return;
        s_->faces_read = true;
        s_->faces_ok = ok;
        s_->faces_failed = failed;
    }

    // The options and the summary belong to the caller and must outlive the reader.
    const Progress_Copy_Options& o_;
    Converter_Summary* s_;
    Stage stage_ = Stage::looking;
    int seen_ = 0;
    bool complete_ = true;
    int values_[XML_SUMMARY_LINES] = {-1, -1, -1};
};

void report_suppressed(Progress_Form form, int count)
{
    if (form == Progress_Form::xml)
        print_info_message("INFO : %d ZID Read messages have been suppressed \n", count);
    else
        print_info_message("INFO : ........... %d ZID Read messages have been suppressed \n",
                           count);
}

} // namespace

bool read_column(const char* line, size_t column, int* value)
{
    // Keeps the start inside the text: a line of exactly 16 characters has nothing at column 16.
    if (line == nullptr || std::strlen(line) <= column) return false;
    const char* start = line + column;
    while (*start == ' ' || *start == '\t') ++start;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number. The int limits are tested as well because long may be wider. On failure the caller's
    // value is untouched.
    errno = 0;
    const long v = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

Progress_Copy copy_converter_progress(FILE* in, const Progress_Copy_Options& options)
{
    Progress_Copy result;
    Summary_Reader reader(options, &result.summary);
    const bool xml = options.form == Progress_Form::xml;
    bool counting = true;
    char piece[CONVERTER_PROGRESS_LINE_SIZE];
    while (std::fgets(piece, sizeof piece, in) != nullptr) {
        const bool in_summary = options.read_summary && reader.look(piece);
        // Filtering lasts until the first line kept after a dropped one. With three "gco id "
        // lines and then another line, the message reports 3, counting ends, and later "gco id "
        // lines are copied.
        if (counting && !in_summary && contains(piece, READ_LINE_MARK)) {
            ++result.suppressed;
            continue;
        }
        std::string line = piece;
        if (xml && contains(piece, XML_DECLARATION_MARK)) continue;
        if (xml && contains(piece, XML_ROOT_MARK)) rename_root(line);
        if (counting && result.suppressed > 0) {
            report_suppressed(options.form, result.suppressed);
            counting = false;
        }
        // The line goes through "%s" so that a percent sign in it is not taken as a format.
        print_progress_raw("%s", line.c_str());
    }
    return result;
}

bool summary_obtained(const Converter_Summary& s)
{
    // The sign tests are needed beside the sum: successes 2 and failures -1 also add up to 1.
    return s.read && s.bsolids == 1 && s.successes >= 0 && s.failures >= 0 &&
           s.successes + s.failures == 1;
}
