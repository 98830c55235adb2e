// Gives memory the process has freed back to the system. The C library keeps freed blocks for
// reuse, and after a large one was freed it keeps even large blocks in its heaps instead of
// unmapping them; after a burst of work such as reading a torrent of 50,000 files and closing
// its file choice, that would leave the process tens of megabytes larger for good.
#pragma once

namespace fv {

// For a program that idles for weeks between bursts: one heap for all threads (a worker's
// own heap keeps its top pages resident even after a trim), large blocks always mapped on
// their own, and a heap top trimmed above a fixed size. Without the fixed sizes the C library
// raises both after the first large block is freed (a torrent's bytes, say), and the next
// burst's megabytes then stay in the heap. Call first thing in main, before any thread starts.
void keepHeapCompact();

// Cheap (a walk over the heaps' free lists); safe from any thread.
void returnFreedMemory();

}  // namespace fv
