// The attribute string builders (interims until the PMI note readers are built) and the
// control-code text of a surface finish string.
#include "nx/read/notes/note_attribute_strings.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/settings.h"

namespace {

// The attribute's strings are not put into the record: the run must not report them read.
int strings_not_added(char** side_text = nullptr)
{
    if (side_text != nullptr) *side_text = nullptr;
    run_status.read_status = RUN_STATUS_FAILED;
    return 0;
}

// The characters of the control code's literal, as a view into text (empty: none).
std::string_view control_code_literal(std::string_view text)
{
    if (text.find("<#a") == std::string_view::npos && text.find("<#A") == std::string_view::npos)
        return {};
    const size_t open = text.find('<');
    if (open != 0) return text.substr(0, open);
    const size_t hash = text.find('#');
    const size_t close = text.find('>');
    // A '>' before the '#' closes nothing after it: there is no literal.
    if (close != std::string_view::npos && close < hash) return {};
    const size_t end = close == std::string_view::npos ? text.size() : close;
    return text.substr(hash + 1, end - hash - 1);
}

} // namespace

int add_pos0_3_attr_lines_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}
int add_composed_attr_string_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}
int add_attribute_strings_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}
int add_pos3_attr_lines_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}
int add_coded_attr_lines_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}
int add_balloon_note_text_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}
int add_product_def_attr_strings(GCO_Dimension2*, const UF_PD_product_attribute_s*,
                                 char** side_text)
{
    return strings_not_added(side_text);
}
int add_all_attr_lines_to_dim2(GCO_Dimension2*, const UF_PD_product_attribute_s*)
{
    return strings_not_added();
}

char* get_control_code_text(const char* text)
{
    if (text == nullptr) return nullptr;
    const std::string_view literal = control_code_literal(text);
    if (literal.empty()) return nullptr;
    char* out = static_cast<char*>(std::malloc(literal.size() + 2));
    if (out == nullptr) return nullptr;
    std::memcpy(out, literal.data(), literal.size());
    out[literal.size()] = 'X';
    out[literal.size() + 1] = '\0';
    return out;
}
