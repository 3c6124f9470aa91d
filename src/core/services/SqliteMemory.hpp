#pragma once
// SQLite's memory, from blocks kept for reuse. SQLite as the system ships it takes every buffer of
// a statement from malloc (its per-connection lookaside is compiled out), so each saved write took
// a few blocks from the heap and gave them back. Installed before SQLite starts, this serves them
// from size classes whose freed blocks are kept: once the store has written a few times, a write
// takes nothing new from the heap. SQLite is called from the store's thread and from the thread
// that keeps its last good copy, so this may be called from any thread.

#include <cstddef>

namespace core {

class SqliteMemory {
public:
    // Makes this SQLite's allocator; false when SQLite had started already (it keeps its own).
    static bool install();
};

} // namespace core
