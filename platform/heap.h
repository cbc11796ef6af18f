// How the C library's heap gives memory back to the system.
#pragma once

// The heap hands a large freed buffer back to the system only while its mapping threshold has not
// been raised, and it raises the threshold to the size of each mapped buffer freed (up to 32 MB).
// After one such buffer, the buffers of a command on a large text (a sort's keys, a region's
// entries) come from the heap's own pages and stay with the process long after the command, so
// that each command leaves the editor larger. Fixing the thresholds keeps every buffer of 1 MB
// or more a mapping of its own, given back when it is freed, and trims the heap's free top past
// 1 MB. Called once at the start, before any thread of the program's own.
void FixHeapThresholds();
