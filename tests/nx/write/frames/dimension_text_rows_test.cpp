#include "nx/write/frames/text_rows.h"

#include <gtest/gtest.h>
#include "nx/write/text/text_codes.h"
#include "nx/write/drafting/drf_indices.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace dimension_text_rows_test {
class Probe : public writer_test::Writer_Test {};
TEST_F(Probe, Codes)
{
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    UF_DRF_ask_preferences(mpi, mpr, r, d);
    printf("aid size %f aspect %f gap %f ls %f font %d dens %d\n", mpr[44], mpr[45], mpr[46], mpr[47], mpi[88], mpi[89]);
    GCO_Dimension2* dim = create_dimension2(0);
    Gco_char_block2* b = quillon_test::add_block(dim, 5, 6, 0);
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {'A', 'B'});
    s->params.height = 2.5; s->params.width = 2; s->params.line_spacing = 1.5; s->params.inter_char_spacing = 0.2;
    char codes[TEXT_PARAM_CODES_SIZE];
    build_text_param_codes_ug(s, 0, codes);
    printf("codes '%s'\n", codes);
    s->params.text_density = 1;
    build_text_param_codes_ug(s, 0, codes);
    printf("codes '%s'\n", codes);
    free_dimension2(&dim);
}
}
