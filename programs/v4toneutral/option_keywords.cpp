/*
 * Holds the first stage of the option parser: the rows whose settings the CATIA V4 reader keeps,
 * tried before the tables both programs share. A matching row either writes the driver settings
 * directly or passes the word to the reader's solid or drafting keyword function. Values are taken
 * by moving the shared cursor, which decides the word that stage two is offered.
 */
#include "programs/v4toneutral/option_keywords.h"

#include <iterator>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "programs/common/shared_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

Catia4_Driver_Settings& d = catia4_driver_settings;

// The selection rows: the reader takes the component.
void apply_component(Option_Cursor& c, int mode, const char* missing)
{
    const char* v = c.next();
    if (v == nullptr) {
        // With no word after the keyword, the mode and name keep what they had.
        print_screen_message("%s\n", missing);
        return;
    }
    // The four selection keywords share one mode and one name, so the last wins: "component A
    // subassy B" leaves B with COMPONENT_SUBASSY.
    d.component_mode = mode;
    d.component_name = v;
    c.take();
}

// Adapters with the handler's signature, so that one function can serve several rows.
constexpr auto solids = subsystem_keyword<apply_catia4_solid_keyword>;
constexpr auto drafting = subsystem_keyword<apply_catia4_drafting_keyword>;

void set_entity_messages(int on)
{
    // Set to 1 by both keywords; the on or off goes to the two channels, which change together.
    d.entity_messages = 1;
    progress_log.read_ents_on = progress_log.write_ents_on = on;
}

// Keywords of the first stage whose settings the CATIA V4 reader keeps.
const Keyword_Rule reader_home_rules[] = {
    {CASE2, "component",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_ONLY,
                         "COMPONENT command line argument specified with no name - ignored");
     }},
    {CASE2, "components",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_EXPLODED,
                         "COMPONENTS command line argument specified with no name - ignored");
     }},
    {CASE2, "subassy",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_SUBASSY,
                         "SUBASSY command line argument specified with no name - ignored");
     }},
    {CASE2, "entity_list",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_LIST,
                         "ENTITY_LIST command line argument specified with no name - ignored");
     }},
    {CASE2, "mprops", solids},
    {CASE2, "mprops_off", solids},
    {CASE2, "smart", [](Option_Cursor&) { d.smart = 1; }},
    {CASE2, "smart_sketch", [](Option_Cursor& c) { c.shared->smart_sketch = d.smart = 1; }},
    {CASE2, "pt_assoc", drafting},
    {CASE2, "no_pt_assoc", drafting},
    {CASE2, "draft", [](Option_Cursor&) { d.drafting_level = 2; }},
    {CASE2, "struct_read", [](Option_Cursor&) { d.struct_read = 1; }},
    {CASE2, "ent_messages", [](Option_Cursor&) { set_entity_messages(1); }},
    {CASE2, "no_ent_messages", [](Option_Cursor&) { set_entity_messages(0); }},
    {CASE2, "csg_brep", [](Option_Cursor&) { d.csg_brep = 1; }},
    {CASE2, "face_feat_attr", solids},
    {CASE2, "validate", drafting},
};

} // namespace

Keyword_Table_View stage_one_keyword_table(int n)
{
    if (n == 0) return {"reader settings", reader_home_rules, std::size(reader_home_rules)};
    // Table 0 is the reader's, so table 1 here is shared table 0.
    return shared_keyword_table(n - 1);
}

int apply_stage_one_keyword(Option_Cursor& c)
{
    // The shared tables are tried only when no reader row matched.
    return apply_keyword_rules(reader_home_rules, c) || apply_shared_keyword(c);
}
