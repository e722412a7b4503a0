/*
 * Checks links, records the accepted ones and passes them to one installed handler. Open() asks
 * IsWebLink first, so a refused link reaches neither the record nor the handler. Both live in
 * function-local statics built on first use, and the registered reset empties them together.
 */
#include "frontend/UrlOpener.h"

#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"

namespace {

UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

void Reset() {
    CurrentHandler() = nullptr;
    Opened().clear();
}

const engine::ResetHooks::Registrar kReset("UrlOpener", &Reset);

}  // namespace

bool UrlOpener::IsWebLink(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebLink(url)) {
        engine::Debug::LogWarning("UrlOpener: not a web link, not opened: \"" + std::string(url) + "\"");
        return false;
    }
    const std::string link(url);
    Opened().push_back(link);
    if (CurrentHandler()) {
        CurrentHandler()(link);
    } else {
        engine::Debug::Log("UrlOpener: " + link + " (no opener in this run)");
    }
    return true;
}

void UrlOpener::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

const std::vector<std::string>& UrlOpener::opened() {
    return Opened();
}
