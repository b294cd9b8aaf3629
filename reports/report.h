#pragma once
// A report as its producer hands it to the report window: the lines of its HTML
// text, its title and its pictures. The n-th IMG tag with a SRC shows the n-th
// picture, so a picture is added together with its tag (AddReportPicture).

#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "reports/show_report.h"

struct TVeskReport {
  std::vector<std::string> Lines;
  std::string Title;
  TVeskReportPictures Pictures;
};

// Hands the report, with its pictures, to Show.
void ShowReport(TVeskReport Report, const TVeskShowReport& Show);

// Appends the IMG tag of a new picture, named by UniqueImageName of Description,
// shown at Width by Height, and the picture itself. Description is plain text.
void AddReportPicture(TVeskReport& Report, std::unique_ptr<Bitmap> Picture, const std::string& Description,
                      int Width, int Height);
