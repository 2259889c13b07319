#pragma once

#include <string>

#include "cli/report/designers_report.h"

// The designers' report as one self-contained HTML page: inline styles and SVG charts, nothing
// fetched, so it opens offline. Each chart has a one-line reading under its heading.
class ReportPage {
public:
    ReportPage() = delete;

    // The whole page; `source` names where the data came from (shown in the header).
    static std::string Html(const DesignersReport& report, const std::string& source);
};
