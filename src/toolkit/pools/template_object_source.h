#pragma once

#include <optional>

#include "platform/core/log.h"
#include "platform/reactive/subject.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"
#include "toolkit/extensions/type_names.h"
#include "toolkit/pools/object_copier.h"
#include "toolkit/pools/pool_object_source.h"

namespace Tarnel::Pools {

// Copies of an in-memory template (a component on a template object or on a scene object). Ready
// from the start. `scene` receives the copies made without a parent and must outlive the source.
template <class TComponent>
class TemplateObjectSource final : public IPoolObjectSource<TComponent> {
public:
    TemplateObjectSource(const TComponent& asset, Platform::Scene& scene) : _asset(&asset), _scene(&scene) {}

    // The copy's TComponent; nullptr (with an error) once the template was disposed or destroyed.
    TComponent* GetNewInstance(std::optional<Platform::Vector3> position,
                               std::optional<Platform::Quaternion> rotation,
                               Platform::Transform* parent) override {
        const TComponent* asset = _asset.Get();
        if (asset == nullptr) {
            Platform::Log::Error("TemplateObjectSource: the " +
                                 Extensions::TypeNames::SimpleName<TComponent>() +
                                 " template is gone (disposed or destroyed); no copy made");
            return nullptr;
        }
        Platform::SceneObject& copy =
            ObjectCopier::Copy(asset->GetSceneObject(), position, rotation, parent, *_scene);
        return copy.GetComponent<TComponent>();
    }
    bool IsReady() const override { return true; }
    const Platform::IObservable<Platform::Unit>& OnReady() const override { return _onReady; }
    // Forgets the template.
    void Dispose() override { _asset.Reset(); }

private:
    Platform::ObjectRef<const TComponent> _asset;
    Platform::Scene* _scene;
    Platform::Subject<Platform::Unit> _onReady;
};

}  // namespace Tarnel::Pools
