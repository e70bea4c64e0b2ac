#pragma once

namespace Base {

/// Makes the allocator give every big block (a folder's records, a view's layout of a million
/// rows) back to the system as soon as it is freed. glibc otherwise raises its threshold for such
/// blocks each time one is freed, up to 32 MB, after which blocks of that size come from its heap
/// and stay with the process: a list that showed a million entries kept about 70 MB it no longer
/// used, and the next big folder came on top of them. Called once, first thing in main().
void returnBigBlocksToSystem();

} // namespace Base
