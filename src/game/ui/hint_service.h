#pragma once

#include <string_view>

#include "game/ui/support/camera_position_service.h"

namespace Game::Ui {

// Shows hints to the player; for now a hint is an information line in the log. One per scene.
class HintService {
public:
    // The camera position service is kept for placing hints on screen; the service must outlive this.
    explicit HintService(CameraPositionService& cameraPositionService)
        : _cameraPositionService(&cameraPositionService) {}

    // Writes `text` to the log as an information line.
    void ShowHint(std::string_view text) const;

private:
    CameraPositionService* _cameraPositionService;
};

}  // namespace Game::Ui
