#pragma once

namespace engine {

// Whether a query hits trigger colliders: UseGlobal follows Physics::queriesHitTriggers (default true).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
