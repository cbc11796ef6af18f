#pragma once
// The busy cursor, set and cleared directly, not counted: any number of busy calls are ended by
// one call that is not busy, as a plain cursor switch would be.

void SetWaitCursor(bool busy);
