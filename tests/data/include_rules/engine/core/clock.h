#pragma once
#include "engine/scene/reader.h"
