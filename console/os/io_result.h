// The I/O results that the console layer gives itself. Every other non-zero
// I/O result is the system's error number of a failed read or write.
#pragma once

namespace ioresult {
constexpr int kReadBeyondEnd = 100;   // a question that the ended input cannot answer
constexpr int kDiskFull = 101;        // a write that the system takes only in part, or not at all
constexpr int kInvalidNumeric = 106;  // a number token that cannot be converted
}  // namespace ioresult
