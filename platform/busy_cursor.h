#pragma once
// The hourglass cursor of long commands. A command holds a TBusyCursor for as long
// as it works; its destructor gives the previous cursor back, also when an
// exception leaves the command. The cursor itself is a service: the program
// installs the Qt one at start-up, tests may install a counting one, and without
// one nothing happens (headless use). This header includes no Qt.

class TBusyCursorService {
public:
  virtual ~TBusyCursorService() = default;
  virtual void Begin() = 0;
  // Restores the cursor that was shown before the matching Begin.
  virtual void End() = 0;
};

// nullptr: no cursor service.
void SetBusyCursorService(TBusyCursorService* Service);
TBusyCursorService* GetBusyCursorService();

class TBusyCursor {
public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
  // The service that saw Begin also sees End, even if another one was installed
  // meanwhile.
  TBusyCursorService* FService;
};
