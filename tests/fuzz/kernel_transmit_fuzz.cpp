// Reads its input as a transmit file of the kernel layer, as text and (for inputs of an odd
// length) from a file, through the one reader behind both. A damaged file must give an
// error, never a crash, hang or read outside the buffer; what is read is walked through its
// enquiries (the faces' parameter boxes among them), copied, moved by a reflection, written as
// text and read back, and deleted again. Each input gets a fresh session, so nothing builds up
// between inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void face_boxes(int body)
{
    int cls = KI_class_face, list = 0, count = 0, ifail = 0, one = 1;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    for (int i = 1; ifail == 0 && i <= count && i <= 64; ++i) {
        int face = 0;
        double box[4];
        GTTGLI(&list, &i, &one, &face, &ifail);
        if (ifail == 0) ENPBEN(&face, box, &ifail);
        ifail = 0;
    }
}

void copies(int body)
{
    const double point[3] = {0, 0, 0}, normal[3] = {1, 0, 0};
    int mirror = 0, copy = 0, ifail = 0;
    if (kernel_make_reflection(point, normal, &mirror) != 0) return;
    if (kernel_copy_body_transformed(body, mirror, &copy) == 0) DELENT(&copy, &ifail);
    std::string text;
    if (kernel_transmit_text(1, &body, &text) != 0) return;
    int n = 0, *back = nullptr;
    if (kernel_receive_text(text.data(), text.size(), &n, &back, nullptr) != 0) return;
    for (int i = 0; i < n; ++i) DELENT(&back[i], &ifail);
    std::free(back);
}

void walk(int body)
{
    const int classes[] = {KI_class_face, KI_class_edge, KI_class_vertex, KI_class_fin,
                           KI_class_surface};
    for (int cls : classes) {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&body, &cls, &list, &count, &ifail);
    }
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    face_boxes(body);
    copies(body);
    DELENT(&body, &ifail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kernel_Start_Options options;
    options.ignore_environment = true;
    if (kernel_start(&options) != 0) return 0;
    int n = 0, *bodies = nullptr;
    std::string message;
    int code = 0;
    if ((size & 1) != 0) {
        const Fuzz_Temp_File file("kernel_transmit", data, size);
        code = file.ok ? kernel_receive(file.path, &n, &bodies) : KI_bad_argument;
    } else {
        code =
            kernel_receive_text(reinterpret_cast<const char*>(data), size, &n, &bodies, &message);
    }
    if (code == 0) {
        for (int i = 0; i < n; ++i) walk(bodies[i]);
        std::free(bodies);
    }
    kernel_stop();
    return 0;
}
