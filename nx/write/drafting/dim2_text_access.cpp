/*
 * Reads texts, formats, values and typed characters out of a dimension record whose pointers may
 * be null and whose counts may be too low, answering with null, false or an empty list. The
 * lookups return pointers into the record itself, so an edit through them changes the record.
 * Sub-text characters are first brought to one list of codes, whichever way they are stored, and
 * the byte functions then turn that list into plain text. The setting readers write their output
 * only on success, so a caller's default survives a failure.
 */
#include "nx/write/drafting/dim2_text_access.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/settings/nx_write_environment.h"

namespace {} // namespace

Gco_char_block2* dim2_text_at(const GCO_Dimension2* d, int index)
{
    if (d == nullptr || d->text == nullptr || index < 0 || index >= d->ntext) return nullptr;
    return d->text[index];
}

GCO_Dim2_Subtext* dim2_subtext_of(const Gco_char_block2* t, int index)
{
    if (t == nullptr || t->stxt == nullptr || index < 0 || index >= t->nstxt) return nullptr;
    return t->stxt[index];
}

GCO_Dim2_Value_Format* dim2_first_format(const GCO_Dimension2* d)
{
    if (d == nullptr || d->appearance == nullptr) return nullptr;
    return d->appearance->first_value;
}

double* dim2_first_entry(const GCO_Dimension2* d, double* list)
{
    if (d == nullptr || list == nullptr || d->nvals < 1) return nullptr;
    // The dimension only supplies the count; the list must be one of its own for that count to
    // apply.
    return list;
}

std::vector<int> dim2_subtext_codes(const GCO_Dim2_Subtext* s)
{
    std::vector<int> codes;
    if (s == nullptr || s->string == nullptr || s->string->gco_chars == nullptr ||
        s->string->nchars <= 0)
        return codes;
    const GCO_Char_String* string = s->string;
    if (s->params.font_id != DIM2_FONT_UTF8) {
        codes.reserve(static_cast<size_t>(string->nchars));
        for (int k = 0; k < string->nchars; ++k)
            codes.push_back(zid_char_code(string->gco_chars[k]));
        return codes;
    }
    // A byte string ends at its NUL, or at the end of its cells when it has none.
    const char* bytes = dim2_string_chars(string);
    // Each cell holds 4 bytes, so nchars = 3 limits the search to 12 bytes when no NUL is found.
    const size_t n = strnlen(bytes, 4 * static_cast<size_t>(string->nchars));
    codes.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        // Without the unsigned cast, bytes above 127 could turn into negative codes.
        const int byte = static_cast<unsigned char>(bytes[k]);
        codes.push_back(byte == BYTE_CHAR_PLUS_MINUS ? ZID_CHAR_PLUS_MINUS : byte);
    }
    return codes;
}

std::string dim2_code_bytes(const std::vector<int>& codes, bool comma_as_point)
{
    std::string bytes;
    bytes.reserve(codes.size());
    for (int c : codes) bytes.push_back(static_cast<char>(comma_as_point && c == ',' ? '.' : c));
    return bytes;
}

std::string dim2_tolerance_bytes(const std::vector<int>& codes)
{
    std::string bytes;
    for (int c : codes) {
        // Plus and minus signs stay: the codes for plus-minus, blank, 0, comma, 1 become "0.1".
        if (c == ZID_CHAR_BLANK || c == ZID_CHAR_PLUS_MINUS) continue;
        bytes.push_back(static_cast<char>(c == ',' ? '.' : c));
    }
    return bytes;
}

bool text_setting_number(const Nx_Env_Text& setting, double* value)
{
    if (!setting.set) return false;
    const char* text = setting.c_str();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod also accepts "inf" and "nan", which the finite test refuses. Trailing text is
    // ignored: "2.5mm" gives 2.5.
    if (end == text || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool text_setting_factor(const Nx_Env_Text& setting, double* value)
{
    double v = 0;
    // The local v keeps a refused zero or negative number away from the caller's value.
    if (!text_setting_number(setting, &v) || v <= 0) return false;
    *value = v;
    return true;
}

bool dim2_text_direction(const GCO_Dimension2* d, Dim2_Text_Direction* direction,
                         double* base_angle)
{
    const Gco_char_block2* t = dim2_text_at(d, 0);
    if (t == nullptr) return false;
    *base_angle = t->params.base_angle;
    *direction = dim2_direction_of_angle(t->params.base_angle);
    return true;
}

Dim2_Text_Direction dim2_direction_of_angle(double a)
{
    // The angle is not reduced to one turn first, so 6.283185 counts as inclined.
    if (std::fabs(a) < DIM2_TEXT_ANGLE_TOL) return Dim2_Text_Direction::horizontal;
    if (std::fabs(a - DIM2_TEXT_QUARTER_TURN) < DIM2_TEXT_ANGLE_TOL)
        return Dim2_Text_Direction::vertical;
    return Dim2_Text_Direction::inclined;
}
