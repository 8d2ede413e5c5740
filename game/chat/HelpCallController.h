#pragma once

namespace HV::HelpCall {

// The other players' calls for help, held for the whole process; made with the project context.
class HelpCallController {};

}  // namespace HV::HelpCall
