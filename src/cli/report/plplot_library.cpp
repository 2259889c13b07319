/*
 * Loads PLplot at run time and hands out its functions as a table of typed pointers. Get fills one
 * process-wide table through Open on its first successful call, and later calls return that same
 * object. Open either binds every pointer in its list or throws, so a caller never receives a
 * half-filled table.
 */
#include "cli/report/plplot_library.h"

#include <stdexcept>
#include <string>

#include "platform/core/shared_library.h"

namespace {

constexpr const char* PLPLOT_LIBRARY_NAME = "libplplot.so.17";

using Platform::SharedLibrary::Bind;

PlplotLibrary Open() {
    std::string reason;
    void* handle = Platform::SharedLibrary::Open({PLPLOT_LIBRARY_NAME}, reason);
    if (handle == nullptr) {
        throw std::runtime_error("report: PLplot cannot be opened (" + reason + "); install libplplot17");
    }
    PlplotLibrary pl;
    // The chain stops at the first symbol that fails to bind. A function added to PlplotLibrary
    // needs an entry here too, or its pointer stays null without the check below noticing.
    const bool bound = Bind(handle, "c_pladv", pl.adv) && Bind(handle, "c_plbox", pl.box) &&
                       Bind(handle, "c_plcol0", pl.col0) && Bind(handle, "c_plend", pl.end) &&
                       Bind(handle, "c_plfill", pl.fill) && Bind(handle, "c_plfontld", pl.fontld) &&
                       Bind(handle, "c_plinit", pl.init) && Bind(handle, "c_pllab", pl.lab) &&
                       Bind(handle, "c_plline", pl.line) && Bind(handle, "c_plmtex", pl.mtex) &&
                       Bind(handle, "c_plpoin", pl.poin) && Bind(handle, "c_plschr", pl.schr) &&
                       Bind(handle, "c_plscol0", pl.scol0) && Bind(handle, "c_plscolbg", pl.scolbg) &&
                       Bind(handle, "c_plsdev", pl.sdev) && Bind(handle, "c_plsfnam", pl.sfnam) &&
                       Bind(handle, "c_plspage", pl.spage) && Bind(handle, "c_plvpor", pl.vpor) &&
                       Bind(handle, "c_plwidth", pl.width) && Bind(handle, "c_plwind", pl.wind);
    if (!bound) {
        throw std::runtime_error(std::string("report: ") + PLPLOT_LIBRARY_NAME +
                                 " lacks a function the charts use; install libplplot17 5.15 or later");
    }
    return pl;
}

}  // namespace

const PlplotLibrary& PlplotLibrary::Get() {
    // If Open throws, the static stays uninitialised and the next call tries again.
    static const PlplotLibrary library = Open();
    return library;
}
