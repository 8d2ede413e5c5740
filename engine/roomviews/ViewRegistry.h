#pragma once

#include <map>

namespace engine::rooms {

class NetworkView;

// The client's views by id.
std::map<int, NetworkView*>& ViewsById();

}  // namespace engine::rooms
