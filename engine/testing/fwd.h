/*
 * Forward declarations for code that needs only pointers or references.
 */
#pragma once

namespace engine::testing {

class LogCapture;
class TempContent;
class TestEngine;

}  // namespace engine::testing
