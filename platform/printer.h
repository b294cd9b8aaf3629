#pragma once
// The printer as the program's drawing code sees it: the current printer's page
// (resolution and printable area in device pixels), its page set-up and print
// dialogs, and print jobs of one or more sheets, each sheet a Canvas. The program
// installs the Qt service at start-up (the system's printers, or a PDF file);
// tests install a scripted one. Without a service no printer is installed.

#include <memory>
#include <stdexcept>
#include <string>

class Canvas;

class EPrinterError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TPrinterMetrics {
  int DpiX = 300;
  int DpiY = 300;
  // The printable area, which is what a sheet's canvas covers.
  int PageWidth = 0;
  int PageHeight = 0;
  bool operator==(const TPrinterMetrics&) const = default;
};

enum class TPrinterOrientation { Portrait, Landscape };

// The print dialog's pages: it offers MinPage..MaxPage and answers the chosen
// FromPage..ToPage (all pages when the user did not pick a range).
struct TPrintRange {
  int MinPage = 1;
  int MaxPage = 1;
  int FromPage = 1;
  int ToPage = 1;
};

// One print job. The first sheet is open when the job starts; NewPage closes it
// and opens the next. Destroying the job finishes it (the document is complete
// only then); Abort throws away what was printed.
class TPrintJob {
public:
  virtual ~TPrintJob() = default;
  virtual Canvas& PageCanvas() = 0;
  virtual void NewPage() = 0;
  virtual void Abort() = 0;
};

class TPrinterService {
public:
  virtual ~TPrinterService() = default;
  // True when the system has a printer or the output goes to a PDF file.
  virtual bool Installed() const = 0;
  virtual TPrinterMetrics Metrics() const = 0;
  virtual TPrinterOrientation GetOrientation() const = 0;
  virtual void SetOrientation(TPrinterOrientation Orientation) = 0;
  // An empty name prints on the system printer; another name writes a PDF file.
  virtual void SetOutputFile(const std::string& FileName) = 0;
  // The page and printer set-up dialog; true when the user confirmed it (the
  // metrics may then have changed).
  virtual bool SetupDialog() = 0;
  // The print dialog with a page range; true when the user confirmed it.
  virtual bool PrintDialog(TPrintRange& Range) = 0;
  // Throws EPrinterError when the printer cannot be started.
  virtual std::unique_ptr<TPrintJob> BeginJob(const std::string& Title) = 0;
};

// nullptr: no printer.
void SetPrinterService(TPrinterService* Service);
TPrinterService* GetPrinterService();
// The installed service when it has a printer, else nullptr.
TPrinterService* InstalledPrinter();
