// The layout of a text's lines in our stroke font (text_layout.h).
#include "platform/nx/drafting/text_layout.h"

#include "platform/nx/drafting/stroke_font.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>

using namespace nx;

namespace {

constexpr double SLANT_LIMIT_DEGREES = 90; // a slant of a right angle or more has no shear

// One state serves a whole text, so the settings outlive a line. The ratios multiply the start
// values rather than each other: "<C2>" twice still gives double size, not fourfold.
struct Layout_State {
    double size_ratio = 1, gap_ratio = 1, spacing_ratio = 1, shear = 0;
    int font = 0;
    bool frame_open = false;
    double pen_x = 0, baseline = 0;
};

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Freezes the current settings into the glyph, so a later code affects only what follows, then
// moves the pen on. With size 10, aspect ratio 0.5, gap 0.2 and all ratios 1, the cell is 5 and
// the pen advances 5 + 0.2 * 10 = 7.
void place(const Text_Layout_Start& start, Layout_State& s, int code, char character,
           Laid_Line* line)
{
    Laid_Glyph g;
    g.code = code;
    g.character = character;
    g.x = s.pen_x;
    g.y = s.baseline;
    g.height = start.size * s.size_ratio;
    g.cell = g.height * start.aspect_ratio;
    g.shear = s.shear;
    g.font = s.font;
    line->glyphs.push_back(g);
    s.pen_x += g.cell + start.gap * s.gap_ratio * g.height;
}

// The whole of text as a finite number, or false.
bool read_number(std::string_view text, double* value)
{
    if (text.empty()) return false;
    // strtod needs a terminated string, and text is a slice from the middle of a line.
    const std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // Stopping short of the end rejects "1.4x"; the finite test rejects "inf", "nan" and overflow
    // such as "1e999".
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// A setting code ("C1.4", "F2", "C", ...): applied (or, out of range, ignored) and true; false
// when the name is none.
bool apply_setting(const Text_Layout_Start& start, Layout_State& s, std::string_view name)
{
    if (name.empty() || std::strchr("CGZIFD", name[0]) == nullptr) return false;
    const char kind = name[0];
    double v = 0;
    if (name.size() == 1) {
        if (kind == 'C') s.size_ratio = 1;
        if (kind == 'F') s.font = start.font;
        // A bare "G", "Z", "I" or "D" is no setting, so the caller goes on to try it as a symbol.
        return kind == 'C' || kind == 'F';
    }
    if (!read_number(name.substr(1), &v)) return false;
    if (kind == 'C' && v > 0) s.size_ratio = v;
    if (kind == 'G' && v >= 0) s.gap_ratio = v;
    if (kind == 'Z' && v >= 0) s.spacing_ratio = v;
    if (kind == 'I' && std::fabs(v) < SLANT_LIMIT_DEGREES) s.shear = std::tan(radians(v));
    // The bound is tested before the cast, since converting a double beyond int's range is
    // undefined.
    if (kind == 'F' && v >= 1 && v == std::floor(v) && v <= INT_MAX) s.font = static_cast<int>(v);
    return true;
}

// The code between '<' and '>': laid out, and true; false when it is no code.
bool lay_out_code(const Text_Layout_Start& start, Layout_State& s, std::string_view name,
                  Laid_Line* line)
{
    if (name == "&70" || name == "&90") {
        s.frame_open = name == "&70";
        return true;
    }
    if (name == "&80" || name == "U" || name == "A") return true;
    if (name == "+" && s.frame_open) return true;
    if (apply_setting(start, s, name)) return true;
    const int symbol = stroke_symbol_code(name);
    if (symbol == 0) return false;
    // Where char is signed, codes from 128 up turn negative here; the glyph's int code keeps the
    // true value.
    place(start, s, symbol, static_cast<char>(symbol), line);
    return true;
}

Laid_Line lay_out_line(const Text_Layout_Start& start, Layout_State& s, std::string_view text)
{
    Laid_Line line;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Tested before '<' so that an escaped bracket opens no code: "$<C2>" lays out the four
        // glyphs <, C, 2 and >.
        if (c == '$' && i + 1 < text.size() && std::strchr("<>$", text[i + 1]) != nullptr) {
            place(start, s, text[i + 1], text[i + 1], &line);
            i += 2;
            continue;
        }
        if (c == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos &&
                lay_out_code(start, s, text.substr(i + 1, close - i - 1), &line)) {
                i = close + 1;
                continue;
            }
        }
        // Without the cast, bytes above 127 could arrive negative.
        place(start, s, stroke_byte_glyph(static_cast<unsigned char>(c)), c, &line);
        ++i;
    }
    return line;
}

} // namespace

// Expects line_count non-null, terminated strings; a count of zero or less gives an empty result.
std::vector<Laid_Line> nx::lay_out_text(const Text_Layout_Start& start, int line_count,
                                        const char* const* lines)
{
    std::vector<Laid_Line> out;
    Layout_State s;
    s.font = start.font;
    for (int i = 0; i < line_count; ++i) {
        s.pen_x = 0;
        out.push_back(lay_out_line(start, s, lines[i]));
        // Runs after the line so that its codes count: with size 10 and line spacing 1.5, a line
        // ending at "<C2>" lowers the baseline by 30. An empty line moves it too.
        s.baseline -= start.size * s.size_ratio * start.line_spacing * s.spacing_ratio;
    }
    return out;
}
