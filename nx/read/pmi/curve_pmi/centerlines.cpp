// The centre line reader: NX's builder gives no end points, so the centre line's information
// listing is sent into a temporary file of our own and the points are read back from its text.
#include "nx/read/pmi/curve_pmi/centerlines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "maths/vecmath.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/listing_file.h"
#include "platform/nx/nx_open.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

constexpr const char* ROUTINE = "get_centerline_data";
// The listing file's name: the temporary folder, this prefix, a unique ending.
constexpr const char* LISTING_FILE_PREFIX = "kwtmp";
// The listing's sections of the two points and the key of a point's first coordinate line.
constexpr const char* START_SECTION = "Start";
constexpr const char* END_SECTION = "End";
constexpr const char* X_COORDINATE_KEY = "XC";
constexpr int LINE_POINTS = 2;

// The temporary folder, ending with its separator.
std::string temp_folder()
{
    char dir[TEMP_DIR_BUFFER_SIZE] = {};
    get_temp_dir(dir);
    return dir;
}

// ---- reading a point back

// The number after the line's last '='; false without one or without a finite number after it.
bool number_after_last_equals(const char* line, double* value)
{
    const char* equals = std::strrchr(line, '=');
    if (equals == nullptr) return false;
    char* end = nullptr;
    const double v = std::strtod(equals + 1, &end);
    if (end == equals + 1 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// x from the line already read, y and z from the file's next two lines.
bool read_coordinates(std::FILE* file, char* line, int size, double point[3])
{
    double p[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && std::fgets(line, size, file) == nullptr) return false;
        if (!number_after_last_equals(line, &p[k])) return false;
    }
    for (int k = 0; k < 3; ++k) point[k] = p[k];
    return true;
}

// ---- the reader's steps

struct Centerline_Read {
    tag_t tag = NULL_TAG;
    GCO_Dimension2* record = nullptr;
    GCO_Data* slots = nullptr;
    int* counter = nullptr;
    double points[3 * LINE_POINTS] = {};
    int count = 0;
};

bool has_text_block(const GCO_Dimension2* d)
{
    return d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr;
}

// Both points or none: the end point is asked only after the start point.
void read_end_points(Centerline_Read* r, const std::string& listing)
{
    if (read_listing_point(listing.c_str(), START_SECTION, r->points) == 0) {
        print_error_message("ERROR: getting centerline START/end points\n");
        return;
    }
    r->count = 1;
    if (read_listing_point(listing.c_str(), END_SECTION, r->points + 3) == 0) {
        print_error_message("ERROR: getting centerline start/END points\n");
        return;
    }
    r->count = LINE_POINTS;
}

void set_colour(Centerline_Read* r, NXA::PmiCenterline3dBuilder* builder)
{
    const NXOpen::NXColor::Rgb rgb = builder->Settings()->Color()->GetRgb();
    const double c[3] = {rgb.R, rgb.G, rgb.B};
    const int colour = pack_note_colour(c);
    print_debug_message("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", c[0], c[1], c[2],
                        colour);
    if (!has_text_block(r->record)) return;
    Gco_char_block2* text = r->record->text[0];
    if (text->nstxt > 0 && text->stxt != nullptr && text->stxt[0] != nullptr)
        text->stxt[0]->params.colour = colour;
}

// The line is drawn as a pcurve in model space: the text's plane is the model's own.
void place_text(Centerline_Read* r)
{
    if (!has_text_block(r->record)) return;
    r->record->text[0]->origin = {0, 0, 0};
    mat3_identity(&r->record->text[0]->orient);
}

// The line from start to end as a pcurve after the record; the index is left as it came when
// nothing was stored, so that no empty slot stays behind.
void add_line(Centerline_Read* r)
{
    if (r->count != LINE_POINTS) return;
    const int entry = *r->counter;
    ++*r->counter;
    add_polyline_pcurves_to_dim2(r->slots, r->counter, r->record, r->points, LINE_POINTS);
    if (*r->counter == entry + 1) *r->counter = entry;
}

// The steps between the builder's making and its end; NX exceptions pass on.
void read_centerline(Centerline_Read* r, const Exclusive_Listing_File& listing)
{
    NXOpen::Part* part = note_display_part();
    auto* centerline = dynamic_cast<NXA::PmiCenterline3d*>(note_object(r->tag));
    NXA::PmiCenterline3dBuilder* builder =
        part->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(centerline);
    if (builder == nullptr) throw NXOpen::NXException::Create(NX_status_null_argument);
    Note_Builder_End end(builder);
    if (!listing.path().empty()) {
        Listing_Options options;
        options.silence_stdout = addin_options.run.internal_mode == 0;
        list_objects_into_file({centerline}, listing.path(), options);
    }
    read_end_points(r, listing.path());
    set_colour(r, builder);
    place_text(r);
    add_line(r);
    end.destroy();
}

void report_exception(tag_t tag, const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in '%s' for tag %u Message : %s Code : %d\n", ROUTINE,
                static_cast<unsigned>(tag), e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
    try {
        e.AssertErrorCode(e.ErrorCode());
    } catch (...) {
        // Asserting its own code passes; anything it throws still ends only this centre line.
    }
}

} // namespace

int read_listing_point(const char* path, const char* section, double point[3])
{
    if (path == nullptr || section == nullptr || point == nullptr) return 0;
    std::FILE* file = open_regular_file(path, "r");
    if (file == nullptr) return 0;
    char line[LISTING_LINE_CHUNK + 1];
    bool in_section = false;
    int found = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (!in_section) in_section = std::strstr(line, section) != nullptr;
        if (!in_section || std::strstr(line, X_COORDINATE_KEY) == nullptr) continue;
        found = read_coordinates(file, line, sizeof line, point) ? 1 : 0;
        break;
    }
    std::fclose(file);
    return found;
}

int get_centerline_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin get_centerline_data\n");
    if (record == nullptr || slots == nullptr || counter == nullptr) {
        print_error_message("ERROR : %s given no record - NX tag %u not read\n", ROUTINE,
                            static_cast<unsigned>(tag));
        run_status.read_status = RUN_STATUS_FAILED;
    } else {
        Centerline_Read r;
        r.tag = tag;
        r.record = record;
        r.slots = slots;
        r.counter = counter;
        const std::string folder = temp_folder();
        const Exclusive_Listing_File listing(folder, LISTING_FILE_PREFIX);
        if (listing.path().empty())
            print_error_message("ERROR : cannot make the centerline listing file in %s\n",
                                folder.c_str());
        try {
            read_centerline(&r, listing);
        } catch (const NXOpen::NXException& e) {
            report_exception(tag, e);
            run_status.read_status = RUN_STATUS_FAILED;
        } catch (...) {
            std::printf("ERROR : Unknown Exception thrown for CenterLine PMI Tag %u",
                        static_cast<unsigned>(tag));
            std::fflush(stdout);
            run_status.read_status = RUN_STATUS_FAILED;
        }
    }
    if (tracing) print_debug_message("DEBG : End get_centerline_data [0]\n");
    return 0;
}
