/*
 * Builds the command lines of the solid and JT converters, logs them and runs them. For a solid
 * the program and its files come first, then option words chosen from the global settings, with
 * the id range and the version between them. A word that takes a value is followed by it as a
 * separate element, so the order of the push_back calls matters. The finished vector serves both
 * log_converter_command and run_argument_vector, and is_start_failure sorts the code that a run
 * gives back.
 */
#include "nx/write/bodies/converter/converter_arguments.h"

#include <cstdio>

#include "geometry/face_prep/facet_settings.h"
#include "nx/write/bodies/converter/converter_location.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/windows/process.h"
#include "runtime/messages.h"
#include "runtime/processes.h"

namespace {

// The values the settings keep when not given, against which the words are chosen.
constexpr int SETTING_ON = 1;
constexpr int SETTING_OFF = 0;
// Compared exactly, so another value, 0 or a different negative one included, is passed on as a
// distance.
constexpr double CSG_SHIFT_NOT_GIVEN = -1.0;

// Six decimals and no exponent: 0.01 becomes "0.010000". snprintf keeps the text within the 64
// bytes.
std::string real_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string integer_text(int value)
{
    return std::to_string(value);
}

// Up to the gco ids of a solid of the shared file.
void add_preparation_words(Argument_Vector& a)
{
    const Nx_Write_Settings& s = nx_write_settings;
    // One of the two words is passed in either state, unlike filefail below, which is simply left
    // out when off.
    a.push_back(nocheck != SETTING_OFF ? "nocheck" : "check");
    if (s.filefail != SETTING_OFF) a.push_back("filefail");
    if (s.csg_prep == SETTING_ON) {
        a.push_back("csg_prep");
        a.push_back(real_text(s.csg_prep_tolerance));
    }
    if (s.csg_shift_distance != CSG_SHIFT_NOT_GIVEN) {
        a.push_back("csg_shift");
        a.push_back(real_text(s.csg_shift_distance));
    }
    if (heal == SETTING_ON) {
        a.push_back("heal");
        // A negative tolerance is left out, and heal then stands without a number.
        if (heal_tolerance >= 0) a.push_back(real_text(heal_tolerance));
    }
    if (pstolmodel == SETTING_OFF) {
        a.push_back("nopstolmodel");
    } else {
        a.push_back("pstolmodel");
        a.push_back(integer_text(pstolmodel));
    }
    if (split_brep == SETTING_ON) a.push_back("split_brep");
    a.push_back(brep_prep != PS_BREP_PREP_ON ? "no_brep_prep" : "brep_prep");
    if (create_osol_topol == SETTING_ON) a.push_back("create_osol_topol");
    // 0 gives the negative word, 1 gives no word, and a larger number is passed along: 5 becomes
    // sew_increm followed by 5.
    if (sew_increm == SETTING_OFF) {
        a.push_back("no_sew_increm");
    } else if (sew_increm > SETTING_ON) {
        a.push_back("sew_increm");
        a.push_back(integer_text(sew_increm));
    }
    if (csgfix != SETTING_OFF) a.push_back("csgfix");
}

void add_sewing_words(Argument_Vector& a)
{
    // 0 gives nosew and 1 adds nothing. Another value adds pssew, followed by its tolerance unless
    // that is negative.
    if (pssew == SETTING_OFF) {
        a.push_back("nosew");
    } else if (pssew != SETTING_ON) {
        a.push_back("pssew");
        if (pssew_tolerance >= 0) a.push_back(real_text(pssew_tolerance));
    }
    if (pssimp != SETTING_OFF) a.push_back("pssimp");
    if (pstrim != SETTING_OFF) a.push_back("pstrim");
    if (mergen != SETTING_ON) a.push_back("nomergen");
}

void add_body_words(Argument_Vector& a)
{
    const Nx_Write_Settings& s = nx_write_settings;
    if (s.non_assoc == NX_ASSOC) a.push_back("assoc");
    if (mprops > 0) a.push_back("mprops");
    if (s.create_wire == NX_CREATE_WIRE_ON) a.push_back("create_wire");
    if (s.fsol_fix == SETTING_OFF) a.push_back("no_fsol_fix");
    if (ps_fix_small == SETTING_ON) a.push_back("ps_fix_small");
    if (ps_fix_osol == SETTING_ON) a.push_back("ps_fix_osol");
    a.push_back(fix_degen == SETTING_ON ? "fix_degen" : "no_fix_degen");
    if (face_edge_tol > 0) {
        a.push_back("face_edge_tol");
        a.push_back(real_text(face_edge_tol));
    } else {
        a.push_back("no_face_edge_tol");
    }
    if (progress_log.xml_mode != 0) a.push_back("progress_xml");
    a.push_back(fix_pdegen == SETTING_ON ? "fix_pdegen" : "no_fix_pdegen");
}

} // namespace

// The quote marks become part of the argument itself, with the text placed between them unchanged.
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

Argument_Vector solid_converter_arguments(const Solid_Converter_Call& call)
{
    Argument_Vector a = {quoted(call.program), quoted(call.neutral_file), quoted(call.base),
                         "progress_file", quoted(call.progress_file)};
    add_preparation_words(a);
    // Both ends of the range are the same id, so it covers one solid: id 42 gives from 42 to 42. A
    // B-rep call carries no range.
    if (!call.brep) {
        a.push_back("from");
        a.push_back(integer_text(call.id));
        a.push_back("to");
        a.push_back(integer_text(call.id));
    }
    a.push_back("psver");
    a.push_back(integer_text(HEXMEND_VERSION));
    add_sewing_words(a);
    add_body_words(a);
    return a;
}

Argument_Vector jt_converter_arguments(const Jt_Converter_Call& call)
{
    Argument_Vector a = {quoted(call.script),
                         quoted(call.neutral_file),
                         "-o",
                         quoted(call.jt_file),
                         "-z",
                         quoted(call.config),
                         "progress_file",
                         quoted(call.progress_file),
                         "tess_output",
                         "quiet"};
    // A negative tolerance adds no words, while 0 is passed as a value.
    if (surf_facet_tol >= 0) {
        a.push_back("sol_tol");
        a.push_back(real_text(surf_facet_tol));
    }
    if (progress_log.debug_on != 0) a.push_back("debug");
    return a;
}

void log_converter_command(const char* title, const Argument_Vector& arguments)
{
    print_info_message("%s", title);
    for (const std::string& a : arguments) print_message_continuation(" %s", a.c_str());
    print_message_continuation("\n");
}

int run_argument_vector(const Argument_Vector& arguments)
{
    // These pointers borrow from the strings in arguments, which must stay alive and unchanged
    // until run_process returns.
    std::vector<const char*> vector;
    vector.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) vector.push_back(a.c_str());
    // The null pointer marks the end of the list, as run_process is given no count; the reserve
    // above leaves room for it.
    vector.push_back(nullptr);
    return run_process(vector.data());
}

// True for just the two platform codes for a program that was not found or could not be run.
// Another code, 0 included, gives false.
bool is_start_failure(int code)
{
    return code == PLATFORM_STATUS_NOT_FOUND || code == PLATFORM_STATUS_NOT_RUNNABLE;
}
