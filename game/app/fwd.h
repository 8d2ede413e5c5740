#pragma once

namespace deepreign {
struct ClientOptions;
class ClientRoot;
class HeadlessPlayer;
}  // namespace deepreign
namespace deepreign::testing {
class TestClients;
}
namespace HV::DI {
class ProjectInstaller;
}
