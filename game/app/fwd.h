/*
 * Forward declarations that let headers name these types by pointer or reference without including
 * them.
 */
#pragma once

namespace deepreign {
struct ClientOptions;
class ClientRoot;
class HeadlessPlayer;
class RunPictures;
}  // namespace deepreign
namespace deepreign::testing {
class TestClients;
}
namespace HV::DI {
class ProjectInstaller;
}
