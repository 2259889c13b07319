#pragma once

#include "platform/scene/scene_object.h"

namespace Game::Ui {

// Sets up objects that a view creates at run time from the scene scope, as the scope's own objects
// were set up when the scene was built. The scene scope's object injector implements it.
class IObjectInjector {
public:
    virtual ~IObjectInjector() = default;

    // Injects every injectable component of `object` and of all its descendants.
    virtual void InjectGO(Platform::SceneObject& object) = 0;
};

}  // namespace Game::Ui
