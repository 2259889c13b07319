/*
 * Looks the rectangle transform up once, at waking, so derived behaviours read a stored pointer.
 */
#include "game/ui/support/ui_behaviour.h"

#include "platform/scene/scene_object.h"

namespace Game::Tools {

void UiBehaviour::Awake() {
    _rectTransform = GetSceneObject().GetRectTransform();
}

}  // namespace Game::Tools
