#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// One goal of the quest panel: the goal's icon and name, and a mark with the completed text colour once
// the goal is reached. A line copied from its template takes the copy's label colour as its open colour and
// starts open.
class QuestPanelLine final : public Platform::CopyableComponent<QuestPanelLine> {
public:
    QuestPanelLine() = default;
    // A copy keeps the template's settings and records its own open colour when it comes to life.
    QuestPanelLine(const QuestPanelLine& other);

    // Sets the label (scene data: the label must be set).
    void SetText(const std::string& text);
    // Shows the goal's picture (a content-relative path) on the line's icon, when the line has one.
    void SetIcon(const std::string& sprite);
    // Shows or hides the completion mark and gives the label the completed or the open colour.
    void SetCompleted(bool completed);

    // Scene data.
    Platform::Text* Label() const { return _text.Get(); }
    void SetLabel(Platform::Text* text) { _text = text; }
    Platform::Image* Icon() const { return _icon.Get(); }
    void SetIconImage(Platform::Image* icon) { _icon = icon; }
    Platform::SceneObject* CompletedFlag() const { return _completedFlag.Get(); }
    void SetCompletedFlag(Platform::SceneObject* flag) { _completedFlag = flag; }
    const Platform::Color& CompletedQuestColor() const { return _completedQuestColor; }
    void SetCompletedQuestColor(const Platform::Color& color) { _completedQuestColor = color; }
    // The label's colour when the line was created; meaningful once the line is in a scene.
    const Platform::Color& NormalColor() const { return _normalColor; }

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void Awake() override;

private:
    // Records the open colour and shows the line open, once; the first of Awake, SetText and
    // SetCompleted does it, so a line filled before it is first active keeps what it was given.
    void EnsureCreated();
    Platform::Text& RequireLabel() const;

    Platform::ObjectRef<Platform::Text> _text;
    Platform::ObjectRef<Platform::SceneObject> _completedFlag;
    // Optional: a line may show the name alone.
    Platform::ObjectRef<Platform::Image> _icon;
    Platform::Color _completedQuestColor{0.42f, 0.69f, 0.36f, 1.0f};
    Platform::Color _normalColor{};
    bool _created = false;
};

}  // namespace Game::Ui
