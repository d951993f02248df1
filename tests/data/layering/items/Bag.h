#pragma once
// A lower folder reaching up: the check must name it.
#include "core/GameManager.h"
#include "ui/GameUIManager.h"
