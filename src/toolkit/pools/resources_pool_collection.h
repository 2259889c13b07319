#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "toolkit/pools/component_pool.h"
#include "toolkit/pools/resources_object_source.h"

namespace Tarnel::Pools {

// One pool per resource path. The store and `scene` (which receives copies made without a parent)
// must outlive the collection.
template <class TComponent>
class ResourcesPoolCollection {
public:
    ResourcesPoolCollection(Platform::ResourceStore& store, Platform::Scene& scene)
        : _store(&store), _scene(&scene) {}

    // The pool of `resourcePath`, made on the first call with `parent` as its root, `initSize` and
    // `prewarmAction`; later calls return it and ignore those arguments.
    ComponentPool<TComponent>& GetPool(std::string_view resourcePath, Platform::Transform* parent,
                                       int initSize,
                                       typename ComponentPool<TComponent>::PrewarmAction prewarmAction) {
        auto found = _poolsByPath.find(resourcePath);
        if (found != _poolsByPath.end()) {
            return *found->second;
        }
        auto pool = std::make_unique<ComponentPool<TComponent>>(
            std::make_unique<ResourcesObjectSource<TComponent>>(*_store, std::string(resourcePath), *_scene),
            parent, initSize, std::move(prewarmAction));
        return *_poolsByPath.emplace(std::string(resourcePath), std::move(pool)).first->second;
    }

private:
    std::map<std::string, std::unique_ptr<ComponentPool<TComponent>>, std::less<>> _poolsByPath;
    Platform::ResourceStore* _store;
    Platform::Scene* _scene;
};

}  // namespace Tarnel::Pools
