#pragma once

namespace deepreign {

// Connects every hook through which an earlier subsystem asks a later one. Hooks are shared by the
// clients of a process and read the current client's state, so connecting twice changes nothing. Hooks
// whose subsystem is not built yet get the answer of its absence, stated here in one place.
void ConnectHooks();

}  // namespace deepreign
