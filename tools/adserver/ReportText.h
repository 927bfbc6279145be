// ReportText: the totals of an AdStore as the table --report prints: per app its impressions
// (banners handed out and full-screen ads shown), clicks and click-through, then the install
// checks.
#pragma once

#include <string>

#include "adserver/AdStore.h"

namespace adserver {

std::string ReportText(const AdReport& report);

}  // namespace adserver
