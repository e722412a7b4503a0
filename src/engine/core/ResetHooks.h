#pragma once
// ResetHooks: puts the process-wide settings of the engine libraries back to their start-up values, so that
// one test case (or one autoplay run) does not leak into the next. Each library registers the reset of its
// own statics from the .cpp that defines them, with a static Registrar, so the hook is linked exactly when
// the statics are:
//
//   namespace { const engine::ResetHooks::Registrar kReset("Screen", &Screen::Reset); }
//
// The test world (tests/common/TestWorld) runs every hook when it is created and when it is destroyed.
// Add may run during static initialisation (it uses no other static); RunAll and Names are main-thread
// only.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ResetHooks {
public:
    using Hook = std::function<void()>;

    // Registers `reset` under `name`; a second registration of the same name replaces the first. An empty
    // hook is ignored.
    static void Add(std::string name, Hook reset);
    // Runs every hook, in registration order. A hook that throws is logged and the others still run.
    static void RunAll();
    // The registered names, in registration order.
    static std::vector<std::string> Names();

    struct Registrar {
        Registrar(const char* name, void (*reset)()) { Add(name, reset); }
    };
};

}  // namespace engine
