// The information listing of one object sent to a temporary file and one keyed value read
// back; the component layer is its user.
#include "nx/read/assemblies/listing_values.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"
#include "runtime/messages.h"

namespace {

// The listing of the object written into the file at path; false on an exception (written).
bool list_object_into(tag_t object, const std::string& path)
{
    try {
        auto* nx_object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(object));
        if (nx_object == nullptr) return false;
        Listing_Options options;
        options.silence_stdout = addin_options.run.internal_mode == 0;
        list_objects_into_file({nx_object}, path, options);
        return true;
    } catch (const NXOpen::NXException& e) {
        report_nx_exception("ask_object_listing_value_ug", e.Message().c_str(), e.ErrorCode());
    }
    return false;
}

// The number the value's first digit starts; false when it holds no digit or too long a number.
bool leading_number(const std::string& value, int* number)
{
    const char* first = value.data();
    const char* end = first + value.size();
    while (first < end && std::isdigit(static_cast<unsigned char>(*first)) == 0) ++first;
    if (first == end) return false;
    return std::from_chars(first, end, *number).ec == std::errc();
}

struct Component_Layer {
    int option = 0;
    bool found = false;
    int layer = 0;
};

// The class interface's view of the component (step 1), then its display properties' layer.
Component_Layer ask_component_layer(tag_t part_occ)
{
    Component_Layer c;
    auto* component =
        dynamic_cast<NXOpen::Assemblies::Component*>(NXOpen::NXObjectManager::Get(part_occ));
    NXOpen::Part* display = NXOpen::Session::GetSession()->Parts()->Display();
    if (component == nullptr || display == nullptr)
        throw NXOpen::NXException::Create(NX_status_bad_tag);
    NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder* builder =
        display->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({component});
    int props_layer = 0;
    try {
        c.option = component->GetLayerOption();
        props_layer = builder->Layer();
    } catch (...) {
        builder->Destroy();
        throw;
    }
    builder->Destroy();
    print_info_message("INFO :  part occ tag (%d) LayerOption = %d, PropsLayer = %d\n",
                       static_cast<int>(part_occ), c.option, props_layer);
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties occ tag",
                          UF_OBJ_ask_display_properties(part_occ, &props)) == 0)
        print_info_message("The layer of the part occ tag (%d) is %d\n", static_cast<int>(part_occ),
                           props.layer);
    std::string value;
    if (ask_object_listing_value_ug(part_occ, LISTING_LAYER_KEY, &value) == 0) return c;
    print_debug_message("The layer of the part occ is %s\n", value.c_str());
    c.found = true;
    c.layer = -1;
    int number = 0;
    if (leading_number(value, &number)) c.layer = number;
    return c;
}

} // namespace

int ask_object_listing_value_ug(tag_t object, const char* key, std::string* value)
{
    if (key == nullptr || value == nullptr) return 0;
    std::string path;
    listing_file_path_ug(&path, NX_FILE_TYPE_LISTING);
    if (path.empty()) return 0;
    int found = 0;
    if (list_object_into(object, path)) found = find_listing_value(path.c_str(), key, value);
    // The file goes whether or not NX wrote it (a missing one is no failure here).
    const int status = uc4561(path.c_str(), NX_FILE_TYPE_LISTING);
    if (status != 0 && status != NX_status_file_missing) report_uf_failure("uc4561", status);
    return found;
}

int get_component_layer(tag_t part_occ, int* layer)
{
    if (layer == nullptr) return 0;
    try {
        const Component_Layer c = ask_component_layer(part_occ);
        if (!c.found) return 0;
        if (c.layer >= 0) *layer = c.layer;
        if (c.option == NXOpen::NX_COMPONENT_LAYER_ORIGINAL) *layer = COMPONENT_ORIGINAL_LAYER;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'get_component_layer' for tag %d Message : %s "
                    "Code : %d\n",
                    static_cast<int>(part_occ), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        report_unknown_exception(("for PMI Tag " + std::to_string(part_occ)).c_str());
    }
    return 0;
}
