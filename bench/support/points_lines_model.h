// The synthetic CATIA V4 model of the program benchmarks: points and lines in
// turn (or lines only), each point 1 Data unit of three reals, each line its
// limits and its six reals. The program that includes it also compiles
// tests/support/catia4/catia4_model_builder.cpp, the builder's definitions.
#pragma once

#include "tests/support/catia4/catia4_model_builder.h"

inline Bytes points_and_lines_model(Catia4Flavour flavour, int elements, bool lines_only)
{
    Catia4Builder b = catia4_builder(flavour);
    b.data.reserve(lines_only ? 320u << 20 : 100u << 20);
    b.index.reserve(lines_only ? 132u << 20 : 48u << 20);
    const Bytes point = model_doubles({1.0, 2.0, 3.0}, flavour);
    const Bytes limits = model_doubles({0.0, 10.0}, flavour);
    const Bytes line = model_doubles({1.0, 0.0, 0.0, 4.0, 5.0, 6.0}, flavour);
    Catia4Entry p;
    p.type = 1;
    p.flags = 0x86;
    p.colour = 2;
    Catia4Entry l = p;
    l.type = 2;
    for (int i = 0; i < elements; ++i) {
        if (i % 2 == 0 && !lines_only)
            catia4_add_element(b, p, {{2, point}});
        else
            catia4_add_element(b, l, {{3, limits}, {2, line}});
    }
    return catia4_file_bytes({catia4_structure(b, "BENCH")});
}
