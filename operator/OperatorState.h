#pragma once
// State of the operator's keys and entries: menu page, saved cursor, line editor memory.

namespace op {

struct OperatorState {};

}  // namespace op
