#pragma once
// The parameter dialogs of the editing commands, seen from the commands: each
// presets its values, shows itself modally and answers true for OK. The program
// installs the dialog windows; tests script the answers.

#include "foundation/vector_math.h"

// Which coordinates a command copies or adjusts.
struct TVeskAxisTicks {
  bool X = true;
  bool Y = true;
  bool Z = true;
};

// The kind of plane of the insert-plane dialog.
enum TVeskInsertPlaneKind { ipTransverse = 0, ipHorizontal = 1, ipVertical = 2 };

struct TVeskInsertPlaneValues {
  TVeskInsertPlaneKind Kind = ipTransverse;
  float Distance = 0;
  bool AddControlCurve = false;
};

class TVeskEditDialogs {
public:
  virtual ~TVeskEditDialogs() = default;
  // "Copy values.": the three ticks, preset with the previous choice.
  virtual bool ExecuteCopyValues(TVeskAxisTicks& Ticks) = 0;
  // "Project points on a line.".
  virtual bool ExecutePointAlign(TVeskAxisTicks& Ticks) = 0;
  // "Insert multiple points": Min and Max are the model's extents, shown as the
  // range of the distance.
  virtual bool ExecuteInsertPlane(const T3DCoordinate& Min, const T3DCoordinate& Max,
                                  TVeskInsertPlaneValues& Values) = 0;
};

// The copy-values dialog lives as long as the command object, so the ticks the
// user set persist from one call to the next.
class TVeskCopyPointValuesDialog {
public:
  // False (cancelled) also without dialogs installed.
  bool Execute(TVeskEditDialogs* Dialogs);
  TVeskAxisTicks Ticks;
};
