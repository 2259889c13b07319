/*
 * Checks particle effect templates from two sides: two shipped JSON files have to play through and
 * remove themselves, and small hand-written ones have to be rejected or parsed as expected.
 * Templates come out of a TemplateLibrary that builds components through the fixture's registry,
 * which is why the particle types are registered before a test body runs. The first test
 * instantiates each template into the fixture's scene and drives it with manager updates. The
 * second works on the templates themselves and never instantiates them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/particles/particle_components.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

class ParticleTemplatesTest : public ::testing::Test {
protected:
    ParticleTemplatesTest() { RegisterParticleComponents(registry); }

    ComponentRegistry registry;
    SceneManager manager;
    // The reference is bound by calling into manager, so manager has to stay declared above it.
    Scene& scene = manager.CreateScene("Table");
};

TEST_F(ParticleTemplatesTest, TheCookingEffectsPlayOnceAndRemoveThemselves) {
    TemplateLibrary templates(PANTRYLAB_CONTENT_DIR, registry);
    for (const char* path : {"templates/fx_success_sparkle.json", "templates/fx_trash_puff.json"}) {
        SCOPED_TRACE(path);
        const SceneObject& effect = templates.Get(path);
        for (const ParticleSystem* system : effect.GetComponentsInChildren<ParticleSystem>(true)) {
            EXPECT_FALSE(system->Loop());
            if (!system->Sprite().empty()) {
                EXPECT_TRUE(
                    std::filesystem::exists(std::filesystem::path(PANTRYLAB_CONTENT_DIR) / system->Sprite()));
            }
        }
        // The frame loop below waits for the root to destroy itself, so a root with another stop
        // action ends the test here.
        ASSERT_EQ(effect.GetComponent<ParticleSystem>()->StopAction(), ParticleStopAction::Destroy);

        SceneObject& copy = SceneObject::Instantiate(effect, scene);
        copy.GetTransform().SetPosition({120, -300, 100});
        manager.Update(1.0f / 60.0f);
        EXPECT_GT(copy.GetComponent<ParticleSystem>()->ParticleCount(), 0u);
        // One update has already run, so counting starts at 1; the limit of 180 updates at 1/60 s
        // makes three seconds.
        int frames = 1;
        while (!copy.IsDestroyPending() && frames < 180) {
            manager.Update(1.0f / 60.0f);
            ++frames;
        }
        EXPECT_TRUE(copy.IsDestroyPending()) << "gone within three seconds";
        manager.EndOfFrame();
    }
}

TEST_F(ParticleTemplatesTest, BrokenPropertiesNameTheKey) {
    Testing::ContentFolder content;
    TemplateLibrary templates(content.Root(), registry);
    struct Case {
        std::string properties;
        std::string key;
    };
    // In order: an unknown enum word, a range whose minimum exceeds its maximum, a burst without a
    // count, a colour with too few hex digits, and a zero duration.
    const Case cases[] = {
        {R"("stopAction": "explode")", "stopAction"},
        {R"("startLifetime": [2, 1])", "startLifetime"},
        {R"("bursts": [{"time": 0}])", "bursts"},
        {R"("colorOverLifetime": [{"time": 0.5, "color": "#12"}])", "colorOverLifetime"},
        {R"("duration": 0)", "duration"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new file name per case keeps an earlier case's template from answering for a later
        // one.
        const std::string path = "templates/broken" + std::to_string(index++) + ".json";
        content.Write(path, R"({"root": {"name": "Fx", "components": [{"type": "ParticleSystem", )" +
                                c.properties + "}]}}");
        try {
            templates.Get(path);
            ADD_FAILURE() << c.properties << " was accepted";
        } catch (const SceneFileError& error) {
            EXPECT_NE(std::string(error.what()).find("'" + c.key + "'"), std::string::npos) << error.what();
        }
    }

    content.Write("templates/fine.json", R"({"root": {"name": "Fx", "components": [{"type": "ParticleSystem",
        "startSize": 3, "bursts": [{"time": 0.5, "count": 2}, {"count": 1}], "stopAction": "callback",
        "colorOverLifetime": [{"time": 1, "color": [1, 0, 0, 0]}, {"time": 0, "color": "#fff"}]}]}})");
    // The single startSize 3 fills both ends of the range. The burst without a time sorts ahead of
    // the one at 0.5, so count 1 comes first. The colour keys are also given out of order: halfway
    // between white at 0 and (1, 0, 0, 0) at 1 lies (1, 0.5, 0.5, 0.5).
    const auto& system = *templates.Get("templates/fine.json").GetComponent<ParticleSystem>();
    EXPECT_EQ(system.StartSize().min, 3.0f);
    EXPECT_EQ(system.StartSize().max, 3.0f);
    ASSERT_EQ(system.Bursts().size(), 2u);
    EXPECT_EQ(system.Bursts()[0].count, 1) << "sorted by time";
    EXPECT_EQ(system.StopAction(), ParticleStopAction::Callback);
    EXPECT_EQ(system.ColorOverLifetime().Evaluate(0.5f), (Color{1, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace Platform
