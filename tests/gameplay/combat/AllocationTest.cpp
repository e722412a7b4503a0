// Once the pools are warm, firing allocates nothing: a shot, its bullet's flight, its hit, the impact
// effect and both returns to the pool reuse what exists. Counted by replacing the global allocation
// functions of this test program (they count only while a counter is armed).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CombatFixture.h"
#include "engine/input/KeyCode.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace ruzo::test {
namespace {

using MetroSandbox::WeaponType;

class Allocations : public ArmedPlayerTest {
protected:
    // Allocations made while `frames` frames run, the fire button held down when `fire` (the player
    // controller then shoots at the pistol's rate, turning to the camera's view each time).
    long Count(int frames, bool fire) {
        if (fire) gw.device.Press(engine::KeyCode::Mouse0);
        gw.world.Step(1);
        gAllocations = 0;
        gCounting = true;
        gw.world.Step(frames);
        gCounting = false;
        if (fire) gw.device.Release(engine::KeyCode::Mouse0);
        gw.world.Step(1);
        return gAllocations.load();
    }
};

TEST_F(Allocations, OnceWarmAShotAllocatesNothing) {
    // A wall ahead: every bullet hits, raises an impact and goes back.
    gw.Box("Wall", {0.0f, 1.0f, 12.0f}, {30.0f, 4.0f, 0.5f});
    Run(1.0);
    hero().GrabWeapon(WeaponType::Pistol4);
    MetroSandbox::FireScript* pistol = Held();
    ASSERT_NE(pistol, nullptr);
    pistol->Capacity = pistol->CurrentAmmoAmount = 100000;  // no reload in the count
    Count(400, true);  // warm: the pools, the physics world, the sound voices
    const long idle = Count(200, false);
    const int shotsBefore = pistol->shotsFired();
    const long firing = Count(200, true);
    const int shots = pistol->shotsFired() - shotsBefore;
    ASSERT_GT(shots, 20);
    EXPECT_GT(MetroSandbox::CombatStats::Get().bulletHits, 20);
    EXPECT_LE(firing, idle) << shots << " shots allocated " << (firing - idle)
                            << " times more than idle frames";
}

}  // namespace
}  // namespace ruzo::test
