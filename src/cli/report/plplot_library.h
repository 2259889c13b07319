#pragma once

#include <plplot.h>

// PLplot, opened the first time a chart is drawn instead of at launch: the half dozen libraries it
// brings would otherwise load before every first frame of the game, for the report alone.
struct PlplotLibrary {
    decltype(&c_pladv) adv = nullptr;
    decltype(&c_plbox) box = nullptr;
    decltype(&c_plcol0) col0 = nullptr;
    decltype(&c_plend) end = nullptr;
    decltype(&c_plfill) fill = nullptr;
    decltype(&c_plfontld) fontld = nullptr;
    decltype(&c_plinit) init = nullptr;
    decltype(&c_pllab) lab = nullptr;
    decltype(&c_plline) line = nullptr;
    decltype(&c_plmtex) mtex = nullptr;
    decltype(&c_plpoin) poin = nullptr;
    decltype(&c_plschr) schr = nullptr;
    decltype(&c_plscol0) scol0 = nullptr;
    decltype(&c_plscolbg) scolbg = nullptr;
    decltype(&c_plsdev) sdev = nullptr;
    decltype(&c_plsfnam) sfnam = nullptr;
    decltype(&c_plspage) spage = nullptr;
    decltype(&c_plvpor) vpor = nullptr;
    decltype(&c_plwidth) width = nullptr;
    decltype(&c_plwind) wind = nullptr;

    // The library, opened once (any thread). Throws std::runtime_error, saying what to install, when it
    // cannot be opened or lacks a function.
    static const PlplotLibrary& Get();
};
