#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/reactive/subject.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"
#include "toolkit/extensions/type_names.h"
#include "toolkit/pools/object_copier.h"
#include "toolkit/pools/pool_object_source.h"

namespace Tarnel::Pools {

// Copies of a template loaded from the resource store by path. Not ready until the load completes;
// a load that fails (logged) leaves it not ready for good. `scene` receives the copies made without a
// parent and must outlive the source.
template <class TComponent>
class ResourcesObjectSource final : public IPoolObjectSource<TComponent> {
public:
    ResourcesObjectSource(Platform::ResourceStore& store, std::string resourcePath, Platform::Scene& scene)
        : _store(&store), _resourcePath(std::move(resourcePath)), _scene(&scene) {
        _request = store.Load<Platform::SceneObject>(
            _resourcePath, [this](Platform::SceneObject* loaded) { OnLoaded(loaded); });
    }
    ResourcesObjectSource(const ResourcesObjectSource&) = delete;
    ResourcesObjectSource& operator=(const ResourcesObjectSource&) = delete;
    ~ResourcesObjectSource() override { Dispose(); }

    // The copy's TComponent, or nullptr (with an error; the copy stays in the scene) if the template
    // has none. Throws std::logic_error before the template is loaded.
    TComponent* GetNewInstance(std::optional<Platform::Vector3> position,
                               std::optional<Platform::Quaternion> rotation,
                               Platform::Transform* parent) override {
        const Platform::SceneObject* loaded = _template.Get();
        if (loaded == nullptr) {
            throw std::logic_error("Trying to get new instance before asset itself is loaded");
        }
        Platform::SceneObject& copy = ObjectCopier::Copy(*loaded, position, rotation, parent, *_scene);
        TComponent* component = copy.GetComponent<TComponent>();
        if (component == nullptr) {
            Platform::Log::Error("ResourcesObjectSource: '" + _resourcePath + "' has no " +
                                 Extensions::TypeNames::SimpleName<TComponent>() + " component");
        }
        return component;
    }
    bool IsReady() const override { return _template.Get() != nullptr; }
    const Platform::IObservable<Platform::Unit>& OnReady() const override { return *_onReady; }

    // Hands a loaded template back to the store and drops the OnReady subscribers; a load still
    // under way is given up.
    void Dispose() override {
        _request.Cancel();
        if (const Platform::SceneObject* loaded = _template.Get()) {
            _template.Reset();
            if (Platform::ResourceStore* store = _store.Get()) {
                store->Unload(*loaded);
            }
            _onReady = std::make_unique<Platform::Subject<Platform::Unit>>();
        }
    }

    const std::string& ResourcePath() const { return _resourcePath; }

private:
    void OnLoaded(Platform::SceneObject* loaded) {
        if (loaded == nullptr) {
            Platform::Log::Error(_resourcePath.empty()
                                     ? std::string("ResourcesObjectSource: no resource path given")
                                     : "ResourcesObjectSource: cannot load '" + _resourcePath + "'");
            return;
        }
        _template = Platform::ObjectRef<const Platform::SceneObject>(loaded);
        _onReady->OnNext();
    }

    Platform::ObjectRef<Platform::ResourceStore> _store;
    std::string _resourcePath;
    Platform::Scene* _scene;
    Platform::ResourceRequest<Platform::SceneObject> _request;
    Platform::ObjectRef<const Platform::SceneObject> _template;
    std::unique_ptr<Platform::Subject<Platform::Unit>> _onReady =
        std::make_unique<Platform::Subject<Platform::Unit>>();
};

}  // namespace Tarnel::Pools
