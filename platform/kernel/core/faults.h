// The kernel layer's names for the shared fault parser (platform/calls/faults.h).
#pragma once

#include "platform/calls/faults.h"

namespace kernel {

using calls::Fault_Entry;
using calls::Fault_Kind;
using calls::fire_fault;
using calls::parse_fault_list;

} // namespace kernel
