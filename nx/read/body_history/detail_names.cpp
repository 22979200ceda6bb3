// The names of a detail: the part name a body's detail is given, and the attributes every detail
// carries from its part file (REFASSYNAME), its processed base name (MPARTNAME) and its TAG
// relative to the top part.
#include <cctype>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/output_names.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

namespace {

constexpr const char* PART_EXTENSION = ".prt";
constexpr size_t EXTENSION_LENGTH = 4;
constexpr const char* EXTRACTED_BODY_SUFFIX = "_xb";

// The name after its last folder separator.
std::string after_folder(const std::string& name)
{
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The name without a final ".prt", only for a name longer than the extension.
std::string without_extension(const std::string& name, bool any_case)
{
    if (name.size() <= EXTENSION_LENGTH) return name;
    const std::string end = name.substr(name.size() - EXTENSION_LENGTH);
    bool equal = true;
    for (size_t i = 0; i < EXTENSION_LENGTH; ++i) {
        const auto a = static_cast<unsigned char>(end[i]);
        const auto b = static_cast<unsigned char>(PART_EXTENSION[i]);
        equal = equal && (any_case ? std::tolower(a) == std::tolower(b) : a == b);
    }
    return equal ? name.substr(0, name.size() - EXTENSION_LENGTH) : name;
}

// The base name through the output name rules, stored as MPARTNAME (a failure only reported).
std::string store_part_name(const std::string& path, GCO_Data* slots, int detail_id)
{
    const std::string base = without_extension(after_folder(path), true);
    if (nx_read_debugging())
        print_debug_message("Detail name before processing = \"%s\"\n", base.c_str());
    const std::string processed = convert_output_name(base.c_str());
    if (nx_read_debugging())
        print_debug_message("Detail name after processing = \"%s\"\n", processed.c_str());
    if (add_text_attribute_k_u(slots, detail_id, MPARTNAME_ATTRIBUTE_CODE, STRUCT_ATTR_MPARTNAME,
                               processed.c_str(), ATTR_KNOWN) != 0)
        print_error_message("Error in creation of MPARTNAME attribute for detail %s\n",
                            path.c_str());
    else
        print_info_message("INFO : UG name '%s' stored as MPARTNAME attr\n", processed.c_str());
    return processed;
}

// What follows the top part's base name in the detail's, less one leading '_'; the processed
// base name when the top's is not in it (or nothing would be left of the name).
std::string tag_text(const std::string& path, const std::string& top, const std::string& processed)
{
    const std::string detail = after_folder(without_extension(path, false));
    const std::string base = after_folder(top);
    const size_t at = base.empty() ? std::string::npos : detail.find(base);
    if (at == std::string::npos) return processed;
    std::string rest = detail.substr(at + base.size());
    if (!rest.empty() && rest.front() == '_') rest.erase(0, 1);
    return rest.empty() ? processed : rest;
}

} // namespace

int body_detail_part_name(const char* part_file, tag_t body, bool extracted, std::string* name)
{
    std::string built = without_extension(part_file != nullptr ? part_file : "", false);
    built += '_';
    built += std::to_string(body);
    if (extracted) built += EXTRACTED_BODY_SUFFIX;
    built += PART_EXTENSION;
    name->clear();
    if (built.size() > static_cast<size_t>(DETAIL_PART_NAME_MAX)) {
        print_error_message(
            "<FEAT> - Error - detail part name of %d characters for body %d is longer than %d\n",
            static_cast<int>(built.size()), static_cast<int>(body), DETAIL_PART_NAME_MAX);
        return -1;
    }
    *name = built;
    return 0;
}

int set_detail_name_ug(const char* part_path, const char* top_part_name, GCO_Data* slots,
                       int detail_id)
{
    const std::string path = part_path != nullptr ? part_path : "";
    if (!path.empty())
        add_text_attribute_k_u(slots, detail_id, STRUCT_ATTR_REFASSYNAME_CODE,
                               STRUCT_ATTR_REFASSYNAME, path.c_str(), ATTR_KNOWN);
    const std::string processed = store_part_name(path, slots, detail_id);
    const std::string text =
        tag_text(path, top_part_name != nullptr ? top_part_name : "", processed);
    const int status = add_tag_attribute(slots, detail_id, text.c_str());
    if (status != 0) print_error_message("Error adding name to detail %d\n", detail_id);
    return status;
}
