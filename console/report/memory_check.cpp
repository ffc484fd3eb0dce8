/*
 * Probes the heap with a trial block and turns a null result into RunError.
 */
#include "memory_check.h"

#include <new>

#include "failure.h"

void EnsureMemory(std::size_t bytes, const void* site)
{
    void* block = ::operator new(bytes, std::nothrow);
    if (block == nullptr)
        RunError(Failure::OutOfMemory, 0, site);
    ::operator delete(block);
}
