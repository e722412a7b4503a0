// CityLoader, reading: one parse function per data file, then the cross-checks (CityChecks.cpp).

#include "content/city/CityLoader.h"

#include "content/city/CityChecks.h"
#include "content/city/CityReader.h"
#include "engine/core/ResetHooks.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/TextFile.h"
#include "gameplay/player/WeaponType.h"

namespace content {

namespace {

using J = CityReader::J;

// A local static is built on first use, so the reset hook and the loader's accessors share one
// pointer without depending on the order in which globals are initialised.
std::shared_ptr<const CityData>& Remembered() {
    static std::shared_ptr<const CityData> city;
    return city;
}

// Each list of a file: every item read by `one`; an item `one` refuses stops the load.
template <class T, class F>
bool List(CityReader& r, const J& root, const std::string& path, const char* key, std::vector<T>& out,
          bool required, F one) {
    // Stays null when an optional list is absent. That counts as success and leaves `out` as it
    // was.
    const J* list = nullptr;
    if (!r.Array(root, path, key, list, required)) return false;
    if (!list) return true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const J& item = (*list)[i];
        // The path names the list, the index and the item, so a message can point to the exact
        // place in the file. Nested lists pass their own path in and extend it.
        const std::string p = CityReader::Item(CityReader::Join(path, key), i, item);
        if (!item.is_object()) return r.Fail(p, "expected an object");
        // A fresh value for each item: optional keys that are absent leave the defaults from
        // CityData.h in place, and nothing carries over from the item before.
        T value;
        // Items read before the refusal stay in `out`. LoadTexts copes with that by filling a
        // local city and dropping it on failure.
        if (!one(item, p, value)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

// An absent yaw keeps the caller's value. The limits accept a turn given either way, so -90 and
// 270 are both valid for the same heading and are stored as written.
bool Yaw(CityReader& r, const J& o, const std::string& p, float& yaw) {
    return r.Number(o, p, "yaw", yaw, false, -360.0f, 360.0f);
}

// Fills CityInfo only. The nested objects are opened one by one, and the pointer to a required
// object is dereferenced only after its Object call has succeeded.
bool ReadCity(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "name", "bounds", "player", "navigation"});
    CityInfo& info = c.info;
    if (!r.String(root, "", "name", info.name, true) || !r.Rect(root, "", "bounds", info.bounds, true))
        return false;
    const J* player = nullptr;
    if (!r.Object(root, "", "player", player, true)) return false;
    r.Keys(*player, "player", {"spawn", "lastLocation"});
    const J* spawn = nullptr;
    if (!r.Object(*player, "player", "spawn", spawn, true) ||
        !r.Vec3(*spawn, "player.spawn", "position", info.spawn, true) ||
        !Yaw(r, *spawn, "player.spawn", info.spawnYaw))
        return false;
    // An optional block: without it the stored location is restored up to the default height of
    // 120 m. A block with just one of the two keys changes that one and keeps the other default.
    const J* last = nullptr;
    if (!r.Object(*player, "player", "lastLocation", last, false)) return false;
    if (last) {
        r.Keys(*last, "player.lastLocation", {"restore", "maxHeight"});
        if (!r.Bool(*last, "player.lastLocation", "restore", info.restoreLastLocation, false) ||
            !r.Number(*last, "player.lastLocation", "maxHeight", info.lastLocationMaxHeight, false, 0.0f,
                      1e4f))
            return false;
    }
    const J* nav = nullptr;
    if (!r.Object(root, "", "navigation", nav, false)) return false;
    // Each navigation setting is optional by itself, so a file may change the voxel size alone and
    // keep the remaining defaults. The lower limits hold radius, height, voxel and tile size above
    // zero, and a road cost under 1 is refused, so roads cannot be made cheaper than that.
    if (nav) {
        auto& n = info.navigation;
        const std::string p = "navigation";
        r.Keys(
            *nav, p,
            {"agentRadius", "agentHeight", "agentClimb", "agentSlope", "voxelSize", "tileSize", "roadCost"});
        if (!r.Number(*nav, p, "agentRadius", n.agentRadius, false, 0.05f, 5.0f) ||
            !r.Number(*nav, p, "agentHeight", n.agentHeight, false, 0.2f, 10.0f) ||
            !r.Number(*nav, p, "agentClimb", n.agentClimb, false, 0.0f, 5.0f) ||
            !r.Number(*nav, p, "agentSlope", n.agentSlope, false, 0.0f, 85.0f) ||
            !r.Number(*nav, p, "voxelSize", n.voxelSize, false, 0.05f, 2.0f) ||
            !r.Int(*nav, p, "tileSize", n.tileSize, false, 16, 1024) ||
            !r.Number(*nav, p, "roadCost", n.roadCost, false, 1.0f, 1000.0f))
            return false;
    }
    return true;
}

// Reads the blocks first, then the buildings. A building's `block` is stored as plain text here;
// whether such a block exists is a matter for the cross-checks, once the whole city has been read.
bool ReadBlocks(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "kinds", "blocks", "buildings"});
    // The spelling must match exactly, including case. A new BlockKind needs a row here before a
    // file can name it.
    static const std::pair<const char*, BlockKind> kKinds[] = {
        {"buildings", BlockKind::Buildings}, {"park", BlockKind::Park},       {"plaza", BlockKind::Plaza},
        {"helipad", BlockKind::Helipad},     {"carpark", BlockKind::CarPark}, {"garages", BlockKind::Garages},
        {"harbour", BlockKind::Harbour}};
    if (!List(r, root, "", "blocks", c.blocks, true, [&](const J& o, const std::string& p, CityBlock& b) {
            r.Keys(o, p, {"id", "kind", "min", "max"});
            std::string kind;
            if (!r.Id(o, p, b.id) || !r.String(o, p, "kind", kind, true) || !r.Rect(o, p, b.rect))
                return false;
            for (const auto& [name, value] : kKinds)
                if (kind == name) {
                    b.kind = value;
                    return true;
                }
            // An unknown block kind stops the load, unlike an unknown vehicle, enemy or pickup
            // kind, which is skipped with a warning.
            return r.Fail(CityReader::Join(p, "kind"), "unknown block kind \"" + kind + "\"");
        }))
        return false;
    return List(
        r, root, "", "buildings", c.buildings, true, [&](const J& o, const std::string& p, CityBuilding& b) {
            r.Keys(o, p, {"id", "block", "center", "size", "height", "style"});
            // The chain stops at the first field that fails, so the error tells of that field. The
            // size test has to come last because width and depth are filled in by the chain
            // itself; a footprint of 0.5 by 20 m is refused.
            return r.Id(o, p, b.id) && r.String(o, p, "block", b.block, true) &&
                   r.XZ(o, p, "center", b.x, b.z, true) && r.XZ(o, p, "size", b.width, b.depth, true) &&
                   r.Number(o, p, "height", b.height, true, 1.0f, 500.0f) &&
                   r.String(o, p, "style", b.style, false) &&
                   (b.width >= 1.0f && b.depth >= 1.0f
                        ? true
                        : r.Fail(CityReader::Join(p, "size"), "at least 1 m each way"));
        });
}

// Street-wide measures come first, then the three lists. Roads keep their end points as
// intersection ids, and `fromIndex` and `toIndex` are not filled in by this reader.
bool ReadRoads(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "",
           {"schemaVersion", "carriageway", "laneWidth", "sidewalk", "kerbHeight", "intersections", "roads",
            "crossings"});
    // These four are optional and keep the defaults of CityData. A kerb height of 0 is accepted,
    // which makes the pavement level with the street.
    if (!r.Number(root, "", "carriageway", c.carriageway, false, 3.0f, 40.0f) ||
        !r.Number(root, "", "laneWidth", c.laneWidth, false, 2.0f, 10.0f) ||
        !r.Number(root, "", "sidewalk", c.sidewalk, false, 0.5f, 20.0f) ||
        !r.Number(root, "", "kerbHeight", c.kerbHeight, false, 0.0f, 0.5f))
        return false;
    if (!List(r, root, "", "intersections", c.intersections, true,
              [&](const J& o, const std::string& p, CityIntersection& x) {
                  r.Keys(o, p, {"id", "position"});
                  return r.Id(o, p, x.id) && r.XZ(o, p, "position", x.x, x.z, true);
              }))
        return false;
    if (!List(r, root, "", "roads", c.roads, true, [&](const J& o, const std::string& p, CityRoad& rd) {
            r.Keys(o, p, {"id", "from", "to", "lanes", "width"});
            return r.Id(o, p, rd.id) && r.String(o, p, "from", rd.from, true) &&
                   r.String(o, p, "to", rd.to, true) && r.Int(o, p, "lanes", rd.lanes, false, 1, 8) &&
                   r.Number(o, p, "width", rd.width, false, 3.0f, 40.0f);
        }))
        return false;
    return List(
        r, root, "", "crossings", c.crossings, false, [&](const J& o, const std::string& p, CityCrossing& x) {
            r.Keys(o, p, {"id", "road", "end", "width"});
            // Read as text and turned into a flag: "start" is the road's `from` end, "end" its
            // `to` end. The key is required, so a crossing cannot fall back on the default end
            // unnoticed.
            std::string end;
            if (!r.Id(o, p, x.id) || !r.String(o, p, "road", x.road, true) ||
                !r.String(o, p, "end", end, true) || !r.Number(o, p, "width", x.width, false, 1.0f, 10.0f))
                return false;
            if (end != "start" && end != "end")
                return r.Fail(CityReader::Join(p, "end"), "expected \"start\" or \"end\"");
            x.atStart = end == "start";
            return true;
        });
}

// Checkpoints form a graph through the ids in `next`. Those ids, a spawner's start checkpoint and
// the two ends of a taxi route are read as text only, which lets a checkpoint name one that comes
// later in the list.
bool ReadTraffic(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "checkpoints", "spawners", "taxiRoutes"});
    if (!List(r, root, "", "checkpoints", c.checkpoints, true,
              [&](const J& o, const std::string& p, CityCheckpoint& k) {
                  r.Keys(o, p, {"id", "road", "lane", "position", "yaw", "speedLimit", "next"});
                  // `road` and `lane` may be left out, but `next` must be present. The speed
                  // limit's range starts at -1 so that a file can write out the value that leaves
                  // a car's limit alone.
                  return r.Id(o, p, k.id) && r.String(o, p, "road", k.road, false) &&
                         r.String(o, p, "lane", k.lane, false) &&
                         r.Vec3(o, p, "position", k.position, true) && Yaw(r, o, p, k.yaw) &&
                         r.Int(o, p, "speedLimit", k.speedLimit, false, -1, 300) &&
                         r.Strings(o, p, "next", k.next, true);
              }))
        return false;
    if (!List(r, root, "", "spawners", c.spawners, false,
              [&](const J& o, const std::string& p, CitySpawner& s) {
                  r.Keys(o, p,
                         {"id", "position", "yaw", "size", "startCheckpoint", "count", "interval",
                          "distanceKept", "recklessness"});
                  // XZ is used here to read a plain pair of numbers, not a position. The variables
                  // start with the default values, so an absent key passes the checks below and
                  // writes the same defaults back. Recklessness goes through floats because XZ
                  // fills floats.
                  float dmin = s.distanceKeptMin, dmax = s.distanceKeptMax, rmin = 0, rmax = 1;
                  if (!r.Id(o, p, s.id) || !r.Vec3(o, p, "position", s.position, true) ||
                      !Yaw(r, o, p, s.yaw) || !r.Vec3(o, p, "size", s.size, false) ||
                      !r.String(o, p, "startCheckpoint", s.startCheckpoint, true) ||
                      !r.Int(o, p, "count", s.count, false, 0, 1000) ||
                      !r.Number(o, p, "interval", s.interval, false, 0.0f, 3600.0f) ||
                      !r.XZ(o, p, "distanceKept", dmin, dmax, false) ||
                      !r.XZ(o, p, "recklessness", rmin, rmax, false))
                      return false;
                  // Equal ends are allowed, so [2, 2] means one fixed distance, while [3, 2] and
                  // [-1, 2] are refused.
                  if (dmin < 0.0f || dmax < dmin)
                      return r.Fail(CityReader::Join(p, "distanceKept"),
                                    "expected [min, max], 0 <= min <= max");
                  if (rmin < 0.0f || rmax < rmin)
                      return r.Fail(CityReader::Join(p, "recklessness"),
                                    "expected [min, max), 0 <= min <= max");
                  s.distanceKeptMin = dmin;
                  s.distanceKeptMax = dmax;
                  // The fraction is cut off after the check: [0.5, 2.9] is stored as 0 and 2. As
                  // neither number is negative, cutting keeps min at or below max, but a narrow
                  // pair can collapse, as [1.2, 1.9] does to 1 and 1.
                  s.recklessnessMin = static_cast<int>(rmin);
                  s.recklessnessMax = static_cast<int>(rmax);
                  return true;
              }))
        return false;
    return List(r, root, "", "taxiRoutes", c.taxiRoutes, false,
                [&](const J& o, const std::string& p, CityTaxiRoute& t) {
                    r.Keys(o, p, {"id", "start", "end"});
                    return r.Id(o, p, t.id) && r.String(o, p, "start", t.start, true) &&
                           r.String(o, p, "end", t.end, true);
                });
}

// The list is called "intersections" in the file but goes into `signals`; the intersections
// themselves come from roads.json. A signal's id is meant to name one of those.
bool ReadIntersections(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "intersections"});
    return List(r, root, "", "intersections", c.signals, true,
                [&](const J& o, const std::string& p, CitySignal& s) {
                    r.Keys(o, p, {"id", "wait", "stopLines"});
                    if (!r.Id(o, p, s.id) || !r.Number(o, p, "wait", s.wait, false, 0.5f, 600.0f))
                        return false;
                    // A list inside a list: the item path `p` becomes the parent path, so a
                    // message names both the signal and the stop line. File order is kept, and
                    // that order is the order of the green phases.
                    return List(r, o, p, "stopLines", s.stopLines, true,
                                [&](const J& l, const std::string& q, CityStopLine& line) {
                                    r.Keys(l, q, {"id", "lane", "position", "yaw", "size"});
                                    return r.Id(l, q, line.id) && r.String(l, q, "lane", line.lane, true) &&
                                           r.Vec3(l, q, "position", line.position, true) &&
                                           Yaw(r, l, q, line.yaw) && r.Vec3(l, q, "size", line.size, false);
                                });
                });
}

// Shared by the beds and the piers, which have the same three keys.
bool ReadBox(CityReader& r, const J& o, const std::string& p, CityBox& b) {
    r.Keys(o, p, {"id", "min", "max"});
    if (!r.Id(o, p, b.id) || !r.Vec3(o, p, "min", b.min, true) || !r.Vec3(o, p, "max", b.max, true))
        return false;
    // Each side must have a real extent, so min equal to max is refused too. Written as a negated
    // "less than" so that a NaN, which fails every comparison, would be refused as well.
    if (!(b.min.x < b.max.x && b.min.y < b.max.y && b.min.z < b.max.z))
        return r.Fail(p, "\"min\" must lie below \"max\"");
    return true;
}

// Water volumes have a reader of their own because they carry a surface height and a kind; beds
// and piers are plain boxes.
bool ReadWater(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "volumes", "beds", "ramps", "piers"});
    if (!List(r, root, "", "volumes", c.water, true, [&](const J& o, const std::string& p, CityWater& w) {
            r.Keys(o, p, {"id", "min", "max", "surface", "kind"});
            if (!r.Id(o, p, w.id) || !r.Vec3(o, p, "min", w.min, true) || !r.Vec3(o, p, "max", w.max, true) ||
                !r.Number(o, p, "surface", w.surface, true, -1e4f, 1e4f) ||
                !r.String(o, p, "kind", w.kind, false))
                return false;
            // WaterAt tests a point against these corners, so a volume with swapped corners would
            // hold no point at all.
            if (!(w.min.x < w.max.x && w.min.y < w.max.y && w.min.z < w.max.z))
                return r.Fail(p, "\"min\" must lie below \"max\"");
            return true;
        }))
        return false;
    // List calls its reader with three arguments. The lambda supplies the CityReader that ReadBox
    // needs as a fourth.
    auto box = [&](const J& o, const std::string& p, CityBox& b) { return ReadBox(r, o, p, b); };
    if (!List(r, root, "", "beds", c.beds, false, box) || !List(r, root, "", "piers", c.piers, false, box))
        return false;
    // The two ends are full 3D points, and it is their difference in height that gives the ramp
    // its slope. They are not compared, so a ramp may be listed from its top or from its bottom.
    return List(r, root, "", "ramps", c.ramps, false, [&](const J& o, const std::string& p, CityRamp& ramp) {
        r.Keys(o, p, {"id", "from", "to", "width"});
        return r.Id(o, p, ramp.id) && r.Vec3(o, p, "from", ramp.from, true) &&
               r.Vec3(o, p, "to", ramp.to, true) && r.Number(o, p, "width", ramp.width, false, 1.0f, 50.0f);
    });
}

// The rectangle is read from the item's own "min" and "max", not from a nested object. An overload
// further down has the same name but takes a CityObjective; the type of the last argument decides
// which one is called.
bool ReadArea(CityReader& r, const J& o, const std::string& p, CityArea& a) {
    r.Keys(o, p, {"id", "min", "max"});
    return r.Id(o, p, a.id) && r.Rect(o, p, a.rect);
}

// Reads seven independent lists, each optional, so a city may go without parks, airfields and the
// rest.
bool ReadLandmarks(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "",
           {"schemaVersion", "parks", "helipads", "carparks", "airfields", "aprons", "sidewalkStrips",
            "barriers"});
    // One reader serves the park paths, the aprons and the pavement strips.
    auto area = [&](const J& o, const std::string& p, CityArea& a) { return ReadArea(r, o, p, a); };
    if (!List(r, root, "", "parks", c.parks, false, [&](const J& o, const std::string& p, CityPark& park) {
            r.Keys(o, p, {"id", "block", "paths", "trees"});
            // The park's two inner lists are part of the same chain, so a broken tree refuses its
            // park and with it the whole load.
            return r.Id(o, p, park.id) && r.String(o, p, "block", park.block, true) &&
                   List(r, o, p, "paths", park.paths, false, area) &&
                   List(r, o, p, "trees", park.trees, false,
                        [&](const J& t, const std::string& q, CityTree& tree) {
                            r.Keys(t, q, {"id", "position", "height"});
                            return r.Id(t, q, tree.id) && r.Vec3(t, q, "position", tree.position, true) &&
                                   r.Number(t, q, "height", tree.height, false, 1.0f, 60.0f);
                        });
        }))
        return false;
    if (!List(r, root, "", "helipads", c.helipads, false,
              [&](const J& o, const std::string& p, CityHelipad& h) {
                  r.Keys(o, p, {"id", "block", "center", "size"});
                  // A helipad may stand outside the blocks, so its `block` is optional; a park or
                  // a car park must name one.
                  return r.Id(o, p, h.id) && r.String(o, p, "block", h.block, false) &&
                         r.Vec3(o, p, "center", h.center, true) &&
                         r.Number(o, p, "size", h.size, false, 4.0f, 60.0f);
              }))
        return false;
    if (!List(r, root, "", "carparks", c.carParks, false,
              [&](const J& o, const std::string& p, CityCarPark& k) {
                  r.Keys(o, p, {"id", "block"});
                  return r.Id(o, p, k.id) && r.String(o, p, "block", k.block, true);
              }))
        return false;
    if (!List(r, root, "", "airfields", c.airfields, false,
              [&](const J& o, const std::string& p, CityAirfield& a) {
                  r.Keys(o, p, {"id", "ground", "runway", "apron", "hangars"});
                  return r.Id(o, p, a.id) && r.Rect(o, p, "ground", a.ground, true) &&
                         r.Rect(o, p, "runway", a.runway, true) && r.Rect(o, p, "apron", a.apron, true) &&
                         List(r, o, p, "hangars", a.hangars, false,
                              [&](const J& h, const std::string& q, CityBuilding& b) {
                                  r.Keys(h, q, {"id", "center", "size", "height"});
                                  // Hangars reuse CityBuilding, which lets BuildingAt test them
                                  // like other buildings. Their items have no block or style key,
                                  // so both are set here. The airfield's id is already known at
                                  // this point because the chain reads it before the hangars.
                                  b.block = a.id;
                                  b.style = "grey";
                                  return r.Id(h, q, b.id) && r.XZ(h, q, "center", b.x, b.z, true) &&
                                         r.XZ(h, q, "size", b.width, b.depth, true) &&
                                         r.Number(h, q, "height", b.height, true, 1.0f, 100.0f);
                              });
              }))
        return false;
    if (!List(r, root, "", "aprons", c.aprons, false, area) ||
        !List(r, root, "", "sidewalkStrips", c.sidewalkStrips, false, area))
        return false;
    // A barrier is a line between two ground points; its ends have x and z but no height.
    return List(r, root, "", "barriers", c.barriers, false,
                [&](const J& o, const std::string& p, CityBarrier& b) {
                    r.Keys(o, p, {"id", "from", "to"});
                    return r.Id(o, p, b.id) && r.XZ(o, p, "from", b.fromX, b.fromZ, true) &&
                           r.XZ(o, p, "to", b.toX, b.toZ, true);
                });
}

// Garages and keys come from one file. A door and a key each carry a `keyId` number with the same
// limits, 0 to 1000000, separate from their text ids.
bool ReadGarages(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "garages", "keys"});
    if (!List(r, root, "", "garages", c.garages, false, [&](const J& o, const std::string& p, CityGarage& g) {
            r.Keys(o, p, {"id", "position", "yaw", "size", "door"});
            const J* door = nullptr;
            // The required door object must be read last in this chain and checked before it is
            // dereferenced below.
            if (!r.Id(o, p, g.id) || !r.Vec3(o, p, "position", g.position, true) || !Yaw(r, o, p, g.yaw) ||
                !r.Vec3(o, p, "size", g.size, false) || !r.Object(o, p, "door", door, true))
                return false;
            const std::string q = CityReader::Join(p, "door");
            r.Keys(*door, q, {"id", "keyId", "locked", "doorType", "material"});
            // The door's id goes into the garage record as `doorId`. CityData::HasObject looks
            // there, so other files can refer to a door by its own id.
            return r.Id(*door, q, g.doorId) && r.Int(*door, q, "keyId", g.keyId, true, 0, 1000000) &&
                   r.Bool(*door, q, "locked", g.locked, false) &&
                   r.String(*door, q, "doorType", g.doorType, false) &&
                   r.String(*door, q, "material", g.doorMaterial, false);
        }))
        return false;
    return List(r, root, "", "keys", c.keys, false, [&](const J& o, const std::string& p, CityKey& k) {
        r.Keys(o, p, {"id", "keyId", "name", "position", "levelItem"});
        return r.Id(o, p, k.id) && r.Int(o, p, "keyId", k.keyId, true, 0, 1000000) &&
               r.String(o, p, "name", k.name, true) && r.Vec3(o, p, "position", k.position, true) &&
               r.Bool(o, p, "levelItem", k.levelItem, false);
    });
}

// An unknown kind costs just that vehicle, not the load. A field that is malformed still stops the
// load, even on a vehicle of unknown kind, because the fields are read before the kind is matched.
bool ReadVehicles(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "vehicles"});
    static const std::pair<const char*, VehicleKind> kKinds[] = {
        {"car", VehicleKind::Car},           {"bike", VehicleKind::Bike},
        {"boat", VehicleKind::Boat},         {"helicopter", VehicleKind::Helicopter},
        {"airplane", VehicleKind::Airplane}, {"simplebike", VehicleKind::SimpleBike},
        {"roamer", VehicleKind::Roamer}};
    // List appends each item its reader accepts, so skipped vehicles land here too and are
    // filtered out before anything reaches the city.
    std::vector<CityVehicle> all;
    if (!List(r, root, "", "vehicles", all, true, [&](const J& o, const std::string& p, CityVehicle& v) {
            r.Keys(o, p, {"id", "kind", "position", "yaw", "color", "isAd", "waypoints"});
            std::string kind;
            const J* waypoints = nullptr;
            if (!r.Id(o, p, v.id) || !r.String(o, p, "kind", kind, true) ||
                !r.Vec3(o, p, "position", v.position, true) || !Yaw(r, o, p, v.yaw) ||
                !r.Colour(o, p, "color", v.color, false) || !r.Bool(o, p, "isAd", v.isAd, false) ||
                !r.Array(o, p, "waypoints", waypoints, false))
                return false;
            // Waypoints are bare coordinate arrays without ids, so List, which wants objects,
            // cannot read them.
            if (waypoints) {
                for (std::size_t i = 0; i < waypoints->size(); ++i) {
                    const std::string q = CityReader::Join(p, "waypoints") + "[" + std::to_string(i) + "]";
                    // Vec3 looks up a named key in an object, so the bare array is wrapped as
                    // {"point": [...]}. The path in `q` still shows the real place, such as
                    // waypoints[0] for the first.
                    J holder = J::object();
                    holder["point"] = (*waypoints)[i];
                    engine::Vector3 point;
                    if (!r.Vec3(holder, q, "point", point, true)) return false;
                    v.waypoints.push_back(point);
                }
            }
            v.id = v.id;
            for (const auto& [name, value] : kKinds)
                if (kind == name) {
                    v.kind = value;
                    return true;
                }
            r.Warn(p, "unknown vehicle kind \"" + kind + "\", skipped");
            // An empty id marks the vehicle as skipped. Returning true is what keeps the load
            // going.
            v.id.clear();
            return true;
        }))
        return false;
    // Drops the marked vehicles and moves the others over in file order.
    for (CityVehicle& v : all)
        if (!v.id.empty()) c.vehicles.push_back(std::move(v));
    return true;
}

// Shared by the two point lists below, whose items look the same.
bool ReadPoint(CityReader& r, const J& o, const std::string& p, CityPoint& pt) {
    r.Keys(o, p, {"id", "position"});
    return r.Id(o, p, pt.id) && r.Vec3(o, p, "position", pt.position, true);
}

// Both lists must be present. They are read in the order written, so when both are at fault the
// error tells of the spawn points.
bool ReadCityPoints(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "spawnPoints", "targetPoints"});
    auto point = [&](const J& o, const std::string& p, CityPoint& pt) { return ReadPoint(r, o, p, pt); };
    return List(r, root, "", "spawnPoints", c.spawnPoints, true, point) &&
           List(r, root, "", "targetPoints", c.targetPoints, true, point);
}

// Works like the vehicles: read into a local list, empty the id of an unknown kind, then copy the
// rest.
bool ReadEnemies(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "posts"});
    std::vector<CityEnemyPost> all;
    if (!List(r, root, "", "posts", all, true, [&](const J& o, const std::string& p, CityEnemyPost& e) {
            r.Keys(o, p,
                   {"id", "kind", "position", "yaw", "patroller", "patrol", "speed", "health", "range",
                    "damage", "bat", "checker"});
            std::string kind;
            const J* patrol = nullptr;
            // A range or damage of 0 is accepted on purpose, as it stands for the kind's own value
            // and CityCrowd fills that in. Health must be at least 1. A post marked as patroller
            // without a `patrol` list also passes; CityCrowd then lets it stand.
            if (!r.Id(o, p, e.id) || !r.String(o, p, "kind", kind, true) ||
                !r.Vec3(o, p, "position", e.position, true) || !Yaw(r, o, p, e.yaw) ||
                !r.Bool(o, p, "patroller", e.patroller, false) ||
                !r.Number(o, p, "speed", e.speed, false, 0.0f, 20.0f) ||
                !r.Int(o, p, "health", e.health, false, 1, 100000) ||
                !r.Array(o, p, "patrol", patrol, false) ||
                !r.Number(o, p, "range", e.range, false, 0.0f, 500.0f) ||
                !r.Int(o, p, "damage", e.damage, false, 0, 1000) || !r.Bool(o, p, "bat", e.bat, false) ||
                !r.String(o, p, "checker", e.checker, false))
                return false;
            // The points keep their file order. Each is wrapped in an object for Vec3 in the same
            // way as a vehicle's waypoints.
            if (patrol) {
                for (std::size_t i = 0; i < patrol->size(); ++i) {
                    const std::string q = CityReader::Join(p, "patrol") + "[" + std::to_string(i) + "]";
                    J holder = J::object();
                    holder["point"] = (*patrol)[i];
                    engine::Vector3 point;
                    if (!r.Vec3(holder, q, "point", point, true)) return false;
                    e.patrol.push_back(point);
                }
            }
            if (kind == "melee") {
                e.kind = EnemyKind::Melee;
            } else if (kind == "shooter") {
                e.kind = EnemyKind::Shooter;
            } else {
                r.Warn(p, "unknown enemy kind \"" + kind + "\", skipped");
                // Marks the post as skipped; the loop after List leaves it out.
                e.id.clear();
            }
            return true;
        }))
        return false;
    // The elements are moved from, so `all` must not be read after this loop.
    for (CityEnemyPost& e : all)
        if (!e.id.empty()) c.enemyPosts.push_back(std::move(e));
    return true;
}

// `count` is the one number a template has to give. Zero is valid and places nobody, which
// switches a template off without removing it.
bool ReadCivilians(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "templates"});
    return List(r, root, "", "templates", c.civilians, true,
                [&](const J& o, const std::string& p, CityCivilianTemplate& t) {
                    r.Keys(o, p,
                           {"id", "count", "escape", "health", "hostileHealth", "hostileSpeed",
                            "hostileDamage", "cash"});
                    return r.Id(o, p, t.id) && r.Int(o, p, "count", t.count, true, 0, 1000) &&
                           r.Bool(o, p, "escape", t.escape, false) &&
                           r.Int(o, p, "health", t.health, false, 1, 100000) &&
                           r.Int(o, p, "hostileHealth", t.hostileHealth, false, 1, 100000) &&
                           r.Number(o, p, "hostileSpeed", t.hostileSpeed, false, 0.1f, 20.0f) &&
                           r.Int(o, p, "hostileDamage", t.hostileDamage, false, 0, 1000) &&
                           r.Int(o, p, "cash", t.cash, false, 0, 100000);
                });
}

// Adds a second stage to the scheme of vehicles and enemies: after the kind is known, the weapon
// and the character are checked against it, and a mismatch also costs just the pickup.
bool ReadPickups(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "pickups"});
    std::vector<CityPickup> all;
    if (!List(r, root, "", "pickups", all, true, [&](const J& o, const std::string& p, CityPickup& k) {
            r.Keys(o, p, {"id", "kind", "position", "weapon", "amount", "video", "levelItem", "character"});
            std::string kind;
            // A character given in the file must be 0 or more, so the default of -1 that survives
            // here means the key was absent. The check further down relies on that.
            if (!r.Id(o, p, k.id) || !r.String(o, p, "kind", kind, true) ||
                !r.Vec3(o, p, "position", k.position, true) || !r.String(o, p, "weapon", k.weapon, false) ||
                !r.Int(o, p, "amount", k.amount, false, 0, 1000000) ||
                !r.Bool(o, p, "video", k.video, false) || !r.Bool(o, p, "levelItem", k.levelItem, false) ||
                !r.Int(o, p, "character", k.character, false, 0, 1000))
                return false;
            static const std::pair<const char*, PickupKind> kKinds[] = {
                {"medkit", PickupKind::Medkit}, {"ammo", PickupKind::Ammo},
                {"cash", PickupKind::Cash},     {"meat", PickupKind::Meat},
                {"weapon", PickupKind::Weapon}, {"character", PickupKind::Character}};
            // The match cannot return at once as it does for vehicles, since the checks below
            // still need the kind, so the result is kept in a flag.
            bool known = false;
            for (const auto& [name, value] : kKinds)
                if (kind == name) {
                    k.kind = value;
                    known = true;
                }
            // Leaves before the weapon checks. Otherwise they would judge the pickup by its
            // default kind, Medkit.
            if (!known) {
                r.Warn(p, "unknown pickup kind \"" + kind + "\", skipped");
                k.id.clear();
                return true;
            }
            // Ammunition is for a pistol; a weapon pickup holds a pistol or the bat; a pad names a character.
            const auto weapon = MetroSandbox::ParseWeaponType(k.weapon);
            // The parsed value is used only if the name was recognised; an empty or unknown name
            // leaves this false.
            const bool pistol = weapon && MetroSandbox::IsPistol(*weapon);
            // Ammo for "BaseballBat" is skipped, while a weapon pickup with "BaseballBat" is kept.
            // Medkits, cash, meat and character pads are not tested, so a weapon text on them does
            // no harm and is stored as read.
            if ((k.kind == PickupKind::Ammo && !pistol) ||
                (k.kind == PickupKind::Weapon &&
                 !(pistol || weapon == MetroSandbox::WeaponType::BaseballBat))) {
                r.Warn(CityReader::Join(p, "weapon"),
                       "\"" + k.weapon + "\" is no weapon of this kind, skipped");
                k.id.clear();
            } else if (k.kind == PickupKind::Character && k.character < 0) {
                // Roster index 0 is a valid choice, so the test is for a negative number and not
                // for zero.
                r.Warn(p, "a character pad needs \"character\", skipped");
                k.id.clear();
            }
            return true;
        }))
        return false;
    // Whatever the reason for the skip, the empty id is the single sign this loop needs.
    for (CityPickup& k : all)
        if (!k.id.empty()) c.pickups.push_back(std::move(k));
    return true;
}

// No target is skipped with a warning here: a bad field refuses the whole file.
bool ReadTargets(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "targets"});
    return List(r, root, "", "targets", c.targets, true,
                [&](const J& o, const std::string& p, CityTarget& t) {
                    r.Keys(o, p, {"id", "position", "yaw", "health"});
                    return r.Id(o, p, t.id) && r.Vec3(o, p, "position", t.position, true) &&
                           r.Number(o, p, "yaw", t.yaw, false, -360.0f, 360.0f) &&
                           r.Int(o, p, "health", t.health, false, 1, 1000000);
                });
}

// Radar entries have no id of their own; `object` names an item from another file. The icon type
// is taken as written, with no list of known types checked here.
bool ReadRadar(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "objects"});
    return List(r, root, "", "objects", c.radar, true,
                [&](const J& o, const std::string& p, CityRadarObject& x) {
                    r.Keys(o, p, {"object", "type"});
                    return r.String(o, p, "object", x.object, true) && r.String(o, p, "type", x.type, true);
                });
}

// Reads an optional event of an objective. When the key is absent the three strings stay empty,
// and an empty `event` is how later code can tell that nothing is to be sent.
bool ReadEvent(CityReader& r, const J& o, const std::string& p, const char* key, CitySceneEvent& e) {
    const J* event = nullptr;
    if (!r.Object(o, p, key, event, false)) return false;
    if (!event) return true;
    const std::string q = CityReader::Join(p, key);
    r.Keys(*event, q, {"object", "tag", "event"});
    if (!r.String(*event, q, "object", e.object, false) || !r.String(*event, q, "tag", e.tag, false) ||
        !r.String(*event, q, "event", e.event, true))
        return false;
    // Without an object or a tag the message would have no receiver. Giving both is accepted.
    if (e.object.empty() && e.tag.empty()) return r.Fail(q, "names no object and no tag");
    return true;
}

// The overload for an objective's own trigger area; the other one reads a named ground rectangle.
bool ReadArea(CityReader& r, const J& o, const std::string& p, CityObjective& x) {
    const J* area = nullptr;
    if (!r.Object(o, p, "area", area, false)) return false;
    if (!area) return true;
    const std::string q = CityReader::Join(p, "area");
    r.Keys(*area, q, {"base", "size", "yaw"});
    // Set as soon as the key is found. If a field below fails, the whole load fails, so no
    // finished city holds a half-read area.
    x.hasArea = true;
    if (!r.Vec3(*area, q, "base", x.area.base, true) || !r.Vec3(*area, q, "size", x.area.size, false) ||
        !Yaw(r, *area, q, x.area.yaw))
        return false;
    const engine::Vector3& s = x.area.size;
    // The limits are inclusive, and the default of 8 by 4 by 8 m passes when `size` is absent. As
    // with the boxes, the negated form would also refuse a NaN.
    if (!(s.x >= 0.5f && s.y >= 0.5f && s.z >= 0.5f && s.x <= 500.0f && s.y <= 500.0f && s.z <= 500.0f))
        return r.Fail(CityReader::Join(q, "size"), "each side 0.5 to 500 m");
    return true;
}

// Reads the people to talk to and the timed runs, then the objectives that make use of such items.
// Targets, speakers, counted and held items are stored as ids and are not looked up here.
bool ReadObjectives(CityReader& r, const J& root, CityData& c) {
    r.Keys(root, "", {"schemaVersion", "characters", "objectives", "runs"});
    if (!List(r, root, "", "characters", c.characters, false,
              [&](const J& o, const std::string& p, CityCharacter& ch) {
                  r.Keys(o, p, {"id", "position", "yaw"});
                  return r.Id(o, p, ch.id) && r.Vec3(o, p, "position", ch.position, true) &&
                         Yaw(r, o, p, ch.yaw);
              }))
        return false;
    if (!List(r, root, "", "runs", c.runs, false, [&](const J& o, const std::string& p, CityRun& run) {
            r.Keys(o, p, {"id", "seconds"});
            return r.Id(o, p, run.id) && r.Number(o, p, "seconds", run.seconds, true, 1.0f, 3600.0f);
        }))
        return false;
    return List(
        r, root, "", "objectives", c.objectives, true,
        [&](const J& o, const std::string& p, CityObjective& x) {
            r.Keys(o, p,
                   {"id", "title", "type", "amount", "target", "related", "coins", "speaker", "speeches",
                    "description", "showMarker", "hideObject", "icon", "showSpeakerMarker", "afterSpeech",
                    "onClaim", "area", "counted", "holds"});
            // An objective's id is a number, unlike the text ids elsewhere, so it is read with
            // Int. The nested event and area readers sit in the same chain, and the first failure
            // among them ends the load.
            if (!r.Int(o, p, "id", x.id, true, 0, 1000000) || !r.String(o, p, "title", x.title, false) ||
                !r.String(o, p, "type", x.type, true) ||
                !r.Int(o, p, "amount", x.amount, false, 0, 1000000) ||
                !r.String(o, p, "target", x.target, false) || !r.String(o, p, "related", x.related, false) ||
                !r.Int(o, p, "coins", x.coins, false, 0, 100000000) ||
                !r.String(o, p, "speaker", x.speaker, false) ||
                !r.Strings(o, p, "speeches", x.speeches, false) ||
                !r.String(o, p, "description", x.description, false) ||
                !r.Bool(o, p, "showMarker", x.showMarker, false) ||
                !r.Bool(o, p, "hideObject", x.hideObject, false) || !r.String(o, p, "icon", x.icon, false) ||
                !r.Bool(o, p, "showSpeakerMarker", x.showSpeakerMarker, false) ||
                !ReadEvent(r, o, p, "afterSpeech", x.afterSpeech) ||
                !ReadEvent(r, o, p, "onClaim", x.onClaim) || !ReadArea(r, o, p, x) ||
                !r.Strings(o, p, "counted", x.counted, false) || !r.Strings(o, p, "holds", x.holds, false))
                return false;
            static const char* kTypes[] = {"Time", "Count", "Go", "Speak", "Kill"};
            // The type stays a string in CityObjective, and other code, such as the search for an
            // enemy's checker name, compares it with "Kill" directly. Checking the spelling here
            // turns a typo into an error instead of an objective that nothing matches.
            for (const char* t : kTypes)
                if (x.type == t) return true;
            return r.Fail(CityReader::Join(p, "type"),
                          "expected \"Time\", \"Count\", \"Go\", \"Speak\" or \"Kill\"");
        });
}

using FileReader = bool (*)(CityReader&, const J&, CityData&);

// The one list of data files. A new row makes Load read the file from the folder and makes
// LoadTexts demand it. The order decides which error is told first and in what order warnings are
// gathered; the readers do not use each other's results, so it matters for nothing else within
// them.
const std::vector<std::pair<std::string, FileReader>>& Readers() {
    static const std::vector<std::pair<std::string, FileReader>> readers = {
        {"city.json", &ReadCity},
        {"blocks.json", &ReadBlocks},
        {"roads.json", &ReadRoads},
        {"traffic.json", &ReadTraffic},
        {"intersections.json", &ReadIntersections},
        {"water.json", &ReadWater},
        {"landmarks.json", &ReadLandmarks},
        {"garages.json", &ReadGarages},
        {"vehicles.json", &ReadVehicles},
        {"citypoints.json", &ReadCityPoints},
        {"enemies.json", &ReadEnemies},
        {"civilians.json", &ReadCivilians},
        {"pickups.json", &ReadPickups},
        {"targets.json", &ReadTargets},
        {"radar.json", &ReadRadar},
        {"objectives.json", &ReadObjectives},
    };
    return readers;
}

// Registers a hook that forgets the remembered city. Code that still holds its own shared pointer
// keeps its city alive past the reset.
const engine::ResetHooks::Registrar kReset("City data", [] { Remembered().reset(); });

}  // namespace

// Built once from the reader table, so the names cannot drift from the files that are parsed.
const std::vector<std::string>& CityLoader::FileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, reader] : Readers()) out.push_back(name);
        return out;
    }();
    return names;
}

// Takes the texts by file name, which lets a city be loaded without touching the disk. The path
// for each file is parse, check the top level, read the fields; the cross-checks follow once.
// Texts under names that are not in the table are ignored.
bool CityLoader::LoadTexts(const std::map<std::string, std::string>& texts, CityData& out,
                           std::string& error) {
    // Everything is built in a local city, so `out` keeps its old content when a load fails.
    CityData city;
    for (const auto& [name, reader] : Readers()) {
        auto it = texts.find(name);
        if (it == texts.end()) {
            error = name + ": missing";
            return false;
        }
        J root;
        std::string parseError;
        // A key given twice in one object is refused, since otherwise one of the two values would
        // be lost without a word.
        if (!engine::JsonText::Parse(it->second, root, parseError, engine::JsonText::Duplicates::Refuse)) {
            error = name + ": " + parseError;
            return false;
        }
        // A new reader for each file, so errors and warnings start empty and can carry that file's
        // name.
        CityReader r(name);
        // The top-level check, with the schema version, must pass first: the file's own reader
        // then works on a root that has been accepted.
        if (!r.Top(root, kSchemaVersion) || !reader(r, root, city)) {
            error = r.error();
            return false;
        }
        // Warnings do not stop the load. They travel inside the city, so they reach the caller
        // only when the load succeeds.
        for (std::string& w : r.warnings()) city.warnings.push_back(std::move(w));
    }
    // Has to wait for the last file because ids refer across files, as when an objective points at
    // an enemy post. It may also remove items and add warnings, so it works on the local city
    // before that is handed over.
    if (!CityChecks::Run(city, error)) return false;
    out = std::move(city);
    return true;
}

// Reads the whole set into memory before parsing any of it, so an unreadable file is told before a
// syntax error in an earlier one. The first file that cannot be read ends the load with `out`
// untouched.
bool CityLoader::Load(const std::filesystem::path& folder, CityData& out, std::string& error) {
    std::map<std::string, std::string> texts;
    for (const std::string& name : FileNames()) {
        std::string text, readError;
        if (!engine::TextFile::Read(folder / name, "the city file", text, readError)) {
            error = readError;
            return false;
        }
        texts[name] = std::move(text);
    }
    return LoadTexts(texts, out, error);
}

// Null until Remember has been called, and again after a reset, so callers must test it. Loading a
// city does not set it.
std::shared_ptr<const CityData> CityLoader::Loaded() {
    return Remembered();
}

// Replaces the city that Loaded returns; passing null forgets it. Earlier holders keep the old one
// through their own pointers.
void CityLoader::Remember(std::shared_ptr<const CityData> city) {
    Remembered() = std::move(city);
}

}  // namespace content
