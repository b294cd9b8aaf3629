#pragma once
// How a finished report reaches the screen. A producer hands over its HTML lines,
// its title and its pictures in the order of their IMG tags; the pictures pass to
// whoever shows the report. The program's one way of showing a report is the
// editing object's ShowReport; producers below the editing layer (the windows of
// the analyses, the resistance report) are given it in this form.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"

using TVeskReportPictures = std::vector<std::unique_ptr<Bitmap>>;

using TVeskShowReport =
    std::function<void(const std::vector<std::string>& Lines, const std::string& Title, TVeskReportPictures Pictures)>;
