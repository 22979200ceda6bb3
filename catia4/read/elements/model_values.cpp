/*
 * Turns value indices into byte offsets, 8 bytes per value, and converts between the model's
 * number form and host doubles; callers keep indices within the block.
 */
#include "catia4/read/elements/model_values.h"

#include <cstring>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/queries.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

double model_value(const unsigned char* values, int i)
{
    return model_double_v4(values + 8LL * i);
}

Vec3 model_vector(const unsigned char* values, int i, int j, int k)
{
    return Vec3{model_value(values, i), model_value(values, j), model_value(values, k)};
}

void put_model_value(unsigned char* values, int i, double x)
{
    // The number form is changed first, while the double is still in host byte order.
    const double stored =
        bswap_double_value(mainframe_model == 1 ? ieee_to_ibm_double_value(x) : x);
    std::memcpy(values + 8LL * i, &stored, 8);
}

int value_word16(const unsigned char* values, long long byte)
{
    return be_int16_v4(values + byte);
}
