#pragma once

namespace eng {

/// Makes freed large blocks (decoded images, the driver's texture copies) go back to the system
/// at once. glibc raises its threshold for giving a block its own mapping after the first such
/// block is freed, so later images land in the main heap and their pages stay with the process
/// after the window frees them, for as long as smaller blocks sit after them. Call once at the
/// window's start, before anything loads; a no-op where the C library is not glibc.
void returnLargeBlocksOnFree();

/// Gives the system back the whole free pages inside the heap, which smaller freed blocks (the
/// driver's copies of small textures) leave there. For after a batch of frees, not every frame.
void returnFreeHeapPages();

}  // namespace eng
