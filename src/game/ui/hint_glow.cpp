/*
 * Keeps a pulsing ring as a child object of an inventory cell, made by the first Light and reused
 * by later ones. A ring counts as lit while its object is active and its item id is not empty;
 * Light sets up both and PutOut clears both. Update compares the stored id with the item the cell
 * shows now, and puts the ring out once they differ.
 */
#include "game/ui/hint_glow.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/scene/rect_transform.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

namespace Game::Ui {
namespace {

constexpr Platform::Color PART_COLOR{0xe8 / 255.0f, 0x74 / 255.0f, 0x3b / 255.0f, 1.0f};
constexpr Platform::Color WHOLE_COLOR{0x6b / 255.0f, 0xaf / 255.0f, 0x5b / 255.0f, 1.0f};

HintGlow& MakeGlow(ItemCellView& cell) {
    Platform::SceneObject& object =
        cell.GetSceneObject().AddChild(std::string(HintGlow::OBJECT_NAME), Platform::TransformKind::Rect);
    Platform::RectTransform& rect = *object.GetRectTransform();
    rect.SetFillParent();
    // The delta covers both sides: 2 * 14 = 28.
    rect.SetSizeDelta({2.0f * HintGlow::OVERHANG, 2.0f * HintGlow::OVERHANG});
    auto& image = object.AddComponent<Platform::Image>();
    image.SetSprite(std::string(HintGlow::SPRITE));
    // The ring lies over the cell and would otherwise take the touches meant for it.
    image.SetRaycastTarget(false);
    return object.AddComponent<HintGlow>();
}

// Looks at direct children only and does not ask whether a glow is lit, so Light finds a ring that
// was put out instead of making a second one.
HintGlow* GlowOf(const ItemCellView& cell) {
    const Platform::SceneObject& object = cell.GetSceneObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* glow = object.ChildAt(i).GetComponent<HintGlow>()) {
            return glow;
        }
    }
    return nullptr;
}

}  // namespace

HintGlow& HintGlow::Light(ItemCellView& cell, bool wholeRecipe) {
    HintGlow* glow = GlowOf(cell);
    if (glow == nullptr) {
        glow = &MakeGlow(cell);
    }
    // An empty cell gives an empty id, which IsLit counts as not lit.
    glow->_itemId = cell.Ingredient() != nullptr ? cell.Ingredient()->Id() : std::string();
    glow->_wholeRecipe = wholeRecipe;
    glow->_phase = 0.0f;
    if (auto* image = glow->GetComponent<Platform::Image>()) {
        image->SetColor(wholeRecipe ? WHOLE_COLOR : PART_COLOR);
    }
    glow->GetSceneObject().SetActive(true);
    glow->GetSceneObject().SetAsLastSibling();
    return *glow;
}

HintGlow* HintGlow::LitOn(const ItemCellView& cell) {
    HintGlow* glow = GlowOf(cell);
    return glow != nullptr && glow->IsLit() ? glow : nullptr;
}

void HintGlow::PutOutAll(Platform::SceneObject& root) {
    std::vector<HintGlow*> glows;
    root.GetComponentsInChildren<HintGlow>(true, glows);
    for (HintGlow* glow : glows) {
        glow->PutOut();
    }
}

bool HintGlow::IsLit() const {
    return GetSceneObject().ActiveSelf() && !_itemId.empty();
}

void HintGlow::PutOut() {
    _itemId.clear();
    GetSceneObject().SetActive(false);
}

void HintGlow::Update(float deltaTime) {
    const Platform::SceneObject* parent = GetSceneObject().Parent();
    const ItemCellView* cell = parent != nullptr ? parent->GetComponent<ItemCellView>() : nullptr;
    if (cell == nullptr || cell->Ghostly() || cell->Ingredient() == nullptr ||
        cell->Ingredient()->Id() != _itemId) {
        PutOut();
        return;
    }
    // The phase wraps at 1, one full pulse: 0.95 + 0.1 becomes 0.05.
    _phase = std::fmod(_phase + deltaTime * PULSES_PER_SECOND, 1.0f);
    // The scale swings between 0.94 and 1.06, passing 1 at phase 0 and peaking at phase 0.25.
    const float scale = 1.0f + PULSE_SCALE * std::sin(2.0f * std::numbers::pi_v<float> * _phase);
    GetSceneObject().GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace Game::Ui
