// kvn_compare FIRST.kvn SECOND.kvn: reads both neutral files and prints what
// differs beyond what a round trip through another system may change; exit 0
// when nothing does, 1 when something does, 2 when a file cannot be read.
#include <cstdio>

#include "store_ops/neutral_file/neutral_reader.h"
#include "gco/store/gco_block.h"
#include "tools/kvn_compare/kvn_compare.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvn_compare FIRST.kvn SECOND.kvn\n");
        return 2;
    }
    GCO_Block first{}, second{};
    const int a = get_gco(argv[1], &first);
    const int b = get_gco(argv[2], &second);
    int code = a < 0 || b < 0 ? 2 : 0;
    if (code == 0) {
        for (const std::string& d : compare_round_trip(first, second)) {
            std::printf("%s\n", d.c_str());
            code = 1;
        }
        if (code == 0) std::printf("%d slots equal\n", first.num_ents);
    }
    free_gco_block(&first);
    free_gco_block(&second);
    return code;
}
