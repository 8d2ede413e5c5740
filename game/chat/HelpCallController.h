#pragma once

#include <cstdint>

namespace HV::HelpCall {

// The other players' calls for help, held for the whole process; made with the project context.
class HelpCallController {
public:
    // Where a call came from.
    enum class SenderArea : int32_t { All = 3 };
};

}  // namespace HV::HelpCall
