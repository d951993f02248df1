// Including a lower folder is allowed.
#include "items/Item.h"
