/*
 * Declares the routine types by name, so headers that only refer to them need no definitions.
 */
#pragma once

namespace engine {

class Routine;
class Coroutine;
class AsyncOperation;
class CoroutineRunner;
struct CoroutineRecord;
struct WaitForNextFrame;
struct WaitForSeconds;
struct WaitForSecondsRealtime;
struct WaitForEndOfFrame;
struct WaitForFixedUpdate;
struct WaitUntil;
struct WaitWhile;

}  // namespace engine
