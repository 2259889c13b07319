/*
 * Plays one clip at a time on a scene object and its descendants. SetTrigger looks a clip up by
 * name hash and Play resolves a transform for each track, shows the first values and tells the
 * attached behaviours; Update then moves the time on until the clip's duration, and Stop ends
 * playback. _playing points into _clips, so playback has to stop before that vector changes.
 * _targets runs parallel to the playing clip's tracks, index for index.
 */
#include "platform/ui/animator.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/core/display_preferences.h"
#include "platform/core/log.h"
#include "platform/core/redraw_mark.h"
#include "platform/scene/scene_object.h"

namespace Platform {

// Playback members keep their defaults, as a copied _playing would point into the other animator's
// clips. The behaviours are cloned because each animator owns its own, and their clip ids still
// match the copied clips.
Animator::Animator(const Animator& other) : CopyableComponent<Animator>(other), _clips(other._clips) {
    _behaviours.reserve(other._behaviours.size());
    for (const AttachedBehaviour& attached : other._behaviours) {
        _behaviours.push_back({attached.clipId, attached.behaviour->Clone()});
    }
}

void Animator::SetClips(std::vector<AnimationClip> clips) {
    // Must come first: it clears the pointer into _clips, and the behaviours told of the exit
    // receive the old clip, which has to exist still. Attached behaviours stay and apply to any
    // new clip with the same id.
    Stop();
    _clips = std::move(clips);
}

void Animator::LoadClips(const nlohmann::json& clips, std::string_view where) {
    if (!clips.is_array()) {
        throw std::invalid_argument(where.empty() ? std::string("expects an array of clips")
                                                  : std::string(where) + ": expects an array of clips");
    }
    // Everything is parsed into a local list first, so a malformed clip throws while the current
    // clips and playback are untouched.
    std::vector<AnimationClip> loaded;
    loaded.reserve(clips.size());
    for (const nlohmann::json& clip : clips) {
        loaded.push_back(AnimationClip::FromJson(clip, where));
    }
    SetClips(std::move(loaded));
}

AnimatorStateBehaviour& Animator::AddBehaviour(std::string_view clipName,
                                               std::unique_ptr<AnimatorStateBehaviour> behaviour) {
    if (!behaviour) {
        throw std::invalid_argument("Animator: no state behaviour given for clip '" + std::string(clipName) +
                                    "'");
    }
    // The clip must already be loaded, so clips are set before behaviours are attached.
    const AnimationClip* clip = FindClip(StringToHash(clipName));
    if (clip == nullptr) {
        throw std::invalid_argument("Animator: no clip '" + std::string(clipName) +
                                    "' to attach a state behaviour to");
    }
    _behaviours.push_back({clip->id, std::move(behaviour)});
    return *_behaviours.back().behaviour;
}

std::vector<AnimatorStateBehaviour*> Animator::GetBehaviours() const {
    std::vector<AnimatorStateBehaviour*> behaviours;
    behaviours.reserve(_behaviours.size());
    for (const AttachedBehaviour& attached : _behaviours) {
        behaviours.push_back(attached.behaviour.get());
    }
    return behaviours;
}

void Animator::InjectFrom(const DiContainer& container) {
    for (AnimatorStateBehaviour* behaviour : GetBehaviours()) {
        // Behaviours that do not implement IInjectable give a null cast and are passed over.
        if (auto* injectable = dynamic_cast<IInjectable*>(behaviour)) {
            injectable->InjectFrom(container);
        }
    }
}

// By index: a behaviour may attach another one while it is told.
template <class Notify>
void Animator::NotifyBehavioursOf(const AnimationClip& clip, Notify notify) {
    // The size is read again on each pass, so a behaviour attached to this clip during the loop is
    // told in the same round.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        if (_behaviours[i].clipId == clip.id) {
            notify(*_behaviours[i].behaviour);
        }
    }
}

// If two clips share an id, the first in the list wins.
const AnimationClip* Animator::FindClip(int id) const {
    for (const AnimationClip& clip : _clips) {
        if (clip.id == id) {
            return &clip;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(int id) {
    // Tested before the lookup, so a trigger dropped here logs no warning even if its id is
    // unknown.
    if (!IsActiveAndEnabled()) {
        return;
    }
    const AnimationClip* clip = FindClip(id);
    if (clip == nullptr) {
        Log::Warning("Animator: '" + GetSceneObject().Path() + "' has no clip for trigger id " +
                     std::to_string(id));
        return;
    }
    Play(*clip);
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const AnimationClip* clip = FindClip(StringToHash(name));
    if (clip == nullptr) {
        Log::Warning("Animator: '" + GetSceneObject().Path() + "' has no clip for trigger '" +
                     std::string(name) + "'");
        return;
    }
    Play(*clip);
}

void Animator::Play(const AnimationClip& clip) {
    Stop();
    SceneObject& object = GetSceneObject();
    _targets.clear();
    for (const AnimationTrack& track : clip.tracks) {
        SceneObject* target = track.path.empty() ? &object : object.Find(track.path);
        if (target == nullptr) {
            Log::Warning("Animator: '" + object.Path() + "' has no child '" + track.path + "' that clip '" +
                         clip.name + "' animates");
        }
        // A missing child still gets an empty entry; leaving it out would shift later transforms
        // onto the wrong tracks.
        _targets.emplace_back(target != nullptr ? &target->GetTransform() : nullptr);
    }
    _playing = &clip;
    _time = 0.0f;
    _pace = DisplayPreferences::MotionPace();
    // The first values show in the frame of the trigger, before anything is drawn.
    Apply(0.0f);
    // Told last, so a behaviour that queries the animator already sees this clip playing at time
    // 0.
    NotifyBehavioursOf(clip, [&](AnimatorStateBehaviour& behaviour) { behaviour.OnStateEnter(*this, clip); });
}

void Animator::Apply(float time) {
    for (std::size_t i = 0; i < _playing->tracks.size() && i < _targets.size(); ++i) {
        Transform* target = _targets[i].Get();
        // Empty for a child that was not found at the start; the other tracks still play.
        if (target == nullptr) {
            continue;
        }
        const AnimationTrack& track = _playing->tracks[i];
        Vector3 value = track.Sample(time);
        if (track.property == AnimatedProperty::LocalScale) {
            target->SetLocalScale(value);
        } else {
            target->SetLocalPosition(value);
        }
    }
}

void Animator::Stop() {
    // State is cleared before the behaviours hear of the exit, so a trigger set from OnStateExit
    // is not wiped out when this returns. The transforms keep the values last applied.
    const AnimationClip* ended = _playing;
    _playing = nullptr;
    _time = 0.0f;
    _targets.clear();
    if (ended != nullptr) {
        NotifyBehavioursOf(*ended,
                           [&](AnimatorStateBehaviour& behaviour) { behaviour.OnStateExit(*this, *ended); });
    }
}

void Animator::Update(float deltaTime) {
    if (_playing == nullptr) {
        return;
    }
    RedrawMark::Set();
    _time += deltaTime * _pace;
    // Time usually overshoots, so the end is applied at the duration itself. A 0.3 s clip at pace
    // 4 with 1/60 s frames is at 0.267 after four frames and 0.333 after the fifth, which applies
    // 0.3. On that frame behaviours get OnStateExit and no OnStateUpdate.
    if (_time >= _playing->duration) {
        Apply(_playing->duration);
        Stop();
        return;
    }
    Apply(_time);
    // Held separately because a behaviour that sets a trigger changes _playing during the
    // notification.
    const AnimationClip& clip = *_playing;
    NotifyBehavioursOf(
        clip, [&](AnimatorStateBehaviour& behaviour) { behaviour.OnStateUpdate(*this, clip, _time); });
}

void Animator::OnDisable() {
    // The end values are applied before Stop, which clears the clip and the targets that Apply
    // needs.
    if (_playing != nullptr) {
        Apply(_playing->duration);
        Stop();
    }
}

}  // namespace Platform
