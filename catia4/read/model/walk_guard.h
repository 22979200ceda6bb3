// The cycle test of the chain and ring walks over a model's blocks.
//
// Every walk here moves from one position (an Index entry, a Data record) to
// the next by the content of the block alone, so a walk that meets a position
// twice would go round for ever: it is ended with the status the walk gives at
// its bound, long before the bound. Brent's test: the position of every
// 2^k-th step is kept and each later step is compared with it; a cycle is
// found within about two rounds of it, with no memory beyond three numbers.
#pragma once

struct Walk_Guard_V4 {
    long long kept = -1; // no position yet
    long long power = 1;
    long long since = 0;

    // True when the walk came back to a position it met before. Positions are
    // offsets into a block (never negative).
    bool revisits(long long position)
    {
        if (position == kept) return true;
        if (++since == power) {
            kept = position;
            power *= 2;
            since = 0;
        }
        return false;
    }
};
