// Whether the game wants the mouse captured for looking around (hidden, its motion read through
// Input::MouseMotion) or free for pointing at the interface. The game sets it; the desktop front
// end follows it on every frame. Headless runs keep only the flag.
#pragma once

namespace dv {

class Cursor {
public:
    static bool Locked();
    static void SetLocked(bool locked);
    static void Reset() { SetLocked(false); }
};

} // namespace dv
