#pragma once
// ScopedLogCapture: collects every engine log line written while it exists (added to Debug's sinks on
// construction, removed on destruction).

#include <memory>

#include "engine/log/Debug.h"
#include "engine/log/MemoryLogSink.h"

namespace ruzo::test {

class ScopedLogCapture {
public:
    ScopedLogCapture() : sink_(std::make_shared<engine::MemoryLogSink>()) { engine::Debug::AddSink(sink_); }
    ~ScopedLogCapture() { engine::Debug::RemoveSink(sink_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    engine::MemoryLogSink& sink() { return *sink_; }
    engine::MemoryLogSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<engine::MemoryLogSink> sink_;
};

}  // namespace ruzo::test
