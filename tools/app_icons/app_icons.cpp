// Renders the web app's home-screen icons (web/icons/icon-192.png and icon-512.png) from one of the
// game's item icons on the page's background colour. Run from the repository root after changing the
// picture, then commit the PNGs:  build/pantrylab_app_icons content/icons/pot.png web/icons
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pantrylab_app_icons PICTURE.png OUTPUT_DIR\n");
        return 2;
    }
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (picture == nullptr) {
        std::fprintf(stderr, "pantrylab_app_icons: cannot read %s (%s)\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* source = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(picture);
    int status = 0;
    for (int size : {192, 512}) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        // The page's background, so the icon matches the splash the browser shows while starting.
        SDL_FillRect(icon, nullptr, SDL_MapRGB(icon->format, 245, 232, 214));
        // Three quarters of the square: inside the safe zone of a maskable icon.
        const int side = size * 3 / 4;
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SoftStretchLinear(source, nullptr, scaled, nullptr);
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
        SDL_Rect where{(size - side) / 2, (size - side) / 2, side, side};
        SDL_BlitSurface(scaled, nullptr, icon, &where);
        const std::string path = std::string(argv[2]) + "/icon-" + std::to_string(size) + ".png";
        if (IMG_SavePNG(icon, path.c_str()) != 0) {
            std::fprintf(stderr, "pantrylab_app_icons: cannot write %s (%s)\n", path.c_str(), IMG_GetError());
            status = 1;
        }
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(source);
    return status;
}
