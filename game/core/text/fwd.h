/*
 * Forward declarations that let headers name these text types without definitions.
 */
#pragma once

namespace core {
struct Culture;
struct DecimalDigits;
class Decimal;
class FormatArg;
}  // namespace core
