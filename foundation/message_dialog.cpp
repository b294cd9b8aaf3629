#include "foundation/message_dialog.h"

#include <cstdio>

namespace {

// Without a window system there is nobody to ask: report on stderr and take the
// answer that Escape would give, the least destructive choice.
class TConsoleMessageService final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override {
    std::fprintf(stderr, "%s\n", Request.Text.c_str());
    return EscapeResult(Request.Buttons);
  }
};

TConsoleMessageService ConsoleService;
TMessageDialogService* CurrentService = nullptr;

}  // namespace

void SetMessageDialogService(TMessageDialogService* Service) { CurrentService = Service; }

TMessageDialogService* GetMessageDialogService() {
  return CurrentService ? CurrentService : &ConsoleService;
}

int EscapeResult(TMsgDlgButtons Buttons) {
  if (Buttons.Contains(mbCancel)) return mrCancel;
  if (Buttons.Contains(mbNo)) return mrNo;
  if (Buttons.Contains(mbOK)) return mrOk;
  return mrNone;
}

int ShowMessageDialogPos(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                         int HelpContext, int X, int Y, const std::string& HelpFile) {
  TMessageRequest request;
  request.Text = Text;
  request.DlgType = DlgType;
  request.Buttons = Buttons;
  request.HelpContext = HelpContext;
  request.X = X;
  request.Y = Y;
  request.HelpFile = HelpFile;
  return GetMessageDialogService()->Show(request);
}

int ShowMessageDialog(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int HelpContext) {
  return ShowMessageDialogPos(Text, DlgType, Buttons, HelpContext, -1, -1, std::string());
}

void ShowStandardMessage(const std::string& Text, TMsgDlgType DlgType) {
  TMessageRequest request;
  request.Text = Text;
  request.DlgType = DlgType;
  request.Buttons = {mbOK};
  request.Standard = true;
  GetMessageDialogService()->Show(request);
}
