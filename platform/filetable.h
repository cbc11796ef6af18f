// A file table of the calling thread's own, for threads that open and close many files.
#pragma once

// Every open and close of the process takes its file table's lock; the threads of a search, each
// opening thousands of small files, spend a tenth of their time waiting on it. A thread that
// opens and closes only files of its own can have a table of its own instead.
//
// The thread's new table holds only the standard input, output and error. It keeps no reference
// to the process's other files, so a file, pipe or socket that the rest of the program closes
// meanwhile is closed at once (a pipe's reader sees its end), and the thread cannot use them. A
// file the thread opens is its own: no other thread may use or close it, and it is closed when
// the thread ends.
//
// False where the system cannot do it; the thread then goes on with the process's table, which
// works the same, only slower.
bool UsePrivateFileTable();
