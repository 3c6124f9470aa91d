#pragma once
// Counts every heap allocation of the process (the global operator new is replaced in the test and
// benchmark binaries), so tests can prove that steady running allocates nothing.

#include <cstddef>

namespace testsupport {

std::size_t heapAllocations();

} // namespace testsupport
