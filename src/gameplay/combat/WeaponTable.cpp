/*
 * Produces the table of pistol stats, pool sizes and damages, and hands single entries to callers.
 * Load fetches the text and passes it to FromJson, which parses into a scratch table and copies
 * the usable entries over a copy of BuiltIn. Pistols are stored by position, so Of finds one by
 * its distance from Pistol1, and Apply copies that entry into a FireScript.
 */
#include "gameplay/combat/WeaponTable.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/FireScript.h"

namespace MetroSandbox {

namespace {

void Warn(std::string_view context, const std::string& message) {
    engine::Debug::LogWarning(fmt::format("{}: {}", context, message));
}

// Mends one pistol's values against its built-in ones.
void Mend(PistolStats& p, const PistolStats& builtIn, std::string_view context) {
    // The isfinite test is needed because a NaN compares false with everything and would pass the
    // range check alone. A rate of 0 is accepted.
    if (!std::isfinite(p.FiringRate) || p.FiringRate < 0.0f) {
        Warn(context,
             fmt::format("{} has FiringRate {}; using {}", p.weapon, p.FiringRate, builtIn.FiringRate));
        p.FiringRate = builtIn.FiringRate;
    }
    if (p.damagePower < 0) {
        Warn(context,
             fmt::format("{} has damagePower {}; using {}", p.weapon, p.damagePower, builtIn.damagePower));
        p.damagePower = builtIn.damagePower;
    }
    if (p.Capacity < 1) {
        Warn(context, fmt::format("{} has Capacity {}; using {}", p.weapon, p.Capacity, builtIn.Capacity));
        p.Capacity = builtIn.Capacity;
    }
    if (!std::isfinite(p.bulletSpeed) || p.bulletSpeed <= 0.0f) {
        Warn(context,
             fmt::format("{} has bulletSpeed {}; using {}", p.weapon, p.bulletSpeed, builtIn.bulletSpeed));
        p.bulletSpeed = builtIn.bulletSpeed;
    }
}

}  // namespace

WeaponTable WeaponTable::BuiltIn() {
    WeaponTable t;
    const struct {
        const char* name;
        float rate;
        int damage, capacity;
        float speed;
    } rows[] = {{"Pistol1", 0.35f, 20, 12, 60.0f}, {"Pistol2", 0.25f, 15, 15, 60.0f},
                {"Pistol3", 0.5f, 35, 8, 70.0f},   {"Pistol4", 0.12f, 10, 25, 55.0f},
                {"Pistol5", 0.8f, 60, 6, 80.0f},   {"Pistol6", 0.2f, 25, 18, 65.0f}};
    // The row order is the lookup key: Of and FromJson index this list by weapon type, so a row
    // moved or inserted would give pistols each other's stats.
    for (const auto& r : rows) t.pistols.push_back({r.name, r.rate, r.damage, r.capacity, r.speed});
    t.pools = {
        {"Bullet", 24, 96}, {"FireImpact", 12, 48}, {"EnemyBullet", 24, 96}, {"ImpactParticle", 12, 48}};
    return t;
}

WeaponTable WeaponTable::FromJson(std::string_view text, std::string_view context) {
    WeaponTable read;
    std::string error;
    const WeaponTable builtIn = BuiltIn();
    if (!engine::JsonUtility::FromJsonOverwrite(text, read, &error, context)) {
        engine::Debug::LogError(fmt::format("{}: {}; using the built-in weapon table", context, error));
        return builtIn;
    }
    // Starting from the built-in copy keeps six pistols in order whatever the text holds, which
    // the indexing below and in Of relies on.
    WeaponTable out = builtIn;
    // Pistols: each named entry replaces the built-in one of its weapon.
    for (PistolStats& p : read.pistols) {
        const auto type = ParseWeaponType(p.weapon);
        if (!type || !IsPistol(*type)) {
            Warn(context, fmt::format("\"{}\" is not a pistol; the entry is ignored", p.weapon));
            continue;
        }
        // The pistol's place in the list, which needs Pistol1 to Pistol6 to have consecutive
        // values: Pistol3 then gives 2, the row with rate 0.5. When a weapon is named twice, the
        // later entry wins.
        const std::size_t k =
            static_cast<std::size_t>(static_cast<int>(*type) - static_cast<int>(WeaponType::Pistol1));
        Mend(p, builtIn.pistols[k], context);
        out.pistols[k] = p;
    }
    // Unlike pistols, pools are replaced as a whole: a non-empty list drops the built-in pools it
    // does not name, while an empty one keeps them all.
    if (!read.pools.empty()) {
        out.pools.clear();
        for (PoolSize& pool : read.pools) {
            if (pool.tag.empty()) {
                Warn(context, "a pool has no tag; it is ignored");
                continue;
            }
            if (pool.size < 0) {
                Warn(context, fmt::format("pool \"{}\" has size {}; using 0", pool.tag, pool.size));
                pool.size = 0;
            }
            // Checked after the size is mended, so size -3 with capacity -1 becomes size 0 and
            // then capacity 1, and size 30 with capacity 10 gets capacity 30.
            if (pool.capacity < pool.size) {
                Warn(context, fmt::format("pool \"{}\" has capacity {} below its size {}; using {}", pool.tag,
                                          pool.capacity, pool.size, std::max(pool.size, 1)));
                pool.capacity = std::max(pool.size, 1);
            }
            out.pools.push_back(pool);
        }
    }
    out.missileDamage = read.missileDamage >= 0 ? read.missileDamage : builtIn.missileDamage;
    out.enemyBulletDamage = read.enemyBulletDamage >= 0 ? read.enemyBulletDamage : builtIn.enemyBulletDamage;
    if (read.missileDamage < 0 || read.enemyBulletDamage < 0)
        Warn(context, "a negative damage was replaced by the built-in one");
    return out;
}

WeaponTable WeaponTable::Load() {
    auto text = engine::Resources::LoadText(kResourceName);
    if (!text) {
        engine::Debug::LogError(
            "Weapons: the resource \"combat/Weapons\" is missing; using the built-in table");
        return BuiltIn();
    }
    return FromJson(*text);
}

const PistolStats& WeaponTable::Of(WeaponType type) const {
    static const WeaponTable builtIn = BuiltIn();
    // A table without exactly six pistols, such as a default-constructed one, is bypassed entirely
    // in favour of the static built-in table. The returned reference therefore points into this
    // table or into that static one, and in the first case must not outlive it.
    const WeaponTable& table = pistols.size() == 6 ? *this : builtIn;
    const WeaponType pistol = IsPistol(type) ? type : WeaponType::Pistol1;
    return table
        .pistols[static_cast<std::size_t>(static_cast<int>(pistol) - static_cast<int>(WeaponType::Pistol1))];
}

const PoolSize* WeaponTable::PoolOf(std::string_view tag) const {
    // Tags are not checked for duplicates when read; the first match is returned.
    for (const PoolSize& p : pools)
        if (p.tag == tag) return &p;
    return nullptr;
}

void WeaponTable::Apply(FireScript& fire) const {
    // The weapontype of `fire` must be set before this call, since it selects the entry. Calling
    // it again refills a partly used magazine.
    const PistolStats& s = Of(fire.weapontype);
    fire.FiringRate = s.FiringRate;
    fire.damagePower = s.damagePower;
    fire.Capacity = s.Capacity;
    fire.CurrentAmmoAmount = s.Capacity;
    fire.bulletSpeed = s.bulletSpeed;
}

}  // namespace MetroSandbox
