// Treats its input as a CATIA V4 model file: runs the open sequence, loads each
// model of the file and walks every element along the workspace ring, reading
// its Index entry, sub-records, type, values and identifiers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "catia4/read/drafting/drafting_state.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/draft_records.h"
#include "catia4/read/records/element_values.h"
#include "runtime/settings.h"

namespace {

// The reader works on a file: the input goes to a temporary file of its own.
struct TempModel {
    char path[64] = "/tmp/quillon_catia4_fuzz_XXXXXX";
    bool ok = false;
    TempModel(const uint8_t* data, size_t size)
    {
        const int fd = mkstemp(path);
        if (fd < 0) return;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd);
        ok = done == size;
    }
    ~TempModel() { unlink(path); }
};

void read_element(int model, int n, std::vector<unsigned char>& values)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    entity_info(model, n, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef);

    const int w = element_entry_word_v4(n);
    int t = 0, s = 0, plane = 0;
    get_index_types_v4(w * 4, &t, &s, &plane);
    get_index_pointer_count_v4(w * 4);
    get_index_extra_pointer_v4(w * 4, 1);
    find_nth_link_v4(w * 4, 122, 2);
    find_typed_link_v4(w, 0, 1);
    get_ring_next_v4(w * 4);
    get_link6_v4(w * 4);

    const int r = (n - 1) * 8;
    int off = 0, len = 0;
    for (int type : {1, 2, 3, 41, 59}) find_subrecord_v4(r, type, 1, &off, &len);
    int length = 0, ier = 0;
    free(get_subrecord_v4(r, 2, 2, &length, &ier));

    char ident[257];
    get_ident(nullptr, &n, &length, ident, sizeof ident, &ier);
    const int p = w / 2 + 1;
    get_entry_ident_v4(nullptr, &p, &length, ident, 81, &ier);

    int count = 0;
    cirsiz(&model, &n, &count, &ier);
    if (ier == 0 && count > 0 && count <= (1 << 20)) {
        values.assign(static_cast<size_t>(count) * 8, 0);
        int capacity = count;
        read_element_values_v4(&model, &n, &capacity, values.data(), &ier);
    }
    free_facet_colour_table_v4();

    unsigned char flags[256];
    int cls = 0;
    circfi(&model, &n, &cls, flags, &ier);
    int member = 0, end = 0;
    const int none = 0;
    next_member_v4(&n, &none, &member, &end, &ier);
    get_member_count_v4(&model, &n, &count, &ier);
    int surface = 0, kind = 0;
    get_face_base_surface_v4(&n, &surface, &kind, &ier);
    cirmnp(&n, &surface, &kind, &ier);
    count_pipe_segments_v4(&model, &n, &count, &ier);
    int ws = 0;
    unsigned char matrix[96];
    get_ditto_workspace_v4(&model, &n, &ws, matrix, &ier);
    double transform[6];
    get_draw_ditto_v4(&model, &n, &ws, transform, &ier);
    int value = 0;
    double box[6];
    int* table = nullptr;
    read_volume_shells_v4(nullptr, &n, &value, &count, box, &table, &ier);
    free(table);
    int shells = 0, per_shell[16], members[64], orientations[64];
    read_volume_faces_v4(nullptr, &n, &shells, per_shell, members, orientations, 16, &ier);
    char text[81];
    unsigned char point[24];
    int code = 0, flag = 0, reserved = 0;
    read_text_subrecord_v4(&model, &n, &reserved, &length, text, 80, point, &code, &flag, &ier);
    int jsht, jwsp, ityp, npl, jaxs, isym, ishow;
    double scale, ang, tr[2], clip[4];
    cirvie(&model, &n, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow,
           &ier);
}

void walk_model(int model)
{
    std::vector<unsigned char> values;
    int bound = 0;
    get_index_count_v4(&bound);
    const int none = 0;
    int after = 0, found = 0, end = 0, ier = 0;
    // A ring may lead back to elements already returned: the walk is bounded by the entry count.
    for (int i = 0; i <= bound + 1; ++i) {
        gisetl(&model, &none, nullptr, nullptr, &after, &found, &end, &ier);
        if (ier != 0 || end != 0 || found <= 0) break;
        read_element(model, found, values);
        after = found;
    }
    int previous = 0, draft = 0, nothing = 0;
    for (int i = 0; i <= bound + 1; ++i) {
        get_next_draft_v4(&model, &previous, &draft, &nothing, &ier);
        if (ier != 0 || nothing) break;
        previous = draft;
    }
    int jadp = 0, jadf = 0, iend = 0, any = 0;
    for (int i = 0; i <= bound + 1; ++i) {
        cisvi1(&model, &any, &any, &jadp, &jadf, &iend, &ier);
        if (ier != 0 || iend) break;
        jadp = jadf;
    }
    int plane = 0, position = 0, next = 0;
    cisbpl(&model, &any, &plane, &end, &ier);
    find_misc_record_v4(1, &position);
    next_layer_filter_v4(&model, &none, &next, &end, &ier);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TempModel file(data, size);
    if (!file.ok) return 0;
    debug_level = 0;
    mainframe_model = 0;
    char title[81] = "FUZZ";
    const int first = 1;
    if (open_model_sequence_v4("MODEL   ", title, file.path, &first) == 0) {
        for (int model = 1; model <= 4; ++model) {
            int ier = 0;
            load_model_v4(&model, file.path, title, nullptr, nullptr, &ier);
            if (ier != 0) break;
            free_draft_table_v4();
            walk_model(model);
        }
    }
    free_draft_table_v4();
    clear_cached_entity_v4();
    close_model_file_v4();
    reset_reader_state_v4();
    return 0;
}
