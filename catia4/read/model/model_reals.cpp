#include "catia4/read/model/model_reals.h"

#include <cstring>

#include "runtime/byte_order.h"
#include "runtime/settings.h"

void cat_real4_to_real8(const unsigned char real4[4], unsigned char real8[8])
{
    if (mainframe_model == 1) {
        // The IBM long form of a short real is the short form and four zero bytes.
        std::memcpy(real8, real4, 4);
        std::memset(real8 + 4, 0, 4);
        return;
    }
    get_cat_double(static_cast<double>(read_be_float(real4)), real8);
}

void cat_real8_to_host(const unsigned char real8[8], double* host)
{
    *host = mainframe_model == 1 ? ibm_to_ieee_double(real8) : read_be_double(real8);
}

void get_cat_double(double host, unsigned char real8[8])
{
    std::memcpy(real8, &host, 8);
    swap_bytes8(real8);
    if (mainframe_model == 1) ieee_to_ibm_double(real8);
}
