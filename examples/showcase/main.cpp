// A small scene that shows the engine's toolkit at work: text, images, a greyscale image, a part-filled
// bar and a clipped, scrolled list. Doubles as a smoke test of the real renderer:
//   SDL_VIDEODRIVER=offscreen build/pantrylab_showcase --frames 60 --screenshot shot.png
#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"

namespace {

// Bare names, used both as the name of a cell and to build its picture's path: "egg" becomes
// "icons/egg.png". A new entry needs a picture of that name in the content folder's icons.
const std::vector<std::string> LIST_ICONS = {
    "apple", "banana", "bread",      "broccoli", "butter", "carrot", "cheese",   "chicken", "corn",   "egg",
    "fish",  "flour",  "garlic",     "honey",    "lemon",  "milk",   "mushroom", "onion",   "potato", "rice",
    "salt",  "shrimp", "strawberry", "sugar",    "tomato", "water",  "pizza",    "cake",    "sushi",  "taco"};

// Adds one coloured cell per icon, with the picture as its child. The picture's anchors run from
// 0.1 to 0.9 of the cell, a margin of a tenth on each side that follows the cell's size: in a cell
// 200 wide they lie at 20 and 180.
void FillList(Platform::SceneObject& grid) {
    for (const std::string& icon : LIST_ICONS) {
        Platform::SceneObject& cell = grid.AddChild(icon, Platform::TransformKind::Rect);
        cell.AddComponent<Platform::Image>().SetColor(Platform::Color{0.93f, 0.85f, 0.74f, 1.0f});
        Platform::SceneObject& picture = cell.AddChild("Icon", Platform::TransformKind::Rect);
        picture.GetRectTransform()->SetAnchorMin({0.1f, 0.1f});
        picture.GetRectTransform()->SetAnchorMax({0.9f, 0.9f});
        picture.AddComponent<Platform::Image>().SetSprite("icons/" + icon + ".png");
    }
}

}  // namespace

// Exits with 0 after a normal run, and with 1 if the screenshot cannot be saved or an exception
// ends the run.
int main(int argc, char** argv) {
    CLI::App app{"Pantry Lab toolkit showcase"};
    // Stays empty without --frames, and Run is then given no frame count. Zero and negative counts
    // are refused during parsing.
    std::optional<std::int64_t> frames;
    std::optional<std::string> screenshot;
    bool headless = false;
    app.add_option("--frames", frames, "Quit after N frames")->check(CLI::PositiveNumber);
    app.add_option("--screenshot", screenshot, "Save the last frame to FILE.png");
    app.add_flag("--headless", headless, "No window; the null renderer");
    // Returns from main on --help or a bad argument, before any engine is made.
    CLI11_PARSE(app, argc, argv);

    Platform::ConsoleLogSink console;
    // The result is kept in a variable so that it lasts until main ends; it is destroyed before
    // the sink it was made from.
    auto attached = Platform::Log::Attach(console);
    try {
        Platform::EngineSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.headless = headless;
        // Must be decided before the engine is made, since the screenshot is taken only after the
        // run.
        settings.keepLastFrame = screenshot.has_value();
        settings.buildList = {{"Showcase", PANTRYLAB_SHOWCASE_SCENE}};
        Platform::Engine engine(settings);

        Platform::Scene& scene = engine.Loader().LoadSceneNow("Showcase");
        // The path has to match the object names in the scene file, because the result is used
        // without a check.
        Platform::SceneObject& grid = *scene.Find("Canvas/Safe/List/Grid");
        FillList(grid);
        // The image receives a pointer to this material, so it is declared here, where it outlives
        // both the run and the screenshot.
        Platform::Material grey(Platform::Material::GREYSCALE_SHADER);
        grey.SetFloat(Platform::Material::EFFECT_AMOUNT, 0.9f);
        scene.Find("Canvas/Safe/Icons/GreyPie")->GetComponent<Platform::Image>()->SetMaterial(&grey);
        engine.Run(frames);
        if (screenshot && !engine.SaveScreenshot(*screenshot)) {
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "pantrylab_showcase: " << error.what() << "\n";
        return 1;
    }
}
