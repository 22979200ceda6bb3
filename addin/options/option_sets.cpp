/*
 * Turns an argument list into the global settings of one export. The CADDS, CATIA V5 and 3D PDF
 * entries share parse_option_set, which resets the settings, applies the environment and the set's
 * defaults and then runs the words, so a later step can override an earlier one. The neutral entry
 * has its own path: it puts the words of an options file before the caller's and tests more groups
 * on each turn. Both loops move one cursor over the words, and an action that takes values moves
 * it further within the same turn.
 */
#include "addin/options/option_sets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "addin/config/cfile_options.h"
#include "addin/options/addin_keywords.h"
#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/reports/entity_colour.h"

namespace {

// Every setting the sets touch, at its shared default.
void reset_option_settings(Mask_Path_Buffer& mask)
{
    mask[0] = '\0';
    reset_run_settings();
    entity_colour_request = Entity_Colour_Request{};
    reset_addin_options();
}

// One turn: groups 1 to 4 test the word at the position in turn, the set's own
// rows closing group 4; then the position advances.
void set_turn(Addin_Option_Cursor& c, const Keyword_Group* const* own, int own_count)
{
    // An action that takes a value leaves the cursor on it, so the groups after it test that word
    // and not the keyword.
    apply_keyword_group(addin_group1, c);
    const Keyword_Group* const group2[] = {&progress_switch_group, &addin_group2};
    apply_first_group(c, group2, 2);
    apply_keyword_group(addin_group3, c);
    // Slot 0 is the shared group and at most two own groups follow; with one own group the count
    // passed is 2 and the null third slot is not reached.
    const Keyword_Group* group4[3] = {&addin_group4, nullptr, nullptr};
    for (int k = 0; k < own_count && k < 2; ++k) group4[k + 1] = own[k];
    apply_first_group(c, group4, 1 + (own_count < 2 ? own_count : 2));
    // Also steps over a word that no group matched, without a message.
    c.take();
}

struct Option_Set {
    const char* usage;
    void (*defaults)();
    const Keyword_Group* own[2];
    int own_count;
};

int parse_option_set(const Option_Set& set, int argc, char** argv, Mask_Path_Buffer& mask)
{
    if (argc < 3 || argv == nullptr) {
        std::fputs(set.usage, stdout);
        return 1;
    }
    reset_option_settings(mask);
    // Between the reset and the words, so that an option word can still override what the
    // environment set.
    apply_settings_table_environments();
    if (set.defaults != nullptr) set.defaults();
    // Starts at word 3: words 1 and 2 are the part and the output, and these sets do not test them
    // as keywords.
    Addin_Option_Cursor c{argc, argv, 3, &mask, argv[1]};
    while (c.position < c.count) set_turn(c, set.own, set.own_count);
    return 0;
}

void cadds_defaults()
{
    addin_options.assembly.concat_assy = 1;
}

// A 3D PDF export reads PMI as rendered, strokes and pre-processes it, and
// reads attributes, 3D views and occurrences unless the words say otherwise.
void pdf3d_defaults()
{
    Addin_View_Options& view = addin_options.view;
    view.assoc = ASSOC_DIMENSIONS_ON;
    pmi_stroke_settings.stroke = pmi_stroke_settings.preprocess = 1;
    view.read_pmi = PMI_READ_RENDERED;
    view.pmi_assoc = PMI_ASSOC_NEW;
    view.orient_pmi_in_view = view.ignore_std_views = view.read_views = 1;
    view.create_datum_plane_border = view.keep_trim_bodies = view.trim_section_bodies = 1;
    view.pmi_pcurves = 1;
    addin_options.body.read_attrs = 1;
    addin_options.assembly.ref_set_part_name = 0;
    addin_options.assembly.unique_occ = 1;
}

// ---- the neutral set's combined word list

struct File_Words {
    // The struct owns the list and frees it on destruction. The combined vector in
    // parse_nx_to_gco_options copies the pointers and not the texts, so this object has to outlive
    // the keyword loop.
    int count = 0;
    char** words = nullptr;
    ~File_Words() { free_argument_list(count, words); }
    void replace(int n, char** list)
    {
        free_argument_list(count, words);
        count = n;
        words = list;
    }
};

// The words of a kw_cfile named after the keyword on the command line.
void command_line_cfile(int argc, char** argv, File_Words& file)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr ||
            (std::strcmp(argv[i], "KW_CFILE") != 0 && std::strcmp(argv[i], "kw_cfile") != 0))
            continue;
        // A keyword that is the last word gives a null name, printed as an empty one if the read
        // fails.
        const char* name = i + 1 < argc ? argv[i + 1] : nullptr;
        int n = 0;
        char** list = nullptr;
        if (read_cfile_options(name, NEUTRAL_CFILE_CODE, argc, &n, &list) != CFILE_READ_OK)
            print_screen_message("Error: processing config file %s\n", name ? name : "");
        else
            file.replace(n, list);
        // The first kw_cfile is the one that counts, whether or not its file could be read.
        return;
    }
}

// The file KW_CFILE names replaces the command line's in every case: when it
// cannot be read, or resolves to no file, only the caller's own words count.
void environment_cfile(int argc, File_Words& file)
{
    const char* value = std::getenv("KW_CFILE");
    if (value == nullptr) return;
    int n = 0;
    char** list = nullptr;
    if (read_cfile_options(value, NEUTRAL_CFILE_CODE, argc, &n, &list) != CFILE_READ_OK) {
        print_screen_message("Error: processing CFILE %s\n", value);
        file.replace(0, nullptr);
        return;
    }
    file.replace(n, list);
}

// One turn of the neutral set: groups 1 to 4, then the neutral-file words
// (groups 5 and 6) and the progress switches again (group 7).
void neutral_turn(Addin_Option_Cursor& c)
{
    static const Keyword_Group* const after_group4[] = {&neutral_form_group, &neutral_facet_group,
                                                        &progress_switch_group};
    apply_keyword_group(addin_group1, c);
    const Keyword_Group* const group2[] = {&progress_switch_group, &addin_group2};
    apply_first_group(c, group2, 2);
    apply_keyword_group(addin_group3, c);
    apply_keyword_group(addin_group4, c);
    // Each of these groups is tested, unlike in set_turn, where one match ends group 4; a word can
    // therefore act in more than one.
    for (const Keyword_Group* g : after_group4) apply_keyword_group(*g, c);
    c.take();
}

void neutral_words(int count, char** words, Mask_Path_Buffer& mask, const char* part_name)
{
    // Starts at word 0, so part and output names that are in the list are tested as keywords like
    // the rest.
    Addin_Option_Cursor c{count, words, 0, &mask, part_name};
    while (c.position < c.count) neutral_turn(c);
}

constexpr const char* SCRIPT_BATCH_EXTENSION = ".bat";
constexpr const char* SCRIPT_COMMAND_EXTENSION = ".cmd";

bool ends_with(const std::string& text, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// With assy_script the add-in writes a Windows batch file where its output would go.
void name_assy_script_file(const char* output)
{
    Addin_Assembly_Options& assy = addin_options.assembly;
    if (assy.assy_script == 0 || output == nullptr) return;
    assy.as_script_file = output;
    // The comparison is case-sensitive: "a.cmd" is kept, "a" becomes "a.bat" and "a.BAT" becomes
    // "a.BAT.bat".
    if (!ends_with(assy.as_script_file, SCRIPT_COMMAND_EXTENSION) &&
        !ends_with(assy.as_script_file, SCRIPT_BATCH_EXTENSION))
        assy.as_script_file += SCRIPT_BATCH_EXTENSION;
    assy.as_script_form = ASSY_SCRIPT_BATCH_FORM;
}

} // namespace

int parse_nx_to_cadds_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path)
{
    static const Option_Set cadds = {
        "  Usage - hosttocadds UG-FILE 4x-partname \n", cadds_defaults, {&cadds_group, nullptr}, 1};
    return parse_option_set(cadds, argc, argv, mask_file_path);
}

int parse_nx_to_catia5_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path)
{
    static const Option_Set catia5 = {"  Usage - hosttov5 UG-FILE CATIA5-FILE\n",
                                      nullptr,
                                      {&neutral_form_group, &neutral_facet_group},
                                      2};
    return parse_option_set(catia5, argc, argv, mask_file_path);
}

int parse_nx_to_3dpdf_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path)
{
    static const Option_Set pdf3d = {
        "  Usage - hosttopdf NX-FILE 3dpdf_file_name [publish <MODE>] \n",
        pdf3d_defaults,
        {&pdf3d_group, nullptr},
        1};
    return parse_option_set(pdf3d, argc, argv, mask_file_path);
}

int parse_nx_to_gco_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path)
{
    // The reset comes before the word count check, so a call refused with 10 has already cleared
    // the settings and the mask name.
    reset_option_settings(mask_file_path);
    apply_settings_environment(); // before the usage: KW_SCREEN_PRINT can silence it
    if (argc < 3 || argv == nullptr) {
        print_screen_message("  Usage - hosttoneutral UG-FILE ZID-FILE\n");
        return 10;
    }
    File_Words file;
    command_line_cfile(argc, argv, file);
    environment_cfile(argc, file);
    std::vector<char*> combined;
    try {
        // File words go first: when the file and the caller set the same option, the caller's word
        // runs later and wins. Without a file this copies an empty range.
        combined.assign(file.words, file.words + file.count);
        combined.insert(combined.end(), argv + 1, argv + argc);
    } catch (const std::bad_alloc&) {
        print_screen_message("Memory allocation error\n");
        return -1;
    }
    // The part name is passed on its own, since its index in the combined list depends on the
    // number of file words.
    neutral_words(static_cast<int>(combined.size()), combined.data(), mask_file_path, argv[1]);
    // After the loop, because the words decide whether assy_script is on.
    name_assy_script_file(argv[2]);
    return 0;
}

void parse_nx_to_gco_option_words(int count, char** words, Mask_Path_Buffer& mask_file_path)
{
    // Resets nothing, so the words add to the settings already in force.
    neutral_words(count, words, mask_file_path, count > 1 ? words[1] : nullptr);
}
