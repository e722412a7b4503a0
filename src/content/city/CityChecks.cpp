/*
 * Checks the loaded city data and tidies it in place. Run goes from the simple to the dependent:
 * first the ids within each list, then the references between roads, checkpoints, lights, keys and
 * doors, then positions, and last the radar entries and objectives that name other items. A fault
 * in the structure stops it with false and a message in error; a lesser one adds a warning, and
 * the item is dropped, trimmed or left as it is. On the way it fills in each road's intersection
 * indices.
 */
#include "content/city/CityChecks.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace content {

namespace {

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Ids unique within one kind: the first duplicate is the error.
template <class T>
bool Unique(const std::vector<T>& items, const char* file, const char* list, std::string& error) {
    // Insert fails on an id seen before, so for the ids a, b, a the error names index 2. The set
    // is new for each list, so one id may appear in two kinds; a light must even have the id of
    // its intersection.
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (seen.insert(items[i].id).second) continue;
        error = std::string(file) + ": " + list + "[" + std::to_string(i) + "] " + Quote(items[i].id) +
                ": the id is used twice";
        return false;
    }
    return true;
}

// Drops the items standing inside a building, with a warning each.
template <class T>
void SkipInsideBuildings(const CityData& city, std::vector<T>& items, const char* file, const char* list,
                         std::vector<std::string>& warnings) {
    std::vector<T> kept;
    for (T& item : items) {
        if (const CityBuilding* b = city.BuildingAt(item.position)) {
            warnings.push_back(std::string(file) + ": " + list + " " + Quote(item.id) +
                               ": stands inside building " + Quote(b->id) + "; skipped");
            continue;
        }
        kept.push_back(std::move(item));
    }
    // The list is replaced by the kept items in their old order, so pointers and indices into it
    // taken earlier no longer hold.
    items = std::move(kept);
}

}  // namespace

// On false, error holds only the first fault found, and c may already be partly changed, so it
// should not be used. Warnings are added to those c already has.
bool CityChecks::Run(CityData& c, std::string& error) {
    auto& warnings = c.warnings;

    // The chain stops at the first list with a duplicate, whose message is then in error.
    if (!Unique(c.blocks, "blocks.json", "blocks", error) ||
        !Unique(c.buildings, "blocks.json", "buildings", error) ||
        !Unique(c.intersections, "roads.json", "intersections", error) ||
        !Unique(c.roads, "roads.json", "roads", error) ||
        !Unique(c.crossings, "roads.json", "crossings", error) ||
        !Unique(c.checkpoints, "traffic.json", "checkpoints", error) ||
        !Unique(c.spawners, "traffic.json", "spawners", error) ||
        !Unique(c.taxiRoutes, "traffic.json", "taxiRoutes", error) ||
        !Unique(c.signals, "intersections.json", "intersections", error) ||
        !Unique(c.water, "water.json", "volumes", error) || !Unique(c.piers, "water.json", "piers", error) ||
        !Unique(c.garages, "garages.json", "garages", error) ||
        !Unique(c.keys, "garages.json", "keys", error) ||
        !Unique(c.vehicles, "vehicles.json", "vehicles", error) ||
        !Unique(c.spawnPoints, "citypoints.json", "spawnPoints", error) ||
        !Unique(c.targetPoints, "citypoints.json", "targetPoints", error) ||
        !Unique(c.enemyPosts, "enemies.json", "posts", error) ||
        !Unique(c.civilians, "civilians.json", "templates", error) ||
        !Unique(c.pickups, "pickups.json", "pickups", error) ||
        !Unique(c.targets, "targets.json", "targets", error) ||
        !Unique(c.characters, "objectives.json", "characters", error) ||
        !Unique(c.runs, "objectives.json", "runs", error))
        return false;

    // Buildings stand in known blocks.
    for (const CityBuilding& b : c.buildings)
        if (!c.FindBlock(b.block)) {
            error = "blocks.json: buildings " + Quote(b.id) + ".block: no block " + Quote(b.block);
            return false;
        }

    // Roads run between intersections (a road to nowhere is refused).
    std::unordered_map<std::string, int> nodes;
    for (std::size_t i = 0; i < c.intersections.size(); ++i)
        nodes[c.intersections[i].id] = static_cast<int>(i);
    // The ids of accepted roads are collected here; the checks below only ask whether an id is
    // present.
    std::unordered_map<std::string, const CityRoad*> roads;
    for (CityRoad& r : c.roads) {
        auto from = nodes.find(r.from), to = nodes.find(r.to);
        if (from == nodes.end() || to == nodes.end()) {
            // When both ends are unknown, only "from" is reported.
            error = "roads.json: roads " + Quote(r.id) + ": a road to nowhere: " +
                    (from == nodes.end() ? "\"from\" " + Quote(r.from) : "\"to\" " + Quote(r.to)) +
                    " is no intersection";
            return false;
        }
        if (r.from == r.to) {
            error = "roads.json: roads " + Quote(r.id) + ": starts and ends at the same intersection";
            return false;
        }
        // The indices are positions in c.intersections, so that list must keep its order from here
        // on.
        r.fromIndex = from->second;
        r.toIndex = to->second;
        roads[r.id] = &r;
    }
    for (const CityCrossing& x : c.crossings)
        if (!roads.count(x.road)) {
            error = "roads.json: crossings " + Quote(x.id) + ".road: no road " + Quote(x.road);
            return false;
        }

    // The traffic graph: every checkpoint leads somewhere known.
    std::unordered_set<std::string> checkpoints;
    // All ids are collected before any link is checked, since a checkpoint may lead to one that
    // comes later in the list.
    for (const CityCheckpoint& k : c.checkpoints) checkpoints.insert(k.id);
    for (const CityCheckpoint& k : c.checkpoints) {
        // An empty road is allowed, but a named one must exist.
        if (!k.road.empty() && !roads.count(k.road)) {
            error = "traffic.json: checkpoints " + Quote(k.id) + ".road: no road " + Quote(k.road);
            return false;
        }
        // An empty next list is refused, so even the last checkpoint of a route has to lead on to
        // some other or back.
        if (k.next.empty()) {
            error = "traffic.json: checkpoints " + Quote(k.id) + ".next: a checkpoint without a next one";
            return false;
        }
        for (std::size_t i = 0; i < k.next.size(); ++i)
            if (!checkpoints.count(k.next[i])) {
                error = "traffic.json: checkpoints " + Quote(k.id) + ".next[" + std::to_string(i) +
                        "]: no checkpoint " + Quote(k.next[i]);
                return false;
            }
    }
    for (const CitySpawner& s : c.spawners)
        if (!checkpoints.count(s.startCheckpoint)) {
            error = "traffic.json: spawners " + Quote(s.id) + ".startCheckpoint: no checkpoint " +
                    Quote(s.startCheckpoint);
            return false;
        }
    for (const CityTaxiRoute& t : c.taxiRoutes)
        for (const std::string* end : {&t.start, &t.end})
            if (!checkpoints.count(*end)) {
                error = "traffic.json: taxiRoutes " + Quote(t.id) + ": no checkpoint " + Quote(*end);
                return false;
            }

    // Lights: at intersections, holding lanes of roads.
    for (const CitySignal& s : c.signals) {
        if (!nodes.count(s.id)) {
            error = "intersections.json: intersections " + Quote(s.id) +
                    ": no intersection of that id in roads.json";
            return false;
        }
        // The set is made anew for each intersection, so two intersections may use the same stop
        // line id.
        std::unordered_set<std::string> seen;
        for (const CityStopLine& line : s.stopLines) {
            // The lane is split at its last underscore, so a road id may contain some: "main_st_F"
            // gives the road "main_st" and the direction "F". Without an underscore both parts are
            // empty and the direction test refuses the lane.
            const auto cut = line.lane.rfind('_');
            const std::string road = cut == std::string::npos ? std::string() : line.lane.substr(0, cut);
            const std::string dir = cut == std::string::npos ? std::string() : line.lane.substr(cut + 1);
            if (!roads.count(road) || (dir != "F" && dir != "B")) {
                error = "intersections.json: intersections " + Quote(s.id) + ".stopLines " + Quote(line.id) +
                        ".lane: no lane " + Quote(line.lane) + " (expected <road>_F or <road>_B)";
                return false;
            }
            if (!seen.insert(line.id).second) {
                error = "intersections.json: intersections " + Quote(s.id) + ".stopLines " + Quote(line.id) +
                        ": the id is used twice";
                return false;
            }
        }
    }

    // Keys and doors.
    std::map<int, const CityGarage*> doors;
    // Garages may share a keyId. The map then holds the last of them, which is enough because only
    // the presence of a number is tested.
    for (const CityGarage& g : c.garages) doors[g.keyId] = &g;
    for (const CityKey& k : c.keys)
        if (!doors.count(k.keyId)) {
            error = "garages.json: keys " + Quote(k.id) +
                    ".keyId: a key for a missing door (no door opens with " + std::to_string(k.keyId) + ")";
            return false;
        }
    for (const CityGarage& g : c.garages) {
        const bool opened =
            std::any_of(c.keys.begin(), c.keys.end(), [&](const CityKey& k) { return k.keyId == g.keyId; });
        // A key without a door is an error above, but a locked door without a key only earns a
        // warning, and an unlocked one needs no key.
        if (g.locked && !opened)
            warnings.push_back("garages.json: garages " + Quote(g.id) + ": no key opens its door (" +
                               std::to_string(g.keyId) + "); it stays locked");
    }

    // Places: the spawn point must be free; other items inside buildings are skipped.
    if (const CityBuilding* b = c.BuildingAt(c.info.spawn)) {
        error = "city.json: player.spawn: inside building " + Quote(b->id);
        return false;
    }
    // Only the spawn's x and z are compared with the bounds, not its height.
    if (!c.info.bounds.Contains(c.info.spawn.x, c.info.spawn.z)) {
        error = "city.json: player.spawn: outside the city's bounds";
        return false;
    }
    // The skips run before the radar and objective checks, so those are made once the dropped
    // items are gone from their lists.
    SkipInsideBuildings(c, c.vehicles, "vehicles.json", "vehicles", warnings);
    SkipInsideBuildings(c, c.pickups, "pickups.json", "pickups", warnings);
    SkipInsideBuildings(c, c.targets, "targets.json", "targets", warnings);
    SkipInsideBuildings(c, c.keys, "garages.json", "keys", warnings);
    SkipInsideBuildings(c, c.spawnPoints, "citypoints.json", "spawnPoints", warnings);
    SkipInsideBuildings(c, c.targetPoints, "citypoints.json", "targetPoints", warnings);
    SkipInsideBuildings(c, c.enemyPosts, "enemies.json", "posts", warnings);
    SkipInsideBuildings(c, c.characters, "objectives.json", "characters", warnings);
    for (CityEnemyPost& e : c.enemyPosts) {
        // Only the bad points are dropped, and a post stays even if its patrol ends up empty.
        // Posts inside buildings are already gone, so their points give no warnings.
        std::vector<engine::Vector3> kept;
        for (const engine::Vector3& p : e.patrol) {
            if (c.BuildingAt(p)) {
                warnings.push_back("enemies.json: posts " + Quote(e.id) +
                                   ".patrol: a point inside a building; skipped");
                continue;
            }
            kept.push_back(p);
        }
        e.patrol = std::move(kept);
    }

    // Radar entries and objectives name items of the city.
    std::vector<CityRadarObject> radar;
    for (CityRadarObject& r : c.radar) {
        if (!c.HasObject(r.object)) {
            warnings.push_back("radar.json: objects " + Quote(r.object) +
                               ": no city item of that id; skipped");
            continue;
        }
        radar.push_back(std::move(r));
    }
    c.radar = std::move(radar);
    std::vector<CityObjective> objectives;
    std::set<int> objectiveIds;
    for (CityObjective& o : c.objectives) {
        // The id is taken before the target is checked, so an objective that is skipped still
        // claims its number, and a later one with the same id is an error.
        if (!objectiveIds.insert(o.id).second) {
            error = "objectives.json: objectives " + std::to_string(o.id) + ": the id is used twice";
            return false;
        }
        const std::string at = "objectives.json: objectives " + std::to_string(o.id);
        // An empty target is allowed. An unknown one drops the whole objective, while an unknown
        // id in counted or holds is only left out of its list.
        if (!o.target.empty() && !c.HasObject(o.target)) {
            warnings.push_back(at + ".target: no city item " + Quote(o.target) + "; skipped");
            continue;
        }
        // Both lists are filtered alike: with "ghost" unknown, "a", "ghost", "b" becomes "a", "b".
        // A list may end up empty without the objective being dropped.
        for (auto* list : {&o.counted, &o.holds}) {
            std::vector<std::string> kept;
            for (std::string& id : *list) {
                if (c.HasObject(id)) {
                    kept.push_back(std::move(id));
                    continue;
                }
                warnings.push_back(at + (list == &o.counted ? ".counted" : ".holds") + ": no city item " +
                                   Quote(id) + "; left out");
            }
            *list = std::move(kept);
        }
        // An empty speaker counts as found. The characters inside buildings have already been
        // removed, so a speaker among them is reported here, but the objective is kept.
        bool speakerFound = o.speaker.empty();
        for (const CityCharacter& ch : c.characters) speakerFound = speakerFound || ch.id == o.speaker;
        if (!speakerFound)
            warnings.push_back(at + ".speaker: no character " + Quote(o.speaker) +
                               "; its lines cannot be heard");
        if (o.type == "Speak" && o.speeches.empty())
            warnings.push_back(at + ": a Speak objective without speeches is never done by talking");
        // The objective is moved away here, so every test that reads it has to come before this
        // line.
        objectives.push_back(std::move(o));
    }
    c.objectives = std::move(objectives);
    return true;
}

}  // namespace content
