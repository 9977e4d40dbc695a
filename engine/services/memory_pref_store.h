// A preference store that lives only for the run: tests, and the fallback when the real store
// cannot be opened or written.
#pragma once

#include <map>

#include "engine/services/pref_store.h"

namespace vk {

class MemoryPrefStore : public PrefStore {
public:
    void remove(std::string_view key) override { values_.erase(std::string(key)); }
    void flush() override {}
    std::optional<PrefValue> read(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void write(std::string_view key, PrefValue value) override {
        values_.insert_or_assign(std::string(key), std::move(value));
    }

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace vk
