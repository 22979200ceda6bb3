/*
 * Writes a session construction file: fixed header text, a model block for the top-level model,
 * blocks for the placed details and a fixed trailer. One Session_Run is handed down through the
 * steps and carries the open file, the block counter and the chain of open details. Each top-level
 * ditto goes to add_detail_to_session, which recurses through place_members with a composed
 * placement and a multiplied scale. Nested details are handled before the block of the detail
 * holding them. The detail models must already be on disk, because a detail without its file is
 * left out.
 */
#include "catia4/write/driver/session_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "catia4/write/driver/assembly_output.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/driver/session_companions.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/copy/details.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/settings.h"

namespace {

// One line of the construction file's fixed text: the create form, and the update form where
// the two differ (null: the same).
struct Session_Line {
    const char* text;
    // Replaces text in the update form only. Null means both forms share the line, so an edit to
    // text alone then changes both.
    const char* update_text;
};

// clang-format off
constexpr Session_Line SESSION_HEADER[] = {
    {"* SESSION CONSTRUCTION FILE", nullptr},
    {"*-----------------------------------------------------------------------", nullptr},
    {"*", nullptr},
    {"* Notes:", nullptr},
    {"* To use this IUA procedure to generate a session you must", nullptr},
    {"*", nullptr},
    {"* o   Move the following files to your IUA directory.", nullptr},
    {"*     (normally /home/catadm/code/iua)", nullptr},
    {"*     SOLIDE.iuaproc KWCOUT.iuapanel KWCSAD.iuaproc UPDATE.iuaproc", nullptr},
    {"* o   Move this file to your IUA directory.", nullptr},
    {"*     (normally /home/catadm/code/iua)", nullptr},
    {"*", nullptr},
    {"* o   Move all model files created to a known CATIA DSNAME", nullptr},
    {"*     directory. These are defined in USRENV.dcls file", nullptr},
    {"*     which should be in pointed to by the system variable", nullptr},
    {"*     CATMSTR and normally exists in your home directory.", nullptr},
    {"*", nullptr},
    {"* o   Start CATIA", nullptr},
    {"*", nullptr},
    {"* o   Select the IUA palette", nullptr},
    {"*", nullptr},
    {"* o   Ensure the directory contain this IUA procedure and panels is", nullptr},
    {"*     selected", nullptr},
    {"*", nullptr},
    {"* o   Select the IUA palette option Execute", nullptr},
    {"*", nullptr},
    {"* o   Type in this file name (Max 8 characters)", nullptr},
    {"*", nullptr},
    {"* o   Enter the DSNAME containing the model files", nullptr},
    {"*", nullptr},
    {"* o   Select if you wish to create solides from volumes",
     "* o   Select if you wish to update the created soliides"},
    {"*", nullptr},
    {"* o   A report is save in the information dialog", nullptr},
    {"*", nullptr},
    {"* o   Remember to save the session when commplete", nullptr},
    {"*", nullptr},
    {"* o   If the SESSION MANAGER runs out of space you", nullptr},
    {"*     need to increase the environment setup parameter", nullptr},
    {"*     CATIA.SESSION_MANAGER_KBYTES approx 5KB per model", nullptr},
    {"*", nullptr},
    {"*-----------------------------------------------------------------------", nullptr},
    {" INTERNAL", nullptr},
    {"*-----------------------------------------------------------------------", nullptr},
    {"", nullptr},
    {" INTEGER SIZE", nullptr},
    {" INTEGER IMODE", nullptr},
    {" INTEGER IER", nullptr},
    {" INTEGER SOLID INIT 0", nullptr},
    {" INTEGER NMODEL INIT 0 FORMAT 6", nullptr},
    {" INTEGER NMODS  INIT 0 FORMAT 6", nullptr},
    {" INTEGER NMODF  INIT 0 FORMAT 6", nullptr},
    {" INTEGER NSOLC  INIT 0 FORMAT 6", nullptr},
    {" INTEGER NSOLF  INIT 0 FORMAT 6", nullptr},
    {" INTEGER JMMDLO", nullptr},
    {" REAL XMAT(12)", nullptr},
    {" CHAR*8  MEMBER INIT 'MODEL'", nullptr},
    {" CHAR*6  VOLUME", nullptr},
    {" CHAR*44 DSNAME", nullptr},
    {" CHAR*8  DDNAME", nullptr},
    {" CHAR*72 TITLE", nullptr},
    {" CHAR*8  TMP2", nullptr},
    {" CHAR*8  SOLACT INIT 'created ' FORMAT 8", " CHAR*8  SOLACT INIT 'updated ' FORMAT 8"},
    {"", nullptr},
    {"*-----------------------------------------------------------------------", nullptr},
    {" EXTERNAL", nullptr},
    {"*-----------------------------------------------------------------------", nullptr},
    {" PROC", nullptr},
    {"*-----------------------------------------------------------------------", nullptr},
    {"", nullptr},
    {" LET TITLE = 'CREATE SOLIDEs YES,NO ?'", " LET TITLE = 'UPDATE SOLIDEs YES,NO ?'"},
    {" MSG TITLE YES,NO", nullptr},
    {"", nullptr},
    {" IF (KODE EQ YES) LET SOLID = 1", " IF (KODE EQ YES) LET SOLID = 2"},
    {"", nullptr},
    {" LET TITLE = 'ENTER DSNAME'", nullptr},
    {" MSG TITLE KEY,DSNAME", nullptr},
    {"", nullptr},
    {" LET TITLE = 'RETRIEVE DDNAME'", nullptr},
    {"", nullptr},
    {" MSG TITLE", nullptr},
    {" LOAD GIFDDN MEMBER, DSNAME, DDNAME, VOLUME, IER", nullptr},
    {"", nullptr},
    {" IF (IER NE 0) BRANCH ERROR", nullptr},
    {"", nullptr},
    {" LET TITLE = 'INITIALISE SESSION'", nullptr},
    {"", nullptr},
    {" MSG TITLE", nullptr},
    {" LOAD GIZINI IER", nullptr},
    {"", nullptr},
    {" IF (IER NE 0) BRANCH ERROR", nullptr},
    {"", nullptr},
};
// The header's BRANCH ERROR lines jump to the label that opens this text, so a file needs both
// parts. The run also reaches the label after its last block, where the test of IER passes over
// the error lines and goes on to the counts panel.
constexpr Session_Line SESSION_TRAILER[] = {
    {" LABEL ERROR", nullptr},
    {"", nullptr},
    {" BLOCKIF (IER NE 0) THEN", nullptr},
    {"    LOAD GILERR IER", nullptr},
    {"    BEEP", nullptr},
    {"    LET TITLE(64:72) = 'YES:END'", nullptr},
    {"    MSGDIS TITLE YES", nullptr},
    {" ENDIF", nullptr},
    {"", nullptr},
    {" PANEL KWCOUT NMODEL, NMODS, NMODF, SOLACT, NSOLC, NSOLF", nullptr},
    {"", nullptr},
    {" END", nullptr},
};
// clang-format on

constexpr const char* SESSION_FILE_EXTENSION = ".iuaproc";

// The progress table of the placements.
const char* const TABLE_RULE =
    "--------------------------------------------------------------------------------\n";
// The column widths match the row formats used further down: 5, 6 and 5 characters for the numbers
// and 51 for the name. A change to one of these needs the same change in the others.
const char* const TABLE_HEAD =
    "| Ditto | Detail | Scale | Model name                                          |\n";
const char* const TABLE_ROW_RULE =
    "|-------+--------+-------+-----------------------------------------------------|\n";

// The settings the session file reads, taken once when its write starts.
struct Session_Options {
    bool update_form = false; // solide or solidv: the SOLIDEs are updated, not created
    bool tidy = false;
    bool leaf_nodes = false;
    int max_nerr = 0;
};

// State of one run, shared by pointer through the recursion. The block, the list and the error
// count belong to the caller and are not freed here.
struct Session_Run {
    const char* catia_file_name = nullptr;
    GCO_Block* block = nullptr;
    Detail_File_Entry** list = nullptr;
    // May be null, which switches the error limit off. It is read again before each top-level
    // ditto, so errors counted during the walk can still stop it.
    const int* errors = nullptr;
    Session_Options options;
    // Its file is set only while the construction file is open, but its counter runs on across all
    // blocks, nested ones included.
    Session_Block_Writer writer;
    std::vector<int> placing; // the details being placed, outermost first
};

Session_Options take_session_options()
{
    const Catia_Write_Settings& w = catia_write_settings;
    Session_Options o;
    // Any mode other than off selects the update form, which changes the fixed lines and also
    // which companion is written, UPDATE or SOLIDE.
    o.update_form = w.solid_mode != CATIA_SOLID_MODE_OFF;
    o.tidy = w.tidy;
    o.leaf_nodes = w.leaf_nodes;
    o.max_nerr = w.max_nerr;
    return o;
}

// ---- files

void write_fixed_lines(FILE* file, const Session_Line* lines, size_t count, bool update_form)
{
    for (size_t i = 0; i < count; ++i) {
        const Session_Line& l = lines[i];
        write_text_line(file, update_form && l.update_text != nullptr ? l.update_text : l.text);
    }
}

void report_open_failure(const std::string& shown)
{
    print_error_message("Error: Unable to open IUA session procedure file\n");
    print_error_message("       %s\n", shown.c_str());
}

// The file created afresh as text, announced; null after the open failure's lines (which show
// `shown`).
FILE* open_session_file(const std::string& path, const std::string& shown)
{
    // Mode "w" empties a file already at this path, so nothing of an earlier run remains in it.
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        report_open_failure(shown);
        return nullptr;
    }
    print_info_message("Created Session IUA : %s\n\n", path.c_str());
    return file;
}

// Closes the file; -1 when something written did not reach it (written: the writes so far
// succeeded).
int close_session_file(FILE* file, const std::string& path, bool written = true)
{
    // The error flag has to be read before the close, because the handle cannot be used
    // afterwards.
    const bool write_failed = !written || std::ferror(file) != 0;
    // The close stands first in the condition so that the file is closed even when a write has
    // already failed.
    if (close_text_file(file) == 0 && !write_failed) return 0;
    print_error_message("Error: Writing IUA session procedure file\n");
    print_error_message("       %s\n", path.c_str());
    return -1;
}

// The three companion files in the folder of S. 0; 1 when one could not be opened or written.
int write_companions(const std::string& folder, const std::string& base, bool update_form)
{
    const Session_Companion order[] = {Session_Companion::KWCSAD, Session_Companion::KWCOUT,
                                       update_form ? Session_Companion::UPDATE
                                                   : Session_Companion::SOLIDE};
    int result = SESSION_WRITTEN;
    for (Session_Companion which : order) {
        const std::string path = folder + session_companion_name(which);
        FILE* file = open_session_file(path, base);
        if (file == nullptr) {
            result = SESSION_FAILED;
            // A companion that cannot be opened does not stop the others. The loop goes on, and
            // the failure is kept in result.
            continue;
        }
        const bool written = write_session_companion(file, which) == 0;
        if (close_session_file(file, path, written) != 0) result = SESSION_FAILED;
    }
    return result;
}

// ---- placements

Transform4x3 ditto_transform(const GCO_Ditto& d)
{
    // Needs no initial values, since the two loops set the nine rotation values and the lines
    // after them the three of the translation row.
    Transform4x3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = d.matrix.m[r][c];
    t.m[3][0] = d.offset.x;
    t.m[3][1] = d.offset.y;
    t.m[3][2] = d.offset.z;
    return t;
}

Transform4x3 identity_placement()
{
    Transform4x3 t{};
    for (int i = 0; i < 3; ++i) t.m[i][i] = 1.0;
    return t;
}

// The sign comes from the determinant of the rotation rows. Determinants multiply when placements
// are composed, so a mirror inside a mirror gives -1 * -1 = 1 and takes the unmirrored model,
// while a single mirror anywhere in the chain gives -1. A determinant of 0 counts as unmirrored.
int mirror_sign_of(const Transform4x3& placement)
{
    double det = 0.0;
    triple_product(transform_mat3(placement), &det);
    return det < 0.0 ? -1 : 1;
}

// ---- the model's records, checked before use

const GCO_Detail* detail_record(const GCO_Block* block, int id)
{
    // The id comes out of a ditto's record and may point anywhere, so its range is tested before
    // the slot is read.
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DETAIL) return nullptr;
    return static_cast<const GCO_Detail*>(s.entity);
}

// The ditto of a member or of a top-level slot; null for any other slot.
const GCO_Ditto* ditto_record(const GCO_Block* block, int id)
{
    // There is no range test here, so the id must already be known to lie in the block:
    // place_members asks slot_in_block first, and walk_dittos stays below num_ents.
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DITTO) return nullptr;
    return static_cast<const GCO_Ditto*>(s.entity);
}

bool slot_in_block(const GCO_Block* block, int id)
{
    return id >= 0 && id < block->num_ents && block->gco_data[id].header != nullptr;
}

std::string base_name_of(const std::string& path)
{
    // Relies on -1 for a path without a backslash: k + 1 is then 0 and the whole path is returned.
    const int k = find_last_backslash(path.c_str());
    return path.substr(static_cast<size_t>(k + 1));
}

// ---- one detail and the dittos inside it

int add_detail_to_session(Session_Run* run, int detail_id, const Transform4x3& placement,
                          double scale);

// The model path of the detail's file at the placement's mirror sign and the scale, or empty
// (with its warning) when the detail is to be skipped: no name, or no model written for it.
std::string detail_model_path(Session_Run* run, int detail_id, const Transform4x3& placement,
                              double scale)
{
    std::string path;
    const int made =
        detail_record(run->block, detail_id) == nullptr
            ? DETAIL_NAME_FAILED
            : build_detail_file_name(run->catia_file_name, run->block, detail_id,
                                     mirror_sign_of(placement), scale, run->list, &path);
    // An id that is no detail record also ends up here, so callers can pass a ditto's detail_id
    // unchecked. The empty result makes the caller leave out the detail and everything nested in
    // it, while the walk goes on.
    if (made == DETAIL_NAME_FAILED) {
        print_warn_message("Warn: Failed to build name for gco_id %d\n", detail_id);
        return std::string();
    }
    // A name made only now was never written in this run; a file there is not this run's.
    if (made != 0 || !file_exists(path.c_str())) {
        print_warn_message("Warn: Detail submodel %s doesn't exist\n", path.c_str());
        return std::string();
    }
    return path;
}

// The members of the detail, in order: each ditto placed under the detail's placement. 0; -1
// after a nested detail failed. *own counts the members that are not dittos.
int place_members(Session_Run* run, const GCO_Detail& detail, const Transform4x3& placement,
                  double scale, int* own)
{
    // A detail without a member array counts as empty, whatever num_ents says.
    const int count = detail.ents != nullptr ? detail.num_ents : 0;
    for (int i = 0; i < count; ++i) {
        const int member = detail.ents[i];
        if (!slot_in_block(run->block, member)) {
            print_warn_message("Warn: Member %d of detail %d is not in the model\n", member,
                               run->placing.back());
            // A member outside the block is left out of the own count too, so it cannot keep its
            // detail from being dropped by tidy.
            continue;
        }
        const GCO_Ditto* d = ditto_record(run->block, member);
        if (d == nullptr) {
            // A null record can also mean a ditto slot without an entity. Testing the type again
            // keeps such a slot from being counted as the detail's own geometry.
            if (run->block->gco_data[member].header->entity_type != GCO_DITTO) *own += 1;
            continue;
        }
        print_info_message("| %5d | %6d | %5g | ", member, d->detail_id, d->scale);
        Transform4x3 nested;
        // The placement is accumulated from the outside in: the nested ditto is expressed in the
        // space of the top-level model, not in that of its direct parent.
        compose_ditto_matrix(placement, ditto_transform(*d), &nested);
        // The scales multiply along the chain: a ditto of scale 0.5 inside a detail placed at 2
        // asks for the model made at scale 1. The product serves to find the model file, while the
        // table row above shows the ditto's own scale.
        if (add_detail_to_session(run, d->detail_id, nested, d->scale * scale) != 0) {
            print_error_message("Error Creating Scaled Detail \n");
            return -1;
        }
    }
    return 0;
}

// A detail already being placed, or nested past the limit, cannot be placed again inside
// itself. 0, or -1 with its error line.
int check_nesting(const Session_Run& run, int detail_id)
{
    // Only the open chain is searched, so a detail may be placed many times side by side. With 3
    // and 7 open, another 7 is refused, but a second 7 under 3 is accepted once the first has been
    // popped.
    for (int outer : run.placing)
        if (outer == detail_id) {
            print_error_message("Error: Detail %d is placed inside itself\n", detail_id);
            return -1;
        }
    // Tested before the new detail is pushed: with 256 already open, the 257th is refused. This
    // bounds the recursion depth.
    if (run.placing.size() >= SESSION_NESTING_LIMIT) {
        print_error_message("Error: Detail %d is nested more than %zu levels deep\n", detail_id,
                            SESSION_NESTING_LIMIT);
        return -1;
    }
    return 0;
}

// After the members: the detail's own block, unless tidy leaves out a detail without entities.
int write_detail_block(Session_Run* run, const std::string& path, const std::string& base,
                       const GCO_Detail& detail, const Transform4x3& placement, int own)
{
    const Session_Options& o = run->options;
    const bool empty = detail.ents == nullptr || detail.num_ents <= 0;
    // With tidy on, a detail holding nothing but dittos has own == 0 and gets no block, though its
    // nested details have already been written. One with no members at all is dropped as well,
    // unless leaf_nodes is set. A single member that is not a ditto is enough to keep the block.
    if (o.tidy && own == 0 && !(o.leaf_nodes && empty)) {
        print_info_message("Info: %s doesn't contain any entities so not added\n", base.c_str());
        return 0;
    }
    return write_session_model_block(&run->writer, SESSION_MODE_DETAIL, path, placement);
}

int add_detail_to_session(Session_Run* run, int detail_id, const Transform4x3& placement,
                          double scale)
{
    if (check_nesting(*run, detail_id) != 0) return -1;
    const std::string path = detail_model_path(run, detail_id, placement, scale);
    // A skipped detail counts as success, so one absent submodel does not end the whole walk.
    if (path.empty()) return 0;
    const std::string base = base_name_of(path);
    print_message_continuation("%-51s |\n", base.c_str());
    GCO_Block copy{};
    if (copy_detail_block(run->block, detail_id, &copy) != 0) {
        print_error_message("Error copying detail to gco block\n");
        free_gco_block(&copy);
        return -1;
    }
    // The dereference depends on the path test above: detail_model_path returns an empty path when
    // the id has no detail record.
    const GCO_Detail& detail = *detail_record(run->block, detail_id);
    int own = 0;
    // The id stays on the chain only while its members are placed. The pop must come before the
    // result is looked at, or a failed branch would leave its id behind.
    run->placing.push_back(detail_id);
    int rc = place_members(run, detail, placement, scale, &own);
    run->placing.pop_back();
    if (rc != 0)
        print_error_message("Error: Adding %s to session file\n", base.c_str());
    else
        rc = write_detail_block(run, path, base, detail, placement, own);
    free_gco_block(&copy);
    return rc;
}

// ---- the construction file

// Every ditto that was not exploded, in gco id order, until the error limit or a failure.
// 0; -1 after a failure.
int walk_dittos(Session_Run* run)
{
    const GCO_Block* block = run->block;
    if (block == nullptr) return 0;
    const int limit = run->options.max_nerr;
    for (int id = 0; id < block->num_ents; ++id) {
        // A limit of 0 means no limit. Reaching the limit ends the walk without a failure, so the
        // trailer can still follow the blocks written so far.
        if (limit != 0 && run->errors != nullptr && *run->errors >= limit) break;
        const GCO_Ditto* d = ditto_record(block, id);
        // Dittos held by a detail do not have top usage and are passed over here; place_members
        // reaches them through their detail, with the composed placement.
        if (d == nullptr || block->gco_data[id].header->usage != GCO_USAGE_TOP) continue;
        print_info_message("%s", TABLE_ROW_RULE);
        print_info_message("| %5d | %6d | %5g | ", id, d->detail_id, d->scale);
        if (add_detail_to_session(run, d->detail_id, ditto_transform(*d), d->scale) != 0) {
            print_error_message("Error creating scaled detail \n");
            return -1;
        }
    }
    return 0;
}

// The header is written; then the top-level block, the placements and the trailer. 0, or 1
// when a block failed (the file then ends after the last block written).
int write_construction_body(Session_Run* run)
{
    print_info_message("%s", TABLE_RULE);
    print_info_message("%s", TABLE_HEAD);
    int result = SESSION_WRITTEN;
    // Without its master block the session cannot be built, but the details are still listed.
    if (write_session_model_block(&run->writer, SESSION_MODE_TOP, run->catia_file_name,
                                  identity_placement()) != 0)
        result = SESSION_FAILED;
    if (walk_dittos(run) != 0) result = SESSION_FAILED;
    print_info_message("%s\n", TABLE_RULE);
    // After a failure the trailer is left out, and with it the END line, so the file stops at its
    // last block.
    if (result == SESSION_WRITTEN)
        write_fixed_lines(run->writer.file, SESSION_TRAILER, std::size(SESSION_TRAILER),
                          run->options.update_form);
    return result;
}

int write_session_files(Session_Run* run, const std::string& base)
{
    const int k = find_last_backslash(base.c_str());
    // Keeps the trailing backslash, so a companion's name can be appended directly. A base without
    // a folder gives an empty string, and the companions then go to the current directory.
    const std::string folder = base.substr(0, static_cast<size_t>(k + 1));
    int result = write_companions(folder, base, run->options.update_form);
    const std::string path = base + SESSION_FILE_EXTENSION;
    FILE* file = open_session_file(path, path);
    if (file == nullptr) return SESSION_FAILED;
    print_screen_message("    Session IUA  : %s\n\n", path.c_str());
    write_fixed_lines(file, SESSION_HEADER, std::size(SESSION_HEADER), run->options.update_form);
    run->writer.file = file;
    // When a companion failed, the body is skipped and the construction file holds its header
    // only.
    if (result == SESSION_WRITTEN) result = write_construction_body(run);
    run->writer.file = nullptr;
    // Write errors of the header, blocks and trailer come to light here, because the fprintf
    // results are not tested one by one.
    if (close_session_file(file, path) != 0) result = SESSION_FAILED;
    return result;
}

} // namespace

int find_extension_dot(const char* name)
{
    if (name == nullptr) return -1;
    const int k = find_last_backslash(name);
    // The search starts after the last backslash, so a dot in a folder name is not taken for an
    // extension: "C:\v1.2\part" gives -1. The result counts from the start of the full name, so
    // "a\b.c" gives 3.
    const char* dot = std::strrchr(name + k + 1, '.');
    return dot == nullptr ? -1 : static_cast<int>(dot - name);
}

std::string session_base_path(const std::string& catia_file_name, const std::string& session_value)
{
    const int dot = find_extension_dot(catia_file_name.c_str());
    // The test is dot > 0, so a bare name such as ".model" is kept whole instead of becoming an
    // empty path.
    if (session_value.empty()) return dot > 0 ? catia_file_name.substr(0, dot) : catia_file_name;
    const char* value = session_value.c_str();
    if (!dir_exists(value) && !file_exists(value)) return session_value;
    const size_t from = static_cast<size_t>(find_last_backslash(catia_file_name.c_str()) + 1);
    const size_t end = dot >= 0 ? static_cast<size_t>(dot) : catia_file_name.size();
    // For "assembly_one.model" the base name has 12 characters and 8 are taken, giving "assembly".
    // For "part.model" all 4 are taken. A base name that starts with its only dot gives length 0,
    // and nothing follows the separator.
    const size_t length = end > from ? std::min(end - from, SESSION_FOLDER_NAME_LIMIT) : 0;
    return session_value + PLATFORM_SEPARATOR + catia_file_name.substr(from, length);
}

void compose_ditto_matrix(const Transform4x3& parent, const Transform4x3& ditto, Transform4x3* out)
{
    const bool debug = debug_level == SESSION_MATRIX_DEBUG_LEVEL;
    Transform4x3 c{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Row vectors make the product ditto times parent; the reverse order would apply the
            // parent's rotation first. Row 3 is the ditto's offset turned by the parent, and the
            // parent's own offset is added to it: with no rotation, offsets 5 and 10 along x give
            // 15.
            for (int k = 0; k < 3; ++k) c.m[i][j] += ditto.m[i][k] * parent.m[k][j];
            if (i == 3) c.m[i][j] += parent.m[3][j];
        }
        if (debug)
            print_debug_message("%6g %6g %6g   %6g %6g %6g   %6g %6g %6g\n", parent.m[i][0],
                                parent.m[i][1], parent.m[i][2], ditto.m[i][0], ditto.m[i][1],
                                ditto.m[i][2], c.m[i][0], c.m[i][1], c.m[i][2]);
    }
    // A degenerate row of length 0 stays as it is rather than becoming NaN.
    for (int i = 0; i < 3; ++i) {
        const double length =
            std::sqrt(c.m[i][0] * c.m[i][0] + c.m[i][1] * c.m[i][1] + c.m[i][2] * c.m[i][2]);
        // Each rotation row is divided by its length, so (0, 2, 0) becomes (0, 1, 0) and the scale
        // drops out; it travels separately as a number. The lengths are positive, so a mirroring
        // keeps its sign. The translation row is left as computed.
        if (length > 0.0)
            for (int j = 0; j < 3; ++j) c.m[i][j] /= length;
    }
    if (debug)
        for (int i = 0; i < 4; ++i)
            print_debug_message("%16.13g %10.8g %10.8g\n", c.m[i][0], c.m[i][1], c.m[i][2]);
    *out = c;
}

int write_session_model_block(Session_Block_Writer* writer, int imode, const std::string& path,
                              const Transform4x3& placement)
{
    // Tested before anything is printed to the file, so a refused path leaves no partial block and
    // uses up no number.
    if (path.size() >= SESSION_MODEL_PATH_LIMIT) {
        print_error_message("Error: Model name is to long\n%s\n", path.c_str());
        return -1;
    }
    std::string title = base_name_of(path);
    const size_t dot = title.rfind('.');
    // A dot in first place is kept, so the title of a file named ".model" does not become empty.
    if (dot != std::string::npos && dot > 0) title.resize(dot);
    FILE* f = writer->file;
    std::fprintf(f, " LET SIZE = %d\n", 0);
    std::fprintf(f, " LET IMODE = %d\n", imode);
    // A title of 57 characters still fits on the LET line; from 58 on it moves to a second line
    // that starts with a percent sign, as the continued EXEC line below does.
    if (title.size() <= SESSION_TITLE_LINE_LIMIT)
        std::fprintf(f, " LET TITLE = '%s'\n", title.c_str());
    else
        std::fprintf(f, " LET TITLE = \n%% '%s'\n", title.c_str());
    // XMAT counts from 1 and runs row by row: i = 3 writes XMAT(4) from m[1][0], and XMAT(10) to
    // XMAT(12) hold the translation.
    for (int i = 0; i < 12; ++i)
        std::fprintf(f, " LET XMAT(%d) = %-30.25f\n", i + 1, placement.m[i / 3][i % 3]);
    // The variables passed here are the ones declared in the header text, so a change to this list
    // must be matched there.
    std::fprintf(f, " EXEC KWCSAD XMAT, SIZE, IMODE, SOLID, DDNAME, TITLE, TMP2,\n");
    std::fprintf(f, "%%     JMMDLO, NMODEL, NMODS, NMODF, NSOLC, NSOLF\n");
    std::fprintf(f, "\n IF (KODE EQ NO) STOP\n\n");
    std::fprintf(f, "*--- %8d ----------------------------------------------------------\n\n",
                 writer->counter);
    writer->counter += 1;
    return 0;
}

int write_session_iua(const char* catia_file_name, GCO_Block* block, Detail_File_Entry** list,
                      int* errors)
{
    Session_Run run;
    // A null name becomes an empty string, because the steps below build std::string objects from
    // it.
    run.catia_file_name = catia_file_name != nullptr ? catia_file_name : "";
    run.block = block;
    run.list = list;
    run.errors = errors;
    run.options = take_session_options();
    std::string base;
    try {
        base = session_base_path(run.catia_file_name, catia_write_settings.session_directory);
    } catch (const std::bad_alloc&) {
        print_error_message("Error: Mallocing memory for IUA session procedure filename\n");
        // Running out of memory has its own result only while the base path is built, when no file
        // has been opened yet. Later it is reported as an ordinary failure.
        return SESSION_NO_MEMORY;
    }
    try {
        return write_session_files(&run, base);
    } catch (const std::bad_alloc&) {
        print_error_message("Error: Out of memory writing the IUA session procedure files\n");
        return SESSION_FAILED;
    }
}
