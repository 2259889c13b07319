#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The header's row of buttons, found in one place: the cookbook (with the discovery counter on it), the
// daily dish, hints (with a badge of the hints left) and settings. It only names the parts; what a
// button does belongs to the feature that listens to it.
class GameHeader final : public Platform::CopyableComponent<GameHeader> {
public:
    GameHeader() = default;
    GameHeader(const GameHeader& other) = default;

    // Scene data.
    Platform::Button* CookbookButton() const { return _cookbookButton.Get(); }
    void SetCookbookButton(Platform::Button* button) { _cookbookButton = button; }
    Platform::Text* ProgressText() const { return _progressText.Get(); }
    void SetProgressText(Platform::Text* text) { _progressText = text; }
    Platform::Button* DailyButton() const { return _dailyButton.Get(); }
    void SetDailyButton(Platform::Button* button) { _dailyButton = button; }
    Platform::Button* HintButton() const { return _hintButton.Get(); }
    void SetHintButton(Platform::Button* button) { _hintButton = button; }
    Platform::SceneObject* HintBadge() const { return _hintBadge.Get(); }
    void SetHintBadge(Platform::SceneObject* badge) { _hintBadge = badge; }
    Platform::Text* HintBadgeText() const { return _hintBadgeText.Get(); }
    void SetHintBadgeText(Platform::Text* text) { _hintBadgeText = text; }
    Platform::Button* SettingsButton() const { return _settingsButton.Get(); }
    void SetSettingsButton(Platform::Button* button) { _settingsButton = button; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::ObjectRef<Platform::Button> _cookbookButton;
    Platform::ObjectRef<Platform::Text> _progressText;
    Platform::ObjectRef<Platform::Button> _dailyButton;
    Platform::ObjectRef<Platform::Button> _hintButton;
    Platform::ObjectRef<Platform::SceneObject> _hintBadge;
    Platform::ObjectRef<Platform::Text> _hintBadgeText;
    Platform::ObjectRef<Platform::Button> _settingsButton;
};

}  // namespace Game::Ui
