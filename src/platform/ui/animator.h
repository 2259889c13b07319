#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/injection/lifecycle.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator_state_behaviour.h"
#include "platform/ui/name_hash.h"

namespace Platform {

// Plays short authored animations on its object and its descendants: a trigger starts the clip of the
// same name from its beginning (replacing one that plays), the clip's values are applied every frame,
// and its last values stay when it ends. Under "Reduce motion" a clip started then plays in a quarter
// of its time, as tweens do (DisplayPreferences::MotionPace). Triggers set while the animator is not
// active and enabled are dropped; disabling it during a clip jumps to the clip's end, so nothing is left
// half-scaled.
// State behaviours attached to a clip hear of its start, its frames and its end; injecting the
// animator's object injects them too.
class Animator : public CopyableComponent<Animator>, public IInjectable {
public:
    Animator() = default;
    // A copy has the clips and copies of the state behaviours, not the playback.
    Animator(const Animator& other);
    Animator& operator=(const Animator&) = delete;

    // The id of a trigger name, for a constant: APPEAR_ID = Animator::StringToHash("Appear").
    static constexpr int StringToHash(std::string_view name) { return NameHash(name); }

    const std::vector<AnimationClip>& Clips() const { return _clips; }
    void SetClips(std::vector<AnimationClip> clips);
    // Reads the clips from a JSON array of clips (see AnimationClip::FromJson); throws
    // std::invalid_argument naming `where` for malformed data.
    void LoadClips(const nlohmann::json& clips, std::string_view where);

    // Starts the clip of this trigger. An id or name no clip has logs one warning.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);

    bool IsPlaying() const { return _playing != nullptr; }
    // The clip that plays, or nullptr.
    const AnimationClip* PlayingClip() const { return _playing; }
    // Seconds into the playing clip, on the clip's own authored timeline.
    float ClipTime() const { return _time; }

    // Attaches `behaviour` to the clip named `clipName`; throws std::invalid_argument when no clip has
    // that name.
    AnimatorStateBehaviour& AddBehaviour(std::string_view clipName,
                                         std::unique_ptr<AnimatorStateBehaviour> behaviour);
    // Every state behaviour, in the order they were attached.
    std::vector<AnimatorStateBehaviour*> GetBehaviours() const;

    // Injects every state behaviour that takes collaborators, in the order GetBehaviours lists them.
    void InjectFrom(const DiContainer& container) override;

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    const AnimationClip* FindClip(int id) const;
    void Play(const AnimationClip& clip);
    void Apply(float time);
    void Stop();
    template <class Notify>
    void NotifyBehavioursOf(const AnimationClip& clip, Notify notify);

    struct AttachedBehaviour {
        int clipId = 0;
        std::unique_ptr<AnimatorStateBehaviour> behaviour;
    };

    std::vector<AnimationClip> _clips;
    std::vector<AttachedBehaviour> _behaviours;
    const AnimationClip* _playing = nullptr;
    float _time = 0.0f;
    // Clip seconds per frame second, fixed when the clip starts.
    float _pace = 1.0f;
    // The transform of each track of the playing clip, found when it started.
    std::vector<ObjectRef<Transform>> _targets;
};

}  // namespace Platform
