// The engine knows no game folder.
#include "core/MyBehaviour.h"
