// The part attributes of the equipment id option, and the collected attributes assigned to a
// drawing part.
#include "nx/write/master_model/title_block_attrs.h"

#include <cstdlib>
#include <new>

#include "nx/write/master_model/title_block_values.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

constexpr char PATH_SEPARATOR = '/';
constexpr char PART_NAME_SEPARATOR = '.';
// An equipment id loses this many characters at its end (its extension).
constexpr size_t EQUIP_ID_TAIL = 4;

bool debug_on()
{
    return nx_write_environment.debug;
}

// The search path of equipment ids: the search_path option, else the first variable set of
// KW_CADDS_SEARCH_PATH, KW_SEARCH_PATH and VOZ_PATH, as the run read them.
const char* equip_search_path()
{
    if (search_path_option != nullptr && search_path_option[0] != '\0') return search_path_option;
    const Nx_Env_Text* variables[] = {&nx_write_environment.cadds_search_path,
                                      &nx_write_environment.general_search_path,
                                      &nx_write_environment.voz_path};
    for (const Nx_Env_Text* v : variables)
        if (v->set && !v->value.empty()) return v->c_str();
    return nullptr;
}

// The folders of the equipment ids' search path, in order.
std::vector<std::string> cadds_folders()
{
    Search_Path list{0, 0, nullptr};
    const int n = init_search_path_from(equip_search_path(), &list);
    std::vector<std::string> folders;
    for (int i = 0; i < n && i < list.count; ++i)
        if (list.entries[i] != nullptr) folders.emplace_back(list.entries[i]);
    for (int i = 0; i < list.count; ++i) std::free(list.entries[i]);
    std::free(list.entries);
    return folders;
}

// The equipment id with the first search folder it lies in taken off, and the separator after
// it. A folder counts only up to a separator of the id, so "/proj/par" is not a folder of
// "/proj/parts/x", and a folder written with a closing separator matches as well.
std::string without_search_folder(const std::string& equip_id)
{
    const std::vector<std::string> folders = cadds_folders();
    for (size_t i = 0; i < folders.size(); ++i)
        if (debug_on())
            print_info_message("<INFO> - search path %d = '%s'\n", static_cast<int>(i + 1),
                               folders[i].c_str());
    for (std::string folder : folders) {
        while (!folder.empty() && folder.back() == PATH_SEPARATOR) folder.pop_back();
        if (equip_id.size() <= folder.size() || equip_id.compare(0, folder.size(), folder) != 0 ||
            equip_id[folder.size()] != PATH_SEPARATOR)
            continue;
        const std::string value = equip_id.substr(folder.size() + 1);
        if (debug_on()) print_info_message("<INFO> - equip_id_attr = '%s'\n", value.c_str());
        return value;
    }
    return equip_id;
}

std::string equip_id_value(const char* equip_id)
{
    std::string value = equip_id;
    if (!value.empty() && value[0] == PATH_SEPARATOR) value = without_search_folder(value);
    if (value.size() > EQUIP_ID_TAIL) value.resize(value.size() - EQUIP_ID_TAIL);
    for (char& c : value)
        if (c == PATH_SEPARATOR) c = PART_NAME_SEPARATOR;
    str_to_upper(value.data());
    return value;
}

struct Part_Attr_Row {
    const char* title;
    const std::string* value;
    const char* success; // the debug line of a success
    bool failure_line;   // a failure has its own debug line
};

int assign_row(tag_t master, const Part_Attr_Row& row)
{
    const int status = assign_string_attr_ug(master, row.title, *row.value);
    if (status == 0) {
        if (debug_on()) print_debug_message(row.success, row.title, row.value->c_str());
    } else if (row.failure_line) {
        print_debug_message("<DIM_INFO> - Error assigning val '%s' to part attr '%s'\n",
                            row.value->c_str(), row.title);
    }
    return status;
}

// Every node of the title takes the value; a new node in front when none has it.
void take_doc_number(Part_Attr_List* attrs, const std::string& value)
{
    bool found = false;
    for (Part_Attr_Node& n : *attrs)
        if (n.title == NX_TITLE_DOC_NUMBER) {
            n.value = value;
            found = true;
        }
    if (!found) attrs->insert(attrs->begin(), {NX_TITLE_DOC_NUMBER, value});
}

} // namespace

int set_equip_id_part_attrs(tag_t master, const char* master_partname, const char* equip_id,
                            Part_Attr_List* attrs)
{
    if (equip_id == nullptr || master_partname == nullptr || attrs == nullptr) return 1;
    if (debug_on())
        print_info_message("<INFO> - Equip_id = '%s', (len = %d)\n", equip_id,
                           static_cast<int>(std::string(equip_id).size()));
    try {
        const std::string value = equip_id_value(equip_id);
        const std::string part_number = master_partname;
        const char* assigned = "<DIM_INFO> - part attr assigned - title '%s', val '%s'\n";
        const Part_Attr_Row rows[] = {
            {NX_TITLE_EQUIP_ID, &value,
             "<DIM_INFO> - EQUIP_ID part attr assigned - title '%s', val '%s'\n", false},
            {NX_TITLE_DB_PART_NAME, &value, assigned, true},
            {NX_TITLE_DB_PART_NUMBER, &part_number, assigned, true},
        };
        int status = 0;
        for (const Part_Attr_Row& row : rows) {
            status = assign_row(master, row);
            if (status == 0) attrs->insert(attrs->begin(), {row.title, *row.value});
        }
        status = assign_row(master, {NX_TITLE_DOC_NUMBER, &part_number, assigned, true});
        if (status == 0) take_doc_number(attrs, part_number);
        return status;
    } catch (const std::bad_alloc&) {
        print_error_message("<Error> - malloc failure storing part attrs\n");
        return -1;
    }
}

int set_part_attrs(tag_t part, const Part_Attr_List& attrs, int mode)
{
    if (debug_on())
        print_debug_message("<DIM_INFO> - 'set_part_attrs' for part tag %d\n",
                            static_cast<int>(part));
    if (mode != NX_PART_ATTRS_ALL) return -1;
    int status = 0;
    for (const Part_Attr_Node& n : attrs) {
        status = assign_string_attr_ug(part, n.title.c_str(), n.value);
        if (status == 0 && debug_on())
            print_debug_message("<DIM_INFO> - dwg part attr assigned - title '%s', val '%s'\n",
                                n.title.c_str(), n.value.c_str());
    }
    return status;
}
