#pragma once

// How malloc keeps this long-running program's memory. Called first thing
// in main, before any thread has allocated: a thread takes its arena at its
// first allocation.
void SetHeapForLongRun();

// Gives the pages that freed blocks leave behind back to the system, from
// every arena; costs well under a millisecond on this program's heap.
void ReturnFreedHeap();
