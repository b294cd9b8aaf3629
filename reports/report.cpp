#include "reports/report.h"

#include "foundation/html_writer.h"

void ShowReport(TVeskReport Report, const TVeskShowReport& Show) {
  if (Show) Show(Report.Lines, Report.Title, std::move(Report.Pictures));
}

void AddReportPicture(TVeskReport& Report, std::unique_ptr<Bitmap> Picture, const std::string& Description,
                      int Width, int Height) {
  // The name is also the file name of the saved picture: the producers pass plain
  // descriptions, so it needs no escaping.
  const std::string Name = UniqueImageName(Description);
  Report.Lines.push_back("<img border=0 src=\"" + Name + "\" alt=\"" + HTMLEscape(Description) + "\" width=\"" +
                         std::to_string(Width) + "\" height=\"" + std::to_string(Height) + "\">");
  Report.Pictures.push_back(std::move(Picture));
}
