/*
 * Turns command-line words, and one environment variable, into the settings the NX writer reads.
 * The third-pass entry point wraps the caller's word list and cursor in a small struct and hands
 * it to groups of tests in a fixed order. Each test compares the current word with its keywords,
 * stores into the shared settings object and, where it takes a value, moves the cursor onto that
 * value. A missing required value prints a message and marks the read or write status of the run
 * as failed, and parsing goes on. Resetting belongs before the other calls, since it discards
 * whatever they stored.
 */
#include "nx/write/settings/nx_write_settings.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/messages.h"
#include "runtime/settings.h"

Nx_Write_Settings nx_write_settings;

namespace {

// Bound once to the global object; the reset assigns into that object instead of replacing it, so
// this reference stays valid.
Nx_Write_Settings& s = nx_write_settings;

// A shorter word stops at its terminator, which differs from the keyword's next character, so
// nothing is read past its end. The final test rejects longer words: "seeds" does not match
// "seed".
bool same_ignoring_case(const char* word, const char* text)
{
    for (; *text; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*word)) !=
            std::tolower(static_cast<unsigned char>(*text)))
            return false;
    return *word == '\0';
}

// The words of one test and the cursor it moves.
struct Pass {
    int count;
    char** words;
    // Points at the caller's own index, so a value taken here is also skipped for the caller. The
    // index must not be negative, because only the upper bound is checked.
    int* position;

    const char* word() const
    {
        return *position < count && words[*position] != nullptr ? words[*position] : nullptr;
    }
    // Null when the current word is the last one, which the callers treat as a missing value.
    const char* next() const { return *position + 1 < count ? words[*position + 1] : nullptr; }
    bool is(std::initializer_list<const char*> names) const
    {
        const char* w = word();
        if (w == nullptr) return false;
        for (const char* n : names)
            if (same_ignoring_case(w, n)) return true;
        return false;
    }
    void take() { ++*position; }
};

// Text that does not start with a number gives 0, and trailing text is ignored: "0.5mm" gives 0.5.
double lenient_real(const char* word)
{
    return word != nullptr ? std::strtod(word, nullptr) : 0.0;
}

// A positive number after the keyword is taken into the target.
void take_positive(Pass& p, double* target)
{
    const double v = lenient_real(p.next());
    // The cursor stays put when the next word is no positive number, so that word can still be
    // read as an option. "heal_nx 0.02" takes 0.02, while "heal_nx write_pmi" keeps the old
    // tolerance and leaves "write_pmi" for its own turn. The negated comparison also turns away
    // NaN.
    if (p.next() == nullptr || !(v > 0.0)) return;
    *target = v;
    p.take();
}

// The next word as a name; the message and a status without one.
void take_name(Pass& p, std::string* target, const char* missing, int* status)
{
    // Without a next word the target keeps its earlier value and the cursor does not move.
    if (p.next() == nullptr) {
        print_screen_message("%s", missing);
        *status = RUN_STATUS_FAILED;
        return;
    }
    *target = p.next();
    p.take();
}

void on_off(Pass& p, std::initializer_list<const char*> on, std::initializer_list<const char*> off,
            int* target, int on_value = 1)
{
    if (p.is(on))
        *target = on_value;
    else if (p.is(off))
        *target = 0;
}

void diagnostics_and_views(Pass& p)
{
    if (p.is({"poly_diags", "poly_diags_on"})) s.poly_diags = NX_POLY_DIAGS_ON;
    if (p.is({"dim_diags", "dim_diags_on"})) s.dim_diags = NX_DIM_DIAGS_ON;
    if (p.is({"all_views", "all_views_on"})) s.skip_empty_views = 0;
    if (p.is({"leaf_geom", "leaf_geom_on"})) s.leaf_geom = 1;
    on_off(p, {"assy_close", "assy_close_on"}, {"no_assy_close", "assy_close_off"}, &s.assy_close);
    if (p.is({"write_attrs", "write_attrs_on"})) s.write_attrs = NX_WRITE_ATTRS_ON;
    if (p.is({"write_attrs_all", "write_attrs_all_on"})) s.write_attrs = NX_WRITE_ATTRS_ALL;
    if (p.is({"no_write_attrs", "write_attrs_off"})) s.write_attrs = NX_WRITE_ATTRS_NONE;
}

void planes_fonts_and_seeds(Pass& p)
{
    if (p.is({"plane_create", "plane_create_on", "ug_plane_create", "ug_plane_create_on",
              "nx_plane_create", "nx_plane_create_on"})) {
        s.plane_create = 1;
        take_positive(p, &s.plane_create_tolerance);
    } else if (p.is({"no_plane_create", "plane_create_off", "no_ug_plane_create",
                     "ug_plane_create_off", "no_nx_plane_create", "nx_plane_create_off"})) {
        s.plane_create = 0;
    }
    if (p.is({"tfont_file", "tfont_file_on"})) {
        // The mode has to be set before the name is taken, because taking it moves the cursor and
        // next() would then look one word too far. With no file given the mode stays as it was.
        if (p.next() != nullptr) s.tfont_mode = NX_TFONT_KEYWORD;
        take_name(p, &s.tfont_file,
                  "Error - Text font mapping option specified but no file supplied\n",
                  &run_status.read_status);
    }
    if (p.is({"feat_diags", "feat_diags_on"})) s.feat_diags = 1;
    if (p.is({"no_convert_untils", "convert_untils_off"})) s.convert_untils = 0;
    // The else keeps the name just taken for the seed part from being tested as the seed assembly
    // keyword.
    if (p.is({"seed", "seed_on", "seed_part", "seed_part_on"}))
        take_name(p, &s.seed_part, "Error - Seed part file option specified but no file supplied\n",
                  &run_status.write_status);
    else if (p.is({"seed_assy", "seed_assy_on"}))
        take_name(p, &s.seed_assy,
                  "Error - Seed assembly file option specified but no file supplied\n",
                  &run_status.write_status);
}

// A longer name is reported and taken, never kept.
void reference_set(Pass& p)
{
    if (!p.is({"assy_ref_set", "assy_ref_set_on"})) return;
    const char* v = p.next();
    if (v == nullptr) {
        print_screen_message(
            "Error - Assembly reference set option specified but no ref set supplied\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    // A name of 30 characters is kept and one of 31 is not; the long name leaves the run status
    // alone, unlike a missing one.
    if (std::strlen(v) > NX_ASSY_REF_SET_MAX)
        print_screen_message("Error - Assembly reference set name more than 30 characters\n");
    else
        s.assy_ref_set = v;
    // Taken in both cases, so that a rejected name is not left behind as the next option.
    p.take();
}

void cmm_reports(Pass& p)
{
    const char* w = p.word();
    // Matches only all-lower or all-upper spelling, unlike the tests that go through is().
    if (w != nullptr && (std::strcmp(w, "cmm_xml_reportbasename") == 0 ||
                         std::strcmp(w, "CMM_XML_REPORTBASENAME") == 0))
        take_name(p, &s.cmm_report_base_name,
                  "Error - 'cmm_xml_reportbasename' option specified but no filename supplied\n",
                  &run_status.read_status);
    // Fetched again because taking the base name may have moved the cursor.
    w = p.word();
    if (w == nullptr || (std::strcmp(w, "cmm_port_id") != 0 && std::strcmp(w, "CMM_PORT_ID") != 0))
        return;
    if (p.next() == nullptr) {
        print_screen_message("Error - 'cmm_port_id' option specified but no id supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    // Text without leading digits gives 0, the same as the default id.
    s.cmm_port_id = static_cast<int>(std::strtol(p.next(), nullptr, 10));
    p.take();
}

void bodies_and_names(Pass& p)
{
    if (p.is({"heal_ug", "heal_ug_on", "heal_nx", "heal_nx_on"})) {
        s.heal_nx = 1;
        take_positive(p, &s.heal_nx_tolerance);
    } else if (p.is({"no_heal_ug", "heal_ug_off", "no_heal_nx", "heal_nx_off"})) {
        // Only the switch changes; a tolerance taken earlier stays stored.
        s.heal_nx = 0;
    }
    on_off(p, {"keep_all_bodies", "keep_all_bodies_on"},
           {"no_keep_all_bodies", "keep_all_bodies_off"}, &s.keep_all_bodies);
    on_off(p, {"set_instance_colours", "set_instance_colours_on"},
           {"no_set_instance_colours", "set_instance_colours_off"}, &s.set_instance_colours);
    on_off(p, {"write_pmi", "write_pmi_on"}, {"no_write_pmi", "write_pmi_off"}, &s.write_pmi);
    on_off(p, {"write_names", "write_names_on"}, {"no_write_names", "write_names_off"},
           &s.write_names);
    on_off(p, {"keep_detail_name", "keep_detail_name_on"},
           {"no_keep_detail_name", "keep_detail_name_off"}, &s.keep_detail_name);
}

void parts_and_saves(Pass& p)
{
    // The value is optional here: without one the keyword has no effect and no status is set.
    if (p.is({"cad_prop_map_file"}) && p.next() != nullptr) {
        s.cad_prop_map_file = p.next();
        p.take();
    }
    if (p.is({"create_empty_part"})) s.create_empty_part = 1;
    if (p.is({"no_append_scale", "no_append_unit"})) s.no_append_scale = 1;
    if (p.is({"nx_extra_save"})) s.nx_extra_save = 1;
    on_off(p, {"print_solid_summary"}, {"print_solid_summary_off"}, &s.print_solid_summary);
}

} // namespace

void reset_nx_write_settings()
{
    nx_write_settings = Nx_Write_Settings{};
}

void apply_nx_write_environment()
{
    const char* file = std::getenv("KW_TFONT_FILE");
    if (file == nullptr) return;
    // Replaces both the mode and the file, as the tfont_file keyword does, so whichever of the two
    // is applied later wins.
    s.tfont_mode = NX_TFONT_ENVIRONMENT;
    s.tfont_file = file;
}

int apply_nx_write_third_pass(int word_count, char** words, int* position)
{
    Pass p{word_count, words, position};
    diagnostics_and_views(p);
    planes_fonts_and_seeds(p);
    reference_set(p);
    cmm_reports(p);
    bodies_and_names(p);
    parts_and_saves(p);
    // Runs last and looks at the word where the cursor now stands, which is the value if an
    // earlier test took one.
    if (!p.is({"create_composite_curve_from_group"})) return 0;
    s.composite_curves_from_groups = 1;
    return 1;
}
