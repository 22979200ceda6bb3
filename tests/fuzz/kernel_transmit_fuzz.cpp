// Reads its input as a transmit file of the kernel layer. A damaged file must
// give an error, never a crash, hang or read outside the buffer; what is read
// is walked through its enquiries and deleted again. Each input gets a fresh
// session, so nothing builds up between inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"

namespace {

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
    if (kernel_receive_text(reinterpret_cast<const char*>(data), size, &n, &bodies, &message) ==
        0) {
        for (int i = 0; i < n; ++i) walk(bodies[i]);
        std::free(bodies);
    }
    kernel_stop();
    return 0;
}
