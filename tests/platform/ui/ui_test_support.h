/*
 * Gives UI tests a canvas to build on and a backend that records calls in place of drawing them.
 * UiTest sets up a screen, a scene and a root canvas. RecordingBackend turns each draw and clip
 * request into a DrawCall, which a test reads from calls or, in short form, from Trace. The
 * backend is not part of UiTest, so a derived fixture or a test creates its own. BeginFrame
 * empties the calls but keeps the records of loads, hints and measured texts.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_backend.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace Platform::Testing {

// Everything a backend was asked to draw, in order.
struct DrawCall {
    enum class Kind { Image, Fill, Text, Line, PushClip, PopClip };
    Kind kind = Kind::Fill;
    // The destination of an image or fill, the box of a text or the area of a pushed clip; lines
    // and pops leave it empty.
    Rect rect{};
    Color color{};
    // Set for images only; their tint is copied to color as well, so a test can read the colour in
    // one place.
    ImageStyle style{};
    // The texture's path for images, the text for labels.
    std::string label;
    // The font size for texts and the thickness for lines; 0 for the other kinds.
    float size = 0.0f;
    std::vector<Vector2> points;
};

class RecordingBackend final : public IRenderBackend {
public:
    Vector2Int OutputSize() const override { return Screen::Size(); }
    // Each request is recorded before its outcome is known, so failed and repeated loads count
    // too. A path containing "missing" plays the part of a texture that cannot be loaded.
    TextureHandle LoadTexture(std::string_view path) override {
        loads.emplace_back(path);
        loadHints.push_back(pictureScaleHint);
        if (path.find("missing") != std::string_view::npos) {
            return TextureHandle{};
        }
        // A path seen before keeps its id. A new one gets the next number, starting at 1, because
        // the map's size is read before the insertion.
        auto [entry, added] =
            _ids.try_emplace(std::string(path), static_cast<std::uint32_t>(_ids.size() + 1));
        (void)added;
        return TextureHandle{entry->second, textureSize.x, textureSize.y};
    }
    void SetPictureScaleHint(float scale) override { pictureScaleHint = scale; }
    void BeginFrame(const Color& /*clear*/) override { calls.clear(); }
    void DrawImage(const TextureHandle& texture, const Rect& destination, const ImageStyle& style) override {
        DrawCall call;
        call.kind = DrawCall::Kind::Image;
        call.rect = destination;
        call.style = style;
        call.color = style.tint;
        // The handle is matched by id to find its path again; an id that was not given out here
        // leaves the label empty.
        for (const auto& [path, id] : _ids) {
            if (id == texture.id) {
                call.label = path;
            }
        }
        calls.push_back(call);
    }
    void FillRect(const Rect& destination, const Color& color) override {
        calls.push_back(DrawCall{DrawCall::Kind::Fill, destination, color, {}, "", 0.0f, {}});
    }
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override {
        calls.push_back(
            DrawCall{DrawCall::Kind::Text, box, style.color, {}, std::string(text), style.size, {}});
    }
    // A predictable measure that needs no font: half the font size per byte and a single line,
    // whatever the maximum width. "Cook" at size 20 measures 40 by 20.
    Vector2 MeasureText(std::string_view text, float /*maxWidth*/, const TextStyle& style) override {
        measured.push_back(style);
        return Vector2{static_cast<float>(text.size()) * style.size * 0.5f, style.size};
    }
    void DrawLine(std::span<const Vector2> points, float thickness, const Color& color) override {
        // The points are copied because a span only refers to the caller's storage, which may be
        // gone when the test looks at the call.
        calls.push_back(
            DrawCall{DrawCall::Kind::Line, {}, color, {}, "", thickness, {points.begin(), points.end()}});
    }
    void PushClip(const Rect& clip) override {
        calls.push_back(DrawCall{DrawCall::Kind::PushClip, clip, {}, {}, "", 0.0f, {}});
    }
    void PopClip() override { calls.push_back(DrawCall{DrawCall::Kind::PopClip, {}, {}, {}, "", 0.0f, {}}); }
    void Present() override {}
    bool SaveScreenshot(const std::string& /*path*/) override { return false; }

    // A compact trace: "image <path>", "fill", "text <text>", "line", "clip", "pop".
    std::vector<std::string> Trace() const {
        std::vector<std::string> trace;
        for (const DrawCall& call : calls) {
            switch (call.kind) {
                case DrawCall::Kind::Image:
                    trace.push_back("image " + call.label);
                    break;
                case DrawCall::Kind::Fill:
                    trace.push_back("fill");
                    break;
                case DrawCall::Kind::Text:
                    trace.push_back("text " + call.label);
                    break;
                case DrawCall::Kind::Line:
                    trace.push_back("line");
                    break;
                case DrawCall::Kind::PushClip:
                    trace.push_back("clip");
                    break;
                case DrawCall::Kind::PopClip:
                    trace.push_back("pop");
                    break;
            }
        }
        return trace;
    }

    std::vector<DrawCall> calls;
    std::vector<std::string> loads;
    // The picture scale hint at each load.
    std::vector<float> loadHints;
    float pictureScaleHint = 1.0f;
    // The style of every text measured.
    std::vector<TextStyle> measured;
    Vector2Int textureSize{64, 64};

private:
    std::map<std::string, std::uint32_t> _ids;
};

// A loaded scene with one root canvas on a 1080x1920 screen (scale 1: pixel = canvas + (540, 960)).
class UiTest : public ::testing::Test {
public:
    // Members are initialised before this body runs, so the canvas is created with the 1080x1920
    // screen already in place.
    UiTest() {
        scene = &scenes.CreateScene("Ui");
        canvasObject = &scene->CreateObject("Canvas", TransformKind::Rect);
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    // A child whose rectangle covers `rect` in canvas coordinates (origin at the screen centre).
    static SceneObject& AddNode(SceneObject& parent, std::string name, const Rect& rect) {
        SceneObject& node = parent.AddChild(std::move(name), TransformKind::Rect);
        RectTransform& transform = *node.GetRectTransform();
        transform.SetSizeDelta(rect.Size());
        Vector2 centre = rect.Center();
        // The centre is set as a world position, so `rect` stays in canvas coordinates however
        // deep the parent is nested. The depth is taken from the parent to keep the node in its
        // plane.
        transform.SetPosition(Vector3{centre.x, centre.y, parent.GetTransform().Position().z});
        return node;
    }
    SceneObject& AddNode(std::string name, const Rect& rect) {
        return AddNode(*canvasObject, std::move(name), rect);
    }

    // The screen pixel of a canvas point.
    Vector2 Pixel(float x, float y) const { return canvas->CanvasToScreen(Vector2{x, y}); }

    // Runs one frame of the scenes in the order update, late update, end of frame. It draws
    // nothing; a test does that separately.
    void Frame(float delta = 1.0f / 60.0f) {
        scenes.Update(delta);
        scenes.LateUpdate(delta);
        scenes.EndOfFrame();
    }

    // Declared before scenes so that it is set up first and, as members are destroyed in reverse
    // order, outlives them.
    Screen::Scope screen{ScreenInfo{{1080, 1920}, {}, Screen::REFERENCE_DPI}};
    SceneManager scenes;
    Scene* scene = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace Platform::Testing
