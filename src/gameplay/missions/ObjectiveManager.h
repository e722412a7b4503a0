#pragma once
// ObjectiveManager: the gameplay scene's chain of objectives. One per scene, published as `instance` on
// creation.
//
// This class carries what the player, the pickups and the HUD reach: the current objective's index, the
// objective path, progress reports from the world's checkers and the target pointer switch. The chain itself
// (objective records, panels, speech, rewards) comes with the objectives' own work; until then a report is
// recorded and answered "not counted". Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveType.h"

namespace MetroSandbox {

class ObjectiveManager : public engine::Component {
public:
    struct Report {
        std::string objectName;
        ObjectiveType type;
    };

    static engine::Ref<ObjectiveManager> instance;

    int CurrentObjectiveIndex = 0;
    engine::Ref<NavmeshPathDraw> pathdraw;

    void Awake() override;

    // A progress report from a checker; true when it counted towards the current objective.
    bool CheckObjectiveStatus(const std::string& objectName, ObjectiveType type);
    // Hides the target pointer (pause, inventory, game over).
    void RemoveTarget();

    const std::vector<Report>& reports() const { return reports_; }

private:
    std::vector<Report> reports_;
};

}  // namespace MetroSandbox
