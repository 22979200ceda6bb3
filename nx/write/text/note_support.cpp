/*
 * Switches NX's work coordinate system to a text's plane and back, and gives notes their names. A
 * guard holds one temporary coordinate system at a time together with the WCS it replaced;
 * entering again first leaves the old plane. Failures inside these steps are printed and set the
 * run's write status.
 */
#include "nx/write/text/note_support.h"

#include <cstring>
#include <string>

#include "nx/write/entities/wireframe.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

void report_wcs_failure(const char* format, int status)
{
    print_error_message(format, status, nx_fail_text_or_unknown(status).c_str());
    fail_write();
}

// The coordinate system and its matrix (an object of its own: every text would leave one).
bool delete_csys(tag_t csys, const char* message)
{
    tag_t matrix = NULL_TAG;
    // The matrix has to be asked for while the coordinate system still exists; if NX does not give
    // it, only the system is deleted and that is not an error.
    if (UF_CSYS_ask_matrix_of_object(csys, &matrix) != 0) matrix = NULL_TAG;
    int status = UF_OBJ_delete_object(csys);
    if (status == 0 && matrix != NULL_TAG) status = UF_OBJ_delete_object(matrix);
    if (status == 0) return true;
    print_error_message(message, status, csys);
    fail_write();
    return false;
}

} // namespace

int Text_Wcs::enter(const Mat3& orient)
{
    if (leave() != 0) return -1;
    const double origin[3] = {0, 0, 0};
    tag_t csys = NULL_TAG;
    if (create_csys_ug(origin, orient, &csys) != 0) return -1;
    tag_t saved = NULL_TAG;
    int status = UF_CSYS_ask_wcs(&saved);
    if (status != 0) {
        report_wcs_failure("Error %d asking WCS - %s \n", status);
        delete_csys(csys, delete_message_);
        return -1;
    }
    status = UF_CSYS_set_wcs(csys);
    if (status != 0) {
        report_wcs_failure("Error %d setting WCS - %s \n", status);
        delete_csys(csys, delete_message_);
        return -1;
    }
    // Stored only once the WCS is switched, so after a failed enter() the destructor has nothing
    // to undo.
    csys_ = csys;
    saved_ = saved;
    entered_ = true;
    return 0;
}

int Text_Wcs::leave()
{
    if (!entered_) return 0;
    // Cleared before the restore, so a failed leave() is not tried again by the destructor.
    entered_ = false;
    const int status = UF_CSYS_set_wcs(saved_);
    if (status != 0) {
        // Still the WCS: deleting it would leave the part without one.
        report_wcs_failure("Error %d setting WCS - %s \n", status);
        return -1;
    }
    return delete_csys(csys_, delete_message_) ? 0 : -1;
}

void name_note_ug(tag_t note, const char* base_name, int number)
{
    if (base_name == nullptr || base_name[0] == '\0') {
        set_ent_name_ug(note);
        return;
    }
    const std::string suffix = "#" + std::to_string(number);
    std::string name = base_name;
    // A long tag gives up its end, never the suffix that tells the notes apart.
    const size_t keep = NOTE_NAME_MAX - suffix.size();
    // Suffix "#12" leaves 125 characters: a base name of 130 is cut to 125 and the whole is 128.
    if (name.size() > keep) name.resize(keep);
    name += suffix;
    if (UF_OBJ_set_name(note, name.c_str()) != 0) set_ent_name_ug(note);
}
