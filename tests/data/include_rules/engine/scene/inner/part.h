#pragma once
#include "engine/core/clock.h"
#include "engine/scene/reader.h"
