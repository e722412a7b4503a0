#include "engine/navigation/NavMeshModifier.h"
