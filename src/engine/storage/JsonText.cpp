/*
 * Turns JSON text into an nlohmann value by handling the library's parse events itself, which lets
 * it limit depth and decide about duplicate keys. Both Parse overloads go through ParseInto, which
 * drives a BoundedBuilder over the text. The builder keeps a stack of open containers and fills
 * each in place inside its parent; an event that returns false stops the parse. The caller's
 * output is assigned only after the whole text has been accepted.
 */
#include "engine/storage/JsonText.h"

#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kMaxKeyInMessage = 64;
constexpr std::size_t kMaxPathParts = 8;

template <class BasicJson>
constexpr bool kOrdered = std::is_same_v<BasicJson, nlohmann::ordered_json>;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the bracket is noise in a message.
std::string CleanMessage(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        // Skips the bracket and the space after it; text without "] " stays whole.
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

// Builds the document from the library's parse events (the library's own builder has no depth limit and,
// for insertion-ordered objects, searches every earlier key at each new one).
template <class BasicJson>
class BoundedBuilder {
public:
    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;
    using object_t = typename BasicJson::object_t;
    using array_t = typename BasicJson::array_t;

    explicit BoundedBuilder(JsonText::Duplicates duplicates) : duplicates_(duplicates) {}

    BasicJson root;
    std::string error;

    // A true result tells the parser to go on. Put gives a valid address, so plain values do not
    // stop the parse; only keys, opening containers and syntax errors can.
    bool null() { return Put(BasicJson(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(BasicJson(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(BasicJson(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(BasicJson(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(BasicJson(v)) != nullptr; }
    bool string(string_t& v) { return Put(BasicJson(std::move(v))) != nullptr; }
    bool binary(binary_t& v) { return Put(BasicJson::binary(std::move(v))) != nullptr; }

    // The argument is an element count, which JSON text does not supply in advance, so it is
    // ignored.
    bool start_object(std::size_t) { return Open(nlohmann::json::value_t::object); }
    bool start_array(std::size_t) { return Open(nlohmann::json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Frame& f = frames_.back();
        // Keeps one character beyond the limit so Path can tell a cut key from a whole one: 64
        // characters print in full, 65 or more print as 64 and "...". The copy must come before k
        // is moved below.
        f.key.assign(k, 0, std::min(k.size(), kMaxKeyInMessage + 1));
        object_t& object = *f.value->template get_ptr<object_t*>();
        if constexpr (kOrdered<BasicJson>) {
            // The ordered object is a vector of pairs underneath; appending to that base skips its
            // search through earlier keys, so `seen` has to find the duplicates.
            auto& items = static_cast<typename object_t::Container&>(object);
            // items.size() is the position the new key is about to take. An index stays valid when
            // the vector grows, where a pointer would not.
            auto [seen, fresh] = f.seen.try_emplace(k, items.size());
            if (!fresh) {
                if (duplicates_ == JsonText::Duplicates::Refuse) return Fail(Path() + ": duplicate key");
                // A repeated key keeps its first position and takes the last value:
                // {"a":1,"b":2,"a":3} becomes a = 3, then b = 2.
                f.slot = &items[seen->second].second;
                *f.slot = nullptr;
                return true;
            }
            items.emplace_back(std::move(k), nullptr);
            // Valid until the next key is added to this object, which cannot happen before this
            // key's value is complete.
            f.slot = &items.back().second;
        } else {
            auto [it, fresh] = object.try_emplace(std::move(k), nullptr);
            if (!fresh) {
                if (duplicates_ == JsonText::Duplicates::Refuse) return Fail(Path() + ": duplicate key");
                // Drops the earlier value; the coming one is then written through the slot.
                it->second = nullptr;
            }
            f.slot = &it->second;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const typename BasicJson::exception& e) {
        // IsMalformed recognises this prefix, so the two must change together.
        return Fail("malformed JSON: " + CleanMessage(e.what()));
    }

private:
    struct Frame {
        BasicJson* value = nullptr;  // the open container
        BasicJson* slot = nullptr;   // object: the element of the last key
        std::string key;             // object: the last key (shortened), for messages
        // insertion-ordered object: where each key sits, for duplicates in constant time
        std::unordered_map<string_t, std::size_t> seen;
    };

    bool Fail(std::string message) {
        // The first reason is kept; later ones do not replace it.
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Where the value goes: the document, the end of the open array, or the slot of the last key.
    BasicJson* Put(BasicJson&& value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& f = frames_.back();
        if (f.value->is_array()) {
            array_t& items = *f.value->template get_ptr<array_t*>();
            // Growth may move earlier elements, but those are closed by now and no frame points at
            // them.
            items.push_back(std::move(value));
            return &items.back();
        }
        *f.slot = std::move(value);
        return f.slot;
    }

    bool Open(nlohmann::json::value_t type) {
        // Checked before anything is stored: with 256 containers open, the 257th is refused and
        // never built.
        if (frames_.size() >= static_cast<std::size_t>(JsonText::kMaxDepth)) {
            return Fail(Path() + ": nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels");
        }
        // The empty container goes into its parent first and is filled there. Its address holds
        // while it is open, because the parent gains no elements until it closes.
        BasicJson* where = Put(BasicJson(type));
        frames_.emplace_back();
        frames_.back().value = where;
        return true;
    }

    bool Close() {
        // Only the bookkeeping goes; the finished container already sits in its parent.
        frames_.pop_back();
        return true;
    }

    // The place being read: each open container's element in progress (the innermost array's next one).
    std::string Path() const {
        std::string text;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (i == kMaxPathParts) {
                text += "...";
                break;
            }
            const Frame& f = frames_[i];
            if (f.value->is_array()) {
                std::size_t size = f.value->size();
                // An outer array already holds the element being read, so that is size - 1; the
                // innermost array names the element to come. For a repeated "b" in
                // {"a":[1,{"b":1,"b":2}]} the array has size 2, giving "a[1].b".
                std::size_t index = i + 1 < frames_.size() && size > 0 ? size - 1 : size;
                text += "[" + std::to_string(index) + "]";
            } else {
                if (!text.empty()) text += '.';
                if (f.key.size() > kMaxKeyInMessage) {
                    text.append(f.key, 0, kMaxKeyInMessage);
                    text += "...";
                } else {
                    text += f.key;
                }
            }
        }
        return text.empty() ? "(top level)" : text;
    }

    JsonText::Duplicates duplicates_;
    std::vector<Frame> frames_;
};

template <class BasicJson>
bool ParseInto(std::string_view text, BasicJson& out, std::string& error, JsonText::Duplicates duplicates) {
    // The position counts from 0, and the search covers the whole text before the parser sees it.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "malformed JSON: a NUL byte at byte " + std::to_string(nul) + " is not JSON";
        return false;
    }
    try {
        BoundedBuilder<BasicJson> builder(duplicates);
        // The last two arguments demand that the text ends after the value and turn comments off.
        const bool ok = BasicJson::sax_parse(text.begin(), text.end(), &builder,
                                             nlohmann::json::input_format_t::json, true, false);
        if (!ok) {
            error = builder.error.empty() ? "malformed JSON" : builder.error;
            return false;
        }
        out = std::move(builder.root);
        return true;
    } catch (const std::exception& e) {
        // Covers exceptions such as a failed allocation. The wording differs from "malformed
        // JSON", so IsMalformed stays false for it.
        error = std::string("JSON not read: ") + e.what();
        return false;
    }
}

}  // namespace

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& error, Duplicates duplicates) {
    return ParseInto(text, out, error, duplicates);
}

bool JsonText::Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                     Duplicates duplicates) {
    return ParseInto(text, out, error, duplicates);
}

bool JsonText::IsMalformed(std::string_view error) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return error.rfind("malformed JSON", 0) == 0;
}

}  // namespace engine
