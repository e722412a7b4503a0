// Yieldra's ad-event buffer: the events the format managers report before the analytics back ends are
// ready (AdEventReporter decides), kept in order and sent exactly once as soon as every back end is ready.
//
// Besides the flush scheduled 10 s after the main menu (CallPushBufferDataAfterDelay), every buffered event
// starts a watcher that waits for the back ends (polling twice a second of real time) and flushes then, so
// an event is never left in the list because it came after the only flush, and a flush never sends into a
// back end that is still starting.

#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "sdk/analytics/AdEventReporter.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"

namespace {
constexpr std::string_view kSelf = "";
constexpr float kReadinessPollSeconds = 0.5f;
}  // namespace

void Yieldra::setBufferDataObjs(AdData data) {
    if (adDataList.size() >= kMaxBufferedAdEvents) {
        ++adEventsDropped_;
        if (!adBufferFullReported_) {
            adBufferFullReported_ = true;
            logWarning(kSelf,
                       fmt::format("Ad event buffer is full ({} events) while waiting for {}: later ad "
                                   "events are counted and dropped until it is flushed.",
                                   kMaxBufferedAdEvents, AdEventReporter::NotReadyBackEnds()));
        }
        return;
    }
    adDataList.push_back(std::move(data));
    log(kSelf, "Object Added to Buffer");
    if (!adEventFlush_.running()) adEventFlush_ = StartCoroutine(FlushAdEventsWhenReady());
}

void Yieldra::pushBufferData() {
    // Taken out first: whatever happens while sending, a record is sent at most once.
    std::vector<AdData> records = std::move(adDataList);
    adDataList.clear();
    log(kSelf, fmt::format("Buffer Data List Size is {}", records.size()));
    for (const AdData& record : records) {
        try {
            const std::string status = EnumName(record.AdStatus);
            log(kSelf, "Pushing Buffer Data for AdStatus " + status);
            if (record.AdStatus != AdStatus::ShowAdRequested) {
                log(kSelf, fmt::format("Buffer Ad Status: {}, Ad Format: {}, Placeholder: {}", status,
                                       EnumName(record.AdFormat), PlaceholderLabel(record.PlaceholderName)));
            }
            AdEventReporter::Send(record);
            if (record.AdStatus != AdStatus::ShowAdRequested)
                log(kSelf,
                    record.network == AdData::kMax ? "Buffer Entry Max Done" : "Buffer Entry Admob Done");
        } catch (const std::exception& e) {
            logWarning(kSelf, fmt::format("Error while Logging Caches Data {}", e.what()));
        } catch (...) {
            logWarning(kSelf, "Error while Logging Caches Data unknown exception");
        }
    }
    if (adEventsDropped_ > 0) {
        logWarning(kSelf, fmt::format("{} ad events were dropped while the ad event buffer was full.",
                                      adEventsDropped_));
    }
    adEventsDropped_ = 0;
    adBufferFullReported_ = false;
}

void Yieldra::CallPushBufferDataAfterDelay(float delay) {
    StartCoroutine(PushBufferDataAfterDelay(delay));
}

engine::Routine Yieldra::PushBufferDataAfterDelay(float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (adDataList.empty()) co_return;
    if (AdEventReporter::AnalyticsReady()) {
        pushBufferData();
    } else {
        log(kSelf, "Buffered ad events wait for " + AdEventReporter::NotReadyBackEnds() + ".");
        if (!adEventFlush_.running()) adEventFlush_ = StartCoroutine(FlushAdEventsWhenReady());
    }
}

engine::Routine Yieldra::FlushAdEventsWhenReady() {
    while (!adDataList.empty()) {
        if (AdEventReporter::AnalyticsReady()) {
            pushBufferData();
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(kReadinessPollSeconds);
    }
}
