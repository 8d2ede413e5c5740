/*
 * Forward declarations that let headers name these types by pointer or reference.
 */
#pragma once

namespace engine::web {

class WWWForm;
class WebRequest;
class Transport;
struct Transfer;

}  // namespace engine::web
