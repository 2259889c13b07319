/*
 * Checks when an engine draws a frame and when it opens its audio device. The redraw fixture
 * builds a small canvas, and its tests change one thing, step the frame loop and ask whether the
 * null backend presented a frame. Three signals must agree on the answer: the backend's present
 * count, the engine's last-frame flag and the loop's idle flag. The first frame is drawn whatever
 * happens, so the redraw tests use up two frames before they measure anything.
 */
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/null_render_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Platform {
namespace {

// A headless engine with a canvas holding a panel with an image and a label.
class EngineRedrawTest : public ::testing::Test {
protected:
    // The fixture keeps raw pointers into the tree it builds here. The engine's scenes own those
    // objects, so the pointers hold until the scenes are shut down in the destructor.
    EngineRedrawTest() {
        EngineSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.headless = true;
        _engine = std::make_unique<Engine>(settings);
        Scene& scene = _engine->Scenes().CreateScene("Screen");
        SceneObject& root = scene.CreateObject("Canvas", TransformKind::Rect);
        root.AddComponent<Canvas>();
        _panel = &root.AddChild("Panel", TransformKind::Rect);
        _panel->GetRectTransform()->SetSizeDelta(Vector2{400.0f, 300.0f});
        _group = &_panel->AddComponent<CanvasGroup>();
        SceneObject& picture = _panel->AddChild("Picture", TransformKind::Rect);
        picture.GetRectTransform()->SetSizeDelta(Vector2{100.0f, 100.0f});
        _image = &picture.AddComponent<Image>();
        _image->SetSprite("icons/apple.png");
        SceneObject& caption = _panel->AddChild("Caption", TransformKind::Rect);
        caption.GetRectTransform()->SetSizeDelta(Vector2{300.0f, 60.0f});
        _text = &caption.AddComponent<Text>();
        _text->SetText("Apple");
    }
    // A destructor body runs before the members are destroyed, so the scenes end while the engine
    // they belong to still exists.
    ~EngineRedrawTest() override { _engine->Scenes().Shutdown(); }

    long long Presented() {
        // The cast is unchecked and relies on the constructor's headless setting, which gives the
        // engine the null backend.
        return static_cast<NullRenderBackend&>(_engine->Renderer()).Stats().framesPresented;
    }
    // Runs one frame and says whether it was drawn and presented.
    bool FrameDrawn() {
        // The count is taken before the step, because the result is whether this one step raised
        // it. The two expectations run on each call, so a disagreement between the signals fails
        // whichever test is stepping.
        const long long before = Presented();
        _engine->Loop().Step(FrameLoop::FIXED_DELTA);
        EXPECT_EQ(_engine->LastFrameDrawn(), Presented() != before);
        EXPECT_EQ(_engine->Loop().FrameIdle(), !_engine->LastFrameDrawn());
        return Presented() != before;
    }

    std::unique_ptr<Engine> _engine;
    SceneObject* _panel = nullptr;
    CanvasGroup* _group = nullptr;
    Image* _image = nullptr;
    Text* _text = nullptr;
};

// Not headless, since the real device is the subject. The backend is the null one until the first
// frame has been drawn, and the second step shows that the switch lasts.
TEST(EngineAudioTest, TheAudioDeviceOpensOnceTheFirstFrameIsOnScreen) {
    EngineSettings settings;
    settings.contentDir = PANTRYLAB_CONTENT_DIR;
    settings.headless = false;
    Engine engine(settings);
    EXPECT_EQ(engine.Audio().Backend().Name(), "null");

    engine.Loop().Step(FrameLoop::FIXED_DELTA);
    ASSERT_EQ(engine.FramesDrawn(), 1);
    EXPECT_EQ(engine.Audio().Backend().Name(), "sdl_mixer");
    engine.Loop().Step(FrameLoop::FIXED_DELTA);
    EXPECT_EQ(engine.Audio().Backend().Name(), "sdl_mixer");
    engine.Scenes().Shutdown();
}

TEST_F(EngineRedrawTest, AFrameIsDrawnOnlyAfterSomethingThatShowsChanged) {
    struct Case {
        std::string change;
        std::function<void()> make;
        bool drawn;
    };
    // The cases run in order on one engine and build on each other. The repeated colour and
    // position expect no frame only because the case before set the same value, and the sprite is
    // changed after its object was deactivated yet still expects a frame. Reordering the rows
    // changes the expected results.
    const std::vector<Case> cases{
        {"nothing", [] {}, false},
        {"an image's colour",
         [&] {
             _image->SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
         },
         true},
        {"the same colour again",
         [&] {
             _image->SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
         },
         false},
        {"a label's text", [&] { _text->SetText("Pear"); }, true},
        {"a parent's position",
         [&] {
             _panel->GetTransform().SetLocalPosition(Vector3{10.0f, 0.0f, 0.0f});
         },
         true},
        {"the same position again",
         [&] {
             _panel->GetTransform().SetLocalPosition(Vector3{10.0f, 0.0f, 0.0f});
         },
         false},
        {"a canvas group's alpha", [&] { _group->SetAlpha(0.5f); }, true},
        {"an object's activation", [&] { _image->GetSceneObject().SetActive(false); }, true},
        {"a graphic's enabled flag", [&] { _text->SetEnabled(false); }, true},
        {"a finger on the screen",
         [&] {
             _engine->GetInput().FingerDown(0, Vector2{10.0f, 10.0f});
         },
         true},
        {"a sprite", [&] { _image->SetSprite("icons/bread.png"); }, true},
        {"a new child", [&] { _panel->AddChild("Extra", TransformKind::Rect); }, true},
        {"nothing again", [] {}, false},
    };
    // These two assertions set the baseline: if an untouched engine kept drawing, the rows that
    // expect a frame would pass without proving anything.
    ASSERT_TRUE(FrameDrawn()) << "the first frame";
    ASSERT_FALSE(FrameDrawn()) << "an unchanged second frame";
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(FrameDrawn(), c.drawn) << "after " << c.change;
    }
}

TEST_F(EngineRedrawTest, RunningTweensDrawEveryFrameUntilTheyEnd) {
    FrameDrawn();
    FrameDrawn();
    _engine->Tweens().MoveLocal(_panel->GetTransform(), Vector3{0.0f, 200.0f, 0.0f}, 0.1f);
    int drawn = 0;
    // Ten steps leave room beyond the six the tween needs, so the check after the loop meets a
    // tween that has finished.
    for (int i = 0; i < 10; ++i) {
        drawn += FrameDrawn() ? 1 : 0;
    }
    EXPECT_GE(drawn, 6) << "a 0.1 s tween moves the panel in six frames";
    EXPECT_FALSE(FrameDrawn()) << "the tween has ended";
}

TEST_F(EngineRedrawTest, AScreenshotDrawsAFrameEvenWhenNothingChanged) {
    FrameDrawn();
    FrameDrawn();
    const std::int64_t before = _engine->FramesDrawn();
    // The headless backend has no pixels to save, but the frame is drawn all the same.
    EXPECT_FALSE(_engine->SaveScreenshot("unused.png"));
    // The screenshot call draws one frame by itself, without a loop step. The step after it stays
    // idle, so the forced frame leaves no redraw pending.
    EXPECT_EQ(_engine->FramesDrawn(), before + 1);
    EXPECT_FALSE(FrameDrawn());
}

}  // namespace
}  // namespace Platform
