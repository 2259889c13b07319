/*
 * Shows one goal's label, icon and completion mark, and switches the label between its open and
 * completed colours. Awake, SetText and SetCompleted all pass through EnsureCreated, which
 * captures the label's original colour before anything repaints it.
 */
#include "game/ui/quest_panel_line.h"

#include <stdexcept>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

QuestPanelLine::QuestPanelLine(const QuestPanelLine& other)
    : CopyableComponent(other),
      _text(other._text),
      _completedFlag(other._completedFlag),
      _icon(other._icon),
      _completedQuestColor(other._completedQuestColor) {}

void QuestPanelLine::Awake() {
    EnsureCreated();
}

void QuestPanelLine::EnsureCreated() {
    if (_created) {
        return;
    }
    // Set before the SetCompleted call below, which enters EnsureCreated again and would otherwise
    // recurse without end.
    _created = true;
    // Read before SetCompleted(false), which paints the label with this very colour.
    _normalColor = RequireLabel().GetColor();
    SetCompleted(false);
}

void QuestPanelLine::SetText(const std::string& text) {
    EnsureCreated();
    RequireLabel().SetText(text);
}

void QuestPanelLine::SetIcon(const std::string& sprite) {
    // The icon is optional, so a line without one ignores the picture.
    if (Platform::Image* icon = _icon.Get()) {
        icon->SetSprite(sprite);
    }
}

void QuestPanelLine::SetCompleted(bool completed) {
    EnsureCreated();
    if (Platform::SceneObject* flag = _completedFlag.Get()) {
        flag->SetActive(completed);
    }
    RequireLabel().SetColor(completed ? _completedQuestColor : _normalColor);
}

Platform::Text& QuestPanelLine::RequireLabel() const {
    Platform::Text* label = _text.Get();
    if (label == nullptr) {
        throw std::logic_error("QuestPanelLine: the line has no label; set 'text' in the line template");
    }
    return *label;
}

void QuestPanelLine::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_text);
    map.Remap(_completedFlag);
    map.Remap(_icon);
}

}  // namespace Game::Ui
