/*
 * Keeps one process-wide flag, free at startup, that callers set and poll.
 */
#include "engine/input/Cursor.h"

namespace dv {

namespace {
bool locked = false;
} // namespace

bool Cursor::Locked() {
    return locked;
}
void Cursor::SetLocked(bool value) {
    locked = value;
}

} // namespace dv
