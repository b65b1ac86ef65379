// The renderer-start entry's work, shared by the Android entry and the desktop host: the first
// drawing surface of the process creates the GameApp and launches it; a re-created surface (the GL
// context was lost) rebuilds every GPU resource and tells the screens, without rebuilding a scene.
#pragma once

// Returns true when this call launched the game (the first surface).
bool startRenderer(int width, int height);
