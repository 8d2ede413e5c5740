#pragma once

namespace engine {

class Engine;
class Time;

}  // namespace engine
