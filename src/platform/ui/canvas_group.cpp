/*
 * Clamps a group's opacity and decides whether buttons may react, by walking from an object up to
 * its root; one active, enabled group that forbids interaction settles it, whatever the groups
 * nested inside it say.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/redraw_mark.h"
#include "platform/scene/scene_object.h"

namespace Platform {

void CanvasGroup::SetAlpha(float alpha) {
    RedrawMark::Assign(_alpha, std::clamp(alpha, 0.0f, 1.0f));
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
        for (std::size_t i = 0; i < current->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(&current->ComponentAt(i));
            if (group != nullptr && group->IsActiveAndEnabled() && !group->Interactable()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace Platform
