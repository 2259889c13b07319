#pragma once

namespace Game::Settings {

// The four gameplay timing values, in seconds of game time.
class GameSettings {
public:
    GameSettings(float defaultCookingTime, float delayBeforeRecipeShow, float delayBeforeLevelCompleteShow,
                 float timeToCatchItemInScroll)
        : _defaultCookingTime(defaultCookingTime),
          _delayBeforeRecipeShow(delayBeforeRecipeShow),
          _delayBeforeLevelCompleteShow(delayBeforeLevelCompleteShow),
          _timeToCatchItemInScroll(timeToCatchItemInScroll) {}

    // Handed to the cooking table; recipes that store no time already read as the default.
    float DefaultCookingTime() const { return _defaultCookingTime; }
    // Wait before a newly discovered recipe is announced.
    float DelayBeforeRecipeShow() const { return _delayBeforeRecipeShow; }
    // Wait between the last goal and the level-completion events.
    float DelayBeforeLevelCompleteShow() const { return _delayBeforeLevelCompleteShow; }
    // Hold time that turns a press in the scrolling inventory into a drag.
    float TimeToCatchItemInScroll() const { return _timeToCatchItemInScroll; }

private:
    float _defaultCookingTime = 0.0f;
    float _delayBeforeRecipeShow = 0.0f;
    float _delayBeforeLevelCompleteShow = 0.0f;
    float _timeToCatchItemInScroll = 0.0f;
};

}  // namespace Game::Settings
