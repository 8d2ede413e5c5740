/*
 * Declares types ahead of their definitions; CoroutineState has a fixed underlying type, so it can
 * already be used by value.
 */
#pragma once

#include <cstdint>

template <class T>
struct CachedValue;
template <class T>
struct CachedValueFrame;
template <class T>
class MonoSingleton;
enum class CoroutineState : int32_t;
class CoroutineController;
class CoroutineHelper;

namespace Scheduler {
class Task;
class TasksScheduler;
}  // namespace Scheduler
namespace UnityCache {
class CachedAttribute;
class ICachedFields;
}  // namespace UnityCache
