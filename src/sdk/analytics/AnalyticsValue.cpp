/*
 * Builds values from C strings and dates here, because the header only forward-declares
 * engine::DateTime.
 */
#include "sdk/analytics/AnalyticsValue.h"

#include "engine/core/DateTime.h"

AnalyticsValue::AnalyticsValue(const char* text) {
    if (text != nullptr) storage_ = std::string(text);
}

AnalyticsValue::AnalyticsValue(const engine::DateTime& value)
    : storage_(Unsupported{"DateTime", value.ToIso8601()}) {}
