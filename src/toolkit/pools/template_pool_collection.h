#pragma once

#include <map>
#include <memory>

#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"
#include "toolkit/pools/component_pool.h"
#include "toolkit/pools/template_object_source.h"

namespace Tarnel::Pools {

// One pool per in-memory template. `scene` receives copies made without a parent and must outlive
// the collection.
template <class TComponent>
class TemplatePoolCollection {
public:
    // `commonParent` (may be nullptr) roots the pools whose callers give no parent.
    TemplatePoolCollection(Platform::Transform* commonParent, Platform::Scene& scene)
        : _commonParent(commonParent), _scene(&scene) {}

    // The pool of `asset`, made on the first call with `parent` (else the common parent) as its root,
    // `initSize` and `prewarmAction`; later calls return it and ignore those arguments.
    ComponentPool<TComponent>& GetPool(const TComponent& asset, Platform::Transform* parent, int initSize,
                                       typename ComponentPool<TComponent>::PrewarmAction prewarmAction) {
        auto found = _poolsByAsset.find(&asset);
        // A destroyed template's address may be reused by a new one; its pool is not the new one's.
        if (found != _poolsByAsset.end() && found->second.asset.Get() == &asset) {
            return *found->second.pool;
        }
        Platform::Transform* root = parent != nullptr ? parent : _commonParent.Get();
        Entry entry{Platform::ObjectRef<const TComponent>(&asset),
                    std::make_unique<ComponentPool<TComponent>>(
                        std::make_unique<TemplateObjectSource<TComponent>>(asset, *_scene), root, initSize,
                        std::move(prewarmAction))};
        auto& stored = _poolsByAsset.insert_or_assign(&asset, std::move(entry)).first->second;
        return *stored.pool;
    }

private:
    struct Entry {
        Platform::ObjectRef<const TComponent> asset;
        std::unique_ptr<ComponentPool<TComponent>> pool;
    };
    std::map<const TComponent*, Entry> _poolsByAsset;
    Platform::ObjectRef<Platform::Transform> _commonParent;
    Platform::Scene* _scene;
};

}  // namespace Tarnel::Pools
