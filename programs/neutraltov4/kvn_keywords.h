// The keyword chains of neutraltov4's option parser. Each word is compared
// with three chains in turn: run, reading and general keywords; message
// channels and solid tolerances; CATIA V4 output keywords. A keyword that takes
// words moves the cursor onto the last one, which the next chain compares.
#pragma once

#include "programs/common/keyword_rules.h"

constexpr int KVN_KEYWORD_CHAINS = 3;

// 1 when a row of chain k (1 to 3) matched the word at the cursor.
int apply_kvn_chain(int k, Option_Cursor& c);

// The n-th table of each chain, its title null past the last.
Keyword_Table_View kvn_chain_one_table(int n);
Keyword_Table_View kvn_chain_two_table(int n);
Keyword_Table_View kvn_chain_three_table(int n);
