#pragma once
#include "engine/scene/reader.h"
#include "game/manager.h"
