// Gives memory the process has freed back to the system. The C library keeps freed blocks for
// reuse, and after a large one was freed it keeps even large blocks in its heaps instead of
// unmapping them; after a burst of work such as reading a torrent of 50,000 files and closing
// its file choice, that would leave the process tens of megabytes larger for good.
#pragma once

namespace fv {

// Cheap (a walk over the heaps' free lists); safe from any thread.
void returnFreedMemory();

}  // namespace fv
