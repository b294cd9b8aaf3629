#pragma once
// The one way any part of the program talks to the user with a message box.
// The program installs a Qt implementation at start-up; tests install a scripted
// one. Computing code never includes Qt: it calls ShowMessageDialog only.

#include <cstdint>
#include <initializer_list>
#include <string>

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn {
  mbYes = 0, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};

// A set of button kinds, one bit per TMsgDlgBtn.
class TMsgDlgButtons {
public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> kinds) {
    for (TMsgDlgBtn k : kinds) FBits |= 1u << k;
  }
  constexpr bool Contains(TMsgDlgBtn kind) const { return (FBits >> kind) & 1u; }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
  uint32_t FBits = 0;
};

// Modal results, as the buttons return them.
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
  mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

struct TMessageRequest {
  std::string Text;
  TMsgDlgType DlgType = mtInformation;
  TMsgDlgButtons Buttons;
  int HelpContext = 0;
  int X = -1;  // >= 0: left edge of the window
  int Y = -1;  // >= 0: top edge of the window
  std::string HelpFile;
  // True for the few places that use the platform's plain message box instead of
  // the translated dialog (its title and buttons are not user texts).
  bool Standard = false;
};

class TMessageDialogService {
public:
  virtual ~TMessageDialogService() = default;
  // Shows the message modally and returns the modal result of the closing button.
  virtual int Show(const TMessageRequest& Request) = 0;
};

// Installs the service that answers every message (nullptr restores the headless
// default, which prints to stderr and answers with the escape button's result).
void SetMessageDialogService(TMessageDialogService* Service);
TMessageDialogService* GetMessageDialogService();

// The modal result that Escape gives for a set of buttons: Cancel, else No, else OK.
int EscapeResult(TMsgDlgButtons Buttons);

int ShowMessageDialog(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpContext = 0);
int ShowMessageDialogPos(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                         int HelpContext, int X, int Y, const std::string& HelpFile);
// The platform's plain message box with an OK button (not translated).
void ShowStandardMessage(const std::string& Text, TMsgDlgType DlgType);
