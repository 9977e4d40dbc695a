// UrlOpener: hands an address to the browser or the store app (rate us, more games, privacy page,
// house ads).
//
// Addresses come partly from downloads, so an opener takes only the schemes it knows and refuses
// anything else; it never passes the address through a shell.
#pragma once

#include <string_view>

namespace vk {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the address was handed on; false when it was refused or nothing could open it.
    virtual bool open(std::string_view url) = 0;
};

}  // namespace vk
