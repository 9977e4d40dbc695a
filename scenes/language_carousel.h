// The language carousel for the language panel: one button per language with the language's own
// name, arrows either side, a swipe across it; every step saves the language and loads its table.
#pragma once

namespace vk {

class SceneNode;
class language_selection;

// Builds the carousel inside `panel` (centred, 560 x 120 canvas units). The panel's own texts
// follow the new language the next time they show.
language_selection* build_language_carousel(SceneNode* panel);

}  // namespace vk
