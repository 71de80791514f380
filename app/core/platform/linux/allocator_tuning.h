#pragma once

// Makes freed large blocks (decoded pictures, scrolled-away rows' buffers) go back to the system at
// once. glibc otherwise raises its mapping threshold after the first large block is freed and serves
// later pictures from the heap, where what a long scroll frees stays resident as holes.
void tuneAllocatorForPictures();
