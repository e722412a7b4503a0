#pragma once
// The frame loop lives in Engine (Engine::RunFrame); this header is kept for code that names the loop.
#include "engine/core/Engine.h"
