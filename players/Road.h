#pragma once

#include "engine/base/LogChannel.h"

namespace deepreign {

// The road's own lines: what the headless player does and reads on its way (the region, the licence, the
// pages, its battles and purchases, their results, the summary) and what the program says of the run. The
// program's console shows them among the warnings and errors of the whole log.
inline constexpr engine::LogChannel Road{"Road"};

}  // namespace deepreign
