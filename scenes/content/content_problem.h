// ContentProblem: one thing wrong with a content file, said so a level designer can fix it:
// "data/levels/normal/level_01.json: pieces[3].size: must be above 0".
#pragma once

#include <string>

namespace vk {

struct ContentProblem {
    std::string file;    // as it was read, e.g. "data/cars/car_1.json"
    std::string field;   // where in the file, e.g. "pieces[3].size"; "" for the whole file
    std::string reason;  // what is wrong with it

    std::string message() const;
};

}  // namespace vk
