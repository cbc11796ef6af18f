#pragma once
// A log of what becomes of the user's input, off unless the environment variable
// ZORVEK_INPUT_TRACE names a file. Then each key and mouse press the application sees, each change
// of the active and the focus window, each window shown or hidden and each window blocked or
// unblocked by a modal one is appended to that file, one line each, with the monotonic time in
// milliseconds and the modal, active and focus windows of that moment (windows with their X id).
// Under X, the key, button, focus, map and client-message events are logged too, as the program
// takes them from the server: a key the server gave to a window the program no longer has never
// reaches Qt's input handling, and only this part of the log shows it. Qt drops input to a window
// that a modal one blocks before any filter sees it: the log shows the state input met instead.
// Nothing else changes.

namespace InputTrace {

// Installs the log on the application when the variable is set.
void Install();

} // namespace InputTrace
