// The bark: the bundle's sound "BARKSOUND", played in the background. The bundle must stay
// registered while the sound plays, so each bark holds its own TResourceLib until the sound
// output reports the end (checked every 100 ms), then lets it go.
//
// User-interface thread only.
#pragma once

class QObject;

// Starts the bark unless a sound is playing; true when it started. The bundle is held by an
// object parented to owner (freed early if owner goes first).
bool PlayBark(QObject *owner);
