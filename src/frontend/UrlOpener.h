#pragma once
// UrlOpener: the platform's URL opener as the menus reach it (the rate-us, more-games and privacy links).
// The front end installs the handler that really opens a link (a browser on the desktop; a headless run
// records it in the service log); without one a link is only logged.
//
// Only web links are opened: "http://" or "https://" followed by a host, with no white space or control
// characters. Anything else (an empty link, another scheme such as "file:" or "intent:") is refused with a
// warning and opens nothing. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;

    // True when `url` was handed to the handler (or logged, without one).
    static bool Open(std::string_view url);
    static void SetHandler(Handler handler);
    // Every link handed on since start (or the last reset), oldest first.
    static const std::vector<std::string>& opened();
    static bool IsWebLink(std::string_view url);
};
