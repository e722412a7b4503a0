// Once the pools are warm, firing allocates nothing: a shot, its bullet's flight, its hit, the impact
// effect and both returns to the pool reuse what exists. Counted by replacing the global allocation
// functions of this test program (they count only while a counter is armed).

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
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

// Every form of the global allocation functions goes through malloc and free, so memory from any of them may
// be given back through any delete (as the sanitizers require of a replacement).
namespace {
void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded);
}
void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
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
