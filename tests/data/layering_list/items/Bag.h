#pragma once
// A known upward include, still there: the list lets it pass.
#include "ui/GameUIManager.h"
