#pragma once

#include <memory>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/storage/preference_store.h"

namespace Platform {
class Scene;
class SceneObject;
class Text;
}  // namespace Platform

namespace Game::Ui {

// Tells the player, once a run, that progress cannot be saved right now (the store's saves fail, for
// instance on a full device): a strip at the top of the screen, on a canvas of its own above the
// game's, that takes no touches and goes away after a few seconds or as soon as saving works again.
// The store keeps the unsaved values and retries; the game plays on.
//
// Node names, for tests: "SaveWarning/SafeArea/Notice", ".../Notice/Message".
class SaveWarningNotice final : public Platform::Component {
public:
    static constexpr std::string_view OBJECT_NAME = "SaveWarning";
    // Above the game's canvases, below the ad overlay.
    static constexpr int SORTING_ORDER = 900;
    // How long the notice stays up, in seconds of game time.
    static constexpr float SHOW_SECONDS = 6.0f;
    static constexpr std::string_view MESSAGE =
        "Your progress can't be saved right now - the device may be full. Keep playing: it is saved as "
        "soon as there is room.";

    // Creates the notice's root object with its canvas in `scene` (the start scene, which lives for the
    // run), watching `store`, which must outlive it.
    static SaveWarningNotice& Create(Platform::Scene& scene, const Platform::IPreferenceStore& store);

    // The notice builds its own children; copying it would duplicate them. Throws std::logic_error.
    std::unique_ptr<Platform::Component> Clone() const override;

    // Whether the notice is on the screen now.
    bool IsShown() const;
    // Whether it has been shown in this run.
    bool WasShown() const { return _wasShown; }
    // The message, for tests; nullptr before the notice woke.
    const Platform::Text* MessageText() const { return _message.Get(); }

protected:
    // Builds the strip under the object, which must carry a Canvas (std::logic_error otherwise).
    void Awake() override;
    void Update(float deltaTime) override;

private:
    const Platform::IPreferenceStore* _store = nullptr;
    Platform::ObjectRef<Platform::SceneObject> _notice;
    Platform::ObjectRef<Platform::Text> _message;
    float _secondsLeft = 0.0f;
    bool _wasShown = false;
};

}  // namespace Game::Ui
