// Memory that cannot be had ends the program through the failure report.
// It is found by asking the nothrow allocation first, so that no build needs
// exceptions for it: the WebAssembly one has none.
#pragma once

#include <cstddef>

// Ends the program with the out-of-memory failure, charged to `site`, when
// a block of `bytes` cannot be allocated now. The block is given back at
// once; the container that needs it allocates it right after, and gets it.
void EnsureMemory(std::size_t bytes, const void* site);
