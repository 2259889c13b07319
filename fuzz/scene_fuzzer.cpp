// The scene and template reader: the input as a scene file, then as a template file, read with every
// component the game's scenes use and the shipped templates beside it.
#include <string>

#include "fuzz_support.h"
#include "game/ui/cooking_table_ui_components.h"
#include "game/ui/inventory_ui_components.h"
#include "game/ui/screens_ui_components.h"
#include "game/ui/support/ui_support_components.h"
#include "platform/camera/camera_components.h"
#include "platform/particles/particle_components.h"
#include "platform/physics/physics_components.h"
#include "platform/physics2d/physics2d_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/template_library.h"
#include "platform/ui/ui_components.h"

namespace {

// Holds the component types that scene and template files may name. A component from a new
// registration function is known to this target only once that function is called here.
const Platform::ComponentRegistry& Registry() {
    // Made once and kept for the whole run.
    static const Platform::ComponentRegistry* registry = [] {
        // Never deleted, so references to the registry stay valid until the process ends, even
        // while other statics are being destroyed.
        auto* made = new Platform::ComponentRegistry();
        Platform::ComponentRegistry& components = *made;
        Platform::RegisterUiComponents(components);
        Platform::RegisterParticleComponents(components);
        Platform::RegisterPhysicsComponents(components);
        Platform::RegisterPhysics2DComponents(components);
        Platform::RegisterCameraComponents(components);
        Game::Ui::RegisterUiSupportComponents(components);
        Game::Ui::RegisterInventoryUiComponents(components);
        Game::Ui::RegisterCookingTableUiComponents(components);
        Game::Ui::RegisterScreensUiComponents(components);
        return made;
    }();
    return *registry;
}

}  // namespace

// libFuzzer calls this once, before the first input. The templates are copied because the target
// writes its own file among them, which must not happen in the shipped content folder.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::filesystem::copy(
        std::filesystem::path(PANTRYLAB_CONTENT_DIR) / "templates", Fuzz::ScratchFolder() / "templates",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scene is parsed straight from this string; its path is passed along with the text, and
    // no such file is written here.
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        // This library lives only for the scene half, so no template it has loaded reaches the
        // second half.
        Platform::TemplateLibrary templates(Fuzz::ScratchFolder(), Registry());
        Fuzz::ExpectOnly<Platform::SceneFileError>("ParseScene", [&] {
            Platform::SceneFileReader(templates).ParseScene(text, "scenes/fuzzed.json");
        });
    }
    // Unlike the scene, a template is fetched by path, so the input has to be on disk before Get
    // is called.
    Fuzz::WriteInput("templates/fuzzed.json", data, size);
    // A new library for each input, so that an earlier input's template cannot be returned under
    // the same path.
    Platform::TemplateLibrary templates(Fuzz::ScratchFolder(), Registry());
    Fuzz::ExpectOnly<Platform::SceneFileError>("TemplateLibrary",
                                               [&] { templates.Get("templates/fuzzed.json"); });
    return 0;
}
