#pragma once
// What the report window does with the pages and the report: print a range of
// pages in one job, and save the report as an HTML page with its pictures as JPEG
// files beside it.

#include <filesystem>
#include <string>

#include "reports/html_viewer.h"

class TVeskHTML_IMG;

// Prints pages FromPage..ToPage (1-based, kept to the pages there are) in one job
// on the installed printer, each stretched onto the printable area. False when
// nothing was printed; a printer that fails is reported to the user.
bool PrintPages(TVeskHTMLViewer& Viewer, const TPageList& Pages, int FromPage, int ToPage);

// The name the save dialog proposes: the title without ":", "/", "\" and control
// characters, with the extension ".html" (so "Stability: 1.5 m" gives
// "Stability 1.html"); "report.html" without a title.
std::string ProposedReportFileName(const std::string& Title);

// Asks for a file name, writes every picture beside it and then the report's
// lines as the page. False when cancelled or when a file could not be written (the
// user has been told).
bool SaveReportAsHTML(TVeskHTMLViewer& Viewer);

// Writes the element's picture as a JPEG of quality 95 into the folder of
// HtmlFileName under its SRC with the extension ".jpg". A SRC that is not a plain
// file name (empty, a path, an absolute name) writes nothing: a picture is never
// written outside the page's folder. Throws EFileError when writing fails.
void SaveImageAsJPEG(const TVeskHTML_IMG& Element, const std::filesystem::path& HtmlFileName);
