#pragma once
// CityCrowd: the people of the city, placed from its data: the enemy at each post of enemies.json (a melee
// enemy walking its patrol points, or a shooter at its post, as "Enemies/<post>/Enemy"), the civilians of
// civilians.json (group "Civilians", "<template><n>", each appearing at a random spawn point on its first
// frame and keeping off the carriageways: they cross the streets at the crossings), and the
// CityPointsManager on "CityPoints" with the spawn and target points the civilians walk between. An enemy
// counts towards an objective when its post names a checker, or when an objective of kind Kill points at
// the post: it carries an ObjectiveChecker (Kill) of that name. Private to content/city.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct CityData;

class CityCrowd {
public:
    static constexpr float kMeleeRange = 25.0f;    // notice range of a post that names none, metres
    static constexpr float kShooterRange = 30.0f;  //
    static constexpr int kMeleeDamage = 5;
    static constexpr int kShooterDamage = 5;

    static void Build(engine::Scene& scene, engine::GameObject& root, const CityData& city);
};

}  // namespace content
