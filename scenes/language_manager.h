// The language files the game ships and the run's language manager that reads them.
#pragma once

#include <string>
#include <vector>

namespace vk {

class Scene;

// The language files by language number, named inside the content folder; entry 0 is none.
const std::vector<std::string>& language_file_names();
// The localisation package's language code of each language number; entry 0 is none.
const std::vector<std::string>& language_codes();

// Gives the scene the run's language manager when none is live yet: the first scene of a run
// creates it, and scenes a run can start in (the menu, the race) do too. Build it first, so the
// scene's texts find their tables when they first show.
void add_language_manager(Scene& scene);

}  // namespace vk
