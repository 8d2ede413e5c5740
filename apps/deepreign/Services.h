#pragma once

namespace deepreign {

// Connects the services of later subsystems to the hooks that earlier ones expose (an earlier
// subsystem may not call a later one directly). Runs once, before the first scene loads.
void ConnectServices();

}  // namespace deepreign
