#pragma once
// RunOver: what a driven car or bike does to a person it hits. A contact with an object tagged "Character" or
// "Enemy" (or a child of one) faster than `speed` metres a second takes all of that person's health. Only
// while the player drives; other contacts are left alone.

namespace engine {
class Collision;
}

namespace MetroSandbox {

void RunOver(engine::Collision& collision, bool playerDriving, float speed);

}  // namespace MetroSandbox
