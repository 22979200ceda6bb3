// The role of a feature's parent from NX's description text: the built-in patterns (each begins
// the text, first match wins), a site's user parent type file (a pattern anywhere in the text),
// then a lower-case search for the role words.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "nx/read/features/parent_types.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

namespace {

struct Parent_Pattern {
    const char* text;
    int type;
};

// Tried in this order: where patterns overlap ("Tool Body" and "Tool", " Face  from TRIM" and
// " Face  f") the longer one comes first. The doubled blanks are NX's.
constexpr Parent_Pattern BUILT_IN_PATTERNS[] = {
    {"Tool Body", TOOL_BODY},
    {"Target Body", TARGET_BODY},
    {" target sheet body", TARGET_BODY},
    {" target", TARGET_BODY},
    {"Target", TARGET_BODY},
    {" tools", TOOL_BODY},
    {"Body f", TOOL_BODY},
    {" sheet_Body  f", TOOL_BODY},
    {" tool sheet body", TOOL_BODY},
    {"Tool", TOOL_BODY},
    {"blend_def edge", BLEND_DEF_EDGE},
    {" edge  f", BLEND_DEF_EDGE},
    {"blend_def cliff_edge", BLEND_DEF_EDGE},
    {" Seed Edge", BLEND_DEF_EDGE},
    {" Reference", CHAMFER_DEF_EDGE},
    {" edge_refs", CHAMFER_DEF_EDGE},
    {"Planar Placement ", PLANAR_FACE},
    {"Placement ", PLACEMENT_FACE},
    {"Horizontal Ref", BOSS_PARMS},
    {"RPO Target ", RPO_TARGET},
    {"Positioning Target ", RPO_TARGET},
    {"profile entire_ref ", EXTRUDED_REF},
    {" Curve  from ", EXTRUDED_REF},
    {" Section  for", EXTRUDED_REF},
    {"Extrude Section", EXTRUDED_REF},
    {" Collected Edge", EXTRUDED_REF},
    {"profile String Object ", EXTRUDED_REF},
    {"guide String Object ", SWEEP_GUIDE},
    {"trajectory String Object ", SWEEP_GUIDE},
    {" Face  from TRIM", TRIM_FACE},
    {" Trim Face  f", TRIM_FACE},
    {" trim_Face  f", TRIM_FACE},
    {"Face_ref", FACE_REF},
    {" face_refs  f", FACE_REF},
    {" Face  f", FACE_REF},
    {"wall1 Face  f", FACE_REF},
    {"wall2 Face  f", FACE_REF},
    {" Face  from TAPER", FACE_REF},
    {" Face  from SUBDIV", FACE_REF},
    {" curve  from SUBDIV", SUBDIV_CURVE},
    {" Edge  from", EDGE_REF},
    {"edge_def edge  from", EDGE_REF},
    {"Bend Edge", EDGE_REF},
    {" smart_point", SMART_POINT},
    {"Select faces for", SELECT_FACES},
    {"Mirror Plane f", MIRROR_PLANE},
    {"Rotation Axis f ", ROTATION_AXIS},
    {" eids  f", EID_REFS},
    {" retained_entity  f", RETAINED},
    {" pierced_face  f", PIERCED_FACE},
    {"Attachment Face f ", ATTACHMENT_FACE},
};

// The user file's keywords: the names of the codes TOOL_BODY to ATTACHMENT_FACE in code order
// (SELECT_FACES has none).
constexpr const char* USER_KEYWORDS[] = {
    "TOOL_BODY",      "TARGET_BODY",    "BLEND_DEF_EDGE", "CHAMFER_DEF_EDGE", "BOSS_PARMS",
    "EXTRUDED_REF",   "TRIM_FACE",      "RPO_TARGET",     "EID_REFS",         "PLANAR_FACE",
    "SWEEP_GUIDE",    "PLACEMENT_FACE", "ROTATION_AXIS",  "FACE_REF",         "SMART_POINT",
    "PIERCED_FACE",   "MIRROR_PLANE",   "EDGE_REF",       "RETAINED",         "SUBDIV_CURVE",
    "ATTACHMENT_FACE"};
static_assert(sizeof USER_KEYWORDS / sizeof USER_KEYWORDS[0] == ATTACHMENT_FACE);

int built_in_type(std::string_view parent)
{
    for (const Parent_Pattern& p : BUILT_IN_PATTERNS)
        if (parent.starts_with(p.text)) return p.type;
    return PARENT_NONE;
}

int keyword_type(const std::string& keyword)
{
    for (int i = 0; i < ATTACHMENT_FACE; ++i)
        if (keyword == USER_KEYWORDS[i]) return i + 1;
    return PARENT_NONE;
}

// What a user file line may hold: its text without the line end, and its first word (the
// keyword); longer lines and words are outside the file's form and skipped.
constexpr std::size_t USER_LINE_MAX = 255;
constexpr std::size_t USER_KEYWORD_MAX = 31;
constexpr const char* USER_BLANKS = " \t\r\n\v\f";

// The pattern of a line (its end already cut): after its first quote, up to the closing quote
// that ends the line. A last line without a line end keeps its last character, and a line
// without its closing quote keeps all that follows the quote. '' is the empty pattern, which
// occurs in every text.
std::string line_pattern(const std::string& line, size_t quote)
{
    std::string pattern = line.substr(quote + 1);
    if (!pattern.empty() && pattern.back() == '\'') pattern.pop_back();
    return pattern;
}

// The next line of the file without its line end ("\n" or "\r\n"); false at the end of the
// file. A line longer than USER_LINE_MAX is read to its end but only its first characters are
// kept, and *too_long says so.
bool read_line(FILE* file, std::string* line, bool* too_long)
{
    line->clear();
    *too_long = false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line->size() <= USER_LINE_MAX)
            line->push_back(static_cast<char>(c));
        else
            *too_long = true;
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    if (line->size() > USER_LINE_MAX) *too_long = true;
    return any;
}

std::string first_word(const std::string& line)
{
    const size_t begin = line.find_first_not_of(USER_BLANKS);
    if (begin == std::string::npos) return std::string();
    const size_t end = line.find_first_of(USER_BLANKS, begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Why a line is outside the file's form (then skipped), or null for a line to use.
const char* damaged_line(const std::string& line, bool too_long, size_t quote)
{
    if (too_long) return "Error - parent type file line longer than 255 characters - skipped\n";
    if (quote == std::string::npos)
        return "Error - delimit the parent type string with single quotes\n";
    if (quote + 1 >= line.size())
        return "Error - no parent type string after the quote - line skipped\n";
    if (first_word(line).size() > USER_KEYWORD_MAX)
        return "Error - parent type name longer than 31 characters - line skipped\n";
    return nullptr;
}

// The role words of a text NX describes in its own way, looked for in lower case.
int fallback_type(const char* parent)
{
    if (nx_reader_environment.debug) {
        print_debug_message("<FEAT> - Warning - initially unrecognised parent string '%s'\n",
                            parent);
        print_debug_message("<FEAT> - Warning - attempting additional matching logic\n");
    }
    std::string lower = parent;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto has = [&lower](const char* word) { return lower.find(word) != std::string::npos; };
    if (has("target")) return TARGET_BODY;
    if (has("tool")) return TOOL_BODY;
    if (has("edge")) {
        if (has("blend")) return BLEND_DEF_EDGE;
        if (has("chamfer")) return CHAMFER_DEF_EDGE;
        return EDGE_REF;
    }
    if (has("face")) {
        if (has("trim")) return TRIM_FACE;
        if (has("pierce")) return PIERCED_FACE;
        if (has("attach")) return ATTACHMENT_FACE;
        return FACE_REF;
    }
    return PARENT_NONE;
}

} // namespace

int read_parent_type_file(const char* parent, const char* path)
{
    if (parent == nullptr || path == nullptr) return PARENT_NONE;
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        print_error_message("Error - Unable to open file '%s'\n", path);
        return PARENT_NONE;
    }
    std::string keyword = "XXXX";
    std::string line;
    bool too_long = false;
    const std::string_view text(parent);
    while (read_line(file, &line, &too_long)) {
        const size_t quote = line.find('\'');
        if (const char* damage = damaged_line(line, too_long, quote)) {
            print_error_message("%s", damage);
            continue;
        }
        const std::string pattern = line_pattern(line, quote);
        if (nx_reader_environment.debug)
            print_debug_message("<FEAT>  User supplied parent type string = '%s'\n",
                                pattern.c_str());
        if (text.find(pattern) == std::string_view::npos) continue;
        keyword = first_word(line);
        if (nx_reader_environment.debug)
            print_debug_message("<FEAT> matching parent type string = '%s', name = %s\n", parent,
                                keyword.c_str());
        break;
    }
    std::fclose(file);
    return keyword_type(keyword);
}

int get_parent_type_from_string(const char* parent)
{
    if (parent == nullptr) return PARENT_NONE;
    if (nx_reader_environment.debug) print_debug_message("<FEAT> - parent string = '%s'\n", parent);
    const int built_in = built_in_type(parent);
    if (built_in != PARENT_NONE) return built_in;
    if (nx_reader_environment.parent_type_file_set) {
        const int user =
            read_parent_type_file(parent, nx_reader_environment.parent_type_file.c_str());
        if (user != PARENT_NONE) return user;
    }
    if (!nx_reader_environment.no_extra_logic) {
        const int fallback = fallback_type(parent);
        if (fallback != PARENT_NONE) return fallback;
    }
    if (nx_reader_environment.debug)
        print_debug_message(
            "<FEAT> - Warning - unable to recognise parent string '%s' - contact Veltrano\n",
            parent);
    return PARENT_NONE;
}
